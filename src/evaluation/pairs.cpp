// Shifts of the arrivals, evaluated times of arrivals and departures, and the
// worked minutes of every arrival-departure pair.
#include "evaluation/evaluation.h"
#include "evaluation/record_terms.h"

using namespace eval_terms;

std::int16_t shift_bounds[6] = {-1, -1, -1, -1, -1, -1};
std::int16_t first_record_night_minutes = 0;

namespace {

// The record before i is on i's day and its code interrupts the shift ('Z'):
// the arrival returns from an interruption.
bool returns_from_interruption(int i) {
    return !(fact_row()[i] & kFirstOfDay) && (fact_row()[i - 1] & kClassZ) != 0;
}
bool same_day_as_two_before(int i) { return i >= 2 && rec(i - 2).day == rec(i).day; }

std::int16_t shift_of_arrival(int i, const settings_entry& s) {
    const int t = raw_time(i);
    const int s1 = s.start_fixed1, s2 = s.start_fixed2, s3 = s.start_fixed3;
    const int e2 = s.end_fixed2, e3 = s.end_fixed3;
    // The bounds are 16-bit minutes like the settings they come from: a
    // setting typed far out of range wraps here as it does everywhere else.
    const int quarter_23 = w16(s3 - s2) / 4;
    const int quarter_12 = w16(s2 - s1) / 4;

    if (s.shift_len2 == 0) return 1;
    if (t < s1) {
        // More than two hours before the first shift it is the night shift,
        // when a third shift start is set.
        return (t >= w16(s1 - 120) || s3 == 0) ? 1 : 3;
    }
    if (s2 == e2) return (t >= s3 && s3 != e3) ? 3 : 1;
    if (t < s2) {
        if (returns_from_interruption(i)) {
            if (same_day_as_two_before(i)) return 1;
            return t < w16(s2 + quarter_23) ? 2 : 3;
        }
        // The last quarter of the interval before the second shift.
        return t >= w16(s2 - quarter_12) ? 2 : 1;
    }
    if (t >= s3 || s3 == e3) {
        if (same_day_as_two_before(i) && (fact_row()[i - 1] & kClassZ)) return rec(i - 2).shift;
        return s3 != e3 ? 3 : 2;
    }
    // s2 <= t < s3, a third shift defined.
    if (t < w16(s3 - quarter_23)) return 2;
    return returns_from_interruption(i) ? 2 : 3;
}

}  // namespace

namespace {

// The steps of the three walks for one record. Each reads only what the
// steps before it (of the same record, or of the records before it) have
// already written, so evaluate_pairs runs all three in one walk.

// Every arrival gets its shift (reading the shift of record i - 2, given
// already); the other records 0.
void shift_step(int i, const settings_entry& s) {
    if (is_split(i)) return;
    sx_entry& r = rec(i);
    r.shift = 0;
    if (!is_arrival(i)) return;
    r.evaluated_time = w16(raw_time(i));
    r.shift = shift_of_arrival(i, s);
}

// The bounds and quarter bounds the arrival clamps use; also fills
// shift_bounds.
struct arrival_bounds {
    int sb1, sb2, sb3, eb1, eb2, eb3, three_quarters_to_2, last_quarter_to_3;
    step_rounder start{0}, end{0};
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
    b.start = step_rounder(s.start_step);
    b.end = step_rounder(s.end_step);
    return b;
}

// The evaluated time of arrival i (not a split record).
std::int16_t arrival_time(int i, const settings_entry& s, const arrival_bounds& b) {
    const int t = raw_time(i);
    if (s.start_now == 'A') return w16(t);
    const int step = s.start_step;
    // Always up to the next whole step, also from a time exactly on one.
    int e = step == 0 ? t : b.start.down(t) + step;
    if (e > 1440) e = 0;
    if (s.arrival_overtime != 'A') {
        if (s.shift_len2 == 0) {
            if (0 < e && e < b.sb1) e = b.sb1;
        } else if (fact_row()[i] & kFirstOfDay) {
            if (0 < e && e < b.sb1) {
                e = b.sb1;
            } else if (b.sb2 > 0 && b.three_quarters_to_2 < e && e < b.sb2) {
                e = b.sb2;
            } else if (b.sb3 > 0 && b.last_quarter_to_3 <= e && e < b.sb3) {
                e = b.sb3;
            }
        }
    }
    return w16(e);
}

void arrival_step(int i, const settings_entry& s, const arrival_bounds& b) {
    if (!is_arrival(i) || is_split(i)) return;
    rec(i).evaluated_time = arrival_time(i, s, b);
}

// A month that opens exactly at midnight keeps its midnight.
void keep_opening_midnight() {
    if (is_arrival(0) && rec(0).hour == 0 && rec(0).minute == 0) rec(0).evaluated_time = 0;
}

// Departures read the shift of the record before them, given already.
// Departure i (not a split record), with the bounds in b.
void departure_time(int i, const settings_entry& s, bool single, const arrival_bounds& b) {
    const int eb1 = b.eb1, eb2 = b.eb2, sb3 = b.sb3, eb3 = b.eb3;
    sx_entry& r = rec(i);
    const int t = raw_time(i);
    int d;
    if (s.end_now == 'A') {
        d = t;
    } else {
        const int step = s.end_step;
        d = step == 0 ? t : b.end.down(t);
        if (d > 1440) d = 0;  // also the unrounded time of a step 0
    }
    r.evaluated_time = w16(d);
    if (s.departure_overtime == 'A') return;
    if (single) {
        r.evaluated_time = w16(eb1);
        return;
    }
    if (i == 0) return;
    const int sh = rec(i - 1).shift;
    if (d > 0 && eb1 < d && sh == 1) {
        r.evaluated_time = w16(eb1);
    } else if (d > 0 && eb2 < d && sh == 2) {
        r.evaluated_time = w16(eb2);
    } else if (d > 0 && eb3 < d && d < sb3 && sh == 3) {
        // A night shift's departure between the end and the start of shift 3.
        r.evaluated_time = w16(eb3);
    }
}

void departure_step(int i, const settings_entry& s, bool single, const arrival_bounds& b) {
    if (!is_departure(i) || is_split(i)) return;
    departure_time(i, s, single, b);
}

}  // namespace

void assign_arrival_shifts(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    for (int i = 0; i <= walk_end(); ++i) shift_step(i, s);
    for (int i = walk_end() + 1; i <= kLast; ++i) rec(i).shift = 0;
}

void evaluate_arrival_times(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const arrival_bounds b = set_shift_bounds(s);
    for (int i = 0; i <= walk_end(); ++i) arrival_step(i, s, b);
    keep_opening_midnight();
}

void evaluate_departure_times(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const bool single = is_single_shift(s);
    // The bounds stay as the arrival times left them; only the step is new.
    arrival_bounds b{};
    b.sb3 = shift_bounds[4];
    b.eb1 = shift_bounds[1];
    b.eb2 = shift_bounds[3];
    b.eb3 = shift_bounds[5];
    b.end = step_rounder(s.end_step);
    for (int i = 0; i <= walk_end(); ++i) departure_step(i, s, single, b);
}

namespace {

void set_worked(sx_entry& r, int v) {
    if (r.worked_lock == ' ') r.worked = w16(v);
}
void set_excused(sx_entry& r, int v) {
    if (r.excused_lock == ' ') r.excused = w16(v);
}

}  // namespace

void evaluate_pairs(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const bool single = is_single_shift(s);
    const arrival_bounds b = set_shift_bounds(s);
    worker_sums[w].worked_days = 0;
    first_record_night_minutes = 0;
    auto clear = [](sx_entry& r) {
        set_worked(r, 0);
        set_excused(r, 0);
        r.balance = 0;
    };
    // One walk: record i gets the steps of assign_arrival_shifts,
    // evaluate_arrival_times and evaluate_departure_times and is cleared;
    // then the pair walk looks at the pair (i - 1, i) unless record i - 1
    // was the departure of the pair before. Each step reads only what the
    // steps of the records before have written, and the pair walk's writes
    // (records i - 2 to i) come after their clearing, as when the walks ran
    // one after another. The clearing has already set the excused minutes
    // that the pairs set to 0.
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();
    // The rules of the worker, as plain values the walk keeps at hand.
    const bool arrivals_as_recorded = s.start_now == 'A';
    const bool departures_as_recorded = s.end_now == 'A';
    const int start_step = s.start_step, end_step = s.end_step;
    const bool clamp_arrivals = s.arrival_overtime != 'A';
    const bool cap_departures = s.departure_overtime != 'A';
    const bool one_shift_arrivals = s.shift_len2 == 0;
    const int sb1 = b.sb1, sb2 = b.sb2, sb3 = b.sb3, eb1 = b.eb1, eb2 = b.eb2, eb3 = b.eb3;
    const int three_quarters_to_2 = b.three_quarters_to_2, last_quarter_to_3 = b.last_quarter_to_3;
    const step_rounder up = b.start, down = b.end;

    int shift_before = 0;       // the shift of record i - 1 as it stands
    bool paired_before = true;  // record i - 1 closed a pair (or there is none)
    bool arrival_before = false;
    for (int i = 0; i <= end; ++i) {
        sx_entry& r = rec(i);
        const std::uint8_t f = fact[i];
        if (r.split_mark != 'D') {
            const int t = r.hour * 60 + r.minute;
            if (f & kArrival) {
                r.shift = one_shift_arrivals ? 1 : shift_of_arrival(i, s);
                int e = t;
                if (!arrivals_as_recorded) {
                    // Always up to the next whole step, also from a time exactly on one.
                    if (start_step != 0) e = up.down(t) + start_step;
                    e = e > 1440 ? 0 : e;
                    // The clamps choose their value without a branch: which
                    // one applies depends on each passage's time.
                    if (clamp_arrivals) {
                        if (one_shift_arrivals) {
                            e = (0 < e) & (e < sb1) ? sb1 : e;
                        } else if (f & kFirstOfDay) {
                            const bool to1 = (0 < e) & (e < sb1);
                            const bool to2 = (sb2 > 0) & (three_quarters_to_2 < e) & (e < sb2);
                            const bool to3 = (sb3 > 0) & (last_quarter_to_3 <= e) & (e < sb3);
                            e = to1 ? sb1 : to2 ? sb2 : to3 ? sb3 : e;  // the first that applies wins
                        }
                    }
                }
                r.evaluated_time = w16(e);
            } else {
                r.shift = 0;
                if (f & kDeparture) {
                    int d = t;
                    if (!departures_as_recorded) {
                        if (end_step != 0) d = down.down(t);
                        d = d > 1440 ? 0 : d;  // also the unrounded time of a step 0
                    }
                    if (cap_departures) {
                        if (single) {
                            d = eb1;
                        } else if (i > 0) {
                            // By the shift of the record before, so at most one
                            // cap applies; the last is a night shift's
                            // departure between the end and the start of shift 3.
                            const int sh = shift_before;
                            const bool cap1 = (d > 0) & (eb1 < d) & (sh == 1);
                            const bool cap2 = (d > 0) & (eb2 < d) & (sh == 2);
                            const bool cap3 = (d > 0) & (eb3 < d) & (d < sb3) & (sh == 3);
                            d = cap1 ? eb1 : cap2 ? eb2 : cap3 ? eb3 : d;
                        }
                    }
                    r.evaluated_time = w16(d);
                }
            }
        }
        shift_before = r.shift;
        clear(r);
        if (i == 0) {
            keep_opening_midnight();
            arrival_before = (f & kArrival) != 0;
            paired_before = false;
            continue;
        }
        const bool pair = !paired_before && arrival_before && (f & kDeparture);
        arrival_before = (f & kArrival) != 0;
        paired_before = pair;
        if (!pair) continue;
        sx_entry& arr = rec(i - 1);
        sx_entry& dep = r;
        const int a = arr.evaluated_time;
        const int d = dep.evaluated_time;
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
            set_worked(dep, d);
        }
    }
    // The pair walk's last look, (end, end + 1), finds no pair: the record
    // after the end is an untouched empty record, or there is none.
    for (int i = end + 1; i <= kLast; ++i) {
        rec(i).shift = 0;
        clear(rec(i));
    }
}
