// The print control dialog "RIZENI TISKU" and the print run of worksheets.
#pragma once

#include <cstdint>
#include <string>

#include "ui/rect.h"

// Runs the dialog and, after START, the print run. w: list position of the
// current worker; locked: scope fixed to him, pause box inactive; preloaded:
// month_records and code_sums already hold his month (printed as they are).
void tlactab(std::int16_t locked, std::int16_t w, std::int16_t preloaded);
// Loads worker w's block of the centre record file of the selected month
// into month_records and his code sums into code_sums; 1, or -1 when the
// centre record file cannot be opened or does not hold his block whole
// (month_records and code_sums unchanged). It shows nothing: a run counts the
// workers left out and tells the operator once (report_workers_left_out).
std::int16_t edit_sx(std::int16_t w);
// Before a print or export run reads the centre record file of the selected
// month and current_centre: a missing file is built from the passage file as
// opening a worker's records builds it (vytv_copy_sx, with its own boxes); a
// file that is there is never rebuilt here, as it may hold the operator's
// corrections. 1 when the file was there, 2 when it has been built, -1 when
// it is not there.
std::int16_t provide_centre_record_file();
// The one box of a run that left out count workers (nothing when 0).
void report_workers_left_out(int count);
// Repaints the check boxes and the file name of the dialog whose frame starts
// at (x, y).
void draw_print_control_toggles(std::int16_t x, std::int16_t y, std::int16_t x2, std::int16_t y2);

// The window that the print control and the DBF export dialog share:
// the raised panel (240,200)-(540,330) with its blue title bar and the title
// in yellow from (title_x, 208); and, drawn in the current colour, its three
// group boxes (the toggles, the scope and the file name).
void draw_output_dialog_window(int title_x, const char* title);
void draw_output_dialog_boxes();

// Default job file names: one worker ("t0001234.txt", from the whole
// personal number) and the whole centre ("ts3.txt").
std::string worker_job_file_name(std::int32_t personal_number);
std::string centre_job_file_name(int centre);

// The job file's name field of the print control and the DBF export dialogs.
inline constexpr Rect kJobNameField{380, 298, 485, 318};
// Edits the job file's name in its field: the field cleared to white, the
// name typed there (kJobFileNameLen characters at most) and kept by
// set_output_job_name.
void edit_job_name_field();
