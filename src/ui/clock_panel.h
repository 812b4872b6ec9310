// The clock box of the top panel and the date and time parts.
#pragma once

#include <cstdint>

// 'R' year, 'M' month, 'D' day, 'H' hour, 'I' minute, 'S' second; -1 for any other letter.
std::int16_t get_date_time_part(std::int16_t letter);
// Draws the whole clock box contents.
void draw_date_time_panel();
// Redraws the time line once a second.
void update_clock();
