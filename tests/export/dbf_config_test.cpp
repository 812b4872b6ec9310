// The DBF field table and "DBF.CFG": built-in contents, the code field names,
// loading, writing, creating and the month copy, with their error boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dbf_fixture.h"
#include "export/dbf_config.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/codes.h"
#include "support/test_support.h"
#include "ui/state.h"

using dbf_test::DbfDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// The samples take entries from every group of the table. Code c has its hours at entry 53 + 2 *
// (c - 1) and its minutes in the next one, so code 48 stands at 53 + 94 = 147 and 148.
TEST(DbfFieldTable, BuiltInContents) {
    reset_dbf_fields();
    struct Case {
        int index;
        const char* name;
        char type;
        int length;
        const char* description;
    } cases[] = {
        {0, "rok", 'N', 4, "Rok"},
        {2, "ev_c.", 'C', 7, "Evidencni cislo"},
        {4, "prijmeni", 'C', 20, "Prijmeni"},
        {5, "str", 'N', 2, "Stredisko"},
        {6, "prac_d_1h", 'N', 3, "Odprac. v pracovni dny 1.smena"},
        {7, "prac_d_1m", 'N', 2, " "},
        {15, "soboty_2m", 'N', 2, " "},
        {16, "soboty_3h", 'N', 3, "Odpracovano v soboty - 3.smena"},
        {26, "svat_o_2h", 'N', 3, "Odprac.ve svatky-omluveno-2.smena"},
        {34, "svat_z_3h", 'N', 3, "Odprac.ve svatky-zapocteno-3.smena"},
        {41, "presca_3m", 'N', 2, " "},
        {42, "pr_fond_d", 'N', 2, "Pocet pracovnich dnu mesice"},
        {44, "pr_fond_m", 'N', 2, ""},
        {47, "pre_min_h", 'N', 4, "Prevod z minuleho mesice"},
        {52, "kor_sal_m", 'N', 3, " "},
        {53, "k1h", 'N', 3, " "},
        {54, "k1m", 'N', 2, " "},
        {147, "k48h", 'N', 3, " "},
        {148, "k48m", 'N', 2, " "},
        {149, "kodp", 'C', 24, "Osobni kod pracovnika"},
    };
    for (const Case& c : cases) {
        const dbf_field& f = dbf_fields[c.index];
        EXPECT_STREQ(f.name, c.name) << c.index;
        EXPECT_EQ(f.type, c.type) << c.index;
        EXPECT_EQ(f.length, c.length) << c.index;
        EXPECT_STREQ(f.description, c.description) << c.index;
    }
    // The sum over all entries catches a width changed in a field that the samples above do not
    // list.
    int total = 0;
    for (const dbf_field& f : dbf_fields) {
        total += f.length;
        EXPECT_EQ(f.flag, 'X');
        EXPECT_EQ(f.decimals, 0);
        EXPECT_EQ(f.value, 0);
    }
    EXPECT_EQ(total, 442);
}

// A name is a fixed block of 20 bytes in the file, not a string: whatever follows its first zero
// byte must survive loading and saving, or an unchanged table would be written back as a different
// file.
TEST(DbfFieldTable, FileImageRoundTripKeepsTheBytesBehindTheName) {
    reset_dbf_fields();
    // The whole block is cleared first so that nothing of the built-in name remains behind the
    // five bytes copied in. memcpy is needed because a string copy would stop at the zero after
    // "ab".
    std::memset(dbf_fields[10].name, 0, sizeof dbf_fields[10].name);
    std::memcpy(dbf_fields[10].name, "ab\0zz", 5);
    // A negative value shows the sign and the byte order: -7 is 0xFFF9, stored low byte first as
    // F9 FF in bytes 25 and 26 of the record, just before the flag in byte 27.
    dbf_fields[10].value = -7;
    dbf_fields[10].flag = '-';
    std::vector<std::uint8_t> image = encode_dbf_cfg(dbf_fields);
    // 150 records of 28 bytes each, with no header: 150 * 28 = 4200. Record n starts at n * 28.
    ASSERT_EQ(image.size(), 4200u);
    // Record 10 at byte 280: name, type, length, decimals, value, flag.
    const std::uint8_t want[28] = {'a', 'b', 0, 'z', 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0,   0,   0, 0,   0,   0, 'N', 3, 0, 0, 0, 0xF9, 0xFF, '-'};
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 280, image.begin() + 308),
              std::vector<std::uint8_t>(want, want + 28));
    dbf_field back[kDbfFieldCount];
    ASSERT_TRUE(decode_dbf_cfg(image, back));
    // Comparing images instead of names as strings is what covers the bytes behind the zero.
    EXPECT_EQ(encode_dbf_cfg(back), image);
}

TEST_F(DbfDirTest, CodeFieldNamesComeFromTheAbbreviations) {
    // A field switched off stays off; one switched on stays on unless the
    // code is an arrival or has no abbreviation.
    dbf_fields[dbf_code_hours_field(7)].flag = '-';
    // A leftover value, so that the check for 0 below proves the renaming clears values and does
    // not just find them empty.
    dbf_fields[dbf_code_hours_field(3)].value = 99;
    set_dbf_code_field_names();
    struct Case {
        int code;
        const char* hours;
        const char* minutes;
        char flag;
    } cases[] = {
        {1, "PRI_h", "PRI_m", '-'},    // arrival
        {2, "ODCH_h", "ODCH_m", 'X'},
        {3, "DOV_h", "DOV_m", 'X'},
        {4, "N_h", "N_m", 'X'},        // cut at its first blank
        {5, "_h", "_m", '-'},          // no abbreviation
        {6, "P2_h", "P2_m", '-'},      // arrival
        {7, "c7_h", "c7_m", '-'},      // as it was
        {48, "c48_h", "c48_m", 'X'},
    };
    for (const Case& c : cases) {
        const dbf_field& h = dbf_fields[dbf_code_hours_field(c.code)];
        const dbf_field& m = dbf_fields[dbf_code_hours_field(c.code) + 1];
        EXPECT_STREQ(h.name, c.hours) << c.code;
        EXPECT_STREQ(m.name, c.minutes) << c.code;
        EXPECT_EQ(h.flag, c.flag) << c.code;
        // Only the hours entry of code 7 was switched off above, so its minutes entry need not
        // carry the same flag.
        if (c.code != 7) {
            EXPECT_EQ(m.flag, c.flag) << c.code;
        }
        EXPECT_EQ(h.value, 0) << c.code;
    }
    // The working copy now holds the cut abbreviation.
    EXPECT_STREQ(code_table_copy[3].abbrev, "N");
    // Cutting at the blank happens in the working copy alone; the code table keeps the full
    // abbreviation. Both arrays count from 0, so index 3 is code 4.
    EXPECT_STREQ(code_table[3].abbrev, "N M");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DbfDirTest, StartUpWithoutMasterCreatesItFromTheTable) {
    ASSERT_FALSE(plat::file_exists("DBF.CFG"));
    // The result tells whether a file was loaded, not whether one exists afterwards: this call
    // creates the master and still returns -1, without a box. Only the next call, which finds the
    // file, returns 1.
    EXPECT_EQ(read_dbf_cfg(), -1);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(bytes_of("DBF.CFG").size(), 4200u);
    EXPECT_TRUE(hidden("DBF.CFG"));
    EXPECT_EQ(bytes_of("DBF.CFG"), encode_dbf_cfg(dbf_fields));
    // The code names are set before the file is written, so the new master already holds "DOV_h"
    // and not the built-in "k3h".
    EXPECT_STREQ(dbf_fields[dbf_code_hours_field(3)].name, "DOV_h");
    // Loading it again succeeds and keeps what the file says.
    EXPECT_EQ(read_dbf_cfg(), 1);
    EXPECT_STREQ(dbf_fields[dbf_code_hours_field(3)].name, "DOV_h");
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(1)].flag, '-');
}

TEST_F(DbfDirTest, MonthModeWithoutCopyCreatesNothing) {
    // 'U' makes the configuration calls work on the copy in the selected month's directory instead
    // of the master.
    month_scope = 'U';
    EXPECT_EQ(read_dbf_cfg(), -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(plat::file_exists("2026\\03\\DBF.CFG"));
    // A missing month copy does not lead to a new master either; creating on read is kept to the
    // master's own scope.
    EXPECT_FALSE(plat::file_exists("DBF.CFG"));
    dbf_test::no_month();
    EXPECT_EQ(read_dbf_cfg(), -1);
    EXPECT_TRUE(boxes.empty());
}

// Each file has a different field switched off, so the two flags together show which file was
// loaded and that it replaced the whole table, with nothing left from the read before.
TEST_F(DbfDirTest, ReadsTheFileOfTheScope) {
    reset_dbf_fields();
    dbf_fields[0].flag = '-';
    write_bytes("DBF.CFG", encode_dbf_cfg(dbf_fields));
    reset_dbf_fields();
    dbf_fields[1].flag = '-';
    // The lower-case name is deliberate: the program asks for DBF.CFG and must find the file
    // whatever its case.
    write_bytes(path("2026/03/dbf.cfg"), encode_dbf_cfg(dbf_fields));
    reset_dbf_fields();
    EXPECT_EQ(read_dbf_cfg(), 1);
    EXPECT_EQ(dbf_fields[0].flag, '-');
    EXPECT_EQ(dbf_fields[1].flag, 'X');
    month_scope = 'U';
    EXPECT_EQ(read_dbf_cfg(), 1);
    EXPECT_EQ(dbf_fields[0].flag, 'X');
    EXPECT_EQ(dbf_fields[1].flag, '-');
    EXPECT_TRUE(boxes.empty());
}

// During an export the configuration is loaded before every record, but
// read from the disk only when the file changed: the table is the file's
// every time, an edit made meanwhile included.
TEST_F(DbfDirTest, AnExportReadsTheFileAgainOnlyWhenItChanged) {
    reset_dbf_fields();
    write_bytes("DBF.CFG", encode_dbf_cfg(dbf_fields));
    // The guard lives to the end of the test, so every read below runs as it would inside an
    // export.
    const DbfConfigHeld held;
    EXPECT_EQ(read_dbf_cfg(), 1);
    dbf_fields[2].value = 77;  // a record's value, not the file's
    EXPECT_EQ(read_dbf_cfg(), 1);
    // Even with the file unchanged, the call must put the file's contents back into the table;
    // otherwise the values of one record would leak into the next.
    EXPECT_EQ(dbf_fields[2].value, 0);
    reset_dbf_fields();
    dbf_fields[3].flag = '-';
    // The new image has the same 4200 bytes as the old one, so a check of the size alone would
    // miss this change.
    write_bytes("DBF.CFG", encode_dbf_cfg(dbf_fields));
    reset_dbf_fields();
    EXPECT_EQ(read_dbf_cfg(), 1);
    EXPECT_EQ(dbf_fields[3].flag, '-');
    // A deleted file counts as a change too: the contents held from earlier reads must not be
    // passed off as a successful load.
    ASSERT_EQ(plat::file_delete("DBF.CFG"), 0);
    EXPECT_EQ(read_dbf_cfg(), -1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DbfDirTest, ShortFileKeepsTheFieldsReadBeforeTheCut) {
    // Every value and a few attributes differ from the built-in ones, so after the reset below
    // each field shows whether it came from the file or from the table.
    for (dbf_field& f : dbf_fields) f.value = 7;
    dbf_fields[149].length = 99;
    dbf_fields[149].flag = '-';
    dbf_fields[0].decimals = 5;
    std::vector<std::uint8_t> image = encode_dbf_cfg(dbf_fields);
    image.pop_back();  // 4,199 bytes: the flag of the last field is missing
    write_bytes("DBF.CFG", image);
    reset_dbf_fields();
    EXPECT_EQ(read_dbf_cfg(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "DBFCFG67");
    EXPECT_EQ(boxes[0].text1, "SOUBOR KONFIGURACE DATABAZE");
    EXPECT_EQ(boxes[0].text2, "      JE NARUSENY.");
    EXPECT_EQ(boxes[0].text3, "STLACTE LIB. KLAVESU");
    EXPECT_EQ(dbf_fields[0].decimals, 5);
    EXPECT_EQ(dbf_fields[0].value, 7);
    // The last record is taken field by field up to the cut: its length and value arrive, and only
    // the flag, the one missing byte, keeps the table's 'X'.
    EXPECT_EQ(dbf_fields[149].length, 99);
    EXPECT_EQ(dbf_fields[149].value, 7);
    EXPECT_EQ(dbf_fields[149].flag, 'X');  // not read: as it was
    // The code fields are renamed after the failure (their values cleared).
    EXPECT_STREQ(dbf_fields[dbf_code_hours_field(2)].name, "ODCH_h");
    // The file gave 7 here as well. Fields 0 and 149 lie outside the code fields and keep theirs.
    EXPECT_EQ(dbf_fields[dbf_code_hours_field(2)].value, 0);
    // The damaged master is not replaced.
    EXPECT_EQ(bytes_of("DBF.CFG").size(), 4199u);
}

// A master that exists but cannot be opened is reported, unlike a missing one, which is created
// without a box.
TEST_F(DbfDirTest, FileThatCannotBeOpened) {
    write_bytes("DBF.CFG", encode_dbf_cfg(dbf_fields));
    plat::fault_fail_open("DBF.CFG");
    EXPECT_EQ(read_dbf_cfg(), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "DBFCFG53");
    EXPECT_EQ(boxes[0].text2, "      NEEXISTUJE.");
    EXPECT_EQ(boxes[0].icon, kHourglassIcon);
}

// Writing needs a file already in place. Creating one is left to create_dbf_cfg and to the first
// read of the master.
TEST_F(DbfDirTest, WriteReplacesTheExistingFileOnly) {
    write_bytes("DBF.CFG", encode_dbf_cfg(dbf_fields));
    dbf_fields[20].flag = '-';
    write_dbf_cfg();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(bytes_of("DBF.CFG"), encode_dbf_cfg(dbf_fields));
    EXPECT_TRUE(hidden("DBF.CFG"));

    // The month copy is missing: nothing is created.
    month_scope = 'U';
    write_dbf_cfg();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "DBFCFG111");
    EXPECT_EQ(boxes[0].text1, "CHYBA OTEVRENI SOUBORU");
    EXPECT_EQ(boxes[0].text2, " KONFIGURACE  DBF");
    EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
    EXPECT_FALSE(plat::file_exists("2026\\03\\DBF.CFG"));
}

TEST_F(DbfDirTest, FailedWriteLeavesThePreviousFile) {
    std::vector<std::uint8_t> before = encode_dbf_cfg(dbf_fields);
    write_bytes("DBF.CFG", before);
    // The table must differ from the file, or an overwritten file would look the same as an
    // untouched one.
    dbf_fields[20].flag = '-';
    // The limit falls inside the 4200-byte image, so the write starts and then fails. The old file
    // has to come through whole, which rules out writing straight over it.
    plat::fault_limit_bytes(1000);
    write_dbf_cfg();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "DBFCFG124");
    EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU  SOUBORU");
    EXPECT_EQ(bytes_of("DBF.CFG"), before);
}

// Three attempts in a row: no month directory, a full disk, then success. The boxes add up over
// the test, so the second failure is boxes[1] and the success must leave the count at 2.
TEST_F(DbfDirTest, CreateErrors) {
    month_scope = 'U';
    plat::make_directory("2026\\04");
    dbf_test::select_month(2026, 5, 3);  // no such month directory
    create_dbf_cfg();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "DBFCFG210");
    EXPECT_EQ(boxes[0].text1, "V DANEM ROKU A MESICI");
    EXPECT_EQ(boxes[0].text2, " NEJSOU ZADNA DATA");
    EXPECT_EQ(boxes[0].text3, "");

    dbf_test::select_month(2026, 4, 3);
    plat::fault_limit_bytes(100);
    create_dbf_cfg();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].func, "DBFCFG237");
    EXPECT_EQ(boxes[1].text3, "ASI MALO MISTA NA DISKU");
    // No part of a file is left under its name.
    EXPECT_FALSE(plat::file_exists("2026\\04\\DBF.CFG"));

    // The byte limit stays in force until it is reset; the same call then succeeds, which shows
    // that the failed attempt left nothing in its way.
    plat::fault_reset();
    create_dbf_cfg();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(bytes_of("2026\\04\\DBF.CFG").size(), 4200u);
    EXPECT_TRUE(hidden("2026\\04\\DBF.CFG"));
}

TEST_F(DbfDirTest, MonthCopy) {
    const std::string copy = "2026\\03\\DBF.CFG";
    struct Case {
        const char* what;
        bool master;
        int master_size;  // bytes of the master kept
        bool copy_before;
        const char* want;  // "master", "table", "untouched"
    } cases[] = {
        {"master copied byte for byte", true, 4200, false, "master"},
        {"a longer master gives its 150 records", true, 4300, false, "master"},
        {"an existing copy is never overwritten", true, 4200, true, "untouched"},
        {"no master: the copy from the table", false, 0, false, "table"},
        {"no master, a copy: untouched", false, 0, true, "untouched"},
        {"a short master: the copy from the table", true, 4000, false, "table"},
    };
    // Both files are deleted and the table is reset at the start of each case, so no case depends
    // on the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::file_delete("DBF.CFG");
        plat::file_delete(copy);
        reset_dbf_fields();
        std::vector<std::uint8_t> master_image = encode_dbf_cfg(dbf_fields);
        // Byte 27 is the flag of record 0. It is changed only in the image, never in the table, so
        // it marks a copy that came from the master.
        master_image[27] = '-';  // rok not exported in the master
        // 4300 adds 100 bytes of filler behind the last record, which the copy must drop; 4000
        // cuts inside a record, since 4000 / 28 leaves 142 whole ones and a rest.
        master_image.resize(c.master_size, 0x55);
        if (c.master) write_bytes("DBF.CFG", master_image);
        // Filler that is no valid configuration, so any rewriting of an existing copy shows up.
        const std::vector<std::uint8_t> old_copy(4200, 0x41);
        if (c.copy_before) write_bytes(path("2026/03/DBF.CFG"), old_copy);
        reset_dbf_fields();
        vytv_copy_dbfcfg();
        std::vector<std::uint8_t> got = bytes_of(copy);
        std::string want = c.want;
        if (want == "master") {
            EXPECT_EQ(got, std::vector<std::uint8_t>(master_image.begin(), master_image.begin() + 4200));
            EXPECT_TRUE(hidden(copy));
        } else if (want == "untouched") {
            EXPECT_EQ(got, old_copy);
        } else {
            EXPECT_EQ(got, encode_dbf_cfg(dbf_fields));
            // The short master still holds '-' in this byte, so 'X' proves that none of its
            // records were mixed into the default copy.
            EXPECT_EQ(got[27], 'X');
            EXPECT_STREQ(dbf_fields[dbf_code_hours_field(3)].name, "DOV_h");
            EXPECT_TRUE(hidden(copy));
        }
        // The master is never touched by the copy.
        if (c.master) {
            EXPECT_EQ(bytes_of("DBF.CFG"), master_image);
        } else {
            EXPECT_FALSE(plat::file_exists("DBF.CFG"));
        }
    }
    // A short master gives no box here, while read_dbf_cfg reports the same damage with one.
    EXPECT_TRUE(boxes.empty());
}

// A copy of the master that the disk does not take is reported and leaves
// no copy: the default fields never stand in for the configured ones.
TEST_F(DbfDirTest, MonthCopyThatCannotBeWrittenIsReportedNotDefaulted) {
    std::vector<std::uint8_t> master_image = encode_dbf_cfg(dbf_fields);
    master_image[27] = '-';
    write_bytes("DBF.CFG", master_image);
    // Armed only after the master is in place, so that the failing write is the copy's own.
    plat::fault_fail_nth_write(1);
    vytv_copy_dbfcfg();
    plat::fault_reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "DBFCFG237");
    EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU");
    EXPECT_FALSE(plat::file_exists("2026\\03\\DBF.CFG"));
    EXPECT_EQ(bytes_of("DBF.CFG"), master_image);
}

// With no month selected there is no directory to copy into, and the call returns without a box
// even though a good master exists.
TEST_F(DbfDirTest, MonthCopyWithoutMonthWritesNothing) {
    write_bytes("DBF.CFG", encode_dbf_cfg(dbf_fields));
    dbf_test::no_month();
    vytv_copy_dbfcfg();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(plat::file_exists("2026\\03\\DBF.CFG"));
}

}  // namespace
