// The record editor's row dialogs, the code and station menus and the split
// of a multi-shift worker's shift.
#include "screens/month/record_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "month/centre_records.h"
#include "month/record_list_ops.h"
#include "screens/month/record_editor.h"
#include "screens/month/record_editor_text.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/codes.h"
#include "registers/stations.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

using record_text::fill_box;

namespace {

// Indexes outside 0..kMonthRecords - 1 are refused here, so callers can test a cursor or a
// neighbour before they touch month_records.
bool valid_index(int k) { return k >= 0 && k < kMonthRecords; }

// The first visible record stands at y = 132 and each row is 13 pixels high: a cursor 5 records
// below top gives 132 + 65 = 197.
int row_y(std::int16_t top, std::int16_t cursor) { return 132 + 13 * (cursor - top); }

// Gives '-' for an index outside the table, so a comparison with 'P' or 'O' simply fails there
// instead of reading past the records.
char kind_of(int k) { return valid_index(k) ? code_of(month_records[k].code).kind : '-'; }

// last_key and mouse_buttons are shared by the input loops. Clearing both when a dialog ends keeps
// its closing key or click from being taken again by the next loop.
void clear_input() {
    last_key = 0;
    mouse_buttons = 0;
}

// Edits a field of text; the field result (1, 2, 3 or -1).
std::int16_t text_field(int x, int y, std::string& buf, int len) {
    edit_keep_text = 0;
    return edit_text_field(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), buf,
                           static_cast<std::int16_t>(len), gfx::SMALL_FONT, 4, 0, 15, 'N', 'C');
}

std::int16_t time_field(int x, int y, std::string& buf) {
    edit_keep_text = 0;
    return edit_number_field(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), buf, 5, gfx::SMALL_FONT, 4, 0,
                             15);
}

// Reads a plain number with the hours:minutes parser and drops the minutes part; used for the days
// and the shift numbers.
int typed_number(const std::string& text) {
    int hours = 0, minutes = 0;
    record_text::typed_hours_minutes(text, hours, minutes);
    return hours;
}

// Pads to two positions with a blank, so 7 becomes " 7" and fills a two-position field.
std::string two_digit(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", v);
    return buf;
}

// The code box text: kind, number and full name, cut after 18 characters.
std::string code_box_text(const sx_entry& r) {
    const code_entry& c = code_of(r.code);
    char buf[64];
    // A zero kind is replaced by a blank, because a zero character would end the text right there.
    // Kind, number and dashes take 5 characters for a two-digit code, which leaves 13 of the 18
    // for the name.
    std::snprintf(buf, sizeof buf, "%c-%2d-%s", c.kind ? c.kind : ' ', r.code, c.full_name);
    std::string s = buf;
    if (s.size() > 18) s.resize(18);
    return s;
}

void draw_code_box(std::int16_t top, std::int16_t cursor, int x1) {
    const int y = row_y(top, cursor);
    hide_mouse();
    fill_box(x1, y + 1, 234, y + 12, 15);
    small_text(125, y, 0, code_box_text(month_records[cursor]));
    show_mouse();
}

void draw_station_box(std::int16_t top, std::int16_t cursor) {
    const int y = row_y(top, cursor);
    hide_mouse();
    fill_box(248, y + 1, 260, y + 12, 15);
    // The station is stored from 0 and shown from 1: stored 2 appears as " 3", and the PC's 16 as
    // "17".
    small_text(249, y, 0, two_digit(month_records[cursor].station + 1));
    show_mouse();
}

// The split dialog on the split departure at cursor: -1 when cancelled or
// for an arrival, 1 when the parameters were applied.
std::int16_t split_dialog(std::int16_t cursor) {
    sx_entry& r = month_records[cursor];
    // An arrival is turned away before anything is drawn; the split parameters are entered on the
    // departure.
    if (code_of(r.code).kind == 'P') return -1;
    hide_mouse();
    draw_split_frame();
    show_mouse();
    // The four answers are held in local texts until apply_split, so cancelling in any of the
    // fields leaves the records as they were.
    auto cancel = [] {
        clear_input();
        plat::delay_ms(100);
        return static_cast<std::int16_t>(-1);
    };
    // Split day.
    std::string day = two_digit(r.day);
    hide_mouse();
    fill_box(580, 145, 600, 157, 15);
    show_mouse();
    // Only -1 ends the dialog. Every other field result goes on to the next field, so Shift-Tab
    // does not step back here.
    if (text_field(580, 145, day, 2) == -1) return cancel();
    // Split time.
    std::string time = record_text::time_text(r.hour, r.minute);
    hide_mouse();
    fill_box(580, 160, 610, 172, 15);
    show_mouse();
    if (time_field(580, 160, time) == -1) return cancel();
    // Shifts of the two parts.
    std::string up = "1";
    hide_mouse();
    fill_box(580, 175, 590, 187, 15);
    show_mouse();
    if (text_field(580, 175, up, 1) == -1) return cancel();
    std::string down = "1";
    hide_mouse();
    fill_box(580, 190, 590, 202, 15);
    show_mouse();
    if (text_field(580, 190, down, 1) == -1) return cancel();
    // The time goes over as minutes since midnight, 14:30 as 870, and apply_split limits it to one
    // day. Day and shifts go over as typed.
    apply_split(cursor, static_cast<std::int16_t>(typed_number(day)), static_cast<std::int16_t>(typed_minutes(time)),
                static_cast<std::int16_t>(typed_number(up)), static_cast<std::int16_t>(typed_number(down)));
    return 1;
}

}  // namespace

// Compares the record with both neighbours. With a departure on day 5 at k - 1 and a record of day
// 6 at k, the first test answers true for k and the second for k - 1. The first and the last
// record of the table have one neighbour to test. edit_record uses the answer to choose between
// the split dialog and the ordinary one.
bool record_at_day_boundary(std::int16_t k) {
    if (!valid_index(k)) return false;
    const sx_entry& r = month_records[k];
    if (k > 0 && month_records[k - 1].day != r.day && kind_of(k - 1) == 'O') return true;
    if (k < kMonthRecords - 1 && kind_of(k) == 'O' && month_records[k + 1].day != r.day) return true;
    return false;
}

void edit_worked_excused(std::int16_t top, std::int16_t cursor) {
    // The page shows 23 rows, so cursor - top must lie in 0..22; otherwise the boxes would be
    // drawn outside the list.
    if (!valid_index(cursor) || cursor < top || cursor - top > 22) return;
    sx_entry& r = month_records[cursor];
    const int y = row_y(top, cursor);
    auto value_text = [](std::int16_t v) {
        // -59..-1 as "-0:MM", so the sign stays visible as in the rows.
        if (v >= -59 && v <= -1) return record_text::hours_minutes("-0:%2d", -v);
        // Division cuts toward zero, so -75 gives hours -1 and minutes abs(-75 + 60) = 15. For -30
        // the hours would be plain 0 and the sign lost, hence the separate case above.
        const int hours = v / 60;
        return record_text::hours_minutes("%2d:%2d", hours, std::abs(v - 60 * hours));
    };
    // The field hands back its 5 positions: the shown text cut or padded.
    auto unchanged = [](const std::string& typed, std::string shown) {
        // A value of 6030 minutes is shown as "100:30", six characters, but the field returns
        // five. Cutting the shown text the same way lets an untouched "100:3" still count as
        // unchanged.
        shown.resize(5, ' ');
        return typed == shown;
    };
    hide_mouse();
    fill_box(276, y, 370, y + 13, 9);
    const std::string worked = value_text(r.worked) + " " + r.worked_lock;
    fill_box(276, y + 1, 310, y + 12, 15);
    // The whole text is drawn in colour 14 first, then its first five characters again in colour
    // 0, so the lock mark at the end keeps the other colour.
    small_text(280, y, 14, worked);
    small_text(280, y, 0, worked.substr(0, 5));
    const std::string excused = value_text(r.excused) + " " + r.excused_lock;
    fill_box(322, y + 1, 358, y + 12, 15);
    small_text(327, y, 14, excused);
    small_text(327, y, 0, excused.substr(0, 5));
    show_mouse();

    // Each field is stored as soon as it is left, so Esc in the excused field does not take back a
    // worked time changed just before.
    for (;;) {
        // Worked time.
        const std::string worked_shown = value_text(r.worked);
        std::string text = worked_shown;
        hide_mouse();
        fill_box(276, y + 1, 310, y + 12, 15);
        show_mouse();
        if (time_field(280, y + 1, text) == -1) break;
        // A field left as it was shown keeps its value: a negative time shown
        // as hours and minutes does not read back as the same minutes.
        const std::int16_t worked_now =
            unchanged(text, worked_shown) ? r.worked : static_cast<std::int16_t>(typed_minutes(text));
        // The lock mark '*' is set only for a value that really differs; passing through the field
        // with Enter leaves value and lock alone.
        if (worked_now != r.worked) {
            r.worked = worked_now;
            r.worked_lock = '*';
            screen_ctx.records_modified = 'U';
        }
        // Excused time.
        const std::string excused_shown = value_text(r.excused);
        text = excused_shown;
        hide_mouse();
        fill_box(322, y + 1, 357, y + 12, 15);
        show_mouse();
        const std::int16_t how = time_field(327, y + 1, text);
        // Tested before the text is used, so whatever was typed before Esc is dropped.
        if (how == -1) break;
        const std::int16_t excused_now =
            unchanged(text, excused_shown) ? r.excused : static_cast<std::int16_t>(typed_minutes(text));
        if (excused_now != r.excused) {
            r.excused = excused_now;
            r.excused_lock = '*';
            screen_ctx.records_modified = 'U';
        }
        if (how != 3) break;  // Shift-Tab goes back to the worked time
    }
    clear_input();
    plat::delay_ms(100);
}

std::int16_t edit_record(std::int16_t top, std::int16_t cursor) {
    if (!valid_index(cursor) || cursor < top || cursor - top > 22) return -1;
    sx_entry& r = month_records[cursor];
    // This test comes before the ordinary steps, so a split-marked record inside a day never
    // reaches them. A marked arrival there gets -1 from split_dialog.
    if (r.split_mark == 'D' && !record_at_day_boundary(cursor)) return split_dialog(cursor);
    const int y = row_y(top, cursor);

    // Day, only for a record entered on the PC.
    if (r.station >= 16) {
        std::string day = two_digit(r.day);
        hide_mouse();
        fill_box(28, y + 1, 45, y + 12, 15);
        show_mouse();
        if (text_field(31, y + 1, day, 2) == -1) {
            clear_input();
            plat::delay_ms(100);
            return -1;
        }
        // The day is stored before the time is asked for, so Esc in a later step does not bring
        // the old day back.
        r.day = static_cast<std::uint8_t>(typed_number(day));
        screen_ctx.records_modified = 'U';
    }
    // The steps are 3 time, 4 code, 5 station and 6 finished. Shift-Tab in a menu goes one step
    // back, from station to code or from code to time; the day is not part of this cycle.
    int step = 3;
    while (step != 6) {
        if (step == 3) {
            std::string time = record_text::time_text(r.hour, r.minute);
            hide_mouse();
            fill_box(72, y + 1, 105, y + 12, 15);
            show_mouse();
            if (time_field(75, y + 1, time) == -1) break;
            int hours = 0, minutes = 0;
            record_text::typed_hours_minutes(time, hours, minutes);
            // The typed values are narrowed to the record's own type before the comparison, so
            // time_flag becomes 'A' only when the stored time would really change.
            const auto h = static_cast<std::uint8_t>(hours), m = static_cast<std::uint8_t>(minutes);
            if (h != r.hour || m != r.minute) {
                r.hour = h;
                r.minute = m;
                r.time_flag = 'A';
                screen_ctx.records_modified = 'U';
            }
            step = 4;
        } else if (step == 4) {
            hide_mouse();
            draw_code_menu_frame();
            // choose_code does not draw until a key or click moves its highlight. This first page
            // must therefore match its starting state, first 0 and selected 0. choose_station
            // draws its own list.
            draw_code_menu(0, 0);
            show_mouse();
            draw_code_box(top, cursor, 123);
            const std::int16_t how = choose_code(top, cursor);
            if (how == 2) step = 3;
            else if (how == -1 || r.station == 16) step = 6;
            else step = 5;
        } else {
            draw_station_box(top, cursor);
            hide_mouse();
            draw_station_menu_frame();
            show_mouse();
            // Esc and Enter both end the dialog here; a station already taken with Space stays in
            // the record.
            step = choose_station(top, cursor) == 2 ? 4 : 6;
        }
    }
    clear_input();
    plat::delay_ms(100);
    return 1;
}

namespace {

// The frame of a menu beside the records: a grey box from x1 to x2, its white
// list, the yellow title band with the title and the key hint under it.
void draw_side_menu_frame(int x1, int x2, int bottom, const char* title, const char* keys) {
    draw_frame(static_cast<std::int16_t>(x1), 95, static_cast<std::int16_t>(x2), static_cast<std::int16_t>(bottom), 2,
               15, 8, gfx::SOLID_FILL, 7, kRaised);
    // The white list has a fixed height: 24 lines of 13 pixels from y = 133 end at 447, just
    // inside the lower edge at 450.
    draw_frame(static_cast<std::int16_t>(x1 + 5), 130, static_cast<std::int16_t>(x2 - 5), 450, 2, 15, 8,
               gfx::SOLID_FILL, 15, kPressed);
    fill_box(x1 + 4, 98, x2 - 3, 114, 14);
    draw_text_styled(485, 103, 0, 1, gfx::DEFAULT_FONT, title);
    gfx::set_color(0);
    gfx::line(x1 + 2, 115, x2 - 3, 115);
    small_text(485, 116, 0, keys);
}

}  // namespace

void draw_code_menu_frame() { draw_side_menu_frame(472, 625, 460, "NABIDKA KODU", "PgUp, PgDn, Space"); }

void draw_code_menu(std::int16_t first, std::int16_t selected) {
    // There are just two pages, starting at entry 0 and entry 24, so first + j stays within 0..47.
    first = first >= 24 ? 24 : 0;
    for (int j = 0; j < 24; ++j) {
        const code_entry& c = code_table_copy[first + j];
        // selected is an index into the whole table, not a row on the page; entry 26 is
        // highlighted in the third row of the second page.
        const bool picked = first + j == selected;
        // Each bar is taller than the 13-pixel row step and reaches into the next row, so the rows
        // have to be painted from top to bottom.
        fill_box(480, 133 + 13 * j, 617, 148 + 13 * j, picked ? 9 : 15);
        char name[13] = {};
        // Copies at most 12 characters into a zeroed buffer of 13, so the name is terminated even
        // when it is cut.
        std::strncpy(name, c.full_name, 12);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%c-%2d-%s  %c %c", c.kind ? c.kind : ' ', c.number, name,
                      c.repeat ? c.repeat : ' ', c.excuse_class ? c.excuse_class : ' ');
        small_text(483, 133 + 13 * j, picked ? 14 : 0, buf);
    }
}

// Space or a left click writes the highlighted code into the record at once. Enter and Tab only
// close the menu without taking the highlighted line, and Esc does not restore the earlier code.
std::int16_t choose_code(std::int16_t top, std::int16_t cursor) {
    std::int16_t first = 0, selected = 0;
    auto redraw = [&] {
        hide_mouse();
        draw_code_menu(first, selected);
        show_mouse();
    };
    auto take = [&] {
        sx_entry& r = month_records[cursor];
        // The record gets the code's number from the table, not its position in the menu.
        r.code = static_cast<std::uint8_t>(code_table_copy[selected].number);
        r.code_flag = 'Z';
        screen_ctx.records_modified = 'U';
        draw_code_box(top, cursor, 124);
    };
    for (;;) {
        poll_events();
        const std::uint16_t key = last_key;
        if (left_click_in({478, 134, 619, 444})) {
            // y = 160 gives (160 - 133) / 13 = 2, the third row. The click area ends at 444, which
            // gives 23, so the result stays on the page.
            selected = static_cast<std::int16_t>(first + (mouse_y - 133) / 13);
            // Cleared at once, so that one click is not handled again on the next pass.
            mouse_buttons = 0;
            redraw();
            take();
            continue;
        }
        if (key == plat::key::kEsc || mouse_buttons == 2) {
            clear_input();
            return -1;
        }
        if (key == plat::key::kEnter || key == plat::key::kTab) {
            // The key is used up here, so the station menu that follows does not close on the same
            // Enter.
            last_key = 0;
            return 1;
        }
        if (key == plat::key::kShiftTab) {
            last_key = 0;
            return 2;
        }
        const std::int16_t last = static_cast<std::int16_t>(first + 23);
        bool moved = true;
        switch (key) {
            // Down and Up wrap within the shown page: on the second page Down from entry 47 goes
            // to 24. Changing the page takes PgDn or PgUp, which also put the highlight on its
            // first line.
            case plat::key::kDown: selected = selected >= last ? first : static_cast<std::int16_t>(selected + 1); break;
            case plat::key::kUp: selected = selected <= first ? last : static_cast<std::int16_t>(selected - 1); break;
            case plat::key::kHome: selected = first; break;
            case plat::key::kEnd: selected = last; break;
            case plat::key::kPgDn: first = selected = 24; break;
            case plat::key::kPgUp: first = selected = 0; break;
            case plat::key::kSpace: take(); moved = false; break;
            default: moved = false; break;
        }
        // Keys without a meaning here are used up as well, otherwise they would stay in last_key.
        if (key != 0) last_key = 0;
        if (moved) redraw();
    }
}

void draw_station_menu_frame() { draw_side_menu_frame(475, 615, 455, "NABIDKA STANOVIST", "INS"); }

void draw_station_menu(std::int16_t selected) {
    // Entry 16 of the shared station_table gets its fixed name at every drawing, whatever it held
    // before.
    std::memset(station_table[16].name, 0, sizeof station_table[16].name);
    std::strcpy(station_table[16].name, "Pocitac");
    for (int j = 0; j < kStationCount; ++j) {
        const bool picked = j == selected;
        fill_box(483, 133 + 13 * j, 607, 148 + 13 * j, picked ? 9 : 15);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%2d-%s", j + 1, station_table[j].name);
        small_text(485, 133 + 13 * j, picked ? 14 : 0, buf);
    }
}

// Works like choose_code: Space stores, Enter and Tab only close. The highlight starts on the
// first line, not on the record's station, and stops at both ends of the list instead of wrapping.
std::int16_t choose_station(std::int16_t top, std::int16_t cursor) {
    read_stanov_file();
    std::int16_t selected = 0;
    hide_mouse();
    draw_station_menu(selected);
    show_mouse();
    std::int16_t result = 0;
    while (result == 0) {
        poll_events();
        const std::uint16_t key = last_key;
        if (key == plat::key::kEsc || mouse_buttons == 2) {
            result = -1;
        } else if (key == plat::key::kEnter || key == plat::key::kTab) {
            result = 1;
        } else if (key == plat::key::kShiftTab) {
            result = 2;
        } else if (key != 0) {
            // Remembered so that the list is redrawn only when the highlight has moved.
            const std::int16_t before = selected;
            if (key == plat::key::kDown && selected < 16) ++selected;
            if (key == plat::key::kUp && selected > 0) --selected;
            if (key == plat::key::kHome) selected = 0;
            if (key == plat::key::kEnd) selected = 16;
            if (key == plat::key::kSpace) {
                sx_entry& r = month_records[cursor];
                r.station = static_cast<std::uint8_t>(selected);
                r.station_flag = 'Z';
                screen_ctx.records_modified = 'U';
                draw_station_box(top, cursor);
            }
            last_key = 0;
            if (selected != before) {
                hide_mouse();
                draw_station_menu(selected);
                show_mouse();
            }
        }
    }
    last_key = 0;
    if (result == -1) mouse_buttons = 0;
    hide_mouse();
    // Paints over the whole menu, frame included, however the loop ended.
    fill_box(474, 95, 615, 455, 1);
    show_mouse();
    return result;
}

// The labels stand at y 145, 160, 175 and 190, the same heights as the fields in split_dialog; the
// two must be moved together.
void draw_split_frame() {
    draw_frame(472, 95, 625, 460, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(477, 130, 620, 450, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    fill_box(476, 98, 622, 114, 14);
    draw_text_styled(485, 103, 0, 1, gfx::DEFAULT_FONT, "PARAMETRE DELENI");
    gfx::set_color(0);
    gfx::line(474, 115, 622, 115);
    small_text(485, 145, 0, "Den deleni :");
    small_text(485, 160, 0, "Cas deleni :");
    small_text(485, 175, 0, "Smena nahor:");
    small_text(485, 190, 0, "Smena nadol:");
}

bool split_shift_pair(std::int16_t month, std::int16_t year, std::int16_t& cursor) {
    if (!valid_index(cursor)) return false;
    // Two new records push the last two of the table out: only while they are free.
    if (record_in_use(month_records[kMonthRecords - 1]) || record_in_use(month_records[kMonthRecords - 2])) return false;
    if (kind_of(cursor) == 'P') {
        // The pair at cursor and cursor + 1 will spread to cursor..cursor + 3, so the old
        // departure needs a place at cursor + 3.
        if (cursor + 3 > kMonthRecords - 1) return false;
        // Both marks are set before the insertions, while arrival and departure are still
        // neighbours; afterwards the old departure lies two places further down.
        month_records[cursor].split_mark = 'D';
        month_records[cursor + 1].split_mark = 'D';
        insert_record_after(month, year, cursor);
        insert_record_after(month, year, cursor);
        // With the arrival at 10 and the departure at 11, the new records stand at 11 and 12 and
        // the old departure at 13. Record 11 is made the departure that closes the first part, and
        // the cursor moves to it.
        month_records[cursor + 1].code = kPcDepartureCode;
        cursor = static_cast<std::int16_t>(cursor + 1);
    } else {
        // Every kind but 'P' comes here, with the arrival expected one record above the cursor.
        // The old departure moves from cursor to cursor + 2, and the new departure takes the
        // cursor's place.
        if (cursor < 1 || cursor + 2 > kMonthRecords - 1) return false;
        month_records[cursor - 1].split_mark = 'D';
        month_records[cursor].split_mark = 'D';
        insert_record_before(month, year, cursor);
        insert_record_before(month, year, cursor);
        month_records[cursor].code = kPcDepartureCode;
    }
    return true;
}

// Expects the cursor where split_shift_pair left it, on the new departure. With that at 11, the
// second removal takes the new arrival that has moved up to 11; then 10 and 11 are the old pair
// again and lose their marks.
void undo_shift_split(std::int16_t& cursor) {
    if (!valid_index(cursor) || cursor < 1) return;
    remove_record(cursor);
    remove_record(cursor);
    cursor = static_cast<std::int16_t>(cursor - 1);
    month_records[cursor].split_mark = ' ';
    month_records[cursor + 1].split_mark = ' ';
}

void apply_split(std::int16_t k, std::int16_t split_day, std::int16_t split_time, std::int16_t shift_up,
                 std::int16_t shift_down) {
    if (!valid_index(k)) return;
    // A time of day: at most 24:00, and never before midnight.
    const int t = std::clamp<int>(split_time, 0, 1440);
    sx_entry& d = month_records[k];
    d.day = static_cast<std::uint8_t>(split_day);
    d.hour = static_cast<std::uint8_t>(t / 60);
    d.minute = static_cast<std::uint8_t>(t % 60);
    // Kept equal to the clock time just set: 870 minutes give 14:30 and an evaluated time of 870.
    d.evaluated_time = static_cast<std::int16_t>(t);
    // The shift numbers go to the arrivals on either side, shift_up above and shift_down below;
    // the split departure itself carries 0.
    d.shift = 0;
    if (k > 0) month_records[k - 1].shift = shift_up;
    if (k < kMonthRecords - 1) {
        sx_entry& a = month_records[k + 1];
        // A split at 24:00 leaves the departure at 24:00 of the split day but opens the second
        // part at 0:00 of the day after: day 14 gives an arrival on day 15 at 0:00. At other times
        // both records share day and time.
        const int t2 = t == 1440 ? 0 : t;
        a.day = static_cast<std::uint8_t>(t == 1440 ? split_day + 1 : split_day);
        a.hour = static_cast<std::uint8_t>(t2 / 60);
        a.minute = static_cast<std::uint8_t>(t2 % 60);
        a.evaluated_time = static_cast<std::int16_t>(t2);
        a.shift = shift_down;
    }
    screen_ctx.records_modified = 'U';
}
