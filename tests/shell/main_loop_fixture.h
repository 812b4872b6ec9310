// The program's main loop run in this process on a demo program directory,
// fed by the headless script; the actions the dispatch reaches are recorded.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "shell/main_screen.h"
#include "support/test_support.h"
#include "ui/poll.h"
#include "ui/state.h"

namespace main_loop_test {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("script ended") {}
};

class MainLoopFixture : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
        set_main_action_observer([this](const char* a) { actions.push_back(a); });
    }
    void TearDown() override {
        set_main_action_observer(nullptr);
        plat::stop_backend();
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
        hint_shown = 0;
        for (hint_spot& s : hint_table) s.shown = 0;
        ProgramDirTest::TearDown();
    }
    // Start-up on the virtual clock of 27.12.2026 with the script; snapshots
    // go into snapshot_dir.
    void start_program(const std::string& script, const std::string& snapshot_dir = "") {
        plat::stop_backend();
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        plat::start_headless(script, snapshot_dir);
        data_source = kSourceMonth;
        month_scope = 0;
        last_key = 0;
        mouse_buttons = 0;
        init_graphics();
        start_main_screen();
        actions.clear();
    }
    // Main-loop passes until the program ends (true) or the script is used up (false).
    bool run_main_loop_passes() {
        try {
            while (main_loop_pass() != 0) {
            }
            return true;
        } catch (const ScriptEnded&) {
            return false;
        }
    }
    std::vector<std::string> actions;
};

}  // namespace main_loop_test
