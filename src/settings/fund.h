// Fund of working time and the holiday calendar of the selected year: the
// files "FPD.DAT" (weekday of 1 January and the standard monthly funds),
// "FPD5.DAT" (the four alternative funds) and "SVATKY.DAT" (12 x 31 holiday
// marks) in the year directory, their image fund_calendar, the fund-type rule
// and the calendar functions of the selected month.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kFpdFileSize = 26;
constexpr int kFpd5FileSize = 96;
constexpr int kSvatkyFileSize = 372;

struct fund_calendar_record {
    std::int16_t first_weekday = 0;    // weekday of 1 January: 0 Sunday .. 6 Saturday
    std::int16_t fund[12] = {};        // standard fund ("FPD-1") of month m at [m - 1], minutes
    std::int16_t alt_fund[4][12] = {}; // "FOND-2".."FOND-5": fund k of month m at [k - 2][m - 1]
    char holidays[12][31] = {};        // day d of month m at [m - 1][d - 1]: 'x' holiday, ' ' not
};

// The year last loaded (no year is stored with it).
extern fund_calendar_record fund_calendar;

// 1 when "FPD.DAT" and "FPD5.DAT" of the selected year were read, else -1.
// A missing "FPD5.DAT" rewrites both files (the alternative funds zero) and
// gives -1, so the next load succeeds; one that is there but cannot be
// opened is reported as unreadable and left as it is. The holidays are not
// touched.
std::int16_t load_fund_files();
// Writes first_weekday, fund and alt_fund into the year's two files.
void save_fund_files();
// 1 when "SVATKY.DAT" of the selected year was read into holidays, else -1.
std::int16_t load_holiday_file();
void save_holiday_file();

void clear_fund_months();  // first_weekday and the 12 funds := 0
void clear_alt_funds();    // the 48 alternative funds := 0
void clear_holidays();     // the 372 marks := ' '

// 1 when day day0 (0-based) of the selected month is marked 'x', else -1.
// Without a selected month, or with day0 outside 0..30, -1.
std::int16_t is_holiday(std::int16_t day0);
// Weekday 0 (Sunday) .. 6 (Saturday) of day `day` (1-based) of the selected
// month of the selected year, counted from first_weekday; -1 when no month is
// selected.
std::int16_t get_day_of_week(std::int16_t day);
// Days of month 1..12 of year; every year divisible by 4 is a leap year.
// A month outside 1..12 gives 0.
std::int16_t get_days_in_month(std::int16_t year, std::int16_t month);

// Fund-type rule: the fund of working time of fund type 1..5 for month 1..12
// from fund_calendar: type 1 the standard fund, types 2..5 the alternative
// funds. A type outside 1..5 (a damaged settings record) gives the standard
// fund; a month outside 1..12 gives 0.
std::int16_t month_fund_of_type(int type, int month);
// true for the fund types the editors offer (1..5).
inline bool is_valid_fund_type(int type) { return type >= 1 && type <= 5; }

// ---- file images (loaders, writers, demo generator, tests) ----
std::vector<std::uint8_t> encode_fpd_file(const fund_calendar_record& fc);     // 26 bytes
std::vector<std::uint8_t> encode_fpd5_file(const fund_calendar_record& fc);    // 96 bytes
std::vector<std::uint8_t> encode_svatky_file(const fund_calendar_record& fc);  // 372 bytes
