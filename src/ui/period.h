// Period selection: the year and month directories and the selected period.
// The tables themselves are declared in ui/state.h.
#pragma once

#include <cstdint>
#include <string>

std::int16_t scan_year_directories();
std::int16_t scan_month_directories(std::int16_t year);
std::int16_t parse_dir_name(const std::string& name);
void sort_month_list();
void pick_year();
void pick_month();
// The start-up choice: today's year and its last month directory.
void init_period_selection();
