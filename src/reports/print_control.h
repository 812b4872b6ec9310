// The print control dialog "RIZENI TISKU" and the print run of worksheets.
#pragma once

#include <cstdint>
#include <string>

// Runs the dialog and, after START, the print run. w: list position of the
// current worker; locked: scope fixed to him, pause box inactive; preloaded:
// month_records and code_sums already hold his month (printed as they are).
void tlactab(std::int16_t locked, std::int16_t w, std::int16_t preloaded);
// Loads worker w's block of the centre record file of the selected month
// into month_records and his code sums into code_sums; 1, or -1 after the
// error box when the centre record file cannot be opened.
std::int16_t edit_sx(std::int16_t w);
// Repaints the check boxes and the file name of the dialog whose frame starts
// at (x, y).
void draw_print_control_toggles(std::int16_t x, std::int16_t y, std::int16_t x2, std::int16_t y2);

// Default job file names: one worker ("t0001234.txt", from the whole
// personal number) and the whole centre ("ts3.txt").
std::string worker_job_file_name(std::int32_t personal_number);
std::string centre_job_file_name(int centre);
