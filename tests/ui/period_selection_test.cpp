// Period selection: the scans of the year and month directories, the
// start-up choice and the year and month pickers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "period_fixture.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::write_bytes;

namespace {

// Copies the first year_count entries into a vector, so one comparison checks values, order and
// length together. Entries past the count are not seen here; tests that care about them read
// year_list or month_list directly.
std::vector<int> years() { return std::vector<int>(year_list, year_list + year_count); }
std::vector<int> months() { return std::vector<int>(month_list, month_list + month_count); }

// A failed ASSERT in a void helper leaves only the helper, so the calling test goes on. Paths are
// made in the order given, which is why callers list "2026" before "2026\\12".
void make_dirs(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) ASSERT_EQ(plat::make_directory(p), 0) << p;
}

// A year directory with month directories first..last ("01".."12").
void make_year(int year, int first, int last) {
    // With last below first the loop does not run: make_year(2026, 1, 0) makes the year directory
    // and no months.
    make_dirs({std::to_string(year)});
    for (int m = first; m <= last; ++m) make_dirs({month_directory_of(year, m)});
}

// The lists, counts and selected indices are globals that outlive a test. TearDown therefore
// empties them and sets both indices to -1, the value for no selection, and takes back the clock
// that the start-up test sets.
class PeriodScanTest : public ProgramDirTest {
protected:
    void TearDown() override {
        plat::set_real_clock();
        year_count = month_count = 0;
        selected_year_index = selected_month_index = -1;
        ProgramDirTest::TearDown();
    }
};

// A period set outright: the year and month become the one entry of each
// list, selected; no year leaves no month either.
TEST(SelectPeriod, SetsTheListsTheSelectionAndTheCentre) {
    // An empty directory string is expected whenever the year or the month is 0. In the last case
    // month 7 is dropped because there is no year to hold it.
    const struct {
        int year, month, centre;
        int want_year, want_month;
        const char* dir;
        std::vector<int> years, months;
    } cases[] = {
        {2026, 3, 5, 2026, 3, "2026\\03", {2026}, {3}},
        {2025, 12, 32, 2025, 12, "2025\\12", {2025}, {12}},
        {2026, 0, 1, 2026, 0, "", {2026}, {}},
        {0, 7, 2, 0, 0, "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        // Stale counts and indices (the last entry of three years and of five months) go in first,
        // so a value that select_period left alone would show up in the checks below.
        year_count = 3, month_count = 5;
        selected_year_index = 2, selected_month_index = 4;
        select_period(c.year, c.month, c.centre);
        EXPECT_EQ(selected_year(), c.want_year);
        EXPECT_EQ(selected_month(), c.want_month);
        EXPECT_EQ(month_directory(), c.dir);
        EXPECT_EQ(current_centre, c.centre);
        EXPECT_EQ(years(), c.years);
        EXPECT_EQ(months(), c.months);
    }
    // This test has no fixture to reset the globals, so it empties the period itself.
    select_period(0, 0, 1);
}

TEST(PeriodNames, ParseDirName) {
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so "12ab" gives 12. A name without a number gives 0, and a number too large is held
    // at 32767, the top of a signed 16-bit value.
    const struct {
        const char* name;
        int value;
    } cases[] = {
        {"2026", 2026}, {"05", 5},   {"  12", 12}, {"+7", 7},   {"-5", -5},      {"12ab", 12},
        {"abcd", 0},    {"", 0},     {".", 0},     {"..", 0},   {" - 3", 0},     {"99999999", 32767},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_dir_name(c.name), c.value) << '"' << c.name << '"';
}

TEST_F(PeriodScanTest, YearsAreTheEntriesNamed1981To2030InAscendingOrder) {
    // 1980 and 2031 lie one outside the range at either end. "02027" has a value within the range
    // but five characters, and it is not counted either. The names are made out of order, so the
    // ascending result does not come from the order of creation.
    make_dirs({"2030", "2031", "1981", "1980", "abcd", "2026", "02027", "2025.OLD", "0", "ico"});
    write_bytes(path("1999"), {1, 2, 3});  // a file counts as well
    write_bytes(path("2001.DAT"), {1});    // with an extension it does not
    EXPECT_EQ(scan_year_directories(), 4);
    EXPECT_EQ(years(), (std::vector<int>{1981, 1999, 2026, 2030}));
    // years() stops at the count, so the zero after the last year is checked here.
    EXPECT_EQ(year_list[4], 0);
}

TEST_F(PeriodScanTest, AllFiftyYearsFitTheList) {
    // 2030 - 1981 + 1 = 50 entries, made from the highest down so that the list has to be put in
    // order.
    for (int y = 2030; y >= 1981; --y) make_dirs({std::to_string(y)});
    EXPECT_EQ(scan_year_directories(), 50);
    EXPECT_EQ(year_list[0], 1981);
    EXPECT_EQ(year_list[49], 2030);
}

TEST_F(PeriodScanTest, ARescanKeepsTheSelectedYear) {
    make_dirs({"2025", "2026"});
    scan_year_directories();
    // The selection is an index, not a year. Adding 2024 in front moves 2026 from index 1 to 2, so
    // the rescan has to look the year up again.
    selected_year_index = 1;  // 2026
    make_dirs({"2024"});
    scan_year_directories();
    EXPECT_EQ(selected_year_index, 2);
    EXPECT_EQ(selected_year(), 2026);
    // rmdir takes only an empty directory, which 2026 is here. Two years remain, so the old index
    // 2 would point past the end of the list.
    ASSERT_EQ(::rmdir(path("2026").c_str()), 0);
    scan_year_directories();
    EXPECT_EQ(selected_year_index, -1);  // its directory has gone
    EXPECT_EQ(month_directory(), "");
}

TEST_F(PeriodScanTest, MonthsAreTheMonthDirectoriesEachOnce) {
    // Only two-digit names from 01 to 12 without an extension count: "1", " 4", "1a" and "08.X"
    // fail on their form, "00" and "13" on their value.
    make_dirs({"2026", "2026\\12", "2026\\03", "2026\\07", "2026\\1", "2026\\00", "2026\\13", "2026\\1a",
               "2026\\ 4", "2026\\08.X", "2026\\vema"});
    write_bytes(path("2026/05"), {0});  // a file is no month directory
    EXPECT_EQ(scan_month_directories(2026), 3);
    EXPECT_EQ(months(), (std::vector<int>{3, 7, 12}));
    for (int i = 3; i < 12; ++i) EXPECT_EQ(month_list[i], 0);
    // The months found for 2026 are still in the list, so this scan must empty it even though it
    // finds nothing.
    EXPECT_EQ(scan_month_directories(2025), 0);  // no year directory
    EXPECT_EQ(month_count, 0);
}

TEST_F(PeriodScanTest, SortPutsEachMonthOnceInOrder) {
    // Five entries hold three different months. Month 7 moves from index 3 to 1 once the second 3
    // is dropped, and the selection has to follow it.
    const std::int16_t unsorted[] = {12, 3, 3, 7, 12};
    std::copy(std::begin(unsorted), std::end(unsorted), month_list);
    month_count = 5;
    selected_month_index = 3;  // month 7
    sort_month_list();
    EXPECT_EQ(months(), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(month_list[3], 0);
    EXPECT_EQ(selected_month_index, 1);  // still month 7
}

TEST_F(PeriodScanTest, StartUpTakesTodaysYearAndItsLastMonthDirectory) {
    // The clock stands in September 2026 in each case. The first case tells the last month
    // directory, 5, from the running month, 9; the last three must not fall back to another year
    // or month.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> years;  // year, last month (0: no months)
        int year, month;                         // expected, 0 for none
        const char* directory;
    } cases[] = {
        {"months 01..05 in September", {{2025, 12}, {2026, 5}}, 2026, 5, "2026\\05"},
        {"all twelve", {{2026, 12}, {2027, 1}}, 2026, 12, "2026\\12"},
        {"today's year without months", {{2025, 12}, {2026, 0}}, 2026, 0, ""},
        {"no directory of today's year", {{2024, 12}, {2025, 12}}, 0, 0, ""},
        {"no year directory at all", {}, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty directory of its own as the current one, because the scans use
        // relative names such as "2026\\05".
        testing_support::TempDir d;
        ASSERT_EQ(::chdir(d.path().c_str()), 0);
        for (const auto& [y, last] : c.years) make_year(y, 1, last);
        plat::set_virtual_clock(plat::DateTime{2026, 9, 15, 8, 0, 0, 0, 2});
        // Index 0 would pass for a valid selection, so the cases without a year or month show that
        // start-up sets the index to -1 itself.
        selected_year_index = 0;
        selected_month_index = 0;
        init_period_selection();
        EXPECT_EQ(selected_year_index < 0 ? 0 : selected_year(), c.year);
        EXPECT_EQ(selected_month_index < 0 ? 0 : month_list[selected_month_index], c.month);
        EXPECT_EQ(month_directory(), c.directory);
        // Leaves the case's directory before d goes out of scope at the end of the round.
        ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    }
}

// ---- the pickers ----

using period_test::PeriodScreenTest;

class PeriodPickTest : public PeriodScreenTest {
protected:
    // Runs after the base set-up because it cuts down the demo data generated there. Only the disk
    // changes: the month list in memory is not rescanned here.
    void SetUp() override {
        PeriodScreenTest::SetUp();
        // The demo has 2025 with twelve months; 2026 keeps only 01..05 here.
        for (int m = 6; m <= 12; ++m) {
            // ::rmdir wants a host path, so the backslash at position 4, right after the
            // four-digit year, becomes a slash: "2026\\06" turns into "2026/06".
            const std::string md = path(month_directory_of(2026, m).replace(4, 1, "/"));
            // Hidden files are asked for too, since one left behind would make the rmdir below
            // fail.
            for (const plat::DirEntry& e : plat::find_files(month_directory_of(2026, m) + "\\*.*", plat::ATTR_HIDDEN))
                plat::file_delete(month_directory_of(2026, m) + "\\" + e.name);
            ASSERT_EQ(::rmdir(md.c_str()), 0) << md;
        }
    }
};

// The lines of the year list (49,85)-(125,225) and the month list (169,85)-(245,227).
std::string year_line(int i) { return "click 60 " + std::to_string(85 + 1 + 10 * i + 5); }
std::string month_line(int i) { return "click 180 " + std::to_string(85 + 1 + 10 * i + 5); }

TEST_F(PeriodPickTest, YearPickKeepsTheMonthUntilTheMonthListOpens) {
    // select leaves 2025 as the one year in the list, so a click on the second line can hit 2026
    // only if pick_year reads the directories again.
    select(2025, 12);
    script("wait 100\n" + year_line(1));
    pick_year();
    EXPECT_EQ(selected_year(), 2026);
    // The month number stays, though 2026 has no December directory.
    EXPECT_EQ(selected_month(), 12);
    EXPECT_EQ(month_directory(), "2026\\12");

    // Cancelling the month list of the new year leaves no index pointing at
    // a month of the old list.
    script("wait 100\nkey esc");
    // Opening the list scans 2026 and finds months 1 to 5. December is not among them, so the
    // index becomes -1 although the pick itself is cancelled.
    pick_month();
    EXPECT_EQ(months(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(selected_month_index, -1);
    EXPECT_EQ(month_directory(), "");

    // March exists in both years, so it survives the same steps, at index 2 of the new list. One
    // script serves both pickers: the click ends pick_year, and the Esc after the wait cancels the
    // month list.
    select(2025, 3);
    script("wait 100\n" + year_line(1) + "\nwait 300\nkey esc");
    pick_year();
    pick_month();
    EXPECT_EQ(selected_month_index, 2);
    EXPECT_EQ(month_directory(), "2026\\03");

    script("wait 100\n" + month_line(4));
    pick_month();
    EXPECT_EQ(month_directory(), "2026\\05");
}

TEST_F(PeriodPickTest, CancelledOrEmptyListsChangeNothing) {
    select(2026, 3);
    script("wait 100\nkey esc");
    pick_year();
    EXPECT_EQ(selected_year(), 2026);
    // A right click cancels the list just as Esc does.
    script("wait 100\nrclick 300 300");
    pick_month();
    EXPECT_EQ(month_directory(), "2026\\03");
    script("wait 100\n" + year_line(2));  // below the last year
    pick_year();
    EXPECT_EQ(selected_year(), 2026);

    // No year selected: the month list does not open.
    selected_year_index = -1;
    // The whole frame is compared, so even a list that opened and closed again without restoring
    // every pixel would be noticed.
    const auto before = period_test::frame_copy();
    script("");
    pick_month();
    EXPECT_TRUE(period_test::frame_copy() == before);
    EXPECT_EQ(month_directory(), "");
}

}  // namespace
