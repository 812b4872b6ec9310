// Error marks and day balances: the 'E' and 'T' marks, each day's worked and
// excused minutes gathered on the record that closes the day, the day balance
// against the demanded shift length with the weekend and holiday rules, and
// the late-arrival marks 'P'.
#include "evaluation/evaluation.h"
#include "evaluation/record_terms.h"

using namespace eval_terms;

month_accumulators month_acc;

namespace {

// The 'T' test of record i; it reads the record's own mark only.
void time_order_step(int i) {
    sx_entry& r = rec(i);
    if (same_day(i, i - 1) && raw_time(i) < raw_time(i - 1) && r.error_mark != 'E') r.error_mark = 'T';
}

}  // namespace

void mark_time_order_errors() {
    view_scope scope;
    for (int i = 1; i <= walk_end(); ++i) time_order_step(i);
}

namespace {

// 'E' where record i is not of the expected kind, else 'T' when it is
// earlier than the record before on the same day.
inline void sequence_step(int i, std::uint8_t f, std::uint8_t& expected, int& time_before) {
    sx_entry& r = rec(i);
    const int t = r.hour * 60 + r.minute;
    char mark = (f & expected) ? ' ' : 'E';
    if (mark != 'E' && !(f & kFirstOfDay) && t < time_before) mark = 'T';
    r.error_mark = mark;
    time_before = t;
    expected ^= kArrival | kDeparture;
}

}  // namespace

void mark_sequence_errors(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    // Record 0 fixes the rhythm; from there arrival and departure alternate
    // record by record, whatever the records are. Each record's 'E' and then
    // its 'T' are decided in the same walk: the 'T' test reads no other
    // record's mark.
    rec(0).error_mark = ' ';
    std::uint8_t expected = is_arrival(0) ? kDeparture : kArrival;
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();
    int time_before = raw_time(0);
    for (int i = 1; i <= end; ++i) sequence_step(i, fact[i], expected, time_before);
    for (int i = walk_end() + 1; i <= kLast; ++i) rec(i).error_mark = 'E';
}

namespace {

void set_worked(sx_entry& r, int v) {
    if (r.worked_lock == ' ') r.worked = w16(v);
}
void set_excused(sx_entry& r, int v) {
    if (r.excused_lock == ' ') r.excused = w16(v);
}

// worked + excused - demanded - 'S' minutes; a shortfall is no shortfall on a
// record whose own code is an early leave ('S').
std::int16_t day_balance(int i, int demanded, int ss) {
    const sx_entry& r = rec(i);
    std::int16_t b = w16(r.worked + r.excused - demanded - ss);
    if (b < 0 && is_class_s(i)) b = 0;
    return b;
}

// Pass 1: day totals and first balances.
void pass_day_totals(const settings_entry& s) {
    const bool single = is_single_shift(s);
    const bool weekend_works = s.allow_weekend == 'A';
    std::int16_t demanded = 0;
    std::int16_t sw = first_record_night_minutes, sx = 0, ss = 0;

    const std::uint8_t* fact = fact_row();
    const int end = walk_end();
    for (int i = 0; i <= end; ++i) {
        sx_entry& r = rec(i);
        const std::uint8_t f = fact[i];
        // Record 0, or an arrival that is the first or the second record of
        // its day (the record before is the first of the day: then, as the
        // record is not, they share the day).
        if (i == 0 || ((f & kArrival) && ((f | fact[i - 1]) & kFirstOfDay))) demanded = shift_length(s, r.shift);

        if (!(f & kLastOfDay)) {
            sw = w16(sw + r.worked);
            if (r.excused > 0) sx = w16(sx + r.excused);
            if ((f & kArrival) && (fact[i + 1] & kClassS)) ss = w16(ss + r.excused);
            continue;
        }

        if ((fact[i + 1] & kDeparture) && rec(i + 1).day != 0) {
            // The day ends with an arrival whose departure opens the next day.
            if (single) {
                r.worked = w16(sw);
                r.excused = w16(sx);
                r.balance = (on_weekend(i) && !weekend_works) ? 0 : day_balance(i, demanded, ss);
            } else {
                sx_entry& dep = rec(i + 1);
                set_worked(dep, sw + r.worked);
                set_excused(dep, sx + (r.excused > 0 ? r.excused : 0));
                r.balance = 0;
                ++i;  // the departure is not examined again
            }
        } else if (single && is_first_of_day(i)) {
            // The day's only record keeps its own minutes.
            r.balance = on_weekend(i) ? 0 : day_balance(i, demanded, ss);
        } else {
            set_worked(r, sw);
            set_excused(r, sx);
            if (sw == 0 && sx == 0 && on_weekend(i)) {
                r.balance = 0;
            } else if (i == 0 && is_departure(0)) {
                r.balance = 0;
            } else if (after_weekend(i)) {
                // The day after a Sunday demands nothing; a Saturday is computed.
                r.balance = 0;
            } else {
                r.balance = day_balance(i, demanded, ss);
            }
            if (on_holiday(i)) {
                set_excused(r, sx);
                r.balance = 0;
            }
        }
        sw = sx = ss = 0;
    }
}

// Balance of a departure that closes or opens a day, by the shift of the
// record before it; the 'S' minutes do not reduce a shortfall.
void departure_balance(int i, const settings_entry& s, std::int16_t ss) {
    sx_entry& r = rec(i);
    const int k = rec(i - 1).shift;
    if (k >= 1 && k <= 3) {
        std::int16_t b = w16(r.worked + r.excused - shift_length(s, k));
        if (b < 0) b = w16(b - ss);
        r.balance = b;
    }
    if (on_weekend(i - 1) && s.allow_weekend != 'A') r.balance = 0;
}

// Pass 2, one record: the balance on a departure (the 'S' minutes gathered
// in ss).
void departure_step(int i, std::uint8_t f, const settings_entry& s, std::int16_t& ss) {
    sx_entry& r = rec(i);
    if (f & kClassS) ss = w16(ss + rec(i - 1).excused);
    if (!(f & kDeparture)) return;
    if (f & kLastOfDay) {
        if (f & kNumber2) {
            r.balance = 0;
            ss = 0;
            return;
        }
        departure_balance(i, s, ss);
        ss = 0;
    }
    if (r.day != 0 && (f & kFirstOfDay)) {
        departure_balance(i, s, ss);
        ss = 0;
    }
}

// Pass 3, one record: on free days no shift is demanded and the worked time
// is balance. A negative excused time is cleared on the days of cleared
// (holidays, and weekends unless they are working days); off are the free
// days (weekends and holidays, unless weekends are working days).
void free_day_step(int i, std::uint8_t cleared, std::uint8_t off) {
    const std::uint8_t* fact = fact_row();
    const std::uint8_t* day = view.day_fact;
    sx_entry& r = rec(i);
    if (r.excused < 0 && (day[i] & cleared)) r.excused = 0;
    // A departure or the day's last record within a free day, or a
    // departure that opens the day after a free day (record 0 has neither).
    if (i == 0) return;
    const std::uint8_t f = fact[i];
    if (!(f & kFirstOfDay)) {
        if ((f & (kDeparture | kLastOfDay)) && (day[i] & off)) r.balance = r.worked;
    } else if ((f & kDeparture) && (day[i - 1] & off)) {
        r.balance = r.worked;
    }
}

// Passes 2 and 3 in one walk. The departure step of record i reads the
// excused minutes of records i - 1 and i, which the free-day step clears:
// so the free-day step of a record runs right after the departure step of
// the record behind it, exactly as if pass 2 had ended before pass 3. The
// error marks of mark_sequence_errors (records 1 to the walk's end) are made
// in the same walk.
void pass_departures_and_free_days(const settings_entry& s) {
    const bool weekend_works = s.allow_weekend == 'A';
    for (int i = walk_end() + 1; i <= kLast; ++i) {
        sx_entry& r = rec(i);
        if (r.excused < 0 && is_weekend_day(0) && !weekend_works) r.excused = 0;
    }
    const std::uint8_t cleared = kHoliday | (weekend_works ? 0 : kWeekend);
    const std::uint8_t off = weekend_works ? 0 : (kWeekend | kHoliday);
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();
    std::int16_t ss = 0;
    std::uint8_t expected = is_arrival(0) ? kDeparture : kArrival;
    int time_before = raw_time(0);
    for (int i = 1; i <= end; ++i) {
        departure_step(i, fact[i], s, ss);
        free_day_step(i - 1, cleared, off);
        sequence_step(i, fact[i], expected, time_before);
    }
    free_day_step(end, cleared, off);
}

}  // namespace

namespace eval_terms {

void daily_balances_without_sums(std::int16_t w) {
    view_scope scope;
    month_acc = {};
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    // The marks of mark_sequence_errors are made in the walk of the
    // departures and free days: neither that walk nor the day totals read or
    // write a mark, nor do the marks read anything they write.
    rec(0).error_mark = ' ';
    pass_day_totals(s);
    pass_departures_and_free_days(s);
    for (int i = walk_end() + 1; i <= kLast; ++i) rec(i).error_mark = 'E';
}

}  // namespace eval_terms

void compute_daily_balances(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    daily_balances_without_sums(w);
    compute_month_sums(w);
}

void mark_late_arrivals(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    auto test = [&](int i) {
        sx_entry& r = rec(i);
        int limit;
        switch (r.shift) {
        case 1: limit = s.start_flex1 != 0 ? s.start_flex1 : s.start_fixed1; break;
        case 2: limit = s.start_flex2 != 0 ? s.start_flex2 : s.start_fixed2; break;
        case 3: limit = s.start_flex3 != 0 ? s.start_flex3 : s.start_fixed3; break;
        default: return;
        }
        if (r.evaluated_time > limit && r.error_mark == ' ') r.error_mark = 'P';
    };
    if (is_arrival(0)) test(0);
    if (is_single_shift(s)) return;
    for (int i = 1; i <= walk_end(); ++i) {
        if (is_arrival(i) && day_edge(i - 1)) test(i);
    }
}
