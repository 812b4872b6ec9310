// The demo program directory: the running month carries the balances of
// the demo's evaluated month before it, position by position.
#include <vector>

#include "month/sums.h"
#include "platform/dosfs.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;

namespace {

class SumsDemo : public ProgramDirTest {};

TEST_F(SumsDemo, DecemberCarriesTheNovemberBalancesOfEachCentre) {
    generate();
    int balances = 0;
    for (int centre = 1; centre <= 3; ++centre) {
        SCOPED_TRACE("centre " + std::to_string(centre));
        select_period(2026, 11, centre);
        data_source = kSourceProgramDir;
        ASSERT_GT(rdprac(), 0);
        reset_idsety_table();
        ASSERT_EQ(read_month_sums(), 1);
        std::vector<std::int16_t> november;
        for (int i = 0; i < worker_count; ++i) november.push_back(worker_sums[i].balance);
        for (std::int16_t b : november) balances += b != 0;
        EXPECT_GT(worker_sums[0].worked_days, 0);

        month_list[0] = 12;
        ASSERT_EQ(read_month_sums(), -1);  // the running month has none yet
        create_month_sums();
        ASSERT_EQ(read_month_sums(), 1);
        for (int i = 0; i < worker_count; ++i) EXPECT_EQ(worker_sums[i].carried_balance, november[static_cast<std::size_t>(i)]);
    }
    EXPECT_GT(balances, 0);  // the office's overtime, carried
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
