// Drawing state shared by the graphics primitives and the text renderer.
#pragma once

#include "platform/gfx.h"

namespace gfx {

struct State {
    std::uint8_t frame[kWidth * kHeight];
    Viewport view{0, 0, kWidth - 1, kHeight - 1, true};
    int colour = 15;
    FillSettings fill{SOLID_FILL, 15};
    TextSettings text{DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    int error = 0;
    bool open = false;
};
extern State g_state;

// A pixel at viewport-relative (x, y) in the given colour, clipped.
void plot_clipped(int x, int y, int colour);

// Loads the bitmap and stroked fonts; 0 or a negative error code.
int load_fonts();

}  // namespace gfx
