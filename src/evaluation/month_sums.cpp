// The evaluation driver and the month sums of a worker: worked days, worked,
// excused and balance of the month, and the per-code sums.
#include "evaluation/evaluation.h"
#include "evaluation/record_terms.h"
#include "platform/gfx.h"

using namespace eval_terms;

void (*month_sums_view_hook)(std::int16_t w) = nullptr;
void (*vema_worker_file_hook)(std::int16_t w) = nullptr;

void compute_month_sums(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    sums_entry& sums = worker_sums[w];
    const bool single = is_single_shift(s);

    month_acc = {};
    std::int16_t worked_days = 0;

    for (auto& slot : code_sums) slot = 0;

    // One walk for the rest: every sum below is a sum of 16-bit values, in
    // which the order of the additions does not matter. The day balances sit
    // on the records that close a day (this test looks at shift 2 alone);
    // the per-code sums go over the arrivals, by the code of the record
    // after.
    const std::uint8_t closes_bit = s.shift_len2 != 0 ? kDayEdge : kLastOfDay;
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();
    std::int16_t ab = 0, aw = 0, ax = 0, worked_total = 0, code2_days = 0;
    // Worked days: only the record that closes a day is examined. For a
    // multi-shift worker a day that ends with an arrival is closed by the
    // departure after midnight, which carries the day's totals; the walk of
    // the days goes on after the record examined (next_day), and counted
    // makes sure that a day is counted once.
    int next_day = 0;
    bool counted = false;
    for (int i = 0; i <= end; ++i) {
        const std::uint8_t f = fact[i];
        const sx_entry& r = rec(i);
        if (f & closes_bit) ab = w16(ab + r.balance);
        if (f & kLastOfDay) {
            if (single) {
                if (r.worked > 59) worked_days = w16(worked_days + 1);
                aw = w16(aw + r.worked);
                ax = w16(ax + r.excused);
            } else if (i >= next_day) {
                const int e = (f & kDeparture) ? i : i + 1;
                const sx_entry& closing = rec(e);
                if (fact[e] & kDayEdge) counted = false;
                if (closing.worked > 59 && !counted) {
                    worked_days = w16(worked_days + 1);
                    counted = true;
                }
                aw = w16(aw + closing.worked);
                ax = w16(ax + closing.excused);
                next_day = e + 1;
            }
        }
        if (i == kLast) break;
        if (f & kArrival) {
            if (single && (f & kLastOfDay)) continue;
            const int k = rec(i + 1).code;
            const std::int16_t excused = r.excused;
            if (k >= 1 && k <= kCodeCount) {
                // The two slots of their own go by the code's number, whatever
                // its excuse class: code 2 counts days (never minutes) and code
                // 16's slot holds the worked total.
                if (k == 2) {
                    code2_days = w16(code2_days + 1);
                } else if (k == 16) {
                    // slot 15 holds the worked total
                } else if (fact[i + 1] & kClassZ) {  // is_interruption_code of the code
                    code_sums[k - 1] = w16(code_sums[k - 1] + excused);
                } else {
                    code_sums[k - 1] = w16(code_sums[k - 1] + abs_value(excused));
                }
            }
            worked_total = w16(worked_total + r.worked);
        } else if (single && (f & kDeparture) && !(f & kLastOfDay)) {
            worked_total = w16(worked_total + r.worked);
        }
    }
    // An arrival on record 619 has no record after it: no code, only its worked.
    if (is_arrival(kLast) && !single) worked_total = w16(worked_total + rec(kLast).worked);
    code_sums[1] = w16(code_sums[1] + code2_days);    // days of code 2
    code_sums[15] = w16(code_sums[15] + worked_total);
    month_acc.aw = aw;
    month_acc.ax = ax;
    month_acc.ab = w16(month_acc.ab + ab);

    sums.worked = month_acc.aw;
    sums.excused = month_acc.ax;
    sums.balance = w16(month_acc.ab + sums.carried_balance);
    sums.worked_days = worked_days;
}

void evaluate_worker_month(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    evaluate_pairs(w);
    compute_absence_adjustments(w);
    daily_balances_without_sums(w);  // compute_daily_balances; its month sums follow below
    mark_late_arrivals(w);
    compute_month_sums(w);
    if (month_sums_view_hook && gfx::graphics_open()) month_sums_view_hook(w);
    // Last: the worker's VEMA file, from the results in memory.
    if (vema_worker_file_hook) vema_worker_file_hook(w);
}
