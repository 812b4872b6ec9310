// The demo month of November 2026 as the closing screen leaves it, for the
// tests of the export and job-file dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "export/dbf_config.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "screens/ui/period_bar.h"
#include "ui/period.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace export_test {

// The period picked, the month copies read (data source 1, the whole month),
// for centres 1 and 2 the workers, the ID sets (made where missing), the
// centre record file and its sums, then the DBF configuration copied.
// Call under ASSERT_NO_FATAL_FAILURE.
inline void open_closing_month() {
    select_period(2026, 11, current_centre);
    data_source = kSourceClosing;
    month_scope = 'U';
    screen_ctx.worker_list_mode = 0;
    for (int c : {1, 2}) {
        current_centre = static_cast<std::int16_t>(c);
        ASSERT_GT(rdprac(), 0);
        if (read_idsety_file() == -1) {
            archmain();
            read_idsety_file();
        }
        ASSERT_EQ(vytv_copy_sx(), 1);
        create_month_sums();
    }
    vytv_copy_dbfcfg();
}

}  // namespace export_test
