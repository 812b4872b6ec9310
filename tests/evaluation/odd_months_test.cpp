// The engine's results on months and settings far from the usual ones: code
// tables of random kinds, classes and numbers, days out of order, out of the
// month and 0, bytes of times out of range, odd lock and split marks, shift
// times that wrap, steps of any size and sign, every weekday and month, and
// blocks of every length evaluated one after another (as the closing screen
// does for a centre, so what one worker's evaluation leaves behind is met by
// the next). Fixed by one checksum taken on the engine before its stages
// shared one walk; any changed minute, mark or sum changes it.
#include <vector>

#include "demogen/demogen.h"
#include "eval_fixture.h"
#include "evaluation/record_terms.h"

namespace eval_test {
namespace {

template <typename T, std::size_t N>
T pick(demogen::Rng& rng, const T (&from)[N]) {
    return from[rng.range(0, static_cast<int>(N) - 1)];
}

void odd_code_table(demogen::Rng& rng) {
    const char kinds[] = {'P', 'P', 'O', 'O', 'O', '-', 'x', 0};
    const char classes[] = {'Z', 'S', '-', '-', 'q', 0};
    for (int c = 1; c <= kCodeCount; ++c) {
        code_entry& e = code_table_copy[c - 1];
        e = code_entry{};
        e.kind = pick(rng, kinds);
        e.excuse_class = pick(rng, classes);
        const int n = rng.range(0, 5);
        e.number = static_cast<std::int16_t>(n <= 2 ? c : n == 3 ? 2 : n == 4 ? 16 : rng.range(-3, 60));
    }
}

std::int16_t minutes(demogen::Rng& rng) {
    const int k = rng.range(0, 9);
    if (k == 0) return 0;
    if (k == 1) return static_cast<std::int16_t>(rng.range(-32768, 32767));
    if (k == 2) return static_cast<std::int16_t>(rng.range(1400, 1500));
    return static_cast<std::int16_t>(rng.range(0, 1440));
}

settings_entry odd_settings(demogen::Rng& rng) {
    settings_entry s = rng.range(0, 1) ? three_shift_settings() : single_shift_settings();
    std::int16_t* times[] = {&s.start_fixed1, &s.start_fixed2, &s.start_fixed3, &s.end_fixed1,
                             &s.end_fixed2,   &s.end_fixed3,   &s.start_flex1,  &s.start_flex2,
                             &s.start_flex3,  &s.shift_len1,   &s.shift_len2,   &s.shift_len3};
    for (std::int16_t* t : times) {
        if (rng.range(0, 2) == 0) *t = minutes(rng);
    }
    if (rng.range(0, 4) == 0) s.start_fixed2 = s.end_fixed2;
    if (rng.range(0, 4) == 0) s.start_fixed3 = s.end_fixed3;
    if (rng.range(0, 5) == 0) s.start_fixed1 = s.end_fixed1;
    if (rng.range(0, 3) == 0) s.shift_len2 = 0;
    if (rng.range(0, 3) == 0) s.shift_len3 = 0;
    const std::int16_t steps[] = {0, 0, 1, 5, 7, 15, 30, -15, 60, 1440, 1441, 32767, -32768};
    s.start_step = pick(rng, steps);
    s.end_step = pick(rng, steps);
    const char flags[] = {'A', 'N', '-', 'K', 0};
    s.start_now = pick(rng, flags);
    s.end_now = pick(rng, flags);
    s.arrival_overtime = pick(rng, flags);
    s.departure_overtime = pick(rng, flags);
    s.allow_weekend = pick(rng, flags);
    s.month_fund = static_cast<std::int16_t>(rng.range(0, 12000));
    return s;
}

void odd_month(demogen::Rng& rng) {
    const int k = rng.range(0, 7);
    const int used = k == 0 ? 620 : k == 1 ? rng.range(600, 620) : k == 2 ? 0 : rng.range(1, 300);
    int day = rng.range(0, 3);
    const char locks[] = {' ', ' ', ' ', ' ', ' ', ' ', '*', 'x'};
    const char splits[] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'D', 0};
    for (int i = 0; i < kMonthRecords; ++i) {
        sx_entry& r = month_records[i];
        r = sx_entry{};
        r.error_mark = pick(rng, "NET P");
        r.worked = minutes(rng);
        r.excused = minutes(rng);
        r.balance = minutes(rng);
        r.evaluated_time = minutes(rng);
        r.shift = static_cast<std::int16_t>(rng.range(0, 9) == 0 ? rng.range(-2, 300) : rng.range(0, 3));
        r.worked_lock = r.excused_lock = ' ';
        r.split_mark = ' ';
        if (i >= used) {
            // The empty rest, now and then a record that is not untouched.
            if (rng.range(0, 150) == 0) r.worked_lock = '*';
            if (rng.range(0, 150) == 0) r.split_mark = 'D';
            if (rng.range(0, 150) == 0) r.code = static_cast<std::uint8_t>(rng.range(1, 48));
            if (rng.range(0, 150) == 0) r.day = static_cast<std::uint8_t>(rng.range(1, 31));
            if (rng.range(0, 150) == 0) r.minute = 1;
            continue;
        }
        const int step = rng.range(0, 9);
        if (step <= 2) ++day;
        if (step == 3) --day;
        if (step == 4) day += rng.range(2, 5);
        if (day < 0 || day > 255) day = 1;
        const int odd = rng.range(0, 40);
        r.day = static_cast<std::uint8_t>(odd == 0 ? 0 : odd == 1 ? rng.range(32, 255) : day);
        const int t = rng.range(0, 1439);
        r.hour = static_cast<std::uint8_t>(rng.range(0, 30) == 0 ? rng.range(24, 255) : t / 60);
        r.minute = static_cast<std::uint8_t>(rng.range(0, 30) == 0 ? rng.range(60, 255) : t % 60);
        const int c = rng.range(0, 12);
        r.code = static_cast<std::uint8_t>(c == 0 ? 0 : c == 1 ? rng.range(49, 255) : rng.range(1, 48));
        r.worked_lock = pick(rng, locks);
        r.excused_lock = pick(rng, locks);
        r.split_mark = pick(rng, splits);
    }
}

TEST_F(EvalTest, OddMonthsKeepTheirResults) {
    demogen::Rng rng(3107);
    Checksum sum;
    for (int round = 0; round < 3000; ++round) {
        if (round % 10 == 0) odd_code_table(rng);
        month_list[0] = static_cast<std::int16_t>(rng.range(1, 12));
        fund_calendar.first_weekday = static_cast<std::int16_t>(rng.range(0, 6));
        for (auto& row : fund_calendar.holidays) {
            for (char& d : row) d = rng.range(0, 12) == 0 ? 'x' : ' ';
        }
        const std::int16_t w = static_cast<std::int16_t>(rng.range(0, 3) == 0 ? rng.range(0, 498) : W);
        worker_settings[w] = odd_settings(rng);
        worker_sums[w] = sums_entry{};
        worker_sums[w].carried_balance = minutes(rng);
        worker_sums[w].worked_days = static_cast<std::int16_t>(rng.range(0, 30));
        odd_month(rng);
        const std::vector<sx_entry> input(month_records, month_records + kMonthRecords);

        evaluate_worker_month(w);
        sum.records();
        sum.sums(w);

        // Each stage alone, in the driver's order, on the same month; then
        // each stage alone on the fresh month.
        void (*stages[])(std::int16_t) = {assign_arrival_shifts,       evaluate_arrival_times, evaluate_departure_times,
                                          evaluate_pairs,              compute_absence_adjustments,
                                          mark_sequence_errors,        compute_daily_balances, mark_late_arrivals,
                                          compute_month_sums};
        std::copy(input.begin(), input.end(), month_records);
        for (auto stage : stages) {
            stage(w);
            sum.records();
            sum.sums(w);
        }
        if (round % 3 == 0) {
            for (auto stage : stages) {
                std::copy(input.begin(), input.end(), month_records);
                stage(w);
                sum.records();
                sum.sums(w);
            }
            std::copy(input.begin(), input.end(), month_records);
            mark_time_order_errors();
            sum.records();
        }
        // The day-edge test as the worksheet asks it, outside an evaluation.
        for (int i = -1; i <= kMonthRecords; ++i) sum.add(is_day_edge_departure(static_cast<std::int16_t>(i)));
    }
    EXPECT_EQ(sum.h, 0xe818f348f81be704ull) << std::hex << sum.h;
}

}  // namespace
}  // namespace eval_test
