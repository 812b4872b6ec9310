// The period bar: its keys and click areas, the field painters, the period
// info box and the centre pop-up, run headless and checked on the pixels at
// their coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/period_fixture.h"
#include "ui/period.h"
#include "screens/ui/screen_state.h"

using namespace period_test;
using testing_support::write_bytes;

namespace {

// The value boxes inside the fields and the info box lines.
::testing::AssertionResult year_field_shows(const std::string& text) {
    // The compared area ends at x 97, short of the roll icon that starts at 101. The month field
    // has the same layout 120 pixels to the right.
    return shows_text(53, 70, 97, 82, 60, 70, text, 0, 15);
}
::testing::AssertionResult month_field_shows(const std::string& text) {
    return shows_text(173, 70, 217, 82, 180, 70, text, 0, 15);
}
::testing::AssertionResult centre_field_shows(const std::string& text, int fg, int bg) {
    // The colours are parameters because a closed centre can be shown in yellow on red instead of
    // black on white.
    return shows_text(333, 70, 357, 82, 340, 70, text, fg, bg);
}
::testing::AssertionResult info_line_shows(int line, const std::string& text) {
    const int y = 9 + 10 * line;
    return shows_text(326, y, 397, y + 9, 330, y, text, 0, 7);
}

// Adds to the period fixture a centre register with known contents and a way to run the centre
// pop-up to its result.
class PeriodBarTest : public PeriodScreenTest {
protected:
    void SetUp() override {
        PeriodScreenTest::SetUp();
        frame_inner_outline = 0;  // as the desktop leaves it
    }
    // The centre register of the month 2026/12: 1, 2, 20 and 32 in use, 3
    // marked 'X', the rest 'R'.
    void write_register() {
        centre_entry t[kCentreCount];
        // All centres get 'R' first, so the table is complete before the five calls below
        // overwrite single entries. set_centre takes the centre's number, counted from 1.
        for (int c = 1; c <= kCentreCount; ++c) set_centre(t, c, "", 'R');
        set_centre(t, 1, "Kancelar", 'Z');
        set_centre(t, 2, "Dilna", 'Z');
        set_centre(t, 3, "Vyroba", 'X');
        set_centre(t, 20, "Udrzba", 'Z');
        set_centre(t, 32, "Posledni", 'Z');
        // The pop-up reads this file for the selected month, so a test has to write it before
        // choose_centre runs.
        write_bytes(path("2026/12/STREDIS.DAT"), encode_stredis_file(t));
    }
    // choose_centre on a script; -99 when the script ran out with the pop-up open.
    int choose_on(const std::string& input) {
        script(input);
        try {
            // Gives the number of the chosen centre, or -2 when the pop-up was closed without a
            // choice. The backend is left running here, unlike in the settings fixture's run, so a
            // test that loops stops it before the next script.
            return choose_centre();
        } catch (const ScriptEnded&) {
            return -99;
        }
    }
};

TEST_F(PeriodBarTest, FieldsAndInfoBoxShowThePeriod) {
    const struct {
        const char* what;
        int year, month;
        const char* year_text;
        const char* month_text;
    } cases[] = {
        {"December", 2026, 12, "2026", "  12"},
        {"March", 2025, 3, "2025", "   3"},
        {"no month", 2026, 0, "2026", "----"},
        {"no year", 0, 0, "----", "----"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.year, c.month);
        // A one-digit centre shows the padding: two places in the bar (" 7") and four in the info
        // box ("   7").
        current_centre = 7;
        draw_period_bar();
        draw_period_info_box();
        EXPECT_TRUE(year_field_shows(c.year_text));
        EXPECT_TRUE(month_field_shows(c.month_text));
        EXPECT_TRUE(centre_field_shows(" 7", 0, 15));
        EXPECT_TRUE(info_line_shows(0, c.year_text));
        EXPECT_TRUE(info_line_shows(1, c.month_text));
        EXPECT_TRUE(info_line_shows(2, "   7"));
        EXPECT_TRUE(shows_text(255, 9, 325, 18, 255, 9, "ROK", 0, 7));
        EXPECT_TRUE(shows_text(255, 29, 325, 38, 255, 29, "STREDISKO", 0, 7));
    }
    // The bar and the sunken fields.
    EXPECT_EQ(gfx::get_pixel(10, 60), 0);    // outer outline
    EXPECT_EQ(gfx::get_pixel(11, 70), 8);    // raised: dark left edge
    EXPECT_EQ(gfx::get_pixel(400, 61), 15);  // light top edge
    EXPECT_EQ(gfx::get_pixel(400, 75), 7);   // grey face
    EXPECT_EQ(gfx::get_pixel(50, 67), 0);
    EXPECT_EQ(gfx::get_pixel(70, 68), 8);   // sunken: dark top edge
    EXPECT_EQ(gfx::get_pixel(70, 83), 15);  // light bottom edge
    EXPECT_TRUE(shows_text(28, 70, 48, 82, 28, 70, "Rok", 0, 7));
    EXPECT_TRUE(shows_text(270, 70, 326, 82, 270, 70, "Stredisko", 0, 7));
    // The roll icons beside the fields, raised.
    for (int x : {101, 221, 361}) {
        // Colour 0 is the outline at the icon's left edge, and 15 on row 68 is the light top edge
        // of a raised icon. A pressed icon would not show that light edge.
        EXPECT_EQ(gfx::get_pixel(x, 67), 0) << x;
        EXPECT_EQ(gfx::get_pixel(x + 10, 68), 15) << x;
    }
}

TEST_F(PeriodBarTest, ClosedCentreIsRedOnlyWhileTheClosingScreenRuns) {
    std::memset(closing_states, 'N', kCentres);
    // The states are indexed from 0, so entry 4 belongs to centre 5 and entry 5 to centre 6.
    closing_states[4] = 'A';
    closing_states[5] = ' ';  // a blank byte counts as open
    // Red needs both conditions, a highlight of 55 and the state 'A'. The other rows take one of
    // them away: no highlight, a blank state and the state 'N'.
    const struct {
        int highlight, centre, fg, bg;
    } cases[] = {
        {55, 5, 14, 4}, {0, 5, 0, 15}, {55, 6, 0, 15}, {55, 4, 0, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highlight << " centre " << c.centre);
        screen_ctx.closing_highlight = static_cast<std::int16_t>(c.highlight);
        current_centre = static_cast<std::int16_t>(c.centre);
        draw_centre_field();
        EXPECT_TRUE(centre_field_shows(" " + std::to_string(c.centre), c.fg, c.bg));
        EXPECT_EQ(gfx::get_pixel(330, 67), 0);
    }
}

TEST_F(PeriodBarTest, YearAndMonthAreLeftOutForTheWorkerListsProgramSettings) {
    // In these cases year and month are left out when the mode is 5 or a list centre is set, and
    // the source is also -1 or 0. Source 1 brings them back in mode 5, and mode 2 alone does not
    // hide them.
    const struct {
        int mode, list, source;
        bool shown;
    } cases[] = {
        {0, 0, 55, true}, {0, 0, -1, true}, {5, 0, -1, false}, {0, 3, -1, false},
        {5, 3, 0, false}, {5, 0, 1, true},  {2, 0, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.list << "/" << c.source);
        // The screen is cleared to blue in each round; otherwise fields painted in an earlier
        // round could pass for new ones.
        gfx::set_fill_style(gfx::SOLID_FILL, 1);
        gfx::bar(0, 0, 639, 479);
        screen_ctx.worker_list_mode = static_cast<std::int16_t>(c.mode);
        screen_ctx.list_centre = static_cast<std::uint8_t>(c.list);
        data_source = static_cast<std::int16_t>(c.source);
        draw_period_bar();
        // The point lies in the lower part of the field, clear of the digits: white is the field,
        // grey the bar's bare face.
        EXPECT_EQ(gfx::get_pixel(55, 80), c.shown ? 15 : 7);
        EXPECT_EQ(gfx::get_pixel(175, 80), c.shown ? 15 : 7);
        EXPECT_EQ(gfx::get_pixel(110, 75) != 7, c.shown);  // the roll icon
        EXPECT_EQ(gfx::get_pixel(335, 80), 15);            // the centre always
        // draw_period_bar_all paints the year under the same settings that made draw_period_bar
        // leave it out.
        draw_period_bar_all();
        EXPECT_EQ(gfx::get_pixel(55, 80), 15);
    }
}

TEST_F(PeriodBarTest, KeysAndClickAreasOfTheSelectors) {
    // The areas include their edges: the year takes x 52 to 122 and y 67 to 84, which covers the
    // roll icon too. The month runs from x 172 to 242 and the centre from 331 to 380. The pairs of
    // clicks test both sides of each border.
    const struct {
        const char* what;
        // A BIOS key word, with the scan code in the high byte and the character in the low one.
        // Ctrl-R has the scan code of R (0x13) but the character 0x12, so the scan code alone must
        // not open the list.
        std::uint16_t key;
        int x, y;  // a click when key is 0 and x > 0
        // For example, 6 is month plus centre, so the year selector is off and R is not taken.
        int on;    // which selectors are passed as 1: bits year 1, month 2, centre 4
        int result;
    } cases[] = {
        {"R", 0x1352, 0, 0, 7, 5},          {"r", 0x1372, 0, 0, 7, 5},
        {"M", 0x324D, 0, 0, 7, 6},          {"m", 0x326D, 0, 0, 7, 6},
        {"S", 0x1F53, 0, 0, 7, 7},          {"s", 0x1F73, 0, 0, 7, 7},
        {"Ctrl-R", 0x1312, 0, 0, 7, -1},    {"x", 0x2D78, 0, 0, 7, -1},
        {"R with year off", 0x1352, 0, 0, 6, -1},
        {"M with month off", 0x324D, 0, 0, 5, -1},
        {"S with centre off", 0x1F53, 0, 0, 3, -1},
        {"click 52,67", 0, 52, 67, 7, 5},   {"click 51,67", 0, 51, 67, 7, -1},
        {"click 123,67", 0, 123, 67, 7, -1}, {"click 122,84", 0, 122, 84, 7, 5},
        {"click 100,66", 0, 100, 66, 7, -1}, {"click 100,85", 0, 100, 85, 7, -1},
        {"click 172,70", 0, 172, 70, 7, 6}, {"click 242,70", 0, 242, 70, 7, 6},
        {"click 171,70", 0, 171, 70, 7, -1}, {"click 243,70", 0, 243, 70, 7, -1},
        {"click 331,70", 0, 331, 70, 7, 7}, {"click 380,70", 0, 380, 70, 7, 7},
        {"click 330,70", 0, 330, 70, 7, -1}, {"click 381,70", 0, 381, 70, 7, -1},
        {"click on the year with year off", 0, 60, 70, 6, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(2026, 12);
        current_centre = 1;
        draw_period_bar();
        last_key = c.key;
        mouse_buttons = c.key == 0 ? 1 : 0;
        mouse_x = static_cast<std::int16_t>(c.x);
        mouse_y = static_cast<std::int16_t>(c.y);
        // Esc closes the list that a matching key or click opens. The result still names the
        // selector, so 5, 6 or 7 means handled, not that something was picked.
        script("wait 100\nkey esc\n");
        EXPECT_EQ(handle_period_selectors(c.on & 1 ? 1 : 0, c.on & 2 ? 1 : 0, c.on & 4 ? 1 : 0), c.result);
        if (c.result >= 0) {
            // A handled key or click is cleared so that the caller does not act on it a second
            // time.
            EXPECT_EQ(last_key, 0);
            EXPECT_EQ(mouse_buttons, 0);
        } else {
            EXPECT_EQ(last_key, c.key);  // left for the caller
        }
        EXPECT_EQ(selected_year(), 2026);
        EXPECT_EQ(month_directory(), "2026\\12");
        EXPECT_EQ(current_centre, 1);
        // Stops this round's script before the next one is started.
        plat::stop_backend();
    }
}

TEST_F(PeriodBarTest, YearListRedrawsAndReloadsTheClosingStateEvenWhenCancelled) {
    // 2025/10 was only delivered (all open), 2026/10 has centres 1 to 3 closed.
    select(2025, 10);
    draw_period_bar();
    gfx::set_fill_style(gfx::SOLID_FILL, 5);
    gfx::bar(53, 70, 97, 82);    // scribbled over: a redraw shows
    gfx::bar(250, 8, 398, 48);
    // 'x' is not a state the month's data gives, so the NNNN found later can only come from a
    // reload.
    std::memset(closing_states, 'x', kCentres);
    last_key = 0x1352;
    script("wait 100\nkey esc\n");
    EXPECT_EQ(handle_period_selectors(1, 1, 1), 5);
    EXPECT_TRUE(year_field_shows("2025"));
    EXPECT_TRUE(info_line_shows(0, "2025"));
    EXPECT_EQ(std::string(closing_states, 4), "NNNN");
    // The light top edge shows that the icon does not stay pressed after the list closes.
    EXPECT_EQ(gfx::get_pixel(110, 68), 15);  // the roll icon raised again
    plat::stop_backend();

    // Picking 2026 (the second line) keeps the month: 2026/10.
    last_key = 0x1372;
    script("wait 100\nclick 60 101\n");
    EXPECT_EQ(handle_period_selectors(1, 1, 1), 5);
    EXPECT_EQ(month_directory(), "2026\\10");
    EXPECT_TRUE(year_field_shows("2026"));
    EXPECT_TRUE(info_line_shows(0, "2026"));
    // Four characters are enough to show the border between the closed centres 1 to 3 and the open
    // centre 4.
    EXPECT_EQ(std::string(closing_states, 4), "AAAN");
    plat::stop_backend();

    // The month list picks within 2026: month 12, the running month, all open.
    last_key = 0x324D;
    // The closing states go from AAAN back to NNNN below, so this pick must reload them as well.
    script("wait 100\nclick 180 201\n");
    EXPECT_EQ(handle_period_selectors(1, 1, 1), 6);
    EXPECT_EQ(month_directory(), "2026\\12");
    EXPECT_TRUE(month_field_shows("  12"));
    EXPECT_TRUE(info_line_shows(1, "  12"));
    EXPECT_EQ(std::string(closing_states, 4), "NNNN");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PeriodBarTest, CentrePopUpMarksCentresInUseByTheirClosingState) {
    write_register();
    std::memset(closing_states, 'N', kCentres);
    closing_states[1] = 'A';
    // The pages are saved by the script while the pop-up is open, because its area is restored
    // before choose_centre returns. Down turns from centres 1 to 16 to centres 17 to 32.
    EXPECT_EQ(choose_on("snap first\nkey down\nsnap second\nkey esc\n"), -2);
    const testing_support::Snapshot first = snap("first"), second = snap("second");
    // O marks a centre in use and open, Z one in use and closed, and V one not in use, whether its
    // register entry is 'X' or 'R'. Only centre 2 has the state 'A' here.
    const struct {
        const testing_support::Snapshot* page;
        int row;
        const char* number;
        const char* mark;
        const char* name;
    } rows[] = {
        {&first, 0, " 1 -", "O", "Kancelar"}, {&first, 1, " 2 -", "Z", "Dilna"}, {&first, 2, " 3 -", "V", "Vyroba"},
        {&first, 4, " 5 -", "V", ""},         {&first, 15, "16 -", "V", ""},     {&second, 0, "17 -", "V", ""},
        {&second, 3, "20 -", "O", "Udrzba"},  {&second, 15, "32 -", "O", "Posledni"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.number);
        // Rows are 15 pixels apart: row 15, the last of a page, has its text at 210 + 225 = 435.
        const int y = 210 + 15 * r.row;
        const std::uint8_t* px = r.page->pixels.data();
        EXPECT_TRUE(shows_text(px, 389, y, 417, y + 13, 390, y, r.number, 0, 7));
        EXPECT_TRUE(shows_text(px, 418, y, 433, y + 13, 420, y, r.mark, 0, 7));
        EXPECT_TRUE(shows_text(px, 434, y, 541, y + 13, 435, y, r.name, 0, 7));
        EXPECT_EQ(r.page->at(450, y + 14), 8);  // the line under the row
    }
    // The frame, its title strip and the icons.
    EXPECT_EQ(first.at(381, 300), 0);
    EXPECT_EQ(first.at(470, 200), 9);
    EXPECT_TRUE(shows_text(first.pixels.data(), 405, 189, 530, 204, 410, 190, "S T R E D I S K A", 14, 9));
    // These two points are clicked in the next test as the close icon and the page icon; here it
    // is enough that they differ from the strip's colour.
    EXPECT_NE(first.at(538, 195), 9);
    EXPECT_NE(first.at(392, 195), 9);
}

TEST_F(PeriodBarTest, CentrePopUpPicksOnlyCentresInUse) {
    write_register();
    // A click's row is (y - 208) / 15, rounded down: y 260 gives row 3, which is centre 4 on the
    // first page and 17 + 3 = 20 on the second. With two pages, Up and Down both switch to the
    // other one.
    const struct {
        const char* what;
        const char* input;
        int result;
    } cases[] = {
        {"first row", "click 450 215", 1},
        {"row 0 starts at y 208", "click 450 208", 1},
        {"second row", "click 450 226", 2},
        {"'X' is not in use: stays open", "click 450 245\nkey esc", -2},
        {"'R' is not in use", "click 450 275\nrclick 450 275", -2},
        {"Down pages", "key down\nclick 450 260", 20},
        {"Up pages as well", "key up\nclick 450 260", 20},
        {"Down twice: first page", "key down\nkey down\nclick 450 215", 1},
        {"page icon", "click 392 195\nclick 450 260", 20},
        {"last row ends at y 446", "key down\nclick 450 446", 32},
        {"the list's edge is outside", "click 385 215\nclick 450 447\nkey esc", -2},
        {"close icon", "click 538 195", -2},
        {"right button", "rclick 450 300", -2},
        {"Esc", "key esc", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::set_fill_style(gfx::SOLID_FILL, 1);
        gfx::bar(0, 0, 639, 479);
        // Taken anew in each round, before the pop-up opens, for the comparison after it closes by
        // a pick, an icon, the right button or Esc.
        const std::vector<std::uint8_t> before = frame_copy();
        last_key = 0;
        EXPECT_EQ(choose_on(c.input), c.result);
        EXPECT_TRUE(frame_copy() == before);  // the screen under it is back
        EXPECT_EQ(last_key, 0);
        plat::stop_backend();
    }
}

TEST_F(PeriodBarTest, CentreSelectorSetsTheCentreAndRedraws) {
    write_register();
    draw_period_bar();
    draw_period_info_box();
    last_key = 0x1F73;
    // Set to a value that can be checked afterwards: opening the pop-up and picking from it must
    // leave this flag as the caller had it.
    edit_keep_text = 1;
    script("key down\nclick 450 260\n");
    EXPECT_EQ(handle_period_selectors(1, 1, 1), 7);
    EXPECT_EQ(current_centre, 20);
    // The pick sets the worker list's centre together with current_centre.
    EXPECT_EQ(screen_ctx.list_centre, 20);
    EXPECT_EQ(edit_keep_text, 1);
    EXPECT_TRUE(centre_field_shows("20", 0, 15));
    EXPECT_TRUE(info_line_shows(2, "  20"));
    EXPECT_EQ(gfx::get_pixel(450, 300), 1);  // the pop-up has gone
    plat::stop_backend();

    // Cancelled, or no memory for the pop-up: the centre stays.
    last_key = 0x1F53;
    script("key esc\n");
    // A cancelled pop-up still returns 7, so a caller can't tell from the result whether the
    // centre changed.
    EXPECT_EQ(handle_period_selectors(0, 0, 1), 7);
    EXPECT_EQ(current_centre, 20);
    plat::stop_backend();
    fail_next_area_allocations(1);
    last_key = 0x1F53;
    // With an empty script, a pop-up that waited for input would throw ScriptEnded out of the
    // handler and fail the test.
    script("");
    const std::vector<std::uint8_t> before = frame_copy();
    EXPECT_EQ(handle_period_selectors(0, 0, 1), 7);
    EXPECT_EQ(current_centre, 20);
    // The frame is the same even if the field is redrawn, since it shows the unchanged centre 20.
    EXPECT_TRUE(frame_copy() == before);
}

TEST_F(PeriodBarTest, MissingRegisterOffersNoCentre) {
    plat::file_delete("2026\\12\\STREDIS.DAT");
    // Without the register the pop-up still opens, but clicks on both pages pick nothing, and it
    // takes Esc to leave with -2.
    EXPECT_EQ(choose_on("snap empty\nclick 450 215\nkey down\nclick 450 260\nkey esc\n"), -2);
    const testing_support::Snapshot s = snap("empty");
    EXPECT_TRUE(shows_text(s.pixels.data(), 418, 210, 433, 223, 420, 210, "V", 0, 7));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
