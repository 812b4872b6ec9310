#include "ui/state.h"

#include <cstdio>

std::int16_t mouse_x = 0, mouse_y = 0;
std::int16_t mouse_buttons = 0;
std::int16_t mouse_prev_buttons = 0;
std::uint16_t last_key = 0;
std::int16_t mouse_show_count = 0;
std::int16_t hint_context = 0;

std::string err_text1, err_text2, err_text3, err_func;
std::string note_text1, note_text2, note_text3, note_title;

void set_default_messages() {
    err_text1 = "Nedefinovana chyba.";
    err_text2 = "Neboli naplnene chybove premenne.";
    err_text3 = "Nedefinovana chyba.";
    err_func = "Main()";
    note_text1 = "Nedefinovany oznam.";
    note_text2 = "Neboli naplnene oznamove premenne.";
    note_text3 = "Cakajte prosim !";
    note_title = "Main()";
}

std::int16_t data_source = kSourceMonth;
char month_scope = 0;
char password_unlocked = 0;
std::int16_t frame_outer_outline = 1, frame_inner_outline = 1;
char memory_display_on = 0;
std::int16_t worker_scan_limit = 2016, workers_loaded = 2016;

std::int16_t year_list[kMaxYears] = {};
std::int16_t year_count = 0;
std::int16_t month_list[12] = {};
std::int16_t month_count = 0;
// With both indexes at -1 no period is selected until other code sets them.
std::int16_t selected_year_index = -1;
std::int16_t selected_month_index = -1;
std::int16_t current_centre = 1;

int selected_year() {
    // The count and the array size are both tested, so neither a stale index nor an oversized
    // count reads past the list. With year_count 3, index 3 gives 0.
    if (selected_year_index < 0 || selected_year_index >= year_count || selected_year_index >= kMaxYears) return 0;
    return year_list[selected_year_index];
}

int selected_month() {
    // A month counts only together with a valid year.
    if (selected_year() == 0) return 0;
    if (selected_month_index < 0 || selected_month_index >= month_count || selected_month_index >= 12) return 0;
    int m = month_list[selected_month_index];
    // A list entry outside 1..12 is treated as no selection, so it never reaches a directory name.
    return (m >= 1 && m <= 12) ? m : 0;
}

std::string two_digits(int value) {
    if (value >= 0 && value < 100) return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    char buf[16];
    if (value < 10)
        std::snprintf(buf, sizeof buf, "0%1d", value);
    else
        std::snprintf(buf, sizeof buf, "%2d", value);
    return buf;
}

std::string month_directory_of(int year, int month) {
    if (year >= 1000 && year <= 9999) {
        std::string dir(std::to_string(year));
        dir += '\\';
        return dir += two_digits(month);
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%4d\\%s", year, two_digits(month).c_str());
    return buf;
}

std::string month_directory() {
    int y = selected_year(), m = selected_month();
    if (y == 0 || m == 0) return "";
    return month_directory_of(y, m);
}

std::string month_file(const std::string& name) {
    std::string dir = month_directory();
    // Without this test the result would be a backslash and the name, a path from the root.
    if (dir.empty()) return "";
    return dir + "\\" + name;
}

std::string year_directory() {
    int y = selected_year();
    if (y == 0) return "";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", y);
    return buf;
}
