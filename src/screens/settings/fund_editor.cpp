// The fund and holiday editor of the selected year.
#include "screens/settings/fund_editor.h"

#include <climits>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "settings/fund.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/password.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/screen_save.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

// The two extra rows lie just outside 0..11, so a month row can serve directly as the index into
// fund_calendar.fund while the cursor walk gains one step at either end. Code that indexes with
// the cursor has to exclude both first.
constexpr std::int16_t kWeekdayRow = -1;
constexpr std::int16_t kStopRow = 12;
// Indexed by fund_calendar.first_weekday, so Sunday is 0 and Saturday 6. The order must stay, as
// that number is what is kept.
constexpr const char* kWeekdayNames[7] = {"NEDELE", "PONDELI", "UTERY", "STREDA", "CTVRTEK", "PATEK", "SOBOTA"};
constexpr const char* kMonthLabels[12] = {" 1. LEDEN",  " 2. UNOR",  " 3. BREZEN",   " 4. DUBEN",
                                          " 5. KVETEN", " 6. CERVEN", " 7. CERVENEC", " 8. SRPEN",
                                          " 9. ZARI",   "10. RIJEN", "11. LISTOPAD", "12. PROSINEC"};

// Held outside edit_fund_calendar because choose_first_weekday also repaints the column with it;
// every opening of the editor sets it back to the weekday row.
std::int16_t g_cursor = kWeekdayRow;

void whole_screen() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true); }

void fill_bar(int x1, int y1, int x2, int y2, int colour) {
    gfx::set_fill_style(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
}

void draw_stop_icon(bool pressed) {
    hide_mouse();
    bottom(kStopIcon, 595, 66, pressed ? kPressed : kRaised);
    show_mouse();
}

// The holiday mark of a cell as one character of text (a damaged file may
// hold any byte there).
std::string mark_text(char c) { return c == 0 ? std::string() : std::string(1, c); }

// Edits the minutes at value in the cell (x1,y1)-(x2,y2), the field at
// (fx, fy); true when a new value was accepted. The cell is left light blue
// with the value in yellow at (fx, ty).
bool edit_typed_time(int x1, int y1, int x2, int y2, int fx, int fy, int ty, std::int16_t& value) {
    hide_mouse();
    whole_screen();
    fill_bar(x1, y1, x2, y2, 15);
    show_mouse();
    edit_keep_text = 0;
    std::string text = fund_time_text(value);
    // Six characters are just the width of the "%3d:%2d" form that the field starts with. A result
    // of -1 drops the typed text; with any other result it is parsed below.
    const std::int16_t how = edit_number_field(static_cast<std::int16_t>(fx), static_cast<std::int16_t>(fy), text, 6,
                                               gfx::SMALL_FONT, 4, 0, 15);
    bool accepted = false;
    if (how != -1) {
        // No range check is asked for, but a value that does not fit the
        // 16-bit minutes would be stored as a different time: the old one stays.
        const int typed = typed_fund_minutes(text);
        // The largest time that fits is 546:07, as 546 * 60 + 7 = 32767. A typed "600" gives
        // 36000, so value stays and the function returns false.
        if (typed >= INT16_MIN && typed <= INT16_MAX) {
            value = static_cast<std::int16_t>(typed);
            accepted = true;
        }
    }
    hide_mouse();
    whole_screen();
    fill_bar(x1, y1, x2, y2, 9);
    // The text is made again from value, not from what was typed: "8" comes back as "  8: 0", and
    // a refused or cancelled entry shows the old time.
    small_text(fx, ty, 14, fund_time_text(value));
    show_mouse();
    // The key that ended the field must not reach the editor's loop, where Enter would open the
    // cell under the cursor and Esc would leave the screen.
    last_key = 0;
    mouse_buttons = 0;
    return accepted;
}

// The weekday pop-up over the alternative funds; true when a weekday was
// stored.
bool choose_first_weekday() {
    save_screen(110, 337, 164, 432);
    hide_mouse();
    whole_screen();
    draw_frame(111, 337, 164, 432, 1, 15, 8, gfx::SOLID_FILL, 8, kPressed);
    show_mouse();
    // The arrows move only this copy, so Esc leaves fund_calendar as it was.
    std::int16_t selection = fund_calendar.first_weekday;
    draw_weekday_list(selection);
    last_key = 0;
    bool stored = false;
    for (;;) {
        poll_events();
        const std::uint16_t key = last_key;
        last_key = 0;
        if (key == plat::key::kDown) {
            // A weekday outside 0..6 (a damaged file) steps onto the list.
            selection = static_cast<std::int16_t>(selection >= 6 || selection < 0 ? 0 : selection + 1);
            draw_weekday_list(selection);
        } else if (key == plat::key::kUp) {
            // Up from 0 wraps to 6. A stored 9 also goes to 6, where a plain step would give 8,
            // still off the list.
            selection = static_cast<std::int16_t>(selection <= 0 || selection > 6 ? 6 : selection - 1);
            draw_weekday_list(selection);
        } else if (key == plat::key::kEnter) {
            // Enter counts as a change even when the weekday is the one already stored, so the
            // editor will ask about saving.
            fund_calendar.first_weekday = selection;
            stored = true;
            break;
        } else if (key == plat::key::kEsc) {
            break;
        }
    }
    // The pop-up answers to keys alone; a click made while it was open is dropped here so that it
    // does not act on the screen below.
    mouse_buttons = 0;
    hide_mouse();
    whole_screen();
    fill_bar(110, 337, 165, 435, 1);
    show_mouse();
    restore_screen();
    // The weekday cell lies above the pop-up's area, so restoring the screen does not bring it up
    // to date; it has to be drawn again.
    draw_fund_column(g_cursor);
    return stored;
}

void draw_password_icon(const char* path) {
    hide_mouse();
    bottom(path, 400, 66, kRaised);
    show_mouse();
}

}  // namespace

std::int16_t parse_int(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // Either sign is stepped over, but only '-' sets negative. Just one sign is taken: in "--5"
    // the second one ends the number and the result is 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 100000) value = 100000;  // far past any 16-bit value; keeps the sum bounded
    }
    if (negative) value = -value;
    // Values beyond 16 bits stick at the limit and do not wrap: "40000" gives 32767 and "-40000"
    // gives -32768.
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(value);
}

std::string fund_time_text(std::int16_t minutes) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%3d:%2d", minutes / 60, minutes % 60);
    return buf;
}

int typed_fund_minutes(const std::string& text) {
    int value = parse_int(text) * 60;
    std::string rest = text;
    // Blanks out the hours and the colon so that parse_int skips them and finds the minutes: "  8:
    // 5" becomes five blanks and "5", and 8 * 60 + 5 = 485. With no colon in a short text such as
    // "8", everything is blanked and the minutes are 0.
    for (std::size_t i = 0; i < rest.size() && i < 5; ++i) {
        const bool colon = rest[i] == ':';
        rest[i] = ' ';
        if (colon) break;
    }
    return value + parse_int(rest);
}

// Paints the fixed parts, the alternative funds and the raised stop icon. Its large panels cover
// the areas of the fund column, the holiday grid and the padlock, so those must be drawn after it.
void draw_fund_screen() {
    hide_mouse();
    whole_screen();
    draw_frame(15, 107, 628, 327, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    small_text(25, 110, 0, "FONDY PRAC.DOBY  HH:MM");
    small_text(300, 110, 0, "STATEM UZNANE SVATKY");
    draw_frame(18, 127, 162, 302, 1, 15, 8, gfx::SOLID_FILL, 8, kPressed);
    small_text(25, 129, 14, "Prvni den roku");
    for (int m = 1; m <= 12; ++m) small_text(25, 142 + 13 * (m - 1), 14, kMonthLabels[m - 1]);
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(15, 330, 628, 440, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    small_text(25, 360, 0, "ALT FOND-2");
    small_text(25, 375, 0, "    FOND-3");
    small_text(25, 390, 0, "    FOND-4");
    small_text(25, 405, 0, "    FOND-5");
    for (int m = 1; m <= 12; ++m) small_text(130 + 40 * (m - 1), 340, 0, std::to_string(m));
    show_mouse();
    draw_alt_fund_grid();
    draw_stop_icon(false);
}

void draw_fund_column(std::int16_t row) {
    hide_mouse();
    whole_screen();
    const bool weekday_picked = row == kWeekdayRow;
    fill_bar(115, 129, 160, 142, weekday_picked ? 9 : 7);
    const int wd = fund_calendar.first_weekday;
    // A weekday outside 0..6 leaves the cell empty, which also keeps the index inside
    // kWeekdayNames.
    if (wd >= 0 && wd <= 6) small_text(120, 129, weekday_picked ? 14 : 0, kWeekdayNames[wd]);
    for (int r = 0; r < 12; ++r) {
        const bool picked = row == r;
        // Rows are 13 pixels apart and share their border line: March (r = 2) fills 168 to 181,
        // and April starts at 181. The labels in draw_fund_screen use the same step and must move
        // with it.
        fill_bar(115, 142 + 13 * r, 160, 155 + 13 * r, picked ? 9 : 7);
        small_text(120, 142 + 13 * r, picked ? 14 : 0, fund_time_text(fund_calendar.fund[r]));
    }
    bottom(kStopIcon, 595, 66, row == kStopRow ? kPressed : kRaised);
    show_mouse();
}

void draw_holiday_grid() {
    hide_mouse();
    whole_screen();
    draw_frame(162, 127, 628, 302, 1, 15, 8, gfx::SOLID_FILL, 1, kPressed);
    char buf[8];
    for (int d = 1; d <= 31; ++d) {
        std::snprintf(buf, sizeof buf, "%2d", d);
        small_text(148 + 15 * d, 129, 14, buf);
    }
    gfx::set_color(7);
    // Each line runs just right of a day's cell: day 1 fills x 162 to 175 in draw_holiday_cell and
    // its line is at 176, so repainting a cell leaves the grid whole.
    for (int d = 1; d <= 31; ++d) gfx::line(161 + 15 * d, 127, 161 + 15 * d, 302);
    for (int m = 0; m < 12; ++m) gfx::line(20, 142 + 13 * m, 627, 142 + 13 * m);
    show_mouse();
    const int year = selected_year();
    for (int m = 0; m < 12; ++m) {
        // The length depends on the selected year, so 29 February is a usable cell only in a leap
        // year; the cells past the month's end are filled with colour 8.
        const int days = get_days_in_month(static_cast<std::int16_t>(year), static_cast<std::int16_t>(m + 1));
        for (int d = 0; d < 31; ++d) {
            if (d < days) {
                hide_mouse();
                whole_screen();
                small_text(167 + 15 * d, 142 + 13 * m, 14, mark_text(fund_calendar.holidays[m][d]));
                show_mouse();
            } else {
                draw_holiday_cell(static_cast<std::int16_t>(d), static_cast<std::int16_t>(m), 8);
            }
        }
    }
}

void draw_holiday_cell(std::int16_t day0, std::int16_t month0, std::int16_t fill) {
    // Guards the index into holidays as well as the drawing, so a caller may pass a cell off the
    // grid and nothing happens.
    if (day0 < 0 || day0 > 30 || month0 < 0 || month0 > 11) return;
    hide_mouse();
    whole_screen();
    fill_bar(162 + 15 * day0, 143 + 13 * month0, 175 + 15 * day0, 154 + 13 * month0, fill);
    small_text(167 + 15 * day0, 142 + 13 * month0, 4, mark_text(fund_calendar.holidays[month0][day0]));
    show_mouse();
}

void draw_alt_fund_grid() {
    hide_mouse();
    whole_screen();
    draw_frame(107, 360, 593, 422, 1, 15, 8, gfx::SOLID_FILL, 1, kPressed);
    gfx::set_color(7);
    for (int y : {375, 390, 405}) gfx::line(110, y, 620, y);
    for (int i = 0; i <= 10; ++i) gfx::line(150 + 40 * i, 360, 150 + 40 * i, 420);
    // Row k = 0 stands beside the label "FOND-2" and k = 3 beside "FOND-5", so the label's number
    // is k + 2.
    for (int k = 0; k < 4; ++k)
        for (int m = 0; m < 12; ++m) small_text(113 + 40 * m, 361 + 15 * k, 14, fund_time_text(fund_calendar.alt_fund[k][m]));
    show_mouse();
}

void draw_weekday_list(std::int16_t selected) {
    hide_mouse();
    whole_screen();
    for (int i = 0; i < 7; ++i) {
        const bool picked = i == selected;
        fill_bar(113, 339 + 13 * i, 162, 352 + 13 * i, picked ? 9 : 7);
        small_text(117, 339 + 13 * i, picked ? 14 : 0, kWeekdayNames[i]);
    }
    show_mouse();
}

std::int16_t edit_alt_fund_cell() {
    if (password_unlocked != 'U' || mouse_buttons != 1) return 0;
    if (mouse_x < 111 || mouse_x > 589 || mouse_y < 361 || mouse_y > 419) return 0;
    // The limits above keep both indexes in range: y 361 to 419 gives rows 0 to 3 and x 111 to 589
    // gives months 0 to 11. For example, a click at (200, 380) is k = 1 and m = 2, the FOND-3 of
    // March.
    const int k = (mouse_y - 360) / 15;
    const int m = (mouse_x - 110) / 40;
    mouse_buttons = 0;
    const bool accepted = edit_typed_time(111 + 40 * m, 361 + 15 * k, 149 + 40 * m, 374 + 15 * k, 113 + 40 * m,
                                          362 + 15 * k, 361 + 15 * k, fund_calendar.alt_fund[k][m]);
    return accepted ? 55 : 0;
}

// Edits go straight into fund_calendar, and changed records that it may differ from the files.
// Refusing to save therefore has to load the files again, while the answer 2 returns to the loop
// with the edits and changed both kept.
void edit_fund_calendar() {
    g_cursor = kWeekdayRow;
    load_fund_files();
    load_holiday_file();
    draw_fund_screen();
    draw_fund_column(g_cursor);
    draw_holiday_grid();
    draw_password_icon(kPadlockShutIcon);
    bool changed = false;

    for (;;) {
        poll_events();
        // Read before the padlock step, so a lock opened in this pass does not yet let Enter open
        // a cell; an Enter remaining from the password entry is not taken for one.
        const bool unlocked = password_unlocked == 'U';

        if (edit_alt_fund_cell() == 55) changed = true;

        const bool password_click =
            left_click_in({401, 67, 423, 84});
        if (last_key == plat::key::of('H') || last_key == plat::key::of('h') || password_click) {
            last_key = 0;
            mouse_buttons = 0;
            hide_mouse();
            bottom(kPadlockPressedIcon, 400, 66, kPressed);
            show_mouse();
            if (unlock_with_password() == 1) password_unlocked = 'U';
            draw_password_icon(password_unlocked == 'U' ? kPadlockOpenIcon : kPadlockShutIcon);
        }

        if (last_key == plat::key::kDown) {
            last_key = 0;
            // The walk is a ring of 14 rows: Down from the stop icon goes to the weekday, and Up
            // from the weekday goes to the stop icon.
            g_cursor = static_cast<std::int16_t>(g_cursor >= kStopRow ? kWeekdayRow : g_cursor + 1);
            draw_fund_column(g_cursor);
        } else if (last_key == plat::key::kUp) {
            last_key = 0;
            g_cursor = static_cast<std::int16_t>(g_cursor <= kWeekdayRow ? kStopRow : g_cursor - 1);
            draw_fund_column(g_cursor);
        }

        if (last_key == plat::key::kEnter && unlocked && g_cursor >= 0 && g_cursor < 12) {
            const int r = g_cursor;
            if (edit_typed_time(115, 142 + 13 * r, 160, 155 + 13 * r, 120, 142 + 13 * r, 142 + 13 * r, fund_calendar.fund[r]))
                changed = true;
            last_key = 0;
        }
        if (last_key == plat::key::kEnter && unlocked && g_cursor == kWeekdayRow) {
            last_key = 0;
            if (choose_first_weekday()) changed = true;
        }

        if (password_unlocked == 'U' && left_click_in({162, 143, 625, 297})) {
            // The click area keeps the indexes in range: y 297 gives m = 11 and x 625 gives d =
            // 30, the last cell of the grid.
            const int m = (mouse_y - 142) / 13;
            const int d = (mouse_x - 161) / 15;
            const int days = get_days_in_month(static_cast<std::int16_t>(selected_year()), static_cast<std::int16_t>(m + 1));
            if (d < days) {
                char& mark = fund_calendar.holidays[m][d];
                // Whatever is not 'x', even an odd byte from the file, becomes 'x' at the first
                // click and a blank at the second.
                mark = mark == 'x' ? ' ' : 'x';
                draw_holiday_cell(static_cast<std::int16_t>(d), static_cast<std::int16_t>(m), 14);
            }
            changed = true;
            // Gives time to release the button; a press still held at the next poll could switch
            // the mark back.
            plat::delay_ms(200);
        }

        const bool stop_click = left_click_in({596, 67, 622, 87});
        // Leaving needs no open lock: Enter on the stop row, a click on the icon, the right button
        // and Esc all work while it is shut.
        const bool leave = (last_key == plat::key::kEnter && g_cursor == kStopRow) || stop_click || mouse_buttons == 2 ||
                           last_key == plat::key::kEsc;
        if (!leave) continue;
        if (changed) {
            draw_stop_icon(true);
            const std::int16_t answer = ask_yes_no("CHCETE ZAPSAT DO ARCH. ?");
            if (answer == 2) {
                mouse_buttons = 0;
                last_key = 0;
                draw_stop_icon(false);
                continue;
            }
            if (answer == 1) {
                save_fund_files();
                save_holiday_file();
            } else {
                // The edits exist only in memory, so reading the files again is what undoes them
                // for later users of fund_calendar.
                load_fund_files();
                load_holiday_file();
            }
            changed = false;
        }
        break;
    }
    mouse_buttons = 0;
    last_key = 0;
    draw_period_bar();
    // The open lock ends with this screen, so it does not carry over to the next one that tests
    // password_unlocked.
    password_unlocked = 0;
}
