// Shifts of the arrivals, evaluated times of arrivals and departures, and the
// worked minutes of every arrival-departure pair.
#include <climits>
#include <cstddef>
#include <cstring>

#include "evaluation/evaluation.h"
#include "evaluation/record_terms.h"

using namespace eval_terms;

std::int16_t shift_bounds[6] = {-1, -1, -1, -1, -1, -1};
std::int16_t first_record_night_minutes = 0;

namespace {

bool same_day_as_two_before(const sx_entry* r) { return r - month_records >= 2 && r[-2].day == r->day; }

// Which shift an arrival belongs to, with the worker's bounds worked out once
// per evaluation rather than once per arrival. The bounds are 16-bit minutes
// like the settings they come from: a setting typed far out of range wraps
// here as it does everywhere else.
struct shift_rule {
    bool one_shift;         // no second shift: every arrival is shift 1
    bool no_second;         // the second shift's fixed start equals its end
    int s1, s2;             // the fixed starts of shifts 1 and 2
    int night_from;         // before shift 1: from here on shift 1, earlier the night shift
    int third_at;           // without a second shift: shift 3 from here on
    int late_from;          // from here on the last shift of the day (from the second start on without a third)
    int late_shift;         // that shift: 3, or 2 without a third
    int second_from;        // the last quarter of the interval before the second shift
    int back_second_until;  // a return from an interruption before this is shift 2
    int third_from;         // the last quarter of the interval before the third shift

    explicit shift_rule(const settings_entry& s) {
        const int s3 = s.start_fixed3, e2 = s.end_fixed2, e3 = s.end_fixed3;
        s1 = s.start_fixed1;
        s2 = s.start_fixed2;
        const int quarter_23 = w16(s3 - s2) / 4;
        const int quarter_12 = w16(s2 - s1) / 4;
        const bool third = s3 != e3;
        one_shift = s.shift_len2 == 0;
        no_second = s2 == e2;
        // More than two hours before the first shift it is the night shift,
        // when a third shift start is set.
        night_from = s3 == 0 ? INT_MIN : w16(s1 - 120);
        third_at = third ? s3 : INT_MAX;
        late_from = third ? s3 : INT_MIN;
        late_shift = third ? 3 : 2;
        second_from = w16(s2 - quarter_12);
        back_second_until = w16(s2 + quarter_23);
        third_from = w16(s3 - quarter_23);
    }

    // Arrival i at raw time t; f and before are the facts of records i and
    // i - 1.
    std::int16_t of(int i, int t, std::uint8_t f, std::uint8_t before) const {
        const sx_entry* r = month_records + i;
        return one_shift ? of_with<true>(r, t, f, before) : of_with<false>(r, t, f, before);
    }
    // The same for arrival r, the worker's number of shifts known.
    template <bool OneShift>
    std::int16_t of_with(const sx_entry* r, int t, std::uint8_t f, std::uint8_t before) const {
        if constexpr (OneShift) return 1;
        if (t < s1) return t >= night_from ? 1 : 3;
        if (no_second) return t >= third_at ? 3 : 1;
        // The record before interrupts the shift ('Z'); on the arrival's day
        // the arrival returns from that interruption.
        const bool after_interruption = (before & kClassZ) != 0;
        const bool returns = after_interruption && !(f & kFirstOfDay);
        if (t < s2) {
            if (returns) {
                if (same_day_as_two_before(r)) return 1;
                return t < back_second_until ? 2 : 3;
            }
            return t >= second_from ? 2 : 1;
        }
        if (t >= late_from) {
            if (after_interruption && same_day_as_two_before(r)) return r[-2].shift;
            return late_shift;
        }
        // s2 <= t < s3, a third shift defined.
        if (t < third_from) return 2;
        return returns ? 2 : 3;
    }
};

// The bounds and quarter bounds the arrival clamps use; also fills
// shift_bounds.
struct arrival_bounds {
    int sb1, sb2, sb3, eb1, eb2, eb3, three_quarters_to_2, last_quarter_to_3;
};

arrival_bounds set_shift_bounds(const settings_entry& s) {
    const std::int16_t fixed[3][2] = {{s.start_fixed1, s.end_fixed1}, {s.start_fixed2, s.end_fixed2},
                                      {s.start_fixed3, s.end_fixed3}};
    for (int k = 0; k < 3; ++k) {
        const bool defined = fixed[k][0] != fixed[k][1];
        shift_bounds[2 * k] = defined ? fixed[k][0] : -1;
        shift_bounds[2 * k + 1] = defined ? fixed[k][1] : -1;
    }
    arrival_bounds b;
    b.sb1 = shift_bounds[0];
    b.sb2 = shift_bounds[2];
    b.sb3 = shift_bounds[4];
    b.eb1 = shift_bounds[1];
    b.eb2 = shift_bounds[3];
    b.eb3 = shift_bounds[5];
    // The quarter bounds of the clamps, in 16-bit minutes.
    b.three_quarters_to_2 = w16(b.sb1 + w16(3 * (w16(b.sb2 - b.sb1) / 4)));
    b.last_quarter_to_3 = w16(b.sb3 - w16(b.sb3 - b.sb2) / 4);
    return b;
}

// The evaluated time of an arrival (not a split record), with the worker's
// rules turned into plain bounds once: a time taken as recorded, or a step 0,
// is "rounded" by a step of 1 with nothing added, and a clamp that does not
// apply has an upper bound no time lies below.
struct arrival_rule {
    enum clamp_kind { kNoClamp, kEveryArrival, kFirstOfDay } clamp = kNoClamp;
    step_rounder up{1};
    int up_by = 0;         // added after rounding down: always up to the next whole step
    int latest = INT_MAX;  // a later time is midnight
    int sb1, sb2, sb3;
    int to2_above, to2_below, to3_from, to3_below;

    arrival_rule(const settings_entry& s, const arrival_bounds& b)
        : sb1(b.sb1), sb2(b.sb2), sb3(b.sb3), to2_above(b.three_quarters_to_2), to3_from(b.last_quarter_to_3) {
        if (s.start_now != 'A') {
            if (s.start_step != 0) {
                up = step_rounder(s.start_step);
                up_by = s.start_step;
            }
            latest = 1440;
            // A worker without a second shift has every arrival moved to
            // the first shift's start; the others only the first of the day.
            if (s.arrival_overtime != 'A') clamp = s.shift_len2 == 0 ? kEveryArrival : kFirstOfDay;
        }
        to2_below = b.sb2 > 0 ? b.sb2 : INT_MIN;
        to3_below = b.sb3 > 0 ? b.sb3 : INT_MIN;
    }

    // Raw time t, facts f of the arrival.
    int time(int t, std::uint8_t f) const {
        return clamp == kEveryArrival ? time_with<kEveryArrival>(t, f)
               : clamp == kFirstOfDay ? time_with<kFirstOfDay>(t, f)
                                      : time_with<kNoClamp>(t, f);
    }
    // The same, the clamp known.
    template <clamp_kind Clamp>
    int time_with(int t, std::uint8_t f) const {
        int e = up.down(t) + up_by;
        e = e > latest ? 0 : e;
        // The clamps choose their value without a branch: which one applies
        // depends on each passage's time.
        if constexpr (Clamp == kEveryArrival) {
            e = (0 < e) & (e < sb1) ? sb1 : e;
        } else if (Clamp == kFirstOfDay && (f & eval_terms::kFirstOfDay)) {
            const bool to1 = (0 < e) & (e < sb1);
            const bool to2 = (to2_above < e) & (e < to2_below);
            const bool to3 = (to3_from <= e) & (e < to3_below);
            e = to1 ? sb1 : to2 ? sb2 : to3 ? sb3 : e;  // the first that applies wins
        }
        return e;
    }
};

// The evaluated time of a departure (not a split record), likewise.
struct departure_rule {
    enum cap_kind { kNoCap, kSingleShift, kByShift } cap = kNoCap;
    step_rounder down{1};
    int latest = INT_MAX;  // a later time is midnight
    int eb1, eb2, eb3, sb3;

    departure_rule(const settings_entry& s, bool single, const arrival_bounds& b)
        : eb1(b.eb1), eb2(b.eb2), eb3(b.eb3), sb3(b.sb3) {
        if (s.end_now != 'A') {
            if (s.end_step != 0) down = step_rounder(s.end_step);
            latest = 1440;  // also for the unrounded time of a step 0
        }
        if (s.departure_overtime != 'A') cap = single ? kSingleShift : kByShift;
    }

    // Raw time t; shift_before is the shift of the record before, when
    // there is one.
    int time(int t, int shift_before, bool has_before) const {
        return cap == kSingleShift ? time_with<kSingleShift>(t, shift_before, has_before)
               : cap == kByShift   ? time_with<kByShift>(t, shift_before, has_before)
                                   : time_with<kNoCap>(t, shift_before, has_before);
    }
    // The same, the cap known.
    template <cap_kind Cap>
    int time_with(int t, int shift_before, bool has_before) const {
        int d = down.down(t);
        d = d > latest ? 0 : d;
        if constexpr (Cap == kSingleShift) return eb1;
        if (Cap == kByShift && has_before) {
            // By the shift of the record before, so at most one cap applies;
            // the last is a night shift's departure between the end and the
            // start of shift 3.
            const int sh = shift_before;
            const bool cap1 = (d > 0) & (eb1 < d) & (sh == 1);
            const bool cap2 = (d > 0) & (eb2 < d) & (sh == 2);
            const bool cap3 = (d > 0) & (eb3 < d) & (d < sb3) & (sh == 3);
            d = cap1 ? eb1 : cap2 ? eb2 : cap3 ? eb3 : d;
        }
        return d;
    }
};

// A month that opens exactly at midnight keeps its midnight.
void keep_opening_midnight() {
    if (is_arrival(0) && rec(0).hour == 0 && rec(0).minute == 0) rec(0).evaluated_time = 0;
}

}  // namespace

void assign_arrival_shifts(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const shift_rule shifts(s);
    const std::uint8_t* fact = fact_row();
    // Every arrival gets its shift (reading the shift of record i - 2, given
    // already); the other records 0. Split records keep theirs.
    for (int i = 0; i <= walk_end(); ++i) {
        if (is_split(i)) continue;
        sx_entry& r = rec(i);
        r.shift = 0;
        if (!is_arrival(i)) continue;
        const int t = raw_time(i);
        r.evaluated_time = w16(t);
        r.shift = shifts.of(i, t, fact[i], fact[i - 1]);
    }
    for (int i = walk_end() + 1; i <= kLast; ++i) rec(i).shift = 0;
}

void evaluate_arrival_times(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const arrival_rule arrivals(s, set_shift_bounds(s));
    const std::uint8_t* fact = fact_row();
    for (int i = 0; i <= walk_end(); ++i) {
        if (!is_arrival(i) || is_split(i)) continue;
        rec(i).evaluated_time = w16(arrivals.time(raw_time(i), fact[i]));
    }
    keep_opening_midnight();
}

void evaluate_departure_times(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    // The bounds stay as the arrival times left them; only the step is new.
    arrival_bounds b{};
    b.sb3 = shift_bounds[4];
    b.eb1 = shift_bounds[1];
    b.eb2 = shift_bounds[3];
    b.eb3 = shift_bounds[5];
    const departure_rule departures(s, is_single_shift(s), b);
    // Departures read the shift of the record before them, given already.
    for (int i = 0; i <= walk_end(); ++i) {
        if (!is_departure(i) || is_split(i)) continue;
        const bool has_before = i > 0;
        rec(i).evaluated_time = w16(departures.time(raw_time(i), has_before ? rec(i - 1).shift : 0, has_before));
    }
}

namespace {

void set_worked(sx_entry& r, int v) {
    if (r.worked_lock == ' ') r.worked = w16(v);
}
void set_excused(sx_entry& r, int v) {
    if (r.excused_lock == ' ') r.excused = w16(v);
}

// Neither the worked nor the excused minutes are typed by hand: both locks
// are read at once.
static_assert(offsetof(sx_entry, excused_lock) == offsetof(sx_entry, worked_lock) + 1);
bool unlocked(const sx_entry& r) {
    std::uint16_t locks;
    std::memcpy(&locks, &r.worked_lock, sizeof locks);
    return locks == ' ' * 0x101;
}

// Most of a month is arrivals each followed by its departure, neither split
// nor locked: such a pair is one step of the walk, which knows the arrival's
// shift and both times without reading them back, and writes every evaluated
// field of both records at once. A single-shift pair across midnight, and
// everything else, takes the record steps of evaluate_pairs. The worker's
// rules do not change during the walk: there is one walk for each way they
// can be set.
struct pair_walk {
    const shift_rule& shifts;
    const arrival_rule& arrivals;
    const departure_rule& departures;
    bool single;

    using clamp_kind = arrival_rule::clamp_kind;
    using cap_kind = departure_rule::cap_kind;

    // Walks the records from arr up to last (both records of a pair before
    // last), fa the facts of arr; other records go to step. Returns the
    // record after the walk.
    template <bool OneShift, clamp_kind Clamp, cap_kind Cap, class Step>
    sx_entry* walk(sx_entry* arr, sx_entry* const last, const std::uint8_t* fa, Step& step) const {
        // The facts of a pair, arrival and departure as one 16-bit value (the
        // arrival's byte first); a single-shift pair across midnight is not one.
        const unsigned pair_facts = kArrival | kDeparture << 8;
        const unsigned pair_test = pair_facts | (single ? kFirstOfDay << 8 : 0);
        while (arr < last) {
            sx_entry* const dep = arr + 1;
            const unsigned facts = fa[0] | fa[1] << 8;
            if ((facts & pair_test) != pair_facts || arr->split_mark == 'D' || dep->split_mark == 'D' ||
                !unlocked(*arr) || !unlocked(*dep)) {
                step(static_cast<int>(arr - month_records));
                ++arr;
                ++fa;
                continue;
            }
            const std::uint8_t fd = fa[1];
            const int ta = arr->hour * 60 + arr->minute;
            const int td = dep->hour * 60 + dep->minute;
            const std::int16_t sh = shifts.of_with<OneShift>(arr, ta, fa[0], fa[-1]);
            const std::int16_t a = w16(arrivals.time_with<Clamp>(ta, fa[0]));
            const std::int16_t d = w16(departures.time_with<Cap>(td, sh, true));
            std::int16_t worked;
            if (!(fd & kFirstOfDay)) {
                worked = w16(d - a);
                if (worked < 0 || (fd & kNumber2)) worked = 0;
            } else {
                worked = w16(d + 1440 - a);  // one midnight, whatever the number of days between
            }
            arr->shift = sh;
            arr->evaluated_time = a;
            arr->worked = worked;
            arr->excused = 0;
            arr->balance = 0;
            dep->shift = 0;
            dep->evaluated_time = d;
            dep->worked = 0;
            dep->excused = 0;
            dep->balance = 0;
            arr += 2;
            fa += 2;
        }
        return arr;
    }

    // The walk for the worker's rules. A worker without a second shift
    // clamps every arrival if any, the others the first of the day; only a
    // single-shift worker caps every departure at the end of shift 1.
    template <class Step>
    sx_entry* by_rules(sx_entry* arr, sx_entry* const last, const std::uint8_t* fa, Step& step) const {
        return shifts.one_shift ? by_clamp<true>(arr, last, fa, step) : by_clamp<false>(arr, last, fa, step);
    }
    template <bool OneShift, class Step>
    sx_entry* by_clamp(sx_entry* arr, sx_entry* const last, const std::uint8_t* fa, Step& step) const {
        constexpr clamp_kind clamped = OneShift ? arrival_rule::kEveryArrival : arrival_rule::kFirstOfDay;
        return arrivals.clamp == arrival_rule::kNoClamp ? by_cap<OneShift, arrival_rule::kNoClamp>(arr, last, fa, step)
                                                        : by_cap<OneShift, clamped>(arr, last, fa, step);
    }
    template <bool OneShift, clamp_kind Clamp, class Step>
    sx_entry* by_cap(sx_entry* arr, sx_entry* const last, const std::uint8_t* fa, Step& step) const {
        if (departures.cap == departure_rule::kNoCap) return walk<OneShift, Clamp, departure_rule::kNoCap>(arr, last, fa, step);
        if constexpr (OneShift) {
            if (departures.cap == departure_rule::kSingleShift) {
                return walk<OneShift, Clamp, departure_rule::kSingleShift>(arr, last, fa, step);
            }
        }
        return walk<OneShift, Clamp, departure_rule::kByShift>(arr, last, fa, step);
    }
};

}  // namespace

void evaluate_pairs(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const bool single = is_single_shift(s);
    const arrival_bounds b = set_shift_bounds(s);
    worker_sums[w].worked_days = 0;
    first_record_night_minutes = 0;
    const shift_rule shifts(s);
    const arrival_rule arrivals(s, b);
    const departure_rule departures(s, single, b);
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();

    // One walk does what assign_arrival_shifts, evaluate_arrival_times,
    // evaluate_departure_times and the pair walk did one after another:
    // record i gets its shift and evaluated time and is cleared, then the
    // pair (i - 1, i) gets its worked minutes when it is an arrival and a
    // departure (an arrival never closes a pair, so the arrival of such a
    // pair is never the departure of the pair before). Each step reads only
    // what the steps of the records before have written, and a pair's
    // writes (records i - 2 to i) come after their clearing. The clearing has
    // already set the excused minutes that the pairs set to 0.
    auto step = [&](int i) {
        sx_entry& r = rec(i);
        const std::uint8_t f = fact[i];
        if (r.split_mark != 'D') {
            const int t = r.hour * 60 + r.minute;
            if (f & kArrival) {
                r.shift = shifts.of(i, t, f, fact[i - 1]);
                r.evaluated_time = w16(arrivals.time(t, f));
            } else {
                r.shift = 0;
                if (f & kDeparture) r.evaluated_time = w16(departures.time(t, i > 0 ? rec(i - 1).shift : 0, i > 0));
            }
        }
        set_worked(r, 0);
        set_excused(r, 0);
        r.balance = 0;
        if (i == 0) {
            keep_opening_midnight();
            return;
        }
        if (!(fact[i - 1] & kArrival) || !(f & kDeparture)) return;
        sx_entry& arr = rec(i - 1);
        const int a = arr.evaluated_time;
        const int d = r.evaluated_time;
        if (!(f & kFirstOfDay)) {
            std::int16_t worked = w16(d - a);
            if (worked < 0 || (f & kNumber2)) worked = 0;
            set_worked(arr, worked);
        } else if (!single) {
            // One midnight, whatever the number of days between.
            set_worked(arr, d + 1440 - a);
        } else {
            // Split at midnight: the evening on the record before the arrival,
            // the morning on the departure.
            if (i > 1) {
                set_worked(rec(i - 2), 1440 - a);
            } else {
                first_record_night_minutes = w16(1440 - a);
            }
            set_worked(arr, 0);
            set_worked(r, d);
        }
    };

    step(0);
    const pair_walk walk{shifts, arrivals, departures, single};
    sx_entry* const after = walk.by_rules(month_records + 1, month_records + end, fact + 1, step);
    if (after == month_records + end) step(end);
    // The pair walk's last look, (end, end + 1), finds no pair: the record
    // after the end is an untouched empty record, or there is none. The
    // untouched records have no locks.
    for (int k = end + 1; k <= kLast; ++k) {
        sx_entry& r = rec(k);
        r.shift = 0;
        r.worked = 0;
        r.excused = 0;
        r.balance = 0;
    }
}
