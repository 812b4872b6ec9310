// Copying a centre's global settings into the individual settings of the
// workers that follow them.
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_fixtures.h"
#include "settings/settings_record.h"
#include "support/test_support.h"
#include "ui/state.h"

using namespace settings_fixtures;
using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// Cuts out one record by its 1-based ordinal: ordinal 10 gives bytes 459 to 509. The file must
// reach at least ordinal * 51 bytes, since the range is not checked here.
std::vector<std::uint8_t> record_bytes(const std::vector<std::uint8_t>& file, int ordinal) {
    return {file.begin() + (ordinal - 1) * 51, file.begin() + ordinal * 51};
}

class PushGlobal : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        data_source = kSourceProgramDir;
        current_centre = 3;
        select_no_period();
        // Centre 3: workers 10 ('G'), 11 ('R'), 12 ('N'), 2016 ('G');
        // worker 20 of centre 4 follows the global settings too.
        write_bytes(path("PRACOV.DAT"), pracov_file_of(500, {{0, worker(10, 3)},
                                                             {1, worker(11, 3)},
                                                             {2, worker(20, 4)},
                                                             {3, worker(12, 3)},
                                                             {4, worker(2016, 3)}}));
        std::vector<std::uint8_t> live;
        codec::Writer w(live);
        for (int n = 1; n <= 2016; ++n) {
            settings_entry e = default_worker_settings();
            e.set_kind = (n == 11) ? 'R' : (n == 12) ? 'N' : 'G';
            e.close_flag = 'A';
            e.month_fund = static_cast<std::int16_t>(n);
            encode_idsety_rec(e, w);
        }
        write_bytes(path("IDSETY.DAT"), live);
        before = read_bytes(path("IDSETY.DAT"));

        centre = distinct_settings();
        clear_value_flags(centre);  // as write_global_file leaves them
        centre.set_kind = 'R';
        centre_settings[2] = centre;
        centre_settings[3] = default_worker_settings();
    }
    std::vector<std::uint8_t> pushed() const {
        settings_entry e = centre;
        e.set_kind = 'G';
        e.close_flag = 'N';
        return idsety_record(e);
    }
    settings_entry centre;
    std::vector<std::uint8_t> before;
};

}  // namespace

TEST_F(PushGlobal, RewritesOnlyTheCentresFollowers) {
    push_global_to_idsety();
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::uint8_t> after = read_bytes(path("IDSETY.DAT"));
    ASSERT_EQ(after.size(), before.size());
    // Starting from the old bytes and replacing two records makes the comparison below cover the
    // other 2014 as well, those of workers 11, 12 and 20 among them.
    std::vector<std::uint8_t> expected = before;
    for (int n : {10, 2016}) {
        const std::vector<std::uint8_t> rec = pushed();
        std::copy(rec.begin(), rec.end(), expected.begin() + (n - 1) * 51);
    }
    EXPECT_EQ(after, expected);
    // month_fund, start_step and fund_type come from the centre as well.
    EXPECT_EQ(after[(10 - 1) * 51 + 2], 0x34);
    // Literal numbers at file offsets 478 and 479, a check that does not lean on encode().
    EXPECT_EQ(after[(10 - 1) * 51 + 19], 30);
    EXPECT_EQ(after[(10 - 1) * 51 + 20], 5);
    // The push leaves centre 3's workers in the table, 11 and 12 included although their records
    // stay; worker 20 of centre 4 is not counted.
    EXPECT_EQ(worker_count, 4);
}

TEST_F(PushGlobal, MissingFilesStopSilently) {
    // A missing file is no error for the push, and it must not create one. A file that exists but
    // cannot be opened does bring a box, EDITG1760, tested further down.
    plat::file_delete("IDSETY.DAT");
    push_global_to_idsety();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(plat::file_exists("IDSETY.DAT"));

    // Without the worker file there is nobody to copy into.
    write_bytes(path("IDSETY.DAT"), before);
    plat::file_delete("PRACOV.DAT");
    push_global_to_idsety();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(path("IDSETY.DAT")), before);
}

TEST_F(PushGlobal, RecordBeyondAShortFileStopsThePush) {
    std::vector<std::uint8_t> short_file = before;
    // The file ends at byte 51000, while record 2016 would begin at 102765. Record 10 lies well
    // inside it.
    short_file.resize(1000 * 51);  // worker 2016 has no record in it
    write_bytes(path("IDSETY.DAT"), short_file);
    push_global_to_idsety();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "EDITG1775");
    EXPECT_EQ(boxes[0].text1, "     SOUBOR");
    EXPECT_EQ(boxes[0].text3, "   JE NARUSENY.");
    const std::vector<std::uint8_t> after = read_bytes(path("IDSETY.DAT"));
    ASSERT_EQ(after.size(), short_file.size());  // never grown
    // Worker 10 comes before 2016 in the worker file, so his copy is already stored when the push
    // stops: this error does not undo earlier records.
    EXPECT_EQ(record_bytes(after, 10), pushed());  // rewritten before the damage
}

TEST_F(PushGlobal, FailedWriteLeavesEveryRecord) {
    // Three ways for the save to fail: the first write, the space running out after 5100 bytes,
    // and the rename. Record 10 ends at byte 510, within that limit, so an overwrite in place
    // could already have changed it. The unary plus turns the lambdas into plain function
    // pointers, giving the list one element type.
    for (void (*arm)() : {+[] { plat::fault_fail_nth_write(1); }, +[] { plat::fault_limit_bytes(51 * 100); },
                          +[] { plat::fault_fail_renames(true); }}) {
        boxes.clear();
        arm();
        push_global_to_idsety();
        // Disarmed before the checks, so that one fault does not carry over into the next round.
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "EDITG1828");
        EXPECT_EQ(boxes[0].text1, "CHYBA  ZAPISU DO SOUBORU");
        EXPECT_EQ(read_bytes(path("IDSETY.DAT")), before);
    }
}

TEST_F(PushGlobal, SavedGlobalSettingsReachTheWorkers) {
    // The editor's save: the file first, the push only after it succeeded.
    centre_settings[2].month_fund_flag = 'A';
    // The save also clears the value flags in memory. The push must follow it, because pushed()
    // expects the flag set to 'A' above to arrive as 'N'.
    ASSERT_EQ(write_global_file(), 1);
    push_global_to_idsety();
    EXPECT_EQ(record_bytes(read_bytes(path("IDSETY.DAT")), 2016), pushed());

    // With a single worker in the table, his settings come back at index 0: worker_settings
    // follows table positions, while the file is addressed by ordinal number.
    worker_table[0] = worker(2016, 3);
    worker_count = 1;
    ASSERT_EQ(read_idsety_file(), 1);
    EXPECT_EQ(worker_settings[0].set_kind, 'G');
    EXPECT_EQ(worker_settings[0].month_fund_flag, 'N');
    EXPECT_EQ(worker_settings[0].shift_len2, centre.shift_len2);
}

// Settings and fund files that exist but cannot be opened (a sharing or
// access error): each reader shows its box and leaves what the box promises,
// and no file is rewritten. Every file is whole, so without the fault each
// read succeeds silently.
TEST_F(PushGlobal, SettingsFilesThatCannotBeOpened) {
    select_period(2026, 3);
    fund_calendar_record year;
    // The values put into the year's files differ from those set in memory before each fault, so
    // loaded, cleared and untouched fields can be told apart.
    year.first_weekday = 4;
    year.fund[0] = 9600;
    year.alt_fund[1][2] = 7777;
    for (auto& month : year.holidays)
        for (char& c : month) c = ' ';
    year.holidays[0][0] = 'x';
    write_bytes(path("2026/FPD.DAT"), encode_fpd_file(year));
    write_bytes(path("2026/FPD5.DAT"), encode_fpd5_file(year));
    write_bytes(path("2026/SVATKY.DAT"), encode_svatky_file(year));
    std::vector<std::uint8_t> global;
    codec::Writer gw(global);
    for (int k = 0; k < 32; ++k) encode_global_rec(centre, gw);
    write_bytes(path("GLOBAL.DAT"), global);
    const std::vector<std::uint8_t> fpd = read_bytes(path("2026/FPD.DAT"));
    const std::vector<std::uint8_t> fpd5 = read_bytes(path("2026/FPD5.DAT"));
    set_default_global_settings();
    // Any centre would do as the sample, since the defaults are the same for all of them apart
    // from the fields they leave alone.
    const settings_entry global_default = centre_settings[0];
    const settings_entry stale = distinct_settings();

    struct Case {
        const char* file;
        int (*call)();  // the result (push_global_to_idsety has none: 0)
        int result;
        const char* text1;
        const char* text2;
        const char* text3;
        const char* func;
    } cases[] = {
        {"2026\\FPD.DAT", [] { return int{load_fund_files()}; }, -1, "CHYBA OTEVRENI SOUBORU",
         "FONDU PRACOVNI DOBY.", "  STLACTE LIB. KLAVESU", "FPD57 "},
        {"2026\\FPD5.DAT", [] { return int{load_fund_files()}; }, -1, "  CHYBA NACTENI SOUBORU",
         "ALTER. FONDU PRACOVNI DOBY.", "  STLACTE LIB. KLAVESU", "FPD71"},
        {"2026\\SVATKY.DAT", [] { return int{load_holiday_file()}; }, -1, "CHYBA OTEVRENI SOUBORU",
         "STATEM UZNANYCH SVATKU.", "ASI MALO MISTA NA DISKU", "FPD213"},
        {"GLOBAL.DAT", [] { return int{read_global_file()}; }, -1, "SOUBOR GLOBALNICH NASTAVENI",
         "     NEEXISTUJE. ", "  STLACTE LIB. KLAVESU", "GLOBAL56"},
        {"IDSETY.DAT", [] { return int{read_idsety_file()}; }, -1, "NEEXISTUJE SOUBOR", "INDIVIDUAL. NASTAVENI.",
         "  STLACTE LIB. KLAVESU", "IDSETY62"},
        {"IDSETY.DAT",
         [] {
             push_global_to_idsety();
             return 0;
         },
         0, "SOUBOR INDIVIDUALNICH NASTAVENI", "      NEEXISTUJE.", "  STLACTE LIB. KLAVESU", "EDITG1760"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        // Both IDSETY.DAT cases work through the worker table, so it is loaded afresh for each
        // round.
        ASSERT_GT(rdprac(), 0);
        boxes.clear();
        // A run without the fault first: its silence proves that the files are good and that the
        // box below comes from the fault alone.
        c.call();
        ASSERT_TRUE(boxes.empty());
        // What the earlier loads left, which the boxes speak about.
        fund_calendar.first_weekday = 6;
        fund_calendar.fund[0] = 1;
        fund_calendar.alt_fund[1][2] = 2;
        for (auto& month : fund_calendar.holidays)
            for (char& ch : month) ch = 's';
        for (settings_entry& e : centre_settings) e = stale;
        centre_settings[2] = centre;
        for (settings_entry& e : worker_settings) e = stale;
        // Taken here and not before the loop, because the faultless push just above may itself
        // have rewritten the file.
        const std::vector<std::uint8_t> idsety = read_bytes(path("IDSETY.DAT"));

        plat::fault_fail_open(c.file);
        EXPECT_EQ(c.call(), c.result);
        plat::fault_reset();
        // Must stop the test on failure, as the lines below index boxes[0].
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, c.text1);
        EXPECT_EQ(boxes[0].text2, c.text2);
        EXPECT_EQ(boxes[0].text3, c.text3);
        EXPECT_EQ(boxes[0].func, c.func);
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        // No file is rewritten, least of all the one that could not be read.
        EXPECT_EQ(read_bytes(path("2026/FPD.DAT")), fpd);
        EXPECT_EQ(read_bytes(path("2026/FPD5.DAT")), fpd5);
        EXPECT_EQ(read_bytes(path("IDSETY.DAT")), idsety);

        // A std::string, so that == compares characters and not pointers; the trailing space in
        // "FPD57 " counts.
        const std::string f = c.func;
        if (f == "FPD57 ") {  // all funds cleared, the holidays untouched
            EXPECT_EQ(fund_calendar.first_weekday, 0);
            EXPECT_EQ(fund_calendar.fund[0], 0);
            EXPECT_EQ(fund_calendar.alt_fund[1][2], 0);
            EXPECT_EQ(fund_calendar.holidays[0][0], 's');
        } else if (f == "FPD71") {  // the standard funds as read, the alternatives cleared
            // FPD.DAT was read before FPD5.DAT failed, so 4 and 9600 have replaced the 6 and 1 set
            // above.
            EXPECT_EQ(fund_calendar.first_weekday, 4);
            EXPECT_EQ(fund_calendar.fund[0], 9600);
            EXPECT_EQ(fund_calendar.alt_fund[1][2], 0);
        } else if (f == "FPD213") {  // the grid as it was
            EXPECT_EQ(fund_calendar.holidays[0][0], 's');
            // The last cell, 31 December, is checked with the first to show that the grid was not
            // blanked part of the way.
            EXPECT_EQ(fund_calendar.holidays[11][30], 's');
        } else if (f == "GLOBAL56") {  // the defaults for every centre
            // The defaults leave set_kind, close_flag and zero_balance as they were.
            settings_entry expected = global_default;
            // Centre 3 was given centre and not stale, so the two must agree in these three fields
            // for one expected value to fit all centres.
            expected.set_kind = stale.set_kind;
            expected.close_flag = stale.close_flag;
            expected.zero_balance = stale.zero_balance;
            for (const settings_entry& e : centre_settings) EXPECT_EQ(e, expected);
        } else if (f == "IDSETY62") {  // the defaults for every position
            for (const settings_entry& e : worker_settings) EXPECT_EQ(e, default_worker_settings());
        }
    }
}
