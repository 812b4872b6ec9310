// The scrolling number list: a small pop-up of numbers (years, months) with
// an up arrow, a down arrow and a thumb, worked with the mouse only.
#pragma once

#include <cstdint>

inline constexpr const char* kListUpIcon = "ico\\minihore.ico";
inline constexpr const char* kListDownIcon = "ico\\minidole.ico";

// Shows values[0 .. count - 1] in the rectangle (x1,y1)-(x2,y2) and returns
// the index of the number picked by a click on its line, or -1 when the
// operator cancels (right button or Esc; the Esc is used up), clicks below
// the last number, when count is 0 or less, or when no memory is free for
// the screen under the list.
std::int16_t pick_number_from_list(const std::int16_t values[], std::int16_t x1, std::int16_t y1, std::int16_t x2,
                                   std::int16_t y2, std::int16_t count);

// Clears the line area and writes the lines from index top; the line with
// index selected (-1 none) is highlighted.
void draw_number_list_page(const std::int16_t values[], std::int16_t top, std::int16_t count, std::int16_t selected,
                           std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

// The thumb's offset below its first place for the first visible line top,
// kept inside the track however long the list is.
int number_list_thumb_offset(int top, int y1, int y2);
