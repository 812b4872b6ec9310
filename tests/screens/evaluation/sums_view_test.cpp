// The sums line and the code-sums window.
#include <filesystem>

#include "evaluation/eval_fixture.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "screens/evaluation/sums_view.h"
#include "screens/month/record_editor.h"
#include "support/test_support.h"
#include "ui/poll.h"

namespace eval_test {
namespace {

// The text is right-aligned in seven columns. Values between -59 and -1 have zero hours and still
// need their minus, and the lowest 16-bit value must come out with its full size.
TEST(SumsText, BalanceColumns) {
    struct {
        int minutes;
        const char* text;
    } rows[] = {{-45, "  -0:45"}, {-90, "  -1:30"}, {65, "   1:05"},  {0, "   0:00"},   {-60, "  -1:00"},
                {-5, "  -0:05"},  {-59, "  -0:59"}, {6000, " 100:00"}, {-32536, "-542:16"}, {-32768, "-546:08"}};
    for (const auto& r : rows) EXPECT_EQ(format_balance_column(static_cast<std::int16_t>(r.minutes)), r.text) << r.minutes;
}

TEST(SumsText, LineTextsAndTheirPlaces) {
    sums_line_values v;
    v.worked_days = 21;
    // 10080 minutes are 168 hours. The first text made from such a value pads its minutes with a
    // blank, "168: 0", and the next one with a zero, "168:00".
    v.month_fund = 10080;
    v.total = 10080;
    v.worked = 9600;
    v.excused = 480;
    v.balance = 65;
    v.carried_balance = -45;
    // Read from left to right, the middle texts form a sum: 168:00=160:00+8:00. The x values are
    // pixel positions and the order of the list is checked too.
    const std::vector<sums_line_text> want = {{105, "OD=21"},    {160, "168: 0"},  {222, " 168:00="}, {274, "160:00+"},
                                              {320, "  8:00"},   {363, "   1:05"}, {420, "  -0:45"}};
    const auto got = sums_line_texts(v);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].text, want[i].text);
    }
}

// The first argument is a code's index from zero. Index 1 counts days and gets "dni"; the others
// are minutes, so 605 gives 10:05.
TEST(SumsText, CodeSums) {
    EXPECT_EQ(format_code_sum(1, 3), "   3dni");
    EXPECT_EQ(format_code_sum(15, 480), "   8:00");
    EXPECT_EQ(format_code_sum(5, 45), "   0:45");
    EXPECT_EQ(format_code_sum(0, 605), "  10:05");
}

// The check is worked plus absolute excused, less the fund, less the month's own balance, which is
// balance minus carried. In the second row 9600 + 480 - 10000 = 80, and 80 - (15 + 45) = 20. In
// the last one 0 - (0 - 300) = 300.
TEST_F(EvalTest, CheckValueUsesTheMonthsOwnBalance) {
    struct {
        int worked, excused, fund, balance, carried;
        int check;
    } rows[] = {
        {9600, 480, 10020, 15, -45, 0},  // own balance 60: worked + excused = fund + 60
        {9600, 480, 10000, 15, -45, 20},
        {9600, -480, 10020, 15, -45, 0},  // the excused minutes count as their absolute value
        {0, 0, 0, 0, 300, 300},
    };
    for (const auto& r : rows) {
        worker_sums[W].worked = static_cast<std::int16_t>(r.worked);
        worker_sums[W].excused = static_cast<std::int16_t>(r.excused);
        worker_sums[W].balance = static_cast<std::int16_t>(r.balance);
        worker_sums[W].carried_balance = static_cast<std::int16_t>(r.carried);
        settings().month_fund = static_cast<std::int16_t>(r.fund);
        EXPECT_EQ(sums_line_of(W).check, r.check);
    }
}

class SumsDrawing : public EvalTest {
protected:
    void SetUp() override {
        EvalTest::SetUp();
        ASSERT_EQ(gfx::init_graphics(), 0);
    }
    void TearDown() override {
        plat::stop_backend();
        gfx::close_graphics();
    }
    // Both corners are included. Text is checked by the number of pixels in its colour, so the
    // tests do not depend on the shape of single letters.
    static int count(int x1, int y1, int x2, int y2, int colour) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += gfx::get_pixel(x, y) == colour;
        return n;
    }
};

TEST_F(SumsDrawing, SumsLineIsWhiteWhenTheMonthAgrees) {
    // The weekend-and-holiday month of the balances: 2220 worked minutes
    // against a fund of 960 and an own balance of 1260, carried 100.
    settings().departure_overtime = 'A';
    settings().month_fund = 960;
    worker_sums[W].carried_balance = 100;
    // Counted from 6:00 to 14:00 on three days, to 13:00 on the fourth and to 12:00 on the
    // holiday, the stays give 3 * 480 + 420 + 360 = 2220 minutes.
    holiday(10);
    lay({{6, 5, 55, ARR}, {6, 14, 10, LEAVE}, {7, 5, 55, ARR}, {7, 14, 10, LEAVE}, {8, 5, 55, ARR},
         {8, 14, 10, LEAVE}, {9, 5, 55, ARR}, {9, 13, 0, LEAVE}, {10, 5, 55, ARR}, {10, 12, 0, LEAVE}});
    {
        // The editor's evaluation draws the line while graphics are open
        // (and writes the worker's VEMA file, here into a month directory
        // of its own).
        testing_support::TempDir dir;
        const std::filesystem::path was = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        std::filesystem::create_directories("2026/03");
        evaluate_edited_worker(W);
        // The old directory is restored before the closing brace destroys dir, so the process does
        // not stay inside it.
        std::filesystem::current_path(was);
    }
    EXPECT_EQ(gfx::get_pixel(101, 452), 15);
    EXPECT_GT(count(105, 438, 139, 453, 0), 10) << "black text";

    // Without clearing, pixels left from the first drawing could satisfy the checks on the second.
    gfx::clear_device();
    draw_month_sums(W);  // the editor opening on the stored sums
    EXPECT_EQ(gfx::get_pixel(101, 452), 15);
    EXPECT_EQ(gfx::get_pixel(300, 437), 8) << "sunken: dark top edge";
    EXPECT_EQ(gfx::get_pixel(300, 454), 15) << "light bottom edge, no outline";
    for (int x : {140, 220, 357, 410}) EXPECT_EQ(gfx::get_pixel(x, 446), 0) << x;
    EXPECT_GT(count(363, 438, 409, 453, 0), 10);

    // The stored sums stay as they are, so 2220 - 1000 = 1220 no longer matches the own balance of
    // 1260. The line turns from black on white to yellow on red.
    settings().month_fund = 1000;
    gfx::clear_device();
    draw_month_sums(W);
    EXPECT_EQ(gfx::get_pixel(101, 452), 4);
    EXPECT_GT(count(105, 438, 139, 453, 14), 10) << "yellow text";
    EXPECT_EQ(count(105, 438, 139, 453, 0), 0);
}

TEST_F(SumsDrawing, CodeSumsWindowWaitsForAKey) {
    code_sums[1] = 3;
    code_sums[15] = 480;
    // Two keys are queued so that the test can tell a window that takes one key from one that
    // empties the queue.
    plat::start_headless("key a\nkey b");
    show_code_sums();
    EXPECT_TRUE(plat::key_waiting()) << "one key taken, the next one stays";
    EXPECT_EQ(plat::read_key() & 0xFF, 'b');
    EXPECT_EQ(gfx::get_pixel(20, 129), 0) << "outer outline on";
    EXPECT_EQ(gfx::get_pixel(300, 431), 11);
    EXPECT_EQ(gfx::get_pixel(160, 300), 0);
    EXPECT_EQ(gfx::get_pixel(310, 300), 0);
    // "Prichod" and the first sum in the first row, the 48th code in the
    // third column's eighth row; the rest of the third column stays empty.
    EXPECT_GT(count(25, 133, 100, 146, 0), 10);
    EXPECT_GT(count(115, 133, 158, 146, 0), 10);
    // The columns hold twenty codes each, so code 48 is the eighth row of the third. Rows are 15
    // pixels high and the columns 150 apart, which puts its sum 300 to the right of the first.
    EXPECT_GT(count(415, 133 + 15 * 7, 460, 146 + 15 * 7, 0), 10);
    EXPECT_EQ(count(325, 133 + 15 * 8, 460, 432, 0), 0);
}

}  // namespace
}  // namespace eval_test
