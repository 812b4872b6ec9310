// Shifts, evaluated times and the worked minutes of the pairs.
#include "eval_fixture.h"

namespace eval_test {
namespace {

using Tweak = void (*)(settings_entry&);
// Keeps the settings the test has already laid down, which are the fixture's own in the departure
// and pair tests but the three-shift ones in ShiftAssignment.
void no_tweak(settings_entry&) {}

// ---- evaluated arrivals ----

struct ArrivalCase {
    const char* name;
    int hour, minute;
    // The step may be 0, which keeps the recorded time, or negative.
    int step;
    // With start_now 'A' the recorded time is taken as it is, neither rounded nor lifted, even
    // when overtime is 'N'. Otherwise overtime 'N' lifts an early arrival to the fixed start and
    // 'A' leaves it.
    char start_now, overtime;
    // Fixed start and end of shift 1 in minutes of the day. An equal pair means no fixed shift, so
    // 7:20 is only rounded to 7:30 and not lifted.
    int s1, e1;
    int expected;
};

class ArrivalTimes : public EvalTest, public ::testing::WithParamInterface<ArrivalCase> {};

// The rounded time is t / step * step + step with integer division, so a time already on a step
// still moves on. 7:52 is 472, 472 / 15 * 15 is 465, and 15 more gives 480, or 8:00. With step -15
// the same formula gives 465 - 15 = 450, or 7:30. A result of 1440 is kept, while a larger one
// becomes 0: 24:00 gives 1455 and so 0.
TEST_P(ArrivalTimes, RoundsUpAndLiftsToTheFixedStart) {
    const ArrivalCase& c = GetParam();
    settings_entry& s = settings();
    s.start_step = static_cast<std::int16_t>(c.step);
    s.start_now = c.start_now;
    s.arrival_overtime = c.overtime;
    s.start_fixed1 = static_cast<std::int16_t>(c.s1);
    s.end_fixed1 = static_cast<std::int16_t>(c.e1);
    // The arrival is not record 0 (record 0 at midnight has its own rule).
    lay({{2, 16, 0, LEAVE}, {3, c.hour, c.minute, ARR}});
    // This single call also fills in shifts and evaluated times, so the tests here need no earlier
    // stage to be run by hand.
    evaluate_pairs(W);
    EXPECT_EQ(month_records[1].evaluated_time, c.expected);
    EXPECT_EQ(month_records[1].shift, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrivalTimes,
    ::testing::Values(
        ArrivalCase{"before_a_step", 7, 52, 15, 'N', 'A', hm(8, 0), hm(16, 0), hm(8, 0)},
        ArrivalCase{"on_a_step_moves_to_the_next", 8, 0, 15, 'N', 'A', hm(8, 0), hm(16, 0), hm(8, 15)},
        ArrivalCase{"after_a_step", 8, 1, 15, 'N', 'A', hm(8, 0), hm(16, 0), hm(8, 15)},
        ArrivalCase{"early_lifted_to_fixed_start", 7, 20, 15, 'N', 'N', hm(8, 0), hm(16, 0), hm(8, 0)},
        ArrivalCase{"late_not_moved", 9, 7, 15, 'N', 'N', hm(8, 0), hm(16, 0), hm(9, 15)},
        ArrivalCase{"last_step_of_the_day_is_1440", 23, 55, 10, 'N', 'A', hm(8, 0), hm(16, 0), 1440},
        ArrivalCase{"above_1440_becomes_0", 24, 0, 15, 'N', 'A', hm(8, 0), hm(16, 0), 0},
        ArrivalCase{"midnight_goes_to_the_first_step", 0, 0, 15, 'N', 'A', hm(8, 0), hm(16, 0), 15},
        ArrivalCase{"midnight_step_then_fixed_start", 0, 0, 15, 'N', 'N', hm(8, 0), hm(16, 0), hm(8, 0)},
        ArrivalCase{"step_0_keeps_the_time", 7, 52, 0, 'N', 'A', hm(8, 0), hm(16, 0), hm(7, 52)},
        ArrivalCase{"step_0_then_fixed_start", 7, 52, 0, 'N', 'N', hm(8, 0), hm(16, 0), hm(8, 0)},
        ArrivalCase{"negative_step_is_defined", 7, 52, -15, 'N', 'A', hm(8, 0), hm(16, 0), hm(7, 30)},
        ArrivalCase{"start_now_takes_the_recorded_time", 7, 52, 15, 'A', 'N', hm(8, 0), hm(16, 0), hm(7, 52)},
        ArrivalCase{"shift_with_start_equal_end_does_not_clamp", 7, 20, 15, 'N', 'N', hm(8, 0), hm(8, 0), hm(7, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalTest, RecordZeroAtMidnightKeepsMidnightWhateverItsSplitMark) {
    // A start later than midnight makes the special rule visible: by the ordinary rule the arrival
    // would be rounded up and then lifted to 8:00.
    settings().start_fixed1 = hm(8, 0);
    for (char split : {' ', 'D'}) {
        SCOPED_TRACE(split);
        lay({{1, 0, 0, ARR}, {1, 8, 0, LEAVE}});
        month_records[0].split_mark = split;
        // A stale value that must be overwritten. A split mark elsewhere protects the stored
        // evaluated time, but not on record 0 at midnight.
        month_records[0].evaluated_time = 77;
        evaluate_pairs(W);
        EXPECT_EQ(month_records[0].evaluated_time, 0);
    }
}

TEST_F(EvalTest, SplitRecordsKeepShiftAndEvaluatedTime) {
    settings() = three_shift_settings();
    lay({{3, 6, 0, ARR}, {3, 10, 7, LEAVE}, {3, 10, 7, ARR}, {3, 14, 0, LEAVE}});
    for (int i : {1, 2}) {
        month_records[i].split_mark = 'D';
        // 605 is 10:05, deliberately different from the recorded 10:07, so the expected minutes
        // show which of the two times the pairs use.
        month_records[i].evaluated_time = 605;
        month_records[i].shift = 2;
    }
    evaluate_pairs(W);
    // The columns are shift, evaluated time, worked, excused, balance and error mark. The 6:00
    // arrival moves to 6:15, so the first pair gives 605 - 375 = 230 minutes and the second 840 -
    // 605 = 235. The split departure keeps shift 2, where the ordinary one at the end has 0.
    expect_records({{1, hm(6, 15), 605 - hm(6, 15), 0, 0, 'N'},
                    {2, 605, 0, 0, 0, 'N'},
                    {2, 605, hm(14, 0) - 605, 0, 0, 'N'},
                    {0, hm(14, 0), 0, 0, 0, 'N'}});
}

// ---- multi-shift clamping: only the day's first arrival ----

struct ClampCase {
    const char* name;
    int hour, minute;
    // Decides whether the departure laid before the arrival falls on the previous day or on the
    // same day.
    bool first_of_day;
    int expected;
};

class MultiShiftClamp : public EvalTest, public ::testing::WithParamInterface<ClampCase> {};

// The limits are tested on the rounded time, not the recorded one. The last quarter of the 480
// minutes between starts is 120 minutes, so 11:56 rounds to 12:00 and stays, while 12:00 rounds to
// 12:05 and is lifted to 14:00. Before shift 3 the limit itself is included: 19:55 rounds to 20:00
// and goes to 22:00.
TEST_P(MultiShiftClamp, LiftsTheDaysFirstArrivalToItsShift) {
    const ClampCase& c = GetParam();
    settings() = three_shift_settings();
    // A fine step is needed to land just beside the limits: 19:50 becomes 19:55, five minutes
    // short of the last quarter.
    settings().start_step = 5;
    if (c.first_of_day) {
        lay({{2, 23, 0, LEAVE}, {3, c.hour, c.minute, ARR}});
    } else {
        // A departure earlier on the same day is enough to stop the arrival from counting as the
        // day's first, so it is rounded but not lifted.
        lay({{3, 1, 0, LEAVE}, {3, c.hour, c.minute, ARR}});
    }
    evaluate_pairs(W);
    EXPECT_EQ(month_records[1].evaluated_time, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MultiShiftClamp,
    ::testing::Values(ClampCase{"before_shift_1", 5, 40, true, hm(6, 0)},
                      ClampCase{"last_quarter_before_shift_2", 13, 0, true, hm(14, 0)},
                      ClampCase{"exactly_three_quarters_stays", 11, 56, true, hm(12, 0)},
                      ClampCase{"just_after_three_quarters", 12, 0, true, hm(14, 0)},
                      ClampCase{"start_of_last_quarter_before_shift_3", 19, 55, true, hm(22, 0)},
                      ClampCase{"before_last_quarter_of_shift_3", 19, 50, true, hm(19, 55)},
                      ClampCase{"not_first_of_day_before_shift_1", 5, 40, false, hm(5, 45)},
                      ClampCase{"not_first_of_day_before_shift_2", 13, 0, false, hm(13, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- shift numbers ----

struct ShiftCase {
    const char* name;
    Tweak tweak;
    std::vector<P> records;
    // The record whose shift is checked. Rows about a return from an interruption look at record
    // 2, the second arrival.
    int index;
    int expected;
};

class ShiftAssignment : public EvalTest, public ::testing::WithParamInterface<ShiftCase> {};

// Only the assignment stage runs, and it goes by the recorded time: 11:59 is still shift 1 and
// 12:00 is shift 2. No step is involved, unlike in the clamp.
TEST_P(ShiftAssignment, GivesEveryArrivalItsShift) {
    const ShiftCase& c = GetParam();
    settings() = three_shift_settings();
    c.tweak(settings());
    lay(c.records);
    assign_arrival_shifts(W);
    EXPECT_EQ(month_records[c.index].shift, c.expected);
}

// An equal start and end marks the shift as absent, so 3:50 falls to shift 1 and 23:00 to shift 2
// instead of the night shift.
void no_third_start(settings_entry& s) { s.start_fixed3 = s.end_fixed3 = 0; }
void no_second_shift(settings_entry& s) { s.start_fixed2 = s.end_fixed2 = hm(14, 0); }
// A zero length of shift 2 alone forces shift 1, even at 23:00 with the later fixed starts still
// set.
void single_l2(settings_entry& s) { s.shift_len2 = 0; }

// Times well before the first start belong to the night: 3:50 gives shift 3, 4:00 gives shift 1.
// An arrival after a same-day interruption takes the shift of the arrival two records back, so a
// return at 12:30 after a 6:00 start stays in shift 1, where an ordinary departure between them
// gives 2. If the interruption opens the day, the arrival before it is on another day and is not
// simply carried over: the 11:00 return gets 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftAssignment,
    ::testing::Values(
        ShiftCase{"130_before_s1_is_night_shift", no_tweak, {{3, 3, 50, ARR}}, 0, 3},
        ShiftCase{"130_before_s1_without_third_start", no_third_start, {{3, 3, 50, ARR}}, 0, 1},
        ShiftCase{"120_before_s1_is_shift_1", no_tweak, {{3, 4, 0, ARR}}, 0, 1},
        ShiftCase{"l2_zero_is_always_shift_1", single_l2, {{3, 23, 0, ARR}}, 0, 1},
        ShiftCase{"no_second_shift_after_s3", no_second_shift, {{3, 22, 30, ARR}}, 0, 3},
        ShiftCase{"no_second_shift_before_s3", no_second_shift, {{3, 15, 0, ARR}}, 0, 1},
        ShiftCase{"last_quarter_before_s2", no_tweak, {{3, 12, 0, ARR}}, 0, 2},
        ShiftCase{"before_last_quarter_of_s2", no_tweak, {{3, 11, 59, ARR}}, 0, 1},
        ShiftCase{"at_s2", no_tweak, {{3, 14, 0, ARR}}, 0, 2},
        ShiftCase{"before_last_quarter_of_s3", no_tweak, {{3, 19, 59, ARR}}, 0, 2},
        ShiftCase{"last_quarter_before_s3", no_tweak, {{3, 20, 0, ARR}}, 0, 3},
        ShiftCase{"exactly_at_s3", no_tweak, {{3, 22, 0, ARR}}, 0, 3},
        ShiftCase{"late_without_third_shift", no_third_start, {{3, 23, 0, ARR}}, 0, 2},
        ShiftCase{"return_before_s2_within_the_day",
                  no_tweak, {{3, 6, 0, ARR}, {3, 9, 0, DOCTOR}, {3, 12, 30, ARR}}, 2, 1},
        ShiftCase{"same_without_interruption", no_tweak, {{3, 6, 0, ARR}, {3, 9, 0, LEAVE}, {3, 12, 30, ARR}}, 2, 2},
        ShiftCase{"return_after_interruption_opening_the_day",
                  no_tweak, {{2, 7, 0, ARR}, {3, 9, 0, DOCTOR}, {3, 11, 0, ARR}}, 2, 2},
        ShiftCase{"same_without_interruption_opening_the_day",
                  no_tweak, {{2, 7, 0, ARR}, {3, 9, 0, LEAVE}, {3, 11, 0, ARR}}, 2, 1},
        ShiftCase{"return_after_s3_keeps_the_shift_two_before",
                  no_tweak, {{3, 15, 0, ARR}, {3, 18, 0, DOCTOR}, {3, 22, 30, ARR}}, 2, 2},
        ShiftCase{"return_in_last_quarter_before_s3",
                  no_tweak, {{3, 15, 0, ARR}, {3, 16, 0, DOCTOR}, {3, 20, 30, ARR}}, 2, 2},
        ShiftCase{"same_without_interruption_in_last_quarter",
                  no_tweak, {{3, 15, 0, ARR}, {3, 16, 0, LEAVE}, {3, 20, 30, ARR}}, 2, 3},
        ShiftCase{"departure_gets_0", no_tweak, {{3, 6, 0, ARR}, {3, 14, 0, LEAVE}}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- evaluated departures ----

struct DepartureCase {
    const char* name;
    Tweak tweak;
    std::vector<P> records;
    int index;
    // Minutes of the day, or -1 for a single-shift departure that has no fixed end to take.
    int expected;
};

class DepartureTimes : public EvalTest, public ::testing::WithParamInterface<DepartureCase> {};

// With a single shift and no overtime the recorded time does not matter: 13:07 and 15:30 both
// become 14:00. With several shifts the end is only a cap, chosen by the shift of the arrival
// before, so 13:20 stays and 14:20 becomes 14:00. Record 0 has no arrival before it and is not
// capped, and neither is a departure at midnight.
TEST_P(DepartureTimes, RoundDownAndCapAtTheFixedEnd) {
    const DepartureCase& c = GetParam();
    c.tweak(settings());
    lay(c.records);
    evaluate_pairs(W);
    EXPECT_EQ(month_records[c.index].evaluated_time, c.expected);
}

void no_fixed_shift1(settings_entry& s) { s.start_fixed1 = s.end_fixed1 = hm(6, 0); }
// Lets the recorded time count in place of the fixed end: 14:22 is 862, and 862 / 15 * 15 is 855,
// or 14:15.
void dep_overtime(settings_entry& s) { s.departure_overtime = 'A'; }
void dep_now(settings_entry& s) {
    s.end_now = 'A';
    s.departure_overtime = 'A';
}
void dep_step0(settings_entry& s) {
    s.end_step = 0;
    s.departure_overtime = 'A';
}
// The whole settings entry is replaced, so the step must be set after the assignment or it would
// be lost.
void multi_step5(settings_entry& s) {
    s = three_shift_settings();
    s.end_step = 5;
}
// Shift 3 alone is enough to leave the single-shift rule for departures: 13:20 stays instead of
// becoming 14:00.
void only_l3(settings_entry& s) {
    s.shift_len3 = 480;
    s.end_step = 5;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DepartureTimes,
    ::testing::Values(
        DepartureCase{"single_early_gets_fixed_end", no_tweak, {{3, 6, 0, ARR}, {3, 13, 7, LEAVE}}, 1, hm(14, 0)},
        DepartureCase{"single_late_gets_fixed_end", no_tweak, {{3, 6, 0, ARR}, {3, 15, 30, LEAVE}}, 1, hm(14, 0)},
        DepartureCase{"single_without_fixed_shift_is_minus_1", no_fixed_shift1, {{3, 6, 0, ARR}, {3, 15, 30, LEAVE}}, 1, -1},
        DepartureCase{"overtime_rounds_down", dep_overtime, {{3, 6, 0, ARR}, {3, 14, 22, LEAVE}}, 1, hm(14, 15)},
        DepartureCase{"end_now_takes_the_time", dep_now, {{3, 6, 0, ARR}, {3, 14, 7, LEAVE}}, 1, hm(14, 7)},
        DepartureCase{"step_0_takes_the_time", dep_step0, {{3, 6, 0, ARR}, {3, 14, 7, LEAVE}}, 1, hm(14, 7)},
        DepartureCase{"step_0_above_1440_is_0", dep_step0, {{3, 6, 0, ARR}, {3, 24, 10, LEAVE}}, 1, 0},
        DepartureCase{"shift_1_capped", multi_step5, {{3, 6, 0, ARR}, {3, 14, 20, LEAVE}}, 1, hm(14, 0)},
        DepartureCase{"shift_1_early_stays", multi_step5, {{3, 6, 0, ARR}, {3, 13, 20, LEAVE}}, 1, hm(13, 20)},
        DepartureCase{"shift_2_capped", multi_step5, {{3, 14, 0, ARR}, {3, 22, 30, LEAVE}}, 1, hm(22, 0)},
        DepartureCase{"night_shift_capped_after_its_end", multi_step5, {{3, 22, 0, ARR}, {4, 6, 30, LEAVE}}, 1, hm(6, 0)},
        DepartureCase{"night_shift_before_its_end_stays", multi_step5, {{3, 22, 0, ARR}, {4, 5, 30, LEAVE}}, 1, hm(5, 30)},
        DepartureCase{"midnight_departure_not_capped", multi_step5, {{3, 14, 0, ARR}, {4, 0, 0, LEAVE}}, 1, 0},
        DepartureCase{"record_0_not_capped", multi_step5, {{3, 23, 0, LEAVE}}, 0, hm(23, 0)},
        DepartureCase{"l3_alone_caps_by_shift_not_single", only_l3, {{3, 6, 0, ARR}, {3, 13, 20, LEAVE}}, 1, hm(13, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- worked minutes of the pairs ----

struct PairCase {
    const char* name;
    Tweak tweak;
    std::vector<P> records;
    // Expected worked minutes from record 0 on. Records beyond the end of the list are not
    // checked.
    std::vector<int> worked;
};

class PairMinutes : public EvalTest, public ::testing::WithParamInterface<PairCase> {};

// A pair's minutes normally go to its arrival and the departure holds 0. Across midnight several
// shifts add one day's 1440 minutes, however many days lie between: 360 + 1440 - 1320 = 480. A
// single shift splits the night instead, with 120 minutes until midnight on the record before the
// arrival and 360 on the departure. Without overtime, 7:10 rounds to 7:15 and the pair ends at
// 14:00, giving 405.
TEST_P(PairMinutes, CreditsEachPair) {
    const PairCase& c = GetParam();
    c.tweak(settings());
    lay(c.records);
    evaluate_pairs(W);
    for (std::size_t i = 0; i < c.worked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(month_records[i].worked, c.worked[i]);
        EXPECT_EQ(month_records[i].excused, 0);
    }
}

void raw_single(settings_entry& s) { take_raw_times(s); }
// The raw times must be taken after the assignment, which would otherwise overwrite them.
void raw_multi(settings_entry& s) {
    s = three_shift_settings();
    take_raw_times(s);
}
void raw_l3_only(settings_entry& s) {
    take_raw_times(s);
    s.shift_len3 = 480;
}
void raw_l2_only(settings_entry& s) {
    take_raw_times(s);
    s.shift_len2 = 480;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairMinutes,
    ::testing::Values(
        PairCase{"same_day", raw_single, {{3, 6, 0, ARR}, {3, 14, 30, LEAVE}}, {510, 0}},
        PairCase{"single_without_overtime_ends_at_e1", no_tweak, {{3, 7, 10, ARR}, {3, 16, 45, LEAVE}}, {405, 0}},
        PairCase{"departure_before_arrival_gives_0", raw_single, {{3, 14, 0, ARR}, {3, 13, 0, LEAVE}}, {0, 0}},
        PairCase{"code_2_departure_gives_0", raw_single, {{3, 6, 0, ARR}, {3, 14, 0, DAY_OFF}}, {0, 0}},
        PairCase{"multi_across_midnight", raw_multi, {{3, 22, 0, ARR}, {4, 6, 0, LEAVE}}, {480, 0}},
        PairCase{"multi_over_several_days_counts_one_midnight", raw_multi, {{3, 22, 0, ARR}, {5, 6, 0, LEAVE}}, {480, 0}},
        PairCase{"single_across_midnight_is_split",
                 raw_single, {{3, 14, 0, LEAVE}, {3, 22, 0, ARR}, {4, 6, 0, LEAVE}}, {120, 0, 360}},
        PairCase{"l3_alone_pairs_like_multi", raw_l3_only, {{3, 22, 0, ARR}, {4, 6, 0, LEAVE}}, {480, 0}},
        PairCase{"l2_alone_pairs_like_multi", raw_l2_only, {{3, 22, 0, ARR}, {4, 6, 0, LEAVE}}, {480, 0}},
        PairCase{"unpaired_arrival_gets_0", raw_single, {{3, 6, 0, ARR}, {3, 7, 0, ARR}, {3, 14, 0, LEAVE}}, {0, 420, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalTest, TypedValuesSurviveThePairsAndBalancesAreCleared) {
    take_raw_times(settings());
    lay({{3, 6, 0, ARR}, {3, 14, 0, LEAVE}});
    sx_entry& arr = month_records[0];
    // A '*' lock marks a typed value, so 100 must survive although the pair itself is worth 480
    // minutes. The excused lock works the same way, but the balance has no such protection.
    arr.worked_lock = '*';
    arr.worked = 100;
    arr.excused_lock = '*';
    arr.excused = -30;
    arr.balance = 77;
    month_records[1].worked = 999;
    month_records[1].excused = 55;
    month_records[1].balance = 12;
    // Clearing must reach past the last used record, or old minutes could remain in the empty part
    // of the block.
    month_records[300].worked = 5;  // an empty record far down
    // The pairs stage also resets the count of worked days, so a count from an earlier evaluation
    // is not added to.
    worker_sums[W].worked_days = 9;
    evaluate_pairs(W);
    EXPECT_EQ(arr.worked, 100);
    EXPECT_EQ(arr.excused, -30);
    EXPECT_EQ(arr.balance, 0);
    EXPECT_EQ(month_records[1].worked, 0);
    EXPECT_EQ(month_records[1].excused, 0);
    EXPECT_EQ(month_records[1].balance, 0);
    EXPECT_EQ(month_records[300].worked, 0);
    EXPECT_EQ(worker_sums[W].worked_days, 0);
}

// The single-shift pair across midnight that opens the month has no record
// before it: the evening stays with record 0's day through the day totals.
TEST_F(EvalTest, SingleShiftNightPairOnRecordZeroCreditsTheEveningToItsDay) {
    settings().departure_overtime = 'A';
    settings().start_now = 'A';
    settings().end_now = 'A';
    lay({{2, 22, 0, ARR}, {3, 6, 0, LEAVE}});
    evaluate_pairs(W);
    // After the pairs stage the 120 evening minutes are held only in first_record_night_minutes,
    // since there is no earlier record to carry them. Only the full evaluation puts them on record
    // 0.
    EXPECT_EQ(month_records[0].worked, 0);
    EXPECT_EQ(month_records[1].worked, 360);
    EXPECT_EQ(first_record_night_minutes, 120);

    evaluate();
    // Record 0 evaluated at 22:00 is also late for the 6:00 start.
    expect_records({{1, hm(22, 0), 120, 0, 120 - 480, 'P'}, {0, hm(6, 0), 360, 0, 360 - 480, ' '}});
    EXPECT_EQ(worker_sums[W].worked, 480);
    // Both days pass the sixty-minute limit for a worked day, with 120 and 360 minutes. Each is
    // measured against a 480-minute shift, so the balances -360 and -120 add up to -480.
    EXPECT_EQ(worker_sums[W].worked_days, 2);
    EXPECT_EQ(worker_sums[W].balance, -480);

    // With a record before it on the same day the evening lands the same way.
    lay({{2, 14, 0, LEAVE}, {2, 22, 0, ARR}, {3, 6, 0, LEAVE}});
    evaluate();
    // The kept minutes must be back at 0, or the evening of the previous evaluation would be
    // credited again. Here record 0 carries the evening after the pairs stage, and the day totals
    // move it to the arrival in record 1.
    EXPECT_EQ(first_record_night_minutes, 0);
    EXPECT_EQ(month_records[1].worked, 120);
    EXPECT_EQ(month_records[1].balance, 120 - 480);
    EXPECT_EQ(month_records[2].worked, 360);
}

}  // namespace
}  // namespace eval_test

namespace eval_test {
namespace {

// Shift assignment and arrival clamps look at shift 2 alone; departures and
// pairs at shifts 2 and 3.
TEST_F(EvalTest, TheTwoSingleShiftTestsDiffer) {
    struct Row {
        int l2, l3;
        int arrival, departure, worked;
    } rows[] = {
        {0, 0, hm(6, 0), hm(14, 0), 480},      // single everywhere
        {0, 480, hm(6, 0), hm(13, 20), 440},   // single clamp, multi departure
        {480, 0, hm(5, 45), hm(13, 20), 455},  // multi: not the day's first arrival
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "L2 " << r.l2 << " L3 " << r.l3);
        // Starting afresh for each row keeps the shift lengths of the row before from leaking into
        // this one.
        settings() = single_shift_settings();
        settings().start_step = settings().end_step = 5;
        settings().shift_len2 = static_cast<std::int16_t>(r.l2);
        settings().shift_len3 = static_cast<std::int16_t>(r.l3);
        // The departure at 1:00 keeps the arrival from being the day's first, which turns off the
        // multi-shift lift but has no effect on the single-shift one.
        lay({{3, 1, 0, LEAVE}, {3, 5, 40, ARR}, {3, 13, 20, LEAVE}});
        evaluate_pairs(W);
        EXPECT_EQ(month_records[1].shift, 1);
        EXPECT_EQ(month_records[1].evaluated_time, r.arrival);
        EXPECT_EQ(month_records[2].evaluated_time, r.departure);
        EXPECT_EQ(month_records[1].worked, r.worked);
    }
}

}  // namespace
}  // namespace eval_test
