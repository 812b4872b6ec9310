// Error marks, day totals and balances, late arrivals, and whole months
// through evaluate_worker_month.

#include <filesystem>

#include "eval_fixture.h"
#include "support/test_support.h"

namespace eval_test {
namespace {

// ---- 'E' and 'T' ----

struct MarkCase {
    const char* name;
    std::vector<P> records;
    std::string marks;  // of records 0 .. size - 1
};

class SequenceMarks : public EvalTest, public ::testing::WithParamInterface<MarkCase> {};

// Runs the marking stage alone. lay leaves 'N' in each record, so a blank in the expected string
// also proves that the stage cleared the old mark.
TEST_P(SequenceMarks, MarkBrokenRhythmAndTimeOrder) {
    const MarkCase& c = GetParam();
    lay(c.records);
    mark_sequence_errors(W);
    std::string got;
    // The loop follows the length of the expected string, not the number of records, so a longer
    // string also checks the blank records behind the passages.
    for (std::size_t i = 0; i < c.marks.size(); ++i) got += month_records[i].error_mark;
    EXPECT_EQ(got, c.marks);
    EXPECT_EQ(month_records[619].error_mark, 'E') << "the empty records break the rhythm too";
}

// Arrivals and departures must alternate by position, starting from the kind of record 0. With
// arrival, arrival, departure, departure, record 1 should be a departure and record 2 an arrival,
// so both get 'E', while record 3 is back in step. Without the extra departure the rest of the
// block stays out of step and is marked throughout. 'T' means earlier than the previous record on
// the same day, and 'E' takes precedence over it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceMarks,
    ::testing::Values(
        MarkCase{"regular_day", {{3, 6, 0, ARR}, {3, 10, 0, LEAVE}, {3, 11, 0, ARR}}, "   E"},
        MarkCase{"missing_departure_until_an_extra_one",
                 {{3, 6, 0, ARR}, {3, 7, 0, ARR}, {3, 12, 0, LEAVE}, {3, 14, 0, LEAVE}, {4, 6, 0, ARR}, {4, 14, 0, LEAVE}},
                 " EE   E"},
        MarkCase{"missing_departure_marks_the_rest",
                 {{3, 6, 0, ARR}, {3, 7, 0, ARR}, {3, 14, 0, LEAVE}, {4, 6, 0, ARR}, {4, 14, 0, LEAVE}}, " EEEEE"},
        MarkCase{"record_0_departure_sets_the_rhythm", {{2, 6, 0, LEAVE}, {2, 22, 0, ARR}, {3, 6, 0, LEAVE}}, "   E"},
        MarkCase{"earlier_than_the_record_before", {{3, 8, 0, ARR}, {3, 7, 0, LEAVE}}, " T"},
        MarkCase{"same_minute_is_in_order", {{3, 8, 0, ARR}, {3, 8, 0, LEAVE}}, "  "},
        MarkCase{"sequence_error_wins", {{3, 8, 0, ARR}, {3, 7, 0, ARR}}, " E"},
        MarkCase{"next_day_earlier_is_in_order", {{2, 23, 0, ARR}, {3, 6, 0, LEAVE}}, "  "},
        MarkCase{"unknown_codes_read_as_no_kind", {{3, 6, 0, ARR}, {3, 8, 0, 99}, {3, 14, 0, LEAVE}}, " EE"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- single days ----

void raw_arrivals(settings_entry& s) {
    // Arrivals count as recorded and time after the fixed end counts too, but departures are still
    // rounded down in steps of 15.
    s.start_now = 'A';
    s.departure_overtime = 'A';
}

// An arrival holds the minutes of its own pair, while the last departure of the day holds the
// day's total and balance. Here 480 worked against a shift of 510 leaves -30.
TEST_F(EvalTest, ShortDayAndAnExcusedInterruption) {
    raw_arrivals(settings());
    settings().shift_len1 = 510;
    settings().month_fund = 510;
    lay({{3, 6, 0, ARR}, {3, 14, 0, LEAVE}});
    evaluate();
    expect_records({{1, hm(6, 0), 480, 0, 0, ' '}, {0, hm(14, 0), 480, 0, -30, ' '}});
    EXPECT_EQ(worker_sums[W].balance, -30);

    // Away at the doctor's for 30 minutes: credited, the day is even.
    lay({{3, 6, 0, ARR}, {3, 10, 0, DOCTOR}, {3, 10, 30, ARR}, {3, 14, 30, LEAVE}});
    evaluate();
    // The pairs 6:00-10:00 and 10:30-14:30 give 240 each. The departure in the middle of the day
    // holds no total, and the last one balances 480 + 30 - 510 = 0.
    expect_records({{1, hm(6, 0), 240, 30, 0, ' '},
                    {0, hm(10, 0), 0, 0, 0, ' '},
                    {1, hm(10, 30), 240, 0, 0, ' '},
                    {0, hm(14, 30), 480, 30, 0, ' '}});
    const sums_entry& s = worker_sums[W];
    EXPECT_EQ(s.worked, 480);
    EXPECT_EQ(s.excused, 30);
    EXPECT_EQ(s.balance, 0);
    EXPECT_EQ(s.worked_days, 1);
    // Excused minutes are collected in the slot of the departure's code, one below the code
    // number.
    EXPECT_EQ(code_sums[DOCTOR - 1], 30);
    // Index 15 is the slot of code 16, which holds the month's worked total although no record
    // here uses that code.
    EXPECT_EQ(code_sums[15], 480);

    // Gone home two hours early with an early-leave code ('S'): the two
    // hours stand as negative excused time on the arrival, and the day's
    // balance is even, not two (or four) hours short.
    settings() = three_shift_settings();
    take_raw_times(settings());
    lay({{3, 6, 0, ARR}, {3, 12, 0, EARLY}, {4, 6, 0, ARR}, {4, 14, 0, LEAVE}});
    evaluate();
    // The 360 minutes worked and the 120 missing together fill the 480-minute shift, so the day is
    // even. A class '-' shortfall does not fill the shift this way.
    expect_records({{1, hm(6, 0), 360, -120, 0, ' '},
                    {0, hm(12, 0), 360, 0, 0, ' '},
                    {1, hm(6, 0), 480, 0, 0, ' '},
                    {0, hm(14, 0), 480, 0, 0, ' '}});
    EXPECT_EQ(worker_sums[W].balance, 0);
}

// A free day demands no shift, so everything worked goes to the balance. Once weekends are working
// days, the same 240 minutes are measured against 480.
TEST_F(EvalTest, FreeDaysUnlessWeekendsAreWorkingDays) {
    raw_arrivals(settings());
    lay({{8, 6, 0, ARR}, {8, 10, 0, LEAVE}});  // 8 March is a Sunday
    evaluate();
    // The shortfall to the shift end is cleared on the free day.
    expect_records({{1, hm(6, 0), 240, 0, 0, ' '}, {0, hm(10, 0), 240, 0, 240, ' '}});
    EXPECT_EQ(worker_sums[W].balance, 240);

    settings().allow_weekend = 'A';
    lay({{8, 6, 0, ARR}, {8, 10, 0, LEAVE}});
    evaluate();
    // The shortfall of 240 appears twice, as excused time on the arrival and in the balance, but
    // it counts only once in the month's -240.
    expect_records({{1, hm(6, 0), 240, -240, 0, ' '}, {0, hm(10, 0), 240, 0, 240 - 480, ' '}});
    EXPECT_EQ(worker_sums[W].balance, -240);

    // A holiday (Tuesday 10 March) whose departure is missing demands no
    // shift, whether weekends are working days or not: the month stays even.
    struct HolidayCase {
        // Monday always takes records 0 and 1, so the holiday starts at record 2 and ends at 3
        // with two arrivals or at 2 with one.
        const char* what;
        bool multi;
        char allow_weekend;
        std::vector<P> holiday_records;
        int record;  // the holiday's last record
    } holiday_cases[] = {
        {"single shift, two arrivals", false, '-', {{10, 6, 0, ARR}, {10, 11, 0, ARR}}, 3},
        {"single shift, two arrivals, weekends worked", false, 'A', {{10, 6, 0, ARR}, {10, 11, 0, ARR}}, 3},
        {"three shifts, a lone arrival", true, '-', {{10, 6, 0, ARR}}, 2},
        {"three shifts, a lone arrival, weekends worked", true, 'A', {{10, 6, 0, ARR}}, 2},
    };
    for (const HolidayCase& c : holiday_cases) {
        SCOPED_TRACE(c.what);
        // The entry is replaced for each case, so the raw-time flags and the weekend flag have to
        // be set again after it.
        settings() = c.multi ? three_shift_settings() : single_shift_settings();
        take_raw_times(settings());
        settings().allow_weekend = c.allow_weekend;
        holiday(10);
        std::vector<P> month = {{9, 6, 0, ARR}, {9, 14, 0, LEAVE}};
        month.insert(month.end(), c.holiday_records.begin(), c.holiday_records.end());
        month.insert(month.end(), {{11, 6, 0, ARR}, {11, 14, 0, LEAVE}});
        // The cases lay six or five records. Without blanking, the sixth record of an earlier case
        // would stay behind as a second departure on day 11.
        for (auto& r : month_records) r = blank();
        lay(month);
        evaluate();
        EXPECT_EQ(month_records[c.record].worked, 0);
        EXPECT_EQ(month_records[c.record].balance, 0);
        // Monday and Wednesday are full shifts, so anything other than 0 would have to come from
        // the holiday.
        EXPECT_EQ(worker_sums[W].balance, 0);
    }
}

TEST_F(EvalTest, WholeDayAbsenceHasNoBalance) {
    raw_arrivals(settings());
    lay({{3, 6, 0, ARR}, {3, 14, 0, DAY_OFF}});
    evaluate();
    // Although the passages span 6:00 to 14:00, a day closed with code 2 counts no worked minutes
    // and no shortfall.
    expect_records({{1, hm(6, 0), 0, 0, 0, ' '}, {0, hm(14, 0), 0, 0, 0, ' '}});
    // This slot counts days, unlike the slots that collect minutes.
    EXPECT_EQ(code_sums[1], 1) << "one day of code 2";
    EXPECT_EQ(code_sums[15], 0);
    EXPECT_EQ(worker_sums[W].worked_days, 0);

    // Code 2 counts its day whatever its excuse class.
    code_table_copy[DAY_OFF - 1].excuse_class = 'Z';
    evaluate();
    // Still 1 after a second evaluation, so the code sums start afresh instead of adding to the
    // previous run.
    EXPECT_EQ(code_sums[1], 1);
    EXPECT_EQ(month_records[1].balance, 0);
}

TEST_F(EvalTest, TypedValuesAndWhereTheAlgorithmOverridesThem) {
    // A departure's typed worked time stays and decides the balance.
    raw_arrivals(settings());
    // Each typed value in this test is set after lay, because lay blanks the record and its lock.
    lay({{3, 6, 0, ARR}, {3, 14, 0, LEAVE}});
    month_records[1].worked_lock = '*';
    month_records[1].worked = 300;
    evaluate();
    // The arrival keeps its computed 480, but the balance uses the typed total: 300 - 480 = -180.
    expect_records({{1, hm(6, 0), 480, 0, 0, ' '}, {0, hm(14, 0), 300, 0, -180, ' '}});
    // The month adds up the departure's 300, not the 480 on the arrival.
    EXPECT_EQ(worker_sums[W].worked, 300);

    // A single-shift day that ends with an arrival takes the day's totals
    // whatever its lock.
    take_raw_times(settings());
    lay({{3, 14, 0, LEAVE}, {3, 22, 0, ARR}, {4, 6, 0, LEAVE}});
    month_records[1].worked_lock = '*';
    month_records[1].worked = 50;
    evaluate();
    // The typed 50 gives way to the minutes from 22:00 to midnight, 1440 - 1320 = 120.
    EXPECT_EQ(month_records[1].worked, 120);

    // The multi-shift departure that receives the night's totals keeps its lock.
    settings() = three_shift_settings();
    take_raw_times(settings());
    lay({{3, 22, 0, ARR}, {4, 6, 0, LEAVE}});
    month_records[1].worked_lock = '*';
    month_records[1].worked = 400;
    evaluate();
    // The night from 22:00 to 6:00 is 480 minutes on the arrival, while the typed 400 decides the
    // balance: 400 - 480 = -80.
    expect_records({{3, hm(22, 0), 480, 0, 0, ' '}, {0, hm(6, 0), 400, 0, -80, ' '}});

    // Negative excused minutes on a holiday go, typed or not.
    settings() = single_shift_settings();
    raw_arrivals(settings());
    holiday(5);
    lay({{5, 6, 0, ARR}, {5, 12, 0, LEAVE}});
    month_records[0].excused_lock = '*';
    month_records[0].excused = -200;
    evaluate();
    EXPECT_EQ(month_records[0].excused, 0);
    // Only the minutes are cleared; the lock mark itself survives the evaluation.
    EXPECT_EQ(month_records[0].excused_lock, '*');
}

// ---- late arrivals ----

struct LateCase {
    const char* name;
    bool multi;
    // flex is in minutes after midnight, with 0 for no flexible start; hour and minute give the
    // arrival on the second day.
    int flex, hour, minute;
    char mark;
};

class LateArrivals : public EvalTest, public ::testing::WithParamInterface<LateCase> {};

// The arrival under test is record 2, which follows the departure that ended the day before.
TEST_P(LateArrivals, FirstArrivalAfterADayEdge) {
    const LateCase& c = GetParam();
    settings() = c.multi ? three_shift_settings() : single_shift_settings();
    take_raw_times(settings());
    // Has to follow the replacement of the entry above, or the 7:00 start would be lost.
    settings().start_fixed1 = hm(7, 0);
    settings().start_flex1 = static_cast<std::int16_t>(c.flex);
    lay({{2, 7, 0, ARR}, {2, 15, 0, LEAVE}, {3, c.hour, c.minute, ARR}, {3, 15, 0, LEAVE}});
    evaluate();
    // Record 0 arrives exactly at 7:00, which is not late by either start time.
    EXPECT_EQ(month_records[0].error_mark, ' ');
    EXPECT_EQ(month_records[2].shift, 1);
    EXPECT_EQ(month_records[2].error_mark, c.mark);
}

// The flexible start is the limit when there is one, otherwise the fixed start, and only a later
// minute counts as late. With the flexible start at 480, 8:05 is 485 and gets 'P', while 7:05 is
// 425 and passes although it is after the fixed 420. For a single shift even 7:05 without a
// flexible start stays unmarked, because only record 0 is checked there.
INSTANTIATE_TEST_SUITE_P(Cases, LateArrivals,
                         ::testing::Values(LateCase{"after_the_flexible_start", true, hm(8, 0), 8, 5, 'P'},
                                           LateCase{"at_the_flexible_start", true, hm(8, 0), 8, 0, ' '},
                                           LateCase{"after_fixed_before_flexible", true, hm(8, 0), 7, 5, ' '},
                                           LateCase{"no_flexible_start_uses_fixed", true, 0, 7, 5, 'P'},
                                           LateCase{"at_the_fixed_start", true, 0, 7, 0, ' '},
                                           LateCase{"single_shift_only_record_0", false, 0, 7, 5, ' '}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second departure in a row puts records 2 and 3 out of step, so both get 'E'. Record 3 would
// also be late for the 6:00 start, but 'P' never replaces an existing mark.
TEST_F(EvalTest, LateMarkOnlyOnUnmarkedRecords) {
    settings() = three_shift_settings();
    take_raw_times(settings());
    // Record 0 is late for everyone; record 3 is late but already wrong.
    lay({{2, 7, 0, ARR}, {2, 15, 0, LEAVE}, {3, 6, 0, LEAVE}, {3, 8, 5, ARR}});
    evaluate();
    EXPECT_EQ(month_records[0].error_mark, 'P');
    EXPECT_EQ(month_records[2].error_mark, 'E');
    EXPECT_EQ(month_records[3].error_mark, 'E');
}

// ---- whole months ----

// Friday 6 to Tuesday 10 March, the Tuesday a holiday; a single-shift
// worker whose departures count after the fixed end.
TEST_F(EvalTest, MonthAcrossAWeekendAndAHoliday) {
    // Arrivals keep their rounding here, so 5:55 goes up to 360, and 14:10 goes down to 840.
    settings().departure_overtime = 'A';
    settings().month_fund = 960;
    worker_sums[W].carried_balance = 100;
    holiday(10);
    lay({{6, 5, 55, ARR}, {6, 14, 10, LEAVE},
         {7, 5, 55, ARR}, {7, 14, 10, LEAVE},
         {8, 5, 55, ARR}, {8, 14, 10, LEAVE},
         {9, 5, 55, ARR}, {9, 13, 0, LEAVE},
         {10, 5, 55, ARR}, {10, 12, 0, LEAVE}});
    evaluate();
    expect_records({
        {1, 360, 480, 0, 0, ' '},   {0, 840, 480, 0, 0, ' '},    // Friday
        {1, 360, 480, 0, 0, ' '},   {0, 840, 480, 0, 480, ' '},  // Saturday: all balance
        {1, 360, 480, 0, 0, ' '},   {0, 840, 480, 0, 480, ' '},  // Sunday
        {1, 360, 420, -60, 0, ' '}, {0, 780, 420, 0, -60, ' '},  // Monday, an hour short
        {1, 360, 360, 0, 0, ' '},   {0, 720, 360, 0, 360, ' '},  // holiday
    });
    const sums_entry& s = worker_sums[W];
    // Weekend days and the holiday count as worked days too.
    EXPECT_EQ(s.worked_days, 5);
    EXPECT_EQ(s.worked, 2220);
    EXPECT_EQ(s.excused, 0);
    // The days give 0 + 480 + 480 - 60 + 360 = 1260. The carried balance is added on top and
    // itself stays unchanged.
    EXPECT_EQ(s.balance, 1260 + 100);
    EXPECT_EQ(s.carried_balance, 100);
    // Monday's -60 is collected as a positive 60. The holiday's early departure adds nothing,
    // because its shortfall was cleared.
    EXPECT_EQ(code_sums[LEAVE - 1], 60);
    EXPECT_EQ(code_sums[15], 2220);
    for (int k = 0; k < kCodeSums; ++k) {
        if (k != LEAVE - 1 && k != 15) { EXPECT_EQ(code_sums[k], 0) << "slot " << k; }
    }
}

// Two night shifts of a three-shift worker; the second arrives ten minutes late.
TEST_F(EvalTest, NightShiftsCarryTheirTotalsToTheMorningDeparture) {
    settings() = three_shift_settings();
    take_raw_times(settings());
    lay({{2, 22, 0, ARR}, {3, 6, 0, LEAVE}, {3, 22, 10, ARR}, {4, 5, 0, LEAVE}});
    evaluate();
    // The second night is 110 minutes before midnight and 300 after, 410 in all, so its balance is
    // -70. Leaving at 5:00 puts no negative excused time on the arrival; the missing hour shows
    // only in the balance.
    expect_records({{3, hm(22, 0), 480, 0, 0, ' '},
                    {0, hm(6, 0), 480, 0, 0, ' '},
                    {3, hm(22, 10), 410, 0, 0, 'P'},
                    {0, hm(5, 0), 410, 0, -70, ' '}});
    const sums_entry& s = worker_sums[W];
    // The records touch three dates, but each night counts as one day.
    EXPECT_EQ(s.worked_days, 2);
    EXPECT_EQ(s.worked, 890);
    EXPECT_EQ(s.balance, -70);
    EXPECT_EQ(code_sums[15], 890);
}

// The stages depend on their order: the marks are cleared by the balances
// before the late arrivals are marked.
TEST_F(EvalTest, StagesRunInTheirOrder) {
    settings() = three_shift_settings();
    take_raw_times(settings());
    const std::vector<P> month = {{2, 22, 0, ARR}, {3, 6, 0, LEAVE}, {3, 22, 10, ARR}, {4, 5, 0, LEAVE}};
    lay(month);
    evaluate();
    // Copied because the staged runs below overwrite the same global block.
    std::vector<sx_entry> by_driver(month_records, month_records + kMonthRecords);
    const sums_entry sums_by_driver = worker_sums[W];

    lay(month);
    evaluate_pairs(W);
    compute_absence_adjustments(W);
    compute_daily_balances(W);
    // Must follow compute_daily_balances, which clears the marks; this is the order the driver's
    // results are compared with.
    mark_late_arrivals(W);
    compute_month_sums(W);
    for (int i = 0; i < kMonthRecords; ++i) {
        ASSERT_EQ(month_records[i].error_mark, by_driver[i].error_mark) << i;
        ASSERT_EQ(month_records[i].balance, by_driver[i].balance) << i;
        ASSERT_EQ(month_records[i].worked, by_driver[i].worked) << i;
    }
    // Equal sums after a second run also show that the month sums are rebuilt, not added to the
    // driver's.
    EXPECT_EQ(worker_sums[W].balance, sums_by_driver.balance);

    lay(month);
    evaluate_pairs(W);
    compute_absence_adjustments(W);
    mark_late_arrivals(W);
    compute_daily_balances(W);
    // In the driver's order this record, arriving at 22:10 for a 22:00 start, keeps its 'P'.
    EXPECT_EQ(month_records[2].error_mark, ' ') << "marked too early, the mark is lost";
}

// The driver leaves the finished sums in memory and writes no file: the
// VEMA file follows from the record editor's evaluation.
TEST_F(EvalTest, TheDriverFinishesTheSumsAndWritesNoFile) {
    testing_support::TempDir dir;
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directories("2026/03");
    raw_arrivals(settings());
    settings().shift_len1 = 510;
    lay({{3, 6, 0, ARR}, {3, 14, 0, LEAVE}});
    evaluate();
    EXPECT_EQ(worker_sums[W].balance, -30);
    EXPECT_TRUE(std::filesystem::is_empty("2026/03"));
    std::filesystem::current_path(was);
}

}  // namespace
}  // namespace eval_test
