// The monthly closing screen: the hub of a centre's month. The list of the
// centre's workers with their settings kind and closing state, the large
// panel of the current worker's individual settings and the panel of his
// basic sums. From here the record editor, the settings editor, closing and
// reopening the centre, printing and exporting are reached. The worker list
// also opens it on the program-directory settings (worker_list_mode 5).
#pragma once

#include <cstdint>

// Loads and draws the screen and runs it until the operator leaves; the
// result is not used by the callers.
std::int16_t enter_monthly_closing();
// The screen's loop.
void run_closing_loop();

// The worker list panel.
void draw_worker_list_frame();
void draw_worker_list_page(std::int16_t top, std::int16_t current);
void move_worker_highlight(std::int16_t top, std::int16_t current, std::int16_t previous);

// The basic sums panel (month mode only).
void draw_sums_panel();
void draw_sums_values(std::int16_t index);

// |v|.
std::int16_t get_abs(std::int16_t v);
