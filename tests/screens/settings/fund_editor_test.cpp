// The fund and holiday editor run headless through its own loop on scripted
// input, checked on fund_calendar, the year's files and the pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "settings/fund.h"
#include "screens/settings/fund_editor.h"
#include "support/screen_test_support.h"
#include "support/test_support.h"
#include "ui/clock_panel.h"
#include "ui/password.h"
#include "screens/ui/period_bar.h"
#include "ui/save_area.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::Snapshot;

namespace {

using testing_support::screen::keypad_clicks;

// The keypad first waits until no button is held: a short wait before the
// digits, and one after them before the next command.
const std::string kUnlock = "key h\nwait 60\n" + keypad_clicks(demogen::kDemoMasterCode) + "wait 60\n";

// Cell centres of the screen.
std::string click_holiday(int day0, int month0) {
    return "click " + std::to_string(168 + 15 * day0) + " " + std::to_string(148 + 13 * month0) + "\n";
}
std::string click_alt(int k, int m) {
    return "click " + std::to_string(130 + 40 * m) + " " + std::to_string(367 + 15 * k) + "\n";
}
std::string downs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key down\n";
    return s;
}

class FundEditorTest : public testing_support::screen::ScreenTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        demogen::Options o;
        o.skip = {"workers", "passages", "settings", "codes", "sums"};
        generate(o);
        start_screen(1);
        testing_support::reset_program_state();
        select_period(2026, 12);
        fpd = testing_support::read_bytes(path("2026/FPD.DAT"));
        fpd5 = testing_support::read_bytes(path("2026/FPD5.DAT"));
        svatky = testing_support::read_bytes(path("2026/SVATKY.DAT"));
        ASSERT_EQ(fpd.size(), 26u);
        ASSERT_EQ(svatky.size(), 372u);
    }
    void TearDown() override {
        stop_screen();
        testing_support::reset_program_state();
        ProgramDirTest::TearDown();
    }
    void run(const std::string& text) {
        script(text);
        edit_fund_calendar();
        plat::stop_backend();
    }
    bool files_unchanged() {
        return testing_support::read_bytes(path("2026/FPD.DAT")) == fpd &&
               testing_support::read_bytes(path("2026/FPD5.DAT")) == fpd5 &&
               testing_support::read_bytes(path("2026/SVATKY.DAT")) == svatky;
    }
    std::int16_t stored_fund(int month) {
        const std::vector<std::uint8_t> b = testing_support::read_bytes(path("2026/FPD.DAT"));
        return static_cast<std::int16_t>(b[2 * month] | (b[2 * month + 1] << 8));
    }
    std::vector<std::uint8_t> fpd, fpd5, svatky;
};

TEST_F(FundEditorTest, ScreenShowsTheYearFromItsFiles) {
    run("snap screen\nkey esc\n");
    const Snapshot s = snap("screen");
    EXPECT_EQ(s.at(20, 110), 7);    // raised grey frame
    EXPECT_EQ(s.at(20, 300), 8);    // dark panel of the month labels
    EXPECT_EQ(s.at(117, 131), 9);   // weekday cell picked on entry
    EXPECT_EQ(s.at(117, 145), 7);   // January cell grey
    EXPECT_EQ(s.at(176, 160), 7);   // grid line after day 1
    EXPECT_EQ(s.at(173, 152), 1);   // blue grid
    EXPECT_EQ(s.at(111, 400), 1);   // blue alternative-fund grid
    // February 2026 has 28 days: days 29..31 are dark grey cells.
    for (int d0 : {28, 29, 30}) EXPECT_EQ(s.at(163 + 15 * d0, 156 + 1), 8) << d0;
    EXPECT_EQ(s.at(163 + 15 * 27, 157), 1);
    // April has 30 days: only day 31 is dark.
    EXPECT_EQ(s.at(163 + 15 * 30, 143 + 13 * 3 + 1), 8);
    EXPECT_EQ(s.at(163 + 15 * 29, 143 + 13 * 3 + 1), 1);
    // 1 January is a holiday: a yellow mark in its cell.
    int yellow = 0;
    for (int y = 143; y <= 154; ++y)
        for (int x = 163; x <= 175; ++x) yellow += s.at(x, y) == 14;
    EXPECT_GT(yellow, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(files_unchanged());
}

// While the lock is closed nothing changes; the cursor still moves and
// leaving asks nothing.
TEST_F(FundEditorTest, LockedEditorOnlyMovesTheCursor) {
    const fund_calendar_record before = [] {
        load_fund_files();
        load_holiday_file();
        return fund_calendar;
    }();
    run("key down\nkey enter\ntext 9:00\nkey enter\n" + click_holiday(1, 0) + click_alt(0, 0) +
        "key up\nkey up\nsnap stop\nkey esc\n");
    EXPECT_EQ(std::memcmp(&fund_calendar, &before, sizeof before), 0);
    EXPECT_TRUE(files_unchanged());
    const Snapshot s = snap("stop");
    // Up twice from January: the weekday row, then the stop icon (pressed).
    EXPECT_EQ(s.at(117, 131), 7);
    EXPECT_EQ(s.at(117, 145), 7);
    EXPECT_EQ(password_unlocked, 0);
    EXPECT_EQ(mouse_buttons, 0);
    EXPECT_EQ(last_key, 0);
}

TEST_F(FundEditorTest, EveryWayOutLeavesWithoutAQuestionWhenNothingChanged) {
    for (const char* leave : {"key esc\n", "rclick 300 300\n", "click 610 76\n", "key up\nkey enter\n"}) {
        SCOPED_TRACE(leave);
        run(leave);  // a question would wait for an answer the script does not give
        EXPECT_TRUE(files_unchanged());
    }
}

struct TypedCase {
    const char* typed;    // keys after Enter opens the field
    std::int16_t stored;  // June's fund afterwards
};

TEST_F(FundEditorTest, TypedTimesOfAMonth) {
    const TypedCase cases[] = {
        {"text 7:45\nkey enter\n", 465},
        {"text 8\nkey enter\nkey enter\n", 480},
        {"text -1:30\nkey enter\n", -30},
        {"text 100:05\nkey enter\n", 6005},
        {"text 999:99\nkey enter\n", 0},  // no 16-bit value: the old one stays
        {"key esc\n", 0},                  // Esc keeps the old value
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // June starts at 0 hours.
        load_fund_files();
        fund_calendar.fund[5] = 0;
        save_fund_files();
        fpd = testing_support::read_bytes(path("2026/FPD.DAT"));
        run(kUnlock + downs(6) + "key enter\n" + c.typed + "key esc\nwait 100\nkey a\n");
        EXPECT_EQ(fund_calendar.fund[5], c.stored);
        EXPECT_EQ(stored_fund(6), c.stored);
        EXPECT_EQ(password_unlocked, 0);
    }
}

TEST_F(FundEditorTest, EditedMonthShowsLightBlueWithItsNewValue) {
    run(kUnlock + downs(6) + "key enter\ntext 7:45\nkey enter\nsnap june\nkey esc\nwait 100\nkey n\n");
    const Snapshot s = snap("june");
    const int y = 142 + 13 * 5;
    EXPECT_EQ(s.at(116, y + 2), 9);
    int yellow = 0;
    for (int yy = y; yy < y + 13; ++yy)
        for (int x = 116; x < 160; ++x) yellow += s.at(x, yy) == 14;
    EXPECT_GT(yellow, 0);
    // Answered no: the year's files are read back.
    EXPECT_TRUE(files_unchanged());
    EXPECT_EQ(fund_calendar.fund[5], stored_fund(6));
}

TEST_F(FundEditorTest, AlternativeFundCellIsTypedAndSaved) {
    run(kUnlock + click_alt(1, 2) + "text 12:30\nkey enter\nclick 610 76\nwait 100\nkey a\n");
    EXPECT_EQ(fund_calendar.alt_fund[1][2], 750);
    const std::vector<std::uint8_t> b = testing_support::read_bytes(path("2026/FPD5.DAT"));
    ASSERT_EQ(b.size(), 96u);
    EXPECT_EQ(b[24 + 4] | (b[24 + 5] << 8), 750);
    EXPECT_EQ(testing_support::read_bytes(path("2026/FPD.DAT")), fpd);
}

TEST_F(FundEditorTest, HolidayClicksToggleDaysOfTheMonth) {
    // 2 January toggles on, 1 January off; 30 February is no day but still
    // counts as a change.
    run(kUnlock + click_holiday(1, 0) + click_holiday(0, 0) + click_holiday(29, 1) + "snap grid\nkey esc\nwait 100\nkey a\n");
    const std::vector<std::uint8_t> b = testing_support::read_bytes(path("2026/SVATKY.DAT"));
    ASSERT_EQ(b.size(), 372u);
    EXPECT_EQ(b[1], 'x');
    EXPECT_EQ(b[0], ' ');
    EXPECT_EQ(b[31 + 29], svatky[31 + 29]);
    std::vector<std::uint8_t> want = svatky;
    want[0] = ' ';
    want[1] = 'x';
    EXPECT_EQ(b, want);
    const Snapshot s = snap("grid");
    EXPECT_EQ(s.at(163 + 15, 144), 14);  // toggled cells yellow
    EXPECT_EQ(s.at(163, 144), 14);
    EXPECT_EQ(s.at(163 + 15 * 29, 157), 8);  // 30 February stays dark
}

TEST_F(FundEditorTest, ClickOnADayPastTheMonthAsksOnLeaving) {
    // The question is up after the first Esc: a second Esc cancels it, and
    // the editor is still there for the snapshot.
    run(kUnlock + click_holiday(29, 1) + "key esc\nwait 100\nkey esc\nsnap asked\nkey esc\nwait 100\nkey n\n");
    EXPECT_EQ(snap("asked").at(117, 131), 9);
    EXPECT_TRUE(files_unchanged());
}

TEST_F(FundEditorTest, WeekdayPopUp) {
    struct Case {
        const char* keys;
        std::int16_t weekday;  // stored afterwards (2026 begins on a Thursday, 4)
    } cases[] = {
        {"key esc\n", 4},  // the old weekday kept, nothing to ask on leaving
        {"key down\nkey enter\n", 5},  // PATEK
        {"key up\nkey enter\n", 3},
        {"key up\nkey up\nkey up\nkey up\nkey up\nkey up\nkey up\nkey enter\n", 4},  // round the week
        {"key down\nkey down\nkey down\nkey enter\n", 0},  // past SOBOTA to NEDELE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        testing_support::write_bytes(path("2026/FPD.DAT"), fpd);
        run(kUnlock + "snap before\nkey enter\nsnap popup\n" + c.keys + "snap closed\nkey esc\nwait 100\nkey a\n");
        EXPECT_EQ(fund_calendar.first_weekday, c.weekday);
        const std::vector<std::uint8_t> b = testing_support::read_bytes(path("2026/FPD.DAT"));
        EXPECT_EQ(b[0] | (b[1] << 8), c.weekday);
        const Snapshot before = snap("before"), popup = snap("popup"), closed = snap("closed");
        EXPECT_EQ(popup.at(115, 341 + 13 * 4), 9);  // the old weekday picked
        EXPECT_EQ(popup.at(115, 341), 7);
        EXPECT_EQ(popup.at(111, 400), 0);  // the pop-up's outline
        // The area under the pop-up comes back.
        int differ = 0;
        for (int y = 330; y <= 440; ++y)
            for (int x = 100; x <= 240; ++x) differ += before.at(x, y) != closed.at(x, y);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(plat::file_attributes("save.dat") & plat::ATTR_HIDDEN, plat::ATTR_HIDDEN);
    }
}

TEST_F(FundEditorTest, CancelledQuestionKeepsTheEditorOpenWithTheChanges) {
    run(kUnlock + click_holiday(1, 0) + "key esc\nwait 100\nkey esc\nsnap still\n" + click_holiday(2, 0) + "key esc\nwait 100\nkey a\n");
    const std::vector<std::uint8_t> b = testing_support::read_bytes(path("2026/SVATKY.DAT"));
    EXPECT_EQ(b[1], 'x');
    EXPECT_EQ(b[2], 'x');
    EXPECT_EQ(snap("still").at(117, 131), 9);  // the editor still there
}

}  // namespace
