// The worksheet: header, day lines, totals, summary block, settings block,
// landscape pages and output failures, checked byte for byte.
#include <gtest/gtest.h>

#include "platform/fault_injection.h"
#include "sheet_fixture.h"

using namespace sheet_test;

namespace {

// A complete day line is 125 columns: 8 for the day, six cells of 15 make 98, 2 for the arrows,
// then 25 for the values and the mark. The two rules are as wide.
const std::string kDash(125, '-');
const std::string kEq(125, '=');

// A day line's values from column 100 on.
std::string values(const std::string& worked, const std::string& excused, const std::string& balance, char mark) {
    // Three fields of 8 columns and the mark make 25, which takes a line from column 100 to 125.
    // The helper does not pad, so each caller passes its fields already at full width.
    return worked + excused + balance + std::string(1, mark);
}

}  // namespace

TEST_F(SheetTest, HeaderDayLineAndTotalsOfAnOrdinaryMonth) {
    // A record gives day, hour, minute and code, then worked, excused and balance minutes and, in
    // some cases, a mark. The values sit on the leaving record: 510 prints as 8:30 and 30 as 0:30.
    lay({{2, 7, 0, ARR}, {2, 15, 30, LEAVE, 510, 0, 30}});
    const std::vector<std::string> l = lines(sheet());
    // The checks below index up to l[10], so a shorter sheet has to stop the test here.
    ASSERT_GE(l.size(), 11u);
    EXPECT_EQ(l[0], "Pracovni list zamestnance");
    EXPECT_EQ(l[1], "Rok:    2026          Mesic:  Brezen");
    EXPECT_EQ(l[2], kDash);
    EXPECT_EQ(l[3], "Osoba:    Jan   Novak        Osobni cislo:      1234");
    EXPECT_EQ(l[4], blanks(49) + "Stredisko:   3 - Dilna");
    EXPECT_EQ(l[5], kDash);
    EXPECT_EQ(l[6], "Den            Pruchody" + blanks(76) + " Odprac.  Oml.abs. Saldo");
    EXPECT_EQ(l[7], kDash);
    // The two cells end at column 38 (8 + 2 * 15), and 62 blanks fill up to column 100. A zero
    // prints as a bare colon on a day line, but as 0:00 in the totals.
    EXPECT_EQ(l[8], " 2 Po   " " 7:00 Prich    " "15:30 Odcho    " + blanks(62) +
                        values("  8:30  ", "   :    ", "  0:30  ", ' '));
    EXPECT_EQ(l[8].size(), 125u);
    EXPECT_EQ(l[9], kEq);
    EXPECT_EQ(l[10], blanks(100) + "  8:30  " + "  0:00 " + "   0:30");
    // Printing leaves the sum of the balances in this global, where it can be read after the sheet
    // is done.
    EXPECT_EQ(sheet_balance_total, 30);
}

// One month and the day lines expected from it. The expected lines are compared whole, so fill,
// blanks and mark count as much as the times.
struct DayCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold nothing
    // but letters, digits and underscores.
    const char* name;
    bool multi;
    std::vector<R> records;
    std::vector<int> holidays;
    // One string for each printed line, not for each day: a night shift or a line left open can
    // put records of two days into one string.
    std::vector<std::string> want;
};

class DayLines : public SheetTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayLines, AsPrinted) {
    const DayCase& c = GetParam();
    if (c.multi) multi_shift();
    for (int d : c.holidays) holiday(d);
    lay(c.records);
    EXPECT_EQ(day_lines(), c.want);
}

// Saturdays and Sundays turn the blanks of the day cell and the fill into dashes; a holiday adds
// an S. Arrows appear from the sixth record on, even when nothing is cut off. A balance of -30
// prints in 6 columns, so the mark follows it at once, while -60 takes the full 8. A time such as
// 123:04 makes its cell 16 wide: two such cells leave 60 blanks of fill instead of 62, and six end
// at column 104, which moves the values to column 106.
INSTANTIATE_TEST_SUITE_P(
    Sheet, DayLines,
    ::testing::Values(
        DayCase{"saturday_filled_with_dashes",
                false,
                {{7, 8, 0, ARR}, {7, 12, 0, LEAVE, 240, 0, 240}},
                {},
                {" 7 So- -" " 8:00 Prich    " "12:00 Odcho    " + std::string(62, '-') +
                 values("  4:00  ", "   :    ", "  4:00  ", ' ')}},
        DayCase{"holiday_keeps_its_S",
                false,
                {{9, 6, 0, ARR}, {9, 14, 0, LEAVE, 480}},
                {9},
                {" 9 Po S " " 6:00 Prich    " "14:00 Odcho    " + blanks(62) +
                 values("  8:00  ", "   :    ", "   :    ", ' ')}},
        DayCase{"holiday_sunday",
                false,
                {{8, 6, 0, ARR}, {8, 7, 0, LEAVE, 60, 0, 60}},
                {8},
                {" 8 Ne-S-" " 6:00 Prich    " " 7:00 Odcho    " + std::string(62, '-') +
                 values("  1:00  ", "   :    ", "  1:00  ", ' ')}},
        DayCase{"eight_records_show_six_cells_and_arrows",
                false,
                {{3, 6, 0, ARR},
                 {3, 8, 0, LEAVE},
                 {3, 8, 30, ARR},
                 {3, 10, 0, LEAVE},
                 {3, 10, 30, ARR},
                 {3, 12, 0, LEAVE},
                 {3, 12, 30, ARR},
                 {3, 14, 30, LEAVE, 420, 0, -60}},
                {},
                {" 3 Ut   " " 6:00 Prich    " " 8:00 Odcho    " " 8:30 Prich    " "10:00 Odcho    "
                 "10:30 Prich    " "12:00 Odcho    " ">>" +
                 values("  7:00  ", "   :    ", " -1:00  ", ' ')}},
        DayCase{"exactly_six_records_show_arrows",
                false,
                {{3, 6, 0, ARR},
                 {3, 8, 0, LEAVE},
                 {3, 8, 30, ARR},
                 {3, 10, 0, LEAVE},
                 {3, 10, 30, ARR},
                 {3, 12, 0, LEAVE, 300, 0, -180}},
                {},
                {" 3 Ut   " " 6:00 Prich    " " 8:00 Odcho    " " 8:30 Prich    " "10:00 Odcho    "
                 "10:30 Prich    " "12:00 Odcho    " ">>" +
                 values("  5:00  ", "   :    ", " -3:00  ", ' ')}},
        DayCase{"short_negative_balance_and_late_mark",
                false,
                {{4, 6, 20, ARR, 0, 0, 0, 'P'}, {4, 14, 0, LEAVE, 450, 0, -30}},
                {},
                {" 4 St   " " 6:20 Prich    " "14:00 Odcho    " + blanks(62) + "  7:30  " + "   :    " + " -0:30" +
                 "P"}},
        DayCase{"excused_and_negative_hours",
                false,
                {{4, 6, 0, ARR}, {4, 10, 0, DOCTOR, 240, 150, -90}},
                {},
                {" 4 St   " " 6:00 Prich    " "10:00 Lekar    " + blanks(62) +
                 values("  4:00  ", "  2:30  ", " -1:30  ", ' ')}},
        DayCase{"short_abbreviation_and_a_line_left_open_by_a_not_evaluated_code",
                false,
                {{5, 7, 0, ARR}, {5, 12, 0, INFO}, {6, 7, 0, ARR}, {6, 9, 0, ERRAND, 120, 0, 0}},
                {},
                {" 5 Ct   " " 7:00 Prich    " "12:00 Info   " " 7:00 Prich    " " 9:00 Sluz   " + blanks(36) +
                 values("  2:00  ", "   :    ", "   :    ", ' ')}},
        DayCase{"night_shift_on_one_line_then_a_new_line_with_the_next_day",
                true,
                {{3, 22, 0, ARR}, {4, 6, 0, LEAVE, 480}, {4, 14, 0, ARR}, {4, 22, 0, LEAVE, 480}},
                {},
                {" 3 Ut   " "22:00 Prich    " " 6:00 Odcho    " + blanks(62) +
                     values("  8:00  ", "   :    ", "   :    ", ' '),
                 " 4 St   " "14:00 Prich    " "22:00 Odcho    " + blanks(62) +
                     values("  8:00  ", "   :    ", "   :    ", ' ')}},
        // The record editor stores typed times without a range test: the
        // sheet prints them whole, a wider time widening its cell.
        DayCase{"stored_hours_and_minutes_print_whole",
                false,
                {{3, 123, 4, ARR}, {3, 7, 100, LEAVE, 480}},
                {},
                {" 3 Ut   " "123:04 Prich    " " 7:100 Odcho    " + blanks(60) +
                 values("  8:00  ", "   :    ", "   :    ", ' ')}},
        DayCase{"wide_cells_past_column_100_push_the_values_on",
                false,
                {{3, 123, 4, ARR},
                 {3, 123, 4, LEAVE},
                 {3, 123, 4, ARR},
                 {3, 123, 4, LEAVE},
                 {3, 123, 4, ARR},
                 {3, 123, 4, LEAVE, 480}},
                {},
                {" 3 Ut   " "123:04 Prich    " "123:04 Odcho    " "123:04 Prich    " "123:04 Odcho    "
                 "123:04 Prich    " "123:04 Odcho    " ">>" +
                 values("  8:00  ", "   :    ", "   :    ", ' ')}},
        DayCase{"single_shift_night_ends_each_day_at_its_last_record",
                false,
                {{3, 22, 0, ARR, 120}, {4, 6, 0, LEAVE, 360}},
                {},
                {" 3 Ut   " "22:00 Prich    " + blanks(77) + values("  2:00  ", "   :    ", "   :    ", ' '),
                 " 4 St   " " 6:00 Odcho    " + blanks(77) + values("  6:00  ", "   :    ", "   :    ", ' ')}}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

// A star takes the place of the blank after the time or after the abbreviation, so a starred cell
// keeps its 15 columns. Both letters used here, A and Z, give the same star.
TEST_F(SheetTest, FlagsOfTimeAndCodeAreStarred) {
    lay({{2, 7, 0, ARR}, {2, 15, 0, LEAVE, 480}});
    // The flags are set after lay() because they belong to the records it has put into
    // month_records, here the arrival at 0 and the leave at 1.
    month_records[0].time_flag = 'A';
    month_records[1].code_flag = 'Z';
    month_records[1].time_flag = 'Z';
    EXPECT_EQ(day_lines(), std::vector<std::string>{" 2 Po   " " 7:00*Prich    " "15:00*Odcho*   " + blanks(62) +
                                                    values("  8:00  ", "   :    ", "   :    ", ' ')});
}

// A month whose last line no record ends: the line stops after its cells,
// with no fill, values or mark, and the rule stands on a line of its own.
TEST_F(SheetTest, AMonthEndingOnAnOpenDayEndsItsLineBeforeTheRule) {
    struct Case {
        const char* what;
        bool multi;
        std::vector<R> records;
        std::string open_line;
        // Worked minutes reach the total when a record ends its line. In the first case day 2 has
        // ended with 480, hence 8:00; in the second the later arrival keeps the same line open, so
        // its 480 are not added and the total stays 0:00.
        std::string worked_total;
    } cases[] = {
        {"single-shift, a code not evaluated last", false,
         {{2, 6, 0, ARR}, {2, 14, 0, LEAVE, 480}, {3, 6, 0, ARR}, {3, 9, 0, INFO}},
         " 3 Ut   " " 6:00 Prich    " " 9:00 Info   ", "  8:00  "},
        {"multi-shift, an arrival last", true,
         {{2, 6, 0, ARR}, {2, 14, 0, LEAVE, 480}, {2, 22, 0, ARR}},
         " 2 Po   " " 6:00 Prich    " "14:00 Odcho    " "22:00 Prich    ", "  0:00  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop makes no call that goes back to single shift, so the multi-shift case comes
        // last.
        if (c.multi) multi_shift();
        lay(c.records);
        const std::vector<std::string> l = lines(sheet());
        std::size_t rule = 8;
        while (rule < l.size() && l[rule].find(kEq) == std::string::npos) ++rule;
        ASSERT_LT(rule + 1, l.size());
        EXPECT_EQ(l[rule - 1], c.open_line);
        EXPECT_EQ(l[rule], kEq);
        EXPECT_EQ(l[rule + 1], blanks(100) + c.worked_total + "  0:00 " + "   0:00");
    }
}

TEST_F(SheetTest, TotalsAddTheValuesOfTheEndingRecords) {
    // The 999 values stand on an arrival that does not end its day and must not show up in the
    // sums. The ending records give 420 + 450 + 480 = 1350 minutes, or 22:30, and a balance of -60
    // - 30 + 0 = -90, or -1:30.
    lay({{2, 6, 0, ARR, 999, 999, 999}, {2, 13, 0, LEAVE, 420, 30, -60}, {3, 6, 0, ARR}, {3, 13, 30, LEAVE, 450, 0, -30},
         {9, 6, 0, ARR}, {9, 14, 0, LEAVE, 480, 0, 0}});
    holiday(9);
    const std::vector<std::string> l = lines(sheet());
    // Eight header lines and three day lines put the rule at index 11.
    EXPECT_EQ(l[11], kEq);
    EXPECT_EQ(l[12], blanks(100) + " 22:30  " + "  0:30 " + "  -1:30");
    EXPECT_EQ(sheet_balance_total, -90);
    EXPECT_EQ(sheet_holiday_lines, 1);
}

// The whole block after the totals of one ordinary day.
TEST_F(SheetTest, SummarySignaturesAndSettingsBlock) {
    lay({{2, 7, 0, ARR}, {2, 15, 30, LEAVE, 510, 0, 30}});
    // The test fills these sums by hand. They show up below as 8:30 on the Prac.dny row, OD= 1 and
    // the carried -1:30.
    worker_sums[W].worked = 510;
    worker_sums[W].worked_days = 1;
    worker_sums[W].carried_balance = -90;
    const std::vector<std::string> l = lines(sheet());
    // The left 60 columns belong to the two absence columns. No code has a sum here, so they stay
    // blank on each row of the summary.
    const std::string b60 = blanks(60);
    const std::string zero_cols = "  0:00  +  0:00  +  0:00  =";
    const std::vector<std::string> want = {
        blanks(69) + " 1.smena  2.smena  3.smena",
        kEq,
        "ABSENCE_Z                  ABSENCE_S-                            ODPRACOVANE A ZAPOCITANE HODINY              "
        "SOUCTY",
        b60 + "Prac.dny: " + "  8:30  +  0:00  +  0:00" + "  =    8:30   ",
        b60 + "Absence_Z:                          = " + "   0:00",
        b60 + "Soboty:   " + zero_cols + "    0:00",
        b60 + "Nedele:   " + zero_cols + "    0:00",
        b60 + "Svatky_O: " + zero_cols + "    0:00  " + "So+Ne+Sv_O :  0:00",
        b60 + "Svatky_Z: " + zero_cols + "    0:00  ",
        b60 + "Prescas:  " + "  0:30  +  0:00  +  0:00  =" + "    0:30  " + "Saldo Po-Pa:  0:30",
        b60 + "    SOUHRN",
        b60 + "Prac.fond:" + " 22 dnu  " + " 160:00  " + " Svatky:  " + " 0 dnu " + "   0:00  ",
        b60 + "Odprac. + OML    : " + "   8:30  " + " OD= 1",
        b60 + "Prevod z min.mes.: " + "  -1:30",
        b60 + "Prevod do dal.mes: " + "   0:30",
        b60 + "Korekce salda    : " + blanks(9),
        kDash,
        "",
        "",
        blanks(10) + std::string(30, '.') + blanks(40) + std::string(30, '.'),
        blanks(15) + "Podpis zamestnance" + blanks(85 - 33) + "Podpis vedouciho",
        kEq,
        "Dlz.1.sm:  8:00 I " " 2.sm:  0:00 I " " 3.sm:  0:00 I " " Fpd. 160:00  I " "              I "
        "              I " " Set   -RUCNI I ",
        "Zac.       6:00 I " "        0:00 I " "        0:00 I " " Zac.  NE     I " " Krok: 15 min I "
        " Nadcas:  NE  I " " Smeny - NE   I ",
        "Poh.       0:00 I " "        0:00 I " "        0:00 I " "              I " "              I "
        "              I " " So,Ne - NE   I ",
        "Kon.      14:30 I " "        0:00 I " "        0:00 I " " Kon.  NE     I " " Krok: 15 min I "
        " Nadcas:  NE  I " " NulSal- NE   I ",
    };
    // Eight header lines, one day line, the rule and the totals come before the block, which makes
    // 11. The count is exact, so a line added at the end fails as well.
    ASSERT_EQ(l.size(), 11 + want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(l[11 + i], want[i]) << "line " << 11 + i;
}

TEST_F(SheetTest, SettingsBlockChoices) {
    settings_entry& s = settings();
    s.set_kind = 'G';
    s.start_now = 'A';
    s.end_now = 'A';
    s.arrival_overtime = 'A';
    s.departure_overtime = 'A';
    s.shift_work = 'A';
    s.allow_weekend = 'A';
    s.zero_balance = 'A';
    // Shows as 7:05 in the first column of the Poh. row, which checks that the minutes keep their
    // leading zero.
    s.start_flex1 = hm(7, 5);
    const std::vector<std::string> l = lines(sheet());
    ASSERT_GE(l.size(), 4u);
    // The settings block is the last four lines, so it is found from the end, however many lines
    // the summary takes.
    const std::size_t n = l.size();
    EXPECT_NE(l[n - 4].find(" Set   -GLOBALI "), std::string::npos);
    // The three shift columns take 18 + 15 + 15 = 48 characters. The cells after them are 16 wide,
    // which puts the last one at column 96.
    EXPECT_EQ(l[n - 3].substr(48), " Zac.  IHNED  I " " Krok: 15 min I " " Nadcas:  ANO I " " Smeny - ANO  I ");
    EXPECT_EQ(l[n - 2].substr(0, 18), "Poh.       7:05 I ");
    EXPECT_EQ(l[n - 2].substr(96), " So,Ne - ANO  I ");
    EXPECT_EQ(l[n - 1].substr(48), " Kon.  IHNED  I " " Krok: 15 min I " " Nadcas:  ANO I " " NulSal- ANO  I ");
    s.set_kind = 'N';
    // The index n is used again for a new sheet: changing the kind of setting must not change the
    // number of lines.
    EXPECT_NE(lines(sheet())[n - 4].find(" Set   -NAHOD.I "), std::string::npos);
}

TEST_F(SheetTest, AbsenceColumnsShowEachCodeWithASumOncePerRow) {
    lay({{2, 7, 0, ARR}, {2, 15, 0, LEAVE, 480}});
    // A code's sum is stored at the code's number less one. This one counts days and prints as "3
    // dnu", while the sums below are minutes.
    code_sums[DAY_OFF - 1] = 3;  // days
    code_sums[DOCTOR - 1] = 90;
    code_sums[ERRAND - 1] = 45;
    code_sums[LEAVE - 1] = 30;
    set_code(16, 'O', '-', "Odpr");  // its slot holds the worked total
    code_sums[15] = 999;
    set_code(20, 'O', '-', "");  // no abbreviation: not in the second column
    code_sums[19] = 15;
    const std::vector<std::string> l = lines(sheet());
    ASSERT_GE(l.size(), 17u);
    // The first absence column is 27 wide and the second 33. Each takes its next code with a sum,
    // so the codes on one row have nothing to do with each other.
    EXPECT_EQ(l[14].substr(0, 60), "Dovol:    3 dnu   " + blanks(9) + "Sluz:    0:45   " + blanks(17));
    EXPECT_EQ(l[15].substr(0, 60), "Lekar:    1:30   " + blanks(10) + "Odcho:    0:30   " + blanks(16));
    // A blank third row shows that neither code 16 nor code 20 was printed, though both have a
    // sum.
    EXPECT_EQ(l[16].substr(0, 60), blanks(60));
    EXPECT_EQ(l[14].substr(60, 10), "Prac.dny: ");
    // Absence_Z sums minutes: the 3 days of code 2 are not added to them.
    EXPECT_EQ(l[15].substr(60), "Absence_Z:                          = " + std::string("   1:30"));
    // Thirteen rows, then the rule.
    EXPECT_EQ(l[26].substr(60), "Korekce salda    : " + blanks(9));
    EXPECT_EQ(l[27], kDash);
}

TEST_F(SheetTest, RowsRunOnWhileAbsenceCodesRemain) {
    // Fifteen codes are two more than the thirteen summary rows, so the last two rows carry an
    // absence and nothing to its right.
    for (int code = 17; code <= 31; ++code) {
        char abbrev[6];
        std::snprintf(abbrev, sizeof abbrev, "Z%d", code);
        set_code(code, 'O', 'Z', abbrev);
        code_sums[code - 1] = 60;
    }
    const std::vector<std::string> l = lines(sheet());
    // Heading at line 12 (no day lines): rows 0..14 show a code each, row 15 is blank.
    ASSERT_GE(l.size(), 30u);
    EXPECT_EQ(l[13].substr(0, 20), "Z17:    1:00   " + blanks(5));
    // Row 14 lies past the summary and therefore ends at column 60, the width of the two absence
    // columns.
    EXPECT_EQ(l[27], "Z31:    1:00   " + blanks(45));
    EXPECT_EQ(l[28], blanks(60));
    EXPECT_EQ(l[29], kDash);
}

TEST_F(SheetTest, LandscapePrintsTwoPagesWithTheHeaderOnEach) {
    output_control.landscape = 1;
    lay({{2, 7, 0, ARR}, {2, 15, 0, LEAVE, 480}});
    const std::string text = sheet();
    const std::string head = "Pracovni list zamestnance\r\n";
    // A form feed directly after a line end and before the title marks the second page.
    const std::size_t second = text.find("\r\n\f" + head);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(text.find(head), 0u);
    // The 2 keeps the line end of the last line on page one; the 3 further down also skips the
    // form feed.
    const std::vector<std::string> page1 = lines(text.substr(0, second + 2));
    EXPECT_EQ(page1.back(), blanks(100) + "  8:00  " + "  0:00 " + "   0:00");
    const std::vector<std::string> page2 = lines(text.substr(second + 3));
    // The second page repeats the six lines from the title to the second rule, but not the heading
    // of the day columns, so the summary starts at index 6.
    EXPECT_EQ(page2[6], blanks(69) + " 1.smena  2.smena  3.smena");
    EXPECT_EQ(text.find('\f', second + 3), std::string::npos);
    // The text ends with a line end and not with a form feed, which would add an empty page.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // output_control is global, so the layout is put back for the tests that run later.
    output_control.landscape = 0;
}

TEST_F(SheetTest, NoMonthDirectoryMeansNoSheet) {
    selected_month_index = -1;
    start_output_job();
    std::strcpy(output_control.file_name, "t.txt");
    // With no month selected the call fails, leaves no open descriptor and records the failure in
    // the state of the job.
    EXPECT_EQ(print_worksheet(W), -1);
    EXPECT_EQ(output_control.fd, -1);
    EXPECT_EQ(output_job_state(), job_file_state::create_failed);
}

TEST_F(SheetTest, AFailedWriteStopsTheSheetAndLeavesNoFileOfItsName) {
    // An older sheet of the same name has to exist first, or its removal could not be seen at the
    // end.
    testing_support::write_bytes(path("2026/03/t.txt"), {'o', 'l', 'd'});
    lay({{2, 7, 0, ARR}, {2, 15, 0, LEAVE, 480}});
    start_output_job();
    std::strcpy(output_control.file_name, "t.txt");
    // The header alone is longer than 500 bytes, so the failure comes in the middle of the sheet.
    plat::fault_limit_bytes(500);
    EXPECT_EQ(print_worksheet(W), -1);
    EXPECT_EQ(output_control.fd, -1);
    // Read before the job file is closed, so that writes made by closing are not counted.
    const int writes = plat::fault_write_calls();
    // Even at one byte a write, 500 calls reach the limit; the bound leaves room for two more.
    EXPECT_LE(writes, 502) << "the sheet went on after the failure";
    EXPECT_EQ(close_output_job_file(true), 0);
    EXPECT_FALSE(plat::file_exists("2026\\03\\t.txt")) << "an older sheet would pass for this one";
    EXPECT_EQ(plat::find_files("2026\\03\\*.$$$", plat::ATTR_HIDDEN).size(), 0u) << "no temporary left behind";
}

// The width covers the sign and the hours; colon and minutes add three characters. With -30 the
// hours are 0 and cannot carry the sign, so it has to be written separately. The value -32768 has
// no positive counterpart in 16 bits, yet must print as -546:08 (546 * 60 + 8 = 32768).
TEST_F(SheetTest, DurationForm) {
    struct Case {
        int value, width;
        const char* want;
    } cases[] = {{485, 3, "  8:05"}, {-90, 3, " -1:30"}, {-30, 3, " -0:30"}, {-30, 4, "  -0:30"},
                 {0, 3, "  0:00"},   {-60, 2, "-1:00"},  {6000, 3, "100:00"}, {-32768, 4, "-546:08"}};
    for (const Case& c : cases) EXPECT_EQ(sheet_duration(c.value, c.width), c.want) << c.value;
}
