/*
 * Cuts text to a box by setting a clipping viewport for one call and then restoring the caller's.
 */
#include "ui/box_text.h"

#include <algorithm>

#include "platform/gfx.h"

void out_text_in_box(int x, int y, const std::string& text, int x1, int y1, int x2, int y2) {
    x1 = std::clamp(x1, 0, gfx::kWidth - 1);
    y1 = std::clamp(y1, 0, gfx::kHeight - 1);
    x2 = std::clamp(x2, 0, gfx::kWidth - 1);
    y2 = std::clamp(y2, 0, gfx::kHeight - 1);
    if (x2 < x1 || y2 < y1) return;
    gfx::Viewport view = gfx::get_viewport();
    gfx::set_viewport(x1, y1, x2, y2, true);
    // Coordinates now count from the viewport's corner: x 103 with x1 100 becomes 3.
    gfx::out_text_xy(x - x1, y - y1, text);
    gfx::set_viewport(view.x1, view.y1, view.x2, view.y2, view.clip);
}
