/*
 * Tests the current state, so a held button keeps answering true.
 */
#include "ui/rect.h"

#include "ui/state.h"

bool left_click_in(const Rect& r) { return mouse_buttons == 1 && r.contains(mouse_x, mouse_y); }
