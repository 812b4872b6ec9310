// Damaged or odd input: unknown codes, holes, days out of order or outside
// the month, full blocks and settings that would divide by zero. Every case
// has a defined result and stays inside the tables (the sanitizer build
// checks the memory side).
#include <algorithm>

#include "eval_fixture.h"

namespace eval_test {
namespace {

TEST_F(EvalTest, CodesOutsideTheTableReadAsNoCode) {
    take_raw_times(settings());
    lay({{3, 6, 0, ARR}, {3, 8, 0, 49}, {3, 9, 0, 255}, {3, 14, 0, LEAVE}, {3, 15, 0, 0}});
    evaluate();
    EXPECT_EQ(month_records[1].shift, 0);
    EXPECT_EQ(month_records[2].shift, 0);
    EXPECT_EQ(month_records[0].worked, 0) << "no departure after the arrival";
    std::string marks;
    for (int i = 0; i < 5; ++i) marks += month_records[i].error_mark;
    EXPECT_EQ(marks, " EE E");
    for (int k = 0; k < kCodeSums; ++k) EXPECT_EQ(code_sums[k], 0) << k;
}

TEST_F(EvalTest, HolesAndDaysOutOfOrder) {
    take_raw_times(settings());
    // An empty record inside day 3, then day 9 before day 4.
    lay({{3, 6, 0, ARR}, {0, 0, 0, 0}, {3, 14, 0, LEAVE}, {9, 6, 0, ARR}, {9, 14, 0, LEAVE}, {4, 6, 0, ARR},
         {4, 13, 0, LEAVE}});
    evaluate();
    EXPECT_EQ(month_records[0].worked, 0);
    EXPECT_EQ(month_records[1].error_mark, 'E');
    EXPECT_EQ(month_records[4].worked, 480);
    EXPECT_EQ(month_records[4].balance, 0);
    EXPECT_EQ(month_records[6].worked, 420);
    EXPECT_EQ(month_records[6].balance, -60);
    EXPECT_EQ(worker_sums[W].worked_days, 2);
}

TEST_F(EvalTest, DaysOutsideTheMonthAreNeverHolidays) {
    settings() = three_shift_settings();
    take_raw_times(settings());
    // The mark of 9 April sits where day 40 of March would be in the grid.
    fund_calendar.holidays[3][8] = 'x';
    lay({{40, 6, 0, ARR}, {40, 10, 0, PRIVATE}});
    evaluate();
    EXPECT_EQ(month_records[0].excused, -240);

    for (int day : {0, 32, 255}) {
        SCOPED_TRACE(day);
        lay({{day, 6, 0, ARR}, {day, 10, 0, PRIVATE}, {day, 11, 0, ARR}, {day, 14, 0, LEAVE}});
        evaluate();
        EXPECT_EQ(month_records[2].worked, 180);
    }

    // Without a selected month there is no calendar at all.
    selected_month_index = -1;
    lay({{3, 6, 0, ARR}, {3, 10, 0, PRIVATE}});
    evaluate();
    EXPECT_EQ(month_records[0].excused, -240);
}

TEST_F(EvalTest, FullBlockWithoutEmptyRecords) {
    take_raw_times(settings());
    settings().shift_len1 = 300;
    std::vector<P> month;
    for (int d = 1; d <= 31; ++d) {
        for (int h = 6; h < 16; ++h) {
            month.push_back({d, h, 0, ARR});
            month.push_back({d, h, 30, LEAVE});
        }
    }
    ASSERT_EQ(month.size(), 620u);
    lay(month);
    evaluate();
    EXPECT_EQ(month_records[618].worked, 30);
    // Record 619 has no record after it, so it never closes its day.
    EXPECT_EQ(month_records[619].error_mark, ' ');
    EXPECT_EQ(worker_sums[W].worked_days, 30);
    EXPECT_EQ(worker_sums[W].worked, 30 * 300);
}

struct BadSettings {
    const char* name;
    int l1, l2, l3, start_step, end_step;
    int fixed;  // every fixed start and end
};

class OddSettings : public EvalTest, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(OddSettings, GiveDefinedResults) {
    const BadSettings& c = GetParam();
    settings_entry& s = settings();
    s.shift_len1 = static_cast<std::int16_t>(c.l1);
    s.shift_len2 = static_cast<std::int16_t>(c.l2);
    s.shift_len3 = static_cast<std::int16_t>(c.l3);
    s.start_step = static_cast<std::int16_t>(c.start_step);
    s.end_step = static_cast<std::int16_t>(c.end_step);
    s.start_fixed1 = s.start_fixed2 = s.start_fixed3 = static_cast<std::int16_t>(c.fixed);
    s.end_fixed1 = s.end_fixed2 = s.end_fixed3 = static_cast<std::int16_t>(c.fixed);
    s.start_flex1 = s.start_flex2 = s.start_flex3 = static_cast<std::int16_t>(c.fixed);
    lay({{2, 22, 0, ARR}, {3, 6, 0, LEAVE}, {3, 7, 0, ARR}, {3, 9, 0, DOCTOR}, {3, 10, 0, ARR},
         {3, 15, 0, EARLY}, {7, 8, 0, ARR}, {7, 8, 0, DOCTOR}, {9, 6, 0, ARR}, {9, 14, 0, LEAVE}});
    evaluate();
    evaluate();  // a second evaluation gives the same month
    std::vector<sx_entry> first(month_records, month_records + 12);
    const sums_entry sums = worker_sums[W];
    evaluate();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(month_records[i].evaluated_time, first[i].evaluated_time) << i;
        EXPECT_EQ(month_records[i].worked, first[i].worked) << i;
        EXPECT_EQ(month_records[i].balance, first[i].balance) << i;
        EXPECT_GE(month_records[i].shift, 0);
        EXPECT_LE(month_records[i].shift, 3);
    }
    EXPECT_EQ(worker_sums[W].balance, sums.balance);
    EXPECT_LE(worker_sums[W].worked_days, 31);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddSettings,
                         ::testing::Values(BadSettings{"all_zero", 0, 0, 0, 0, 0, 0},
                                           BadSettings{"negative_lengths", -480, -1, -32768, 15, 15, 360},
                                           BadSettings{"negative_steps", 480, 480, 480, -15, -7, 360},
                                           BadSettings{"extreme_steps", 480, 0, 0, -32768, 32767, 360},
                                           BadSettings{"extreme_fixed_times", 32767, 32767, 32767, 1, 1, -32768},
                                           BadSettings{"huge_fixed_times", 480, 480, 480, 15, 15, 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvalTest, StepZeroTakesTheRecordedTimes) {
    settings().start_step = 0;
    settings().end_step = 0;
    settings().arrival_overtime = 'A';
    settings().departure_overtime = 'A';
    lay({{3, 6, 7, ARR}, {3, 13, 53, LEAVE}});
    evaluate();
    EXPECT_EQ(month_records[0].evaluated_time, hm(6, 7));
    EXPECT_EQ(month_records[1].evaluated_time, hm(13, 53));
    EXPECT_EQ(month_records[1].worked, hm(13, 53) - hm(6, 7));
}

// Bounds and differences are 16-bit minutes: a start typed far out of range,
// or a time kept on a split record, wraps as every stored value does.
TEST_F(EvalTest, OutOfRangeValuesComputeAsSixteenBitMinutes) {
    // S2 - S1 = 840 + 32000 wraps to -32696: the quarter before shift 2 ends
    // at 840 + 8174 = 9014, so 10:00 stays in shift 1 and, first of its day,
    // is not lifted to the start of shift 2 (rounded up to 10:15 only).
    settings() = three_shift_settings();
    settings().start_fixed1 = -32000;
    lay({{3, 10, 0, ARR}, {3, 14, 0, LEAVE}});
    evaluate_pairs(W);
    EXPECT_EQ(month_records[0].shift, 1);
    EXPECT_EQ(month_records[0].evaluated_time, hm(10, 15));

    // D - A = 600 + 32500 wraps to -32436: nothing worked in the pair, so a
    // class 'Z' departure that ends a Monday credits the whole shift.
    settings() = three_shift_settings();
    take_raw_times(settings());
    lay({{2, 6, 0, ARR}, {2, 10, 0, DOCTOR}, {3, 6, 0, ARR}, {3, 14, 0, LEAVE}});
    month_records[0].split_mark = 'D';
    month_records[0].shift = 1;
    month_records[0].evaluated_time = -32500;
    evaluate_pairs(W);
    compute_absence_adjustments(W);
    EXPECT_EQ(month_records[0].worked, 0);
    EXPECT_EQ(month_records[0].excused, 480);
}

TEST_F(EvalTest, WorkerPositionOutsideTheTableDoesNothing) {
    take_raw_times(settings());
    lay({{3, 6, 0, ARR}, {3, 14, 0, LEAVE}});
    month_records[0].worked = 11;
    worker_sums[W].balance = 5;
    for (int w : {-1, 499, 32767}) evaluate_worker_month(static_cast<std::int16_t>(w));
    EXPECT_EQ(month_records[0].worked, 11);
    EXPECT_EQ(month_records[0].error_mark, 'N');
    EXPECT_EQ(worker_sums[W].balance, 5);
}

}  // namespace
}  // namespace eval_test
