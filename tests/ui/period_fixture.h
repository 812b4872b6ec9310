// Shared set-up of the period, centre and closing-state screen tests: the
// demo program directory (icons, centre register, years 2025 and 2026 with
// their months and closing states), graphics on a plain desktop, the
// virtual clock and the headless backend run on a script in this process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "month/closing_state.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/centres.h"
#include "support/screen_test_support.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "screens/ui/period_bar.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace period_test {

using testing_support::screen::frame_copy;
using testing_support::screen::ScriptEnded;
using testing_support::screen::shows_text;

inline void set_centre(centre_entry* t, int centre, const char* name, char existence) {
    std::memset(t[centre - 1].name, 0, sizeof t[centre - 1].name);
    std::strncpy(t[centre - 1].name, name, 10);
    t[centre - 1].existence = existence;
}

class PeriodScreenTest : public testing_support::screen::ScreenTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"workers", "passages", "settings", "codes"};
        generate(o);
        start_screen(1);
        testing_support::reset_program_state();
        select(2026, 12);
    }
    void TearDown() override {
        stop_screen();
        testing_support::reset_program_state();
        ProgramDirTest::TearDown();
    }
    // The period as the pickers would leave it: the years 2025 and 2026 and
    // the twelve months of the year (0 for none).
    void select(int year, int month) { select_period(year, month); }
};

}  // namespace period_test
