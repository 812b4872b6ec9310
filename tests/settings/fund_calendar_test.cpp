// The calendar of the selected month: month lengths, weekdays counted from
// the stored weekday of 1 January, holiday marks, and the demo years'
// calendars against the real one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/fund.h"
#include "settings/fund_fixture.h"
#include "support/test_support.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;

namespace {

using fund_fixture::select_nothing;
using fund_fixture::select_period;

class CalendarTest : public fund_fixture::FundCalendarTest {};

// 0 Sunday .. 6 Saturday of the real calendar.
int real_weekday(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

}  // namespace

TEST(FundMonthLength, EveryFourthYearIsLeapOver1981To2030) {
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = 1981; y <= 2030; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const int expected = (m == 2 && y % 4 == 0) ? 29 : lengths[m - 1];
            EXPECT_EQ(get_days_in_month(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m)), expected) << y << "/" << m;
        }
    }
    struct Case {
        int year, month, days;
    };
    // No century rule; a month outside 1..12 has no days.
    for (const Case& c : {Case{2000, 2, 29}, Case{2001, 2, 28}, Case{2004, 2, 29}, Case{1900, 2, 29},
                          Case{2026, 0, 0}, Case{2026, 13, 0}, Case{2026, -1, 0}})
        EXPECT_EQ(get_days_in_month(static_cast<std::int16_t>(c.year), static_cast<std::int16_t>(c.month)), c.days)
            << c.year << "/" << c.month;
}

TEST_F(CalendarTest, WeekdaysCountFromTheStoredFirstWeekday) {
    struct Case {
        int year, month, first_weekday, day, weekday;
    };
    const Case cases[] = {
        {2025, 1, 3, 1, 3},   // 1 January is the stored weekday
        {2025, 1, 3, 5, 0},   // four days later: Sunday
        {2025, 2, 3, 1, 6},   // 31 days later: Saturday
        {2025, 1, 0, 7, 6},   // n a multiple of 7
        {2025, 1, 0, 14, 6},
        {2025, 1, 6, 2, 0},   // Saturday, then Sunday
        {2024, 3, 1, 1, 5},   // leap February counted: 60 days after a Monday
        {2025, 3, 1, 1, 4},   // common year: 59 days
        {2025, 12, 2, 31, 2}, // 364 days later, the same weekday
        {2024, 12, 1, 31, 2}, // leap year: 365 days later, one further
    };
    for (const Case& c : cases) {
        select_period(c.year, c.month);
        fund_calendar.first_weekday = static_cast<std::int16_t>(c.first_weekday);
        EXPECT_EQ(get_day_of_week(static_cast<std::int16_t>(c.day)), c.weekday)
            << c.year << "/" << c.month << "/" << c.day << " from " << c.first_weekday;
    }
    // The whole of every year 1981..2030 for each stored weekday.
    for (int y = 1981; y <= 2030; ++y) {
        for (int fw = 0; fw <= 6; ++fw) {
            fund_calendar.first_weekday = static_cast<std::int16_t>(fw);
            int n = 0;
            for (int m = 1; m <= 12; ++m) {
                select_period(y, m);
                for (int d = 1; d <= get_days_in_month(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m)); ++d) {
                    ASSERT_EQ(get_day_of_week(static_cast<std::int16_t>(d)), (n + fw) % 7) << y << "/" << m << "/" << d;
                    ++n;
                }
            }
        }
    }
}

TEST_F(CalendarTest, NoMonthOrStrayValuesStayInsideTheCalendar) {
    std::memset(fund_calendar.holidays, 'x', sizeof fund_calendar.holidays);
    select_nothing();
    EXPECT_EQ(get_day_of_week(1), -1);
    EXPECT_EQ(is_holiday(0), -1);
    select_period(2026, 0);  // a year but no month
    EXPECT_EQ(get_day_of_week(1), -1);
    EXPECT_EQ(is_holiday(0), -1);

    select_period(2026, 12);
    for (int day0 : {-1, 31, 100, -32768, 32767}) EXPECT_EQ(is_holiday(static_cast<std::int16_t>(day0)), -1) << day0;
    EXPECT_EQ(is_holiday(0), 1);
    EXPECT_EQ(is_holiday(30), 1);
    // A damaged weekday of 1 January still gives a weekday.
    for (int fw : {-7, -1, 7, 100, 32767}) {
        fund_calendar.first_weekday = static_cast<std::int16_t>(fw);
        for (int day : {1, 15, 31, 0, -3}) {
            const int wd = get_day_of_week(static_cast<std::int16_t>(day));
            EXPECT_GE(wd, 0) << fw << " " << day;
            EXPECT_LE(wd, 6) << fw << " " << day;
        }
    }
}

TEST_F(CalendarTest, HolidayMarksOfTheSelectedMonth) {
    std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays);
    fund_calendar.holidays[4][0] = 'x';   // 1 May
    fund_calendar.holidays[4][7] = 'x';   // 8 May
    fund_calendar.holidays[4][30] = 'x';  // 31 May
    fund_calendar.holidays[5][0] = 'X';   // only 'x' marks a holiday
    select_period(2026, 5);
    EXPECT_EQ(is_holiday(0), 1);
    EXPECT_EQ(is_holiday(7), 1);
    EXPECT_EQ(is_holiday(30), 1);
    EXPECT_EQ(is_holiday(1), -1);
    select_period(2026, 6);
    EXPECT_EQ(is_holiday(0), -1);
}

TEST_F(CalendarTest, DemoYearsCarryTheRealCalendarAndWorkingDayFunds) {
    demogen::Options options;
    options.years = {2025, 2026};
    generate(options);
    for (int y : {2025, 2026}) {
        select_period(y, 1);
        ASSERT_EQ(load_fund_files(), 1) << y;
        ASSERT_EQ(load_holiday_file(), 1) << y;
        for (int m = 1; m <= 12; ++m) {
            select_period(y, m);
            int working = 0;
            for (int d = 1; d <= get_days_in_month(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m)); ++d) {
                const int wd = get_day_of_week(static_cast<std::int16_t>(d));
                ASSERT_EQ(wd, real_weekday(y, m, d)) << y << "/" << m << "/" << d;
                if (wd != 0 && wd != 6 && is_holiday(static_cast<std::int16_t>(d - 1)) == -1) ++working;
            }
            EXPECT_EQ(fund_calendar.fund[m - 1], working * 480) << y << "/" << m;
            EXPECT_EQ(month_fund_of_type(5, m), working * 240) << y << "/" << m;
        }
        // Fixed public holidays and Easter.
        select_period(y, 12);
        EXPECT_EQ(is_holiday(23), 1);
        EXPECT_EQ(is_holiday(24), 1);
        EXPECT_EQ(is_holiday(25), 1);
        select_period(y, 4);
        EXPECT_EQ(is_holiday(y == 2025 ? 17 : 2), 1);  // Good Friday: 18 April 2025, 3 April 2026
        EXPECT_EQ(is_holiday(y == 2025 ? 20 : 5), 1);  // Easter Monday: 21 April 2025, 6 April 2026
    }
    EXPECT_TRUE(boxes.empty());
}
