// The worker list "PRACOVNICI": the workers of one centre as the month's
// copy of the worker file lists them, 16 rows a page, with the chip code or
// the station mask of each, a count box and a search bar by first name,
// surname or evidence number. From it the individual settings of the
// centre's workers are opened. Nothing is edited or written here.
#pragma once

#include <cstdint>

// The list's switches and its search (worker_list_mode, list_centre,
// list_top, the patterns and the last hit) live in screens/ui/screen_state.h.

// Runs the screen until the operator leaves it (the screen always starts on
// its first page).
void show_worker_list(std::int16_t first_row);

void draw_worker_screen();
void draw_worker_rows(std::int32_t top, std::int16_t view);
void draw_worker_marks(std::int32_t top);
void draw_worker_code_column(std::int32_t top, std::int16_t view);
void draw_worker_count();
void draw_worker_filters();

// One pass of the search bar.
void handle_worker_search_bar();
// The "hladaj" icon: the next hit, -1 when there is none, -5 when the icon
// was not clicked.
std::int16_t search_next_worker(std::int16_t from);
// The first list position >= from (up to 499) that matches, or -1.
std::int16_t find_worker_by_first_name(std::int16_t from);
std::int16_t find_worker_by_surname(std::int16_t from);
std::int16_t find_worker_by_number(std::int16_t from);
