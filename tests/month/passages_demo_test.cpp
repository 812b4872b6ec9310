// The demo program directory's passage files: real workers, the running
// month up to today with late passages of the previous month, leave and
// sickness entered on the PC, and a file that
// the sort and the record builder take as delivered data.
#include <gtest/gtest.h>

#include <set>

#include "month/centre_records.h"
#include "month/passages.h"
#include "month/passages_fixture.h"
#include "registers/codes.h"
#include "registers/workers.h"

using namespace passages_test;
using testing_support::ProgramDirTest;

namespace {

// The clock is process-wide state, so it goes back to real time even when a failed ASSERT ends a
// test early.
class DemoPassages : public ProgramDirTest {
protected:
    void TearDown() override {
        plat::set_real_clock();
        ProgramDirTest::TearDown();
    }
};

TEST_F(DemoPassages, MonthsHoldTheWorkersPassages) {
    demogen::Options options;
    options.today_year = 2026;
    options.today_month = 3;
    options.today_day = 11;
    options.years = {2025, 2026};
    generate(options);
    std::set<int> ordinals;
    {
        std::vector<std::uint8_t> bytes = file_bytes("PRACOV.DAT");
        codec::Reader r(bytes);
        // Stops when less than one whole record remains, so a short tail is never decoded.
        while (r.remaining() >= static_cast<std::size_t>(kPracovRecSize)) {
            worker_entry w;
            decode_pracov_rec(r, w);
            // Ordinals with status 'R' stay out of the set, so a passage carrying one fails the
            // lookup below.
            if (w.status != 'R') ordinals.insert(w.ordinal_number);
        }
    }
    ASSERT_FALSE(ordinals.empty());
    int months = 0;
    for (int year : {2025, 2026})
        for (int month = 1; month <= (year == 2026 ? 3 : 12); ++month) {
            SCOPED_TRACE(testing::Message() << year << "/" << month);
            const std::string file = mz_file_path(year, month);
            ASSERT_TRUE(plat::file_exists(file));
            std::vector<std::uint8_t> bytes = file_bytes(file);
            // Must hold before decoding: a remainder would mean a record cut short.
            ASSERT_EQ(bytes.size() % kMzRecordSize, 0u);
            int own = 0, earlier = 0, pc = 0, pc_departures = 0, out_of_order = 0, max_day = 0;
            std::set<int> seen;
            std::int32_t prev_key = -1;
            for (const mz_entry& e : decode_mz_records(bytes)) {
                EXPECT_TRUE(ordinals.count(e.ordinal_number)) << e.ordinal_number;
                EXPECT_GE(e.code, 1);
                EXPECT_LE(e.code, 48);
                EXPECT_LT(e.hour, 24);
                EXPECT_LT(e.minute, 60);
                seen.insert(e.ordinal_number);
                // Only passages of the file's own month feed the day and order checks. In March a
                // late passage of 28 February would otherwise push max_day past 11.
                if (e.month == month && e.year == mz_year_byte(year)) {
                    ++own;
                    max_day = std::max<int>(max_day, e.day);
                    // Counts steps backwards, not misplaced passages: keys 5, 9, 7, 8 give one,
                    // because prev_key moves on to 7 after the drop.
                    if (passage_sort_key(e) < prev_key) ++out_of_order;
                    prev_key = passage_sort_key(e);
                } else {
                    ++earlier;
                    // January's predecessor is December, hence the wrap to 12.
                    EXPECT_EQ(e.month, month == 1 ? 12 : month - 1);
                }
                if (e.station == 17) ++pc;
                if (e.station == 17 && e.code == 48) ++pc_departures;
            }
            EXPECT_GT(own, 1000);
            const bool running = year == 2026 && month == 3;
            // Works both ways: the running month needs at least one late passage, and a finished
            // month may hold none.
            EXPECT_EQ(earlier > 0, running) << "late passages of the month before, in the running month";
            EXPECT_GT(out_of_order, 0) << "delivered by station, not by time";
            // Integer division: with 41 workers more than 20 must appear, late passages included.
            EXPECT_GT(seen.size(), ordinals.size() / 2);
            EXPECT_GT(pc, 0) << "leave and sickness entered on the PC";
            EXPECT_EQ(pc_departures > 0, running);
            if (running) {
                EXPECT_LE(max_day, 11);
            }
            ++months;
        }
    // Twelve months of 2025 plus three of 2026.
    EXPECT_EQ(months, 15);
    // Months after today have no file.
    EXPECT_FALSE(plat::file_exists(mz_file_path(2026, 4)));
}

TEST_F(DemoPassages, TheRunningMonthSortsAndBuilds) {
    generate();
    select_period(2026, 12);
    set_today(2026, 12, 27);
    // Both files are read before the sort, because it moves late passages from the December file
    // to the November one.
    const auto before = read_passages(mz_file_path(2026, 12));
    const auto nov_before = read_passages(mz_file_path(2026, 11));
    sortuj();
    const auto after = read_passages(mz_file_path(2026, 12));
    const auto nov_after = read_passages(mz_file_path(2026, 11));
    // Strictly fewer, so at least one passage has to move; the sum below then shows that the
    // number lost by December was gained by November.
    EXPECT_LT(after.size(), before.size());
    EXPECT_EQ(after.size() + nov_after.size(), before.size() + nov_before.size());
    for (std::size_t i = 1; i < after.size(); ++i) ASSERT_LE(passage_sort_key(after[i - 1]), passage_sort_key(after[i]));

    read_kodyd_file();
    read_kodydpc_file();
    copy_code_table();
    data_source = kSourceProgramDir;
    current_centre = 1;
    // Stops here on zero workers, since the size check below would then expect an empty file.
    ASSERT_GT(rdprac(), 0);
    EXPECT_EQ(vytv_copy_sx(), 1);
    // One block per worker, with nothing before or after them.
    EXPECT_EQ(plat::file_size(centre_record_path(2026, 12, 1)), static_cast<long>(worker_count) * kSxBlockSize);
    // Covers the sort as well, as the test never clears the boxes in between.
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
