// The screen "STREDISKA", the browser's centre picker and the help pop-up,
// run headless on scripted input and checked on the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "screens/registers/centre_screen.h"
#include "screens/registers/register_view.h"
#include "screens/registers/station_screen.h"
#include "ui/period_fixture.h"

using namespace period_test;
using testing_support::write_bytes;

namespace {

// Runs the centre screen, the centre picker and the help pop-up against two registers that differ
// on purpose, so the drawn rows tell which one was loaded. SetUp writes both files, a test queues
// its input with script() before it opens a screen, and the checks afterwards read named snapshots
// or the live frame. Tests that run several scripts stop the backend between them. Centre n is row
// n - 1, sixteen rows to a half or page, so centre 17 starts the second one.
class CentreScreenTest : public PeriodScreenTest {
protected:
    void SetUp() override {
        PeriodScreenTest::SetUp();
        // One table serves both files, so the order counts: the program register is encoded while
        // only centre 1 is in use, then centre 1 is renamed and 3 and 17 are added for the month
        // copy. Centre 1 thus reads "Program" in one and "Kancelar" in the other, and 3 and 17 are
        // in use only in the month copy.
        centre_entry t[kCentreCount];
        for (int c = 1; c <= kCentreCount; ++c) set_centre(t, c, "", 'R');
        set_centre(t, 1, "Program", 'Z');
        write_bytes(path("STREDIS.DAT"), encode_stredis_file(t));
        set_centre(t, 1, "Kancelar", 'Z');
        set_centre(t, 3, "Vyroba", 'X');
        set_centre(t, 17, "Sklad", 'Z');
        write_bytes(path("2026/12/STREDIS.DAT"), encode_stredis_file(t));
    }
    int pick_on(const std::string& input) {
        script(input);
        try {
            return pick_centre();
        } catch (const ScriptEnded&) {
            // A script that runs out while the picker is still open gives -99, which no case
            // expects, so it can't pass for the -2 of a cancelled pick.
            return -99;
        }
    }
};

// Row k of the left (half 0) or right half of the screen.
::testing::AssertionResult screen_row_shows(const testing_support::Snapshot& s, int half, int k, const std::string& mark,
                                            const std::string& number, const std::string& name) {
    // Rows are 15 pixels apart: 14 for the text and one for the line below. Row 0 covers y 210 to
    // 223 with its line at 224; row 15 starts at 435.
    const int y = 210 + 15 * k;
    const std::uint8_t* px = s.pixels.data();
    const int mark_x = half == 0 ? 30 : 328, number_x = half == 0 ? 43 : 345, name_x = half == 0 ? 70 : 375;
    ::testing::AssertionResult r = shows_text(px, mark_x, y, mark_x + 7, y + 13, mark_x, y, mark, 0, 7);
    // Returning at the first mismatch keeps the message of the column that failed: mark, number or
    // name.
    if (!r) return r;
    r = shows_text(px, number_x, y, name_x - 2, y + 13, number_x, y, number, 0, 7);
    if (!r) return r;
    return shows_text(px, name_x, y, name_x + 200, y + 13, name_x, y, name, 0, 7);
}

TEST_F(CentreScreenTest, ShowsTheMonthCopyAndTogglesToTheProgramRegister) {
    // The source is preset to the program's register, yet the first snapshot must show the month
    // copy, so opening the screen has to switch to it. The click on the source icon then switches
    // back.
    data_source = kSourceProgramDir;
    script("snap month\nclick 580 76\nwait 300\nsnap program\nkey esc\n");
    show_centre_register(0);
    EXPECT_EQ(data_source, kSourceProgramDir);  // left as the operator toggled it
    EXPECT_TRUE(boxes.empty());

    const testing_support::Snapshot month = snap("month"), program = snap("program");
    EXPECT_TRUE(screen_row_shows(month, 0, 0, "x", " 1.", "Kancelar"));
    EXPECT_TRUE(screen_row_shows(month, 0, 1, "", " 2.", ""));
    EXPECT_TRUE(screen_row_shows(month, 0, 2, "x", " 3.", "Vyroba"));  // any mark but 'R' is in use here
    EXPECT_TRUE(screen_row_shows(month, 1, 0, "x", "17.", "Sklad"));
    EXPECT_TRUE(screen_row_shows(month, 1, 15, "", "32.", ""));
    EXPECT_TRUE(screen_row_shows(program, 0, 0, "x", " 1.", "Program"));
    EXPECT_TRUE(screen_row_shows(program, 0, 2, "", " 3.", ""));
    EXPECT_TRUE(screen_row_shows(program, 1, 0, "", "17.", ""));
    // Layout: frame, title band, lines under the heads, the halves' lines.
    EXPECT_EQ(month.at(25, 300), 0);
    EXPECT_EQ(month.at(100, 130), 7);
    EXPECT_EQ(month.at(40, 170), 9);
    EXPECT_EQ(month.at(100, 206), 0);
    EXPECT_EQ(month.at(100, 207), 7);
    EXPECT_EQ(month.at(100, 208), 0);
    for (int y : {190, 300}) {
        EXPECT_EQ(month.at(323, y), 0) << y;
        EXPECT_EQ(month.at(324, y), 7) << y;
        EXPECT_EQ(month.at(325, y), 0) << y;
        EXPECT_EQ(month.at(38, y), 8) << y;
        EXPECT_EQ(month.at(337, y), 8) << y;
    }
    EXPECT_EQ(month.at(200, 224), 8);  // line under the first row
    // The source icon: pressed for the month copy, raised for the program's register.
    int differ = 0;
    // The area is 25 by 25 pixels. Asking for more than 20 differing ones proves the icon changed
    // its state without fixing its exact drawing.
    for (int y = 66; y <= 90; ++y)
        for (int x = 566; x <= 590; ++x) differ += month.at(x, y) != program.at(x, y);
    EXPECT_GT(differ, 20);
}

TEST_F(CentreScreenTest, WithoutAMonthTheRowsAreEmptyUntilTheProgramRegisterIsShown) {
    // Month 0 stands for no selected month. The row numbers are still drawn and no error box may
    // appear; the program's register does not depend on the period.
    select(2026, 0);
    script("snap none\nclick 580 76\nwait 300\nsnap program\nrclick 300 300\n");
    show_centre_register(0);
    EXPECT_TRUE(screen_row_shows(snap("none"), 0, 0, "", " 1.", ""));
    EXPECT_TRUE(screen_row_shows(snap("program"), 0, 0, "x", " 1.", "Program"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CentreScreenTest, LeavingRedrawsThePeriodBar) {
    const struct {
        const char* input;
    } cases[] = {{"key esc"}, {"rclick 300 300"}, {"click 600 76"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        data_source = kSourceMonth;
        script(c.input);
        show_centre_register(0);
        EXPECT_EQ(data_source, kSourceMonth);
        EXPECT_TRUE(shows_text(53, 70, 97, 82, 60, 70, "2026", 0, 15));
        EXPECT_EQ(gfx::get_pixel(400, 75), 7);  // the bar without the screen's icons
        EXPECT_EQ(gfx::get_pixel(580, 76), 7);
        // The key or button that closed the screen must be used up, or the caller would act on it
        // again.
        EXPECT_EQ(last_key, 0);
        EXPECT_EQ(mouse_buttons, 0);
        plat::stop_backend();
    }
}

TEST_F(CentreScreenTest, YearSelectorReloadsTheMonthCopy) {
    // 2025/12's copy is the demo register; the year list is open only while
    // the month copy is shown.
    script("snap before\nkey R\nwait 100\nclick 60 91\nwait 400\nsnap after\nkey esc\n");
    show_centre_register(0);
    EXPECT_EQ(selected_year(), 2025);
    EXPECT_TRUE(screen_row_shows(snap("before"), 0, 0, "x", " 1.", "Kancelar"));
    EXPECT_TRUE(screen_row_shows(snap("after"), 0, 0, "x", " 1.", "Kancelar"));
    EXPECT_TRUE(screen_row_shows(snap("after"), 0, 2, "x", " 3.", "Vyroba"));
    // Centre 17 is the proof of the reload: Kancelar and Vyroba look the same in both years, while
    // Sklad exists only in the 2026 copy.
    EXPECT_TRUE(screen_row_shows(snap("after"), 1, 0, "", "17.", ""));
    plat::stop_backend();

    data_source = kSourceProgramDir;
    // The first run left 2025 selected, so the period is put back before the key is tried with the
    // other register.
    select(2026, 12);
    script("click 580 76\nwait 300\nkey R\nwait 300\nkey esc\n");
    show_centre_register(0);
    EXPECT_EQ(selected_year(), 2026);  // the key did nothing with the program register
}

TEST_F(CentreScreenTest, PickerReturnsTheClickedRowWhateverItsMark) {
    const struct {
        const char* what;
        const char* input;
        int result;
    } cases[] = {
        {"in use", "click 450 215", 0},
        {"'X'", "click 450 245", 2},
        {"'R'", "click 450 275", 4},
        {"page icon", "click 392 195\nclick 450 215", 16},
        {"page icon twice", "click 392 195\nwait 200\nclick 392 195\nclick 450 215", 0},
        {"Down does not page", "key down\nclick 450 215", 0},
        {"close icon", "click 538 195", -2},
        {"right button", "rclick 450 300", -2},
        {"Esc", "key esc", -2},
    };
    // The result is a zero-based index: a click at y 245 gives (245 - 210) / 15 = 2, centre 3, and
    // the second page adds 16. Cancelling gives -2. Whichever way the picker closes, the frame
    // must match the copy taken before it opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> before = frame_copy();
        EXPECT_EQ(pick_on(c.input), c.result);
        EXPECT_TRUE(frame_copy() == before);
        plat::stop_backend();
    }
    // With the allocation failing, the picker must give up with -2 before it reads input; waiting
    // on the empty script would give -99 instead.
    fail_next_area_allocations(1);
    EXPECT_EQ(pick_on(""), -2);
}

TEST_F(CentreScreenTest, PickerAndHelpShowTheMarksAsTheyStand) {
    script("snap picker\nkey esc\n");
    EXPECT_EQ(pick_centre(), -2);
    const testing_support::Snapshot s = snap("picker");
    const struct {
        int row;
        const char* mark;
    } rows[] = {{0, "Z"}, {1, "R"}, {2, "X"}};
    // Unlike the full screen, which draws "x" for a centre in use and nothing for 'R', the picker
    // prints the stored letter itself.
    for (const auto& r : rows) {
        const int y = 210 + 15 * r.row;
        EXPECT_TRUE(shows_text(s.pixels.data(), 418, y, 433, y + 13, 420, y, r.mark, 0, 7)) << r.row;
    }
    plat::stop_backend();

    // The help pop-up: opened and redrawn on request, closing restores the screen.
    read_stredis_file();
    const std::vector<std::uint8_t> before = frame_copy();
    show_centre_help(2, 0);  // not open: nothing
    EXPECT_TRUE(frame_copy() == before);
    // The first argument picks the action: 0 opens, 1 redraws, 2 closes. The second is the index
    // of the first row shown, so 16 puts centre 17 on top and 0 brings back centre 1. Closing
    // twice must leave the frame alone.
    show_centre_help(0, 16);
    EXPECT_TRUE(shows_text(389, 210, 417, 223, 390, 210, "17 -", 0, 7));
    EXPECT_TRUE(shows_text(434, 210, 541, 223, 435, 210, "Sklad", 0, 7));
    EXPECT_TRUE(shows_text(385, 189, 530, 204, 390, 190, "F1    S T R E D I S K A", 14, 9));
    show_centre_help(1, 0);
    EXPECT_TRUE(shows_text(434, 210, 541, 223, 435, 210, "Kancelar", 0, 7));
    show_centre_help(2, 0);
    EXPECT_TRUE(frame_copy() == before);
    show_centre_help(2, 0);
    EXPECT_TRUE(frame_copy() == before);
}

TEST_F(CentreScreenTest, RegisterTitlesStandInsideTheirBand) {
    const struct {
        const char* title;
        void (*open)();
    } screens[] = {
        {"STREDISKA", [] { show_centre_register(0); }},
        {"STANICE", [] { show_station_register(1); }},
    };
    for (const auto& sc : screens) {
        SCOPED_TRACE(sc.title);
        script("snap title\nkey esc\n");
        sc.open();
        plat::stop_backend();
        const testing_support::Snapshot s = snap("title");
        // The band's outline and dark top bevel are whole.
        int broken = 0;
        // Counting wrong pixels along both edges catches a title that paints over even a small
        // part of them.
        for (int x = 30; x <= 605; ++x) broken += s.at(x, 145) != 0;
        for (int x = 32; x <= 603; ++x) broken += s.at(x, 146) != 8;
        EXPECT_EQ(broken, 0);
        // The white title takes the middle of the band's height.
        int top = -1, bottom = -1;
        for (int y = 147; y <= 182; ++y)
            for (int x = 32; x <= 603; ++x)
                if (s.at(x, y) == 15) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        // Without a white pixel top stays -1 and the gaps below would mean nothing, so the test
        // stops here.
        ASSERT_GE(top, 0);
        // Compares the free rows above and below the title: a title from 158 to 171 leaves 11 on
        // each side. A difference of up to 2 is allowed.
        EXPECT_LE(std::abs((top - 147) - (182 - bottom)), 2) << top << ".." << bottom;
    }
}

TEST_F(CentreScreenTest, PickedRowStandsWholeOnItsBar) {
    read_stredis_file();
    draw_register_popup_frame("S T R E D I S K A", 410, true);
    draw_centre_popup_rows(0);
    // The arguments are the page's first row, the row highlighted before and the new one; -1 means
    // none was. Row 2 starts at y 240, so the lines that must survive are at 254 and 239.
    highlight_centre_popup_row(0, -1, 2);
    const int y = 210 + 15 * 2;
    EXPECT_TRUE(shows_text(388, y, 417, y + 13, 390, y, " 3 -", 14, 9));
    EXPECT_TRUE(shows_text(418, y, 433, y + 13, 420, y, "X", 14, 9));
    EXPECT_TRUE(shows_text(434, y, 542, y + 13, 435, y, "Vyroba", 14, 9));
    EXPECT_EQ(gfx::get_pixel(450, y + 14), 8);  // the line under it stays
    EXPECT_EQ(gfx::get_pixel(450, y - 1), 8);   // and the one above
    // Moving the highlight paints the row back as it was.
    highlight_centre_popup_row(0, 2, 0);
    EXPECT_TRUE(shows_text(388, y, 417, y + 13, 390, y, " 3 -", 0, 7));
    EXPECT_TRUE(shows_text(434, y, 542, y + 13, 435, y, "Vyroba", 0, 7));
    EXPECT_TRUE(shows_text(434, 210, 542, 223, 435, 210, "Kancelar", 14, 9));
}

}  // namespace
