// The centre register "STREDIS.DAT": the file image, the loader for both
// sources, and what missing and damaged registers leave in the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/centres.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::write_bytes;

namespace {

// Centres count from 1 here, so centre 1 fills t[0]. The whole name field is zeroed before the
// copy, because callers pass uninitialised local tables and the encoded names must have zeros
// after their text. At most ten characters are copied: a longer name is cut, and since the field
// is wider than that, a terminator always remains.
void set_centre(centre_entry* t, int centre, const char* name, char existence) {
    std::memset(t[centre - 1].name, 0, sizeof t[centre - 1].name);
    std::memcpy(t[centre - 1].name, name, std::strlen(name) < 10 ? std::strlen(name) : 10);
    t[centre - 1].existence = existence;
}

// The loader takes its input from globals (the selected period and data_source) and leaves its
// result in centre_table, so the fixture sets the period and source before each test and each test
// fills the table itself.
class CentreFileTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        // The year's directory has to exist before the month's can be made inside it.
        ASSERT_EQ(plat::make_directory("2026"), 0);
        ASSERT_EQ(plat::make_directory("2026\\03"), 0);
        select_period(2026, 3, current_centre);
        data_source = kSourceMonth;
    }
    // The period and the source are globals that outlive the fixture object, so they are put back
    // here rather than carried into the next test.
    void TearDown() override {
        ::select_period(0, 0, current_centre);
        data_source = kSourceMonth;
        ProgramDirTest::TearDown();
    }
    // Every entry named "old" and marked 'Q', so that what a load leaves untouched shows.
    static void mark_table() {
        for (int c = 1; c <= kCentreCount; ++c) set_centre(centre_table, c, "old", 'Q');
    }
    // Each record can be told from its neighbours: centre 3 is "Centre 3" with 'R', centre 4 is
    // "Centre 4" with 'Z'. Neither mark is the 'Q' of mark_table, so loaded and untouched entries
    // cannot be confused.
    static std::vector<std::uint8_t> numbered_register() {
        centre_entry t[kCentreCount];
        for (int c = 1; c <= kCentreCount; ++c) {
            const std::string name = "Centre " + std::to_string(c);
            set_centre(t, c, name.c_str(), c % 3 == 0 ? 'R' : 'Z');
        }
        return encode_stredis_file(t);
    }
};

TEST_F(CentreFileTest, RecordsAreElevenBytesOfNameAndMark) {
    centre_entry t[kCentreCount];
    set_centre(t, 1, "Kancelar", 'Z');
    set_centre(t, 2, "Vyroba 123", 'R');  // the full ten characters
    set_centre(t, 32, "", 'X');
    const std::vector<std::uint8_t> bytes = encode_stredis_file(t);
    // 32 records of 11 bytes, ten for the name and one for the mark.
    ASSERT_EQ(bytes.size(), 352u);
    const std::vector<std::uint8_t> first(bytes.begin(), bytes.begin() + 22);
    const std::vector<std::uint8_t> expected = {'K', 'a', 'n', 'c', 'e', 'l', 'a', 'r', 0,   0,   'Z',
                                                'V', 'y', 'r', 'o', 'b', 'a', ' ', '1', '2', '3', 'R'};
    EXPECT_EQ(first, expected);
    // The mark of the last record: 31 * 11 + 10 = 351.
    EXPECT_EQ(bytes[351], 'X');

    // Ten characters with no terminator in the file still read as a terminated name.
    write_bytes(path("2026/03/STREDIS.DAT"), bytes);
    mark_table();
    EXPECT_EQ(read_stredis_file(), 1);
    EXPECT_STREQ(centre_table[1].name, "Vyroba 123");
    // In the file the mark 'R' follows the tenth character directly, so a zero here shows that it
    // did not run into the name.
    EXPECT_EQ(centre_table[1].name[10], 0);
    EXPECT_EQ(centre_table[1].name[11], 0);
    EXPECT_EQ(centre_table[31].existence, 'X');
}

TEST_F(CentreFileTest, TheSourceChoosesProgramRegisterOrMonthCopy) {
    centre_entry t[kCentreCount];
    for (int c = 1; c <= kCentreCount; ++c) set_centre(t, c, "", 'R');
    set_centre(t, 1, "Program", 'Z');
    // The two registers differ only in the name of centre 1, which therefore tells which file was
    // loaded.
    write_bytes(path("STREDIS.DAT"), encode_stredis_file(t));
    set_centre(t, 1, "Mesic", 'Z');
    write_bytes(path("2026/03/stredis.dat"), encode_stredis_file(t));  // names resolve in any case

    data_source = kSourceProgramDir;
    EXPECT_EQ(read_stredis_file(), 1);
    EXPECT_STREQ(centre_table[0].name, "Program");
    data_source = kSourceClosing;  // any value but -1 is the month copy
    EXPECT_EQ(read_stredis_file(), 1);
    EXPECT_STREQ(centre_table[0].name, "Mesic");
    EXPECT_TRUE(boxes.empty());
}

// A missing register returns -1 just as a damaged one does, but it clears the table to empty names
// marked 'R' and raises no box.
TEST_F(CentreFileTest, MissingRegisterGivesEmptyUnusedCentresSilently) {
    const struct {
        const char* what;
        int source, month_index;
    } cases[] = {
        {"no month copy", 55, 0},
        {"no program register", -1, 0},
        {"no month selected", 55, -1},
    };
    write_bytes(path("STREDIS.DAT"), numbered_register());
    plat::file_delete("STREDIS.DAT");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data_source = static_cast<std::int16_t>(c.source);
        selected_month_index = static_cast<std::int16_t>(c.month_index);
        // Marked again for each case, since otherwise the blank table left by the case before
        // would satisfy the checks.
        mark_table();
        EXPECT_EQ(read_stredis_file(), -1);
        for (int i = 0; i < kCentreCount; ++i) {
            EXPECT_STREQ(centre_table[i].name, "");
            EXPECT_EQ(centre_table[i].existence, 'R');
        }
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(CentreFileTest, ShortOrUnopenableRegisterKeepsTheRecordsReadBefore) {
    const std::vector<std::uint8_t> full = numbered_register();
    const char* const damaged[] = {"   JE NARUSENY.", "  STLACTE LIB. KLAVESU", "STREDIS64"};
    const char* const unopenable[] = {"   NEEXISTUJE.", "ASI MALO MISTA NA DISKU.", "STREDIS52"};
    const struct {
        std::size_t size;
        bool open_fails;
        const char* const* box;  // text2, text3, func
        // Whole records that fit in the size: 200 / 11 gives 18, with two bytes over. At 351 bytes
        // the last record has its full name but no mark, so it does not count and entry 32 stays
        // "old".
        int loaded;
    } cases[] = {
        {200, false, damaged, 18}, {0, false, damaged, 0},      {11, false, damaged, 1},
        {351, false, damaged, 31}, {352, true, unopenable, 0},  // the table stays as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.open_fails ? " cannot be opened" : ""));
        // Exactly one box is expected per case, so those of the previous pass must go first.
        boxes.clear();
        plat::fault_reset();
        write_bytes(path("2026/03/STREDIS.DAT"), std::vector<std::uint8_t>(full.begin(), full.begin() + c.size));
        if (c.open_fails) plat::fault_fail_open("2026\\03\\stredis.dat");
        mark_table();
        EXPECT_EQ(read_stredis_file(), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "SOUBOR EVIDENCE STREDISK");
        EXPECT_EQ(boxes[0].text2, c.box[0]);
        EXPECT_EQ(boxes[0].text3, c.box[1]);
        EXPECT_EQ(boxes[0].func, c.box[2]);
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        for (int i = 0; i < kCentreCount; ++i) {
            SCOPED_TRACE(i);
            if (i < c.loaded) {
                EXPECT_EQ(centre_table[i].name, "Centre " + std::to_string(i + 1));
                EXPECT_EQ(centre_table[i].existence, (i + 1) % 3 == 0 ? 'R' : 'Z');
            } else {
                EXPECT_STREQ(centre_table[i].name, "old");
                EXPECT_EQ(centre_table[i].existence, 'Q');
            }
        }
    }
    // The last case made this same file fail to open, which must not reach the read below.
    plat::fault_reset();
    // Bytes behind the 32nd record are not looked at.
    std::vector<std::uint8_t> longer = full;
    longer.insert(longer.end(), 5, 'x');
    write_bytes(path("2026/03/STREDIS.DAT"), longer);
    boxes.clear();
    EXPECT_EQ(read_stredis_file(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(centre_table[31].name, "Centre 32");
}

}  // namespace
