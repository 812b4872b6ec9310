/*
 * Turns mouse and keyboard input into the shared state the screens test, and runs the hover hints
 * from the same pass. Each poll keeps the old buttons, reads the new ones, lets Esc stand in for
 * the right button, beeps on a fresh left press, presents the frame and waits. Only then does it
 * show or remove a hint, at most one change per pass. One buffer holds the picture under the
 * bubble, so hint_shown admits one bubble at a time.
 */
#include "ui/poll.h"

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "ui/state.h"

hint_spot hint_table[kHintCount] = {
    {20, 45, 5, 26, 20, 30, 0, "Nastaveni systemu.", 0},
    {47, 72, 5, 26, 47, 30, 0, "Archiv zaznamu.", 0},
    {74, 99, 5, 26, 74, 30, 0, "Mesicni uzaverka.", 0},
    {600, 628, 5, 26, 592, 30, 0, "KONEC.", 0},
    {47, 72, 66, 87, 45, 95, 1, "Hledej", 0},
};
std::int16_t hint_shown = 0;

namespace {

std::vector<std::uint8_t> g_hint_saved;  // the screen under the bubble
long g_click_beeps = 0;

void show_hint(hint_spot& spot) {
    gfx::KeepDrawingState keep(true);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    int w = gfx::text_width(spot.text);
    int bx = spot.bx, by = spot.by;
    hint_shown = 1;
    hide_mouse();
    // The copy must come before the first bar, and with the pointer hidden, or remove_hint would
    // put back a picture containing either of them.
    gfx::get_image(bx, by, bx + w + 10, by + 12, g_hint_saved);
    gfx::set_fill_style(gfx::SOLID_FILL, 14);
    // The bubble unrolls in four steps of a fifth of the text width: for w = 50 the bars reach 10,
    // 20, 30 and 40 pixels before the full width of 60.
    for (int j = 1; j <= 4; ++j) {
        gfx::bar(bx, by, bx + (w / 5) * j, by + 12);
        plat::delay_ms(10);
    }
    gfx::bar(bx, by, bx + w + 10, by + 12);
    gfx::set_color(0);
    gfx::rectangle(bx, by, bx + w + 10, by + 12);
    gfx::out_text_xy(bx + 5, by, spot.text);
    spot.shown = 1;
    show_mouse();
}

void remove_hint(hint_spot& spot) {
    gfx::KeepDrawingState keep(true);
    hint_shown = 0;
    hide_mouse();
    gfx::put_image(spot.bx, spot.by, g_hint_saved);
    g_hint_saved.clear();
    g_hint_saved.shrink_to_fit();
    spot.shown = 0;
    show_mouse();
}

}  // namespace

long click_beep_count() { return g_click_beeps; }

void poll_events() {
    // Must precede the new read, as the press test below compares the two states.
    mouse_prev_buttons = mouse_buttons;
    int x = 0, y = 0, b = 0;
    plat::mouse_read(x, y, b);
    mouse_x = static_cast<std::int16_t>(x);
    mouse_y = static_cast<std::int16_t>(y);
    // Keeps the two lowest button bits, left (1) and right (2).
    mouse_buttons = static_cast<std::int16_t>(b & 3);

    if (plat::key_waiting()) {
        // Without a new key last_key keeps its old value, so whoever acts on a key has to zero it.
        last_key = plat::read_key();
        if (last_key == plat::key::kEsc) mouse_buttons = 2;
    }

    if (mouse_prev_buttons == 0 && mouse_buttons == 1) {
        ++g_click_beeps;
        plat::speaker_tone(200);
        plat::delay_ms(20);
        plat::speaker_off();
    }

    plat::present();
    plat::delay_ms(50);

    if (hint_shown == 0) {
        for (hint_spot& s : hint_table) {
            // Showing needs the pointer strictly inside, while removal needs it outside the edges,
            // so a bubble on screen stays when the pointer rests exactly on x1.
            if (s.x1 < mouse_x && mouse_x < s.x2 && s.y1 < mouse_y && mouse_y < s.y2 && s.context == hint_context) {
                show_hint(s);
                break;
            }
        }
    } else {
        for (hint_spot& s : hint_table) {
            if (s.shown == 0) continue;
            if (s.context != hint_context || mouse_x < s.x1 || mouse_x > s.x2 || mouse_y < s.y1 || mouse_y > s.y2) {
                remove_hint(s);
                break;
            }
        }
    }
}

void show_mouse() {
    plat::mouse_show();
    ++mouse_show_count;
}

void hide_mouse() {
    plat::mouse_hide();
    --mouse_show_count;
}

void set_mouse_range() {
    plat::mouse_set_range_x(0, 630);
    plat::mouse_set_range_y(0, 466);
}

void set_arrow_cursor() {
    static const std::uint16_t masks[32] = {
        // screen mask
        0x7FFF, 0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF,
        0x007F, 0x003F, 0x01FF, 0x01FF, 0x20FF, 0x60FF, 0xF07F, 0xF07F,
        // cursor mask
        0x0000, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00,
        0x7F00, 0x7800, 0x7C00, 0x5C00, 0x0E00, 0x0E00, 0x0700, 0x0000,
    };
    plat::mouse_set_pointer(masks, 0, 0);
}
