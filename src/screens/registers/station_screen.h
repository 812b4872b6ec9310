// The view-only screen "STANICE" of the register menu and the station picker
// of the passage browser's filter.
#pragma once

#include <cstdint>

// The screen; the argument has no effect (the register menu passes 1). The
// result is always 1 and no caller uses it.
std::int16_t show_station_register(std::int16_t unused);
// The rows of the screen from station first (always 0).
void draw_station_list(std::int16_t first);
// Returns the row 0..15 of the clicked station, or -2 when cancelled or when
// there is no memory for the pop-up. The evidence station is not offered.
std::int16_t pick_station();
// The rows of the picker from station first (0).
void draw_station_popup_rows(std::int16_t first);
