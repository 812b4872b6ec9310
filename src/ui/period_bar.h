// The period bar of the second row and its pickers.
#pragma once

#include <cstdint>

// -1 nothing used, 5 year list opened, 6 month list opened, 7 centre pop-up opened.
std::int16_t handle_period_selectors(std::int16_t year_on, std::int16_t month_on, std::int16_t centre_on);
// 1..32, or -2 when cancelled.
std::int16_t choose_centre();
void draw_period_bar();
void draw_period_bar_all();
void draw_year_field();
void draw_month_field();
void draw_centre_field();
void draw_period_info_box();
