// The screen "STREDISKA" (view only), the centre picker and the help pop-up.
#include "registers/centre_screen.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "registers/centres.h"
#include "shell/main_screen.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/period_bar.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/state.h"

namespace {

constexpr const char* kSourceMonthIcon = "ico\\setd.ico";    // the month copy is shown
constexpr const char* kSourceProgramIcon = "ico\\seth.ico";  // the program directory's register
constexpr const char* kCloseIcon = "ico\\oknie.ico";
constexpr const char* kPageIcon = "ico\\krok.ico";

// The help pop-up's screen area, held while it is open.
SavedArea g_help_under;

// The limits themselves are excluded: 595 and 620 accept x from 596 to 619. mouse_buttons must be
// exactly 1; the loops below take 2 as cancel.
bool clicked_in(int x1, int x2, int y1, int y2) {
    return mouse_buttons == 1 && mouse_x > x1 && mouse_x < x2 && mouse_y > y1 && mouse_y < y2;
}

// Coordinates here are absolute screen pixels, so the drawing routines set the full viewport
// first; a smaller one left active would shift and clip their output.
void whole_screen() { gfx::set_viewport(0, 0, 639, 479, true); }

void small_text(int x, int y, int colour, const std::string& text) {
    draw_text_styled(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(colour), 4,
                     gfx::SMALL_FONT, text);
}

// Takes its state from data_source, so it has to run after that value changes: -1 gives the raised
// icon, any other value the pressed one.
void draw_source_icon() {
    if (data_source == -1)
        bottom(kSourceProgramIcon, 566, 66, kRaised);
    else
        bottom(kSourceMonthIcon, 566, 66, kPressed);
}

// Paints only the fixed parts; the rows come from draw_centre_list once reload_and_redraw has read
// the register.
void draw_register_screen() {
    whole_screen();
    draw_frame(25, 117, 610, 452, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    draw_frame(30, 145, 605, 184, 2, 15, 8, gfx::SOLID_FILL, 9, kPressed);
    draw_text_styled(230, 145, 15, 4, gfx::TRIPLEX_FONT, "STREDISKA");

    gfx::set_color(0);
    gfx::line(28, 206, 608, 206);
    gfx::line(28, 208, 608, 208);
    gfx::line(323, 190, 323, 450);
    gfx::line(325, 190, 325, 450);
    gfx::set_color(8);
    gfx::line(38, 190, 38, 450);
    gfx::line(337, 190, 337, 450);

    draw_text_styled(28, 193, 0, 1, gfx::DEFAULT_FONT, "V");
    draw_text_styled(70, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");
    draw_text_styled(328, 193, 0, 1, gfx::DEFAULT_FONT, "V");
    draw_text_styled(370, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");

    bottom(kStopIcon, 595, 66, kRaised);
    draw_source_icon();
}

// The result of the read is ignored: the list shows whatever centre_table holds afterwards, be it
// defaults, a partly read register or the earlier entries.
void reload_and_redraw() {
    read_stredis_file();
    hide_mouse();
    draw_centre_list(0);
    show_mouse();
}

void close_popup(SavedArea& under) {
    hide_mouse();
    restore_area(under);
    show_mouse();
}

}  // namespace

void draw_centre_list(std::int16_t first) {
    whole_screen();
    char number[16];
    for (int k = 0; k < 16; ++k) {
        const int y = 210 + 15 * k;
        for (int half = 0; half < 2; ++half) {
            // The right half continues 16 entries after the left: with first 0, row 3 shows
            // entries 3 and 19, printed as 4 and 20.
            const int i = first + k + 16 * half;
            const int x0 = half == 0 ? 28 : 327, x1 = half == 0 ? 320 : 603;
            // The cell is wiped before the range check, so a slot without a centre comes out blank
            // instead of keeping old text.
            gfx::set_fill_style(gfx::SOLID_FILL, 7);
            gfx::bar(x0, y, x1, y + 15);
            if (i < 0 || i >= kCentreCount) continue;
            const centre_entry& c = centre_table[i];
            std::snprintf(number, sizeof number, "%2d.", i + 1);
            small_text(half == 0 ? 43 : 345, y, 0, number);
            small_text(half == 0 ? 70 : 375, y, 0, c.name);
            // Any mark but 'R' gets the x here, while centre_in_use accepts 'Z' alone.
            if (c.existence != 'R') small_text(half == 0 ? 30 : 328, y, 0, "x");
        }
        gfx::set_color(8);
        gfx::line(27, y + 14, 608, y + 14);
    }
    // The row bars span x 28 to 320 and 327 to 603, painting over the vertical lines at 38 and
    // 337, so these are drawn again last.
    gfx::set_color(8);
    gfx::line(38, 190, 38, 450);
    gfx::line(337, 190, 337, 450);
}

void show_centre_register(std::int16_t) {
    // Starts on the month copy; this screen and stredis_path test only for -1.
    data_source = 55;
    mouse_buttons = 0;

    hide_mouse();
    draw_register_screen();
    show_mouse();
    reload_and_redraw();

    for (;;) {
        update_clock();
        poll_events();
        // Only the month copy depends on the chosen period, so the selectors get 1 for it and 0
        // for the program directory's register.
        const std::int16_t periods = data_source != -1 ? 1 : 0;
        if (handle_period_selectors(periods, periods, 0) >= 0) reload_and_redraw();

        if (clicked_in(567, 593, 66, 87)) {
            data_source = data_source == -1 ? 55 : -1;
            hide_mouse();
            draw_source_icon();
            show_mouse();
            reload_and_redraw();
            // Clearing the button and key and then waiting keeps one short click from switching
            // the source back at once.
            mouse_buttons = 0;
            last_key = 0;
            plat::delay_ms(200);
        }

        if (mouse_buttons == 2 || last_key == KEY_ESC || clicked_in(595, 620, 66, 87)) {
            mouse_buttons = 0;
            last_key = 0;
            show_memory_status();
            frame_inner_outline = 0;
            hide_mouse();
            whole_screen();
            // This strip covers y 60 to 93 and so wipes both icons at y 66 before the period bar
            // is drawn.
            draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
            show_mouse();
            draw_period_bar();
            return;
        }
    }
}

// ---- the pop-ups ----

void draw_centre_popup_frame(const char* title, std::int16_t title_x, bool icons) {
    whole_screen();
    draw_frame(381, 185, 549, 453, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_fill_style(gfx::SOLID_FILL, 9);
    gfx::bar(384, 188, 546, 205);
    frame_inner_outline = 0;
    draw_frame(385, 207, 545, 450, 2, 15, 8, gfx::SOLID_FILL, 7, kPressed);
    small_text(title_x, 190, 14, title);
    frame_outer_outline = 0;
    if (icons) {
        bottom(kCloseIcon, 533, 190, kRaised);
        bottom(kPageIcon, 387, 190, kRaised);
    }
}

void clear_centre_popup_list() {
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(387, 209, 543, 448);
}

void draw_centre_popup_row(int k, int i, char mark, bool picked) {
    // A row or index out of range draws nothing; the check has to precede the table access below.
    if (k < 0 || k > 15 || i < 0 || i >= kCentreCount) return;
    whole_screen();
    const int y = 210 + 15 * k;
    const int colour = picked ? 14 : 0;
    gfx::set_fill_style(gfx::SOLID_FILL, picked ? 9 : 7);
    // Row 2 has y 240: its bar fills 241 to 252 and its line lies at 254, so repainting one row
    // leaves its neighbours intact.
    gfx::bar(388, 211 + 15 * k, 542, 222 + 15 * k);
    char number[16];
    std::snprintf(number, sizeof number, "%2d -", i + 1);
    small_text(390, y, colour, number);
    small_text(420, y, colour, std::string(1, mark));
    small_text(435, y, colour, centre_table[i].name);
    gfx::set_color(8);
    gfx::line(387, y + 14, 542, y + 14);
}

void draw_centre_popup_rows(std::int16_t first) {
    clear_centre_popup_list();
    for (int k = 0; k < 16; ++k) {
        const int i = first + k;
        if (i >= 0 && i < kCentreCount) draw_centre_popup_row(k, i, centre_table[i].existence, false);
    }
}

void highlight_centre_popup_row(std::int16_t first, std::int16_t previous, std::int16_t next) {
    // The range is tested here as well because the mark is read from the table before
    // draw_centre_popup_row can make its own check.
    if (previous >= 0 && first + previous < kCentreCount)
        draw_centre_popup_row(previous, first + previous, centre_table[first + previous].existence, false);
    if (next >= 0 && first + next < kCentreCount)
        draw_centre_popup_row(next, first + next, centre_table[first + next].existence, true);
}

std::int16_t pick_centre() {
    SavedArea under;
    // The background is saved before the pop-up is drawn; without it the pop-up could not be
    // removed, so a failure counts as cancelled.
    if (!save_area(380, 180, 550, 455, under)) return -2;

    hide_mouse();
    draw_centre_popup_frame("S T R E D I S K A", 410, true);
    show_mouse();
    read_stredis_file();
    std::int16_t page = 0;
    hide_mouse();
    draw_centre_popup_rows(page);
    show_mouse();

    for (;;) {
        poll_events();
        if (clicked_in(385, 544, 207, 447)) {
            // Clicks are accepted from y 208 to 446. Division truncates toward zero, so 208 still
            // gives row 0, and 446 gives 236 / 15 = 15. On page 16, y 300 gives row 6 and the
            // result 22.
            const std::int16_t row = static_cast<std::int16_t>((mouse_y - 210) / 15);
            mouse_buttons = 0;
            hide_mouse();
            highlight_centre_popup_row(page, -1, row);
            show_mouse();
            plat::delay_ms(200);
            close_popup(under);
            return static_cast<std::int16_t>(page + row);
        }
        if (mouse_buttons == 2 || last_key == KEY_ESC || clicked_in(533, 544, 190, 201)) {
            mouse_buttons = 0;
            last_key = 0;
            close_popup(under);
            return -2;
        }
        if (clicked_in(387, 398, 190, 201)) {
            // The 32 centres fill two pages of 16, so the icon simply switches between first
            // indexes 0 and 16.
            page = page == 0 ? 16 : 0;
            hide_mouse();
            draw_centre_popup_rows(page);
            show_mouse();
            plat::delay_ms(150);
        }
    }
}

void show_centre_help(std::int16_t operation, std::int16_t first) {
    switch (operation) {
        case 0:
            // Opening twice would save the pop-up itself as its own background, so a second
            // request is dropped.
            if (g_help_under.held) return;
            if (!save_area(380, 180, 550, 455, g_help_under)) return;
            hide_mouse();
            draw_centre_popup_frame("F1    S T R E D I S K A", 390, false);
            draw_centre_popup_rows(first);
            show_mouse();
            break;
        case 1:
            if (!g_help_under.held) return;
            hide_mouse();
            // Shows centre_table as it stands; unlike pick_centre, the help pop-up does not read
            // the register first.
            draw_centre_popup_rows(first);
            show_mouse();
            break;
        case 2:
            if (g_help_under.held) close_popup(g_help_under);
            break;
        default:
            break;
    }
}
