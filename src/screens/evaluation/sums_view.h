// The record editor's sums line and code-sums window, drawn from the results
// of the month sums (they only read worker_sums, code_sums, worker_settings
// and the working copy of the codes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the sums line shows.
struct sums_line_values {
    std::int16_t worked_days = 0;
    std::int16_t month_fund = 0;
    std::int16_t total = 0;    // |worked| + |excused|
    std::int16_t worked = 0;
    std::int16_t excused = 0;
    std::int16_t balance = 0;  // including the carried balance
    std::int16_t carried_balance = 0;
    std::int16_t check = 0;    // total - month fund - the month's own balance; 0 draws white
};

// The values of the worker's stored line of worker_sums.
sums_line_values sums_line_of(std::int16_t w);

// One text of the sums line and its x (all at y = 440).
struct sums_line_text {
    int x;
    std::string text;
};
std::vector<sums_line_text> sums_line_texts(const sums_line_values& v);

// Hours and minutes of the balance columns: "%4d:%2d" with the minutes
// without sign, "  -0:%2d" for -59..-1, a blank tens-of-minutes digit as '0'.
std::string format_balance_column(std::int16_t minutes);
// A code's sum in the code-sums window: "%4ddni" for the days of code 2
// (slot 1), "%4d:%2d" hours and minutes (tens digit '0' when blank) otherwise.
std::string format_code_sum(int slot, std::int16_t value);

// Draws the sums line (98,437)-(465,454) from the stored line of worker w:
// white with black text when the check value is 0, red with yellow text
// otherwise.
void draw_month_sums(std::int16_t w);
void draw_sums_line(const sums_line_values& v);

// Draws the code-sums window (20,129)-(465,435) with the 48 codes in three
// columns; draw_code_sums_window only draws, show_code_sums then waits for
// one key from the keyboard (mouse buttons do not close it). The window is
// left on the screen: the record editor redraws its page.
void draw_code_sums_window();
void show_code_sums();

