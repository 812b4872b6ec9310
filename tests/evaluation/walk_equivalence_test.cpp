// The stages skip the untouched empty records at the end of the block; on
// random months (damaged ones included) the result must be exactly that of
// walking all 620 records.
#include "demogen/demogen.h"
#include "eval_fixture.h"
#include "evaluation/record_terms.h"

namespace eval_test {
namespace {

// Fills all 620 records: the first used ones as passages, the rest as the empty tail that the
// stages may skip.
void random_month(demogen::Rng& rng) {
    // About one month in ten is full and has no tail at all; used can also be 0, which leaves
    // nothing but tail.
    const int used = rng.range(0, 9) == 0 ? 620 : rng.range(0, 120);
    int day = 1;
    // Repeated entries weight the draw: ARR and LEAVE take 3 of 14 chances each. 0, 49 and 200 lie
    // outside 1 to 48, the codes that have DBF fields.
    const int codes[] = {0, ARR, ARR, ARR, DAY_OFF, DOCTOR, EARLY, LEAVE, LEAVE, LEAVE, PRIVATE, WORKED16, 49, 200};
    for (int i = 0; i < kMonthRecords; ++i) {
        sx_entry& r = month_records[i];
        r = sx_entry{};
        r.error_mark = 'N';
        // The result fields get leftover values in the tail too, so a skipped record that keeps
        // its old numbers shows up as a difference.
        r.worked = static_cast<std::int16_t>(rng.range(-500, 500));
        r.excused = static_cast<std::int16_t>(rng.range(-500, 500));
        r.balance = static_cast<std::int16_t>(rng.range(-500, 500));
        r.evaluated_time = static_cast<std::int16_t>(rng.range(0, 1440));
        r.shift = static_cast<std::int16_t>(rng.range(0, 3));
        r.worked_lock = r.excused_lock = ' ';
        r.split_mark = ' ';
        // At about one in 201 for each of the two marks, a tail of 500 records gets some five
        // exceptions. The walk therefore can't simply end at used.
        if (i >= used) {
            // An empty record, now and then one that is not untouched.
            if (rng.range(0, 200) == 0) r.worked_lock = '*';
            if (rng.range(0, 200) == 0) r.code = LEAVE;
            continue;
        }
        // The day advances on about every fourth record; a full month would run far past 31, hence
        // the min below.
        if (rng.range(0, 3) == 0) ++day;
        const int odd = rng.range(0, 40);
        // Of 41 draws, one gives day 0, one day 40 and one a day out of order; the others keep the
        // days ascending.
        r.day = static_cast<std::uint8_t>(odd == 0 ? 0 : odd == 1 ? 40 : odd == 2 ? rng.range(1, 31) : std::min(day, 31));
        r.hour = static_cast<std::uint8_t>(rng.range(0, 24));
        r.minute = static_cast<std::uint8_t>(rng.range(0, 59));
        r.code = static_cast<std::uint8_t>(codes[rng.range(0, 13)]);
        if (rng.range(0, 15) == 0) r.worked_lock = '*';
        if (rng.range(0, 15) == 0) r.excused_lock = '*';
        if (rng.range(0, 20) == 0) r.split_mark = 'D';
    }
}

settings_entry random_settings(demogen::Rng& rng) {
    settings_entry s = rng.range(0, 1) ? three_shift_settings() : single_shift_settings();
    // Zero and a negative step are included so that both walks also meet unusual rounding
    // settings.
    const int steps[] = {0, 5, 10, 15, 30, -15};
    s.start_step = static_cast<std::int16_t>(steps[rng.range(0, 5)]);
    s.end_step = static_cast<std::int16_t>(steps[rng.range(0, 5)]);
    s.start_now = rng.range(0, 3) == 0 ? 'A' : 'N';
    s.end_now = rng.range(0, 3) == 0 ? 'A' : 'N';
    s.arrival_overtime = rng.range(0, 1) ? 'A' : 'N';
    s.departure_overtime = rng.range(0, 1) ? 'A' : 'N';
    s.allow_weekend = rng.range(0, 2) == 0 ? 'A' : '-';
    if (rng.range(0, 4) == 0) s.shift_len3 = 0;
    if (rng.range(0, 4) == 0) s.shift_len2 = 0;
    s.start_flex1 = static_cast<std::int16_t>(rng.range(0, 1) ? 0 : 380);
    return s;
}

TEST_F(EvalTest, SkippingTheEmptyTailChangesNothing) {
    // The fixed seed makes every run draw the same 400 months, so the round named by the trace can
    // be repeated.
    demogen::Rng rng(4711);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        settings() = random_settings(rng);
        // Holidays set in the previous round would otherwise pile up.
        std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays);
        holiday(rng.range(1, 31));
        worker_sums[W] = sums_entry{};
        worker_sums[W].carried_balance = static_cast<std::int16_t>(rng.range(-600, 600));
        random_month(rng);
        // evaluate() writes its results into month_records, so the second walk needs this copy to
        // start from the same input.
        const std::vector<sx_entry> input(month_records, month_records + kMonthRecords);

        eval_terms::evaluation_walks_whole_block = true;
        evaluate();
        // The switch is global; it goes back before the second run, which also leaves it off for
        // later tests.
        eval_terms::evaluation_walks_whole_block = false;
        const std::vector<sx_entry> slow(month_records, month_records + kMonthRecords);
        const sums_entry slow_sums = worker_sums[W];
        std::vector<std::int16_t> slow_codes(code_sums, code_sums + kCodeSums);

        std::copy(input.begin(), input.end(), month_records);
        // A value the first run did not leave behind: if the second run failed to set worked_days,
        // the comparison would see 77 and not a matching old result.
        worker_sums[W].worked_days = 77;
        evaluate();
        // All 620 records are compared, the skipped tail included.
        for (int i = 0; i < kMonthRecords; ++i) {
            const sx_entry& a = slow[i];
            const sx_entry& b = month_records[i];
            ASSERT_TRUE(a.shift == b.shift && a.evaluated_time == b.evaluated_time && a.worked == b.worked &&
                        a.excused == b.excused && a.balance == b.balance && a.error_mark == b.error_mark)
                << "record " << i;
        }
        ASSERT_EQ(worker_sums[W].worked, slow_sums.worked);
        ASSERT_EQ(worker_sums[W].excused, slow_sums.excused);
        ASSERT_EQ(worker_sums[W].balance, slow_sums.balance);
        ASSERT_EQ(worker_sums[W].worked_days, slow_sums.worked_days);
        for (int k = 0; k < kCodeSums; ++k) ASSERT_EQ(code_sums[k], slow_codes[k]) << k;
    }
}

}  // namespace
}  // namespace eval_test
