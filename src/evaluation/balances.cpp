// Error marks and day balances: the 'E' and 'T' marks, each day's worked and
// excused minutes gathered on the record that closes the day, the day balance
// against the demanded shift length with the weekend and holiday rules, and
// the late-arrival marks 'P'.
#include <array>
#include <bit>
#include <cstring>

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

// The balance of a departure that closes or opens a day, by the shift of the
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

// One walk over the records for the three rules of the day balances: the
// day totals (gathered on the record that closes the day, with its first
// balance), the balances of the departures, and the free days; the error
// marks of mark_sequence_errors ride along (no rule here reads or writes a
// mark, nor does a mark read anything the rules write).
//
// The rules are applied record by record in their own order: the totals of
// record i first (they read only record i and write record i, or the
// departure i + 1, which they then pass over), then its departure balance and
// its free-day rule. The departure rule of record i reads the excused minutes
// of record i - 1 as the totals left them, before the free-day rule cleared
// them: the walk keeps that value (excused_before).
class day_walk {
public:
    explicit day_walk(const settings_entry& s)
        : s_(s),
          single_(is_single_shift(s)),
          weekend_works_(s.allow_weekend == 'A'),
          cleared_(kHoliday | (weekend_works_ ? 0 : kWeekend)),
          off_(weekend_works_ ? 0 : (kWeekend | kHoliday)),
          fact_(fact_row()),
          day_(view.day_fact),
          sw_(first_record_night_minutes),
          expected_(is_arrival(0) ? kDeparture : kArrival),
          time_before_(raw_time(0)) {}

    void run() {
        const int end = walk_end();
        int i = 0;
        // Record 0 has no departure rule and no mark of its own to decide.
        const bool passed_over = totals_step(0);
        free_day_step(0);
        if (passed_over && end >= 1) {
            rest_steps(1);
            i = 1;
        }
        for (++i; i <= end; ++i) {
            if (inside(i)) {
                i = inside_run(i, end);
                continue;
            }
            const bool next_passed_over = totals_step(i);
            rest_steps(i);
            if (next_passed_over) {
                if (i + 1 > end) break;
                rest_steps(++i);
            }
        }
    }

private:
    // Most records of a day lie inside it: neither the first nor the last of
    // their day, and next to no 'S' code. They only add to the day's totals
    // (the day's first two records fix the demanded shift, the last closes
    // the day; an 'S' code gathers minutes). The facts of records i - 1, i
    // and i + 1 are tested at once (the bytes 1 to 3 of the four read from
    // record i - 2, i >= 1): record i - 1 the first of its day, record i the
    // first or the last of its day, an 'S' code on record i or i + 1.
    bool inside(int i) const {
        static constexpr std::uint32_t kMask = std::bit_cast<std::uint32_t>(
            std::array<std::uint8_t, 4>{0, kFirstOfDay, kFirstOfDay | kLastOfDay | kClassS, kClassS});
        std::uint32_t around;
        std::memcpy(&around, fact_ + i - 2, sizeof around);
        return (around & kMask) == 0;
    }

    // The records inside a day from record i on, up to the walk's end: every
    // rule reduces to adding to the day's totals, the free-day balance of a
    // departure and the mark. Returns the last record of the run.
    int inside_run(int i, int end) {
        // A run lies on the day of the record before it.
        const bool free_day = (day_[i] & off_) != 0;
        const bool clears = (day_[i] & cleared_) != 0;
        std::int16_t sw = sw_, sx = sx_, excused = 0;
        std::uint8_t expected = expected_;
        int time_before = time_before_;
        sx_entry* r = &rec(i);
        for (;;) {
            const std::uint8_t f = fact_[i];
            const std::int16_t worked = r->worked;
            excused = r->excused;
            sw = w16(sw + worked);
            sx = w16(sx + (excused > 0 ? excused : 0));
            if (excused < 0 && clears) r->excused = 0;
            if (free_day && (f & kDeparture)) r->balance = worked;
            const int t = r->hour * 60 + r->minute;
            r->error_mark = !(f & expected) ? 'E' : t < time_before ? 'T' : ' ';
            time_before = t;
            expected ^= kArrival | kDeparture;
            if (i == end || !inside(i + 1)) break;
            ++i;
            ++r;
        }
        sw_ = sw;
        sx_ = sx;
        excused_before_ = excused;
        expected_ = expected;
        time_before_ = time_before;
        return i;
    }

    // The day totals of record i; true when it closed a day into the
    // departure after it, which then has no totals step of its own.
    bool totals_step(int i) {
        sx_entry& r = rec(i);
        const std::uint8_t f = fact_[i];
        // Record 0, or an arrival that is the first or the second record of
        // its day (the record before is the first of the day: then, as the
        // record is not, they share the day).
        if (i == 0 || ((f & kArrival) && ((f | fact_[i - 1]) & kFirstOfDay))) demanded_ = shift_length(s_, r.shift);

        if (!(f & kLastOfDay)) {
            sw_ = w16(sw_ + r.worked);
            if (r.excused > 0) sx_ = w16(sx_ + r.excused);
            if ((f & kArrival) && (fact_[i + 1] & kClassS)) ss_ = w16(ss_ + r.excused);
            return false;
        }

        bool passed_over = false;
        if ((fact_[i + 1] & kDeparture) && rec(i + 1).day != 0) {
            // The day ends with an arrival whose departure opens the next day.
            if (single_) {
                r.worked = w16(sw_);
                r.excused = w16(sx_);
                r.balance = (on_weekend(i) && !weekend_works_) ? 0 : day_balance(i, demanded_, ss_);
            } else {
                sx_entry& dep = rec(i + 1);
                set_worked(dep, sw_ + r.worked);
                set_excused(dep, sx_ + (r.excused > 0 ? r.excused : 0));
                r.balance = 0;
                passed_over = true;  // the departure is not examined again
            }
        } else if (single_ && (f & kFirstOfDay)) {
            // The day's only record keeps its own minutes.
            r.balance = on_weekend(i) ? 0 : day_balance(i, demanded_, ss_);
        } else {
            set_worked(r, sw_);
            set_excused(r, sx_);
            if (sw_ == 0 && sx_ == 0 && on_weekend(i)) {
                r.balance = 0;
            } else if (i == 0 && (f & kDeparture)) {
                r.balance = 0;
            } else if (after_weekend(i)) {
                // The day after a Sunday demands nothing; a Saturday is computed.
                r.balance = 0;
            } else {
                r.balance = day_balance(i, demanded_, ss_);
            }
            if (on_holiday(i)) {
                set_excused(r, sx_);
                r.balance = 0;
            }
        }
        sw_ = sx_ = ss_ = 0;
        return passed_over;
    }

    // The departure rule, the free-day rule and the mark of record i >= 1.
    void rest_steps(int i) {
        departure_step(i);
        free_day_step(i);
        mark_step(i, fact_[i]);
    }

    // The balance on a departure that closes or opens a day (the 'S' minutes
    // gathered in ss_dep_).
    void departure_step(int i) {
        sx_entry& r = rec(i);
        const std::uint8_t f = fact_[i];
        if (f & kClassS) ss_dep_ = w16(ss_dep_ + excused_before_);
        if (!(f & kDeparture)) return;
        if (f & kLastOfDay) {
            if (f & kNumber2) {
                r.balance = 0;
                ss_dep_ = 0;
                return;
            }
            departure_balance(i, s_, ss_dep_);
            ss_dep_ = 0;
        }
        if (r.day != 0 && (f & kFirstOfDay)) {
            departure_balance(i, s_, ss_dep_);
            ss_dep_ = 0;
        }
    }

    // On free days no shift is demanded and the worked time is balance. A
    // negative excused time is cleared on the days of cleared_ (holidays, and
    // weekends unless they are working days); off_ are the free days
    // (weekends and holidays, unless weekends are working days).
    void free_day_step(int i) {
        sx_entry& r = rec(i);
        excused_before_ = r.excused;
        if (r.excused < 0 && (day_[i] & cleared_)) r.excused = 0;
        // A departure or the day's last record within a free day, or a
        // departure that opens the day after a free day (record 0 has neither).
        if (i == 0) return;
        const std::uint8_t f = fact_[i];
        if (!(f & kFirstOfDay)) {
            if ((f & (kDeparture | kLastOfDay)) && (day_[i] & off_)) r.balance = r.worked;
        } else if ((f & kDeparture) && (day_[i - 1] & off_)) {
            r.balance = r.worked;
        }
    }

    // 'E' where record i is not of the expected kind, else 'T' when it is
    // earlier than the record before on the same day.
    void mark_step(int i, std::uint8_t f) { sequence_step(i, f, expected_, time_before_); }

    const settings_entry& s_;
    const bool single_;
    const bool weekend_works_;
    const std::uint8_t cleared_;
    const std::uint8_t off_;
    const std::uint8_t* const fact_;
    const std::uint8_t* const day_;
    // The day totals: demanded shift, worked, excused and 'S' minutes.
    std::int16_t demanded_ = 0;
    std::int16_t sw_;
    std::int16_t sx_ = 0;
    std::int16_t ss_ = 0;
    // The 'S' minutes of the departure rule, and record i - 1's excused
    // minutes as that rule reads them.
    std::int16_t ss_dep_ = 0;
    std::int16_t excused_before_ = 0;
    // The rhythm of the marks and the raw time of the record before.
    std::uint8_t expected_;
    int time_before_;
};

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
    day_walk(s).run();
    // The untouched rest of the block (of day 0) has no totals, departures
    // or free-day balances: only its negative excused minutes are cleared
    // when day 0 counts as a weekend.
    const bool weekend_works = s.allow_weekend == 'A';
    for (int i = walk_end() + 1; i <= kLast; ++i) {
        sx_entry& r = rec(i);
        if (r.excused < 0 && is_weekend_day(0) && !weekend_works) r.excused = 0;
        r.error_mark = 'E';
    }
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
