// The screen "STRUKTURA DATABANKY" of the DBF field configuration.
#include "screens/export/dbf_structure_editor.h"

#include <cstring>
#include <string>

#include "export/dbf_config.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/codes.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/messages.h"
#include "ui/password.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

// Shows the DBF fields as a grid of 5 columns by 18 rows and lets the operator flip which ones are
// exported. build_dbf_field_list fills dbf_field_list, and drawing and click handling both find a
// slot at 18 * column + row, so the list order is the screen order. The flags change in dbf_fields
// in memory; edit_dbf_structure writes them to the configuration file only when the operator
// agrees on leaving, and reads the file again when the answer is no.
dbf_list_slot dbf_field_list[kDbfListSlots];

namespace {

// 18 rows by 5 columns must agree with kDbfShownSlots (90); the list can hold 150 slots, and those
// from 90 on are neither drawn nor clickable.
constexpr int kRows = 18;
constexpr int kColumns = 5;

void whole_screen() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true); }

// A listed field: its name neither ends with "m" nor begins with "_".
bool listable(const char* name) {
    const std::size_t n = std::strlen(name);
    if (n > 0 && name[n - 1] == 'm') return false;
    return name[0] != '_';
}
// Marks an hours field, whose minutes field is the next table entry and has to follow its marker.
bool ends_with_h(const char* name) {
    const std::size_t n = std::strlen(name);
    return n > 0 && name[n - 1] == 'h';
}

void draw_empty_work_area() {
    hide_mouse();
    whole_screen();
    draw_frame(10, 60, 630, 465, 2, 15, 8, gfx::SOLID_FILL, 1, kPressed);
    show_mouse();
}

void draw_description_box() {
    hide_mouse();
    whole_screen();
    draw_frame(280, 66, 530, 86, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    show_mouse();
}

void draw_marker_column(int k) {
    hide_mouse();
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 15);
    gfx::bar(20 + 120 * k, 97, 40 + 120 * k, 460);
    gfx::set_color(7);
    // The bar has wiped this column's part of the row lines, so the 17 lines between the 18 rows
    // are drawn again, over the full width.
    for (int y = 117; y <= 437; y += 20) gfx::line(20, y, 620, y);
    for (int r = 0; r < kRows; ++r) {
        const dbf_list_slot& slot = dbf_field_list[kRows * k + r];
        if (slot.field < 0 || slot.field >= kDbfFieldCount) continue;
        small_text(27 + 120 * k, 102 + 20 * r, 0, std::string(1, dbf_fields[slot.field].flag));
    }
    show_mouse();
}

void draw_padlock(const char* path, std::int16_t state) {
    hide_mouse();
    bottom(path, 560, 65, state);
    show_mouse();
}

}  // namespace

void build_dbf_field_list() {
    // Slots beyond the new end must read -1, or entries of a longer earlier list would still be
    // drawn and clicked.
    for (dbf_list_slot& s : dbf_field_list) s = dbf_list_slot{};
    int n = 0;
    auto add = [&](int field, bool partner) {
        if (n >= kDbfListSlots) return;
        dbf_field_list[n].field = static_cast<std::int16_t>(field);
        dbf_field_list[n].partner = static_cast<std::int16_t>(partner ? kDbfPartnerNext : -1);
        ++n;
    };
    for (int i = 0; i < kDbfFirstCodeField; ++i)
        if (listable(dbf_fields[i].name)) add(i, ends_with_h(dbf_fields[i].name));
    for (int c = 1; c <= kCodeCount; ++c) {
        dbf_field& f = dbf_fields[dbf_code_hours_field(c)];
        if (!listable(f.name)) continue;
        const code_entry& code = code_table_copy[c - 1];
        // Zeroing first and copying at most one byte less than the size keeps the text terminated;
        // a longer full name is cut.
        std::memset(f.description, 0, sizeof f.description);
        std::strncpy(f.description, code.full_name, sizeof f.description - 1);
        if (code.kind != 'P') add(dbf_code_hours_field(c), ends_with_h(f.name));
    }
    add(kDbfKodpField, false);
}

void draw_dbf_structure_screen() {
    build_dbf_field_list();
    hide_mouse();
    whole_screen();
    draw_frame(10, 60, 630, 465, 2, 15, 8, gfx::SOLID_FILL, 1, kPressed);
    draw_frame(10, 60, 630, 92, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(280, 66, 530, 86, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_text_styled(30, 63, 0, 2, gfx::TRIPLEX_FONT, "STRUKTURA DATABANKY");
    for (int s = 0; s < kDbfShownSlots; ++s) {
        const dbf_list_slot& slot = dbf_field_list[s];
        if (slot.field < 0 || slot.field >= kDbfFieldCount) continue;
        // Slots run down a column first: slot 40 is column 2, row 4, so its name stands at x 290,
        // y 180.
        small_text(50 + 120 * (s / kRows), 100 + 20 * (s % kRows), 15, dbf_fields[slot.field].name);
    }
    bottom(kStopIcon, 600, 66, kRaised);
    bottom(kPadlockShutIcon, 560, 66, kRaised);
    show_mouse();
}

void draw_dbf_marker_column_1() { draw_marker_column(0); }
void draw_dbf_marker_column_2() { draw_marker_column(1); }
void draw_dbf_marker_column_3() { draw_marker_column(2); }
void draw_dbf_marker_column_4() { draw_marker_column(3); }
void draw_dbf_marker_column_5() { draw_marker_column(4); }

void draw_dbf_markers() {
    for (int k = 0; k < kColumns; ++k) draw_marker_column(k);
}

std::int16_t handle_dbf_structure_click(std::int16_t unlocked) {
    if (mouse_buttons != 1 || !(mouse_y > 98 && mouse_y < 458)) return -1;
    // Rows are 20 pixels high from y 98: a click at y 185 gives (185 - 98) / 20 = 4, and the
    // limits 99 and 457 give rows 0 and 17.
    const int r = (mouse_y - 98) / 20;
    if (r < 0 || r >= kRows) return -1;
    for (int k = 0; k < kColumns; ++k) {
        const int s = kRows * k + r;
        const dbf_list_slot& slot = dbf_field_list[s];
        const bool has_field = slot.field >= 0 && slot.field < kDbfFieldCount;
        if (mouse_x > 20 + 120 * k && mouse_x < 40 + 120 * k) {
            if (unlocked != 55) return -1;
            mouse_buttons = 0;
            last_key = 0;
            if (!has_field) return -1;
            dbf_field& f = dbf_fields[slot.field];
            f.flag = f.flag == 'X' ? '-' : 'X';
            // The minutes field takes the new flag instead of being flipped itself, so the pair
            // agrees even if the two differed before.
            if (slot.partner == kDbfPartnerNext && slot.field + 1 < kDbfFieldCount) dbf_fields[slot.field + 1].flag = f.flag;
            draw_marker_column(k);
            plat::delay_ms(200);
            return 55;
        }
        // Names can be clicked while the padlock is shut. The box is emptied first, so an empty
        // slot clears the previous description.
        if (mouse_x > 41 + 120 * k && mouse_x < 139 + 120 * k) {
            mouse_buttons = 0;
            last_key = 0;
            draw_description_box();
            if (has_field) {
                hide_mouse();
                whole_screen();
                small_text(285, 71, 0, dbf_fields[slot.field].description);
                show_mouse();
            }
            plat::delay_ms(200);
            return -1;
        }
    }
    return -1;
}

void edit_dbf_structure() {
    const std::int16_t saved_hints = hint_context;
    hint_context = 99;
    mouse_buttons = 0;
    draw_empty_work_area();
    show_memory_status();

    load_codes();
    read_dbf_cfg();
    set_dbf_code_field_names();

    // This call builds the list from the codes and field names loaded above, and the marker
    // columns then read it, so the order of these steps matters.
    draw_dbf_structure_screen();
    draw_dbf_markers();
    bool unlocked = false;
    bool changed = false;

    for (;;) {
        update_clock();
        poll_events();

        const bool stop_click = left_click_in({601, 67, 626, 84});
        if (mouse_buttons == 2 || stop_click) {
            mouse_buttons = 0;
            last_key = 0;
            if (stop_click) {
                hide_mouse();
                bottom(kStopIcon, 600, 65, kPressed);
                show_mouse();
            }
            std::int16_t answer = 1;
            if (changed) {
                answer = ask_yes_no("CHCETE ZAPSAT DO ARCH. ?");
                if (answer == 1) {
                    write_dbf_cfg();
                    changed = false;
                } else if (answer == 0) {
                    // Answer 0 drops the changes: the flags in dbf_fields were already altered, so
                    // they are read again from the file.
                    read_dbf_cfg();
                    changed = false;
                }
            }
            plat::delay_ms(200);
            // Only 2 keeps the screen open, with changed still set, so the next attempt to leave
            // asks again.
            if (answer != 2) break;
            hide_mouse();
            bottom(kStopIcon, 600, 66, kRaised);
            show_mouse();
        }

        const bool padlock_click = left_click_in({561, 67, 583, 84});
        if (last_key == plat::key::of('H') || last_key == plat::key::of('h') || padlock_click) {
            draw_padlock(kPadlockPressedIcon, kPressed);
            last_key = 0;
            mouse_buttons = 0;
            // A failed password does not shut a padlock already open; the flag is local, so each
            // visit starts locked.
            if (unlock_with_password() == 1) unlocked = true;
            draw_padlock(unlocked ? kPadlockOpenIcon : kPadlockShutIcon, kRaised);
        }

        // Called while locked too, since descriptions can be read then. changed stays set even if
        // a marker is flipped back to its old value.
        if (handle_dbf_structure_click(static_cast<std::int16_t>(unlocked ? 55 : 0)) == 55) changed = true;
    }

    show_memory_status();
    hint_context = saved_hints;
    hide_mouse();
    whole_screen();
    draw_frame(10, 60, 630, 465, 2, 15, 8, gfx::SOLID_FILL, 1, kPressed);
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    show_mouse();
    draw_period_bar();
}
