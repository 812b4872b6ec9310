// The passage browser: its filter rule, and the screen run headless on
// scripted input over a small month of passages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/month/passage_browser.h"
#include "month/passages.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "screens/registers/worker_list.h"
#include "registers/workers.h"
#include "support/test_support.h"
#include "ui/period_fixture.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

using period_test::shows_text;
using testing_support::Snapshot;

namespace {

// Both name fields are zeroed before the copy, so nothing that empty_worker_entry put there stays
// behind a short name. The copies stop at 12 and 16 characters; a text that fills its limit gets
// no terminator from strncpy.
worker_entry W(int ordinal, int centre, const char* first, const char* surname, std::int32_t personal) {
    worker_entry w = empty_worker_entry(static_cast<std::int16_t>(ordinal));
    std::memset(w.first_name, 0, sizeof w.first_name);
    std::memset(w.surname, 0, sizeof w.surname);
    std::strncpy(w.first_name, first, 12);
    std::strncpy(w.surname, surname, 16);
    w.centre = static_cast<std::uint8_t>(centre);
    w.status = 'A';
    w.personal_number = personal;
    return w;
}

// Builds a passage of December 2026 unless the caller changes the month afterwards. The station is
// a zero-based index, while codes and days count from 1. Arguments are narrowed to the field's
// width without a check, so callers have to stay within a byte, or 16 bits for the ordinal number.
mz_entry P(int station, int ordinal, int code, int day, int hour = 7, int minute = 0) {
    mz_entry e;
    e.station = static_cast<std::uint8_t>(station);
    e.ordinal_number = static_cast<std::uint16_t>(ordinal);
    e.code = static_cast<std::uint8_t>(code);
    e.day = static_cast<std::uint8_t>(day);
    e.hour = static_cast<std::uint8_t>(hour);
    e.minute = static_cast<std::uint8_t>(minute);
    e.month = 12;
    e.year = 26;
    return e;
}

// The filter state is global and outlives a test, so every filter is put back to its default
// first. The centre has to be set after that, because the assignment replaces the whole structure.
void reset_filters() {
    browser_filter = browser_filter_state{};
    browser_filter.centre = 1;
}

// ---- the filter rule ----

class FilterRule : public ::testing::Test {
protected:
    void SetUp() override {
        reset_filters();
        // The whole global table is emptied, not just the slots used below, so a worker left by
        // another test cannot make a passage match.
        for (worker_entry& w : worker_table) w = empty_worker_entry(0);
        worker_table[0] = W(1, 1, "Jan", "NOVAK", 1);
        worker_table[1] = W(2, 1, "Petr", "NOVOTNY", 2);
        worker_table[2] = W(3, 1, "Eva", "Novakova", 3);
        worker_count = 3;
        // A stale slot behind the loaded workers is not a worker of the centre.
        worker_table[3] = W(9, 1, "Old", "ENTRY", 9);
    }
    void TearDown() override {
        reset_filters();
        // With a count of 0 the slots filled here no longer count as loaded workers for the tests
        // that follow.
        worker_count = 0;
    }
};

// A passage passes only if its ordinal number belongs to a loaded worker of the centre and each
// filter that is switched on agrees. Ordinal number 4 has no worker in the table, and number 9
// stands at slot 3 while worker_count is 3, so both fail without any filter set.
TEST_F(FilterRule, EachFilterAndTheCentresWorkers) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer. Each one
        // changes only the fields its case is about, on a freshly reset state.
        void (*set)(browser_filter_state&);
        mz_entry passage;
        bool passes;
    } cases[] = {
        {"no filter, worker of the centre", [](browser_filter_state&) {}, P(0, 2, 1, 5), true},
        {"no filter, worker of another centre", [](browser_filter_state&) {}, P(0, 4, 1, 5), false},
        {"slot behind the loaded workers", [](browser_filter_state&) {}, P(0, 9, 1, 5), false},
        {"ordinal equal", [](browser_filter_state& f) { f.ordinal_on = true, f.ordinal_number = 2; }, P(0, 2, 1, 5), true},
        {"ordinal other", [](browser_filter_state& f) { f.ordinal_on = true, f.ordinal_number = 2; }, P(0, 1, 1, 5), false},
        {"station index", [](browser_filter_state& f) { f.station_on = true, f.station = 3; }, P(3, 1, 1, 5), true},
        {"station other", [](browser_filter_state& f) { f.station_on = true, f.station = 3; }, P(4, 1, 1, 5), false},
        {"code index + 1", [](browser_filter_state& f) { f.code_on = true, f.code = 2; }, P(0, 1, 3, 5), true},
        {"code index itself", [](browser_filter_state& f) { f.code_on = true, f.code = 2; }, P(0, 1, 2, 5), false},
        {"day", [](browser_filter_state& f) { f.day_on = true, f.day = 15; }, P(0, 1, 1, 15), true},
        {"day other", [](browser_filter_state& f) { f.day_on = true, f.day = 15; }, P(0, 1, 1, 16), false},
        {"surname NOV", [](browser_filter_state& f) { f.surname_on = true, std::memcpy(f.surname, "NOV             ", 16); },
         P(0, 2, 1, 5), true},
        {"surname case counts", [](browser_filter_state& f) { f.surname_on = true, std::memcpy(f.surname, "NOV             ", 16); },
         P(0, 3, 1, 5), false},
        {"surname NOVA", [](browser_filter_state& f) { f.surname_on = true, std::memcpy(f.surname, "NOVA            ", 16); },
         P(0, 2, 1, 5), false},
        {"surname switched off keeps its text", [](browser_filter_state& f) { std::memcpy(f.surname, "XYZ             ", 16); },
         P(0, 2, 1, 5), true},
        {"first name", [](browser_filter_state& f) { f.first_name_on = true, std::memcpy(f.first_name, "Pe          ", 12); },
         P(0, 2, 1, 5), true},
        {"first name other", [](browser_filter_state& f) { f.first_name_on = true, std::memcpy(f.first_name, "Pe          ", 12); },
         P(0, 1, 1, 5), false},
        {"all at once", [](browser_filter_state& f) {
             f.ordinal_on = f.station_on = f.code_on = f.day_on = true;
             // The station is compared as it stands, but the code filter is an index one below the
             // code: station 2 and code 0 fit a passage with station 2 and code 1.
             f.ordinal_number = 1, f.station = 2, f.code = 0, f.day = 9;
         },
         P(2, 1, 1, 9), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset the filters of earlier cases would stay on and add up, and a later
        // case could fail for the wrong reason.
        reset_filters();
        c.set(browser_filter);
        EXPECT_EQ(passage_passes_filters(c.passage), c.passes);
    }
}

// The first position is compared whatever it holds; from the second on, the first blank ends the
// text. "NOV A" therefore compares just N, O and V, and " NOV" compares four characters including
// its leading blank. An all-blank text still compares one blank, which NOVAK does not start with.
TEST_F(FilterRule, NameTextCountsUpToItsFirstBlankAfterTheFirstPosition) {
    struct Case {
        const char* name;
        const char* filter;  // 16 positions
        bool match;
    } cases[] = {
        {"NOVAK", "NOV             ", true},
        {"NO", "NOV             ", false},          // name shorter than the text
        {"NOVAK", "NOV A           ", true},        // only up to the first blank
        {" NOVAK", " NOV            ", true},       // a leading blank is part of the text
        {"NOVAK", "                ", false},       // all blanks: one blank to match
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", true},  // no blank: all 16 positions
        {"ABCDEFGHIJKLMNOX", "ABCDEFGHIJKLMNOP", false},
    };
    // The third argument is the width of the field. Most of the names here are shorter literals,
    // so the comparison has to end at the text's blank or at the first difference and must not run
    // through all 16 positions.
    for (const Case& c : cases) EXPECT_EQ(name_starts_with_filter(c.name, c.filter, 16), c.match) << c.name << "|" << c.filter;
}

// Leading blanks are skipped, a minus sign is accepted and reading ends at the first character
// that is no digit: "1  0" gives 1 and "15x" gives 15. Text without a leading number gives 0, and
// a number too large for 32 bits stops at the highest value.
TEST(BrowserText, NumberOfATypedText) {
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"   1", 1}, {"1  0", 1}, {"2016", 2016}, {"  ", 0}, {"x5", 0}, {"-12", -12}, {"15x", 15},
                 {"99999999999", 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << c.text;
}

// ---- the screen ----

class BrowserScreen : public period_test::PeriodScreenTest {
protected:
    void SetUp() override {
        PeriodScreenTest::SetUp();
        data_source = kSourceProgramDir;  // the program directory's registers
        std::vector<std::uint8_t> pracov;
        codec::Writer w(pracov);
        std::vector<worker_entry> workers = {W(1, 1, "Jan", "NOVAK", 1234567), W(2, 1, "Petr", "NOVOTNY", 40000),
                                             W(3, 1, "Eva", "Novakova", 12), W(4, 2, "Karel", "NOVY", 44),
                                             W(5, 1, "Jana", "DVORAK", 55)};
        // The worker file gets its full number of records. Record i holds ordinal number i + 1
        // whether it is filled or empty, so position and ordinal number agree throughout.
        for (int i = 0; i < kRdpracRecords; ++i)
            encode_pracov_rec(i < static_cast<int>(workers.size()) ? workers[static_cast<size_t>(i)]
                                                                    : empty_worker_entry(static_cast<std::int16_t>(i + 1)),
                              w);
        testing_support::write_bytes(path("PRACOV.DAT"), pracov);
        // 100 passages: ordinals 1, 2, 3 (centre 1), 4 (centre 2) and 6 (no worker).
        const int ords[] = {1, 2, 3, 4, 6};
        // Each of the five ordinal numbers comes 20 times, which gives centre 1 its 60 passages
        // and centre 2 its 20. Stations, codes, days and times run in cycles of other lengths, and
        // the totals expected by the tests are counted from these cycles: a changed modulus
        // changes them. Worker 5 belongs to centre 1 but has no passage.
        for (int i = 0; i < 100; ++i) month.push_back(P(i % 3, ords[i % 5], i % 4 + 1, i % 28 + 1, 6 + i % 10, i % 60));
        write_month(month);
        reset_filters();
        screen_ctx.list_top = 0;
    }
    void TearDown() override {
        reset_filters();
        PeriodScreenTest::TearDown();
    }
    void write_month(const std::vector<mz_entry>& records) {
        testing_support::write_bytes(path("2026/12/mz122026.dat"), encode_mz_records(records));
    }
    // The input is queued before the browser starts, and the browser returns only when it is left,
    // so the text has to end with a key that leaves it. The backend is stopped afterwards so that
    // a test can run the screen again.
    void run(const std::string& text) {
        script(text);
        browse_mz_records();
        plat::stop_backend();
    }
    // The list file is still there after the browser has closed, so a test can read it once run()
    // is back.
    std::vector<mz_entry> list_file() { return decode_mz_records(testing_support::read_bytes(path("TMP.TMP"))); }
    // The number is right-aligned in ten positions behind the label, so 60 gives eight blanks and
    // then the digits. The texts compared on the screen depend on this exact width.
    static std::string counter(const char* label, long value) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%s%10ld", label, value);
        return buf;
    }
    std::vector<mz_entry> month;
};

TEST_F(BrowserScreen, OpensOnTheCentresPassagesInFileOrder) {
    run("snap open\nkey esc\n");
    EXPECT_EQ(browser_total, 60);
    std::vector<mz_entry> want;
    // Ordinal numbers 1 to 3 are the workers of centre 1 that have passages; 4 belongs to centre 2
    // and 6 to nobody.
    for (const mz_entry& e : month)
        if (e.ordinal_number <= 3) want.push_back(e);
    // Comparing the encoded records checks the order and every stored field at once.
    EXPECT_EQ(encode_mz_records(list_file()), encode_mz_records(want));
    EXPECT_EQ(plat::file_attributes("TMP.TMP") & plat::ATTR_HIDDEN, 0);
    EXPECT_EQ(testing_support::read_bytes(path("2026/12/mz122026.dat")), encode_mz_records(month));

    const Snapshot s = snap("open");
    EXPECT_TRUE(shows_text(s.pixels.data(), 38, 148, 220, 163, 40, 150, counter("CELKEM: ", 60), 14, 1));
    // This counter shows the list position of the top row counted from 1, so a list_top of 0 reads
    // as 1.
    EXPECT_TRUE(shows_text(s.pixels.data(), 38, 164, 220, 179, 40, 165, counter("DSPL  : ", 1), 14, 1));
    // Row 0: list position, the whole personal number above 32767, the name.
    EXPECT_TRUE(shows_text(s.pixels.data(), 29, 209, 69, 222, 30, 210, "     1", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 71, 209, 119, 222, 73, 210, "1234567", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 196, 209, 309, 222, 200, 210, "NOVAK", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 71, 225, 119, 237, 73, 225, "  40000", 0, 7));
    // Row 0 is the first passage: 1.12. at 6:00 on station 1 with code 1.
    EXPECT_TRUE(shows_text(s.pixels.data(), 311, 209, 359, 222, 320, 210, " 1.12", 0, 7));
    // Hours and minutes are filled with blanks, not zeros: 6:00 stands as " 6: 0".
    EXPECT_TRUE(shows_text(s.pixels.data(), 361, 209, 399, 222, 366, 210, " 6: 0", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 571, 209, 606, 222, 580, 210, " 1", 0, 7));
    EXPECT_EQ(s.at(300, 224), 8);  // row separator
    EXPECT_EQ(s.at(70, 300), 0);   // column line
    // The centre filter shows its centre.
    EXPECT_TRUE(shows_text(s.pixels.data(), 573, 123, 601, 140, 580, 126, " 1", 0, 7));

    // Leaving clears the key and the mouse button, so the Esc that closed the browser does not
    // reach the screen that comes next.
    EXPECT_EQ(mouse_buttons, 0);
    EXPECT_EQ(last_key, 0);
    EXPECT_EQ(screen_ctx.worker_list_mode, 0);
}

// A link planted as "TMP.TMP", at a file outside the program directory or at
// the workers' settings: the list is written into a file of its own.
TEST_F(BrowserScreen, TheListIsWrittenThroughNoLink) {
    testing_support::TempDir outside;
    const std::vector<std::uint8_t> theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    for (const std::string& target : {outside.file("victim"), path("IDSETY.DAT")}) {
        SCOPED_TRACE(target);
        // The target gets known bytes first, so a single byte written through the link would show
        // in the comparison after the run.
        testing_support::write_bytes(target, theirs);
        // The first pass leaves a real list file under this name, and create_symlink throws if the
        // name is taken.
        std::filesystem::remove(path("TMP.TMP"));
        std::filesystem::create_symlink(target, path("TMP.TMP"));
        run("key esc\n");
        EXPECT_EQ(testing_support::read_bytes(target), theirs);
        // The name has to end up as an ordinary file holding the full list; an untouched target
        // alone would also be seen if nothing had been written.
        EXPECT_FALSE(std::filesystem::is_symlink(path("TMP.TMP")));
        EXPECT_EQ(list_file().size(), 60u);
    }
}

// With 60 rows, End shows the last full page from 60 - 16 = 44, and PgUp from there gives 28. PgDn
// moves only while the new top is inside the list: after 48 it would be 64, so the top stays at 48
// and the page is partly empty. PgUp does not go below 0.
TEST_F(BrowserScreen, PagesOfSixteen) {
    struct Case {
        const char* keys;
        std::int32_t top;
    } cases[] = {
        {"key end\n", 44},
        {"key pgdn\n", 16},
        {"key pgdn\nkey pgdn\nkey pgdn\nkey pgdn\n", 48},  // 64 is past the list
        {"key end\nkey pgup\n", 28},
        {"key pgdn\nkey pgup\nkey pgup\n", 0},
        {"key end\nkey home\n", 0},
        {"click 392 76\n", 44},   // the End icon
        {"click 367 76\n", 16},   // PgDn
        {"click 392 76\nclick 342 76\n", 28},  // End, then PgUp
        {"click 367 76\nclick 317 76\n", 0},   // PgDn, then Home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // list_top is not reset between the cases, so the expected values also need each opening
        // to start at the first row: the first case ends at 44, and the PgDn of the second must
        // still give 16.
        run(std::string(c.keys) + "snap page\nkey esc\n");
        EXPECT_EQ(screen_ctx.list_top, c.top);
        const Snapshot s = snap("page");
        EXPECT_TRUE(shows_text(s.pixels.data(), 38, 164, 220, 179, 40, 165, counter("DSPL  : ", c.top + 1), 14, 1));
        char first[16];
        std::snprintf(first, sizeof first, "%6d", c.top + 1);
        EXPECT_TRUE(shows_text(s.pixels.data(), 29, 209, 69, 222, 30, 210, first, 0, 7));
    }
}

// The 15 passages are three rounds of the five ordinal numbers, and three numbers of each round
// belong to the centre, which makes nine. For nine rows End would compute 9 - 16, below zero, and
// PgDn would go to 16, past the list; both must leave the top at 0.
TEST_F(BrowserScreen, ShortListStaysOnItsFirstRow) {
    write_month(std::vector<mz_entry>(month.begin(), month.begin() + 15));  // 10 of the centre
    run("key end\nkey pgdn\nsnap s\nkey esc\n");
    EXPECT_EQ(browser_total, 9);
    EXPECT_EQ(screen_ctx.list_top, 0);
    EXPECT_TRUE(shows_text(snap("s").pixels.data(), 38, 164, 220, 179, 40, 165, counter("DSPL  : ", 1), 14, 1));
}

struct FilterCase {
    const char* what;
    // Holds only the input that sets the filter. The test appends the snapshot and the Esc that
    // leaves the browser, so an Esc in here closes just the field or the picker.
    const char* script;
    std::int32_t total;
};

// Enter and Tab take a typed value, Esc drops it, and a number outside its range leaves the list
// unfiltered. The totals follow from the month built in SetUp: day 15 falls on passages 14, 42, 70
// and 98, of which only 42 (ordinal number 3) and 70 (ordinal number 1) belong to the centre, so 2
// remain.
TEST_F(BrowserScreen, FiltersNarrowTheList) {
    const FilterCase cases[] = {
        {"ordinal", "click 90 130\ntext 1\nkey enter\n", 20},
        {"ordinal left with Esc", "click 90 130\ntext 1\nkey esc\n", 60},
        {"ordinal outside 1..2016", "click 90 130\ntext 3000\nkey enter\n", 60},
        {"day", "click 335 130\ntext 15\nkey enter\n", 2},
        {"day 0", "click 335 130\ntext 0\nkey enter\n", 60},
        {"day 32", "click 335 130\ntext 32\nkey enter\n", 60},
        {"surname NOV", "click 250 130\ntext NOV\nkey enter\n", 40},
        {"surname NOVA", "click 250 130\ntext NOVA\nkey tab\n", 20},
        {"surname left with Esc", "click 250 130\ntext NOV\nkey esc\n", 60},
        {"first name", "click 150 130\ntext Jan\nkey enter\n", 20},
        {"station 2", "click 415 130\nwait 100\nclick 450 230\n", 20},
        {"station picker cancelled", "click 415 130\nwait 100\nkey esc\n", 60},
        {"code 3", "click 500 130\nwait 100\nclick 300 245\n", 15},
        {"ordinal and day", "click 90 130\ntext 1\nkey enter\nclick 335 130\ntext 1\nkey enter\n", 1},
        {"NUL after two filters", "click 90 130\ntext 1\nkey enter\nclick 335 130\ntext 1\nkey enter\nclick 50 130\n", 60},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset_filters();
        run(std::string(c.script) + "snap f\nkey esc\n");
        // The total is checked in three places that could drift apart: the counter variable, the
        // records in the list file and the number drawn on the panel.
        EXPECT_EQ(browser_total, c.total);
        EXPECT_EQ(static_cast<std::int32_t>(list_file().size()), c.total);
        EXPECT_TRUE(shows_text(snap("f").pixels.data(), 38, 148, 220, 163, 40, 150, counter("CELKEM: ", c.total), 14, 1));
        // These filters narrow the list only; the program's current centre must not move with
        // them.
        EXPECT_EQ(current_centre, 1);
    }
}

TEST_F(BrowserScreen, ActiveFiltersShowTheirValues) {
    // The worker list's search left behind: the name filters blank it.
    std::memcpy(screen_ctx.surname_pattern, "NOVAK           ", 17);
    // Starts from a value other than -1, so that the check at the end proves the reset.
    screen_ctx.search_last_found = 5;
    run("click 90 130\ntext 1\nkey enter\nclick 250 130\ntext NOV\nkey enter\nclick 335 130\ntext 1\nkey enter\n"
        "snap f\nkey esc\n");
    const Snapshot s = snap("f");
    EXPECT_TRUE(shows_text(s.pixels.data(), 72, 123, 111, 140, 75, 126, "   1", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 197, 123, 305, 140, 200, 126, "NOV             ", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 312, 123, 357, 140, 320, 126, " 1", 0, 7));
    EXPECT_TRUE(shows_text(s.pixels.data(), 117, 123, 191, 140, 120, 126, "", 0, 7));  // first name off: empty
    // Day 1 falls on passages 0, 28, 56 and 84, and only passage 0 belongs to ordinal number 1,
    // whose surname NOVAK also fits NOV.
    EXPECT_EQ(browser_total, 1);
    EXPECT_STREQ(screen_ctx.surname_pattern, "                ");
    EXPECT_EQ(screen_ctx.search_last_found, -1);
}

// Unlike the other filters, this one also writes current_centre, so the choice holds after the
// browser is left. Centre 2 has a single worker, ordinal number 4, whose 20 passages make up the
// whole list.
TEST_F(BrowserScreen, CentreFilterChangesTheProgramsCentre) {
    run("click 585 130\nwait 100\nclick 450 230\nsnap c\nkey esc\n");  // the second centre of the pop-up
    EXPECT_EQ(current_centre, 2);
    EXPECT_EQ(browser_filter.centre, 2);
    EXPECT_EQ(browser_total, 20);
    for (const mz_entry& e : list_file()) EXPECT_EQ(e.ordinal_number, 4);
    EXPECT_TRUE(shows_text(snap("c").pixels.data(), 573, 123, 601, 140, 580, 126, " 2", 0, 7));
}

TEST_F(BrowserScreen, DoesNotOpenWithoutSomethingToShow) {
    const char* cases[] = {"no worker in the centre", "no worker file", "no passage file", "empty passage file",
                           "no month selected"};
    const std::vector<std::uint8_t> pracov = testing_support::read_bytes(path("PRACOV.DAT"));
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(cases[k]);
        // Each case takes one thing away, so the centre, the month and both files are put back
        // first; otherwise the browser might stay closed because of an earlier case.
        current_centre = 1;
        select(2026, 12);
        write_month(month);
        testing_support::write_bytes(path("PRACOV.DAT"), pracov);
        // No record of the worker file has centre 9.
        if (k == 0) current_centre = 9;
        if (k == 1) plat::file_delete("PRACOV.DAT");
        if (k == 2) plat::file_delete("2026\\12\\mz122026.dat");
        if (k == 3) write_month({});
        if (k == 4) select(2026, 0);
        // The picture is taken before the call and must be the same afterwards: a browser that
        // does not open draws nothing at all.
        const std::vector<std::uint8_t> before = period_test::frame_copy();
        script("");  // any wait for input would end the test
        browse_mz_records();
        plat::stop_backend();
        EXPECT_TRUE(period_test::frame_copy() == before);
    }
}

// Two screens run inside each other here: the first Esc leaves the browser and returns to the
// action's own screen, and the second leaves that one. The snapshots before and after the first
// Esc show which of the two is on display.
TEST_F(BrowserScreen, BrowseActionOpensTheBrowserFromItsStartButton) {
    // Cleared first so that the 'U' found at the end must come from this run.
    month_scope = 0;
    script("wait 100\nclick 274 76\nsnap inside\nkey esc\nsnap after\nkey esc\n");
    run_browse_screen();
    plat::stop_backend();
    EXPECT_EQ(month_scope, 'U');
    EXPECT_EQ(mouse_buttons, 0);
    EXPECT_EQ(last_key, 0);
    EXPECT_EQ(snap("inside").at(100, 130), 7);  // the browser's panel
    EXPECT_EQ(snap("after").at(100, 300), 1);   // the work area cleared blue
}

TEST_F(BrowserScreen, BrowseActionEndsOnItsIcon) {
    // Three ways out: Esc, a left click on the icon and a right click in the work area.
    // month_scope keeping its 0 is the sign that the browser was not started.
    for (const char* leave : {"wait 100\nkey esc\n", "wait 100\nclick 60 15\n", "wait 100\nrclick 300 300\n"}) {
        SCOPED_TRACE(leave);
        month_scope = 0;
        script(leave);
        run_browse_screen();
        plat::stop_backend();
        EXPECT_EQ(month_scope, 0);  // the browser itself never opened
    }
}

TEST_F(BrowserScreen, RowsShowTheStationNumberAndTheCodesShortName) {
    // The code table is global, so the two entries are saved here and put back right after the
    // run, before anything is checked.
    const code_entry saved[2] = {code_table[0], code_table[1]};
    // The short and the full name differ on purpose: a row drawn with the full name would not
    // match the expected text.
    std::strcpy(code_table[0].name, "PRICHOD");
    std::strcpy(code_table[0].full_name, "PRICHOD DO PRACE");
    std::strcpy(code_table[1].name, "ODCHOD");
    std::strcpy(code_table[1].full_name, "ODCHOD Z PRACE");
    run("snap rows\nkey esc\n");
    code_table[0] = saved[0];
    code_table[1] = saved[1];
    const Snapshot s = snap("rows");
    struct Row {
        int y;
        const char *station, *code, *time;
    } rows[] = {
        {210, " 1", " 1-PRICHOD", " 6: 0"},  // station index 0, code 1, 6:00
        {225, " 2", " 2-ODCHOD", " 7: 1"},   // station index 1, code 2, 7:01
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_TRUE(shows_text(s.pixels.data(), 401, r.y, 434, r.y + 12, 409, r.y, r.station, 0, 7));
        EXPECT_TRUE(shows_text(s.pixels.data(), 436, r.y, 569, r.y + 12, 440, r.y, r.code, 0, 7));
        EXPECT_TRUE(shows_text(s.pixels.data(), 361, r.y, 399, r.y + 12, 366, r.y, r.time, 0, 7));
    }
}

}  // namespace

// ---- the list of a large month ----

// A month far larger than one read of the builder, with workers of the
// centre, workers of no centre and numbers no worker has; the list file of
// each filter setting is fixed by its checksum, taken on the list builder
// that read and wrote one passage at a time.
class BrowserLargeList : public testing_support::ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        reset_filters();
        for (worker_entry& w : worker_table) w = empty_worker_entry(0);
        // Six surnames against five first names, so the pairs vary from worker to worker. NOVAK
        // and NOVAK ML both begin with the text that a filter keeps up to its first blank.
        const char* surnames[] = {"NOVAK", "NOVOTNY", "Novakova", "DVORAK", "NOVAK ML", "SVOBODA"};
        const char* first[] = {"Jan", "Petr", "Eva", "Jana", "Pavel"};
        worker_count = 0;
        for (int i = 0; i < 300; ++i) {
            // Every fifth worker's number comes twice: the first position counts.
            const int ordinal = i % 5 == 4 ? 7 * (i - 1) + 1 : 7 * i + 1;
            worker_table[worker_count++] = W(ordinal, 1, first[i % 5], surnames[i % 6], 1000 + i);
        }
        // The totals and checksums in the table belong to this seed and this formula. Each call to
        // next() moves the sequence on, so a call added, removed or reordered changes all the
        // passages after it. Unsigned arithmetic makes the overflow well defined, and the shift
        // leaves out the lowest eight bits.
        std::uint32_t seed = 2026;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
        };
        for (int i = 0; i < kPassages; ++i) {
            // About one passage in ten takes its ordinal number from the whole 16-bit range, the
            // others from 1 to 2200. The workers' numbers are 1, 8, 15 and so on up to 2087, so
            // most passages belong to nobody and the list stays a small part of the month.
            mz_entry e = P(next(18), next(10) == 0 ? next(65536) : 1 + next(2200), next(50), 1 + next(31), next(24),
                           next(60));
            e.month = static_cast<std::uint8_t>(next(20) == 0 ? 11 : 12);
            month.push_back(e);
        }
        testing_support::write_bytes(path("mz.dat"), encode_mz_records(month));
    }
    void TearDown() override {
        reset_filters();
        worker_count = 0;
        ProgramDirTest::TearDown();
    }
    // Builds the list over the whole month; its handle is closed again.
    std::int16_t build(std::int32_t count) {
        const int mz = plat::file_open("mz.dat", plat::OpenMode::read);
        // The count is handed over separately from the file, so a caller can ask for more passages
        // than the file holds. A negative result is a failure and gives no handle to close.
        const std::int16_t list = build_filtered_list(mz, count);
        if (list >= 0) plat::file_close(list);
        plat::file_close(mz);
        return list;
    }
    // Each byte is mixed in before the multiplication, so the result depends on the order of the
    // records as well as on their content. The product wraps at 64 bits. The expected checksums
    // hold only for this start value and multiplier.
    static std::uint64_t fnv(const std::vector<std::uint8_t>& bytes) {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    }
    // The expected totals and checksums are for exactly this many passages.
    static constexpr int kPassages = 150000;
    std::vector<mz_entry> month;
};

// Where two workers share an ordinal number, the name filters show which one counts: number 22
// belongs to Jana DVORAK at position 3 and Pavel NOVAK ML at position 4, and its passages must be
// judged by the first. Ordinal number 71 has only one worker.
TEST_F(BrowserLargeList, EachFilterGivesTheSameListFile) {
    struct Case {
        const char* what;
        void (*set)(browser_filter_state&);
        std::int32_t total;
        std::uint64_t checksum;
    } cases[] = {
        {"centre only", [](browser_filter_state&) {}, 14591, 0x2b1e3d2d2876ebd4ull},
        {"ordinal", [](browser_filter_state& f) { f.ordinal_on = true, f.ordinal_number = 71; }, 53, 0x08185556041ef51aull},
        {"station", [](browser_filter_state& f) { f.station_on = true, f.station = 3; }, 809, 0xccd68866836209fcull},
        {"code", [](browser_filter_state& f) { f.code_on = true, f.code = 15; }, 283, 0x9148e8d977598f6aull},
        {"day", [](browser_filter_state& f) { f.day_on = true, f.day = 31; }, 459, 0x70b00303e6eff088ull},
        {"surname NOV", [](browser_filter_state& f) { f.surname_on = true, std::memcpy(f.surname, "NOV             ", 16); },
         7284, 0xf2984ef75f87a4b0ull},
        {"surname NOVAK ML", [](browser_filter_state& f) {
             // The text ends at its first blank, so this filter compares only NOVAK and takes both
             // NOVAK and NOVAK ML.
             f.surname_on = true, std::memcpy(f.surname, "NOVAK ML        ", 16);
         },
         4808, 0x4fffb4596fa8af01ull},
        {"first name Ja", [](browser_filter_state& f) {
             f.first_name_on = true, std::memcpy(f.first_name, "Ja          ", 12);
         },
         7315, 0xe903070e40ca691aull},
        {"all at once", [](browser_filter_state& f) {
             f.station_on = f.code_on = f.surname_on = true;
             f.station = 2, f.code = 4;
             // A single letter N also fits Novakova, because only the first position is compared
             // and it is a capital.
             std::memcpy(f.surname, "N               ", 16);
         },
         15, 0x3ca0eb5d836e633cull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_filters();
        c.set(browser_filter);
        // Stops the test on a failure, since the file read next would then not be the list of this
        // case.
        ASSERT_GE(build(kPassages), 0);
        const std::vector<std::uint8_t> list = testing_support::read_bytes(path("TMP.TMP"));
        EXPECT_EQ(browser_total, c.total);
        // The list file is nothing but records, without a header, so its size follows from the
        // total.
        EXPECT_EQ(list.size(), static_cast<std::size_t>(browser_total) * kMzRecordSize);
        EXPECT_EQ(fnv(list), c.checksum);
    }
}

TEST_F(BrowserLargeList, AShortPassageFileKeepsTheRecordsBeforeItsEnd) {
    ASSERT_GE(build(kPassages), 0);
    // The complete list serves as the reference: asking for one passage more than the file has
    // must fail and still leave the same bytes and the same total.
    const std::vector<std::uint8_t> whole = testing_support::read_bytes(path("TMP.TMP"));
    const std::int32_t total = browser_total;
    // A file that ends before its counted records: the list holds what was
    // read and the build fails.
    EXPECT_EQ(build(kPassages + 1), -1);
    EXPECT_EQ(testing_support::read_bytes(path("TMP.TMP")), whole);
    EXPECT_EQ(browser_total, total);
    // No passage at all: an empty list, and the browser does not open.
    EXPECT_EQ(build(0), -1);
    // The failed build still empties the file, so the list of the build before does not remain in
    // it.
    EXPECT_TRUE(testing_support::read_bytes(path("TMP.TMP")).empty());
}
