// Placeholder period selection and period bar; replaced by the period code.
#include "ui/period.h"
#include "ui/period_bar.h"

// These bodies leave the lists and the selection untouched; both scans report zero entries.
std::int16_t scan_year_directories() { return 0; }
std::int16_t scan_month_directories(std::int16_t) { return 0; }
std::int16_t parse_dir_name(const std::string&) { return 0; }
void sort_month_list() {}
void pick_year() {}
void pick_month() {}
void init_period_selection() {}
// Answers that no selector was used, and choose_centre below answers as if cancelled, so neither
// reports a value picked.
std::int16_t handle_period_selectors(std::int16_t, std::int16_t, std::int16_t) { return -1; }
std::int16_t choose_centre() { return -2; }
void draw_period_bar() {}
void draw_period_bar_all() {}
void draw_year_field() {}
void draw_month_field() {}
void draw_centre_field() {}
void draw_period_info_box() {}
