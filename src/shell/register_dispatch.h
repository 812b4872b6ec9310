// The register menu's dispatch, kept apart from the main loop.
#pragma once

#include <cstdint>

// Opens the screen of the menu item choice (0..7, the numbers
// show_register_menu returns) and returns when the operator leaves it.
void open_register_screen(std::int16_t choice);
