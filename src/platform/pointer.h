// The mouse driver's state: position, buttons, range, the show/hide counter
// and the pointer shape. The backends move it; the screens use the driver's
// functions declared in input.h.
//
// The pointer is never drawn into the frame: a backend lays it over a copy
// of the frame when it shows the screen (compose_pointer), so saved image
// blocks and snapshots never contain it.
#pragma once

#include <cstdint>

namespace plat {

// Driver reset: pointer hidden (counter -1), in the middle of the screen,
// range the whole screen, no button down, the standard arrow.
void pointer_reset();
// Where the hardware puts the pointer: clamped to the range.
void pointer_move_to(int x, int y);
void pointer_set_buttons(int buttons);
int pointer_x();
int pointer_y();
int pointer_buttons();
int pointer_show_counter();

// Copies frame (gfx::kWidth * gfx::kHeight palette indexes) to out and, when
// the pointer is visible, lays the pointer over it: each pixel under the
// shape becomes (pixel AND screen mask) XOR cursor mask, per colour plane.
void compose_pointer(const std::uint8_t* frame, std::uint8_t* out);

}  // namespace plat
