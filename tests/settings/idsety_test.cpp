/*
 * Checks the settings of the single workers, kept as 51-byte records whose place in the file
 * follows from the worker's ordinal number, while in memory they stand at the worker's position in
 * the loaded table. Reading fills worker_settings for the workers in worker_table and writing puts
 * back their records alone, in the live file or in the month's copy as data_source says. archmain
 * makes that month copy from the live file and must run before the month can be read. The tests
 * share global tables, so the fixtures reset them first, and armed faults stand in for a full disk
 * or a failed rename.
 */
#include "settings/idsety.h"

#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/settings_fixtures.h"
#include "support/test_support.h"
#include "ui/state.h"

using namespace settings_fixtures;
using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// A live file of `records` records; record of ordinal n has month_fund n and
// shift_len1 1000 + n, so each record is recognisable.
std::vector<std::uint8_t> idsety_file(int records) {
    // The records are encoded by the code under test; their byte layout is checked separately
    // against a hand-written list.
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int n = 1; n <= records; ++n) {
        settings_entry e = distinct_settings();
        e.month_fund = static_cast<std::int16_t>(n);
        e.shift_len1 = static_cast<std::int16_t>(1000 + n);
        encode_idsety_rec(e, w);
    }
    return out;
}

// Ordinals count from 1, so record n starts at (n - 1) * 51. The length is not checked here: the
// caller must know that the file reaches that far.
settings_entry record_of(const std::vector<std::uint8_t>& file, int ordinal) {
    settings_entry e;
    codec::Reader r(file.data() + static_cast<std::size_t>(ordinal - 1) * 51, 51);
    decode_idsety_rec(r, e);
    return e;
}

// The place in the list becomes the position in the table, so tests can give positions and
// ordinals that differ. The whole table is emptied first, which leaves no worker of an earlier
// case behind worker_count.
void load_workers(const std::vector<int>& ordinals) {
    for (worker_entry& w : worker_table) w = empty_worker_entry(0);
    for (std::size_t i = 0; i < ordinals.size(); ++i) worker_table[i] = worker(ordinals[i], 3);
    worker_count = static_cast<std::int16_t>(ordinals.size());
}

// Gives all positions the same known content, so that one which was cleared, or one which was
// wrongly left alone, can be told apart.
void fill_settings(const settings_entry& e) {
    for (settings_entry& s : worker_settings) s = e;
}

// Starts each test from the live file's directory, with no period and no funds. The settings are
// filled with non-default values, so defaults found later were put there by the call under test.
class IdsetyFile : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        data_source = kSourceProgramDir;
        current_centre = 3;
        select_no_period();
        fund_calendar = {};
        fill_settings(distinct_settings());
    }
};

}  // namespace

// The expected bytes are written out by hand. Numbers of two bytes have the low byte first: 0x1C,
// 0x02 at offset 42 is 540. Single bytes stand between them without padding, for example the 30 of
// start_step at offset 19.
TEST(IdsetyRec, FieldsStandAtTheirOffsets) {
    const std::vector<std::uint8_t> expected = {
        'R',  'A',  0x34, 0x12, 'A',  0xFE, 0x01, 'A',  0xA4, 0x01, 'N',  0x02, 0x01, 'A',  0x04, 0x03, 'N',
        'A',  'N',  0x1E, 0x05, 'A',  0xA2, 0x03, 'N',  0x06, 0x05, 'A',  0x08, 0x07, 'N',  'N',  'A',  0x0F,
        0x00, 'N',  'A',  '-',  0x0B, 0x0A, 0x0D, 0x0C, 0x1C, 0x02, 0x0F, 0x0E, 0xFF, 0xFF, 'A',  'A',  'A'};
    ASSERT_EQ(expected.size(), 51u);
    EXPECT_EQ(idsety_record(distinct_settings()), expected);
    settings_entry back;
    codec::Reader r(expected);
    decode_idsety_rec(r, back);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back, distinct_settings());
}

// The offset is (ordinal - 1) * 51, and -1 for an ordinal outside 1..2016. Ordinals 643 and 644
// lie on both sides of 32767 (32742 and 32793), where a 16-bit result would overflow.
TEST(IdsetyRec, RecordOffsetsByOrdinalNumber) {
    struct Case {
        int ordinal;
        long offset;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 51}, Case{643, 32742}, Case{644, 32793}, Case{2016, 102765},
                          Case{0, -1}, Case{-1, -1}, Case{2017, -1}, Case{32767, -1}, Case{-32768, -1}}) {
        EXPECT_EQ(idsety_record_offset(c.ordinal), c.offset) << c.ordinal;
    }
}

// These bytes matter beyond this test: they fill missing records, gaps in a grown file and a month
// file made without a live one. 0xFE, 0x01 is 510 and 0x3A, 0x02 is 570.
TEST(IdsetyRec, WorkerDefaults) {
    const settings_entry d = default_worker_settings();
    const std::vector<std::uint8_t> expected = {
        'N', 'N', 0, 0, 'N', 0xFE, 0x01, 'N', 0x68, 0x01, 'N', 0, 0, 'N', 0, 0, 'N',
        'N', 'N', 5, 1, 'N', 0x48, 0x03, 'N', 0, 0, 'N', 0, 0, 'N', 'N', 'N', 5,
        0,   'N', ' ', ' ', 0xFE, 0x01, 0xFE, 0x01, 0x3A, 0x02, 0x3A, 0x02, 0x3A, 0x02, ' ', ' ', 'N'};
    EXPECT_EQ(idsety_record(d), expected);
}

TEST_F(IdsetyFile, ReadsEachLoadedWorkerByOrdinal) {
    write_bytes(path("IDSETY.DAT"), idsety_file(2016));
    // The ordinals are neither sorted nor equal to the positions: position 0 must get record 2016,
    // whose shift_len1 is 1000 + 2016 = 3016.
    load_workers({2016, 1, 700});
    EXPECT_EQ(read_idsety_file(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(worker_settings[0].month_fund, 2016);
    EXPECT_EQ(worker_settings[0].shift_len1, 3016);
    EXPECT_EQ(worker_settings[1].month_fund, 1);
    EXPECT_EQ(worker_settings[2].month_fund, 700);
    EXPECT_EQ(worker_settings[2].start_step, 30);
    EXPECT_EQ(worker_settings[2].fund_type, 5);
    // Positions behind the loaded workers hold the defaults.
    EXPECT_EQ(worker_settings[3], default_worker_settings());
    // 498 is the last position of the table.
    EXPECT_EQ(worker_settings[498], default_worker_settings());
}

// An ordinal that can have no record is not a damaged file: the read still returns 1 without a
// box, and the workers around it get their own records.
TEST_F(IdsetyFile, OrdinalWithoutARecordGetsDefaults) {
    write_bytes(path("IDSETY.DAT"), idsety_file(2016));
    load_workers({5, 0, -3, 2017, 6});
    EXPECT_EQ(read_idsety_file(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(worker_settings[0].month_fund, 5);
    for (int i : {1, 2, 3}) EXPECT_EQ(worker_settings[i], default_worker_settings()) << i;
    EXPECT_EQ(worker_settings[4].month_fund, 6);

    // Writing never touches a record for them, and never grows the file.
    const std::vector<std::uint8_t> before = read_bytes(path("IDSETY.DAT"));
    // Positions 1 and 3 hold the ordinals 0 and 2017. Their settings now differ from the defaults,
    // so a write that used them would change the bytes or add a record 2017 behind the end.
    worker_settings[1].shift_len1 = 1;
    worker_settings[3].shift_len1 = 1;
    write_idsety_file();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(path("IDSETY.DAT")), before);
}

// Reading is all or nothing. With 1000 records the worker of ordinal 3 has a complete record, but
// since 1500 has none, both get the defaults.
TEST_F(IdsetyFile, BadFilesGiveDefaults) {
    struct Case {
        const char* name;
        int bytes;  // -1: no file
        std::vector<int> ordinals;
        const char* box;
    };
    const Case cases[] = {
        {"missing", -1, {1}, ""},
        {"1000 records, ordinal 1500", 1000 * 51, {3, 1500}, "IDSETY78"},
        {"last record cut", 2016 * 51 - 1, {2016}, "IDSETY78"},
        {"empty", 0, {1}, "IDSETY78"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Removes the file of the case before, without which "missing" would depend on the order
        // of the cases.
        plat::file_delete("IDSETY.DAT");
        if (c.bytes >= 0) {
            std::vector<std::uint8_t> bytes = idsety_file(2016);
            // Cuts a full file to the wanted length; 2016 * 51 - 1 leaves the last record one byte
            // short.
            bytes.resize(static_cast<std::size_t>(c.bytes));
            write_bytes(path("IDSETY.DAT"), bytes);
        }
        load_workers(c.ordinals);
        fill_settings(distinct_settings());
        EXPECT_EQ(read_idsety_file(), -1);
        for (int i = 0; i < 499; ++i) ASSERT_EQ(worker_settings[i], default_worker_settings()) << i;
        // A missing file stays silent, while a file too short for a loaded worker shows the box.
        // Both return -1.
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].func, c.box);
            EXPECT_EQ(boxes[0].text1, "JE NARUSEN SOUBORU");
            EXPECT_EQ(boxes[0].text2, "INDIVIDUALNICH NAST. ");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// The other records must stay byte for byte as they were, since they belong to workers who are not
// loaded now.
TEST_F(IdsetyFile, WriteChangesOnlyTheLoadedWorkersRecords) {
    write_bytes(path("IDSETY.DAT"), idsety_file(2016));
    const std::vector<std::uint8_t> before = read_bytes(path("IDSETY.DAT"));
    load_workers({2016, 1, 999});
    ASSERT_EQ(read_idsety_file(), 1);
    worker_settings[0].close_flag = 'N';
    worker_settings[0].shift_len2 = 0;
    worker_settings[2].start_step = 10;
    worker_settings[3].shift_len1 = 7;  // beyond worker_count: not written
    write_idsety_file();
    EXPECT_TRUE(boxes.empty());

    const std::vector<std::uint8_t> after = read_bytes(path("IDSETY.DAT"));
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::uint8_t> expected = before;
    // Builds the expected file from the old bytes by replacing whole records. Ordinal 1 is loaded
    // too, but its settings were not changed, so its old record is already the expected one.
    auto put = [&](int ordinal, const settings_entry& e) {
        std::vector<std::uint8_t> rec = idsety_record(e);
        std::copy(rec.begin(), rec.end(), expected.begin() + (ordinal - 1) * 51);
    };
    put(2016, worker_settings[0]);
    put(999, worker_settings[2]);
    EXPECT_EQ(after, expected);
    // Two spot checks at fixed offsets that do not rest on the encoder: close_flag is byte 1 of a
    // record and start_step byte 19.
    EXPECT_EQ(after[(2016 - 1) * 51 + 1], 'N');
    EXPECT_EQ(after[(999 - 1) * 51 + 19], 10);
}

// The live file has to exist before it can be written. The writer reports its absence and does not
// start a new file from the few workers loaded.
TEST_F(IdsetyFile, WriteNeverCreatesTheLiveFile) {
    load_workers({1});
    write_idsety_file();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "IDSETY152");
    EXPECT_EQ(boxes[0].text1, "SOUBOR IDSETY.DAT NEEXISTUJE.");
    EXPECT_EQ(boxes[0].text2, "ASI JE MALO MISTA NA DISKU.");
    EXPECT_FALSE(plat::file_exists("IDSETY.DAT"));
    // The operator's settings stay in memory.
    EXPECT_EQ(worker_settings[0], distinct_settings());
}

// At whatever step the write breaks off, the old file must remain complete and the settings in
// memory must stay as the operator left them.
TEST_F(IdsetyFile, FailedWriteKeepsFileAndSettings) {
    write_bytes(path("IDSETY.DAT"), idsety_file(2016));
    const std::vector<std::uint8_t> before = read_bytes(path("IDSETY.DAT"));
    load_workers({10, 20, 30});
    struct Fault {
        const char* name;
        // The fault is armed by a function because it must start after the set-up of the round and
        // right before the write.
        void (*arm)();
    };
    const Fault faults[] = {
        {"half write", [] { plat::fault_fail_nth_write(1); }},
        {"disk full", [] { plat::fault_limit_bytes(51 * 15); }},
        {"rename", [] { plat::fault_fail_renames(true); }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        boxes.clear();
        plat::fault_reset();
        fill_settings(distinct_settings());
        worker_settings[1].close_flag = 'A';
        f.arm();
        write_idsety_file();
        // Disarmed before the checks, so that the fault cannot reach into them or into the next
        // round.
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "IDSETY167");
        EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU  SOUBORU");
        EXPECT_EQ(boxes[0].text3, "ASI JE MALO MISTA NA DISKU");
        EXPECT_EQ(read_bytes(path("IDSETY.DAT")), before);
        EXPECT_EQ(worker_settings[0], distinct_settings());
        EXPECT_EQ(worker_settings[1].close_flag, 'A');
    }
}

// The file grows to the highest loaded ordinal and not to the full 2016: from 10 records to 13 *
// 51 = 663 bytes. Records 11 and 12 belong to no loaded worker and are filled with the defaults,
// while record 1 keeps its old content.
TEST_F(IdsetyFile, WriteGrowsAShortFileWithDefaultRecords) {
    write_bytes(path("IDSETY.DAT"), idsety_file(10));
    load_workers({2, 13});
    fill_settings(distinct_settings());
    write_idsety_file();
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::uint8_t> after = read_bytes(path("IDSETY.DAT"));
    ASSERT_EQ(after.size(), 13u * 51);
    EXPECT_EQ(record_of(after, 1).month_fund, 1);
    EXPECT_EQ(record_of(after, 2), distinct_settings());
    EXPECT_EQ(record_of(after, 11), default_worker_settings());
    EXPECT_EQ(record_of(after, 12), default_worker_settings());
    EXPECT_EQ(record_of(after, 13), distinct_settings());
}

// Both files exist and hold the same bytes, so data_source alone decides which one is read and
// changed.
TEST_F(IdsetyFile, MonthCopyIsReadAndWrittenInTheMonth) {
    select_period(2026, 5);
    write_bytes(path("IDSETY.DAT"), idsety_file(2016));
    write_bytes(path("2026/05/IDSETY.DAT"), idsety_file(2016));
    const std::vector<std::uint8_t> live = read_bytes(path("IDSETY.DAT"));
    data_source = kSourceMonth;
    load_workers({4});
    ASSERT_EQ(read_idsety_file(), 1);
    worker_settings[0].close_flag = 'N';
    write_idsety_file();
    EXPECT_EQ(read_bytes(path("IDSETY.DAT")), live);
    // Ordinal 4 starts at 3 * 51 = 153, and close_flag is the byte after that.
    EXPECT_EQ(read_bytes(path("2026/05/IDSETY.DAT"))[3 * 51 + 1], 'N');
}

// Makes a complete file of 2016 * 51 = 102816 bytes, whoever is loaded, and sets the settings in
// memory to the defaults as well.
TEST_F(IdsetyFile, CreateMonthFileWritesDefaults) {
    select_period(2026, 5);
    fill_settings(distinct_settings());
    create_month_idsety_file();
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::uint8_t> bytes = read_bytes(path("2026/05/IDSETY.DAT"));
    ASSERT_EQ(bytes.size(), 102816u);
    for (int n : {1, 1000, 2016}) EXPECT_EQ(record_of(bytes, n), default_worker_settings()) << n;
    EXPECT_EQ(worker_settings[0], default_worker_settings());
    if (hidden_attribute_kept()) {
        EXPECT_TRUE(plat::file_attributes("2026\\05\\IDSETY.DAT") & plat::ATTR_HIDDEN);
    }

    // No month directory: nothing is created.
    select_period(2026, 8, false);
    boxes.clear();
    create_month_idsety_file();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "IDSETY277");
    EXPECT_FALSE(plat::file_exists("2026\\08\\IDSETY.DAT"));

    // The file cannot be made: the box, and the settings in memory are the
    // defaults.
    select_period(2026, 9);
    plat::fault_fail_create("2026\\09\\IDSETY.DAT");
    boxes.clear();
    fill_settings(distinct_settings());
    create_month_idsety_file();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "IDSETY278");
    EXPECT_EQ(boxes[0].text1, "CHYBA VYTVORENI SOUBORU");
    EXPECT_EQ(boxes[0].text2, "   IDSETY.DAT.");
    EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
    EXPECT_FALSE(plat::file_exists("2026\\09\\IDSETY.DAT"));
    // The memory is reset even though the file could not be made, so it does not go on showing
    // settings that the month does not have.
    EXPECT_EQ(worker_settings[0], default_worker_settings());
}

// Adds a selected month and its funds to the fixture, since archmain replaces each worker's
// month_fund according to his fund type.
class Archmain : public IdsetyFile {
protected:
    void SetUp() override {
        // The base set-up comes first: it clears the period and the fund calendar, which would
        // undo the lines below.
        IdsetyFile::SetUp();
        select_period(2026, 5);
        fund_calendar.fund[4] = 10080;
        // Row k belongs to fund type k + 2 and column 4 is May, so type 2 gives 9000 and type 5
        // gives 9003.
        for (int k = 0; k < 4; ++k) fund_calendar.alt_fund[k][4] = static_cast<std::int16_t>(9000 + k);
    }
    // A live file whose records all hold close_flag 'A', month_fund 7000 and
    // the fund type type_of(n).
    void write_live(int records, int (*type_of)(int)) {
        std::vector<std::uint8_t> out;
        codec::Writer w(out);
        for (int n = 1; n <= records; ++n) {
            settings_entry e = distinct_settings();
            e.close_flag = 'A';
            // 7000 is none of May's funds, so a record still holding it shows that the fund was
            // copied and not replaced.
            e.month_fund = 7000;
            e.fund_type = static_cast<std::int16_t>(type_of(n));
            encode_idsety_rec(e, w);
        }
        write_bytes(path("IDSETY.DAT"), out);
    }
};

// The copy differs from the live file in two fields: close_flag goes back to 'N', because the new
// month is not closed yet, and month_fund follows the fund type. The live file itself is not
// changed.
TEST_F(Archmain, CopiesReopensAndAppliesTheFundType) {
    write_live(2016, [](int n) { return n % 7; });  // types 0..6
    const std::vector<std::uint8_t> live = read_bytes(path("IDSETY.DAT"));
    archmain();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(path("IDSETY.DAT")), live);
    const std::vector<std::uint8_t> copy = read_bytes(path("2026/05/IDSETY.DAT"));
    ASSERT_EQ(copy.size(), 102816u);
    struct Case {
        int ordinal;
        int fund;
    };
    // type 0 and 6 keep the copied fund; 1 the standard fund; 2..5 the
    // alternative funds of May.
    for (const Case& c : {Case{7, 7000}, Case{1, 10080}, Case{2, 9000}, Case{3, 9001}, Case{4, 9002},
                          Case{5, 9003}, Case{6, 7000}, Case{2011, 9000}, Case{2016, 7000}}) {
        settings_entry e = record_of(copy, c.ordinal);
        EXPECT_EQ(e.month_fund, c.fund) << c.ordinal;
        EXPECT_EQ(e.close_flag, 'N') << c.ordinal;
        // Puts the two changed fields back to their live values, so that the remaining fields can
        // be compared in one step. fund_type is made equal on both sides and takes no part in the
        // comparison.
        settings_entry rest = e;
        rest.month_fund = 7000;
        rest.close_flag = 'A';
        rest.fund_type = 5;
        settings_entry live_rec = record_of(live, c.ordinal);
        live_rec.fund_type = 5;
        EXPECT_EQ(rest, live_rec) << "other fields copied as they are, ordinal " << c.ordinal;
    }
}

// The month's copy may already hold closed workers, so archmain leaves an existing file alone
// without looking at its length. Replacing it would set the close flags back to 'N'.
TEST_F(Archmain, ExistingMonthCopyIsNeverReplaced) {
    write_live(2016, [](int) { return 1; });
    write_bytes(path("2026/05/IDSETY.DAT"), idsety_file(3));  // even a short one
    const std::vector<std::uint8_t> before = read_bytes(path("2026/05/IDSETY.DAT"));
    archmain();
    EXPECT_EQ(read_bytes(path("2026/05/IDSETY.DAT")), before);
    EXPECT_TRUE(boxes.empty());
}

// A live file without all 2016 records is not used in part: even ordinals 1 and 999, which the
// file of 1000 records has, get the defaults. No box appears, and a missing live file is not
// created.
TEST_F(Archmain, ShortOrMissingLiveFileGivesDefaults) {
    struct Case {
        const char* name;
        int records;  // -1: no live file
    };
    for (const Case& c : {Case{"short live file", 1000}, Case{"missing live file", -1}, Case{"empty", 0}}) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        plat::file_delete("IDSETY.DAT");
        plat::file_delete("2026\\05\\IDSETY.DAT");
        // Type 3 would give a fund of 9001, so a record taken over from the short file would not
        // equal the defaults.
        if (c.records >= 0) write_live(c.records, [](int) { return 3; });
        archmain();
        EXPECT_TRUE(boxes.empty());
        const std::vector<std::uint8_t> copy = read_bytes(path("2026/05/IDSETY.DAT"));
        ASSERT_EQ(copy.size(), 102816u);
        for (int n : {1, 999, 2016}) EXPECT_EQ(record_of(copy, n), default_worker_settings()) << n;
        if (c.records < 0) {
            EXPECT_FALSE(plat::file_exists("IDSETY.DAT"));
        }
    }
}

// The 40 extra bytes are less than one record. They are ignored and do not reach the copy, which
// has its usual length.
TEST_F(Archmain, LongerLiveFileGivesIts2016Records) {
    write_live(2016, [](int) { return 2; });
    std::vector<std::uint8_t> live = read_bytes(path("IDSETY.DAT"));
    live.resize(live.size() + 40, 'x');
    write_bytes(path("IDSETY.DAT"), live);
    archmain();
    const std::vector<std::uint8_t> copy = read_bytes(path("2026/05/IDSETY.DAT"));
    ASSERT_EQ(copy.size(), 102816u);
    EXPECT_EQ(record_of(copy, 2016).month_fund, 9000);
}

// A failed copy must leave no file at all, since archmain does not touch an existing one and a
// partial file would stay for good.
TEST_F(Archmain, FailedCopyLeavesNoPartialFile) {
    write_live(2016, [](int) { return 1; });
    // A full disk, and a single write that fails (after which default
    // records would fit): never default records in place of the copy, which
    // would evaluate and close the month with a fund of 0.
    for (int fault = 0; fault < 2; ++fault) {
        SCOPED_TRACE(fault);
        boxes.clear();
        if (fault == 0) plat::fault_limit_bytes(50000);
        else plat::fault_fail_nth_write(1);
        EXPECT_EQ(archmain(), -1);
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "IDSETY292");
        EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
        EXPECT_FALSE(plat::file_exists("2026\\05\\IDSETY.DAT"));
    }

    // Then reading the month finds no copy: defaults, and the next entry
    // tries the copy again.
    data_source = kSourceMonth;
    load_workers({1});
    // The failed rounds left nothing behind, so this read finds no file. With the faults gone,
    // archmain makes the copy and returns 1, and type 1 gives May's standard fund of 10080.
    EXPECT_EQ(read_idsety_file(), -1);
    EXPECT_EQ(archmain(), 1);
    EXPECT_EQ(record_of(read_bytes(path("2026/05/IDSETY.DAT")), 1).month_fund, 10080);
}

// Takes back the month chosen in the set-up. The box is the same one that create_month_idsety_file
// shows without a month directory.
TEST_F(Archmain, WithoutAMonthNothingIsWritten) {
    write_live(2016, [](int) { return 1; });
    select_no_period();
    archmain();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "IDSETY277");
}

// The first read comes before the copy exists and gives -1 with defaults. The settings must
// therefore be read again after archmain; type 4 then gives alt_fund[2][4], which is 9002.
TEST_F(Archmain, ClosingScreenOrderGivesTheCopiedSettings) {
    write_live(2016, [](int) { return 4; });
    data_source = kSourceMonth;
    load_workers({12, 1800});
    EXPECT_EQ(read_idsety_file(), -1);
    archmain();
    EXPECT_EQ(read_idsety_file(), 1);
    EXPECT_EQ(worker_settings[0].month_fund, 9002);
    EXPECT_EQ(worker_settings[1].close_flag, 'N');
    EXPECT_EQ(worker_settings[1].start_flex1, 540);

    // Closing a worker writes the month copy, which stays the hidden file
    // archmain made it.
    worker_settings[1].close_flag = 'A';
    // data_source still points to the month, so the closing flag goes into the copy. Only ordinal
    // 1800 was closed; ordinal 12 must keep its 'N'.
    write_idsety_file();
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::uint8_t> copy = read_bytes(path("2026/05/IDSETY.DAT"));
    EXPECT_EQ(record_of(copy, 1800).close_flag, 'A');
    EXPECT_EQ(record_of(copy, 12).close_flag, 'N');
    if (hidden_attribute_kept()) {
        EXPECT_TRUE(plat::file_attributes("2026\\05\\IDSETY.DAT") & plat::ATTR_HIDDEN);
    }
}

// The worker takes over the centre's whole record apart from the value flags, set_kind, close_flag
// and the fund, which is worked out again for the selected month.
TEST_F(IdsetyFile, WorkerFollowsTheCentreAgain) {
    fund_calendar.alt_fund[3][4] = 4321;  // type 5, May
    current_centre = 3;
    settings_entry centre = distinct_settings();  // fund type 5, flags 'A'
    centre.set_kind = 'R';
    // Centre 3 stands at index 2. Its set_kind is 'R', as is the worker's, so the 'G' expected
    // below must be set by the call and cannot come from either record.
    centre_settings[2] = centre;
    worker_settings[7] = default_worker_settings();
    worker_settings[7].close_flag = 'A';
    worker_settings[7].set_kind = 'R';

    struct Case {
        bool month;
        int fund;
    };
    // The second round starts from the result of the first: without a month, the 4321 already
    // stored must become 0 and not stay.
    for (const Case& c : {Case{true, 4321}, Case{false, 0}}) {
        if (c.month) select_period(2026, 5, false);
        else select_no_period();
        copy_global_to_worker(7);
        settings_entry expected = centre;
        clear_value_flags(expected);
        expected.set_kind = 'G';
        expected.close_flag = 'N';
        expected.month_fund = static_cast<std::int16_t>(c.fund);
        EXPECT_EQ(worker_settings[7], expected) << c.month;
    }
    // Positions outside the table change nothing.
    const settings_entry last = worker_settings[498];
    copy_global_to_worker(499);
    copy_global_to_worker(-1);
    EXPECT_EQ(worker_settings[498], last);
}
