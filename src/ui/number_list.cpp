#include "ui/number_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/save_area.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"

namespace {

constexpr std::int16_t kListHintContext = 50;

void draw_thumb(int x2, int y1, int y2, int top) {
    // The track is cleared first, then the thumb drawn at its new place.
    gfx::set_fill_style(gfx::SOLID_FILL, 15);
    gfx::bar(x2 - 15, y1 + 14, x2 - 5, y2 - 34);
    int t = number_list_thumb_offset(top, y1, y2);
    draw_frame(static_cast<std::int16_t>(x2 - 15), static_cast<std::int16_t>(y1 + t + 13),
               static_cast<std::int16_t>(x2 - 5), static_cast<std::int16_t>(y1 + t + 23), 2, 15, 8, gfx::SOLID_FILL, 7,
               kRaised);
}

bool clicked_inside(int x1, int x2, int y1, int y2) {
    return mouse_buttons == 1 && x1 < mouse_x && mouse_x < x2 && y1 < mouse_y && mouse_y < y2;
}

}  // namespace

int number_list_thumb_offset(int top, int y1, int y2) {
    // About 1.8 pixels a line for the year and month lists; a long list
    // scrolled to its end would push the thumb past the track onto the down
    // arrow, so it stops at the track's end.
    long t = static_cast<long>(y2 - y1 - 46) * top / 52;
    long most = y2 - y1 - 57;  // thumb bottom y1 + t + 23 on the track's last row y2 - 34
    return static_cast<int>(std::clamp<long>(t, 0, std::max<long>(most, 0)));
}

void draw_number_list_page(const std::int16_t values[], std::int16_t top, std::int16_t count, std::int16_t selected,
                           std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    hide_mouse();
    gfx::set_fill_style(gfx::SOLID_FILL, 15);
    gfx::bar(x1 + 2, y1 + 1, x2 - 17, y2 - 21);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    for (int i = std::max<int>(top, 0), y = y1; i < count && y + 1 < y2 - 21; ++i, y += 10) {
        char line[16];
        std::snprintf(line, sizeof line, "%4d", values[i]);
        if (i == selected) {
            gfx::set_fill_style(gfx::SOLID_FILL, 9);
            gfx::bar(x1 + 2, y + 2, x2 - 17, y + 11);
            gfx::set_color(14);
        } else {
            gfx::set_color(0);
        }
        gfx::out_text_xy(x1 + 11, y + 1, line);
    }
    show_mouse();
}

std::int16_t pick_number_from_list(const std::int16_t values[], std::int16_t x1, std::int16_t y1, std::int16_t x2,
                                   std::int16_t y2, std::int16_t count) {
    SavedArea saved;
    if (!save_area(x1, y1, x2, y2, saved)) return -1;
    const std::int16_t old_hint_context = hint_context;
    hint_context = kListHintContext;
    // This poll takes away a bubble of the screen behind (the list has no
    // hints). A bubble standing where the list opens was saved with the
    // screen under the list, and closing the list would put it back with
    // nothing left to remove it: the area is saved again without it.
    const bool bubble_before = hint_shown != 0;
    poll_events();
    if (bubble_before && hint_shown == 0 && !save_area(x1, y1, x2, y2, saved)) {
        hint_context = old_hint_context;
        return -1;
    }

    auto close = [&](std::int16_t result) {
        hint_context = old_hint_context;
        hide_mouse();
        restore_area(saved);
        show_mouse();
        return result;
    };
    if (count <= 0 || values == nullptr) return close(-1);

    hide_mouse();
    show_memory_status();
    frame_inner_outline = 0;
    draw_frame(static_cast<std::int16_t>(x1 + 1), y1, static_cast<std::int16_t>(x2 - 3),
               static_cast<std::int16_t>(y2 - 20), 2, 15, 8, gfx::SOLID_FILL, 15, kPressed);
    bottom(kListUpIcon, static_cast<std::int16_t>(x2 - 16), static_cast<std::int16_t>(y1 + 1), kRaised);
    bottom(kListDownIcon, static_cast<std::int16_t>(x2 - 16), static_cast<std::int16_t>(y2 - 33), kRaised);
    gfx::set_color(0);
    gfx::rectangle(x2 - 16, y1, x2 - 3, y2 - 20);
    draw_thumb(x2, y1, y2, 0);
    show_mouse();
    std::int16_t top = 0;
    draw_number_list_page(values, top, count, -1, x1, y1, x2, y2);

    // The clock stands still while the list is open.
    for (;;) {
        poll_events();
        const bool down = clicked_inside(x2 - 16, x2 - 3, y2 - 33, y2 - 21);
        const bool up = clicked_inside(x2 - 16, x2 - 3, y1 + 1, y1 + 13);
        if (down || up) {
            const char* icon = down ? kListDownIcon : kListUpIcon;
            const std::int16_t ix = static_cast<std::int16_t>(x2 - 16);
            const std::int16_t iy = static_cast<std::int16_t>(down ? y2 - 33 : y1 + 1);
            hide_mouse();
            bottom(icon, ix, iy, kPressed);
            show_mouse();
            mouse_buttons = 0;
            if (down && top < count - 1) {
                ++top;
                draw_number_list_page(values, top, count, -1, x1, y1, x2, y2);
            } else if (up && top > 0) {
                --top;
                draw_number_list_page(values, top, count, -1, x1, y1, x2, y2);
            }
            hide_mouse();
            bottom(icon, ix, iy, kRaised);
            draw_thumb(x2, y1, y2, top);
            show_mouse();
        }
        if (clicked_inside(x1 + 2, x1 + 59, y1 + 1, y2 - 21)) {
            mouse_buttons = 0;
            const int index = top + (mouse_y - (y1 + 1)) / 10;
            if (index < count) {
                draw_number_list_page(values, top, count, static_cast<std::int16_t>(index), x1, y1, x2, y2);
                plat::delay_ms(250);
                return close(static_cast<std::int16_t>(index));
            }
            return close(-1);
        }
        if (mouse_buttons == 2) {
            // The Esc that cancelled the list is used up here, so the screen
            // behind the list does not cancel too.
            mouse_buttons = 0;
            if (last_key == plat::key::kEsc) last_key = 0;
            return close(-1);
        }
    }
}
