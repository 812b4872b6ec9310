// The closing state of the centres: reading "SPRAC.DAT" of the selected
// month in all its forms, and writing it so that a failed write never leaves
// a short file and the table and the file agree afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "month/closing_state.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// Checks reading and writing of the closing state through global state: the selected year and
// month pick the directory, and closing_states holds one character per centre, centre n at index
// n-1. SetUp makes directories for May and November 2026 but none for December, and selects
// November. The tests then change the table, the selection or the disk, call read_sprac_file or
// write_sprac_file, and compare the table, the file's bytes and the error boxes shown.
class ClosingStateTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_EQ(plat::make_directory("2026"), 0);
        ASSERT_EQ(plat::make_directory("2026\\05"), 0);
        ASSERT_EQ(plat::make_directory("2026\\11"), 0);
        year_list[0] = 2026;
        year_count = 1;
        selected_year_index = 0;
        month_list[0] = 5;
        month_list[1] = 11;
        month_list[2] = 12;  // no directory: a month named after a year pick
        month_count = 3;
        selected_month_index = 1;
        memory_display_on = 0;
    }
    // The period lists and indices are globals that outlive the fixture, so the selection is
    // changed here, before the base class tears down.
    void TearDown() override {
        ::select_period(0, 0, current_centre);
        ProgramDirTest::TearDown();
    }
    // The length is passed because the table is a plain character array with no terminating zero.
    static std::string states() { return std::string(closing_states, kCentres); }
    static std::string all(char c) { return std::string(kCentres, c); }
    static std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(ClosingStateTest, ReadsEveryFormOfTheFile) {
    // Index 4 is centre 5, so this is a table of 32 characters with only that centre closed.
    const std::string closed5 = all('N').replace(4, 1, "A");
    const struct {
        const char* what;
        std::string file;   // "" = no file
        int result;
        std::string table;
        std::string after;  // the file afterwards
        bool open_fails = false;
    } cases[] = {
        {"missing: made all open", "", -1, all('N'), all('N')},
        {"32 bytes", closed5, 1, closed5, closed5},
        {"longer: the first 32 count", closed5 + "AAAA", 1, closed5, closed5 + "AAAA"},
        {"short: all open, left as it is", std::string(20, 'A'), -1, all('N'), std::string(20, 'A')},
        {"empty", std::string(), -1, all('N'), std::string()},
        {"a blank byte is taken as it stands", all('A').replace(7, 1, " "), 1, all('A').replace(7, 1, " "),
         all('A').replace(7, 1, " ")},
        {"cannot be opened: all open, silent, not made anew", closed5, -1, all('N'), closed5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left, including the file that the read itself makes in
        // the "missing" case.
        plat::file_delete("2026\\11\\SPRAC.DAT");
        plat::fault_reset();
        // The label's first letter, not the empty content, decides whether a file is written: only
        // "missing" starts with 'm', so "empty" gets a real file of zero bytes. A new case whose
        // label starts with 'm' would run without a file.
        if (c.what[0] != 'm') write_bytes(path("2026/11/SPRAC.DAT"), bytes_of(c.file));
        if (c.open_fails) plat::fault_fail_open("2026\\11\\sprac.dat");
        // 'x' is neither state, so an entry the read failed to set shows up in the comparison.
        std::memset(closing_states, 'x', kCentres);
        EXPECT_EQ(read_sprac_file(), c.result);
        plat::fault_reset();
        EXPECT_EQ(states(), c.table);
        EXPECT_EQ(read_bytes(path("2026/11/SPRAC.DAT")), bytes_of(c.after));
        EXPECT_TRUE(boxes.empty());
    }
    // The file made for a month without one is hidden, as the program's own files are.
    plat::file_delete("2026\\11\\SPRAC.DAT");
    read_sprac_file();
    EXPECT_EQ(plat::file_attributes("2026\\11\\SPRAC.DAT") & plat::ATTR_HIDDEN, plat::ATTR_HIDDEN);
    // Only 'A' is closed.
    std::memcpy(closing_states, all('N').replace(0, 3, "A Z").data(), kCentres);
    // The table now starts with 'A', a blank and 'Z' for centres 1, 2 and 3.
    EXPECT_TRUE(centre_is_closed(1));
    EXPECT_FALSE(centre_is_closed(2));
    EXPECT_FALSE(centre_is_closed(3));
    // Centres count from 1 to 32; 0 and 33 would index just outside the table and must answer
    // false.
    EXPECT_FALSE(centre_is_closed(0));
    EXPECT_FALSE(centre_is_closed(33));
}

TEST_F(ClosingStateTest, ADirectoryInThePlaceOfTheFileCountsAsMissing) {
    // Not a file: all open, and the file cannot be made in its place.
    ASSERT_EQ(plat::make_directory("2026\\11\\SPRAC.DAT"), 0);
    std::memset(closing_states, 'A', kCentres);
    // The result is the same as for a missing file, but here the attempt to create one fails,
    // which shows a box.
    EXPECT_EQ(read_sprac_file(), -1);
    EXPECT_EQ(states(), all('N'));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "KODYD446");
    EXPECT_TRUE(plat::directory_exists("2026\\11\\SPRAC.DAT"));
}

TEST_F(ClosingStateTest, NothingIsWrittenWithoutAMonthDirectory) {
    const struct {
        const char* what;
        int year_index, month_index;
    } cases[] = {
        {"no year selected", -1, 1},
        {"no month selected", 0, -1},
        {"the month has no directory in this year", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selected_year_index = static_cast<std::int16_t>(c.year_index);
        selected_month_index = static_cast<std::int16_t>(c.month_index);
        std::memset(closing_states, 'A', kCentres);
        EXPECT_EQ(read_sprac_file(), -1);
        EXPECT_EQ(states(), all('N'));
        // The read has just set the table to all open; it is filled again so that a change made by
        // the write would be seen.
        std::memset(closing_states, 'A', kCentres);
        write_sprac_file();
        EXPECT_EQ(states(), all('A'));  // nothing to agree with: the table stays
        EXPECT_TRUE(boxes.empty());
        // No box appears, so err_func is the only trace of the failure that is checked.
        EXPECT_EQ(err_func, "KODYD417");
    }
    // The hidden attribute is in the search because SPRAC.DAT is made hidden and a stray one could
    // otherwise be missed.
    EXPECT_TRUE(plat::find_files("2026\\05\\*.*", plat::ATTR_HIDDEN | plat::ATTR_DIRECTORY).empty());
    EXPECT_TRUE(plat::find_files("2026\\11\\*.*", plat::ATTR_HIDDEN | plat::ATTR_DIRECTORY).empty());
    EXPECT_FALSE(plat::file_exists("2026\\12"));
    EXPECT_FALSE(plat::file_exists("SPRAC.DAT"));
}

TEST_F(ClosingStateTest, ClosingACentreIsReadBackAfterAnotherMonth) {
    EXPECT_EQ(read_sprac_file(), -1);  // made all open
    closing_states[4] = 'A';
    write_sprac_file();
    EXPECT_EQ(read_bytes(path("2026/11/SPRAC.DAT")), bytes_of(all('N').replace(4, 1, "A")));
    EXPECT_EQ(plat::file_attributes("2026\\11\\SPRAC.DAT") & plat::ATTR_HIDDEN, plat::ATTR_HIDDEN);

    // May has no file yet, so this read makes one and overwrites the table; centre 5 can only come
    // back closed from November's file.
    selected_month_index = 0;
    EXPECT_EQ(read_sprac_file(), -1);
    EXPECT_FALSE(centre_is_closed(5));
    selected_month_index = 1;
    EXPECT_EQ(read_sprac_file(), 1);
    EXPECT_TRUE(centre_is_closed(5));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClosingStateTest, AFailedWriteKeepsTheFileAndTakesTheTableBack) {
    const std::string before = all('N').replace(0, 2, "AA");
    const struct {
        const char* what;
        void (*fault)();
        const char* text1;
        const char* text3;
        const char* func;
    } cases[] = {
        {"write cut short", [] { plat::fault_fail_nth_write(1); }, "CHYBA ZAPISU DO SOUBORU", "MALO MISTA NA DISKU",
         "KODYD446"},
        {"disk full", [] { plat::fault_limit_bytes(10); }, "CHYBA ZAPISU DO SOUBORU", "MALO MISTA NA DISKU",
         "KODYD446"},
        {"rename refused", [] { plat::fault_fail_renames(true); }, "CHYBA ZAPISU DO SOUBORU", "MALO MISTA NA DISKU",
         "KODYD446"},
        {"file cannot be made",
         [] { plat::fault_fail_create("2026\\11\\SPRAC.DAT"); }, "CHYBA VYTVORENI SOUBORU", "MALO MISTA NA DISKU.",
         "KODYD433"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        plat::fault_reset();
        write_bytes(path("2026/11/SPRAC.DAT"), bytes_of(before));
        ASSERT_EQ(read_sprac_file(), 1);
        closing_states[2] = 'A';  // the closing screen closes centre 3
        // The fault is set only after the file is prepared and read, so the first write it counts
        // is one made by write_sprac_file. The 10-byte limit is less than the 32 bytes of the
        // table.
        c.fault();
        write_sprac_file();
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, c.text1);
        EXPECT_EQ(boxes[0].text2, "   SPRAC.DAT.");
        EXPECT_EQ(boxes[0].text3, c.text3);
        EXPECT_EQ(boxes[0].func, c.func);
        EXPECT_EQ(read_bytes(path("2026/11/SPRAC.DAT")), bytes_of(before));
        // The table went from "AAN..." to "AAA..." before the write and must be back at "AAN..."
        // after it.
        EXPECT_EQ(states(), before);  // the screens show what is stored
    }
}

TEST_F(ClosingStateTest, AFailedFirstWriteLeavesNoFileAndAllOpen) {
    // With no file in November the read writes an all-open one itself, and that write is the one
    // that fails.
    plat::fault_fail_nth_write(1);
    EXPECT_EQ(read_sprac_file(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "KODYD446");
    EXPECT_FALSE(plat::file_exists("2026\\11\\SPRAC.DAT"));
    EXPECT_EQ(states(), all('N'));
    EXPECT_TRUE(plat::find_files("2026\\11\\*.*", plat::ATTR_HIDDEN).empty());  // no temporary left
}

}  // namespace
