// The small record tests that the stages of the evaluation share. Internal to
// the engine: the neighbours of a record, its code's attributes and the
// calendar of its day, all safe for any index, code byte and day byte.
#pragma once

#include <cstdint>

#include "month/centre_records.h"
#include "month/sums.h"
#include "registers/codes.h"
#include "settings/fund.h"
#include "settings/idsety.h"

namespace eval_terms {

constexpr int kLast = kMonthRecords - 1;  // 619

// Values are signed 16-bit minutes: every stored result wraps as it did in
// the files.
inline std::int16_t w16(int v) { return static_cast<std::int16_t>(v); }

inline sx_entry& rec(int i) { return month_records[i]; }

inline const code_entry& code_entry_of(int i) { return code_of(month_records[i].code); }
inline char kind_of(int i) { return code_entry_of(i).kind; }
inline bool is_arrival(int i) { return i >= 0 && i <= kLast && kind_of(i) == 'P'; }
inline bool is_departure(int i) { return i >= 0 && i <= kLast && kind_of(i) == 'O'; }
inline char class_of(int i) {
    if (i < 0 || i > kLast) return '-';
    return code_entry_of(i).excuse_class;
}
inline std::int16_t number_of(int i) { return code_entry_of(i).number; }
inline bool is_split(int i) { return month_records[i].split_mark == 'D'; }

inline int raw_time(int i) { return month_records[i].hour * 60 + month_records[i].minute; }

// Same day / another day, false when the neighbour does not exist.
inline bool same_day(int i, int j) {
    if (i < 0 || j < 0 || i > kLast || j > kLast) return false;
    return month_records[i].day == month_records[j].day;
}
inline bool other_day(int i, int j) {
    if (i < 0 || j < 0 || i > kLast || j > kLast) return false;
    return month_records[i].day != month_records[j].day;
}
// The record after lies on another day (record 619 has none after it).
inline bool is_last_of_day(int i) { return other_day(i, i + 1); }
// Record 0, or the record before lies on another day.
inline bool is_first_of_day(int i) { return i == 0 || other_day(i, i - 1); }

inline bool is_single_shift(const settings_entry& s) { return s.shift_len2 == 0 && s.shift_len3 == 0; }
// The length of shift k; a shift number other than 2 or 3 counts as 1.
inline std::int16_t shift_length(const settings_entry& s, int k) {
    return k == 2 ? s.shift_len2 : k == 3 ? s.shift_len3 : s.shift_len1;
}

// Calendar of a record's day in the selected month. A day byte outside 1..31
// (a damaged or typed record) is never a holiday: the holiday grid is never
// read outside its 31 days.
inline bool is_holiday_day(int day) { return day >= 1 && day <= 31 && is_holiday(static_cast<std::int16_t>(day - 1)) == 1; }
inline bool is_weekend_day(int day) {
    const std::int16_t wd = get_day_of_week(static_cast<std::int16_t>(day));
    return wd == 0 || wd == 6;
}

inline bool valid_worker(int w) { return w >= 0 && w < kSumsWorkers; }

}  // namespace eval_terms
