// Excused time: every departure decides, by the excuse class of its code,
// what the time between the departure and the end of the shift (or the
// worker's return) counts as. The value goes on the record before the
// departure.
#include "evaluation/evaluation.h"
#include "evaluation/record_terms.h"

using namespace eval_terms;

std::int16_t is_interruption_code(std::int16_t index) {
    if (index < 0 || index >= kCodeCount) return -1;
    return code_table_copy[index].excuse_class == 'Z' ? 1 : -1;
}

std::int16_t is_day_edge_departure(std::int16_t i) {
    if (i < 0 || i > kLast) return -1;
    // Outside an evaluation (the worksheet asks record by record) the code is
    // looked up directly; inside one the stage's view serves.
    if (view_depth > 0) return day_edge(i) ? 1 : -1;
    if (code_of(rec(i).code).kind != 'O') return -1;
    if (other_day(i, i + 1) || i == 0 || (rec(i).day != 0 && other_day(i, i - 1))) return 1;
    return -1;
}

std::int16_t abs_value(std::int16_t v) { return v < 0 ? w16(-v) : v; }

namespace {

// Whole-shift credit of a class 'Z' departure that ends the day: the rest of
// the shift when something was worked in the pair, else the whole shift
// (nothing on a Saturday or Sunday without worked time). Returns false when
// the shift number gives no value (the record keeps its excused time).
bool interruption_credit(int i, int sh, int d, int diff, const settings_entry& s, bool multi_first_rest,
                         std::int16_t& out) {
    const sx_entry& before = rec(i - 1);
    if (sh < 1 || sh > 3) return false;
    if (diff > 0) {
        switch (sh) {
        case 1: out = w16(multi_first_rest ? s.end_fixed1 - d : s.shift_len1 - diff); break;
        case 2: out = w16(s.shift_len2 - diff); break;
        default: out = w16(s.shift_len3 - diff); break;
        }
    } else {
        out = shift_length(s, sh);
        if (on_weekend(i) && before.worked == 0) out = 0;
    }
    return true;
}

std::int16_t fixed_end(const settings_entry& s, int sh) {
    return sh == 1 ? s.end_fixed1 : sh == 2 ? s.end_fixed2 : s.end_fixed3;
}

void set_excused(sx_entry& r, int v) {
    if (r.excused_lock == ' ') r.excused = w16(v);
}

// A departure (record i, at r) followed by an arrival (record i + 1, on
// record i's day unless i is the last of its day). False when the rules
// after it (the last record in use, the holiday) do not apply to the
// departure.
bool departure_then_arrival(sx_entry* r, int i, std::uint8_t f, const settings_entry& s, bool multi) {
    sx_entry& before = r[-1];
    const sx_entry& after = r[1];
    const int sh = before.shift;
    const int d = r->evaluated_time;
    if (r->code == 2) {
        set_excused(before, 0);
        return false;
    }
    if (!(f & kLastOfDay)) {
        if (f & kFirstOfDay) {
            // A night shift that ended this morning, then a new arrival.
            std::int16_t v = 0;
            bool write = false;
            if ((sh == 1 || sh == 2) && d > before.evaluated_time) {
                v = w16(fixed_end(s, sh) - d);
                write = true;
            } else if (sh == 3) {
                v = w16(s.end_fixed3 - d);
                write = true;
            }
            if (write) set_excused(before, v < 0 ? 0 : v);
            return false;
        }
        // An interruption within the day; the worker returns at back.
        const int back = after.evaluated_time;
        std::int16_t v;
        if (f & kClassZ) {
            if (sh == after.shift) {
                v = w16(back - d);
            } else if (multi) {
                v = w16(s.end_fixed3 - d);
            } else {
                v = w16(s.shift_len1 - (d - back));
            }
            if (v < 0) v = 0;
        } else {
            v = w16(d - back);
        }
        set_excused(before, v);
    } else {
        // The departure ends its day; a night shift's falls after midnight.
        const int dd = sh == 3 ? w16(d + 1440) : d;
        if (f & kClassZ) {
            if (before.excused_lock == ' ') {
                std::int16_t v = 0;
                if (interruption_credit(i, sh, dd, w16(dd - before.evaluated_time), s, multi, v)) {
                    set_excused(before, v < 0 ? 0 : v);
                }
            }
        } else if (sh >= 1 && sh <= 3) {
            const std::int16_t v = w16(dd - fixed_end(s, sh));
            set_excused(before, v < 0 ? v : 0);
        }
    }
    return true;
}

// The rules every record that is a departure or ends its day goes through
// last: the last record in use (the record after it is of day 0, its own
// day is not), whatever its kind; then a departure on a holiday, which
// leaves no excused time, also typed by hand.
void last_in_use_and_holiday(sx_entry* r, int i, std::uint8_t f, const settings_entry& s) {
    sx_entry& before = r[-1];
    if ((f & kLastOfDay) && i < kLast && r[1].day == 0 && r->day != 0) {
        const int sh = before.shift;
        const int d = sh == 3 ? w16(r->evaluated_time + 1440) : r->evaluated_time;
        if (f & kClassZ) {
            std::int16_t v = 0;
            if (before.excused_lock == ' ' &&
                interruption_credit(i, sh, d, w16(d - before.evaluated_time), s, true, v)) {
                set_excused(before, v);  // here a negative value stays
            }
        } else if (sh >= 1 && sh <= 3) {
            const int e = fixed_end(s, sh);
            if (e > d) set_excused(before, d - e);
        }
    }
    if ((f & kDeparture) && on_holiday(i)) before.excused = 0;
}

}  // namespace

void compute_absence_adjustments(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const bool multi = s.shift_len2 != 0;  // the multi-shift rules here look at shift 2 alone
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();

    // Only departures and the records that end a day have anything to do
    // here: an arrival inside its day is passed over, and the one right
    // after a departure is not even looked at.
    sx_entry* r = &rec(1);
    for (int i = 1; i <= end; ++i, ++r) {
        const std::uint8_t f = fact[i];
        if (!(f & (kDeparture | kLastOfDay))) continue;
        const std::uint8_t next = fact[i + 1];
        if ((f & kDeparture) && (next & kArrival)) {
            if (r->code != 2 && !(f & (kLastOfDay | kFirstOfDay | kClassZ))) {
                // The most common of all: a break within the day, away from
                // the departure to the return (not the last of its day, so
                // only the holiday rule follows).
                set_excused(r[-1], r->evaluated_time - r[1].evaluated_time);
                if (on_holiday(i)) r[-1].excused = 0;
            } else if (departure_then_arrival(r, i, f, s, multi)) {
                last_in_use_and_holiday(r, i, f, s);
            }
            if (!(next & kLastOfDay)) {
                ++i;
                ++r;
            }
            continue;
        }
        last_in_use_and_holiday(r, i, f, s);
    }
}
