// The summary rows' shift columns: the fixed shift windows of a multi-shift
// worker, the night window of a single-shift worker, holidays, credited
// holidays and overtime; and the rows as they print their negative values.
#include <gtest/gtest.h>

#include "sheet_fixture.h"

using namespace sheet_test;

namespace {

// One sheet_row_columns() call and its answer. By the cases below, row 0 is the workdays, 2
// Saturdays, 3 Sundays, 4 work on holidays, 5 credited holidays and 6 overtime. The records go to
// the worker's list from position 0, and holidays holds days of March. allow_weekend stands last
// with a default, so only the cases about rule 'K' need to name it.
struct RowCase {
    const char* name;
    bool multi;
    int row;
    std::vector<R> records;
    std::vector<int> holidays;
    shift_columns want;
    char allow_weekend = '-';
};

// SheetTest already brings in the gtest test base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class RowColumns : public SheetTest, public ::testing::WithParamInterface<RowCase> {};

// A multi-shift worker is split by the fixed windows: from 5:00 to 15:00, the hour before 6:00
// goes to c3, 480 minutes to c1 and the hour after 14:00 to c2. A single-shift worker has only the
// night taken out: 540 minutes ending at 23:00 give 480 in c1 and 60 in c3. A credited holiday
// gives what is missing from the shift, 480 - 120 = 360.
TEST_P(RowColumns, Split) {
    const RowCase& c = GetParam();
    if (c.multi) multi_shift();
    settings().allow_weekend = c.allow_weekend;
    for (int d : c.holidays) holiday(d);
    lay(c.records);
    const shift_columns got = sheet_row_columns(c.row, W);
    EXPECT_EQ(got.c1, c.want.c1);
    EXPECT_EQ(got.c2, c.want.c2);
    EXPECT_EQ(got.c3, c.want.c3);
}

// 2 March 2026 is a Monday, 7 a Saturday, 8 a Sunday.
INSTANTIATE_TEST_SUITE_P(
    Sheet, RowColumns,
    ::testing::Values(
        RowCase{"multi_early_arrival_into_the_second_shift", true, 0, {{2, 5, 0, ARR, 600}, {2, 15, 0, LEAVE}}, {}, {480, 60, 60}},
        RowCase{"multi_night_from_monday_into_tuesday", true, 0, {{2, 21, 0, ARR, 600}, {3, 7, 0, LEAVE}}, {}, {60, 60, 480}},
        RowCase{"multi_inside_the_first_shift", true, 0, {{2, 6, 0, ARR, 480}, {2, 14, 0, LEAVE}}, {}, {480, 0, 0}},
        RowCase{"multi_split_record_keeps_its_shift", true, 0,
                {{2, 5, 0, ARR, 200, 0, 0, ' ', -1, 2}, {2, 15, 0, LEAVE}}, {}, {480, 60, 60}},
        RowCase{"multi_saturday_only_in_its_row", true, 2, {{7, 6, 0, ARR, 480}, {7, 14, 0, LEAVE}, {9, 6, 0, ARR}, {9, 14, 0, LEAVE}}, {}, {480, 0, 0}},
        RowCase{"multi_holiday_monday_not_a_workday", true, 0, {{2, 6, 0, ARR, 480}, {2, 14, 0, LEAVE}}, {2}, {0, 0, 0}},
        RowCase{"single_departure_after_22_closing_the_day", false, 0, {{2, 14, 0, ARR}, {2, 23, 0, LEAVE, 540}}, {}, {480, 0, 60}},
        RowCase{"single_arrival_before_6", false, 0, {{2, 5, 0, ARR}, {2, 13, 0, LEAVE, 480}}, {}, {420, 0, 60}},
        RowCase{"single_night_21_to_5", false, 0, {{2, 21, 0, ARR, 180}, {3, 5, 0, LEAVE, 300}}, {}, {60, 0, 420}},
        RowCase{"single_sunday", false, 3, {{8, 7, 0, ARR}, {8, 11, 0, LEAVE, 240}}, {}, {240, 0, 0}},
        RowCase{"weekend_rule_K_zeroes_the_weekend", false, 3, {{8, 7, 0, ARR}, {8, 11, 0, LEAVE, 240}}, {}, {0, 0, 0}, 'K'},
        RowCase{"weekend_rule_K_zeroes_the_workdays", false, 0, {{2, 7, 0, ARR}, {2, 15, 0, LEAVE, 480}}, {}, {0, 0, 0}, 'K'},
        RowCase{"multi_holiday_worked_by_shift", true, 4, {{9, 14, 0, ARR, 480, 0, 0, ' ', -1, 2}, {9, 22, 0, LEAVE}}, {9}, {0, 480, 0}},
        RowCase{"single_holiday_night_split", false, 4, {{9, 14, 0, ARR}, {9, 23, 0, LEAVE, 540}}, {9}, {480, 0, 60}},
        RowCase{"multi_credited_holiday", true, 5, {{9, 6, 0, ARR, 120}, {9, 8, 0, LEAVE}}, {9}, {360, 0, 0}},
        RowCase{"multi_holiday_ended_by_code_2_not_credited", true, 5, {{9, 6, 0, ARR, 120}, {9, 8, 0, DAY_OFF}}, {9}, {0, 0, 0}},
        RowCase{"single_credited_holiday", false, 5, {{9, 6, 0, ARR}, {9, 8, 0, LEAVE, 120}}, {9}, {360, 0, 0}},
        RowCase{"multi_overtime_before_start_and_after_end", true, 6, {{2, 5, 30, ARR, 540}, {2, 14, 30, LEAVE}}, {}, {60, 0, 0}},
        RowCase{"multi_no_overtime_on_saturday", true, 6, {{7, 5, 30, ARR, 540}, {7, 14, 30, LEAVE}}, {}, {0, 0, 0}},
        RowCase{"single_overtime_is_the_positive_balance", false, 6,
                {{2, 6, 0, ARR}, {2, 15, 0, LEAVE, 540, 0, 60}, {3, 6, 0, ARR}, {3, 13, 0, LEAVE, 420, 0, -60}}, {}, {60, 0, 0}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The records run from 6:00 to 14:00, which the clock alone would place in the first shift; with
// the split mark the 200 minutes follow the record's shift, 2. lay() clears the records and does
// not set split_mark, so the marks are put on after it.
TEST_F(SheetTest, SingleShiftSplitRecordOfAWorkdayGivesItsWorkedToItsShift) {
    lay({{2, 6, 0, ARR, 200, 0, 0, ' ', -1, 2}, {2, 14, 0, LEAVE, 0}});
    month_records[0].split_mark = 'D';
    month_records[1].split_mark = 'D';
    EXPECT_EQ(sheet_row_columns(0, W), (shift_columns{0, 200, 0}));
}

// The night part is worked out per record and taken off that record's own minutes. The arrival at
// 5:00 carries no worked time, so its hour before 6:00 gives d1 = 0 - 60 and d3 = 60. The
// departure at 23:00 gives 540 - 60 = 480 and 60. Only the sum over the pair makes sense: 420 by
// day and 120 by night, together 540.
TEST_F(SheetTest, NightSplitAsksForTheGivenWeekday) {
    lay({{2, 5, 0, ARR}, {2, 23, 0, LEAVE, 540}});
    // Started at 9, a value no call should give, so an output left unwritten shows up.
    std::int16_t d1 = 9, d3 = 9;
    split_night_minutes(0, 1, d1, d3);
    EXPECT_EQ(d1, -60);
    EXPECT_EQ(d3, 60);
    split_night_minutes(1, 1, d1, d3);
    EXPECT_EQ(d1, 480);
    EXPECT_EQ(d3, 60);
    split_night_minutes(1, 2, d1, d3);  // not a Tuesday
    EXPECT_EQ(d1, 0);
    EXPECT_EQ(d3, 0);
    split_night_minutes(700, 1, d1, d3);
    EXPECT_EQ(d1, 0);
}

// March 2026 has 31 days with 5 Sundays and 4 Saturdays, which leaves 22; the holiday on Monday
// the 2nd makes it 21.
TEST_F(SheetTest, WorkingDaysLeaveOutWeekendsAndHolidays) {
    EXPECT_EQ(sheet_working_days(), 22);
    holiday(2);
    holiday(7);  // a Saturday holiday changes nothing
    EXPECT_EQ(sheet_working_days(), 21);
}

// The rows that print the balances, through the job file.
TEST_F(SheetTest, RowsPrintNegativeBalancesWithOneSign) {
    // The rows go out through print_char, so the job needs its file name and then its open file
    // before the first row. The rows send no line end of their own; the '|' between them marks
    // where each one stops.
    start_output_job();
    std::strcpy(output_control.file_name, "r.txt");
    ASSERT_EQ(open_output_job_file(), 1);
    // The totals are set by hand because no day lines are printed here. Balances under an hour
    // matter most: -30 has zero hours, so its sign cannot come from the hour figure and must still
    // print as -0:30.
    sheet_balance_total = -90;
    sheet_weekend_total = 0;
    settings().allow_weekend = 'K';
    worker_sums[W].carried_balance = -30;
    ASSERT_EQ(print_row_saturdays(W), 1);
    EXPECT_EQ(sheet_weekend_total, 0);
    print_char('|');
    sheet_balance_total = -30;
    ASSERT_EQ(print_row_overtime(W), 1);
    print_char('|');
    sheet_balance_total = -90;
    ASSERT_EQ(print_row_carry_out(W), 1);
    print_char('|');
    ASSERT_EQ(print_row_carry_in(W), 1);
    print_char('|');
    // Here 0 is not a failure: the row's text still reaches the file, and a row that cannot be
    // sent returns -1.
    EXPECT_EQ(print_row_absence_z(W), 0);
    ASSERT_EQ(close_output_job_file(true), 1);
    std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("2026/03/r.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "Soboty:     0:00  +  0:00  +  0:00  =    0:00|"
              "Prescas:    0:00  +  0:00  +  0:00  =    0:00  Saldo Po-Pa: -0:30|"
              "Prevod do dal.mes:   -1:30|"
              "Prevod z min.mes.:   -0:30|"
              "Absence_Z:                          =    0:00");
}

// "Saldo Po-Pa" is the balance of the day lines without the weekend's work.
TEST_F(SheetTest, WeekdayBalanceTakesTheWeekendOff) {
    // Saturday's 240 and Sunday's 90 minutes are gathered in the weekend total as their rows
    // print, and the overtime row then takes them off: 300 - 330 = -30, printed as -0:30. The two
    // weekend rows therefore have to come before the overtime row.
    start_output_job();
    std::strcpy(output_control.file_name, "r.txt");
    ASSERT_EQ(open_output_job_file(), 1);
    lay({{7, 7, 0, ARR}, {7, 11, 0, LEAVE, 240}, {8, 7, 0, ARR}, {8, 8, 30, LEAVE, 90}});
    sheet_balance_total = 300;
    ASSERT_EQ(print_row_saturdays(W), 1);
    print_char('|');
    ASSERT_EQ(print_row_sundays(W), 1);
    print_char('|');
    ASSERT_EQ(print_row_overtime(W), 1);
    ASSERT_EQ(close_output_job_file(true), 1);
    std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("2026/03/r.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "Soboty:     4:00  +  0:00  +  0:00  =    4:00|"
              "Nedele:     1:30  +  0:00  +  0:00  =    1:30|"
              "Prescas:    0:00  +  0:00  +  0:00  =    0:00  Saldo Po-Pa: -0:30");
}

// The holiday's 480 minutes and the 120 already in the weekend total make 600, printed as 10:00.
// The fund row takes its count from sheet_holiday_lines, not from the calendar, which has one
// holiday marked: 2 lines of a 480-minute shift make 16:00, beside the month fund of 9600 minutes,
// 160:00.
TEST_F(SheetTest, HolidayRowAddsTheWeekendAndFundRowCountsHolidayLines) {
    start_output_job();
    std::strcpy(output_control.file_name, "r.txt");
    ASSERT_EQ(open_output_job_file(), 1);
    holiday(9);
    lay({{9, 6, 0, ARR}, {9, 14, 0, LEAVE, 480}});
    sheet_weekend_total = 120;
    sheet_holiday_lines = 2;
    ASSERT_EQ(print_row_holidays_o(W), 1);
    print_char('|');
    ASSERT_EQ(print_fund_and_holidays(W), 1);
    ASSERT_EQ(close_output_job_file(true), 1);
    std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("2026/03/r.txt"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "Svatky_O:   8:00  +  0:00  +  0:00  =    8:00  So+Ne+Sv_O : 10:00|"
              " 160:00   Svatky:   2 dnu   16:00  ");
}

// With a file name set but no file open, print_char fails instead of turning to the printer, and
// each row must pass that on as -1, also the absence row, whose normal result above is 0.
TEST_F(SheetTest, ARowThatCannotBeSentFails) {
    start_output_job();
    std::strcpy(output_control.file_name, "r.txt");
    output_control.fd = -1;  // no job file open
    EXPECT_EQ(print_row_workdays(W), -1);
    EXPECT_EQ(print_row_absence_z(W), -1);
    EXPECT_EQ(print_row_balance_correction(W), -1);
}

}  // namespace
