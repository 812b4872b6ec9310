// Program-wide state of the shell and user interface: the input state, the
// message variables of the boxes, the period selection and the switches that
// the logic shares with the screens (the screens' own switches are in
// screens/ui/screen_state.h).
#pragma once

#include <cstdint>
#include <string>

// ---- input state (written by poll_events) ----
extern std::int16_t mouse_x, mouse_y;
extern std::int16_t mouse_buttons;       // 0 none, 1 left, 2 right or Esc, 3 both
extern std::int16_t mouse_prev_buttons;  // as the consumers left it when the poll began
extern std::uint16_t last_key;           // BIOS code; stays until a consumer clears it
extern std::int16_t mouse_show_count;
extern std::int16_t hint_context;        // number of the open screen, selects hover hints

// ---- message variables ----
extern std::string err_text1, err_text2, err_text3, err_func;
extern std::string note_text1, note_text2, note_text3, note_title;
// Fills the eight message variables with their default texts.
void set_default_messages();

// ---- shared switches ----
// Where the registers and settings are read and written (data_source):
// the program directory's files, or the selected month's copies as the
// register screens and the worker list choose them, or as the monthly closing
// opens them (its worker file edits stay with the program directory's file).
constexpr std::int16_t kSourceProgramDir = -1;
constexpr std::int16_t kSourceMonth = 55;
constexpr std::int16_t kSourceClosing = 1;
extern std::int16_t data_source;     // one of the three above
extern char month_scope;             // 'U' month mode, 0 register mode
extern char password_unlocked;       // 'U' while the open screen's lock is open
extern std::int16_t frame_outer_outline, frame_inner_outline;
extern char memory_display_on;
extern std::int16_t worker_scan_limit, workers_loaded;

// ---- period selection ----
constexpr int kMaxYears = 50;
extern std::int16_t year_list[kMaxYears];
extern std::int16_t year_count;
extern std::int16_t month_list[12];
extern std::int16_t month_count;
extern std::int16_t selected_year_index;   // -1 when none
extern std::int16_t selected_month_index;  // -1 when none
constexpr int kCentres = 32;               // centres 1..32
extern std::int16_t current_centre;        // 1..32

// The selected year and month, 0 when none is selected.
int selected_year();
int selected_month();
// The month directory of the selected period ("2026\12", "2026\05"), or ""
// while no year or no month is selected: there is then no month directory.
std::string month_directory();
// A file of the selected month directory ("2026\12\s01.DAT"), or "" when none.
std::string month_file(const std::string& name);
// The month directory of any year and month.
std::string month_directory_of(int year, int month);
// The year directory of the selected year ("2026"), or "" when none.
std::string year_directory();
// Two digits of a month or centre in a file name: "0%1d" below 10, else "%2d".
std::string two_digits(int value);
