// The editor of the selected year's fund of working time and state holidays
// (register menu "Fond prac.doby"): the weekday of 1 January, the twelve
// standard monthly funds, the four alternative funds of each month and the
// holiday grid, all in fund_calendar. Changes need the password lock; on
// leaving with changes the operator decides whether the year's three files
// are written. The editor's own loop does not run the clock.
#pragma once

#include <cstdint>
#include <string>

// The screen; returns when the operator leaves.
void edit_fund_calendar();

// ---- drawing ----
void draw_fund_screen();
// The weekday cell and the twelve month cells, row (-1 weekday, 0..11 the
// months, 12 the stop icon) picked.
void draw_fund_column(std::int16_t row);
void draw_holiday_grid();
void draw_holiday_cell(std::int16_t day0, std::int16_t month0, std::int16_t fill);
void draw_alt_fund_grid();
// The weekday pop-up's seven rows, row selected picked.
void draw_weekday_list(std::int16_t selected);

// One pass of the alternative-fund grid: a left click on a cell while the
// lock is open edits it; 55 when a value was accepted, else 0.
std::int16_t edit_alt_fund_cell();

// The integer value of the text's leading number (blanks skipped, optional
// sign, up to the first other character; 0 when there is none).
std::int16_t parse_int(const std::string& text);
// Minutes as the editor shows them, "%3d:%2d" (485 gives "  8: 5").
std::string fund_time_text(std::int16_t minutes);
// A typed time: the hours before the first ':' times 60 plus the minutes
// after it (the sign belongs to the hours only); "8" alone gives 480. The
// result is not cut to 16 bits: the editor keeps the old value for one that
// does not fit.
int typed_fund_minutes(const std::string& text);
