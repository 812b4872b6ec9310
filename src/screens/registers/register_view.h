// What the view-only register screens ("STREDISKA", "STANICE") and the
// register pop-ups (centre and station pickers, the centre help and the
// period bar's centre choice) have in common: the screen frame with its title
// band and source icon, the screen loop, the pop-up frame and its rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The raised grey frame (25,117)-(610,452), the sunken light-blue title band
// (30,145)-(605,184) with the title in the triplex font, the black double
// line under the column heads, the stop icon and the source icon of the
// second row.
void draw_register_view_frame(const char* title, int title_x);
// The source icon at (566,66): pressed while the month copy is shown
// (data_source not -1), raised for the program directory's register.
void draw_register_source_icon();
// The loop of a view-only register screen, one pass each: clock, poll, the
// year and month selectors while the month copy is shown, and the source icon
// that toggles data_source between kSourceProgramDir and kSourceMonth;
// reload() loads and redraws the rows after each. Returns when the operator leaves (right button, Esc or the
// stop icon), with the button and the key cleared.
void run_register_view(const std::function<void()>& reload);

// ---- the register pop-ups (381,185)-(549,453) ----
// The raised frame, the light-blue title strip, the sunken list frame and the
// yellow title at title_x; the page icon and close icon when icons is true.
void draw_register_popup_frame(const char* title, int title_x, bool icons);
// Clears the list frame for a new page.
void clear_register_popup_list();
// Row k (0..15): "%2d -" of number at x 390, the mark at x 420, the name at
// x 435, a dark-grey line under it; picked paints it yellow on light blue.
void draw_register_popup_row(int k, int number, char mark, const std::string& name, bool picked);
// The row 0..15 under the pointer of a click inside the list.
std::int16_t register_popup_row_at(int y);
