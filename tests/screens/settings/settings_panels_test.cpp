// The individual settings panels, their field editor and the fund-type
// pop-up, run headless on scripted input and checked on the pixels and on
// worker_settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screens/settings/settings_panels.h"
#include "screens/ui/screen_state.h"
#include "settings_panels_fixture.h"

using namespace settings_screen_test;

namespace {

// Each Tab moves the field editor one field on, so tabs(n) puts the walk on field n, counted from
// 0. In the walks below, 0 is the month fund, 1 the length of shift 1, 4 its start, 11 start_step
// and 21 the zero balance. A field put in between would shift these counts.
std::string tabs(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "key tab\n";
    return s;
}

// The times of shift 2 agree with each other: it starts at 840 (14:00), lasts 480 and ends at 1320
// (22:00). Flags are set here for the month fund, start_now and start_step, which gives the
// painting tests yellow boxes beside grey ones.
settings_entry worker_of_demo_kind() {
    settings_entry e = default_worker_settings();
    e.set_kind = 'R';
    e.fund_type = 3;
    e.month_fund = 9615;  // 160:15
    e.month_fund_flag = 'A';
    e.shift_len2 = 480;
    e.start_fixed2 = 840;
    e.end_fixed2 = 1320;
    e.start_now = 'A';
    e.start_now_flag = 'A';
    e.start_step = 10;
    e.start_step_flag = 'A';
    e.end_now = ' ';
    e.zero_balance = 'A';
    return e;
}

class PanelTest : public SettingsScreenTest {};

TEST(SettingsFieldText, TypedAndShownTimes) {
    const struct {
        const char* typed;
        int minutes;
    } typed[] = {{" 8:30", 510}, {"7:75", 495}, {"-1:30", -30}, {"25:00", 1500}, {" 8:  ", 480},
                 {"  :  ", 0},   {"12", 720},   {"999:99", 32767}, {"-999:00", -32768}};
    // The minutes are added to the signed hours: "7:75" is 420 + 75 = 495, and "-1:30" is -60 + 30
    // = -30. Hours do not wrap at a day, and the result is held to the 16-bit range: "999:99"
    // comes to 60039 and gives 32767.
    for (const auto& c : typed) EXPECT_EQ(settings_typed_minutes(c.typed), c.minutes) << c.typed;

    const struct {
        int minutes, width;
        const char* shown;
    } shown[] = {{510, 2, " 8:30"}, {5, 2, " 0: 5"}, {1439, 2, "23:59"}, {9615, 3, "160:15"},
                 {-30, 2, "-0:30"}, {-90, 3, " -1:30"}, {0, 3, "  0: 0"}};
    // The width counts the places of the hours, the minus sign included, and both parts are padded
    // with blanks, not zeros. Showing and reading are not inverse for negative times: -90 is shown
    // as -1:30, but "-1:30" typed gives -30.
    for (const auto& c : shown) EXPECT_EQ(settings_time_text(c.minutes, c.width), c.shown) << c.minutes;

    const struct {
        const char* text;
        int value;
    } ints[] = {{"  12", 12}, {"-7x", -7}, {"+3", 3}, {"", 0}, {"ab", 0}, {" 3 4", 3}};
    // Reading skips leading blanks, takes a sign and stops at the first character that is not a
    // digit, so " 3 4" gives 3 and not 34.
    for (const auto& c : ints) EXPECT_EQ(parse_field_int(c.text), c.value) << c.text;
}

TEST(SettingsFieldText, RoundingStepsCycle) {
    const struct {
        int from, up, down;
    } cases[] = {{5, 10, 30}, {10, 15, 5}, {15, 30, 10}, {30, 5, 15}, {7, 5, 5}, {0, 5, 5}};
    // The steps form a ring of 5, 10, 15, 30 and back to 5. A value outside it, such as 7, goes to
    // 5 in both directions, so one key press brings it into the ring.
    for (const auto& c : cases) {
        EXPECT_EQ(next_step_up(static_cast<std::int16_t>(c.from)), c.up) << c.from;
        EXPECT_EQ(next_step_down(static_cast<std::int16_t>(c.from)), c.down) << c.from;
    }
}

TEST_F(PanelTest, LargePanelShowsEachValueInItsBoxColouredByItsFlag) {
    // Record 4 is used so that a painter that ignored its index and read record 0 would fail here.
    worker_settings[4] = worker_of_demo_kind();
    draw_settings_panel();
    draw_settings_values(4);
    const struct {
        int x1, y1, x2, y2, dx, dy;
        const char* text;
        int fill;
    } boxes[] = {
        {400, 117, 415, 132, 5, 1, "3", 7},         // fund type, never flagged
        {440, 117, 490, 132, 10, 1, "160:15", 14},  // month fund, set individually
        {440, 132, 480, 147, 5, 1, " 8:30", 7},     // shift 1 length
        {490, 132, 530, 147, 5, 1, " 8: 0", 7},     // shift 2 length has no flag
        {490, 150, 530, 165, 5, 1, "14: 0", 7},
        {440, 165, 480, 180, 5, 1, " 9:30", 7},     // latest start of shift 1
        {440, 180, 480, 195, 10, 1, "ANO", 14},
        {440, 195, 480, 210, 10, 1, "10", 14},
        {440, 210, 480, 225, 10, 1, "NE ", 7},      // blank overtime reads as no
        {490, 240, 530, 255, 5, 1, "22: 0", 7},
        {440, 255, 480, 270, 10, 1, "NE ", 7},
        {520, 315, 560, 330, 10, 1, "ANO", 7},      // zero balance
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(box_fill(b.x1, b.y1, b.y2), b.fill);
        // dx and dy place the text from the box's corner, and the compared area is one pixel
        // smaller on each side to leave the outline out. For the month fund that is 441,118 to
        // 489,131 with the text at 450,118.
        EXPECT_TRUE(shows_text(b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1, b.x1 + b.dx, b.y1 + b.dy, b.text, 0, b.fill));
    }
    // The arrows beside the rows changed with Up and Down.
    EXPECT_EQ(gfx::get_pixel(305, 200), 0);  // frame outline
    // Counting black pixels in an 8 by 8 square proves that something is drawn beside the row
    // without fixing the arrow's shape.
    int arrow_ink = 0;
    for (int y = 184; y < 192; ++y)
        for (int x = 428; x < 436; ++x) arrow_ink += gfx::get_pixel(x, y) == 0;
    EXPECT_GT(arrow_ink, 3);
}

TEST_F(PanelTest, KindBoxColours) {
    const struct {
        char kind;
        int fill, ink;
    } cases[] = {{'N', 4, 14}, {'R', 2, 14}, {'G', 7, 0}};
    draw_settings_panel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        worker_settings[0] = default_worker_settings();
        worker_settings[0].set_kind = c.kind;
        // The large panel itself is drawn once, before the loop, and the compact one follows in
        // each round. The kind box must therefore be filled by the values painter, in a colour
        // that differs from the round before.
        draw_settings_values(0);
        EXPECT_EQ(box_fill(550, 115, 130), c.fill);
        EXPECT_TRUE(shows_text(551, 116, 569, 129, 555, 116, std::string(1, c.kind), c.ink, c.fill));
        draw_compact_settings_panel();
        draw_compact_settings_values(0);
        EXPECT_EQ(box_fill(510, 118, 133), c.fill);
    }
}

TEST_F(PanelTest, CompactPanelShowsTheValuesAndZeroBalanceInMixedCase) {
    worker_settings[0] = worker_of_demo_kind();
    draw_compact_settings_panel();
    draw_compact_settings_values(0);
    // The hours have different widths here: the rows at 150 and 255 use three places ("  8:30"),
    // those at 210 and 345 two ("14: 0").
    const struct {
        int y;
        const char* text;
        int fill;
    } rows[] = {{135, "160:15", 14}, {150, "  8:30", 7}, {210, "14: 0", 7},  {255, "  9:30", 7},
                {285, "ANO", 14},    {300, "10", 14},    {345, "22: 0", 7},  {375, "NE ", 7}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(box_fill(560, r.y, r.y + 15), r.fill);
        EXPECT_TRUE(shows_text(561, r.y + 1, 609, r.y + 14, 570, r.y + 2, r.text, 0, r.fill));
    }
    EXPECT_TRUE(shows_text(591, 119, 619, 132, 595, 120, "Ano", 0, 7));
    worker_settings[0].zero_balance = 'N';
    // The panel is not redrawn in between, so the painter has to replace the longer "Ano" with
    // "Ne" by itself.
    draw_compact_settings_values(0);
    EXPECT_TRUE(shows_text(591, 119, 619, 132, 595, 120, "Ne", 0, 7));
    EXPECT_EQ(gfx::get_pixel(472, 459), 1);  // the blue strip under the panel
}

// One walk of the field editor on worker 0.
struct WalkCase {
    const char* name;
    // Runs on a record just reset to the defaults, so a case names only the values it depends on.
    std::function<void(settings_entry&)> before;
    std::string input;
    std::function<void(const settings_entry&)> expect;
    // The value expected in screen_ctx.settings_changed: 'U' after an edit, 0 when the walk ends
    // without one.
    char changed;
};

TEST_F(PanelTest, FieldWalks) {
    // The two steps are compared with these centre values when they change: equal gives the flag
    // 'N', different gives 'A'. The centre steps differ, so a mix-up of start_step and end_step
    // would show in the flags.
    centre_settings[0].start_step = 5;
    centre_settings[0].end_step = 15;
    const WalkCase cases[] = {
        {"a new start of shift 2 moves its end",
         [](settings_entry& e) { e.start_fixed2 = 840, e.end_fixed2 = 1320, e.shift_len2 = 480, e.end_fixed2_flag = 'A'; },
         tabs(5) + "text 13\nkey enter\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.start_fixed2, 780);
             EXPECT_EQ(e.start_fixed2_flag, 'A');
             // The end follows the new start by the shift's length: 13:00 is 780, and 780 + 480 =
             // 1260, or 21:00. As a computed value it loses its individual flag.
             EXPECT_EQ(e.end_fixed2, 1260);
             EXPECT_EQ(e.end_fixed2_flag, 'N');
         },
         'U'},
        {"shift 2 starting at 0:00 ends at 0",
         [](settings_entry& e) { e.start_fixed2 = 840, e.end_fixed2 = 1320, e.shift_len2 = 480; },
         tabs(5) + "text 0\nkey enter\nkey enter\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.start_fixed2, 0);
             // A start of 0 gives shift 2 an end of 0, not 0 + 480. Shift 1 in the next case
             // differs: there 0 is a real start, and the end becomes 0 + 510.
             EXPECT_EQ(e.end_fixed2, 0);
         },
         'U'},
        {"shift 1 starting at 0:00 ends after its length", [](settings_entry&) {},
         tabs(4) + "text 0\nkey enter\nkey enter\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.start_fixed1, 0);
             EXPECT_EQ(e.end_fixed1, 510);
         },
         'U'},
        {"25:00 is kept, its end reduced once", [](settings_entry&) {}, tabs(4) + "text 2500\nkey enter\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.start_fixed1, 1500);
             // 1500 + 510 = 2010, less one day of 1440, is 570. One day is taken off the end,
             // while the start stays above 24 hours.
             EXPECT_EQ(e.end_fixed1, 570);
         },
         'U'},
        {"an undefined shift keeps its end", [](settings_entry& e) { e.start_fixed3 = e.end_fixed3 = 0; },
         tabs(3) + "text 7\nkey enter\nkey enter\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.shift_len3, 420);
             // A start and end of 0 mark the shift as undefined, so its new length of 420 does not
             // create an end.
             EXPECT_EQ(e.end_fixed3, 0);
             EXPECT_EQ(e.end_fixed1_flag, 'N');
         },
         'U'},
        {"a new length of shift 1 flags it and moves the end",
         [](settings_entry& e) { e.end_fixed1_flag = 'A'; }, "text 8\nkey tab\ntext 8\nkey enter\nkey enter\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.month_fund, 480);
             EXPECT_EQ(e.month_fund_flag, 'A');
             EXPECT_EQ(e.shift_len1, 480);
             EXPECT_EQ(e.shift_len1_flag, 'A');
             // The end less the new length, 840 - 480, is the default start of 360, or 6:00. The
             // flag 'A' set beforehand shows that recomputing the end clears it.
             EXPECT_EQ(e.end_fixed1, 840);
             EXPECT_EQ(e.end_fixed1_flag, 'N');
         },
         'U'},
        {"the step back at the centre's value loses its flag",
         [](settings_entry& e) { e.start_step = 10, e.start_step_flag = 'A'; },
         tabs(11) + "key up\nkey down\nkey up\nkey esc\n",
         [](const settings_entry& e) {
             // In this field Up goes back through the ring and Down goes forward: 10 becomes 5,
             // then 10, then 5 again. The last value equals the centre's 5, so the flag goes.
             EXPECT_EQ(e.start_step, 5);
             EXPECT_EQ(e.start_step_flag, 'N');
         },
         'U'},
        {"a step of delivered data becomes 5", [](settings_entry& e) { e.end_step = 7; },
         tabs(17) + "key down\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.end_step, 5);
             EXPECT_EQ(e.end_step_flag, 'A');  // the centre's departures step is 15
         },
         'U'},
        {"a blank departure 'ihned' becomes yes", [](settings_entry& e) { e.end_now = ' '; },
         tabs(16) + "key up\nkey esc\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.end_now, 'A');
             EXPECT_EQ(e.end_now_flag, 'A');
         },
         'U'},
        {"zero balance toggles between A and N", [](settings_entry& e) { e.zero_balance = '-'; },
         tabs(21) + "key up\nkey down\nkey tab\n",
         [](const settings_entry& e) { EXPECT_EQ(e.zero_balance, 'N'); }, 'U'},
        {"Shift-Tab walks back", [](settings_entry&) {}, tabs(2) + "key shift-tab\ntext 9\nkey enter\nkey enter\nkey esc\n",
         [](const settings_entry& e) { EXPECT_EQ(e.shift_len1, 540); }, 'U'},
        {"Esc on the first field", [](settings_entry&) {}, "text 12\nkey esc\n",
         [](const settings_entry& e) { EXPECT_EQ(e, default_worker_settings()); }, 0},
        {"Shift-Tab on the first field", [](settings_entry&) {}, "key shift-tab\n",
         [](const settings_entry& e) { EXPECT_EQ(e, default_worker_settings()); }, 0},
        {"the right button in a time field ends the walk", [](settings_entry&) {}, "key tab\ntext 3\nrclick 10 10\n",
         [](const settings_entry& e) { EXPECT_EQ(e.shift_len1, 510); }, 0},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the case's own changes go on top of the defaults, and the panel is
        // drawn after both, so the boxes match the record when the editor starts.
        worker_settings[0] = default_worker_settings();
        c.before(worker_settings[0]);
        screen_ctx.settings_changed = 0;
        draw_settings_panel();
        draw_settings_values(0);
        // run returns false when the editor still waits for input after the last script line, so a
        // walk that fails to end is reported instead of hanging the test.
        EXPECT_TRUE(run(c.input, [] { edit_individual_settings(0); })) << "the walk did not end";
        c.expect(worker_settings[0]);
        EXPECT_EQ(screen_ctx.settings_changed, c.changed);
        EXPECT_EQ(last_key, 0);
    }
}

TEST_F(PanelTest, PassingThroughEveryFieldChangesNothing) {
    // Values whose text does not read back as the same number: a negative
    // time, hours beyond the field's places, a step and a yes/no of
    // delivered data.
    settings_entry e = worker_of_demo_kind();
    e.start_flex1 = -30;
    e.shift_len2 = 6000;
    e.end_fixed3 = -600;
    e.allow_weekend = 'K';
    worker_settings[0] = e;
    draw_settings_panel();
    draw_settings_values(0);
    // The editor has 22 fields, and the last of the 22 Tabs leaves the zero balance and ends the
    // walk without Esc.
    EXPECT_TRUE(run(tabs(22), [] { edit_individual_settings(0); }));
    // The whole record is compared. A field may be stored only after its text was edited: reading
    // the shown text back on each Tab would alter values such as a negative time.
    EXPECT_EQ(worker_settings[0], e);
    EXPECT_EQ(screen_ctx.settings_changed, 0);
    // A flagged box passed through keeps its colour.
    EXPECT_EQ(box_fill(440, 117, 132), 14);
    EXPECT_EQ(box_fill(440, 195, 210), 14);
}

TEST_F(PanelTest, ChangedBoxTurnsYellowAndTheRecomputedEndGrey) {
    worker_settings[0] = default_worker_settings();
    worker_settings[0].end_fixed1_flag = 'A';
    draw_settings_panel();
    draw_settings_values(0);
    EXPECT_EQ(box_fill(440, 240, 255), 14);
    EXPECT_TRUE(run(tabs(4) + "text 7\nkey enter\nkey enter\nkey esc\n", [] { edit_individual_settings(0); }));
    EXPECT_EQ(box_fill(440, 150, 165), 14);
    // The typed 7:00 moves the end to 420 + 510 = 930, shown as 15:30. The end was flagged before
    // the walk, so grey here proves that the box is repainted as well as the flag cleared.
    EXPECT_EQ(box_fill(440, 240, 255), 7);
    EXPECT_TRUE(shows_text(441, 241, 479, 254, 445, 241, "15:30", 0, 7));
}

TEST_F(PanelTest, EditorLeavesAMonthCopyOfTheWorkerListAlone) {
    // Sources 55 and 1 block the editor while month_scope is 0. With the scope 'U' source 55 can
    // be edited, and source -1 can be edited without it.
    const struct {
        int source;
        char scope;
        bool edits;
    } cases[] = {{55, 0, false}, {1, 0, false}, {55, 'U', true}, {-1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        data_source = static_cast<std::int16_t>(c.source);
        month_scope = c.scope;
        worker_settings[0] = default_worker_settings();
        screen_ctx.settings_changed = 0;
        draw_settings_panel();
        const bool ended = run("text 1\nkey tab\nkey esc\n", [] { edit_individual_settings(0); });
        // The typed 1 means 1:00, or 60 minutes; 0 is the untouched default. The editor has to
        // return within the script in the blocked cases too.
        EXPECT_EQ(worker_settings[0].month_fund, c.edits ? 60 : 0);
        EXPECT_EQ(ended, true);
    }
}

TEST_F(PanelTest, FundTypePopup) {
    const struct {
        const char* input;
        int type;
        char changed;
    } cases[] = {{"click 420 141", 1, 'U'}, {"click 420 170", 3, 'U'}, {"click 439 214", 5, 'U'},
                 {"key esc", 2, 0},         {"rclick 420 170", 2, 0},  {"click 450 170\nkey esc", 2, 0}};
    draw_settings_panel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        worker_settings[7] = default_worker_settings();
        // Type 2 is the starting point because no click below picks it, so a stored choice always
        // differs from the old value.
        worker_settings[7].fund_type = 2;
        screen_ctx.settings_changed = 0;
        const auto before = frame_copy();
        EXPECT_TRUE(run(c.input, [] { choose_fund_type(7); }));
        EXPECT_EQ(worker_settings[7].fund_type, c.type);
        EXPECT_EQ(screen_ctx.settings_changed, c.changed);
        EXPECT_TRUE(before == frame_copy()) << "the screen under the pop-up came back";
        // The click is used up by the pop-up; a button still set would reach the caller as a
        // second click.
        EXPECT_EQ(mouse_buttons, 0);
    }
    // Without memory for the area under it the pop-up does not open.
    fail_next_area_allocations(1);
    // The script is empty, so a pop-up that opened and waited would make run return false. The
    // type 2 checked next is left from the last round of the loop.
    EXPECT_TRUE(run("", [] { choose_fund_type(7); }));
    EXPECT_EQ(worker_settings[7].fund_type, 2);
}

}  // namespace
