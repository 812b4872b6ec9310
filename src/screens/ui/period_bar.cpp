// The period bar of the second row: the year, month and centre fields with
// their roll-down icons, the centre pop-up, and the period info box.
#include "screens/ui/period_bar.h"

#include <cstdio>
#include <string>

#include "month/closing_state.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/centres.h"
#include "screens/registers/centre_screen.h"
#include "screens/registers/register_view.h"
#include "screens/ui/screen_state.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/period.h"
#include "ui/password.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

constexpr const char* kRollUp = "ico\\roloh.ico";
constexpr const char* kRollDown = "ico\\rolod.ico";

// Coordinates in this bar are absolute, so a viewport left by an earlier drawing would shift and
// clip them; each drawing function here resets it first.
void whole_screen() { gfx::set_viewport(0, 0, 639, 479, true); }

void small_black(int x, int y, const std::string& text) {
    gfx::set_color(0);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::out_text_xy(x, y, text);
}

// "%4d" of a value, "----" when there is none.
std::string four_digits(int value) {
    // Zero and negative values both count as none, which lets shown_year and shown_month signal a
    // missing selection with 0. Five digits are cut to the field's width: 12345 gives "1234".
    if (value <= 0) return "----";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", value);
    return std::string(buf).substr(0, 4);
}

// The month the month index points at, 0 for none.
int shown_month() {
    // The index is checked against both the filled count and 12 before month_list is read. With
    // month_count 2, index 2 gives 0, which four_digits turns into "----".
    if (selected_month_index < 0 || selected_month_index >= month_count || selected_month_index >= 12) return 0;
    const int m = month_list[selected_month_index];
    return (m >= 1 && m <= 12) ? m : 0;
}

// The index is tested first, so selected_year() is called only when a year is selected.
int shown_year() { return selected_year_index < 0 ? 0 : selected_year(); }

void sunken_field(int x1, int x2, int fill) {
    draw_frame(static_cast<std::int16_t>(x1), 67, static_cast<std::int16_t>(x2), 84, 2, 15, 8, gfx::SOLID_FILL,
               static_cast<std::int16_t>(fill), kPressed);
}

void roll_icon(int x, bool pressed) { bottom(pressed ? kRollDown : kRollUp, static_cast<std::int16_t>(x), 67, pressed ? kPressed : kRaised); }

// The frames are drawn with frame_outer_outline 1, and it is cleared before the values. The
// closing draw_centre_field sets it to 1 again, so callers that need 0 afterwards must set it
// themselves.
void draw_bar(bool periods_shown) {
    frame_outer_outline = 1;
    hide_mouse();
    whole_screen();
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    if (periods_shown) {
        small_black(28, 70, "Rok");
        sunken_field(50, 100, 15);
        small_black(138, 70, "Mesic");
        sunken_field(170, 220, 15);
    }
    small_black(270, 70, "Stredisko");
    sunken_field(330, 360, 15);
    show_mouse();
    if (periods_shown) {
        roll_icon(101, false);
        roll_icon(221, false);
    }
    roll_icon(361, false);
    frame_outer_outline = 0;
    if (periods_shown) {
        hide_mouse();
        small_black(60, 70, four_digits(shown_year()));
        small_black(180, 70, four_digits(shown_month()));
        show_mouse();
    }
    // The white centre box drawn above is painted again here, because only draw_centre_field
    // chooses between the normal and the closed colours.
    draw_centre_field();
}

// The mark of a centre in the period bar's pop-up: 'V' not in use (cannot be
// picked), else 'Z' closed and 'O' open in the selected month.
char centre_mark(int i) {
    // i counts from 0, so centre 1 is entry 0. Existence is tested first: a centre not in use is
    // 'V' whatever its closing state says.
    if (centre_table[i].existence != 'Z') return 'V';
    return closing_states[i] == 'A' ? 'Z' : 'O';
}

}  // namespace

void draw_year_field() {
    frame_outer_outline = 1;
    hide_mouse();
    whole_screen();
    sunken_field(50, 100, 15);
    small_black(60, 70, four_digits(shown_year()));
    show_mouse();
}

void draw_month_field() {
    frame_outer_outline = 1;
    hide_mouse();
    whole_screen();
    sunken_field(170, 220, 15);
    small_black(180, 70, four_digits(shown_month()));
    show_mouse();
}

void draw_centre_field() {
    frame_outer_outline = 1;
    hide_mouse();
    whole_screen();
    // Both conditions are needed: outside the closing screen even a closed centre stays black on
    // white, and centre_is_closed is not asked at all.
    const bool red = screen_ctx.closing_highlight != 0 && centre_is_closed(current_centre);
    sunken_field(330, 360, red ? 4 : 15);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", current_centre);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::set_color(red ? 14 : 0);
    gfx::out_text_xy(340, 70, std::string(buf).substr(0, 2));
    show_mouse();
}

void draw_period_info_box() {
    hide_mouse();
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    // The grey bar wipes the old captions and values, since text is drawn without clearing what
    // lies under it.
    gfx::bar(250, 8, 398, 48);
    small_black(255, 9, "ROK");
    small_black(255, 19, "MESIC");
    small_black(255, 29, "STREDISKO");
    small_black(330, 9, four_digits(shown_year()));
    small_black(330, 19, four_digits(shown_month()));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", current_centre);
    small_black(330, 29, buf);
    show_mouse();
}

// A positive data_source shows all fields whatever the list state. Otherwise either list condition
// alone hides year and month: mode 0 with list_centre 4 hides them, mode 0 with list_centre 0
// shows them.
void draw_period_bar() { draw_bar(!(screen_ctx.worker_list_mode == 5 || screen_ctx.list_centre != 0) || data_source > 0); }

void draw_period_bar_all() { draw_bar(true); }

void draw_centre_page(std::int16_t first) { draw_centre_popup_page(first, centre_mark); }

void move_centre_highlight(std::int16_t first, std::int16_t previous, std::int16_t next) {
    move_centre_popup_highlight(first, previous, next, centre_mark);
}

std::int16_t choose_centre() {
    CentrePopupRules rules;
    rules.mark = centre_mark;
    // The same test that makes centre_mark return 'V', so a row marked 'V' is exactly one that
    // cannot be picked. Keep the two in step.
    rules.pickable = [](int i) { return centre_table[i].existence == 'Z'; };
    rules.keys_page = true;
    rules.load_after_frame = false;
    rules.clear_key_on_close = true;
    const std::int16_t i = run_centre_popup(rules);
    // The pop-up returns a row counted from 0, callers expect a centre number from 1: row 0
    // becomes 1, row 31 becomes 32. Negative results pass through unchanged as the cancel code.
    return i >= 0 ? static_cast<std::int16_t>(i + 1) : i;
}

// The three blocks are tested in turn, not as alternatives. Each one uses up its key before its
// picker opens and clears the mouse buttons at its end, so the same input cannot trigger a later
// block or the tests a caller makes after this call, as show_register_menu does.
std::int16_t handle_period_selectors(std::int16_t year_on, std::int16_t month_on, std::int16_t centre_on) {
    std::int16_t result = -1;

    // The click area covers the year field and the roll-down icon beside it, which starts at x
    // 101.
    if (year_on == 1 && (last_key == plat::key::of('R') || last_key == plat::key::of('r') || left_click_in(Rect{51, 66, 123, 85}.inner()))) {
        frame_outer_outline = 1;
        roll_icon(101, true);
        last_key = 0;
        pick_year();
        draw_year_field();
        draw_period_info_box();
        // Closing states belong to one period, so they are read again after the picker returns,
        // even if the selection stayed the same. The centre marks and the red centre field depend
        // on them.
        read_sprac_file();
        roll_icon(101, false);
        plat::delay_ms(200);
        mouse_buttons = 0;
        result = 5;
    }

    if (month_on == 1 && (last_key == plat::key::of('M') || last_key == plat::key::of('m') || left_click_in(Rect{171, 66, 243, 85}.inner()))) {
        frame_outer_outline = 1;
        roll_icon(221, true);
        last_key = 0;
        pick_month();
        draw_month_field();
        draw_period_info_box();
        read_sprac_file();
        roll_icon(221, false);
        plat::delay_ms(200);
        mouse_buttons = 0;
        result = 6;
    }

    if (centre_on == 1 && (last_key == plat::key::of('S') || last_key == plat::key::of('s') || left_click_in(Rect{330, 66, 381, 85}.inner()))) {
        frame_outer_outline = 1;
        roll_icon(361, true);
        last_key = 0;
        // Cleared only while the pop-up runs; afterwards it is set to 1, whatever it held before.
        edit_keep_text = 0;
        const std::int16_t picked = choose_centre();
        edit_keep_text = 1;
        // A cancel gives a negative number and leaves both centres as they were, though the field
        // and info box are still redrawn and 7 is returned. After a pick list_centre is not 0, so
        // draw_period_bar leaves out year and month from then on unless data_source is positive.
        if (picked >= 0) {
            current_centre = picked;
            screen_ctx.list_centre = static_cast<std::uint8_t>(picked);
        }
        show_centre_help(2, 0);
        frame_outer_outline = 1;
        draw_centre_field();
        draw_period_info_box();
        roll_icon(361, false);
        result = 7;
        plat::delay_ms(200);
        mouse_buttons = 0;
    }
    return result;
}

// ---- the second rows of the worker list and the individual settings ----

namespace {

void draw_set_icon() {
    // The settings icon shows the source in use: raised for the program directory, pressed with
    // another picture for any other source.
    if (data_source == kSourceProgramDir)
        bottom("ico\\seth.ico", 566, 66, kRaised);
    else
        bottom("ico\\setd.ico", 566, 66, kPressed);
}

}  // namespace

void draw_worker_list_toolbar() {
    draw_period_bar_all();
    draw_set_icon();
    bottom("ico\\idseth.ico", 510, 66, kRaised);
    // The period bar leaves the outline at 1, so it is switched off before the page arrows and the
    // stop icon.
    frame_outer_outline = 0;
    draw_nav_icons_right();
    bottom(kStopIcon, 595, 66, kRaised);
}

void draw_individual_settings_toolbar() {
    draw_period_bar_all();
    frame_outer_outline = 1;
    draw_set_icon();
    bottom(kPadlockShutIcon, 538, 66, kRaised);
    frame_outer_outline = 0;
    draw_nav_icons_right();
    bottom(kStopIcon, 595, 66, kRaised);
}
