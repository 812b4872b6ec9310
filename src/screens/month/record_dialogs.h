// The record editor's small dialogs, drawn in the record's own row, and its
// two pop-up menus at the right of the screen: worked and excused time
// typed by hand, the record dialog with the code and station menus, and the
// split of a multi-shift worker's shift.
//
// All of them work on month_records and take the page top and the cursor
// (record indexes); the cursor's row is cursor - top. A value that is taken
// sets records_modified to 'U'; the editor evaluates afterwards.
#pragma once

#include <cstdint>

// Tab: worked, then excused time of the cursor record.
void edit_worked_excused(std::int16_t top, std::int16_t cursor);

// Enter: day (PC records only), time, code menu, station menu (not for
// station 16); the split dialog for a split-marked departure inside a day.
// -1 when cancelled before anything was kept, else 1.
std::int16_t edit_record(std::int16_t top, std::int16_t cursor);

// The code menu "NABIDKA KODU": frame, the 24 lines from entry first, and the
// loop (1 Enter/Tab, 2 Shift-Tab, -1 Esc or the right button).
void draw_code_menu_frame();
void draw_code_menu(std::int16_t first, std::int16_t selected);
std::int16_t choose_code(std::int16_t top, std::int16_t cursor);

// The station menu "NABIDKA STANOVIST" (17 lines, the last one the PC).
void draw_station_menu_frame();
void draw_station_menu(std::int16_t selected);
std::int16_t choose_station(std::int16_t top, std::int16_t cursor);

// The split dialog "PARAMETRE DELENI".
void draw_split_frame();

// 1 when record k stands at a day boundary: the record before it lies on
// another day and is a departure, or record k is a departure and the record
// after it lies on another day.
bool record_at_day_boundary(std::int16_t k);

// The list part of the shift split (key D): the pair around the cursor gets
// the split marks and two new records (a departure 16 under the cursor and
// an arrival 15 after it) are put between its arrival and departure; cursor
// moves to the new departure. month and year are the selected ones.
// false (nothing changed) where the pair has no place in month_records.
bool split_shift_pair(std::int16_t month, std::int16_t year, std::int16_t& cursor);
// Undoes split_shift_pair after a cancelled split dialog: the two new records
// removed, the cursor one up, the marks of the records at and after it cleared.
void undo_shift_split(std::int16_t& cursor);

// Applies the split parameters to the split departure at k: split day, split
// time in minutes (limited to 1440), the shifts of the two parts.
void apply_split(std::int16_t k, std::int16_t split_day, std::int16_t split_time, std::int16_t shift_up,
                 std::int16_t shift_down);
