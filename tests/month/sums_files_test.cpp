// The month sums file and the worked-days file: their byte layouts, the
// balance carried from the previous month, the loaders and their failures.
#include "month/sums.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// The host path of a program path (the test runs in the program directory).
std::string host(const std::string& dos) { return plat::host_path(dos); }

// The year directory is made before the month directory because the second lies inside the first,
// as in 2005 and then 2005\03. Several tests call this twice for the same year, and the result of
// the repeated call is ignored.
void make_month_dir(int year, int month) {
    plat::make_directory(std::to_string(year));
    plat::make_directory(month_directory_of(year, month));
}

// Runs one record through the program's own encoder, so a test can set its bytes beside a list
// written out by hand.
std::vector<std::uint8_t> encode(const suma_rec& r) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    encode_suma_rec(r, w);
    return out;
}

// A sums file of `records` records; record i carries the balance
// balance_of(i) and recognisable other words.
std::vector<std::uint8_t> sums_file(int records, std::int16_t (*balance_of)(int)) {
    // Each field has its own range of numbers, so a word read from the wrong offset or the wrong
    // record shows up in the failed value. Record 2 holds 7002, 9002, 102, its balance and the
    // code sums 200 to 247.
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int i = 0; i < records; ++i) {
        suma_rec r;
        r.carried_balance = static_cast<std::int16_t>(7000 + i);
        r.worked = static_cast<std::int16_t>(9000 + i);
        r.excused = static_cast<std::int16_t>(100 + i);
        r.balance = balance_of(i);
        // With 48 code sums a record stays inside its own hundred: record 1 ends at 147 and record
        // 2 begins at 200. From record 328 on the product passes 32767 and the cast wraps, so the
        // tests compare code sums of low records.
        for (int c = 0; c < kCodeSums; ++c) r.code_sums[c] = static_cast<std::int16_t>(i * 100 + c);
        encode_suma_rec(r, w);
    }
    return out;
}

// No position gets zero and no two positions share a value, so a lost or shifted carry cannot pass
// unnoticed. Positions 0, 1, 2 and 3 give 1, -2, 7 and -4, and position 498 gives 1495; the odd
// ones also test the sign.
std::int16_t balance_by_position(int i) { return static_cast<std::int16_t>(i % 2 ? -(i + 1) : i * 3 + 1); }

// The file that create_month_sums must make from the given carried balances.
std::vector<std::uint8_t> expected_new_file(const std::vector<std::int16_t>& carried) {
    // Words other than the carried balance keep the record's default of zero, since a new month
    // starts with nothing worked. The list must hold at least kSumsWorkers values, because the
    // index below is not checked.
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (int i = 0; i < kSumsWorkers; ++i) {
        suma_rec r;
        r.carried_balance = carried[static_cast<std::size_t>(i)];
        encode_suma_rec(r, w);
    }
    return out;
}

// The carry a new month should get from a sums_file made with balance_by_position: the balance
// word of each old record, not its own carried word of 7000 + i.
std::vector<std::int16_t> carried_by_position() {
    std::vector<std::int16_t> v;
    for (int i = 0; i < kSumsWorkers; ++i) v.push_back(balance_by_position(i));
    return v;
}

// Reads a signed little-endian word straight from the raw bytes, as a check on the loaders that
// does not go through them. The caller must keep offset + 2 within the vector.
std::int16_t word_at(const std::vector<std::uint8_t>& bytes, long offset) {
    codec::Reader r(bytes.data() + offset, 2);
    return r.i16();
}

// The code under test works on globals that outlive a single test: the settings table, the sums
// and the worker count. The fixture puts them back to a known state around each test.
class SumsFiles : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        reset_idsety_table();
        clear_month_sums();
        // With no workers loaded read_month_sums has no position to read, so a test that expects
        // loaded values must set the count itself.
        worker_count = 0;
    }
    void TearDown() override {
        // Settings changed by a test must not reach the next one: the zero balance test ends with
        // 'A' still set for position 3, which would drop a carry elsewhere.
        reset_idsety_table();
        ProgramDirTest::TearDown();
    }
};

// ---- layouts ----

TEST(SumaRec, FieldsStandAtTheirOffsetsLittleEndian) {
    suma_rec r;
    r.carried_balance = -95;     // 0xFFA1
    r.worked = 0x1234;
    r.excused = 0x0102;
    r.balance = -32768;          // 0x8000
    // The high byte stays 0x0A for all 48 codes, as the largest low byte is 47. The low byte
    // therefore tells which code stands at an offset.
    for (int c = 0; c < kCodeSums; ++c) r.code_sums[c] = static_cast<std::int16_t>(0x0A00 + c);
    const std::vector<std::uint8_t> bytes = encode(r);
    // Four words of head and 48 code sums: 8 + 96 = 104 bytes, with no padding. The file offsets
    // used further down all rest on this size.
    ASSERT_EQ(bytes.size(), 104u);
    const std::vector<std::uint8_t> head = {0xA1, 0xFF, 0x34, 0x12, 0x02, 0x01, 0x00, 0x80};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), head);
    // Codes count from 1 here while the array counts from 0. Code 1 stands at bytes 8 and 9, code
    // 48 at bytes 102 and 103.
    for (int c = 1; c <= kCodeSums; ++c) {
        SCOPED_TRACE("code " + std::to_string(c));
        EXPECT_EQ(bytes[8 + 2 * (c - 1)], c - 1);
        EXPECT_EQ(bytes[9 + 2 * (c - 1)], 0x0A);
    }

    codec::Reader in(bytes);
    suma_rec back;
    ASSERT_TRUE(decode_suma_rec(in, back));
    EXPECT_EQ(back, r);

    // A record cut short decodes as nothing.
    codec::Reader short_in(bytes.data(), 103);
    suma_rec cut;
    // A value set beforehand shows that a failed decode clears the record instead of leaving the
    // old contents in it.
    cut.balance = 5;
    EXPECT_FALSE(decode_suma_rec(short_in, cut));
    EXPECT_EQ(cut, suma_rec{});
}

TEST(SumaRec, TheEditorsRecordTakesTheFourWordsAndTheCodeSums) {
    sums_entry s{.worked = 9600, .excused = 480, .balance = -30, .carried_balance = 15, .worked_days = 20};
    // worked_days has no place in the sums record; it is kept in the separate worked-days file.
    // The first and the last code are set so that a copy that is one short or shifted fails.
    std::int16_t codes[kCodeSums] = {};
    codes[0] = 1;
    codes[47] = 48;
    const suma_rec r = suma_rec_of(s, codes);
    EXPECT_EQ(r.carried_balance, 15);
    EXPECT_EQ(r.worked, 9600);
    EXPECT_EQ(r.excused, 480);
    EXPECT_EQ(r.balance, -30);
    EXPECT_EQ(r.code_sums[0], 1);
    EXPECT_EQ(r.code_sums[47], 48);
}

TEST(OdRec, OneSignedWordLittleEndian) {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    encode_od_rec(od_rec{-2}, w);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFE, 0xFF}));
    // One byte is half a word, so the decoder must refuse it rather than make a number from what
    // it has.
    codec::Reader in(bytes.data(), 1);
    od_rec back;
    EXPECT_FALSE(decode_od_rec(in, back));
}

TEST(SumsPaths, MonthAndCentreInTwoDigits) {
    struct Case {
        int year, month, centre;
        const char* sums;
        const char* days;
    } cases[] = {
        {2005, 1, 7, "2005\\01\\suma07.dat", "2005\\01\\od07.dat"},
        {2005, 1, 12, "2005\\01\\suma12.DAT", "2005\\01\\od12.DAT"},
        {2004, 12, 7, "2004\\12\\suma07.DAT", "2004\\12\\od07.DAT"},
        {2004, 10, 32, "2004\\10\\suma32.DAT", "2004\\10\\od32.DAT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(month_sums_path_of(c.year, c.month, c.centre), c.sums);
        EXPECT_EQ(worked_days_path_of(c.year, c.month, c.centre), c.days);
    }
}

// ---- creation and the carry ----

TEST_F(SumsFiles, CarriesFromTheSameCentreOfThePreviousMonthAcrossTheYear) {
    struct Case {
        int year, month, prev_year, prev_month;
    } cases[] = {
        {2005, 1, 2004, 12},  // January from December of the year before
        {2005, 3, 2005, 2},
        {2005, 11, 2005, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        // Both directories have to exist: the previous month's to hold the source file, and the
        // current one because create_month_sums does not make it.
        make_month_dir(c.prev_year, c.prev_month);
        make_month_dir(c.year, c.month);
        write_bytes(host(month_sums_path_of(c.prev_year, c.prev_month, 7)), sums_file(499, balance_by_position));
        // Another centre's file of the previous month is not taken.
        write_bytes(host(month_sums_path_of(c.prev_year, c.prev_month, 8)), sums_file(499, [](int) -> std::int16_t {
                        return 1111;
                    }));
        // The selected period is global state. create_month_sums takes no arguments, and
        // month_sums_path() and worked_days_path() below name the files of this same period.
        select_period(c.year, c.month, 7);
        create_month_sums();
        // The old balance becomes the new carried balance and the other words start at zero.
        // Position 2 had a balance of 7, so its new record carries 7, not the 7002 that the old
        // record carried itself.
        EXPECT_EQ(read_bytes(host(month_sums_path())), expected_new_file(carried_by_position()));
        // 499 positions of one two-byte word each make 998 bytes. Worked days are not carried
        // over, so they begin at zero.
        EXPECT_EQ(read_bytes(host(worked_days_path())), std::vector<std::uint8_t>(998, 0));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SumsFiles, ZeroBalanceOfThePositionsSettingsDropsTheCarry) {
    make_month_dir(2005, 2);
    make_month_dir(2005, 3);
    std::vector<std::uint8_t> prev(static_cast<std::size_t>(kSumsFileSize), 0);
    // The balance is the fourth word of a record, at bytes 6 and 7. For record 3 that is offset
    // 318, low byte first.
    prev[3 * 104 + 6] = 0xA1;  // record 3: balance -95
    prev[3 * 104 + 7] = 0xFF;
    prev[4 * 104 + 6] = 60;  // record 4: balance 60
    write_bytes(host(month_sums_path_of(2005, 2, 7)), prev);
    select_period(2005, 3, 7);

    for (char zero : {'N', 'A'}) {
        SCOPED_TRACE(std::string("zero_balance ") + zero);
        // An existing sums file is kept as it is, so without this the second pass would compare
        // the file made under the first setting.
        plat::file_delete(month_sums_path());
        worker_settings[3].zero_balance = zero;
        create_month_sums();
        const std::vector<std::uint8_t> got = read_bytes(host(month_sums_path()));
        std::vector<std::int16_t> want(kSumsWorkers, 0);
        // With 'A' position 3 starts again from zero; with 'N' its debt of -95 goes on. Position 4
        // keeps its 60 in both passes, which shows that the setting acts on its own position and
        // not on the whole file.
        want[3] = zero == 'A' ? 0 : -95;
        want[4] = 60;
        EXPECT_EQ(got, expected_new_file(want));
    }
}

TEST_F(SumsFiles, APreviousFileTooShortForEveryPositionGivesZeros) {
    make_month_dir(2005, 2);
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kSumsFileSize), 0);
    // The carry is all or nothing: if one of the 499 balances cannot be read, every position
    // starts from zero, even those that were readable. Record 498 starts at byte 51792 and its
    // balance ends at 51800, so 51799 bytes give no carry and 51800 give a full one.
    struct Case {
        long size;
        bool carries;
    } cases[] = {
        {41600, false},  // 400 records: record 400 cannot be read
        {0, false},
        {104L * 498 + 7, false},  // the balance of record 498 is cut
        {104L * 498 + 8, true},   // record 498 ends after its balance: enough
        {kSumsFileSize, true},
        {kSumsFileSize + 5000, true},  // longer: the first 499 records count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("previous file of " + std::to_string(c.size) + " bytes");
        // 550 records are 57200 bytes, more than the largest case of 56896, so the resize below
        // cuts real data and never pads with zeros.
        std::vector<std::uint8_t> prev = sums_file(550, balance_by_position);
        prev.resize(static_cast<std::size_t>(c.size));
        write_bytes(host(month_sums_path_of(2005, 2, 7)), prev);
        plat::file_delete(month_sums_path());
        create_month_sums();
        EXPECT_EQ(read_bytes(host(month_sums_path())), c.carries ? expected_new_file(carried_by_position()) : zeros);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SumsFiles, NoPreviousMonthGivesZeroFilesMadeHidden) {
    make_month_dir(2005, 1);  // no December 2004 at all
    select_period(2005, 1, 7);
    // Marks the four note lines first, so the checks below prove that create_month_sums itself set
    // them.
    note_title = note_text1 = note_text2 = note_text3 = "x";
    create_month_sums();
    EXPECT_EQ(note_title, "archmain()");
    EXPECT_EQ(note_text1, "      C E K E J T E  ");
    EXPECT_EQ(note_text2, "   aktualizuji soubor");
    EXPECT_EQ(note_text3, "individualnich souctu.  ");
    EXPECT_EQ(read_bytes(host("2005/01/suma07.dat")), std::vector<std::uint8_t>(51896, 0));
    EXPECT_EQ(read_bytes(host("2005/01/od07.dat")), std::vector<std::uint8_t>(998, 0));
    // Not every host file system keeps the hidden attribute. A probe file finds out, and the
    // attribute of the two real files is checked just where it can be stored.
    plat::file_close(plat::file_create("probe.tmp", plat::ATTR_HIDDEN));
    if (plat::file_attributes("probe.tmp") & plat::ATTR_HIDDEN) {
        EXPECT_TRUE(plat::file_attributes(month_sums_path()) & plat::ATTR_HIDDEN);
        EXPECT_TRUE(plat::file_attributes(worked_days_path()) & plat::ATTR_HIDDEN);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SumsFiles, ExistingFilesAreKept) {
    make_month_dir(2005, 2);
    make_month_dir(2005, 3);
    write_bytes(host(month_sums_path_of(2005, 2, 7)), sums_file(499, balance_by_position));
    select_period(2005, 3, 7);
    // The month's own sums, already edited: create must not carry over them,
    // and makes only the missing worked-days file.
    const std::vector<std::uint8_t> own = sums_file(499, [](int) -> std::int16_t { return 42; });
    write_bytes(host("2005/03/SUMA07.DAT"), own);
    create_month_sums();
    EXPECT_EQ(read_bytes(host("2005/03/SUMA07.DAT")), own);
    EXPECT_EQ(read_bytes(host(worked_days_path())), std::vector<std::uint8_t>(998, 0));
    // Hidden files are counted too. A third entry would mean that another sums file was made
    // beside the one written here in capitals.
    EXPECT_EQ(plat::find_files("2005\\03\\*.*", plat::ATTR_HIDDEN).size(), 2u);

    std::vector<std::uint8_t> days(998, 0);
    // Byte 10 is the low byte of position 5. The second create finds both files present and must
    // leave this day count alone.
    days[10] = 21;
    write_bytes(host(worked_days_path()), days);
    create_month_sums();
    EXPECT_EQ(read_bytes(host(worked_days_path())), days);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SumsFiles, NoMonthDirectoryShowsItsBoxAndWritesNothing) {
    // The year exists but the month does not. The missing directory is reported and not created,
    // which the last check of this part confirms.
    plat::make_directory("2005");
    select_period(2005, 4, 7);
    create_month_sums();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "V DANEM ROKU A MESICI");
    EXPECT_EQ(boxes[0].text2, " NEJSOU ZADNA DATA");
    EXPECT_EQ(boxes[0].text3, "");
    EXPECT_EQ(boxes[0].func, "IDSETY210");
    EXPECT_FALSE(plat::file_exists("2005\\04"));

    boxes.clear();
    // An index of -1 names no month, and it ends in the same box as a month without a directory.
    selected_month_index = -1;  // no month selected
    create_month_sums();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "IDSETY210");
}

TEST_F(SumsFiles, AFailedWriteLeavesNoShortFile) {
    make_month_dir(2005, 2);
    make_month_dir(2005, 3);
    write_bytes(host(month_sums_path_of(2005, 2, 7)), sums_file(499, balance_by_position));
    select_period(2005, 3, 7);

    // Each fault strikes at another stage: the first write, a disk that fills after 30000 of the
    // 51896 bytes, and the final rename. Existing files are kept, so a short file left behind
    // would be taken for the month's own sums and the carry would be lost for good.
    struct Case {
        const char* what;
        void (*inject)();
    } cases[] = {
        {"half a write", [] { plat::fault_fail_nth_write(1); }},
        {"full disk", [] { plat::fault_limit_bytes(30000); }},
        {"rename refused", [] { plat::fault_fail_renames(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        plat::fault_reset();
        c.inject();
        create_month_sums();
        // The faults are lifted before the checks, which look into the directory themselves.
        plat::fault_reset();
        // A single box shows that a failure of the sums file ends the call; the worked-days file
        // is not tried and not reported as well.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "CHYBA VYTVORENI SOUBORU");
        EXPECT_EQ(boxes[0].text2, " STREDISKOVYCH SOUCTU .");
        EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
        EXPECT_EQ(boxes[0].func, "IDSETY451");
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        // Neither the sums file, nor the worked-days file, nor a temporary.
        EXPECT_TRUE(plat::find_files("2005\\03\\*.*", plat::ATTR_HIDDEN).empty());
    }

    // The next entry makes both whole.
    boxes.clear();
    // No leftover of the three failures may stand in the way: with the faults gone, the same call
    // makes the complete file with its carry.
    create_month_sums();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(host(month_sums_path())), expected_new_file(carried_by_position()));
}

TEST_F(SumsFiles, AFailedWorkedDaysFileIsReported) {
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    // The sums file is put there beforehand so that create_month_sums skips it. The first write,
    // the one that fails, then belongs to the worked-days file.
    write_bytes(host(month_sums_path()), std::vector<std::uint8_t>(51896, 0));
    plat::fault_fail_nth_write(1);
    create_month_sums();
    plat::fault_reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "CHYBA VYTVORENI SOUBORU");
    EXPECT_EQ(boxes[0].text2, " ODPRACOVANYCH DNU .");
    EXPECT_EQ(boxes[0].func, "IDSETY470");
    EXPECT_FALSE(plat::file_exists(worked_days_path()));
    // The one file left is the sums file: a failure of the second file does not remove the first.
    EXPECT_EQ(plat::find_files("2005\\03\\*.*", plat::ATTR_HIDDEN).size(), 1u);
}

// ---- loading ----

TEST_F(SumsFiles, ReadLoadsTheLoadedPositionsAndTheLastCodeSums) {
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    write_bytes(host(month_sums_path()), sums_file(499, balance_by_position));
    std::vector<std::uint8_t> days(998, 0);
    for (int i = 0; i < 499; ++i) days[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(i % 23);
    // A negative count in a file of otherwise small positive ones shows that the word is read as
    // signed: 0xFF15 is 65301 unsigned, less 65536 is -235.
    days[2 * 2 + 1] = 0xFF;  // position 2: -235 (0xFF15)
    days[2 * 2] = 0x15;
    write_bytes(host(worked_days_path()), days);
    worker_sums[3].worked = 77;  // beyond the loaded workers: cleared
    code_sums[0] = 5;
    worker_count = 3;

    EXPECT_EQ(read_month_sums(), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        EXPECT_EQ(worker_sums[i].carried_balance, 7000 + i);
        EXPECT_EQ(worker_sums[i].worked, 9000 + i);
        EXPECT_EQ(worker_sums[i].excused, 100 + i);
        EXPECT_EQ(worker_sums[i].balance, balance_by_position(i));
    }
    EXPECT_EQ(worker_sums[0].worked_days, 0);
    EXPECT_EQ(worker_sums[1].worked_days, 1);
    EXPECT_EQ(worker_sums[2].worked_days, -235);
    EXPECT_EQ(worker_sums[3].worked, 0);
    // There is one code sum array for all workers and each record read overwrites it. After three
    // positions it holds those of position 2, which begin at 200.
    for (int c = 0; c < kCodeSums; ++c) EXPECT_EQ(code_sums[c], 200 + c);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SumsFiles, CreateThenReadShowsTheCarriedBalance) {
    make_month_dir(2004, 12);
    make_month_dir(2005, 1);
    write_bytes(host(month_sums_path_of(2004, 12, 7)), sums_file(499, balance_by_position));
    select_period(2005, 1, 7);
    worker_count = 499;
    // The missing file gives -1 without a box, so a caller can go on to create it and read again,
    // as the next lines do.
    EXPECT_EQ(read_month_sums(), -1);  // missing: silently
    EXPECT_TRUE(boxes.empty());
    create_month_sums();
    EXPECT_EQ(read_month_sums(), 1);
    // Position 498 is the last one in the file. Its 1495 shows that the carry and the load both
    // reach the end.
    for (int i : {0, 1, 2, 498}) {
        EXPECT_EQ(worker_sums[i].carried_balance, balance_by_position(i));
        EXPECT_EQ(worker_sums[i].balance, 0);
        EXPECT_EQ(worker_sums[i].worked_days, 0);
    }
}

TEST_F(SumsFiles, ReadWithoutWorkedDaysKeepsTheSums) {
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    write_bytes(host(month_sums_path()), sums_file(499, balance_by_position));
    worker_count = 2;
    // An old day count that must be gone after the load, even though there is no file to replace
    // it.
    worker_sums[1].worked_days = 9;
    EXPECT_EQ(read_month_sums(), -1);
    // The sums are read before the worked days, so they stay loaded although the call as a whole
    // returns -1.
    EXPECT_EQ(worker_sums[1].worked, 9001);
    EXPECT_EQ(worker_sums[1].worked_days, 0);
    EXPECT_TRUE(boxes.empty());

    // A worked-days file shorter than the loaded positions: what was read stays.
    write_bytes(host(worked_days_path()), {3, 0, 4});
    // Three bytes hold one whole word and half of the next. Position 0 gets 3; position 1 has just
    // the byte 4, which is not taken as a number, and stays at 0.
    EXPECT_EQ(read_month_sums(), -1);
    EXPECT_EQ(worker_sums[0].worked_days, 3);
    EXPECT_EQ(worker_sums[1].worked_days, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SumsFiles, ReadWithNoWorkersReadsNothing) {
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    // Empty files count as damaged or short once a worker is loaded. With none loaded there is
    // nothing to ask of them, so the load succeeds.
    write_bytes(host(month_sums_path()), {});
    write_bytes(host(worked_days_path()), {});
    worker_count = 0;
    EXPECT_EQ(read_month_sums(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SumsFiles, AShortSumsFileIsReportedDamaged) {
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    // Every day count in this file is non-zero, so a zero after the call proves that the file was
    // not read.
    write_bytes(host(worked_days_path()), std::vector<std::uint8_t>(998, 1));
    worker_count = 5;
    // Record 2 cut at different places: the words before the cut are read,
    // nothing from past the end.
    struct Case {
        long size;
        std::int16_t carried, worked, excused, balance;
        int code_sums_read;  // of record 2; the rest stay those of record 1
    } cases[] = {
        {104 * 2 + 103, 7002, 9002, 102, balance_by_position(2), 47},
        {104 * 2 + 9, 7002, 9002, 102, balance_by_position(2), 0},
        {104 * 2 + 5, 7002, 9002, 0, 0, 0},
        {104 * 2, 0, 0, 0, 0, 0},
    };
    const std::vector<std::uint8_t> whole = sums_file(499, balance_by_position);
    // Whole words before the cut count and a split word does not. With 103 bytes of record 2 the
    // 95 bytes after the head give 47 code sums; with 5 bytes the carried and worked words are
    // whole and the excused word is split, so it is 0. Later cases expect zeros where earlier
    // passes loaded numbers, so each read must also clear first.
    for (const Case& c : cases) {
        SCOPED_TRACE("sums file of " + std::to_string(c.size) + " bytes");
        boxes.clear();
        const std::vector<std::uint8_t> file(whole.begin(), whole.begin() + c.size);
        write_bytes(host(month_sums_path()), file);
        EXPECT_EQ(read_month_sums(), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "SOUBOR INDIVIDUAL.SOUCTU");
        EXPECT_EQ(boxes[0].text2, "JE PORUSENY");
        EXPECT_EQ(boxes[0].text3, " STLACTE LIB. KLAVESU ");
        EXPECT_EQ(boxes[0].func, "IDSETY581");
        EXPECT_EQ(worker_sums[1].balance, balance_by_position(1));
        EXPECT_EQ(worker_sums[2].carried_balance, c.carried);
        EXPECT_EQ(worker_sums[2].worked, c.worked);
        EXPECT_EQ(worker_sums[2].excused, c.excused);
        EXPECT_EQ(worker_sums[2].balance, c.balance);
        // Record 1 filled the array with 100 + k before record 2 was begun. The code sums read
        // from record 2 replace the front of it, and the remainder still belongs to record 1.
        for (int k = 0; k < kCodeSums; ++k) EXPECT_EQ(code_sums[k], (k < c.code_sums_read ? 200 : 100) + k) << k;
        EXPECT_EQ(worker_sums[3].carried_balance, 0);
        EXPECT_EQ(worker_sums[0].worked_days, 0);  // the worked days are not read

        // The closing screen then tries to make the file, which exists: no
        // carry over it and the same box again at the next read.
        boxes.clear();
        // Existence alone decides here, not length: a damaged file is left byte for byte as it is,
        // so nothing in it is overwritten by a carry.
        create_month_sums();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(read_bytes(host(month_sums_path())), file);
    }
}

TEST_F(SumsFiles, GarbageOfTheRightSizeIsReadAsNumbers) {
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    std::vector<std::uint8_t> garbage(51896);
    std::uint32_t x = 99;
    // A fixed seed makes the same bytes in every run, and unsigned overflow wraps by definition.
    // The top byte is taken because the low bits of such a generator repeat after a short cycle.
    for (auto& b : garbage) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    write_bytes(host(month_sums_path()), garbage);
    write_bytes(host(worked_days_path()), std::vector<std::uint8_t>(garbage.begin(), garbage.begin() + 998));
    worker_count = 499;
    EXPECT_EQ(read_month_sums(), 1);
    // The loader does not judge the values, it checks that there are enough bytes. Byte 51798 is
    // the balance of the last position and byte 996 is its day count, so both ends of the files
    // are compared.
    EXPECT_EQ(worker_sums[498].balance, word_at(garbage, 498 * 104 + 6));
    EXPECT_EQ(worker_sums[498].worked_days, word_at(garbage, 996));
    EXPECT_TRUE(boxes.empty());
}

// Files that exist but cannot be opened (a sharing or access error).
TEST_F(SumsFiles, FilesThatCannotBeOpened) {
    make_month_dir(2005, 2);
    make_month_dir(2005, 3);
    const std::vector<std::uint8_t> sums = sums_file(499, balance_by_position);
    std::vector<std::uint8_t> days(998, 0);
    days[2] = 19;  // position 1: 19 days
    struct Case {
        const char* what;
        const char* blocked;  // the file whose opening fails
        // Lambdas without a capture turn into plain function pointers, so loaders with and without
        // an argument fit into one table.
        std::int16_t (*call)();
        std::int16_t result;
        const char* text1;  // nullptr: no box
        const char* text2;
        const char* text3;
        const char* func;
        std::int16_t worked_1, worked_days_1, code_sum_0;  // after the call
    } cases[] = {
        {"the sums", "2005\\03\\SUMA07.DAT", [] { return read_month_sums(); }, -1, "CHYBA OTEVRENI SOUBORU",
         "INDIVIDUAL. SOUCTU   .", "ASI MALO MISTA NA DISKU.", "IDSETY567", 0, 0, 0},
        {"the worked days", "2005\\03\\od07.dat", [] { return read_month_sums(); }, -1, nullptr, nullptr, nullptr,
         nullptr, 9001, 0, 100},
        {"one position's code sums", "2005\\03\\suma07.dat", [] { return read_worker_code_sums(1); }, -1,
         "SOUBOR INDIVIDUAL. SOUCTU", "     NEEXISTUJE.", "ASI MALO MISTA NA DISKU.", "IDSETY636", 555, 7, 0},
        {"nothing blocked", "", [] { return read_month_sums(); }, 1, nullptr, nullptr, nullptr, nullptr, 9001, 19, 100},
    };
    select_period(2005, 3, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(host(month_sums_path()), sums);
        write_bytes(host(worked_days_path()), days);
        worker_count = 2;
        clear_month_sums();
        // These leftovers tell the two loaders apart. read_month_sums clears them even when its
        // file cannot be opened, while read_worker_code_sums leaves the worker sums at 555 and 7
        // and clears just the code sums.
        worker_sums[1].worked = 555;  // left by an earlier load
        worker_sums[1].worked_days = 7;
        code_sums[0] = 42;
        boxes.clear();
        plat::fault_reset();
        // An empty name stands for no fault. That last case shows that the same files load in full
        // when nothing is blocked.
        if (*c.blocked) plat::fault_fail_open(c.blocked);
        EXPECT_EQ(c.call(), c.result);
        plat::fault_reset();
        if (c.text1 == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text1, c.text1);
            EXPECT_EQ(boxes[0].text2, c.text2);
            EXPECT_EQ(boxes[0].text3, c.text3);
            EXPECT_EQ(boxes[0].func, c.func);
            EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        }
        EXPECT_EQ(worker_sums[1].worked, c.worked_1);
        EXPECT_EQ(worker_sums[1].worked_days, c.worked_days_1);
        EXPECT_EQ(code_sums[0], c.code_sum_0);
    }

    // A previous month's sums file that cannot be opened: the new month
    // starts from zero, without a box.
    plat::file_delete(month_sums_path());
    // Both files of the month have to go, as create_month_sums would otherwise keep them and never
    // look at the previous month.
    plat::file_delete(worked_days_path());
    write_bytes(host(month_sums_path_of(2005, 2, 7)), sums);
    boxes.clear();
    plat::fault_fail_open("2005\\02\\suma07.dat");
    create_month_sums();
    plat::fault_reset();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(host(month_sums_path())), std::vector<std::uint8_t>(51896, 0));
    EXPECT_EQ(read_bytes(host(worked_days_path())), std::vector<std::uint8_t>(998, 0));
}

TEST_F(SumsFiles, CodeSumsOfOnePosition) {
    make_month_dir(2005, 3);
    select_period(2005, 3, 7);
    // Ten records are enough here: the loader needs the record of the one position asked for, not
    // a file of full length. The worker count is still 0 from SetUp, so it does not limit the
    // position either.
    write_bytes(host(month_sums_path()), sums_file(10, balance_by_position));

    EXPECT_EQ(read_worker_code_sums(4), 1);
    for (int c = 0; c < kCodeSums; ++c) EXPECT_EQ(code_sums[c], 400 + c);
    EXPECT_TRUE(boxes.empty());

    // A position past the end of the file, or below 0: damaged, and no code
    // sums of another worker stay behind.
    for (std::int16_t index : {10, 498, -1}) {
        SCOPED_TRACE("position " + std::to_string(index));
        boxes.clear();
        code_sums[0] = 123;
        EXPECT_EQ(read_worker_code_sums(index), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "SOUBOR INDIVIDUAL.SOUCTU");
        EXPECT_EQ(boxes[0].text2, "   JE PORUSENY.");
        EXPECT_EQ(boxes[0].func, "IDSETY648");
        for (int c = 0; c < kCodeSums; ++c) EXPECT_EQ(code_sums[c], 0);
    }

    // No file: silently, and nothing stays behind either.
    boxes.clear();
    plat::file_delete(month_sums_path());
    // Unlike the damaged file this gives no box, so the cleared array and the -1 are the caller's
    // signs that nothing was loaded.
    code_sums[5] = 9;
    EXPECT_EQ(read_worker_code_sums(0), -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(code_sums[5], 0);
}

}  // namespace
