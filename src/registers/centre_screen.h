// The view-only screen "STREDISKA" of the register menu, the centre picker
// of the passage browser's filter and the centre help pop-up.
#pragma once

#include <cstdint>

// The screen; the argument has no effect (the register menu passes 0).
void show_centre_register(std::int16_t unused);
// The 32 rows of the screen from centre index first (always 0).
void draw_centre_list(std::int16_t first);
// Returns the 0-based row index 0..31 of the clicked row, whatever its mark,
// or -2 when cancelled or when there is no memory for the pop-up.
std::int16_t pick_centre();
// The 16 rows of the picker and the help pop-up from index first (0 or 16),
// each with the centre's existence mark as it stands in the register.
void draw_centre_popup_rows(std::int16_t first);
// Repaints row previous (0..15, -1 none) plainly and row next as picked.
void highlight_centre_popup_row(std::int16_t first, std::int16_t previous, std::int16_t next);
// The help pop-up "F1    S T R E D I S K A": operation 0 opens it with the 16
// centres from first, 1 redraws its rows from first, 2 closes it (nothing
// when it is not open).
void show_centre_help(std::int16_t operation, std::int16_t first);

// ---- shared by the centre pop-ups (the period bar's choice too) ----
// The pop-up (381,185)-(549,453) with its light-blue title strip, the sunken
// list frame and the title; the close and page icons when icons is true.
void draw_centre_popup_frame(const char* title, std::int16_t title_x, bool icons);
// Clears the list frame of the pop-up for a new page.
void clear_centre_popup_list();
// One row k (0..15) of a centre pop-up: centre index i (0-based), its mark
// and name; picked paints it yellow on light blue.
void draw_centre_popup_row(int k, int i, char mark, bool picked);
