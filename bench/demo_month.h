// The program directory the output benches run in: a fresh demo of the
// tests' fixed today (2026-12-27), made the current directory, graphics up
// and the month selected as the monthly closing screen selects it.
#pragma once

#include <unistd.h>

#include <string>

#include "demogen/demogen.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "ui/period.h"
#include "ui/state.h"

inline bool open_demo_month(const char* name, int year, int month, int centre, std::string& dir) {
    std::string tmpl = std::string("/tmp/") + name + "-XXXXXX";
    if (!::mkdtemp(tmpl.data())) return false;
    dir = tmpl;
    if (!demogen::generate(dir, demogen::Options{}) || ::chdir(dir.c_str()) != 0) return false;
    plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
    if (gfx::init_graphics() != 0) return false;
    select_period(year, month, centre);
    month_scope = 'U';
    data_source = kSourceClosing;
    return true;
}
