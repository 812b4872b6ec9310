// The engine's results on many generated months, the whole driver and each
// stage on its own, fixed by one checksum taken on the engine before its
// walks over the block were folded together: any change of a single minute,
// mark or sum in any record changes it.
#include <vector>

#include "demogen/demogen.h"
#include "eval_fixture.h"
#include "evaluation/record_terms.h"

namespace eval_test {
namespace {

// A month of day after day of pairs and interruptions, now and then a night
// across midnight, a damaged record, a lock, a split or a full block.
void generated_month(demogen::Rng& rng) {
    const bool full = rng.range(0, 5) == 0;
    const int used = full ? 620 : rng.range(0, 200);
    const int codes[] = {ARR, ARR, ARR, ARR, LEAVE, LEAVE, LEAVE, DOCTOR, EARLY, DAY_OFF, PRIVATE, WORKED16, 0, 77};
    int day = 1;
    for (int i = 0; i < kMonthRecords; ++i) {
        sx_entry& r = month_records[i];
        r = sx_entry{};
        r.error_mark = 'N';
        r.worked = static_cast<std::int16_t>(rng.range(-300, 900));
        r.excused = static_cast<std::int16_t>(rng.range(-300, 300));
        r.balance = static_cast<std::int16_t>(rng.range(-300, 300));
        r.evaluated_time = static_cast<std::int16_t>(rng.range(0, 1440));
        r.shift = static_cast<std::int16_t>(rng.range(0, 3));
        r.worked_lock = r.excused_lock = r.split_mark = ' ';
        if (i >= used) continue;
        if (rng.range(0, full ? 19 : 3) == 0 && day < 31) ++day;
        const int odd = rng.range(0, 60);
        r.day = static_cast<std::uint8_t>(odd == 0 ? 0 : odd == 1 ? 33 : day);
        const bool arrival = i % 2 == 0;
        const int leaves[] = {LEAVE, LEAVE, EARLY, EARLY, DOCTOR, PRIVATE, DAY_OFF, WORKED16};
        r.code = static_cast<std::uint8_t>(rng.range(0, 6) == 0 ? codes[rng.range(0, 13)]
                                           : arrival               ? ARR
                                                                   : leaves[rng.range(0, 7)]);
        const int t = arrival ? rng.range(300, 1400) : rng.range(0, 1439);
        r.hour = static_cast<std::uint8_t>(t / 60);
        r.minute = static_cast<std::uint8_t>(t % 60);
        if (rng.range(0, 25) == 0) r.worked_lock = '*';
        if (rng.range(0, 25) == 0) r.excused_lock = '*';
        if (rng.range(0, 30) == 0) r.split_mark = 'D';
    }
}

settings_entry generated_settings(demogen::Rng& rng) {
    settings_entry s = rng.range(0, 1) ? three_shift_settings() : single_shift_settings();
    const int steps[] = {0, 5, 15, 30};
    s.start_step = static_cast<std::int16_t>(steps[rng.range(0, 3)]);
    s.end_step = static_cast<std::int16_t>(steps[rng.range(0, 3)]);
    s.start_now = rng.range(0, 4) == 0 ? 'A' : 'N';
    s.end_now = rng.range(0, 4) == 0 ? 'A' : 'N';
    s.arrival_overtime = rng.range(0, 2) == 0 ? 'A' : 'N';
    s.departure_overtime = rng.range(0, 2) == 0 ? 'A' : 'N';
    s.allow_weekend = rng.range(0, 3) == 0 ? 'A' : '-';
    if (rng.range(0, 5) == 0) s.shift_len3 = 0;
    if (rng.range(0, 5) == 0) s.start_fixed2 = s.end_fixed2;
    s.start_flex1 = static_cast<std::int16_t>(rng.range(0, 1) ? 0 : 375);
    s.start_flex2 = static_cast<std::int16_t>(rng.range(0, 1) ? 0 : 855);
    return s;
}

TEST_F(EvalTest, GeneratedMonthsKeepTheirResults) {
    demogen::Rng rng(1402);
    Checksum sum;
    for (int round = 0; round < 1500; ++round) {
        settings() = generated_settings(rng);
        std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays);
        holiday(rng.range(1, 31));
        holiday(rng.range(1, 31));
        worker_sums[W] = sums_entry{};
        worker_sums[W].carried_balance = static_cast<std::int16_t>(rng.range(-600, 600));
        generated_month(rng);
        const std::vector<sx_entry> input(month_records, month_records + kMonthRecords);

        evaluate();
        sum.records();
        sum.sums(W);

        // Each stage alone, in the driver's order, on the same month.
        std::copy(input.begin(), input.end(), month_records);
        void (*stages[])(std::int16_t) = {assign_arrival_shifts,       evaluate_arrival_times, evaluate_departure_times,
                                          evaluate_pairs,              compute_absence_adjustments,
                                          mark_sequence_errors,        compute_daily_balances, mark_late_arrivals,
                                          compute_month_sums};
        for (auto stage : stages) {
            stage(W);
            sum.records();
            sum.sums(W);
        }
        std::copy(input.begin(), input.end(), month_records);
        mark_time_order_errors();
        sum.records();
    }
    EXPECT_EQ(sum.h, 0x4ec1365ea24559d1ull) << std::hex << sum.h;
}

// The rounding to a step without a division: every raw time a record can
// hold (hour and minute bytes) against the division, for every step a
// setting can hold that a worker might have typed.
TEST(StepRounder, EqualsTheDivision) {
    std::vector<int> steps;
    for (int step = -130; step <= 130; ++step)
        if (step != 0) steps.push_back(step);
    for (int step = 131; step <= 32767; step += 97) steps.push_back(step), steps.push_back(-step);
    for (int step : {-32768, -32767, -16384, -1441, 256, 512, 1439, 1440, 1441, 4096, 16384, 32767}) steps.push_back(step);
    for (int step : steps) {
        const eval_terms::step_rounder r(step);
        for (int t = 0; t <= 255 * 60 + 255; ++t) ASSERT_EQ(r.down(t), t / step * step) << t << " / " << step;
    }
}

}  // namespace
}  // namespace eval_test
