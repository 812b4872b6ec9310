// Period selection: the year and month directories and the selected period.
// The tables themselves are declared in ui/state.h.
//
// Years are the entries of the program directory named 1981..2030; months
// are the directories "01".."12" of a year directory. Both lists are kept in
// ascending order. The selection is kept by value across rescans: a year or
// month whose directory has gone is no longer selected.
#pragma once

#include <cstdint>
#include <string>

// Refills year_list (ascending) and year_count; returns the number of years, 0..50.
std::int16_t scan_year_directories();
// Refills month_list (ascending, each month once) and month_count with the
// month directories of year; returns their number, 0..12.
std::int16_t scan_month_directories(std::int16_t year);
// The name read as a decimal number (leading blanks, an optional sign, the
// digits up to the first other character); 0 when it does not start with one.
std::int16_t parse_dir_name(const std::string& name);
// Orders the months of month_list ascending, each once.
void sort_month_list();
// The year list (49,85)-(125,225); a pick sets selected_year_index.
void pick_year();
// The month list of the selected year (169,85)-(245,227); a pick sets
// selected_month_index. Nothing happens while no year is selected.
void pick_month();
// The start-up choice: today's year and its last month directory.
void init_period_selection();
// Sets the period outright, as a pick of year and month would leave it with
// one-entry lists: year_list and month_list hold the year and the month, both
// selected, and current_centre is centre. A year of 0 leaves no year and no
// month selected (both lists empty); a month of 0 leaves the year selected
// and no month.
void select_period(int year, int month, int centre);
