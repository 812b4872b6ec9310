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

// What the stages ask of every record's code and day, looked up once per
// evaluation.
struct record_view {
    // One byte of facts a record (the bits below): its code's kind, excuse
    // class and number, and whether the record after / before lies on another
    // day (record 0 is the first of its day, record 619 never the last). The
    // code and day fields do not change while the stages run, and every
    // stage asks. Record i's byte is facts[i + 1]; the bytes of records -1
    // and 620 are 0, a missing record (see fact_row).
    std::uint8_t facts[kMonthRecords + 2];
    // The weekend and holiday answers of each record's day and of the day
    // before it, for the records up to one past the walk's end.
    std::uint8_t day_fact[kMonthRecords];
    signed char weekend[256];  // -1 not asked yet, else 0 / 1
    signed char holiday[256];
    // The last record the walks must visit: every record after it is an
    // untouched empty record (code, day and time 0, no lock, no split) between
    // empty neighbours, on which every stage has the same known effect (shift
    // 0, worked, excused and balance 0, mark 'E'); the stages write that
    // directly instead of walking the rest of the block.
    int end;
};

// Bits of record_view::fact.
enum : std::uint8_t {
    kArrival = 1,      // kind 'P'
    kDeparture = 2,    // kind 'O'
    kClassZ = 4,       // excuse class 'Z'
    kClassS = 8,       // excuse class 'S'
    kNumber2 = 16,     // the code's number is 2
    kLastOfDay = 32,   // as last_of_day
    kFirstOfDay = 64,  // as first_of_day
    kDayEdge = 128,    // as day_edge
};
// Bits of record_view::day_fact: the record's day, and the day before it.
enum : std::uint8_t {
    kWeekend = 1,
    kHoliday = 2,
    kDayBeforeWeekend = 4,
};

extern record_view view;
// Tests set it to walk all 620 records every time (the slow way, to compare).
extern bool evaluation_walks_whole_block;
inline int walk_end() {
    if (view.end < 0 || view.end > kLast) __builtin_unreachable();  // refresh_view keeps it in 0..619
    return view.end;
}
// Fills the view from month_records, code_table_copy and the selected month.
void refresh_view();
// Every public entry of the engine holds one while it runs: the outermost
// refreshes the view (the records and tables may have changed since the last
// call), the nested ones (a stage called by the driver) reuse it.
extern int view_depth;
struct view_scope {
    view_scope() {
        if (view_depth++ == 0) refresh_view();
    }
    ~view_scope() { --view_depth; }
    view_scope(const view_scope&) = delete;
    view_scope& operator=(const view_scope&) = delete;
};

// The fact bytes by record number, -1 to 620: records -1 and 620 are
// missing records, of which no fact holds. The stages never ask further out.
inline const std::uint8_t* fact_row() { return view.facts + 1; }
inline bool has_fact(int i, std::uint8_t bit) { return (fact_row()[i] & bit) != 0; }
inline bool is_arrival(int i) { return has_fact(i, kArrival); }
inline bool is_departure(int i) { return has_fact(i, kDeparture); }
inline bool is_class_z(int i) { return has_fact(i, kClassZ); }
inline bool is_class_s(int i) { return has_fact(i, kClassS); }
inline bool is_number_2(int i) { return has_fact(i, kNumber2); }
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
inline bool is_last_of_day(int i) { return has_fact(i, kLastOfDay); }
// Record 0, or the record before lies on another day.
inline bool is_first_of_day(int i) { return has_fact(i, kFirstOfDay); }

// A departure that is the last record of its day or the first (its day not
// 0; record 0 counts as the first of its day).
inline bool day_edge(int i) { return has_fact(i, kDayEdge); }
// The calendar of record i's day (and of the day before), for the records
// up to one past the walk's end.
inline bool on_weekend(int i) { return (view.day_fact[i] & kWeekend) != 0; }
inline bool on_holiday(int i) { return (view.day_fact[i] & kHoliday) != 0; }
inline bool after_weekend(int i) { return (view.day_fact[i] & kDayBeforeWeekend) != 0; }

// t / step * step for a raw time t >= 0 (whatever the sign of step, which
// is not 0): a multiplication by the rounded-up reciprocal of |step| made
// once per walk, in place of a division per record. Exact for every raw time
// a record can hold (below 2^16) and every 16-bit step: the product
// overshoots the quotient by less than t / 2^32, and a quotient that is not
// whole lies at least 1 / |step| below the next whole number.
class step_rounder {
public:
    explicit step_rounder(int step)
        : a_(step < 0 ? -static_cast<std::int64_t>(step) : step),
          m_(a_ != 0 ? (static_cast<std::uint64_t>(1) << 32) / static_cast<std::uint64_t>(a_) + 1 : 0) {}
    int down(int t) const {
        const std::uint64_t q = (static_cast<std::uint64_t>(t) * m_) >> 32;
        return static_cast<int>(q * static_cast<std::uint64_t>(a_));
    }

private:
    std::int64_t a_;
    std::uint64_t m_;
};

inline bool is_single_shift(const settings_entry& s) { return s.shift_len2 == 0 && s.shift_len3 == 0; }
// The length of shift k; a shift number other than 2 or 3 counts as 1.
inline std::int16_t shift_length(const settings_entry& s, int k) {
    return k == 2 ? s.shift_len2 : k == 3 ? s.shift_len3 : s.shift_len1;
}

// Calendar of a record's day in the selected month. A day byte outside 1..31
// (a damaged or typed record) is never a holiday: the holiday grid is never
// read outside its 31 days.
inline bool is_holiday_day(int day) {
    if (day < 1 || day > 31) return false;
    signed char& known = view.holiday[day];
    if (known < 0) known = is_holiday(static_cast<std::int16_t>(day - 1)) == 1 ? 1 : 0;
    return known == 1;
}
inline bool is_weekend_day(int day) {
    if (day < 0 || day > 255) {
        const std::int16_t wd = get_day_of_week(static_cast<std::int16_t>(day));
        return wd == 0 || wd == 6;
    }
    signed char& known = view.weekend[day];
    if (known < 0) {
        const std::int16_t wd = get_day_of_week(static_cast<std::int16_t>(day));
        known = (wd == 0 || wd == 6) ? 1 : 0;
    }
    return known == 1;
}

// compute_daily_balances without its closing month sums: the driver sums the
// month once, after the late-arrival marks (which the sums do not read), with
// the same results as summing twice.
void daily_balances_without_sums(std::int16_t w);

inline bool valid_worker(int w) { return w >= 0 && w < kSumsWorkers; }

}  // namespace eval_terms
