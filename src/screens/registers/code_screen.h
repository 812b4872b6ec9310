// The screen "KODY DOCHAZKY" (the attendance codes: terminal and PC codes
// with their evaluation attributes) and the code picker of the passage
// browser's code filter.
#pragma once

#include <cstdint>

// The screen of the register menu item "Dochazkove kody". Starts on the
// month copy (view only); attributes and PC code names are edited on the
// program directory's files after the lock is opened, and written to
// "KODYDPC.DAT" after a question.
void edit_attendance_codes();
// The list rows of the table code_screen_table names (0 terminal codes,
// 5 PC codes), from entry first of that table (always 0).
void draw_code_list(std::int16_t first);
// One pass of cell editing (only while the lock is open): the clicked cell.
void edit_code_cell();
// The pop-up of the 24 terminal codes (table 0); the 0-based index of the
// clicked code, or -2 when cancelled or when there is no memory for it.
std::int16_t pick_attendance_code(std::int16_t table);
// The rows of the picker.
void draw_code_popup_rows(std::int16_t table);
