// The period bar of the second row and its pickers, and the period info box
// of the top panel.
#pragma once

#include <cstdint>

// Reacts to R/r (year), M/m (month), S/s (centre) and to clicks on the
// fields of the selectors passed as 1. Returns -1 when nothing was used, else
// 5 (year list opened), 6 (month list opened) or 7 (centre pop-up opened),
// whether or not a value was picked. A year or month pick reloads the
// closing state of the new period.
std::int16_t handle_period_selectors(std::int16_t year_on, std::int16_t month_on, std::int16_t centre_on);
// The centre pop-up: 1..32, or -2 when cancelled or when there is no memory
// to save the screen under it. Only centres in use ('Z') can be picked.
std::int16_t choose_centre();
// The whole bar; the year and month are left out while the worker list is
// open on the program-directory settings (worker_list_mode 5 or list_centre
// not 0) unless data_source > 0.
void draw_period_bar();
// The whole bar with all three fields.
void draw_period_bar_all();
void draw_year_field();
void draw_month_field();
// White with black text, or red with yellow text for a closed centre while
// the monthly closing screen runs (closing_highlight not 0).
void draw_centre_field();
void draw_period_info_box();
// The pages of the centre pop-up (first index 0 or 16) and its picked row.
void draw_centre_page(std::int16_t first);
void move_centre_highlight(std::int16_t first, std::int16_t previous, std::int16_t next);

// The second rows of the worker list and of the individual settings: the
// period bar with all three fields, the settings icon, the page arrows and
// the stop icon.
void draw_worker_list_toolbar();
void draw_individual_settings_toolbar();
