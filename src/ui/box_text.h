// Text written inside a box: whatever does not fit is cut at the box's edge,
// so a long message never draws over the screen around its box.
#pragma once

#include <string>

// Writes text at the absolute screen position (x, y) in the current colour
// and text style, clipped to the absolute rectangle (x1,y1)-(x2,y2). The
// caller's viewport is kept.
void out_text_in_box(int x, int y, const std::string& text, int x1, int y1, int x2, int y2);
