// The period through the whole program: the start-up choice, the closing
// state made for a month that has none, and the period bar worked from the
// main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "period_fixture.h"

using namespace period_test;
using testing_support::read_bytes;
using testing_support::run_headless;

namespace {

class PeriodProgramTest : public PeriodScreenTest {
protected:
    testing_support::Snapshot run(const std::string& script, const std::string& clock) {
        const testing_support::RunResult r = run_headless(dir_.path(), script + "key alt-x\n", clock);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return snap("s");
    }
    static ::testing::AssertionResult info(const testing_support::Snapshot& s, int line, const std::string& text) {
        const int y = 9 + 10 * line;
        return shows_text(s.pixels.data(), 326, y, 397, y + 9, 330, y, text, 0, 7);
    }
};

TEST_F(PeriodProgramTest, StartsOnTodaysYearAndItsLastMonth) {
    // The running month's closing state is missing: start-up makes it.
    ASSERT_EQ(plat::file_delete("2026\\12\\SPRAC.DAT"), 0);
    const testing_support::Snapshot s = run("wait 200\nsnap s\n", "2026-12-27 10:00:00");
    EXPECT_TRUE(info(s, 0, "2026"));
    EXPECT_TRUE(info(s, 1, "  12"));
    EXPECT_TRUE(info(s, 2, "   1"));
    EXPECT_TRUE(shows_text(s.pixels.data(), 53, 70, 97, 82, 60, 70, "2026", 0, 15));
    EXPECT_TRUE(shows_text(s.pixels.data(), 173, 70, 217, 82, 180, 70, "  12", 0, 15));
    EXPECT_EQ(read_bytes(path("2026/12/SPRAC.DAT")), std::vector<std::uint8_t>(32, 'N'));
    EXPECT_EQ(plat::file_attributes("2026\\12\\SPRAC.DAT") & plat::ATTR_HIDDEN, plat::ATTR_HIDDEN);
}

TEST_F(PeriodProgramTest, WithoutTodaysYearNothingIsSelectedOrWritten) {
    const auto listing = [] {
        std::vector<std::string> names;
        for (const char* d : {"*.*", "2025\\*.*", "2026\\*.*", "2026\\12\\*.*"})
            for (const plat::DirEntry& e : plat::find_files(d, plat::ATTR_HIDDEN | plat::ATTR_DIRECTORY))
                names.push_back(std::string(d) + e.name + ":" + std::to_string(e.size));
        return names;
    };
    const std::vector<std::string> before = listing();
    const testing_support::Snapshot s = run("wait 200\nsnap s\n", "2027-02-01 08:00:00");
    EXPECT_TRUE(info(s, 0, "----"));
    EXPECT_TRUE(info(s, 1, "----"));
    EXPECT_TRUE(shows_text(s.pixels.data(), 53, 70, 97, 82, 60, 70, "----", 0, 15));
    std::vector<std::string> after = listing();
    std::erase_if(after, [](const std::string& n) { return n.find(".test-") != std::string::npos || n.find("s.png") != std::string::npos; });
    // Start-up makes the program directory's DBF field configuration when it
    // is missing, whatever the period, and the instance lock file; nothing
    // else is written.
    std::vector<std::string> expected = before;
    std::erase(after, "*.*DOCHAZKA.LCK:0");
    std::erase(after, "*.*DBF.CFG:4200");
    std::erase(expected, "*.*DBF.CFG:4200");
    EXPECT_EQ(after, expected);
}

TEST_F(PeriodProgramTest, MainLoopPicksYearMonthAndCentre) {
    // R: 2025 (first line); M: March (third line); S: centre 20 on the second page.
    const testing_support::Snapshot s = run(
        "wait 200\nkey R\nwait 100\nclick 60 91\nwait 400\n"
        "click 190 80\nwait 100\nclick 180 111\nwait 400\n"
        "key s\nwait 100\nkey down\nwait 200\nclick 450 260\nwait 400\nsnap s\n",
        "2026-12-27 10:00:00");
    EXPECT_TRUE(info(s, 0, "2025"));
    EXPECT_TRUE(info(s, 1, "   3"));
    EXPECT_TRUE(info(s, 2, "  20"));
    EXPECT_TRUE(shows_text(s.pixels.data(), 333, 70, 357, 82, 340, 70, "20", 0, 15));
}

}  // namespace
