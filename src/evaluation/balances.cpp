// Error marks and day balances: the 'E' and 'T' marks, each day's worked and
// excused minutes gathered on the record that closes the day, the day balance
// against the demanded shift length with the weekend and holiday rules, and
// the late-arrival marks 'P'.
#include <algorithm>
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

// 'E' where record r (facts f) is not of the expected kind, else 'T' when it
// is earlier than the record before on the same day.
inline void sequence_step(sx_entry& r, std::uint8_t f, std::uint8_t& expected, int& time_before) {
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
    for (int i = 1; i <= end; ++i) sequence_step(rec(i), fact[i], expected, time_before);
    for (int i = walk_end() + 1; i <= kLast; ++i) rec(i).error_mark = 'E';
}

namespace {

void set_worked(sx_entry& r, int v) {
    if (r.worked_lock == ' ') r.worked = w16(v);
}
void set_excused(sx_entry& r, int v) {
    if (r.excused_lock == ' ') r.excused = w16(v);
}

// Record i, by an address worked out once and then kept: the records lie 28
// bytes apart, an address that the compiler would otherwise work out anew at
// every use of the record in the longer steps of the walk.
sx_entry& held(int i) {
    sx_entry* r = &rec(i);
    asm("" : "+r"(r));
    return *r;
}

// worked + excused - demanded - 'S' minutes; a shortfall is no shortfall on a
// record whose own code is an early leave ('S').
std::int16_t day_balance(const sx_entry& r, std::uint8_t f, int demanded, int ss) {
    std::int16_t b = w16(r.worked + r.excused - demanded - ss);
    if (b < 0 && (f & kClassS)) b = 0;
    return b;
}

// The balance of departure r that closes or opens a day, by the shift of the
// record before it; the 'S' minutes do not reduce a shortfall.
void departure_balance(sx_entry& r, const sx_entry& before, bool weekend_before, const settings_entry& s,
                       std::int16_t ss) {
    const int k = before.shift;
    if (k >= 1 && k <= 3) {
        std::int16_t b = w16(r.worked + r.excused - shift_length(s, k));
        if (b < 0) b = w16(b - ss);
        r.balance = b;
    }
    if (weekend_before && s.allow_weekend != 'A') r.balance = 0;
}

// One walk over the records for the three rules of the day balances: the
// day totals (gathered on the record that closes the day, with its first
// balance), the balances of the departures, and the free days; the error
// marks of mark_sequence_errors ride along (no rule here reads or writes a
// mark, nor does a mark read anything the rules write).
//
// The rules are applied record by record in their own order: the totals of
// record i first (they write record i, or the departure i + 1, which they
// then pass over), then its departure balance and its free-day rule. The
// departure rule of record i reads the excused minutes of record i - 1 as
// the totals left them, before the free-day rule cleared them: the walk
// keeps that value (excused_before_).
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
        for (int i = record_zero(end) + 1; i <= end; ++i) i = inside(i) ? inside_run(i, end) : edge_step(i, end);
    }

private:
    // Most records of a day lie inside it: neither the first nor the last of
    // their day, and next to no 'S' code. They only add to the day's totals
    // (the day's first two records fix the demanded shift, which the step of
    // the first does for both; the last closes the day; an 'S' code gathers
    // minutes). The facts of record i and i + 1 are tested at once: record i
    // the first or the last of its day or of class 'S', record i + 1 of class
    // 'S'.
    bool inside(int i) const {
        static constexpr std::uint16_t kMask =
            std::bit_cast<std::uint16_t>(std::array<std::uint8_t, 2>{kFirstOfDay | kLastOfDay | kClassS, kClassS});
        std::uint16_t here;
        std::memcpy(&here, fact_ + i, sizeof here);
        return (here & kMask) == 0;
    }
    // The same for records i to i + 3 (i + 3 <= the walk's end, i <= 615:
    // the bytes read reach record i + 5).
    static constexpr int kLastFourFrom = kLast - 4;
    bool four_inside(int i) const {
        constexpr std::uint8_t kEdge = kFirstOfDay | kLastOfDay | kClassS;
        static constexpr std::uint64_t kMask =
            std::bit_cast<std::uint64_t>(std::array<std::uint8_t, 8>{0, 0, kEdge, kEdge, kEdge, kEdge, kClassS, 0});
        std::uint64_t here;
        std::memcpy(&here, fact_ + i - 2, sizeof here);  // from record i - 2 >= -1
        return (here & kMask) == 0;
    }

    // The records inside a day from record i on, up to the walk's end: every
    // rule reduces to adding to the day's totals, the free-day balance of a
    // departure (on a free day) and the mark. Returns the last record of the
    // run.
    int inside_run(int i, int end) {
        // A run lies on the day of the record before it.
        return (day_[i] & off_) ? inside_run_on<true>(i, end) : inside_run_on<false>(i, end);
    }
    template <bool free_day>
    int inside_run_on(int i, int end) {
        const bool clears = (day_[i] & cleared_) != 0;
        std::int16_t sw = sw_, sx = sx_, excused = 0;
        int time_before = time_before_;
        auto step = [&](sx_entry& r, std::uint8_t f, std::uint8_t kind) {
            const std::int16_t worked = r.worked;
            excused = r.excused;
            sw = w16(sw + worked);
            if (excused >= 0) [[likely]] {
                sx = w16(sx + excused);
            } else if (clears) {
                r.excused = 0;
            }
            if constexpr (free_day) {
                if (f & kDeparture) r.balance = worked;
            }
            const int t = r.hour * 60 + r.minute;
            if ((f & kind) && t >= time_before) [[likely]] {
                r.error_mark = ' ';
            } else {
                r.error_mark = !(f & kind) ? 'E' : 'T';
            }
            time_before = t;
        };
        // Four records at a time: the rhythm of the marks is the same after
        // them.
        const std::uint8_t expected = expected_;
        const std::uint8_t expected_after = expected ^ (kArrival | kDeparture);
        const int fours_end = std::min(end - 3, kLastFourFrom);
        for (; i <= fours_end && four_inside(i); i += 4) {
            sx_entry* r = &rec(i);
            step(r[0], fact_[i], expected);
            step(r[1], fact_[i + 1], expected_after);
            step(r[2], fact_[i + 2], expected);
            step(r[3], fact_[i + 3], expected_after);
        }
        std::uint8_t kind = expected;
        for (; i <= end && inside(i); ++i) {
            step(rec(i), fact_[i], kind);
            kind ^= kArrival | kDeparture;
        }
        sw_ = sw;
        sx_ = sx;
        excused_before_ = excused;
        time_before_ = time_before;
        expected_ = kind;
        return i - 1;
    }

    // Record 0: it fixes the first demanded shift whatever it is, and has no
    // departure rule and no mark of its own to decide. Returns the last
    // record handled (1 when the totals passed over it).
    int record_zero(int end) {
        sx_entry& r = held(0);
        const std::uint8_t f = fact_[0];
        demanded_ = shift_length(s_, r.shift);
        const bool passed_over = (f & kLastOfDay) ? close_day(0, r, f) : (add_to_day(0, r, f), false);
        free_day_step(0, r, f);
        demand_for_next(0, f);
        if (!passed_over || end < 1) return 0;
        rest_steps(1, held(1), fact_[1]);
        return 1;
    }

    // A record i >= 1 at the edge of its day (or next to an 'S' code), by
    // every rule. Returns the last record handled (i + 1 when the totals
    // passed over it).
    int edge_step(int i, int end) {
        sx_entry& r = held(i);
        const std::uint8_t f = fact_[i];
        // An arrival that is the first record of its day, or the second (the
        // record before is the first of the day: then, as the record is not,
        // they share the day).
        if ((f & kArrival) && ((f | fact_[i - 1]) & kFirstOfDay)) demanded_ = shift_length(s_, r.shift);
        if (!(f & kLastOfDay)) {
            add_to_day(i, r, f);
            rest_steps(i, r, f);
            return i;
        }
        if (crosses_midnight(i, f)) return midnight_pair(i);
        const bool passed_over = close_day(i, r, f);
        rest_steps(i, r, f);
        if (!passed_over || i == end) return i;
        rest_steps(i + 1, held(i + 1), fact_[i + 1]);
        return i + 1;
    }

    // Record i closes its day and is an arrival of a worker of more than
    // one shift whose departure opens the next day (a shift across
    // midnight), neither of them of class 'S', the departure's code not
    // number 2, and the departure within the walk.
    bool crosses_midnight(int i, std::uint8_t f) const {
        if (single_ || i == walk_end()) return false;
        const std::uint8_t after = fact_[i + 1];
        return (f & (kArrival | kDeparture | kClassS)) == kArrival &&
               (after & (kArrival | kDeparture | kClassS | kNumber2)) == kDeparture && rec(i + 1).day != 0;
    }

    // Such an arrival and its departure, by every rule, as the steps above
    // would take them: the day's totals go to the departure; the departure's
    // balance is reckoned by the arrival's shift, with no 'S' minutes when the
    // departure closes its day too. Returns the departure.
    int midnight_pair(int i) {
        sx_entry& arrival = held(i);
        sx_entry& departure = held(i + 1);
        const std::uint8_t f = fact_[i];
        const std::uint8_t f_after = fact_[i + 1];
        // (The second record of a day had its shift fixed by the first.)
        if (f & kFirstOfDay) demanded_ = shift_length(s_, arrival.shift);
        set_worked(departure, sw_ + arrival.worked);
        set_excused(departure, sx_ + (arrival.excused > 0 ? arrival.excused : 0));
        arrival.balance = 0;
        sw_ = sx_ = ss_ = 0;
        if (arrival.excused < 0 && (day_[i] & cleared_)) arrival.excused = 0;
        if (!(f & kFirstOfDay) && (day_[i] & off_)) arrival.balance = arrival.worked;
        mark_step(arrival, f);

        departure_balance(departure, arrival, day_[i] & kWeekend, s_, (f_after & kLastOfDay) ? 0 : ss_dep_);
        ss_dep_ = 0;
        excused_before_ = departure.excused;
        if (departure.excused < 0 && (day_[i + 1] & cleared_)) departure.excused = 0;
        if (day_[i] & off_) departure.balance = departure.worked;
        mark_step(departure, f_after);
        demand_for_next(i + 1, f_after);
        return i + 1;
    }

    // A record i that opens its day and does not close it fixes the demanded
    // shift of the day when the record after it is an arrival (which, the
    // second of the day, would fix it anyway, before anything reads it): the
    // record after needs no step of its own for it.
    void demand_for_next(int i, std::uint8_t f) {
        if ((f & (kFirstOfDay | kLastOfDay)) == kFirstOfDay && (fact_[i + 1] & kArrival)) {
            demanded_ = shift_length(s_, rec(i + 1).shift);
        }
    }

    // The day totals of record i that does not close its day.
    void add_to_day(int i, const sx_entry& r, std::uint8_t f) {
        sw_ = w16(sw_ + r.worked);
        if (r.excused > 0) sx_ = w16(sx_ + r.excused);
        if ((f & kArrival) && (fact_[i + 1] & kClassS)) ss_ = w16(ss_ + r.excused);
    }

    // The day totals and first balance on record i that closes its day; true
    // when they went to the departure after it, which then has no totals
    // step of its own.
    bool close_day(int i, sx_entry& r, std::uint8_t f) {
        bool passed_over = false;
        if ((fact_[i + 1] & kDeparture) && held(i + 1).day != 0) {
            // The day ends with an arrival whose departure opens the next day.
            if (single_) {
                r.worked = w16(sw_);
                r.excused = w16(sx_);
                r.balance = (on_weekend(i) && !weekend_works_) ? 0 : day_balance(r, f, demanded_, ss_);
            } else {
                sx_entry& dep = held(i + 1);
                set_worked(dep, sw_ + r.worked);
                set_excused(dep, sx_ + (r.excused > 0 ? r.excused : 0));
                r.balance = 0;
                passed_over = true;  // the departure is not examined again
            }
        } else if (single_ && (f & kFirstOfDay)) {
            // The day's only record keeps its own minutes.
            r.balance = on_weekend(i) ? 0 : day_balance(r, f, demanded_, ss_);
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
                r.balance = day_balance(r, f, demanded_, ss_);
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
    void rest_steps(int i, sx_entry& r, std::uint8_t f) {
        departure_step(i, r, f);
        free_day_step(i, r, f);
        mark_step(r, f);
        demand_for_next(i, f);
    }

    // The balance on a departure that closes or opens a day (the 'S' minutes
    // gathered in ss_dep_). A departure that does both is reckoned twice, the
    // second time as opening its day with no 'S' minutes left, which alone
    // decides: it is reckoned once so.
    void departure_step(int i, sx_entry& r, std::uint8_t f) {
        if (f & kClassS) ss_dep_ = w16(ss_dep_ + excused_before_);
        if (!(f & kDeparture)) return;
        const bool opens = r.day != 0 && (f & kFirstOfDay);
        if (f & kLastOfDay) {
            if (f & kNumber2) {
                r.balance = 0;
            } else {
                departure_balance(r, held(i - 1), day_[i - 1] & kWeekend, s_, opens ? 0 : ss_dep_);
            }
            ss_dep_ = 0;
        } else if (opens) {
            departure_balance(r, held(i - 1), day_[i - 1] & kWeekend, s_, ss_dep_);
            ss_dep_ = 0;
        }
    }

    // On free days no shift is demanded and the worked time is balance. A
    // negative excused time is cleared on the days of cleared_ (holidays, and
    // weekends unless they are working days); off_ are the free days
    // (weekends and holidays, unless weekends are working days).
    void free_day_step(int i, sx_entry& r, std::uint8_t f) {
        excused_before_ = r.excused;
        if (r.excused < 0 && (day_[i] & cleared_)) r.excused = 0;
        // A departure or the day's last record within a free day, or a
        // departure that opens the day after a free day (record 0 has neither).
        if (i == 0) return;
        if (!(f & kFirstOfDay)) {
            if ((f & (kDeparture | kLastOfDay)) && (day_[i] & off_)) r.balance = r.worked;
        } else if ((f & kDeparture) && (day_[i - 1] & off_)) {
            r.balance = r.worked;
        }
    }

    void mark_step(sx_entry& r, std::uint8_t f) { sequence_step(r, f, expected_, time_before_); }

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
    // The marks of mark_sequence_errors are made in the day walk (record 0's
    // here, the untouched rest's below).
    rec(0).error_mark = ' ';
    day_walk(s).run();
    // The untouched rest of the block (of day 0) has no totals, departures
    // or free-day balances: only its negative excused minutes are cleared
    // when day 0 counts as a weekend and weekends are not working days.
    // Most of a block is that rest: the day is asked once, and the records
    // are walked four at a time.
    const bool clears = s.allow_weekend != 'A' && is_weekend_day(0);
    auto rest = [clears](sx_entry& r) {
        if (clears && r.excused < 0) r.excused = 0;
        r.error_mark = 'E';
    };
    int i = walk_end() + 1;
    for (; i + 3 <= kLast; i += 4) {
        sx_entry* r = &rec(i);
        rest(r[0]);
        rest(r[1]);
        rest(r[2]);
        rest(r[3]);
    }
    for (; i <= kLast; ++i) rest(rec(i));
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
    // The arrivals right after a day edge, eight records at a time: the
    // arrival bit of each record's facts and the day-edge bit of the facts of
    // the record before it, side by side in a word (few records pass).
    static_assert(std::endian::native == std::endian::little && kArrival == 1 && kDayEdge == 0x80);
    constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();
    int i = 1;
    for (; i + 7 <= end; i += 8) {
        std::uint64_t here, before;
        std::memcpy(&here, fact + i, sizeof here);
        std::memcpy(&before, fact + i - 1, sizeof before);
        for (std::uint64_t found = here & (before >> 7) & kLowBits; found != 0; found &= found - 1) {
            test(i + std::countr_zero(found) / 8);
        }
    }
    for (; i <= end; ++i) {
        if (is_arrival(i) && day_edge(i - 1)) test(i);
    }
}
