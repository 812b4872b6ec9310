// print_char: the output column, the blocks of the job file and of the
// printer, and the printer with its waiting, the retry question, giving up
// and the end of the job.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/fault_injection.h"
#include "platform/printer.h"
#include "reports/output_job.h"
#include "reports/printer_channel.h"
#include "ui/period.h"
#include "ui/widget_test_support.h"

namespace {

using widget_test::WidgetTest;

class PrinterChannel : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        output_control = output_job{};
        output_control.fd = -1;
        output_column = 0;
    }
    void TearDown() override {
        plat::printer_stop_simulation();
        start_output_job();
        output_control = output_job{};
        WidgetTest::TearDown();
    }
    // A printer that reports not_ready for the first `offline_polls` status
    // requests and ready after them.
    void printer(int offline_polls, int not_ready_status = 0xD0) {
        plat::printer_simulate({[this, offline_polls, not_ready_status] {
                                    return polls++ < offline_polls ? not_ready_status : plat::kPrinterReady;
                                },
                                [this](char c) { printed += c; }, [] { return true; },
                                [this] { ++cancelled; }});
    }
    int polls = 0;
    int cancelled = 0;
    std::string printed;
};

// The box's area of two frames (the clock in the top panel ticks meanwhile).
bool same_box_area(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    for (int y = 200; y <= 350; ++y)
        for (int x = 240; x <= 440; ++x)
            if (a[y * gfx::kWidth + x] != b[y * gfx::kWidth + x]) return false;
    return true;
}

TEST_F(PrinterChannel, ColumnCountsEveryCharacterSinceTheLastLineEnd) {
    printer(0);
    struct Step {
        char c;
        int column;
    } steps[] = {{'a', 1}, {'b', 2}, {12, 3}, {13, 0}, {'c', 1}, {10, 0}, {10, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(print_char(s.c), 0);
        EXPECT_EQ(output_column, s.column) << int(s.c);
    }
    EXPECT_EQ(flush_output(), 0);
    EXPECT_EQ(printed, std::string("ab\f\rc\n\n"));
}

// A text handed over whole counts its column as the characters one by one
// would, also across the end of a block.
TEST_F(PrinterChannel, ATextCountsItsColumnLikeItsCharacters) {
    printer(0);
    struct Step {
        std::string text;
        int column;
    } steps[] = {{"ab", 2}, {"\fc", 4}, {"d\r\n", 0}, {"x\ny", 1}, {"", 1}, {std::string(5000, 'z'), 5001},
                 {"\r" + std::string(4200, 'q'), 4200}, {"w\n", 0}};
    std::string sent;
    for (const Step& s : steps) {
        EXPECT_EQ(print_text(s.text.data(), s.text.size()), 0);
        EXPECT_EQ(output_column, s.column) << s.text.substr(0, 8);
        sent += s.text;
    }
    EXPECT_EQ(flush_output(), 0);
    EXPECT_EQ(printed, sent);
}

TEST_F(PrinterChannel, FileNameWithoutAnOpenFileFailsWithoutTouchingThePrinter) {
    printer(0);
    std::strcpy(output_control.file_name, "x.txt");
    output_column = 5;
    EXPECT_EQ(print_char('a'), 1);
    EXPECT_EQ(output_column, 6);
    EXPECT_EQ(print_char(13), 1);
    EXPECT_EQ(output_column, 0);
    EXPECT_EQ(flush_output(), 0);
    EXPECT_EQ(polls, 0);
    EXPECT_TRUE(printed.empty());
}

TEST_F(PrinterChannel, TheJobFileIsWrittenABlockAtATime) {
    ASSERT_EQ(plat::make_directory("2026"), 0);
    ASSERT_EQ(plat::make_directory("2026\\12"), 0);
    select_period(2026, 12, current_centre);
    std::strcpy(output_control.file_name, "x.txt");
    ASSERT_EQ(open_output_job_file(), 1);
    const int before = plat::fault_write_calls();
    std::string text;
    for (int i = 0; i < 9000; ++i) text += static_cast<char>('a' + i % 26);
    for (char c : text) ASSERT_EQ(print_char(c), 0);
    EXPECT_EQ(plat::fault_write_calls() - before, 2);  // two full blocks, the rest held
    EXPECT_EQ(close_output_job_file(true), 1);         // the rest goes in before the file takes its place
    EXPECT_EQ(plat::fault_write_calls() - before, 3);
    const std::vector<std::uint8_t> bytes = testing_support::read_bytes("2026/12/x.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);

    // A block that cannot be written fails the character that filled it or
    // the flush; the file is not kept, nor the one written before it.
    ASSERT_EQ(open_output_job_file(), 1);
    EXPECT_EQ(print_char('z'), 0);
    plat::fault_fail_nth_write(1);
    EXPECT_EQ(flush_output(), 1);
    EXPECT_TRUE(output_job_failed());
    EXPECT_EQ(close_output_job_file(true), 0);
    EXPECT_FALSE(plat::file_exists("2026\\12\\x.txt"));
}

TEST_F(PrinterChannel, ThePrinterIsAskedOncePerBlock) {
    printer(0);
    script("");
    const auto t0 = plat::clock_ms();
    const std::string text(2 * 4096 + 10, 'x');
    for (char c : text) ASSERT_EQ(print_char(c), 0);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(printed.size(), 2u * 4096);
    EXPECT_EQ(flush_output(), 0);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(printed, text);
    EXPECT_EQ(plat::clock_ms(), t0);
    EXPECT_EQ(flush_output(), 0);  // nothing held: the printer is not asked
    EXPECT_EQ(polls, 3);
}

TEST_F(PrinterChannel, AcknowledgeBitCountsAsNotReadyAndKonecWithdrawsTheJob) {
    printer(1 << 30, 0xD0);
    script("snap question\nkey 0x256B\nwait 1000");
    const auto before = widget_test::frame_copy();
    const auto t0 = plat::clock_ms();
    EXPECT_EQ(print_char('x'), 0);
    EXPECT_EQ(flush_output(), -1);
    EXPECT_EQ(polls, 1001);  // the question after 1001 failed polls
    EXPECT_GE(plat::clock_ms() - t0, 1001 + 200);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(flush_output(), 0);  // the block is dropped with the job
    const testing_support::Snapshot s = snapshot("question");
    EXPECT_EQ(s.at(300, 212), 4);    // the red frame
    EXPECT_EQ(s.at(300, 225), 9);    // the light blue panel
    EXPECT_EQ(s.at(262, 338), 7);    // the OPAKUJ button
    EXPECT_TRUE(same_box_area(widget_test::frame_copy(), before));
    EXPECT_EQ(last_key, 0);
}

TEST_F(PrinterChannel, OpakujPollsAgainAndAsksAtOnceWhileStillNotReady) {
    printer(1002, 0x10);
    script("key 0x184F\nkey 0x186F\nwait 1000");
    EXPECT_EQ(print_char('y'), 0);
    EXPECT_EQ(flush_output(), 0);
    EXPECT_EQ(printed, "y");
    EXPECT_EQ(polls, 1003);  // 1001 failed, asked; one more failed, asked; ready
    EXPECT_EQ(cancelled, 0);
}

// A slow device takes each block in small pieces and is busy between them:
// the polls count from its last progress, so printing that moves on never
// brings the question (nor KONEC, were it asked).
TEST_F(PrinterChannel, APrinterThatTakesEachBlockInPiecesIsWaitedFor) {
    bool busy = false;
    plat::printer_simulate({[&] {
                                ++polls;
                                return std::exchange(busy, false) ? 0x10 : plat::kPrinterReady;
                            },
                            [this](char c) { printed += c; }, [] { return true; }, [this] { ++cancelled; },
                            [&](std::size_t) -> std::size_t {
                                busy = true;
                                return 3;
                            }});
    script("key 0x256B\nwait 100000");
    const std::string text(2 * 4096, 'p');
    for (char c : text) ASSERT_EQ(print_char(c), 0);
    EXPECT_EQ(printed, text);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(PrinterChannel, ClickOnTheButtonsAnswersAndRightButtonDoesNot) {
    printer(1 << 30);
    script("rclick 300 300\nclick 395 332\nwait 1000");
    EXPECT_EQ(print_char('x'), 0);
    EXPECT_EQ(flush_output(), -1);
    EXPECT_EQ(mouse_buttons, 0);
}

TEST_F(PrinterChannel, WithoutMemoryForTheQuestionThePrinterIsGivenUpAfterAWhile) {
    printer(1 << 30);
    script("wait 100000");
    fail_next_area_allocations(1000);
    const auto before = widget_test::frame_copy();
    const auto t0 = plat::clock_ms();
    EXPECT_EQ(print_char('x'), 0);
    EXPECT_EQ(flush_output(), -1);
    EXPECT_EQ(output_column, 1);
    EXPECT_TRUE(same_box_area(widget_test::frame_copy(), before));
    // 1001 failed polls, then 25 unanswered questions 200 ms apart.
    EXPECT_EQ(polls, 1025);
    EXPECT_GE(plat::clock_ms() - t0, 1001 + 25 * 200);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(PrinterChannel, TheRunsEndHandsTheJobOverAndReportsARefusal) {
    bool accept = true;
    int ended = 0;
    plat::printer_simulate({[] { return plat::kPrinterReady; }, [this](char c) { printed += c; },
                            [&] {
                                ++ended;
                                return accept;
                            },
                            [this] { ++cancelled; }});
    EXPECT_EQ(print_char('a'), 0);
    EXPECT_TRUE(end_printer_run());
    EXPECT_EQ(printed, "a");
    EXPECT_EQ(ended, 1);
    accept = false;
    EXPECT_EQ(print_char('b'), 0);
    EXPECT_FALSE(end_printer_run());
    EXPECT_EQ(printed, "ab");
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
