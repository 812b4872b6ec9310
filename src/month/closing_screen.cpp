/*
 * Computes a 16-bit absolute value; the entry function returns 0, and the loop and drawing
 * functions return without touching any state.
 */
#include "month/closing_screen.h"

std::int16_t get_abs(std::int16_t v) { return static_cast<std::int16_t>(v < 0 ? -v : v); }
std::int16_t enter_monthly_closing() { return 0; }
void run_closing_loop() {}
void draw_worker_list_frame() {}
void draw_worker_list_page(std::int16_t, std::int16_t) {}
void move_worker_highlight(std::int16_t, std::int16_t, std::int16_t) {}
void draw_sums_panel() {}
void draw_sums_values(std::int16_t) {}
