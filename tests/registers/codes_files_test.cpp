// Attendance codes: the byte layouts of "KODYD.DAT" and "KODYDPC.DAT", the
// loaders' handling of missing, short and unreadable files, the source of
// the register, the defaults, the working copy and the durable writer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/codes.h"
#include "screens/ui/screen_state.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Cuts or zero-pads the text to exactly width bytes: "Kod1" in 10 bytes is four letters and six
// zeros. A text as long as its field gets no terminator, which is how the fixtures below produce
// unterminated fields.
void put_text(Bytes& b, const std::string& s, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
}
// Stores the low byte first, so 0x0103 becomes 03 01. The shift and the mask keep bits 8 to 15
// only, so a value must fit in 16 bits.
void put_i16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// A register written by hand: record i is terminal code i + 1 named "Kod<i+1>",
// except record 0, whose full name fills its 25 bytes with no terminator.
Bytes hand_kodyd(int records = kTerminalCodes) {
    // A record is 25 + 10 + 2 = 37 bytes with no header before the first one, so record i starts
    // at byte i * 37.
    Bytes b;
    for (int i = 0; i < records; ++i) {
        if (i == 0)
            put_text(b, "Navsteva lekare u zubare!", 25);  // exactly 25 characters
        else
            put_text(b, "Plny nazev " + std::to_string(i + 1), 25);
        put_text(b, i == 1 ? "Dovolena12" : "Kod" + std::to_string(i + 1), 10);  // record 1: 10 characters
        // Ordinary numbers stop at 24 and leave the high byte zero. 0x0103 has a value in both
        // bytes, so a loader that swapped them would give 0x0301 and be noticed.
        put_i16(b, i == 2 ? 0x0103 : i + 1);
    }
    return b;
}

// An attribute file written by hand. The attribute records: terminal code i + 1 gets kind
// 'P' for i = 14, else 'O', repeat 'R' for even i, class 'Z', abbreviation
// "A<i+1>". The PC code records: PC code 25 + i with full name "PC kod <25+i>", name
// "PC<25+i>", number 25 + i (code 48 stores 0x7FFF), kind 'P' for code 47,
// abbreviation "ABCDE" (full width) for code 25.
Bytes hand_kodydpc() {
    Bytes b;
    // Part 1 has no names or numbers: three flag bytes and a five-byte abbreviation make 8 bytes a
    // code, 24 * 8 = 192 in total.
    for (int i = 0; i < 24; ++i) {
        b.push_back(i == 14 ? 'P' : 'O');
        b.push_back(i % 2 == 0 ? 'R' : '-');
        b.push_back('Z');
        put_text(b, "A" + std::to_string(i + 1), 5);
    }
    // Part 2 starts at byte 192. Here a code carries its full name, name, number, three flags and
    // abbreviation: 25 + 10 + 2 + 3 + 5 = 45 bytes. Codes 25, 30, 47 and 48 each differ from the
    // pattern in one field, so a shifted read shows up.
    for (int i = 0; i < 24; ++i) {
        const int code = 25 + i;
        put_text(b, "PC kod " + std::to_string(code), 25);
        put_text(b, "PC" + std::to_string(code), 10);
        put_i16(b, code == 48 ? 0x7FFF : code);
        b.push_back(code == 47 ? 'P' : 'O');
        b.push_back('-');
        b.push_back(code == 30 ? 'S' : '-');
        put_text(b, code == 25 ? "ABCDE" : "P" + std::to_string(code), 5);
    }
    return b;
}

// Passes the current centre back in, so a test changes the period without choosing another centre.
void select_month(int year, int month) {
    select_period(year, month, current_centre);
}

// Year 0 with month 0 stands for no selection. The loaders then have no month directory to look
// in.
void select_nothing() {
    ::select_period(0, 0, current_centre);
}

// Gives each test empty code tables, the program directory as the source, no pending change and no
// period. These are globals that outlive a test, so values left by one would otherwise reach the
// next.
class CodesTest : public ProgramDirTest {
protected:
    // The base fixture is set up first here and torn down last below, so the globals change only
    // while its program directory is in place.
    void SetUp() override {
        ProgramDirTest::SetUp();
        // Later checks lean on these empty entries: after the register alone is loaded, kind 0 in
        // code 1 and number 0 in code 25 show that the loader left them as they were.
        for (auto& e : code_table) e = code_entry{};
        for (auto& e : code_table_copy) e = code_entry{};
        data_source = kSourceProgramDir;
        screen_ctx.settings_changed = 0;
        select_nothing();
    }
    // Puts the globals back as well, for the sake of tests in other fixtures that use the same
    // variables.
    void TearDown() override {
        data_source = kSourceProgramDir;
        screen_ctx.settings_changed = 0;
        select_nothing();
        ProgramDirTest::TearDown();
    }
};

// Expected text of a defaulted field. Defaults are spaces, not empty strings, so comparing with
// this also checks the length that was filled.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

// Checks both directions: the values in memory against the fixture, then the encoder against the
// same bytes. Comparing the bytes also proves that padding comes out as zeros and that the
// 25-character name is written without the terminator it has in memory.
TEST_F(CodesTest, RegisterFixtureLoadsFieldByFieldAndEncodesBackByteForByte) {
    const Bytes file = hand_kodyd();
    // 24 records of 37 bytes give 888. The size is asserted first, because a wrong fixture would
    // make the later failures misleading.
    ASSERT_EQ(file.size(), 888u);
    write_bytes(path("KODYD.DAT"), file);

    EXPECT_EQ(read_kodyd_file(), 1);
    // Message boxes shown during a test are collected in boxes, so an empty list means that the
    // load was silent.
    EXPECT_TRUE(boxes.empty());
    // A text filling its field is terminated in memory.
    EXPECT_STREQ(code_table[0].full_name, "Navsteva lekare u zubare!");
    EXPECT_STREQ(code_table[0].name, "Kod1");
    EXPECT_EQ(code_table[0].number, 1);
    EXPECT_STREQ(code_table[1].name, "Dovolena12");
    EXPECT_EQ(code_table[2].number, 0x0103);  // little-endian
    EXPECT_STREQ(code_table[23].full_name, "Plny nazev 24");
    EXPECT_EQ(code_table[23].number, 24);
    // The register never touches attributes or PC codes.
    EXPECT_EQ(code_table[0].kind, 0);
    // Index 24 is code 25, the first PC code. It lies just behind the 24 records of the register,
    // so a loader running one record too far would change it.
    EXPECT_EQ(code_table[24].number, 0);

    EXPECT_EQ(encode_kodyd_file(code_table), file);
}

// Loads both parts of the attribute file, then lets the writer recreate the file from code_table
// alone and compares the bytes.
TEST_F(CodesTest, AttributeFixtureLoadsBothPartsAndWriterReproducesIt) {
    const Bytes file = hand_kodydpc();
    // 24 * 8 bytes of attributes and 24 * 45 bytes of PC codes: 192 + 1080 = 1272.
    ASSERT_EQ(file.size(), 1272u);
    write_bytes(path("KODYDPC.DAT"), file);

    EXPECT_EQ(read_kodydpc_file(), 1);
    EXPECT_TRUE(boxes.empty());
    // Loading is not an edit, so the flag for unsaved changes must stay clear.
    EXPECT_EQ(screen_ctx.settings_changed, 0);
    EXPECT_EQ(code_table[14].kind, 'P');
    EXPECT_EQ(code_table[0].kind, 'O');
    EXPECT_EQ(code_table[0].repeat, 'R');
    EXPECT_EQ(code_table[1].repeat, '-');
    EXPECT_EQ(code_table[5].excuse_class, 'Z');
    EXPECT_STREQ(code_table[9].abbrev, "A10");
    EXPECT_STREQ(code_table[24].full_name, "PC kod 25");
    EXPECT_STREQ(code_table[24].name, "PC25");
    EXPECT_EQ(code_table[24].number, 25);
    // Five letters fill the field in the file, so the entry in memory needs a sixth byte for the
    // terminator.
    EXPECT_STREQ(code_table[24].abbrev, "ABCDE");
    EXPECT_EQ(code_table[29].excuse_class, 'S');
    EXPECT_EQ(code_table[46].kind, 'P');
    // The largest signed 16-bit value must arrive without being changed or turned negative.
    EXPECT_EQ(code_table[47].number, 0x7FFF);
    // Terminal names are the register's business.
    EXPECT_EQ(code_table[0].name[0], 0);

    // With the fixture gone, the bytes read back below can only be the writer's own output.
    std::filesystem::remove(path("KODYDPC.DAT"));
    write_kodydpc_file();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read_bytes(path("KODYDPC.DAT")), file);
    EXPECT_NE(plat::file_attributes("KODYDPC.DAT") & plat::ATTR_HIDDEN, 0);
}

// Takes generated data through a write and a reload and expects the same table. Both loaders are
// needed to fill it: the attribute file brings the flags and codes 25 to 48, the register the
// names and numbers of codes 1 to 24.
TEST_F(CodesTest, DemoCodesRoundTripThroughBothFiles) {
    generate();
    ASSERT_EQ(read_kodydpc_file(), 1);
    ASSERT_EQ(read_kodyd_file(), 1);
    code_entry before[kCodeCount];
    // Keeps a raw image of all 48 entries, so the later comparison covers fields that no single
    // check names.
    std::memcpy(static_cast<void*>(before), static_cast<const void*>(code_table), sizeof before);

    // Only the attribute file is rewritten. The register read again below is still the generated
    // one.
    write_kodydpc_file();
    // Clearing the table first keeps values left in memory from passing as reloaded ones.
    for (auto& e : code_table) e = code_entry{};
    ASSERT_EQ(read_kodydpc_file(), 1);
    ASSERT_EQ(read_kodyd_file(), 1);
    EXPECT_EQ(std::memcmp(static_cast<void*>(before), static_cast<const void*>(code_table), sizeof before), 0);
    // The arrival and departure the record editor gives its own records.
    EXPECT_EQ(code_table[14].kind, 'P');
    EXPECT_EQ(code_table[15].kind, 'O');
    EXPECT_EQ(code_table[16].kind, 'P');
    EXPECT_EQ(code_table[46].kind, 'P');
    // In the generated data a code's number is its position plus one, across both files.
    for (int i = 0; i < kCodeCount; ++i) EXPECT_EQ(code_table[i].number, i + 1) << i;
}

// A missing file is a normal state: the loader returns -1, shows nothing and fills in presets. The
// presets are then compared code by code for a selection of codes.
TEST_F(CodesTest, MissingAttributeFileGivesTheDefaultsSilently) {
    EXPECT_EQ(read_kodydpc_file(), -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(screen_ctx.settings_changed, 0) << "the screens mark the defaults unsaved, not the loader";

    struct Expect {
        int code;
        char kind, repeat, excuse_class;
    };
    // Codes 15, 17 and 47 are the ones of kind 'P' here. Codes 12, 13, 18 to 23 and 26 to 45 are
    // not listed, so a change to their presets would pass this test.
    const Expect presets[] = {
        {1, 'O', 'R', 'Z'},  {2, 'O', 'R', 'Z'},  {3, 'O', 'R', 'Z'},  {4, 'O', '-', 'S'},
        {5, 'O', 'R', 'Z'},  {6, 'O', '-', 'Z'},  {7, 'O', 'R', 'Z'},  {8, 'O', 'R', 'S'},
        {9, 'O', '-', 'Z'},  {10, 'O', 'R', 'Z'}, {11, 'O', '-', '-'}, {14, 'O', '-', '-'},
        {15, 'P', '-', '-'}, {16, 'O', '-', '-'}, {17, 'P', '-', '-'}, {24, 'O', '-', '-'},
        {25, 'O', '-', '-'}, {46, 'O', '-', '-'}, {47, 'P', '-', '-'}, {48, 'O', '-', '-'},
    };
    for (const Expect& e : presets) {
        // Codes count from 1 and the table from 0, so code 15 is entry 14.
        const code_entry& c = code_table[e.code - 1];
        EXPECT_EQ(c.kind, e.kind) << e.code;
        EXPECT_EQ(c.repeat, e.repeat) << e.code;
        EXPECT_EQ(c.excuse_class, e.excuse_class) << e.code;
        EXPECT_EQ(std::string(c.abbrev), blanks(5)) << e.code;
    }
    // Names and numbers are checked for codes 25 to 48 only. This loader does not supply those of
    // the terminal codes, which come from the register.
    for (int i = 24; i < kCodeCount; ++i) {
        EXPECT_EQ(code_table[i].number, i + 1);
        EXPECT_EQ(std::string(code_table[i].full_name), blanks(25));
        EXPECT_EQ(std::string(code_table[i].name), blanks(10));
    }
}

// A file cut at any of these places must show one box and leave only defaults, with nothing mixed
// in from the part that was readable. The box also tells at which place in the loader the data ran
// out.
TEST_F(CodesTest, DamagedAttributeFileFallsBackToTheDefaultsAsAWhole) {
    const Bytes good = hand_kodydpc();
    struct Case {
        std::size_t size;
        const char* func;
    };
    // In these cases a cut before or inside a PC code's full name reports KODYD233 and the others
    // KODYD217. 192 bytes are part 1 and 45 one PC code, so 192 + 45 + 24 = 261 stops one byte
    // short of the second PC code's 25-byte full name, while 262 completes it and fails on the
    // next field.
    const Case cases[] = {
        {1271, "KODYD217"},            // the last PC code's abbreviation is short
        {0, "KODYD217"},               // nothing at all
        {100, "KODYD217"},             // inside part 1
        {192, "KODYD233"},             // part 1 whole, no PC code
        {192 + 45 + 24, "KODYD233"},   // cut inside a PC code's full name
        {192 + 45 + 25, "KODYD217"},   // cut right behind it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Emptied in each round, so that the count of one below belongs to this load alone.
        boxes.clear();
        screen_ctx.settings_changed = 0;
        write_bytes(path("KODYDPC.DAT"), Bytes(good.begin(), good.begin() + static_cast<long>(c.size)));
        EXPECT_EQ(read_kodydpc_file(), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "SOUBOR KODU DOCHAZKY");
        EXPECT_EQ(boxes[0].text2, "   JE NARUSENY.");
        EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
        EXPECT_EQ(boxes[0].func, c.func);
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        // Nothing of what was read survives: part 1 and PC codes are defaults.
        EXPECT_EQ(code_table[14].kind, 'P');
        EXPECT_EQ(code_table[0].excuse_class, 'Z');
        // The fixture stores '-' for code 2, so 'R' shows that the part already read was replaced.
        EXPECT_EQ(code_table[1].repeat, 'R');
        EXPECT_EQ(std::string(code_table[24].full_name), blanks(25));
        // The fixture holds 0x7FFF here and the default is the code itself, 48.
        EXPECT_EQ(code_table[47].number, 48);
        EXPECT_EQ(screen_ctx.settings_changed, 0);
    }
}

// The register treats damage differently from the attribute file: complete records read before the
// cut stay, and the rest of the table keeps its earlier contents instead of getting defaults.
TEST_F(CodesTest, ShortRegisterKeepsTheRecordsReadBeforeTheDamage) {
    for (int i = 0; i < kTerminalCodes; ++i) {
        std::strcpy(code_table[i].name, "stare");
        code_table[i].number = 99;
    }
    struct Case {
        std::size_t size;
        // Complete records in the cut file, that is size / 37 rounded down: 881 bytes hold 23 and
        // 10 bytes hold none.
        int whole;
    };
    // 23 whole records; 23 and a piece of the 24th (its piece is not taken).
    const Case cases[] = {{23 * 37, 23}, {23 * 37 + 30, 23}, {10, 0}};
    const Bytes full = hand_kodyd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        boxes.clear();
        // Markers are planted again for each size, because the case before has overwritten 23
        // records. Without this the 10-byte case would find real numbers where it expects 99.
        for (int i = 0; i < kTerminalCodes; ++i) {
            std::strcpy(code_table[i].name, "stare");
            code_table[i].number = 99;
        }
        write_bytes(path("KODYD.DAT"), Bytes(full.begin(), full.begin() + static_cast<long>(c.size)));
        EXPECT_EQ(read_kodyd_file(), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "SOUBOR KODU DOCHAZKY");
        EXPECT_EQ(boxes[0].text2, "   JE NARUSENY.");
        EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
        EXPECT_EQ(boxes[0].func, "KODYD68");
        for (int i = 0; i < c.whole; ++i) EXPECT_EQ(code_table[i].number, i == 2 ? 0x0103 : i + 1) << i;
        // At 881 bytes the piece of record 24 has its full name and the five letters of "Kod24",
        // yet name must still be "stare". A record therefore counts only when it is complete.
        for (int i = c.whole; i < kTerminalCodes; ++i) {
            EXPECT_STREQ(code_table[i].name, "stare") << i;
            EXPECT_EQ(code_table[i].number, 99) << i;
        }
    }
}

// The two copies differ in one letter, so the first character of code 1's full name tells which
// file was read. A missing month copy must not fall back to the program's register.
TEST_F(CodesTest, DataSourceChoosesProgramDirectoryOrMonthCopy) {
    Bytes program = hand_kodyd();
    Bytes month = hand_kodyd();
    month[0] = 'M';  // first letter of code 1's full name
    write_bytes(path("KODYD.DAT"), program);
    std::filesystem::create_directories(path("2026/05"));
    // November gets a directory but no register, so that case fails on the file itself and not on
    // the directory.
    std::filesystem::create_directories(path("2026/11"));
    write_bytes(path("2026/05/kodyd.dat"), month);  // names resolve case-insensitively

    struct Case {
        int source;
        int year, month;  // 0: nothing selected
        int result;
        char first;       // first character of code 1's full name
    };
    const Case cases[] = {
        {-1, 0, 0, 1, 'N'},     // program directory, no period needed
        {-1, 2026, 5, 1, 'N'},  // program directory even with a month selected
        {55, 2026, 5, 1, 'M'},  // the month copy "2026\05\KODYD.DAT"
        {55, 2026, 11, -1, ' '},  // month without a copy: blanks, not the program's register
        {55, 0, 0, -1, ' '},    // no month selected: no month directory
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: source 55 in May 2026 gives
        // 550000 + 202600 + 5 = 752605.
        SCOPED_TRACE(c.source * 10000 + c.year * 100 + c.month);
        data_source = static_cast<std::int16_t>(c.source);
        if (c.year)
            select_month(c.year, c.month);
        else
            select_nothing();
        EXPECT_EQ(read_kodyd_file(), c.result);
        // Also holds for the cases returning -1: a month without a copy is reported by the result
        // alone.
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(code_table[0].full_name[0], c.first);
        if (c.result < 0) {
            for (int i = 0; i < kTerminalCodes; ++i) {
                EXPECT_EQ(std::string(code_table[i].full_name), blanks(25));
                // The register's blanks differ from those of the attribute defaults: nine spaces
                // instead of ten in the name, and number 0 instead of the code.
                EXPECT_EQ(std::string(code_table[i].name), blanks(9));
                EXPECT_EQ(code_table[i].number, 0);
            }
        }
    }
    // The attribute file is always the program directory's.
    write_bytes(path("KODYDPC.DAT"), hand_kodydpc());
    // May 2026 has its own register but no attribute file, so success here means that the loader
    // went to the program directory although the source is the month.
    data_source = kSourceMonth;
    select_month(2026, 5);
    EXPECT_EQ(read_kodydpc_file(), 1);
}

// Edits go to code_table, while code_of reads code_table_copy. Users of code_of see a change only
// after copy_code_table has been called, and register_code_of sees it at once.
TEST_F(CodesTest, WorkingCopyChangesOnlyWithCopyCodeTable) {
    write_bytes(path("KODYDPC.DAT"), hand_kodydpc());
    write_bytes(path("KODYD.DAT"), hand_kodyd());
    ASSERT_EQ(read_kodydpc_file(), 1);
    ASSERT_EQ(read_kodyd_file(), 1);
    copy_code_table();
    EXPECT_EQ(std::memcmp(static_cast<void*>(code_table_copy), static_cast<const void*>(code_table), sizeof code_table), 0);

    code_table[15].kind = 'P';  // the code screen changes code 16
    std::strcpy(code_table[15].abbrev, "X");
    EXPECT_EQ(code_of(16).kind, 'O');
    EXPECT_STREQ(code_of(16).abbrev, "A16");
    EXPECT_EQ(register_code_of(16).kind, 'P');
    // The second copy hands the edit over. Until then the two lookups gave different answers for
    // code 16.
    copy_code_table();
    EXPECT_EQ(code_of(16).kind, 'P');
    EXPECT_STREQ(code_of(16).abbrev, "X");
}

// Both lookups accept any int and answer a code outside 1 to 48 with an empty entry instead of
// reading beside the table.
TEST_F(CodesTest, CodesOutsideTheTableReadAsTheEmptyCode) {
    // Fills the table with kind 'P' and numbers from 1, so an entry returned by mistake cannot
    // look like the empty code.
    for (int i = 0; i < kCodeCount; ++i) {
        code_table[i].kind = 'P';
        code_table[i].number = static_cast<std::int16_t>(i + 1);
    }
    copy_code_table();
    // Takes the neighbours of the valid range, the values on either side of a byte's limit and
    // both ends of a 16-bit integer.
    for (int code : {0, -1, 49, 255, 256, 32767, -32768}) {
        SCOPED_TRACE(code);
        for (const code_entry* e : {&code_of(code), &register_code_of(code)}) {
            EXPECT_EQ(e->kind, '-');
            EXPECT_EQ(e->repeat, '-');
            EXPECT_EQ(e->excuse_class, '-');
            EXPECT_EQ(e->number, 0);
            EXPECT_EQ(e->abbrev[0], 0);
            EXPECT_EQ(e->full_name[0], 0);
        }
    }
    // Comparing addresses proves that the lookup returns the table's own entry and not a copy,
    // with code 1 at index 0 and code 48 at index 47.
    EXPECT_EQ(&code_of(1), &code_table_copy[0]);
    EXPECT_EQ(&code_of(48), &code_table_copy[47]);
    EXPECT_EQ(&register_code_of(48), &code_table[47]);
}

// Whatever stage of writing fails, the old file must stay byte for byte, the edited table must
// stay in memory, and one box must name the failure. The operator can then save again.
TEST_F(CodesTest, FailedWriteKeepsThePreviousFileAndTheEdits) {
    const Bytes stored = hand_kodydpc();
    write_bytes(path("KODYDPC.DAT"), stored);
    ASSERT_EQ(read_kodydpc_file(), 1);
    // Memory now differs from the file, which holds 'O' here. A partial write or a reload would
    // therefore be visible.
    code_table[0].kind = 'P';  // an edit of the operator
    // The flag must still be set after the failure, since the edit has not reached the disk.
    screen_ctx.settings_changed = 'U';

    struct Case {
        int fault;  // 1 short write, 2 failed rename, 3 cannot create
        const char* text1;
        const char* text2;
        const char* text3;
        const char* func;
    };
    const Case cases[] = {
        {1, "CHYBA ZAPISU DO SOUBORU", "KODU DOCHAZKY.", "ASI MALO MISTA NA DISKU.", "KODYD274"},
        {2, "CHYBA ZAPISU DO SOUBORU", "KODU DOCHAZKY.", "ASI MALO MISTA NA DISKU.", "KODYD274"},
        {3, "CHYBA VYTVORENI SOUBORU", " KODU DOCHAZKY.", "MALO MISTA NA DISKU.", "KODYD261"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        boxes.clear();
        plat::fault_reset();
        // 1000 is less than the 1272 bytes of the file, so the write runs out part of the way
        // through.
        if (c.fault == 1) plat::fault_limit_bytes(1000);
        // The write itself succeeds here and only the final rename fails. It is reported with the
        // same box as a short write.
        if (c.fault == 2) plat::fault_fail_renames(true);
        if (c.fault == 3) plat::fault_fail_create("KODYDPC.DAT");
        write_kodydpc_file();
        // Faults are lifted before the checks, so that reading the file back is not disturbed by
        // them.
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, c.text1);
        EXPECT_EQ(boxes[0].text2, c.text2);
        EXPECT_EQ(boxes[0].text3, c.text3);
        EXPECT_EQ(boxes[0].func, c.func);
        EXPECT_EQ(read_bytes(path("KODYDPC.DAT")), stored);
        EXPECT_EQ(code_table[0].kind, 'P');
        EXPECT_EQ(code_table[24].number, 25);
        EXPECT_EQ(screen_ctx.settings_changed, 'U');
    }
    // The listing must hold the one target file: a failed attempt may not leave a temporary file
    // behind.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"KODYDPC.DAT"});
}

// Checks that generated months carry their own register, so that the month source works for every
// month up to the generator's today and for none after it.
TEST_F(CodesTest, DemoMonthsGetTheRegisterCopies) {
    demogen::Options o;
    // With today in March 2026, the year 2025 gets twelve months and 2026 gets three.
    o.today_year = 2026;
    o.today_month = 3;
    o.years = {2025, 2026};
    o.skip = {"workers", "passages", "settings"};
    generate(o);
    data_source = kSourceMonth;
    for (int m = 1; m <= 12; ++m) {
        select_month(2025, m);
        EXPECT_EQ(read_kodyd_file(), 1) << m;
    }
    for (int m = 1; m <= 3; ++m) {
        select_month(2026, m);
        EXPECT_EQ(read_kodyd_file(), 1) << m;
        EXPECT_STREQ(code_table[14].name, "Prichod");
    }
    // April lies after today, so not even its directory may exist.
    EXPECT_FALSE(std::filesystem::exists(path("2026/04")));
    EXPECT_TRUE(boxes.empty());
    // The attribute file is the program's own: hidden.
    EXPECT_NE(plat::file_attributes("KODYDPC.DAT") & plat::ATTR_HIDDEN, 0);
    // Unlike the attribute file, the register stays visible.
    EXPECT_EQ(plat::file_attributes("KODYD.DAT") & plat::ATTR_HIDDEN, 0);
}
