// Shared set-up of the settings screen tests: the demo program directory
// (icons, codes, fund calendar, workers and settings), graphics on a plain
// blue screen, the virtual clock and the headless backend run on a script
// inside the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "demogen/demo_values.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "settings/idsety.h"
#include "screens/settings/settings_panels.h"
#include "settings/settings_record.h"
#include "shell/main_screen.h"
#include "support/screen_test_support.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/edit_field.h"
#include "screens/ui/period_bar.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace settings_screen_test {

using testing_support::screen::frame_copy;
using testing_support::screen::ScriptEnded;
using testing_support::screen::shows_text;

// A value box's fill, read beside its text.
inline int box_fill(int x1, int y1, int y2) { return gfx::get_pixel(x1 + 2, (y1 + y2) / 2); }

// The six digits of the demo's master code on the unlock keypad.
inline std::string keypad_clicks() { return testing_support::screen::keypad_clicks(demogen::kDemoMasterCode); }

class SettingsScreenTest : public testing_support::screen::ScreenTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"passages", "sums"};
        generate(o);
        start_screen(1);
        testing_support::reset_program_state();
        data_source = kSourceProgramDir;
        select(2026, 12);
    }
    void TearDown() override {
        stop_screen();
        testing_support::reset_program_state();
        ProgramDirTest::TearDown();
    }
    // The years 2025 and 2026 with all their months; month 0: none selected.
    void select(int year, int month) { select_period(year, month); }
    // Runs fn on the script; false when the script ran out before fn returned.
    template <class Fn>
    bool run(const std::string& text, Fn fn) {
        script(text);
        try {
            fn();
        } catch (const ScriptEnded&) {
            plat::stop_backend();
            return false;
        }
        plat::stop_backend();
        return true;
    }
};

}  // namespace settings_screen_test
