// The evaluation driver and the month sums of a worker: worked days, worked,
// excused and balance of the month, and the per-code sums.
#include "evaluation/evaluation.h"
#include "evaluation/record_terms.h"

using namespace eval_terms;

namespace {

// The per-code sums of the month, kept apart from code_sums while the walk
// runs. Every arrival adds its excused time to the slot of the code of the
// record after it (1..48; 0 and the bytes beyond name no code): the time as
// it stands for an interruption code (class 'Z'), else its size, with
// -32768 staying -32768. Code 2 counts days, never minutes; the minutes
// that fall on code 16's slot are not kept (that slot holds the worked
// total).
//
// The walk keeps, by code byte, the plain sum of the times and the sum of
// their negative parts: in 16-bit arithmetic the size of v is v - 2 * v for
// a negative v, so the sum of the sizes is the plain sum less twice the
// negative parts. Which codes are interruptions is settled once, at the
// end, from the fact byte of a record of that code.
struct code_walk {
    // By code byte. The bytes that name no code gather sums that are never
    // read; the 48 codes' entries are taken back to 0 as they are read.
    std::int16_t plain[256];
    std::int16_t negative[256];
    std::int16_t count[256];
    std::uint8_t code_fact[256];

    void arrival(const std::uint8_t* fact, int i, std::int16_t excused) {
        const std::uint8_t k = rec(i + 1).code;
        plain[k] = w16(plain[k] + excused);
        negative[k] = w16(negative[k] + (excused < 0 ? excused : 0));
        count[k] = w16(count[k] + 1);
        code_fact[k] = fact[i + 1];
    }
    // The sum of code k (1..48), after which its entries start again from 0.
    std::int16_t take(int k) {
        const std::int16_t sum = k == 2                      ? count[k]  // days of code 2
                                 : (code_fact[k] & kClassZ) ? plain[k]
                                                            : w16(plain[k] - 2 * negative[k]);
        plain[k] = negative[k] = count[k] = 0;
        code_fact[k] = 0;
        return sum;
    }
};
// One for all evaluations: the per-code entries are 0 between them.
code_walk codes_of_month{};

}  // namespace

void compute_month_sums(std::int16_t w) {
    if (!valid_worker(w)) return;
    view_scope scope;
    const settings_entry s = worker_settings[w];  // a copy: the record writes cannot touch it
    sums_entry& sums = worker_sums[w];
    const bool single = is_single_shift(s);

    month_acc = {};
    std::int16_t worked_days = 0;

    // One walk for the rest: every sum below is a sum of 16-bit values, in
    // which the order of the additions does not matter. The day balances sit
    // on the records that close a day (this test looks at shift 2 alone);
    // the per-code sums go over the arrivals, by the code of the record
    // after. Record 619 has no record after it: it is taken after the walk.
    const std::uint8_t closes_bit = s.shift_len2 != 0 ? kDayEdge : kLastOfDay;
    const std::uint8_t* fact = fact_row();
    const int end = walk_end();
    const int walked = end < kLast ? end : kLast - 1;
    std::int16_t ab = 0, aw = 0, ax = 0, worked_total = 0;
    code_walk& codes = codes_of_month;
    // Worked days: only the record that closes a day is examined. For a
    // multi-shift worker a day that ends with an arrival is closed by the
    // departure after midnight, which carries the day's totals; the walk of
    // the days goes on after the record examined (next_day), and counted
    // makes sure that a day is counted once.
    int next_day = 0;
    bool counted = false;
    auto close_multi_shift_day = [&](int i, std::uint8_t f) {
        if (i < next_day) return;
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
    };
    if (single) {
        // One shift: the last record of a day closes it and carries the
        // day's totals; every other arrival and departure adds its worked
        // time, the arrivals also their code's minutes.
        for (int i = 0; i <= walked; ++i) {
            const std::uint8_t f = fact[i];
            const sx_entry& r = rec(i);
            if (f & kLastOfDay) {
                ab = w16(ab + r.balance);
                if (r.worked > 59) worked_days = w16(worked_days + 1);
                aw = w16(aw + r.worked);
                ax = w16(ax + r.excused);
            } else if (f & (kArrival | kDeparture)) {
                if (f & kArrival) codes.arrival(fact, i, r.excused);
                worked_total = w16(worked_total + r.worked);
            }
        }
    } else {
        for (int i = 0; i <= walked; ++i) {
            const std::uint8_t f = fact[i];
            const sx_entry& r = rec(i);
            if (f & closes_bit) ab = w16(ab + r.balance);
            if (f & kLastOfDay) close_multi_shift_day(i, f);
            if (f & kArrival) {
                codes.arrival(fact, i, r.excused);
                worked_total = w16(worked_total + r.worked);
            }
        }
    }
    if (end == kLast) {
        const std::uint8_t f = fact[kLast];
        const sx_entry& r = rec(kLast);
        if (f & closes_bit) ab = w16(ab + r.balance);
        if (f & kLastOfDay) {
            if (single) {
                if (r.worked > 59) worked_days = w16(worked_days + 1);
                aw = w16(aw + r.worked);
                ax = w16(ax + r.excused);
            } else {
                close_multi_shift_day(kLast, f);
            }
        }
    }
    // An arrival on record 619 has no record after it: no code, only its worked.
    if (is_arrival(kLast) && !single) worked_total = w16(worked_total + rec(kLast).worked);
    static_assert(kCodeSums == kCodeCount);
    for (int k = 1; k <= kCodeCount; ++k) code_sums[k - 1] = codes.take(k);
    code_sums[15] = worked_total;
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
}
