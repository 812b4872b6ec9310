// The screen "STANICE" (view only) and the station picker.
#include "screens/registers/station_screen.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "screens/registers/register_view.h"
#include "registers/stations.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

// Draws the station register as a read-only page of sixteen rows and lets the operator choose one
// station from a pop-up. Both take their rows from the shared station_table: the screen refills it
// through read_stanov_file before it draws, while the pop-up shows what the table already holds.
// show_station_register paints the fixed frame first, then hands reload_and_redraw to
// run_register_view as the callback that refreshes the rows. pick_station polls in a loop of its
// own and puts the saved background back before it returns a row.
void draw_column_lines() {
    gfx::set_color(8);
    for (int x : {38, 255, 325, 525}) gfx::line(x, 188, x, 447);
}

void draw_station_screen() {
    draw_register_view_frame("STANICE", 250);

    gfx::set_color(0);
    gfx::line(325, 188, 325, 447);
    gfx::set_color(8);
    for (int x : {38, 255, 525}) gfx::line(x, 188, x, 447);

    draw_text_styled(27, 193, 0, 1, gfx::DEFAULT_FONT, "ST.");
    draw_text_styled(70, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");
    draw_text_styled(264, 193, 0, 1, gfx::DEFAULT_FONT, "ADR.");
    draw_text_styled(370, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");
    draw_text_styled(534, 193, 0, 1, gfx::DEFAULT_FONT, "ADR.");
}

void reload_and_redraw() {
    read_stanov_file();
    hide_mouse();
    draw_station_list(0);
    show_mouse();
}

}  // namespace

// The grey bar of a row runs across the column lines and wipes them, which is why
// draw_column_lines comes last.
void draw_station_list(std::int16_t first) {
    gfx::set_viewport(0, 0, 639, 479, true);
    char buf[16];
    for (int k = 0; k < 16; ++k) {
        const int s = first + k;
        const int y = 210 + 15 * k;
        gfx::set_fill_style(gfx::SOLID_FILL, 7);
        gfx::bar(28, y, 605, y + 15);
        // Tested after the bar, so a row outside the sixteen listed stations is left blank rather
        // than showing old text.
        if (s < 0 || s >= 16) continue;
        const station_entry& st = station_table[s];
        std::snprintf(buf, sizeof buf, "%2d.", s + 1);
        draw_text_styled(40, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, buf);
        draw_text_styled(67, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, st.name);
        draw_text_styled(260, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, st.address);
        draw_text_styled(31, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, st.existence == 'R' ? " " : "x");
        gfx::set_color(8);
        gfx::line(27, y + 14, 608, y + 14);
    }
    // The evidence station in the right half of the first row; its own name
    // in the register is not shown.
    draw_text_styled(330, 210, 0, 4, gfx::SMALL_FONT, " 17.");
    draw_text_styled(360, 210, 0, 4, gfx::SMALL_FONT, "EV. STANICA");
    // Index 16 is the seventeenth entry, so the table has to be longer than the sixteen rows. It
    // is drawn after the loop because the bar of row 0 would cover it.
    draw_text_styled(530, 210, 0, 4, gfx::SMALL_FONT, station_table[16].address);
    draw_column_lines();
}

std::int16_t show_station_register(std::int16_t) {
    data_source = kSourceMonth;
    hint_context = 11;
    mouse_buttons = 0;

    hide_mouse();
    draw_station_screen();
    show_mouse();
    reload_and_redraw();

    run_register_view(reload_and_redraw);

    hide_mouse();
    bottom(kStopIcon, 595, 66, kPressed);
    show_mouse();
    plat::delay_ms(200);
    hide_mouse();
    bottom(kStopIcon, 595, 66, kRaised);
    show_mouse();
    show_memory_status();
    return 1;
}

void draw_station_popup_rows(std::int16_t first) {
    for (int k = 0; k < 16; ++k) {
        const int s = first + k;
        if (s < 0 || s >= 16) continue;
        const station_entry& st = station_table[s];
        draw_register_popup_row(k, s + 1, st.existence, std::string(st.name).substr(0, 11), false);
    }
}

std::int16_t pick_station() {
    SavedArea under;
    // Nothing has been drawn yet, so there is nothing to restore; the caller sees the same -2 as
    // for a cancel.
    if (!save_area(380, 180, 550, 455, under)) return -2;

    hide_mouse();
    draw_register_popup_frame("S T A N I C E", 390, false);
    draw_station_popup_rows(0);
    show_mouse();
    show_memory_status();

    for (;;) {
        poll_events();
        if (left_click_in(Rect{385, 207, 544, 447}.inner())) {
            // The rows start at station 0, so the row is also the index in station_table: the row
            // labelled 5 returns 4.
            const std::int16_t row = register_popup_row_at(mouse_y);
            mouse_buttons = 0;
            hide_mouse();
            restore_area(under);
            show_mouse();
            return row;
        }
        if (mouse_buttons == 2 || last_key == plat::key::kEsc) {
            plat::delay_ms(200);
            mouse_buttons = 0;
            last_key = 0;
            hide_mouse();
            restore_area(under);
            show_mouse();
            return -2;
        }
    }
}
