// Drawing state shared by the graphics primitives and the text renderer.
#pragma once

#include <cstdio>
#include <vector>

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
    // The drawing log (see gfx.h): open while DOCHAZKA_DRAW_LOG names a file.
    std::FILE* log = nullptr;
    // While a text is drawn for the log: the frame offsets of its pixels.
    std::vector<int>* ink = nullptr;
    // While a rectangle draws its four lines: they are logged as one.
    bool in_shape = false;
};
extern State g_state;

// A pixel at viewport-relative (x, y) in the given colour, clipped.
void plot_clipped(int x, int y, int colour);

// Loads the bitmap and stroked fonts; 0 or a negative error code.
int load_fonts();

}  // namespace gfx
