// The worksheets of the demo's big centre (centre 3, close to 499 workers)
// printed by the print run into one job file: the bytes stay exactly those
// the run wrote when it still sent one character per write. The checksum
// below was taken from that program; a change meant to alter the sheets or
// the demo centre takes it anew from the program before that change.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "month/centre_records.h"
#include "month/closing_state.h"
#include "month/sums.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "reports/screens/print_control.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "support/closing_print_load.h"
#include "support/screen_test_support.h"
#include "ui/state.h"

namespace {

constexpr unsigned long kCentreSheetsCrc = 0x5ce1c1c4;  // taken before the sheets went out in blocks
constexpr long kCentreSheetsSize = 2409801;

class CentreSheets : public testing_support::screen::ScreenTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
        start_screen(3);
        select_period(2025, 12);
        current_centre = 3;
        month_scope = 'U';
        data_source = 1;
        worker_list_mode = 0;
        // What the monthly closing screen loads before its print icon is used.
        ASSERT_EQ(testing_support::load_for_centre_print(), "");
    }
    void TearDown() override {
        stop_screen();
        start_output_job();
        output_control = output_job{};
        current_centre = 1;
        month_scope = 0;
        data_source = 55;
        ProgramDirTest::TearDown();
    }
};

TEST_F(CentreSheets, AWholeCentreIntoItsFileIsByteForByteAsBefore) {
    ASSERT_GT(worker_count, 400);
    // "Vsechno", then START.
    script("wait 100\nclick 370 277\nkey 0x1F53\nwait 2000\n");
    tlactab(0, 0, 0);
    const std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("2025/12/ts3.txt"));
    const unsigned long crc = crc32(0L, bytes.data(), static_cast<uInt>(bytes.size()));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(static_cast<long>(bytes.size()), kCentreSheetsSize);
    EXPECT_EQ(crc, kCentreSheetsCrc) << std::hex << crc;
}

}  // namespace
