// The passage browser: the raw passages of the selected month, 16 to a page,
// with the worker's evidence number and name beside each, narrowed by
// filters (ordinal number, first name, surname, day, station, attendance
// code, centre). It reads the month's passage file through the passage
// module and writes nothing but its own list "TMP.TMP" in the current
// directory (normal attribute): the passages that pass the filters, in
// passage-file order, as 9-byte passage records.
#pragma once

#include <cstdint>
#include <string>

#include "month/passages.h"

inline constexpr const char* kBrowserListFile = "TMP.TMP";
constexpr int kBrowserRows = 16;

// The filters. The centre filter is always active; the others are on while
// their flag is set. The name texts keep their characters when switched off.
struct browser_filter_state {
    bool station_on = false;
    std::int16_t station = 0;  // station index 0..15
    bool ordinal_on = false;
    std::int16_t ordinal_number = 0;  // 1..2016
    bool code_on = false;
    std::int16_t code = 0;  // index 0..23 of the terminal codes (code number = index + 1)
    bool day_on = false;
    std::int16_t day = 0;  // 1..31
    bool surname_on = false;
    char surname[17] = "                ";  // 16 positions
    bool first_name_on = false;
    char first_name[13] = "            ";  // 12 positions
    std::int16_t centre = 0;  // 1..32
};
extern browser_filter_state browser_filter;
// Records in the list file.
extern std::int32_t browser_total;
// The index of the first list record shown is list_top, which the browser
// shares with the worker list (screens/ui/screen_state.h).

// The browse action of the main icon bar: the start button, then the browser
// until the operator leaves.
void run_browse_screen();
// The browser screen and its loop (workers of current_centre, the selected
// month's passage file).
void browse_mz_records();
// (Re)writes "TMP.TMP" from the open passage file and returns its handle,
// or -1 (no passage at all, or the list cannot be written or reopened).
std::int16_t build_filtered_passages();
// The same from an open passage file of record_count records (the browser
// passes its own file and mz_record_count).
std::int16_t build_filtered_list(int mz_handle, std::int32_t record_count);
// One click on a filter box; 1 to go on, -1 to end the browser.
std::int16_t edit_browser_filter(std::int16_t handle);
void draw_browser_filter();
void draw_mz_page(std::int32_t first, std::int16_t handle);
void draw_mz_counters();
// The text read as a signed decimal number (leading blanks skipped; 0 when
// it does not start with a number).
std::int32_t text_to_number(const std::string& text);

// ---- the filter rule (the list builder and the tests) ----
// True when the passage passes every active filter and belongs to a worker
// of worker_table (the workers of the centre filter's centre).
bool passage_passes_filters(const mz_entry& e);
// The position in worker_table of the worker with this ordinal number, or -1.
int browser_worker_position(int ordinal_number);
// True when name starts with the filter text: the text counts up to its
// first blank after the first position, or all width positions without one;
// letter case counts.
bool name_starts_with_filter(const char* name, const char* filter, int width);
