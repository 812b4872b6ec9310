// Excused time on the record before each departure.
#include "eval_fixture.h"

namespace eval_test {
namespace {

using Tweak = void (*)(settings_entry&);

// The assignment replaces the whole entry, so take_raw_times must come second; in the other order
// its four flags would be overwritten.
void raw_multi(settings_entry& s) {
    s = three_shift_settings();
    take_raw_times(s);
}
// Keeps the one-shift entry stored by SetUp, so single-shift cases differ from raw_multi ones only
// in their shifts.
void raw_single(settings_entry& s) { take_raw_times(s); }

// Excused minutes are stored on the record before the one that causes them, so record 0 shows what
// record 1 did. Positive minutes are credited, negative ones are a shortfall.
struct AbsenceCase {
    const char* name;
    Tweak tweak;
    std::vector<P> records;
    int holiday_day;      // 0 none
    // Because 0 means untyped, a case cannot test a typed value of zero.
    int typed_excused;    // typed by hand on record 0 when not 0
    int expected;         // excused of record 0
};

// With shift 1 ending at 840, leaving at 10:00 until the next day gives 840 - 600 = 240 for DOCTOR
// and -240 for PRIVATE. Returning at 11:30 the same day gives only the gap, 690 - 600 = 90 or -90.
// After a 7:00 arrival the two modes differ: three shifts still give 240, while a single shift
// credits its length less the time worked, 480 - 180 = 300.
class ExcusedTime : public EvalTest, public ::testing::WithParamInterface<AbsenceCase> {};

TEST_P(ExcusedTime, ComesFromTheDeparturesClass) {
    const AbsenceCase& c = GetParam();
    c.tweak(settings());
    lay(c.records);
    // Both holiday cases expect 0, whether the shortfall was typed as -100 or computed, so the
    // lock does not hold on a holiday.
    if (c.holiday_day) holiday(c.holiday_day);
    if (c.typed_excused) {
        // Must follow lay, which blanks every record it writes, lock included. On an ordinary day
        // the '*' keeps -100 where the same passages would compute -240.
        month_records[0].excused_lock = '*';
        month_records[0].excused = static_cast<std::int16_t>(c.typed_excused);
    }
    // Pairs come first because the absence step builds on their results: a DOCTOR departure on a
    // weekday with nothing worked credits the whole 480-minute shift.
    evaluate_pairs(W);
    compute_absence_adjustments(W);
    EXPECT_EQ(month_records[0].excused, c.expected);
}

// 2 March 2026 is a Monday, 7 March a Saturday.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExcusedTime,
    ::testing::Values(
        AbsenceCase{"z_leave_back_next_day_credits_to_e1",
                    raw_multi, {{2, 6, 0, ARR}, {2, 10, 0, DOCTOR}, {3, 6, 0, ARR}, {3, 14, 0, LEAVE}}, 0, 0, 240},
        AbsenceCase{"dash_leave_back_next_day_is_shortfall",
                    raw_multi, {{2, 6, 0, ARR}, {2, 10, 0, PRIVATE}, {3, 6, 0, ARR}, {3, 14, 0, LEAVE}}, 0, 0, -240},
        AbsenceCase{"multi_z_uses_e1_minus_departure",
                    raw_multi, {{2, 7, 0, ARR}, {2, 10, 0, DOCTOR}, {3, 6, 0, ARR}, {3, 14, 0, LEAVE}}, 0, 0, 240},
        AbsenceCase{"single_z_uses_rest_of_shift_length",
                    raw_single, {{2, 7, 0, ARR}, {2, 10, 0, DOCTOR}, {3, 6, 0, ARR}, {3, 14, 0, LEAVE}}, 0, 0, 300},
        AbsenceCase{"z_interruption_same_shift",
                    raw_multi, {{2, 6, 0, ARR}, {2, 10, 0, DOCTOR}, {2, 11, 30, ARR}, {2, 14, 0, LEAVE}}, 0, 0, 90},
        AbsenceCase{"dash_interruption",
                    raw_multi, {{2, 6, 0, ARR}, {2, 10, 0, PRIVATE}, {2, 11, 30, ARR}, {2, 14, 0, LEAVE}}, 0, 0, -90},
        AbsenceCase{"single_z_interruption",
                    raw_single, {{3, 6, 0, ARR}, {3, 10, 0, DOCTOR}, {3, 11, 30, ARR}, {3, 14, 0, LEAVE}}, 0, 0, 90},
        AbsenceCase{"code_2_leaves_nothing",
                    raw_multi, {{2, 6, 0, ARR}, {2, 10, 0, DAY_OFF}, {3, 6, 0, ARR}, {3, 14, 0, LEAVE}}, 0, 0, 0},
        AbsenceCase{"z_saturday_nothing_worked_credits_nothing",
                    raw_multi, {{7, 8, 0, ARR}, {7, 8, 0, DOCTOR}, {9, 6, 0, ARR}, {9, 14, 0, LEAVE}}, 0, 0, 0},
        AbsenceCase{"z_weekday_nothing_worked_credits_whole_shift",
                    raw_multi, {{3, 8, 0, ARR}, {3, 8, 0, DOCTOR}, {4, 6, 0, ARR}, {4, 14, 0, LEAVE}}, 0, 0, 480},
        AbsenceCase{"z_after_fixed_end_clamps_to_0",
                    raw_multi, {{2, 6, 0, ARR}, {2, 15, 0, DOCTOR}, {3, 6, 0, ARR}, {3, 14, 0, LEAVE}}, 0, 0, 0},
        AbsenceCase{"early_leave_class_s_is_shortfall_here",
                    raw_multi, {{3, 6, 0, ARR}, {3, 12, 0, EARLY}, {4, 6, 0, ARR}, {4, 14, 0, LEAVE}}, 0, 0, -120},
        AbsenceCase{"night_shift_dash_end_of_day_never_negative",
                    raw_multi, {{2, 22, 0, ARR}, {3, 5, 0, LEAVE}, {4, 22, 0, ARR}, {5, 6, 0, LEAVE}}, 0, 0, 0},
        AbsenceCase{"night_shift_then_arrival_same_morning_credits_to_e3",
                    raw_multi, {{2, 22, 0, ARR}, {3, 5, 0, LEAVE}, {3, 14, 0, ARR}, {3, 22, 0, LEAVE}}, 0, 0, 60},
        AbsenceCase{"last_record_z_keeps_a_negative_value",
                    raw_multi, {{2, 6, 0, ARR}, {2, 15, 0, DOCTOR}}, 0, 0, -60},
        AbsenceCase{"last_record_dash_short", raw_multi, {{2, 6, 0, ARR}, {2, 10, 0, PRIVATE}}, 0, 0, -240},
        AbsenceCase{"last_record_arrival_too", raw_multi, {{2, 6, 0, ARR}, {2, 12, 0, ARR}}, 0, 0, -120},
        AbsenceCase{"typed_value_stays",
                    raw_multi, {{4, 6, 0, ARR}, {4, 10, 0, PRIVATE}, {5, 6, 0, ARR}, {5, 14, 0, LEAVE}}, 0, -100, -100},
        AbsenceCase{"holiday_clears_even_a_typed_value",
                    raw_multi, {{5, 6, 0, ARR}, {5, 10, 0, PRIVATE}, {6, 6, 0, ARR}, {6, 14, 0, LEAVE}}, 5, -100, 0},
        AbsenceCase{"holiday_clears_a_computed_value",
                    raw_multi, {{5, 6, 0, ARR}, {5, 10, 0, PRIVATE}, {6, 6, 0, ARR}, {6, 14, 0, LEAVE}}, 5, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The departure in record 0 has no record before it to carry its excused time, and the hour away
// until 11:00 must not land on record 0 itself.
TEST_F(EvalTest, RecordZeroGetsNoExcusedTimeFromItself) {
    take_raw_times(settings());
    lay({{3, 10, 0, PRIVATE}, {3, 11, 0, ARR}, {3, 14, 0, LEAVE}});
    evaluate_pairs(W);
    compute_absence_adjustments(W);
    EXPECT_EQ(month_records[0].excused, 0);
    EXPECT_EQ(month_records[1].excused, 0);  // 14:00 is the fixed end: nothing missing
}

// The answer is 1 for a departure that is first or last of its day and -1 for everything else, so
// callers must not treat the result as a plain boolean.
TEST_F(EvalTest, DayEdgeDepartures) {
    lay({{2, 5, 0, LEAVE},   // 0: record 0 counts as the first of its day
         {2, 6, 0, ARR},     // 1
         {2, 10, 0, LEAVE},  // 2: within the day
         {2, 11, 0, ARR},    // 3
         {2, 14, 0, LEAVE},  // 4: last of its day
         {3, 6, 0, LEAVE},   // 5: first of its day
         {3, 7, 0, ARR},     // 6
         {3, 14, 0, LEAVE},  // 7: last record in use
         {0, 0, 0, LEAVE}}); // 8: a departure without a day
    // The tenth value belongs to the blank record after the laid ones: code 0 is no departure.
    const int want[] = {1, -1, -1, -1, 1, 1, -1, 1, -1, -1};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(is_day_edge_departure(static_cast<std::int16_t>(i)), want[i]) << i;
    // Positions just outside the 620-record block are answered with -1.
    EXPECT_EQ(is_day_edge_departure(-1), -1);
    EXPECT_EQ(is_day_edge_departure(620), -1);
}

// The argument is the zero-based table position, one less than the code, so 48 stands for code 49,
// which is already past the table.
TEST_F(EvalTest, InterruptionCodesAndAbsoluteValues) {
    EXPECT_EQ(is_interruption_code(DOCTOR - 1), 1);
    EXPECT_EQ(is_interruption_code(LEAVE - 1), -1);
    EXPECT_EQ(is_interruption_code(-1), -1);
    EXPECT_EQ(is_interruption_code(48), -1);
    EXPECT_EQ(abs_value(-45), 45);
    EXPECT_EQ(abs_value(30), 30);
    // 32768 does not fit in 16 bits, so the negation wraps back to the same negative number.
    EXPECT_EQ(abs_value(-32768), -32768);  // as 16-bit sums have it
}

}  // namespace
}  // namespace eval_test
