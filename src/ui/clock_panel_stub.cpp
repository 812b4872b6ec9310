// Placeholder clock panel; replaced by the clock widget.
#include "ui/clock_panel.h"

std::int16_t get_date_time_part(std::int16_t) { return -1; }
void draw_date_time_panel() {}
void update_clock() {}
