// The fixture of the screen tests that print a centre through the print
// dialog as the monthly closing screen does.
#pragma once

#include <cstdint>

#include "reports/output_job.h"
#include "support/closing_print_load.h"
#include "support/screen_test_support.h"
#include "screens/ui/period_bar.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace testing_support::screen {

class CentrePrintTest : public ScreenTest {
protected:
    // Call from SetUp: the demo directory, the screen on desktop 3, December
    // 2025 with the whole month of the month copies, and the centre loaded
    // as the closing screen has it when its print icon is used.
    void open_centre(int centre) {
        ProgramDirTest::SetUp();
        generate();
        start_screen(3);
        select_period(2025, 12);
        current_centre = static_cast<std::int16_t>(centre);
        month_scope = 'U';
        data_source = kSourceClosing;
        screen_ctx.worker_list_mode = 0;
        ASSERT_EQ(load_for_centre_print(), "");
    }
    // The print run ended and the globals put back.
    void TearDown() override {
        stop_screen();
        start_output_job();
        output_control = output_job{};
        current_centre = 1;
        month_scope = 0;
        data_source = kSourceMonth;
        ProgramDirTest::TearDown();
    }
};

}  // namespace testing_support::screen
