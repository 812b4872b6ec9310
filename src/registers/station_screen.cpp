// The screen "STANICE" (view only) and the station picker.
#include "registers/station_screen.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "registers/stations.h"
#include "shell/main_screen.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/period_bar.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace {

// Shows sixteen stations and the address of a seventeenth in a read-only screen, and lets the
// operator pick one of the sixteen in a pop-up. show_station_register runs its own loop: a period
// change or a click on the source icon goes through reload_and_redraw, which reads the file into
// station_table and paints from it. data_source ties the parts together, as it decides the icon's
// look and whether the first two period selectors are enabled. pick_station works on the table as
// it stands and puts the covered screen area back before it returns.
constexpr const char* kSourceMonthIcon = "ico\\setd.ico";    // the month copy is shown
constexpr const char* kSourceProgramIcon = "ico\\seth.ico";  // the program directory's register

// Takes both x bounds first and then both y bounds, unlike the drawing calls. The bounds
// themselves are excluded: (567, 593, 66, 87) accepts x 568..592 and y 67..86. Only the left
// button alone counts.
bool clicked_in(int x1, int x2, int y1, int y2) {
    return mouse_buttons == 1 && mouse_x > x1 && mouse_x < x2 && mouse_y > y1 && mouse_y < y2;
}

// Reads data_source at the moment of the call, so it has to be called after the value changes.
void draw_source_icon() {
    if (data_source == -1)
        bottom(kSourceProgramIcon, 566, 66, kRaised);
    else
        bottom(kSourceMonthIcon, 566, 66, kPressed);
}

void draw_column_lines() {
    gfx::set_color(8);
    for (int x : {38, 255, 325, 525}) gfx::line(x, 188, x, 447);
}

void draw_station_screen() {
    gfx::set_viewport(0, 0, 639, 479, true);
    draw_frame(25, 117, 610, 452, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(30, 145, 605, 184, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
    draw_text_styled(250, 145, 15, 4, gfx::TRIPLEX_FONT, "STANICE");

    gfx::set_color(0);
    gfx::line(28, 206, 608, 206);
    gfx::line(28, 208, 608, 208);
    gfx::line(325, 188, 325, 447);
    gfx::set_color(8);
    for (int x : {38, 255, 525}) gfx::line(x, 188, x, 447);

    draw_text_styled(27, 193, 0, 1, gfx::DEFAULT_FONT, "ST.");
    draw_text_styled(70, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");
    draw_text_styled(264, 193, 0, 1, gfx::DEFAULT_FONT, "ADR.");
    draw_text_styled(370, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");
    draw_text_styled(534, 193, 0, 1, gfx::DEFAULT_FONT, "ADR.");

    bottom(kStopIcon, 595, 66, kRaised);
    draw_source_icon();
}

// The table is filled before the drawing starts, so the pointer is hidden only while the rows are
// painted.
void reload_and_redraw() {
    read_stanov_file();
    hide_mouse();
    draw_station_list(0);
    show_mouse();
}

}  // namespace

// Clears and fills sixteen rows 15 pixels apart, from y 210 to y 435. Indexes outside 0..15 leave
// a blank row, so a first of 2 would show stations 3 to 16 and two empty rows.
void draw_station_list(std::int16_t first) {
    gfx::set_viewport(0, 0, 639, 479, true);
    char buf[16];
    for (int k = 0; k < 16; ++k) {
        const int s = first + k;
        const int y = 210 + 15 * k;
        gfx::set_fill_style(gfx::SOLID_FILL, 7);
        gfx::bar(28, y, 605, y + 15);
        if (s < 0 || s >= 16) continue;
        const station_entry& st = station_table[s];
        std::snprintf(buf, sizeof buf, "%2d.", s + 1);
        draw_text_styled(40, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, buf);
        draw_text_styled(67, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, st.name);
        draw_text_styled(260, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, st.address);
        // The first column flags the exceptions: existence 'R' leaves it blank and any other value
        // prints an "x".
        draw_text_styled(31, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, st.existence == 'R' ? " " : "x");
        gfx::set_color(8);
        gfx::line(27, y + 14, 608, y + 14);
    }
    // The evidence station in the right half of the first row; its own name
    // in the register is not shown.
    draw_text_styled(330, 210, 0, 4, gfx::SMALL_FONT, " 17.");
    draw_text_styled(360, 210, 0, 4, gfx::SMALL_FONT, "EV. STANICA");
    // Index 16 lies beyond the limit of the row loop, so this entry is drawn only here, whatever
    // first is.
    draw_text_styled(530, 210, 0, 4, gfx::SMALL_FONT, station_table[16].address);
    // Comes after the rows, whose bars have just painted over the column lines.
    draw_column_lines();
}

std::int16_t show_station_register(std::int16_t) {
    // Set before the screen is drawn, so that the source icon first appears pressed.
    data_source = 55;
    hint_context = 11;
    mouse_buttons = 0;

    hide_mouse();
    draw_station_screen();
    show_mouse();
    reload_and_redraw();

    for (;;) {
        update_clock();
        poll_events();
        const bool month_copy = data_source != -1;
        // The first two selectors are enabled only while data_source is not -1. Any result of 0 or
        // more reloads the rows.
        if (handle_period_selectors(month_copy ? 1 : 0, month_copy ? 1 : 0, 0) >= 0) reload_and_redraw();

        if (clicked_in(567, 593, 66, 87)) {
            data_source = data_source == -1 ? 55 : -1;
            hide_mouse();
            draw_source_icon();
            show_mouse();
            reload_and_redraw();
            // Cleared so that the next pass does not take the same click as a second toggle.
            mouse_buttons = 0;
            last_key = 0;
            plat::delay_ms(200);
        }

        if (mouse_buttons == 2 || last_key == KEY_ESC || clicked_in(595, 620, 66, 87)) {
            hide_mouse();
            bottom(kStopIcon, 595, 66, kPressed);
            show_mouse();
            mouse_buttons = 0;
            last_key = 0;
            plat::delay_ms(200);
            hide_mouse();
            bottom(kStopIcon, 595, 66, kRaised);
            show_mouse();
            show_memory_status();
            return 1;
        }
    }
}

// Row k uses the same y = 210 + 15 * k that pick_station reverses to find the clicked row, so the
// two must change together. Names are cut to 11 characters.
void draw_station_popup_rows(std::int16_t first) {
    gfx::set_viewport(0, 0, 639, 479, true);
    char buf[16];
    for (int k = 0; k < 16; ++k) {
        const int s = first + k;
        if (s < 0 || s >= 16) continue;
        const int y = 210 + 15 * k;
        const station_entry& st = station_table[s];
        std::snprintf(buf, sizeof buf, "%2d -", s + 1);
        draw_text_styled(390, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, buf);
        draw_text_styled(420, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, std::string(1, st.existence));
        draw_text_styled(435, static_cast<std::int16_t>(y), 0, 4, gfx::SMALL_FONT, std::string(st.name).substr(0, 11));
        gfx::set_color(8);
        gfx::line(387, y + 14, 542, y + 14);
    }
}

std::int16_t pick_station() {
    SavedArea under;
    // Must come before any drawing. A failed save returns the same -2 as a cancel, with the screen
    // unchanged.
    if (!save_area(380, 180, 550, 455, under)) return -2;

    hide_mouse();
    gfx::set_viewport(0, 0, 639, 479, true);
    draw_frame(381, 185, 549, 453, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_fill_style(gfx::SOLID_FILL, 9);
    gfx::bar(384, 188, 546, 205);
    frame_inner_outline = 0;
    draw_frame(385, 207, 545, 450, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    draw_text_styled(390, 190, 14, 4, gfx::SMALL_FONT, "S T A N I C E");
    frame_outer_outline = 0;
    draw_station_popup_rows(0);
    show_mouse();
    show_memory_status();

    for (;;) {
        poll_events();
        if (clicked_in(385, 544, 207, 447)) {
            // Accepted clicks have y from 208 to 446. Division drops the fraction towards zero, so
            // 208 still gives row 0, and 446 gives 236 / 15 = 15; the result stays within 0..15
            // without a further check.
            const std::int16_t row = static_cast<std::int16_t>((mouse_y - 210) / 15);
            mouse_buttons = 0;
            hide_mouse();
            restore_area(under);
            show_mouse();
            return row;
        }
        if (mouse_buttons == 2 || last_key == KEY_ESC) {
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
