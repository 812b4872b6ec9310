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

// ---- shared with the period bar's centre choice ----
// One row k (0..15) of a centre pop-up: centre index i (0-based), its mark
// and name; picked paints it yellow on light blue.
void draw_centre_popup_row(int k, int i, char mark, bool picked);
// The 16 rows from centre index first (0 or 16), each with mark(i).
void draw_centre_popup_page(std::int16_t first, char (*mark)(int i));
// Repaints row previous (-1 none) plainly and row next as picked.
void move_centre_popup_highlight(std::int16_t first, std::int16_t previous, std::int16_t next, char (*mark)(int i));

// How a centre pop-up "S T R E D I S K A" (381,185)-(549,453) behaves.
struct CentrePopupRules {
    char (*mark)(int i) = nullptr;      // the mark of centre index i at x 420
    bool (*pickable)(int i) = nullptr;  // a click on a row picks it only when true
    bool keys_page = false;             // Up and Down turn the page as the page icon does
    bool load_after_frame = false;      // the register is loaded once the frame stands, else first of all
    bool clear_key_on_close = false;    // last_key := 0 whenever the pop-up closes
};
// The pop-up over a saved screen area: a click on a pickable row shows it
// picked for 200 ms and returns the centre index 0..31; Esc, the right button
// or the close icon return -2, as does no memory for the saved area. The page
// icon turns between centres 1..16 and 17..32.
std::int16_t run_centre_popup(const CentrePopupRules& rules);
