// The demo program directory's workers and settings load as the closing
// screen loads them.
#include <set>

#include "platform/dosfs.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_fixtures.h"
#include "settings/settings_record.h"
#include "support/test_support.h"
#include "ui/state.h"

using namespace settings_fixtures;
using testing_support::ProgramDirTest;

class DemoSettings : public ProgramDirTest {};

TEST_F(DemoSettings, WorkersSettingsAndMonthCopyLoad) {
    generate();
    data_source = kSourceProgramDir;
    select_period(2026, 12, false);

    std::set<int> ordinals;
    int per_centre[4] = {};
    for (std::int16_t c = 1; c <= 3; ++c) {
        current_centre = c;
        const std::int16_t n = rdprac();
        ASSERT_GT(n, 0) << c;
        per_centre[c] = n;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(ordinals.insert(worker_table[i].ordinal_number).second);
            EXPECT_GE(worker_table[i].ordinal_number, 1);
            EXPECT_LE(worker_table[i].ordinal_number, 2016);
            EXPECT_FALSE(worker_surname(worker_table[i]).empty());
        }
    }
    EXPECT_GT(per_centre[3], 450);
    EXPECT_LE(per_centre[3], 499);
    EXPECT_EQ(per_centre[1] + per_centre[2] + per_centre[3], 500);

    // The worker list sees the same centre from the month's copy.
    data_source = kSourceMonth;
    editprac(3);
    EXPECT_EQ(workers_loaded, per_centre[3]);

    // The month has no copy of the global settings yet: the closing screen
    // reads the program directory's file and writes it into the month.
    EXPECT_EQ(read_global_file(), -1);
    data_source = kSourceProgramDir;
    EXPECT_EQ(read_global_file(), 1);
    data_source = kSourceMonth;
    EXPECT_EQ(write_global_file(), 1);
    EXPECT_EQ(read_global_file(), 1);
    EXPECT_EQ(centre_settings[0].start_fixed1, 420);  // office 7:00
    EXPECT_EQ(centre_settings[0].end_fixed1, 930);    // to 15:30
    EXPECT_EQ(centre_settings[1].shift_len2, 480);    // workshop: two shifts
    EXPECT_EQ(centre_settings[2].shift_len3, 480);    // plant: three shifts
    EXPECT_EQ(centre_settings[2].allow_weekend, 'A');

    // The closing screen's order on the month: no copy yet, archmain makes it.
    ASSERT_EQ(load_fund_files(), 1);
    current_centre = 1;
    data_source = kSourceProgramDir;
    ASSERT_GT(rdprac(), 0);
    EXPECT_EQ(read_idsety_file(), 1);
    data_source = kSourceMonth;
    EXPECT_EQ(read_idsety_file(), -1);
    archmain();
    EXPECT_EQ(read_idsety_file(), 1);
    EXPECT_TRUE(boxes.empty());
    for (int i = 0; i < worker_count; ++i) {
        const settings_entry& s = worker_settings[i];
        EXPECT_TRUE(s.set_kind == 'G' || s.set_kind == 'R');
        EXPECT_EQ(s.close_flag, 'N');
        EXPECT_EQ(s.month_fund, month_fund_of_type(s.fund_type, 12)) << i;
        EXPECT_GT(s.month_fund, 0);
    }
}
