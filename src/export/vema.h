// The VEMA payroll files of one worker: every evaluation of a worker's month
// rewrites his import file in the "vema" directory of the month directory,
// from memory only (month_records, code_table_copy, worker_table,
// worker_settings and worker_sums as the evaluation left them).
//
// File name: "vm", the centre in two digits and the list position + 1 in
// decimal, extension ".dat": centre 3, position 16 is "2026\12\vema\vm0317.dat".
// The program always creates these names in lower case, so on a file
// system that tells the cases apart one worker never ends up with two files
// that the centre file would both take. Every lookup (the month directory,
// the "vema" directory, an existing file) goes through the platform's
// case-insensitive resolution, so a directory or file made earlier in
// another case is found and reused.
//
// Content (text, every line ends CR LF, no end mark), in this order:
//   "*f64" CR LF CR LF, the runs of code 2 ("100"), then of code 3 ("108");
//   "*f60" CR LF CR LF, the runs of code 5, then the month totals of codes
//     7 ("71"), 8 ("46"), 12 ("76"), 6 ("77") and 13 ("75"), each only when
//     not zero;
//   "*f13" CR LF CR LF, the runs of code 11;
//   only for a month balance above zero: "*f50" CR LF CR LF and its line.
// A run spans the days of consecutive arrivals whose departure carries the
// run's code: a day without worked minutes extends the open run, a day with
// minutes starts a run of its own; the run's minutes are those of its first
// day.
//
// Hours and minutes (HM) are m / 60, a point and m % 60 in two digits; a
// negative value is written with one minus sign before the hours and the
// minutes as an absolute value (-90 minutes: "-1.30", -30: "-0.30").
#pragma once

#include <cstdint>
#include <string>

// Path of the per-worker file of list position `position` (0-based) of any
// year, month and centre, and of the selected month and current_centre (""
// while no month is selected).
std::string vema_worker_file_path_of(int year, int month, int centre, int position);
std::string vema_worker_file_path(int position);

// Rewrites the file of the worker at list position worker_index (0..498).
// Nothing is written when no month is selected, the month directory is
// missing, or the position is out of range. The file is written whole through
// a temporary beside it, so a failed write leaves the previous file as it was
// and never a part of a file; no message is shown.
void write_vema_worker_file(std::int16_t worker_index);

// The file's content for the worker at list position w, as written.
std::string vema_worker_file_text(std::int16_t w);

// ---- the line writers: each appends one complete line (fields, CR LF) for
// the worker at list position w to out. Days are the days of the selected
// month; minutes are signed.
void write_vema_f64_line_100(std::string& out, std::int16_t w, int first_day, int last_day, int minutes);
void write_vema_f64_line_108(std::string& out, std::int16_t w, int first_day, int last_day, int minutes);
void write_vema_f60_line_4(std::string& out, std::int16_t w, int first_day, int last_day, int minutes, int shift);
void write_vema_f60_total_71(std::string& out, std::int16_t w, int minutes);
void write_vema_f60_total_46(std::string& out, std::int16_t w, int minutes);
void write_vema_f60_total_76(std::string& out, std::int16_t w, int minutes);
void write_vema_f60_total_77(std::string& out, std::int16_t w, int minutes);
void write_vema_f60_total_75(std::string& out, std::int16_t w, int minutes);
void write_vema_f13_line(std::string& out, std::int16_t w, int first_day, int last_day);
// The head "*f50" CR LF CR LF and its line, with the balance of
// worker_sums[w]; nothing for a balance of 0 or less.
void write_vema_f50_section(std::string& out, std::int16_t w);

// ---- field forms ----
// HM: 480 -> "8.00", 65 -> "1.05", -90 -> "-1.30".
std::string vema_hours_minutes(int minutes);
// N: the surname and the first name, each up to its first blank, in quotes.
std::string vema_worker_name(std::int16_t w);
