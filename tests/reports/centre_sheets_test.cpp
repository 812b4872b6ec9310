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
#include "screens/reports/print_control.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "support/centre_print_test.h"
#include "ui/state.h"

namespace {

// Taken before the sheets went out in blocks, from the month's passages
// sorted by time (the builder now takes each worker's passages so); taken
// anew, by the same print run, when the demo's passages and settings were
// made to fit each other (0x693faa44). Then taken by the same run once a
// month never evaluated went out as it evaluates: the demo's December 2025
// is open and was never evaluated, so every sheet shows the day values and
// sums the evaluation gives. With that evaluation left out the run still
// writes the earlier file byte for byte; no sheet of the centre has a last
// day line that no record ends, so the end of such a line adds nothing here.
constexpr unsigned long kCentreSheetsCrc = 0x71ceadd2;
constexpr long kCentreSheetsSize = 2903547;

class CentreSheets : public testing_support::screen::CentrePrintTest {
protected:
    void SetUp() override { open_centre(3); }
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
