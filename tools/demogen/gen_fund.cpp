// Demo fund of working time and holidays: for every demo year the year
// directory with "FPD.DAT", "FPD5.DAT" and "SVATKY.DAT" (the real weekday of
// 1 January, the Czech public holidays, monthly funds of the working days),
// and the month directories of the demo months.
#include <cstdio>
#include <cstring>

#include "demogen/demo_plan.h"
#include "demogen/demogen.h"
#include "settings/fund.h"

namespace {

// 0 Sunday .. 6 Saturday (Gregorian calendar).
int weekday_of(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

int days_in(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return (m == 2 && leap) ? 29 : d[m - 1];
}

// Easter Sunday (anonymous Gregorian algorithm).
void easter(int y, int& month, int& day) {
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    month = (h + l - 7 * m + 114) / 31;
    day = ((h + l - 7 * m + 114) % 31) + 1;
}

// Shifts a date by n days (n small, within two months).
void add_days(int y, int& m, int& d, int n) {
    d += n;
    while (d > days_in(y, m)) {
        d -= days_in(y, m);
        ++m;
    }
    while (d < 1) {
        --m;
        d += days_in(y, m);
    }
}

// The fixed holidays, Good Friday and Easter Monday of a year.
void mark_holidays(int year, char (&holidays)[12][31]) {
    std::memset(holidays, ' ', sizeof holidays);
    static const int fixed[][2] = {{1, 1},  {5, 1},   {5, 8},   {7, 5},   {7, 6},   {9, 28},
                                   {10, 28}, {11, 17}, {12, 24}, {12, 25}, {12, 26}};
    for (const auto& h : fixed) holidays[h[0] - 1][h[1] - 1] = 'x';
    int em, ed;
    easter(year, em, ed);
    int fm = em, fd = ed, mm = em, md = ed;
    add_days(year, fm, fd, -2);  // Good Friday
    add_days(year, mm, md, 1);   // Easter Monday
    holidays[fm - 1][fd - 1] = 'x';
    holidays[mm - 1][md - 1] = 'x';
}

}  // namespace

namespace demogen {

bool demo_holiday(int year, int month, int day) {
    char holidays[12][31];
    mark_holidays(year, holidays);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && holidays[month - 1][day - 1] == 'x';
}

int demo_days_in(int year, int month) { return days_in(year, month); }

}  // namespace demogen

using demogen::Options;

DEMO_STEP(25, "fund") {
    for (int year : options.years) {
        fund_calendar_record fc;
        fc.first_weekday = static_cast<std::int16_t>(weekday_of(year, 1, 1));
        mark_holidays(year, fc.holidays);

        // Standard fund 8 h a working day; the alternatives for the shorter
        // weeks of two-shift and continuous operation and for part time.
        static const int per_day[5] = {480, 465, 450, 360, 240};
        for (int m = 1; m <= 12; ++m) {
            int working = 0;
            for (int d = 1; d <= days_in(year, m); ++d) {
                const int wd = weekday_of(year, m, d);
                if (wd != 0 && wd != 6 && fc.holidays[m - 1][d - 1] != 'x') ++working;
            }
            fc.fund[m - 1] = static_cast<std::int16_t>(working * per_day[0]);
            for (int k = 0; k < 4; ++k) fc.alt_fund[k][m - 1] = static_cast<std::int16_t>(working * per_day[k + 1]);
        }

        char buf[16];
        std::snprintf(buf, sizeof buf, "/%04d", year);
        const std::string yd = dir + buf;
        demogen::make_dirs(yd);
        demogen::write_file(yd + "/FPD.DAT", encode_fpd_file(fc), true);
        demogen::write_file(yd + "/FPD5.DAT", encode_fpd5_file(fc), true);
        demogen::write_file(yd + "/SVATKY.DAT", encode_svatky_file(fc), true);

        if (year > options.today_year) continue;
        const int last = year < options.today_year ? 12 : options.today_month;
        for (int m = 1; m <= last; ++m) {
            std::snprintf(buf, sizeof buf, "/%02d", m);
            demogen::make_dirs(yd + buf);
        }
    }
}
