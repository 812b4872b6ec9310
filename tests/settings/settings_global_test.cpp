/*
 * Checks how the global settings of 32 centres are stored, 49 bytes per record and 1568 per file.
 * The GlobalRec tests encode and decode single records in memory. The GlobalFile tests call
 * read_global_file and write_global_file, which return 1 on success and -1 on failure, in a
 * program directory. Those tests steer the calls through shared globals: data_source and the
 * selected period choose the file, centre_settings is the table being loaded or saved, and boxes
 * collects the messages shown. The table also holds a working copy that the file does not store.
 */
#include <filesystem>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "settings/settings_fixtures.h"
#include "settings/settings_record.h"
#include "support/test_support.h"
#include "ui/state.h"

using namespace settings_fixtures;
using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// Gives every centre the same record, so the result is 32 x 49 = 1568 bytes. Tests that must tell
// centres apart build their own bytes.
std::vector<std::uint8_t> global_file(const settings_entry& e) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int k = 0; k < kCentres; ++k) encode_global_rec(e, w);
    return out;
}

// The entry expected after a load falls back to defaults. Fields not set here keep the value of a
// fresh settings_entry; a test that filled the table beforehand must put its own close_flag,
// set_kind and zero_balance into the result before comparing.
settings_entry centre_defaults() {
    settings_entry d;  // close_flag, set_kind, zero_balance stay 0 before anything was loaded
    d.start_step = d.end_step = 5;
    d.start_now = d.end_now = 'N';
    clear_value_flags(d);
    d.arrival_overtime = d.departure_overtime = d.shift_work = d.allow_weekend = ' ';
    return d;
}

// Covers the working copy as well as the centres, so a test that wants a different working copy
// has to set it after this call.
void fill_table(const settings_entry& e) {
    for (settings_entry& c : centre_settings) c = e;
}

// The table, data source and period are globals that outlive a test, so each test starts again
// from a zeroed table, the program directory and no selected month.
class GlobalFile : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        data_source = kSourceProgramDir;
        select_no_period();
        fill_table(settings_entry{});
    }
};

}  // namespace

TEST(GlobalRec, FieldsStandAtTheirOffsets) {
    // Two-byte values stand low byte first: month_fund 0x1234 gives 34 12 and shift_len1 510
    // (0x01FE) gives FE 01. start_step takes one byte (1E), while end_step takes two (0F 00).
    const std::vector<std::uint8_t> expected = {
        'R',  0x34, 0x12, 'A', 0xFE, 0x01, 'A',  0xA4, 0x01, 'N',  0x02, 0x01, 'A',  0x04, 0x03, 'N', 'A',
        'N',  0x1E, 0x05, 'A', 0xA2, 0x03, 'N',  0x06, 0x05, 'A',  0x08, 0x07, 'N',  'N',  'A',  0x0F, 0x00,
        'N',  'A',  '-',  0x0B, 0x0A, 0x0D, 0x0C, 0x1C, 0x02, 0x0F, 0x0E, 0xFF, 0xFF, 'A',  0xC1};
    ASSERT_EQ(expected.size(), 49u);
    EXPECT_EQ(global_record(distinct_settings()), expected);

    // Reading the same bytes gives every stored field back; close_flag is not
    // stored and keeps what the entry held.
    settings_entry back;
    back.close_flag = 'A';
    codec::Reader r(expected);
    decode_global_rec(r, back);
    EXPECT_TRUE(r.ok());
    // The reader must stop exactly at the record's end, because the next centre's record follows
    // without a gap.
    EXPECT_EQ(r.pos(), 49u);
    EXPECT_EQ(back, distinct_settings());
}

TEST(GlobalRec, LastByteCarriesWeekendRuleAndZeroBalance) {
    struct Case {
        char allow_weekend, zero_balance;
        std::uint8_t byte;
    };
    // zero_balance 'A' sets the top bit over the allow_weekend character: ' ' is 0x20 and becomes
    // 0xA0, 'A' is 0x41 and becomes 0xC1. With 'N', '-' or 0 the bit stays clear.
    for (const Case& c : {Case{' ', 'N', 0x20}, Case{' ', 'A', 0xA0}, Case{'A', 'A', 0xC1}, Case{'-', '-', 0x2D},
                          Case{'K', 'N', 0x4B}, Case{'A', 0, 0x41}}) {
        settings_entry e;
        e.allow_weekend = c.allow_weekend;
        e.zero_balance = c.zero_balance;
        EXPECT_EQ(global_record(e)[48], c.byte) << c.allow_weekend << c.zero_balance;
    }
    struct Back {
        std::uint8_t byte;
        char allow_weekend, zero_balance;
    };
    // A clear top bit always reads back as '-', so an 'N' stored as 0x20 does not return as 'N'.
    for (const Back& c : {Back{0xC1, 'A', 'A'}, Back{0x2D, '-', '-'}, Back{0xA0, ' ', 'A'}, Back{0x20, ' ', '-'}}) {
        std::vector<std::uint8_t> rec(49, 0);
        rec[48] = c.byte;
        settings_entry e;
        codec::Reader r(rec);
        decode_global_rec(r, e);
        EXPECT_EQ(e.allow_weekend, c.allow_weekend) << int(c.byte);
        EXPECT_EQ(e.zero_balance, c.zero_balance) << int(c.byte);
    }
}

TEST(GlobalRec, StepAndFundTypeTravelAsSingleBytes) {
    std::vector<std::uint8_t> rec = global_record(distinct_settings());
    EXPECT_EQ(rec[18], 0x1E);
    EXPECT_EQ(rec[19], 0x05);
    // A high byte in memory is not stored, and nothing comes back in it.
    settings_entry e = distinct_settings();
    // 0x011E is 286; only the low byte 0x1E is stored, so 30 comes back.
    e.start_step = 0x011E;
    rec = global_record(e);
    settings_entry back;
    codec::Reader r(rec);
    decode_global_rec(r, back);
    EXPECT_EQ(back.start_step, 30);
    EXPECT_EQ(back.fund_type, 5);
}

TEST_F(GlobalFile, ReadsAllCentresInOrder) {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    for (int k = 0; k < kCentres; ++k) {
        settings_entry e = distinct_settings();
        // Centres get 100 to 131, so a record loaded into the wrong entry shows.
        e.shift_len1 = static_cast<std::int16_t>(100 + k);
        encode_global_rec(e, w);
    }
    write_bytes(path("GLOBAL.DAT"), bytes);
    settings_entry work = distinct_settings();
    // 7 lies outside the file's 100 to 131, so a read running into the working copy would be
    // noticed.
    work.shift_len1 = 7;
    centre_settings[kCentreSettingsWorkCopy] = work;

    EXPECT_EQ(read_global_file(), 1);
    EXPECT_TRUE(boxes.empty());
    for (int k = 0; k < kCentres; ++k) EXPECT_EQ(centre_settings[k].shift_len1, 100 + k);
    EXPECT_EQ(centre_settings[31].allow_weekend, 'A');
    // The editor's working copy is not read from the file.
    EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy], work);
}

TEST_F(GlobalFile, LongerFileGivesItsFirst32Records) {
    std::vector<std::uint8_t> bytes = global_file(distinct_settings());
    // 1668 bytes: surplus bytes do not count as damage, whereas a single missing byte does.
    bytes.resize(bytes.size() + 100, 0xEE);
    write_bytes(path("GLOBAL.DAT"), bytes);
    EXPECT_EQ(read_global_file(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(centre_settings[31].start_flex1, 540);
}

TEST_F(GlobalFile, BadFilesGiveDefaultsForAllEntries) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // empty name: no file
        const char* box;                  // "" none
    };
    std::vector<std::uint8_t> short_file = global_file(distinct_settings());
    short_file.pop_back();  // 1567 bytes: 31 whole records and a cut one
    const Case cases[] = {
        {"missing", {}, ""},
        {"1567 bytes", short_file, "GLOBAL70"},
        {"empty", std::vector<std::uint8_t>{}, "GLOBAL70"},
        {"one record", std::vector<std::uint8_t>(49, 'x'), "GLOBAL70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Removes the file of the case before, so "missing" really finds none. That case and
        // "empty" both carry zero bytes, which is why the name decides whether a file is written.
        plat::file_delete("GLOBAL.DAT");
        if (std::string(c.name) != "missing") write_bytes(path("GLOBAL.DAT"), c.bytes);
        fill_table(distinct_settings());
        EXPECT_EQ(read_global_file(), -1);
        settings_entry d = centre_defaults();
        // close_flag, set_kind and zero_balance are left as they were.
        d.close_flag = 'A';
        d.set_kind = 'R';
        d.zero_balance = 'A';
        // Unlike a successful read, the fallback also overwrites the working copy.
        for (int k = 0; k < kCentreSettingsEntries; ++k) EXPECT_EQ(centre_settings[k], d) << "entry " << k;
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].func, c.box);
            EXPECT_EQ(boxes[0].text1, "SOUBOR GLOBALNICH NASTAVENI");
            EXPECT_EQ(boxes[0].text2, "    JE NARUSENY.");
            EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(GlobalFile, MonthCopyIsReadFromTheSelectedMonth) {
    select_period(2026, 5);
    write_bytes(path("2026/05/GLOBAL.DAT"), global_file(distinct_settings()));
    data_source = kSourceMonth;
    EXPECT_EQ(read_global_file(), 1);
    EXPECT_EQ(centre_settings[0].end_fixed1, 930);

    // Without a selected month there is no month copy: defaults, no box.
    select_no_period();
    EXPECT_EQ(read_global_file(), -1);
    // 0 instead of the 930 just loaded shows that the earlier month's values do not linger.
    EXPECT_EQ(centre_settings[0].end_fixed1, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GlobalFile, WriteForcesValueFlagsAndReadsBack) {
    fill_table(distinct_settings());
    centre_settings[kCentreSettingsWorkCopy].shift_len1 = 1;
    ASSERT_EQ(write_global_file(), 1);
    EXPECT_TRUE(boxes.empty());

    settings_entry stored = distinct_settings();
    clear_value_flags(stored);
    // In memory the flags of the 32 centres are 'N' now; the working copy is
    // not touched.
    for (int k = 0; k < kCentres; ++k) EXPECT_EQ(centre_settings[k], stored) << k;
    EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy].month_fund_flag, 'A');

    const std::vector<std::uint8_t> bytes = read_bytes(path("GLOBAL.DAT"));
    ASSERT_EQ(bytes.size(), 1568u);
    EXPECT_EQ(bytes, global_file(stored));
    // 49 * 7 = 343 is where the eighth record starts; the offsets are those of its twelve value
    // flags.
    for (int off : {3, 6, 9, 12, 15, 17, 20, 23, 26, 29, 31, 34}) EXPECT_EQ(bytes[49 * 7 + off], 'N') << off;
    if (hidden_attribute_kept()) {
        EXPECT_TRUE(plat::file_attributes("GLOBAL.DAT") & plat::ATTR_HIDDEN);
    }

    // Clears the table so that the values compared below can only come from the file.
    fill_table(settings_entry{});
    EXPECT_EQ(read_global_file(), 1);
    stored.close_flag = 0;  // not stored: the zeroed entry keeps its own
    EXPECT_EQ(centre_settings[20], stored);
}

TEST_F(GlobalFile, FailedWriteKeepsFileAndTable) {
    settings_entry old = distinct_settings();
    clear_value_flags(old);
    write_bytes(path("GLOBAL.DAT"), global_file(old));
    const std::vector<std::uint8_t> before = read_bytes(path("GLOBAL.DAT"));

    settings_entry edited = old;
    // The file on disk holds 510 here, so 480 tells the edited table from the stored one.
    edited.shift_len1 = 480;
    edited.zero_balance = 'A';
    struct Fault {
        const char* name;
        void (*arm)();
        const char* func;
        const char* text1;
    };
    // The 1000-byte limit falls inside the 1568-byte file, so that write breaks off partway.
    const Fault faults[] = {
        {"half write", [] { plat::fault_fail_nth_write(1); }, "GLOBAL173", "CHYBA ZAPISU  SOUBORU"},
        {"disk full", [] { plat::fault_limit_bytes(1000); }, "GLOBAL173", "CHYBA ZAPISU  SOUBORU"},
        {"rename", [] { plat::fault_fail_renames(true); }, "GLOBAL173", "CHYBA ZAPISU  SOUBORU"},
        // The new file cannot be made at all.
        {"cannot create", [] { plat::fault_fail_create("GLOBAL.DAT"); }, "GLOBAL160", "CHYBA VYTVORENI SOUBORU"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        boxes.clear();
        plat::fault_reset();
        fill_table(edited);
        f.arm();
        EXPECT_EQ(write_global_file(), -1);
        // Disarms the fault so that it cannot reach the next case or the final save.
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, f.func);
        EXPECT_EQ(boxes[0].text1, f.text1);
        EXPECT_EQ(boxes[0].text2, "GLOBALNICH NASTAVENI.");
        EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        EXPECT_EQ(read_bytes(path("GLOBAL.DAT")), before);
        // The operator's settings stay in memory: saving again later writes
        // them, not the defaults.
        for (int k = 0; k < kCentreSettingsEntries; ++k) EXPECT_EQ(centre_settings[k].shift_len1, 480) << k;
    }
    // The table is not refilled after the loop: this save writes what the last failed attempt left
    // in memory.
    ASSERT_EQ(write_global_file(), 1);
    fill_table(settings_entry{});
    ASSERT_EQ(read_global_file(), 1);
    EXPECT_EQ(centre_settings[9].shift_len1, 480);
    EXPECT_EQ(centre_settings[9].zero_balance, 'A');
}

TEST_F(GlobalFile, MonthCopyNeedsTheMonthDirectory) {
    data_source = kSourceMonth;
    fill_table(distinct_settings());
    struct Case {
        const char* name;
        bool select, make_dir;
    };
    // Selecting a month is not enough: the writer does not create the directory, and both cases
    // end in the same message.
    for (const Case& c : {Case{"no month selected", false, false}, Case{"directory missing", true, false}}) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.select) select_period(2026, 7, c.make_dir);
        else select_no_period();
        EXPECT_EQ(write_global_file(), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "GLOBAL145");
        EXPECT_EQ(boxes[0].text1, "V DANEM ROKU A MESICI");
        EXPECT_EQ(boxes[0].text2, " NEJSOU ZADNA DATA");
        EXPECT_EQ(boxes[0].text3, "");
        EXPECT_EQ(centre_settings[0], distinct_settings());  // not even the flags
    }
    EXPECT_FALSE(plat::file_exists("2026\\07\\GLOBAL.DAT"));

    select_period(2026, 7);
    boxes.clear();
    EXPECT_EQ(write_global_file(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(plat::file_size("2026\\07\\GLOBAL.DAT"), 1568);
    // With the month as source, the save leaves the program directory without a file.
    EXPECT_FALSE(plat::file_exists("GLOBAL.DAT"));
}

// Calls the fallback directly, without a file, and expects the same result as a failed load,
// working copy included.
TEST_F(GlobalFile, DefaultsLeaveKindCloseAndZeroBalance) {
    fill_table(distinct_settings());
    set_default_global_settings();
    settings_entry d = centre_defaults();
    d.close_flag = 'A';
    d.set_kind = 'R';
    d.zero_balance = 'A';
    for (int k = 0; k < kCentreSettingsEntries; ++k) EXPECT_EQ(centre_settings[k], d) << k;
}
