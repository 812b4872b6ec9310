/*
 * Keeps the state of a mouse driver in one global and blends the pointer shape into a copy of the
 * screen. Position and buttons come in through the pointer_ functions; the mouse_ functions set
 * visibility, range and shape. Each range change runs the position through pointer_move_to again,
 * so it stays within the limits.
 */
#include "platform/pointer.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx.h"
#include "platform/input.h"

namespace plat {

namespace {

// The arrow the driver shows after a reset (hot spot at its tip).
constexpr std::uint16_t kDefaultArrow[32] = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

// The initial values are also the reset state, as pointer_reset assigns a fresh Driver.
struct Driver {
    int x = gfx::kWidth / 2, y = gfx::kHeight / 2;
    int buttons = 0;
    int min_x = 0, max_x = gfx::kWidth - 1;
    int min_y = 0, max_y = gfx::kHeight - 1;
    int counter = -1;
    // Sixteen AND rows, then sixteen XOR rows; bit 15 is the leftmost column.
    std::uint16_t masks[32];
    int hot_x = 0, hot_y = 0;
    Driver() { std::memcpy(masks, kDefaultArrow, sizeof masks); }
} g_mouse;

}  // namespace

void pointer_reset() { g_mouse = Driver(); }

void pointer_move_to(int x, int y) {
    g_mouse.x = std::clamp(x, g_mouse.min_x, g_mouse.max_x);
    g_mouse.y = std::clamp(y, g_mouse.min_y, g_mouse.max_y);
}

void pointer_set_buttons(int buttons) { g_mouse.buttons = buttons & 3; }
int pointer_x() { return g_mouse.x; }
int pointer_y() { return g_mouse.y; }
int pointer_buttons() { return g_mouse.buttons; }
int pointer_show_counter() { return g_mouse.counter; }

void compose_pointer(const std::uint8_t* frame, std::uint8_t* out) {
    std::memcpy(out, frame, static_cast<size_t>(gfx::kWidth) * gfx::kHeight);
    if (g_mouse.counter < 0) return;
    for (int row = 0; row < 16; ++row) {
        // Shape row hot_y lands on the pointer's y; rows and columns off the screen are skipped.
        int sy = g_mouse.y - g_mouse.hot_y + row;
        if (sy < 0 || sy >= gfx::kHeight) continue;
        for (int col = 0; col < 16; ++col) {
            int sx = g_mouse.x - g_mouse.hot_x + col;
            if (sx < 0 || sx >= gfx::kWidth) continue;
            int bit = 15 - col;
            std::uint8_t& p = out[static_cast<size_t>(sy) * gfx::kWidth + sx];
            // AND 0 with XOR 0 gives colour 0, AND 0 with XOR 1 gives 15, AND 1 with XOR 0 keeps
            // the pixel, and both 1 invert it, so 3 becomes 12.
            int v = (g_mouse.masks[row] >> bit & 1) ? p : 0;
            if (g_mouse.masks[16 + row] >> bit & 1) v ^= 15;
            p = static_cast<std::uint8_t>(v);
        }
    }
}

// ---- the driver's functions ----

void mouse_show() {
    // The driver never counts above 0: extra shows are not stored up.
    if (g_mouse.counter < 0) ++g_mouse.counter;
}

// Hides add up: after two hides from 0 the counter is -2, and two shows are needed.
void mouse_hide() { --g_mouse.counter; }

bool mouse_visible() { return g_mouse.counter >= 0; }

void mouse_set_range_x(int lo, int hi) {
    // Ordering and then clamping both ends keeps min <= max, which std::clamp in pointer_move_to
    // requires. A range wholly past the right edge shrinks to the last column.
    if (lo > hi) std::swap(lo, hi);
    g_mouse.min_x = std::clamp(lo, 0, gfx::kWidth - 1);
    g_mouse.max_x = std::clamp(hi, 0, gfx::kWidth - 1);
    pointer_move_to(g_mouse.x, g_mouse.y);
}

void mouse_set_range_y(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    g_mouse.min_y = std::clamp(lo, 0, gfx::kHeight - 1);
    g_mouse.max_y = std::clamp(hi, 0, gfx::kHeight - 1);
    pointer_move_to(g_mouse.x, g_mouse.y);
}

void mouse_set_pointer(const std::uint16_t masks[32], int hot_x, int hot_y) {
    std::memcpy(g_mouse.masks, masks, sizeof g_mouse.masks);
    g_mouse.hot_x = std::clamp(hot_x, -16, 16);
    g_mouse.hot_y = std::clamp(hot_y, -16, 16);
}

}  // namespace plat
