// The demo dated by the clock the program runs on: the generator executable
// and the program both started with DOCHAZKA_CLOCK on a table of dates. The
// main screen opens on that year and month, U opens the running month's
// closing screen, and the month before (December of the year before in a
// January) opens with its office closed, is reopened and closed again.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "month/passages.h"
#include "month/sums.h"
#include "platform/gfx.h"
#include "support/screen_test_support.h"
#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::read_bytes;
using testing_support::read_snapshot;
using testing_support::Snapshot;
using testing_support::TempDir;

// dochazka_demo DIR with DOCHAZKA_CLOCK set; its exit code.
int run_generator(const std::string& dir, const std::string& clock) {
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DOCHAZKA_", 0) != 0) env_s.emplace_back(*e);
    env_s.push_back("DOCHAZKA_CLOCK=" + clock);
    std::vector<char*> env;
    for (std::string& s : env_s) env.push_back(s.data());
    env.push_back(nullptr);
    std::string exe = DOCHAZKA_DEMO_EXE, d = dir;
    char* argv[] = {exe.data(), d.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string four(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%4d", v);
    return b;
}

struct DateCase {
    const char* what;
    const char* clock;
    int year, month, day;
};
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.clock; }

class DemoClock : public ::testing::TestWithParam<DateCase> {};

TEST_P(DemoClock, TodaysMonthSelectedAndTheMonthBeforeCloses) {
    const DateCase c = GetParam();
    TempDir dir;
    ASSERT_EQ(run_generator(dir.path(), c.clock), 0);
    const int prev_year = c.month == 1 ? c.year - 1 : c.year, prev_month = c.month == 1 ? 12 : c.month - 1;

    // The year directories of today's year and the one before; today's
    // year has its months up to today's, the running month's passages end
    // today, the month before holds its every working day.
    EXPECT_TRUE(fs::is_directory(dir.file(std::to_string(c.year - 1) + "/12")));
    char rel[32];
    std::snprintf(rel, sizeof rel, "%04d/%02d", c.year, c.month);
    EXPECT_TRUE(fs::is_directory(dir.file(rel)));
    if (c.month < 12) {
        std::snprintf(rel, sizeof rel, "%04d/%02d", c.year, c.month + 1);
        EXPECT_FALSE(fs::exists(dir.file(rel)));
    }
    EXPECT_FALSE(fs::exists(dir.file(std::to_string(c.year + 1))));
    auto max_day = [&](int y, int m) {
        char name[40];
        std::snprintf(name, sizeof name, "%04d/%02d/mz%02d%04d.dat", y, m, m, y);
        int most = 0;
        for (const mz_entry& e : decode_mz_records(read_bytes(dir.file(name))))
            if (e.month == m) most = std::max<int>(most, e.day);
        return most;
    };
    EXPECT_LE(max_day(c.year, c.month), c.day);
    // The last working day of the month before has its passages.
    EXPECT_GE(max_day(prev_year, prev_month), 26);
    // The office of the month before is closed: its sums hold its workers.
    std::string sums_path = month_sums_path_of(prev_year, prev_month, 1);
    std::replace(sums_path.begin(), sums_path.end(), '\\', '/');
    const std::vector<std::uint8_t> sums = read_bytes(dir.file(sums_path));
    ASSERT_EQ(sums.size(), static_cast<std::size_t>(kSumsFileSize));
    EXPECT_GT(testing_support::sums_record(sums, 0).worked, 0);

    // In January the month before lies in the year before: the year list's
    // first line, then December.
    std::string script = "wait 300\nsnap main\nkey u\nwait 500\nsnap running\nkey esc\nwait 500\n";
    if (c.month == 1) script += "key r\nwait 300\nclick 60 91\nwait 300\n";
    script += testing_support::pick_month(prev_month) + "key u\nwait 500\nsnap before\n" +
              // "CHCETE ZRUSIT UZAVRENI STREDISKA ?", then "CHCETE UZAVRIT STREDISKO ?"
              "key z\nwait 200\nkey a\nwait 300\nsnap reopened\nkey z\nwait 200\nkey a\nwait 300\nsnap closed\n" +
              "key esc\nwait 500\nkey alt-x\nwait 500\n";
    const testing_support::RunResult r = testing_support::run_headless(dir.path(), script, c.clock);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    ASSERT_EQ(gfx::init_graphics(), 0);
    Snapshot main, running, before, reopened, closed;
    ASSERT_TRUE(read_snapshot(dir.file("main.png"), main));
    ASSERT_TRUE(read_snapshot(dir.file("running.png"), running));
    ASSERT_TRUE(read_snapshot(dir.file("before.png"), before));
    ASSERT_TRUE(read_snapshot(dir.file("reopened.png"), reopened));
    ASSERT_TRUE(read_snapshot(dir.file("closed.png"), closed));
    using testing_support::screen::shows_text;
    EXPECT_TRUE(shows_text(main.pixels.data(), 53, 70, 97, 82, 60, 70, four(c.year), 0, 15));
    EXPECT_TRUE(shows_text(main.pixels.data(), 173, 70, 217, 82, 180, 70, four(c.month), 0, 15));
    // U: the closing screen's settings panel over the work area, the
    // running month still selected.
    EXPECT_EQ(main.at(320, 200), 1);
    EXPECT_EQ(running.at(320, 200), 7);
    EXPECT_TRUE(shows_text(running.pixels.data(), 173, 70, 217, 82, 180, 70, four(c.month), 0, 15));
    // The month before: its closing screen, the office's field red while
    // it is closed, white once reopened, red again when closed.
    EXPECT_TRUE(shows_text(before.pixels.data(), 53, 70, 97, 82, 60, 70, four(prev_year), 0, 15));
    EXPECT_TRUE(shows_text(before.pixels.data(), 173, 70, 217, 82, 180, 70, four(prev_month), 0, 15));
    EXPECT_EQ(before.at(320, 200), 7);
    EXPECT_TRUE(shows_text(before.pixels.data(), 333, 70, 357, 82, 340, 70, " 1", 14, 4));
    EXPECT_TRUE(shows_text(reopened.pixels.data(), 333, 70, 357, 82, 340, 70, " 1", 0, 15));
    EXPECT_TRUE(shows_text(closed.pixels.data(), 333, 70, 357, 82, 340, 70, " 1", 14, 4));
    gfx::close_graphics();
    std::snprintf(rel, sizeof rel, "%04d/%02d/SPRAC.DAT", prev_year, prev_month);
    const std::vector<std::uint8_t> sprac = read_bytes(dir.file(rel));
    ASSERT_EQ(sprac.size(), 32u);
    EXPECT_EQ(sprac[0], 'A');
}

INSTANTIATE_TEST_SUITE_P(Dates, DemoClock,
                         ::testing::Values(DateCase{"mid_month", "2026-06-17 10:00:00", 2026, 6, 17},
                                           DateCase{"first_of_month", "2026-11-01 08:00:00", 2026, 11, 1},
                                           DateCase{"january", "2027-01-04 09:00:00", 2027, 1, 4},
                                           DateCase{"leap_day", "2028-02-29 10:00:00", 2028, 2, 29},
                                           DateCase{"new_years_eve", "2026-12-31 10:00:00", 2026, 12, 31}),
                         [](const ::testing::TestParamInfo<DateCase>& i) { return std::string(i.param.what); });

}  // namespace
