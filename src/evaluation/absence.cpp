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

}  // namespace

void compute_absence_adjustments(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    const bool multi = s.shift_len2 != 0;  // the multi-shift rules here look at shift 2 alone

    for (int i = 1; i <= walk_end(); ++i) {
        sx_entry& r = rec(i);
        sx_entry& before = rec(i - 1);
        const int sh = before.shift;
        const int a = before.evaluated_time;
        const bool class_z = is_class_z(i);

        // 1. A departure followed by an arrival.
        if (is_departure(i) && is_arrival(i + 1)) {
            const int d = r.evaluated_time;
            const int back = rec(i + 1).evaluated_time;
            if (r.code == 2) {
                set_excused(before, 0);
                continue;
            }
            if (same_day(i, i + 1) && is_first_of_day(i)) {
                // A night shift that ended this morning, then a new arrival.
                std::int16_t v = 0;
                bool write = false;
                if ((sh == 1 || sh == 2) && d > a) {
                    v = w16(fixed_end(s, sh) - d);
                    write = true;
                } else if (sh == 3) {
                    v = w16(s.end_fixed3 - d);
                    write = true;
                }
                if (write) set_excused(before, v < 0 ? 0 : v);
                continue;
            }
            if (same_day(i, i + 1)) {
                // An interruption within the day; the worker returns at back.
                std::int16_t v;
                if (class_z) {
                    if (before.shift == rec(i + 1).shift) {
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
                if (class_z) {
                    if (before.excused_lock == ' ') {
                        std::int16_t v = 0;
                        if (interruption_credit(i, sh, dd, w16(dd - a), s, multi, v)) set_excused(before, v < 0 ? 0 : v);
                    }
                } else if (sh >= 1 && sh <= 3) {
                    const std::int16_t v = w16(dd - fixed_end(s, sh));
                    set_excused(before, v < 0 ? v : 0);
                }
            }
        }

        // 2. The last record in use, whatever its kind.
        if (i < kLast && rec(i + 1).day == 0 && r.day != 0) {
            const int d = sh == 3 ? w16(r.evaluated_time + 1440) : r.evaluated_time;
            if (class_z) {
                std::int16_t v = 0;
                if (before.excused_lock == ' ' && interruption_credit(i, sh, d, w16(d - a), s, true, v)) {
                    set_excused(before, v);  // here a negative value stays
                }
            } else if (sh >= 1 && sh <= 3) {
                const int e = fixed_end(s, sh);
                if (e > d) set_excused(before, d - e);
            }
        }

        // 3. A departure on a holiday leaves no excused time, also typed by hand.
        if (is_departure(i) && on_holiday(i)) before.excused = 0;
    }
}
