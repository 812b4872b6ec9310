// The worker's monthly worksheet "Pracovni list zamestnance": header, day
// table, totals, summary block with its rows, signatures and the settings
// block, 125 columns of plain text sent through print_char.
#pragma once

#include <cstdint>
#include <string>

// Values the day table leaves for the summary rows.
extern std::int16_t sheet_balance_total;  // sum of the balances printed on the day lines
extern std::int16_t sheet_holiday_lines;  // day lines whose day is a holiday
extern std::int16_t sheet_weekend_total;  // Saturdays and Sundays, set by their rows

// Prints the sheet of list position w; 1, or -1 after an output failure
// (the job file is then dropped and output_control.fd is -1).
// While a WorksheetRun lives (a print run), the sheets read the centre
// register once, on the first sheet, instead of before every sheet.
class WorksheetRun {
public:
    WorksheetRun();
    ~WorksheetRun();
    WorksheetRun(const WorksheetRun&) = delete;
    WorksheetRun& operator=(const WorksheetRun&) = delete;
};

std::int16_t print_worksheet(std::int16_t w);

// ---- summary rows: printed from column 60, no line end; -1 on an output
// failure, else 1 (0 for the Absence_Z row) ----
std::int16_t print_row_workdays(std::int16_t w);
std::int16_t print_row_absence_z(std::int16_t w);
std::int16_t print_row_saturdays(std::int16_t w);
std::int16_t print_row_sundays(std::int16_t w);
std::int16_t print_row_holidays_o(std::int16_t w);
std::int16_t print_row_holidays_z(std::int16_t w);
std::int16_t print_row_overtime(std::int16_t w);
std::int16_t print_row_summary_title(std::int16_t w);
std::int16_t print_row_working_days(std::int16_t w);
std::int16_t print_fund_and_holidays(std::int16_t w);
std::int16_t print_row_worked_excused(std::int16_t w);
std::int16_t print_row_carry_in(std::int16_t w);
std::int16_t print_row_carry_out(std::int16_t w);
std::int16_t print_row_balance_correction(std::int16_t w);

std::int16_t abs_value_sheet(std::int16_t v);

// ---- the computations behind the rows (no output) ----
struct shift_columns {
    std::int16_t c1 = 0, c2 = 0, c3 = 0;
    bool operator==(const shift_columns&) const = default;
};
// The split of record m into the night window 22:00..06:00 of a single-shift
// worker: d1 and d3 are what columns 1 and 3 gain.
void split_night_minutes(std::int16_t m, std::int16_t weekday, std::int16_t& d1, std::int16_t& d3);
// The columns of the rows by number (0, 2, 3, 4, 5, 6) for worker w.
shift_columns sheet_row_columns(int row, std::int16_t w);
// Working days of the selected month (no holiday, no weekend).
std::int16_t sheet_working_days();

// Duration form of the sheet: hours right-aligned in hours_width, ':', two
// minute digits; -59..-1 as a minus before 0 hours ("-0:30").
std::string sheet_duration(int value, int hours_width);
