// A rectangle of the screen and the click test on it.
#pragma once

#include <cstdint>

// The pixels x1..x2, y1..y2, the edges included (as gfx::bar fills them).
struct Rect {
    int x1, y1, x2, y2;

    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    // The pixels strictly inside the edges (the edges left out).
    constexpr Rect inner() const { return Rect{x1 + 1, y1 + 1, x2 - 1, y2 - 1}; }
};

// The left button alone is held (mouse_buttons 1) with the pointer inside r,
// as the last poll_events read them.
bool left_click_in(const Rect& r);
