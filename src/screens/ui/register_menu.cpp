// The register menu "VYBER SEZNAMU": eight check boxes with hot keys and "NE".
#include "screens/ui/register_menu.h"

#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "ui/clock_panel.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "screens/ui/period_bar.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

struct MenuItem {
    const char* text;
    std::uint16_t upper, lower;  // hot keys, full BIOS codes
    std::int16_t mark_y;
    std::int16_t result;
};

// Top to bottom; row i has its check box at y 184 + 18i .. 199 + 18i.
constexpr MenuItem kItems[8] = {
    {"Global", 0x2247, 0x2267, 191, MENU_GLOBAL},
    {"Dochazkove kody", 0x2044, 0x2064, 208, MENU_CODES},
    {"sTanice", 0x1454, 0x1474, 226, MENU_STATIONS},
    {"strEdiska", 0x1245, 0x1265, 244, MENU_CENTRES},
    {"Heslo", 0x2348, 0x2368, 262, MENU_PASSWORD},
    {"Pracovnici", 0x1950, 0x1970, 280, MENU_WORKERS},
    {"Fond prac.doby", 0x2146, 0x2166, 298, MENU_FUND},
    {"Konfigurace DBF", 0x254B, 0x256B, 315, MENU_DBF},
};
// The order in which a pass tests the items (rows of kItems): Heslo,
// Pracovnici, sTanice, Global, Dochazkove kody, strEdiska, Fond prac.doby,
// Konfigurace DBF.
constexpr int kTestOrder[8] = {4, 5, 2, 0, 1, 3, 6, 7};

constexpr int kX0 = 240, kY0 = 150;

int g_chosen_row = -1;  // the row whose "X" is drawn, -1 none

void draw_no_button(std::int16_t style) {
    draw_frame(320, 335, 370, 355, 2, 15, 8, gfx::SOLID_FILL, 7, style);
    draw_text_styled(340, 342, 0, 1, gfx::DEFAULT_FONT, "NE");
}

void draw_menu() {
    hide_mouse();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true);
    draw_frame(240, 150, 420, 365, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    gfx::set_fill_style(gfx::SOLID_FILL, 9);
    gfx::bar(243, 153, 417, 170);
    draw_text_styled(260, 158, 14, 1, gfx::DEFAULT_FONT, "VYBER SEZNAMU");
    gfx::set_color(0);
    gfx::rectangle(250, 180, 410, 330);
    for (int i = 0; i < 8; ++i) {
        draw_frame(260, static_cast<std::int16_t>(184 + 18 * i), 275, static_cast<std::int16_t>(199 + 18 * i), 2, 15, 8,
                   gfx::SOLID_FILL, 15, kPressed);
        draw_text_styled(280, static_cast<std::int16_t>(190 + 18 * i), 0, 1, gfx::DEFAULT_FONT, kItems[i].text);
    }
    draw_no_button(kRaised);
    show_mouse();
}

}  // namespace

void draw_register_menu_marks(std::int16_t x0, std::int16_t y0) {
    hide_mouse();
    frame_outer_outline = 1;
    for (int i = 0; i < 8; ++i)
        draw_frame(static_cast<std::int16_t>(x0 + 20), static_cast<std::int16_t>(y0 + 34 + 18 * i),
                   static_cast<std::int16_t>(x0 + 35), static_cast<std::int16_t>(y0 + 49 + 18 * i), 2, 15, 8,
                   gfx::SOLID_FILL, 15, kPressed);
    if (g_chosen_row >= 0)
        draw_text_styled(static_cast<std::int16_t>(x0 + 24), kItems[g_chosen_row].mark_y, 0, 1, gfx::DEFAULT_FONT, "X");
    frame_inner_outline = 0;
    frame_outer_outline = 1;
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    show_mouse();
}

std::int16_t show_register_menu() {
    // The click that opened the menu must not choose in it.
    do poll_events();
    while (mouse_buttons != 0);

    SavedArea under;
    const bool have_area = save_area(240, 150, 420, 385, under);
    frame_inner_outline = 0;
    g_chosen_row = -1;
    if (!have_area) return MENU_CANCELLED;

    draw_menu();
    draw_register_menu_marks(kX0, kY0);

    bool cancelled = false;
    while (!cancelled && g_chosen_row < 0) {
        update_clock();
        poll_events();
        handle_period_selectors(1, 1, 1);
        if (mouse_buttons == 2 || left_click_in({320, 335, 370, 355})) {
            hide_mouse();
            draw_no_button(kPressed);
            show_mouse();
            plat::delay_ms(100);
            cancelled = true;
        }
        for (int row : kTestOrder) {
            const MenuItem& item = kItems[row];
            const int top = 184 + 18 * row;
            if (last_key == item.upper || last_key == item.lower || left_click_in({260, top, 275, top + 15})) {
                last_key = 0;
                g_chosen_row = row;
                draw_register_menu_marks(kX0, kY0);
                plat::delay_ms(150);
            }
        }
    }
    // A choice in the same pass as a cancel wins, as the later test.
    const std::int16_t result =
        g_chosen_row >= 0 ? static_cast<std::int16_t>(kItems[g_chosen_row].result) : static_cast<std::int16_t>(MENU_CANCELLED);

    hide_mouse();
    restore_area(under);
    show_mouse();
    g_chosen_row = -1;
    return result;
}
