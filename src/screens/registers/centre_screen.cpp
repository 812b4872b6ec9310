// The screen "STREDISKA" (view only), the centre picker and the help pop-up.
#include "screens/registers/centre_screen.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "registers/centres.h"
#include "screens/registers/register_view.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

// The help pop-up's screen area, held while it is open.
SavedArea g_help_under;

void whole_screen() { gfx::set_viewport(0, 0, 639, 479, true); }

void draw_register_screen() {
    draw_register_view_frame("STREDISKA", 230);

    gfx::set_color(0);
    gfx::line(323, 190, 323, 450);
    gfx::line(325, 190, 325, 450);
    gfx::set_color(8);
    gfx::line(38, 190, 38, 450);
    gfx::line(337, 190, 337, 450);

    draw_text_styled(28, 193, 0, 1, gfx::DEFAULT_FONT, "V");
    draw_text_styled(70, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");
    draw_text_styled(328, 193, 0, 1, gfx::DEFAULT_FONT, "V");
    draw_text_styled(370, 193, 0, 1, gfx::DEFAULT_FONT, "NAZEV");
}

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
            const int i = first + k + 16 * half;
            const int x0 = half == 0 ? 28 : 327, x1 = half == 0 ? 320 : 603;
            gfx::set_fill_style(gfx::SOLID_FILL, 7);
            gfx::bar(x0, y, x1, y + 15);
            if (i < 0 || i >= kCentreCount) continue;
            const centre_entry& c = centre_table[i];
            std::snprintf(number, sizeof number, "%2d.", i + 1);
            small_text(half == 0 ? 43 : 345, y, 0, number);
            small_text(half == 0 ? 70 : 375, y, 0, c.name);
            if (c.existence != 'R') small_text(half == 0 ? 30 : 328, y, 0, "x");
        }
        gfx::set_color(8);
        gfx::line(27, y + 14, 608, y + 14);
    }
    gfx::set_color(8);
    gfx::line(38, 190, 38, 450);
    gfx::line(337, 190, 337, 450);
}

void show_centre_register(std::int16_t) {
    data_source = kSourceMonth;
    mouse_buttons = 0;

    hide_mouse();
    draw_register_screen();
    show_mouse();
    reload_and_redraw();

    run_register_view(reload_and_redraw);

    show_memory_status();
    frame_inner_outline = 0;
    hide_mouse();
    whole_screen();
    draw_frame(10, 60, 630, 93, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    show_mouse();
    draw_period_bar();
}

// ---- the pop-ups ----

namespace {

char existence_mark(int i) { return centre_table[i].existence; }
bool any_row(int) { return true; }

}  // namespace

void draw_centre_popup_row(int k, int i, char mark, bool picked) {
    if (i < 0 || i >= kCentreCount) return;
    draw_register_popup_row(k, i + 1, mark, centre_table[i].name, picked);
}

void draw_centre_popup_page(std::int16_t first, char (*mark)(int i)) {
    clear_register_popup_list();
    for (int k = 0; k < 16; ++k) {
        const int i = first + k;
        if (i >= 0 && i < kCentreCount) draw_centre_popup_row(k, i, mark(i), false);
    }
}

void move_centre_popup_highlight(std::int16_t first, std::int16_t previous, std::int16_t next, char (*mark)(int i)) {
    if (previous >= 0 && first + previous < kCentreCount)
        draw_centre_popup_row(previous, first + previous, mark(first + previous), false);
    if (next >= 0 && first + next < kCentreCount) draw_centre_popup_row(next, first + next, mark(first + next), true);
}

std::int16_t run_centre_popup(const CentrePopupRules& rules) {
    if (!rules.load_after_frame) read_stredis_file();
    SavedArea under;
    if (!save_area(380, 180, 550, 455, under)) return -2;

    hide_mouse();
    draw_register_popup_frame("S T R E D I S K A", 410, true);
    show_mouse();
    if (rules.load_after_frame) read_stredis_file();
    std::int16_t page = 0;
    hide_mouse();
    draw_centre_popup_page(page, rules.mark);
    show_mouse();

    const auto close = [&](std::int16_t result) {
        close_popup(under);
        if (rules.clear_key_on_close) last_key = 0;
        return result;
    };
    for (;;) {
        poll_events();
        if (left_click_in(Rect{385, 207, 544, 447}.inner())) {
            const std::int16_t row = register_popup_row_at(mouse_y);
            const int i = page + row;
            if (i >= 0 && i < kCentreCount && rules.pickable(i)) {
                mouse_buttons = 0;
                hide_mouse();
                move_centre_popup_highlight(page, -1, row, rules.mark);
                show_mouse();
                plat::delay_ms(200);
                return close(static_cast<std::int16_t>(i));
            }
        }
        if (mouse_buttons == 2 || last_key == plat::key::kEsc || left_click_in(Rect{533, 190, 544, 201}.inner())) {
            mouse_buttons = 0;
            last_key = 0;
            return close(-2);
        }
        // The button is not cleared: held on the page icon, it turns the
        // page again after each pause.
        if ((rules.keys_page && (last_key == plat::key::kUp || last_key == plat::key::kDown)) || left_click_in(Rect{387, 190, 398, 201}.inner())) {
            if (rules.keys_page) last_key = 0;
            page = page == 0 ? 16 : 0;
            hide_mouse();
            draw_centre_popup_page(page, rules.mark);
            show_mouse();
            plat::delay_ms(150);
        }
    }
}

void draw_centre_popup_rows(std::int16_t first) { draw_centre_popup_page(first, existence_mark); }

void highlight_centre_popup_row(std::int16_t first, std::int16_t previous, std::int16_t next) {
    move_centre_popup_highlight(first, previous, next, existence_mark);
}

std::int16_t pick_centre() {
    CentrePopupRules rules;
    rules.mark = existence_mark;
    rules.pickable = any_row;
    rules.keys_page = false;
    rules.load_after_frame = true;
    rules.clear_key_on_close = false;
    return run_centre_popup(rules);
}

void show_centre_help(std::int16_t operation, std::int16_t first) {
    switch (operation) {
        case 0:
            if (g_help_under.held) return;
            if (!save_area(380, 180, 550, 455, g_help_under)) return;
            hide_mouse();
            draw_register_popup_frame("F1    S T R E D I S K A", 390, false);
            draw_centre_popup_rows(first);
            show_mouse();
            break;
        case 1:
            if (!g_help_under.held) return;
            hide_mouse();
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
