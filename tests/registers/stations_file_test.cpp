// Station register: the 17 x 34 byte layout, the fall-back to the defaults
// as a whole, and the choice between the program directory and the month copy.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "registers/stations.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::write_bytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Station s named "Terminal <s+1>" with address "1<s%10>" and flags 'R', 'A'
// (in use), 'V'; station 0 has a name of the full 29 characters, station 3
// is not in use, station 16 has the address "99" and odd flags.
Bytes hand_stanov() {
    // Writes 17 records of 29 + 2 + 3 = 34 bytes: name, address and three flags, with no header.
    Bytes b;
    for (int s = 0; s < 17; ++s) {
        std::string name = s == 0 ? "Vratnice hlavni vchod - sever" : "Terminal " + std::to_string(s + 1);
        // Zeros fill the name up to 29 bytes. Station 0's name has exactly 29 characters, so its
        // record holds no terminator.
        for (int i = 0; i < 29; ++i) b.push_back(i < static_cast<int>(name.size()) ? static_cast<std::uint8_t>(name[i]) : 0);
        if (s == 16) {
            b.push_back('9');
            b.push_back('9');
            b.push_back('X');
            b.push_back('Y');
            b.push_back('Z');
        } else {
            b.push_back('1');
            // The remainder keeps the address to two characters: station 5 gets "15" and station
            // 12 gets "12".
            b.push_back(static_cast<std::uint8_t>('0' + s % 10));
            b.push_back('R');
            b.push_back(s == 3 ? 'R' : 'A');
            b.push_back('V');
        }
    }
    return b;
}

// Starts each test with empty stations, the program directory as the source and no period, and
// resets the source and the period afterwards, because they are globals shared with other tests.
class StationsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        for (auto& s : station_table) s = station_entry{};
        data_source = kSourceProgramDir;
        ::select_period(0, 0, current_centre);
    }
    void TearDown() override {
        data_source = kSourceProgramDir;
        ::select_period(0, 0, current_centre);
        ProgramDirTest::TearDown();
    }
    // The default station has a name of 29 blanks, address "00" and existence 'R', which means not
    // in use. All the stations are compared, so one left over from a file is found.
    void expect_defaults() {
        for (int s = 0; s < kStationCount; ++s) {
            EXPECT_EQ(std::string(station_table[s].name), std::string(29, ' ')) << s;
            EXPECT_STREQ(station_table[s].address, "00") << s;
            EXPECT_EQ(station_table[s].flag1, 'R') << s;
            EXPECT_EQ(station_table[s].existence, 'R') << s;
            EXPECT_EQ(station_table[s].flag3, 'V') << s;
        }
    }
};

}  // namespace

TEST_F(StationsTest, FixtureLoadsEveryFieldAndEncodesBackByteForByte) {
    const Bytes file = hand_stanov();
    // 17 stations of 34 bytes give 578.
    ASSERT_EQ(file.size(), 578u);
    write_bytes(path("STANOV.DAT"), file);

    EXPECT_EQ(read_stanov_file(), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(station_table[0].name, "Vratnice hlavni vchod - sever");
    EXPECT_STREQ(station_table[0].address, "10");
    EXPECT_STREQ(station_table[5].name, "Terminal 6");
    EXPECT_STREQ(station_table[5].address, "15");
    EXPECT_EQ(station_table[3].existence, 'R');
    EXPECT_EQ(station_table[4].existence, 'A');
    EXPECT_STREQ(station_table[16].address, "99");
    EXPECT_EQ(station_table[16].flag1, 'X');
    EXPECT_EQ(station_table[16].existence, 'Y');
    EXPECT_EQ(station_table[16].flag3, 'Z');

    // Encoding the loaded table must restore the zero padding, and the full-width name without its
    // terminator in memory.
    EXPECT_EQ(encode_stanov_file(station_table), file);
}

// Unlike the code register, a short station file keeps none of its complete records: the whole
// table goes back to the defaults.
TEST_F(StationsTest, MissingOrShortRegisterGivesTheDefaultsAsAWhole) {
    // Missing: silent.
    EXPECT_EQ(read_stanov_file(), -1);
    EXPECT_TRUE(boxes.empty());
    expect_defaults();

    const Bytes full = hand_stanov();
    // One byte short, exactly 16 of the 17 stations, a piece of the first one and an empty file.
    for (std::size_t size : {577u, 34u * 16u, 10u, 0u}) {
        SCOPED_TRACE(size);
        boxes.clear();
        write_bytes(path("STANOV.DAT"), full);
        // A complete load first fills the table with real stations, so the defaults found
        // afterwards must come from the short read and not from the round before.
        ASSERT_EQ(read_stanov_file(), 1);
        write_bytes(path("STANOV.DAT"), Bytes(full.begin(), full.begin() + static_cast<long>(size)));
        EXPECT_EQ(read_stanov_file(), -1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "SOUBOR EVIDENCE STANIC");
        EXPECT_EQ(boxes[0].text2, "   JE NARUSENY.");
        EXPECT_EQ(boxes[0].text3, " STLACTE LIB. KLAVESU");
        EXPECT_EQ(boxes[0].func, "STANOV68");
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        expect_defaults();  // even the stations read before the damage
    }
}

// The month copy starts with 'M' and the program's register with 'V', so one letter shows which
// was read.
TEST_F(StationsTest, DataSourceChoosesProgramDirectoryOrMonthCopy) {
    Bytes month = hand_stanov();
    month[0] = 'M';
    write_bytes(path("STANOV.DAT"), hand_stanov());
    std::filesystem::create_directories(path("2025/03"));
    std::filesystem::create_directories(path("2025/04"));
    write_bytes(path("2025/03/STANOV.DAT"), month);
    // Builds the period by hand: one year and two months, picked by index. Index 0 is March, which
    // has a copy, and index 1 is April, whose directory is empty.
    year_list[0] = 2025;
    year_count = 1;
    selected_year_index = 0;
    month_list[0] = 3;
    month_list[1] = 4;
    month_count = 2;

    data_source = kSourceMonth;
    selected_month_index = 0;
    EXPECT_EQ(read_stanov_file(), 1);
    EXPECT_EQ(station_table[0].name[0], 'M');
    data_source = kSourceProgramDir;
    EXPECT_EQ(read_stanov_file(), 1);
    EXPECT_EQ(station_table[0].name[0], 'V');
    data_source = kSourceMonth;
    selected_month_index = 1;  // April has no copy
    EXPECT_EQ(read_stanov_file(), -1);
    // An index of -1 selects no month. The result is the same as for a month without a copy:
    // defaults and no box.
    selected_month_index = -1;  // no month: no month directory
    EXPECT_EQ(read_stanov_file(), -1);
    EXPECT_TRUE(boxes.empty());
    // The last two loads failed after a good one, so the table must no longer show the stations of
    // the program's register.
    expect_defaults();
}

TEST_F(StationsTest, DemoRegisterAndItsMonthCopiesLoad) {
    generate();
    EXPECT_EQ(read_stanov_file(), 1);
    // In the generated data station 1 is in use and station 11 is not.
    EXPECT_NE(station_table[0].existence, 'R');
    EXPECT_EQ(station_table[10].existence, 'R');
    // December 2026 must have its own copy. Without one, the load below would return -1.
    select_period(2026, 12, current_centre);
    data_source = kSourceMonth;
    EXPECT_EQ(read_stanov_file(), 1);
    EXPECT_TRUE(boxes.empty());
}
