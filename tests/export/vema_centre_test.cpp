// The VEMA centre file: sections joined from the per-worker files in their
// order, the files taken by the pattern, the markers of the split and the
// durable write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "export/vema_centre.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/workers.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;

namespace {

// Runs the centre file builder on small hand-made inputs and compares the bytes it leaves on disk.
// The fixture selects a year, month and centre and makes the directories; a test then lays hidden
// worker files, calls build_vema_csv() and reads the result back. The selection is global state
// shared by the helpers and the builder, so it has to be set before a file is laid or read. Path
// forming and section splitting are also checked alone, without the fixture. Failures are provoked
// by the fault switches of plat, and the error boxes they cause are collected by an observer.
const std::string B = "\r\n\r\n";
const std::string kHeads = "*f60" + B + "*f64" + B + "*f50" + B + "*f13" + B;

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

class VemaCentre : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        select(2026, 3, 3);
    }
    void select(int year, int month, int centre) {
        // month_directory() takes no arguments and follows the selection, so the period is set
        // first. The year's directory is made before the month's because it is the parent.
        select_period(year, month, centre);
        plat::make_directory(std::to_string(year));
        plat::make_directory(month_directory());
    }
    // A per-worker file, hidden as the evaluation writes it.
    void worker_file(const std::string& name, const std::string& text) {
        plat::make_directory(month_directory() + "\\vema");
        // ASSERT_EQ leaves only this helper: after a failed write the test is marked failed, but
        // its body runs on.
        ASSERT_EQ(plat::replace_file(month_directory() + "\\vema\\" + name, bytes(text), plat::ATTR_HIDDEN), 1);
    }
    std::string centre_file() {
        std::vector<std::uint8_t> b;
        // Checking the result separates a file that exists and is empty from one that cannot be
        // read; both would give an empty string here.
        EXPECT_TRUE(plat::read_whole_file(vema_centre_file_path_of(selected_year(), selected_month(), current_centre), b));
        return std::string(b.begin(), b.end());
    }
    // No section temporaries stay in the month directory.
    void expect_no_temporaries() {
        for (const char* t : {"vemaf60.dat", "vemaf64.dat", "vemaf13.dat", "vemaf50.dat"})
            EXPECT_FALSE(plat::file_exists(month_directory() + "\\" + t)) << t;
    }
};

// Month and centre are padded to two digits, so the pattern of centre 3 starts with vm03 and does
// not pick up vm13. The four question marks also have to match shorter tails, as in vm031.dat and
// vm03499.dat.
TEST(VemaCentrePaths, FourForms) {
    struct Case {
        int month, centre;
        const char* file;
        const char* pattern;
    } cases[] = {
        {3, 3, "2026\\03\\vema03.csv", "2026\\03\\vema\\vm03????.dat"},
        {3, 12, "2026\\03\\vema12.csv", "2026\\03\\vema\\vm12????.dat"},
        {11, 7, "2026\\11\\vema07.csv", "2026\\11\\vema\\vm07????.dat"},
        {12, 32, "2026\\12\\vema32.csv", "2026\\12\\vema\\vm32????.dat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vema_centre_file_path_of(2026, c.month, c.centre), c.file);
        EXPECT_EQ(vema_worker_pattern_of(2026, c.month, c.centre), c.pattern);
    }
}

TEST(VemaCentreSplit, MarkersAndStrayBytes) {
    struct Case {
        const char* what;
        std::string in;
        // The initialisers fill f60, f64, f13, f50 in that order, which is not the order of the
        // joined file, where *f50 comes before *f13.
        VemaSections want;
    } cases[] = {
        {"lines before the first head are dropped", "junk*f60\r\n*f60" + B + "a\r\n", {"a\r\n", "", "", ""}},
        {"sections in any order", "*f13" + B + "c\r\n*f64" + B + "b\r\n*f50" + B + "d\r\n*f60" + B + "a\r\n",
         {"a\r\n", "b\r\n", "c\r\n", "d\r\n"}},
        {"a star inside a name is copied", "*f60" + B + "1,\"KONEC\xCD\xDD*A STANISLAV\",3\r\n",
         {"1,\"KONEC\xCD\xDD*A STANISLAV\",3\r\n", "", "", ""}},
        {"a head's letters inside a line are no head", "*f60" + B + "1,\"X*f64\",3\r\n",
         {"1,\"X*f64\",3\r\n", "", "", ""}},
        {"a line that only starts like a head is copied", "*f60" + B + "*f64x\r\n*f13 \r\n",
         {"*f64x\r\n*f13 \r\n", "", "", ""}},
        {"another star line is copied, the section stays", "*f60" + B + "*xyz\r\n", {"*xyz\r\n", "", "", ""}},
        {"a cut-off head at the end is copied", "*f64" + B + "x\r\n*f6", {"", "x\r\n*f6", "", ""}},
        {"a section head with one line break", "*f60\r\nb\r\n", {"b\r\n", "", "", ""}},
        {"a section head at the end of the file", "*f13" + B + "c\r\n*f60", {"", "", "c\r\n", ""}},
    };
    // A head counts only when it starts a line and fills it: *f64x, *f13 with a trailing space and
    // the cut-off *f6 are copied as data. One blank line after a head is swallowed if present, so
    // *f60 followed by a single line break still yields its first data line.
    for (const Case& c : cases) {
        VemaSections got;
        split_vema_sections(bytes(c.in), got);
        EXPECT_EQ(got.f60, c.want.f60) << c.what;
        EXPECT_EQ(got.f64, c.want.f64) << c.what;
        EXPECT_EQ(got.f13, c.want.f13) << c.what;
        EXPECT_EQ(got.f50, c.want.f50) << c.what;
    }
}

// With no matching worker file the centre file is still made, but with zero bytes and without the
// four heads. The file vm041.dat has content, yet it belongs to centre 4 while centre 3 is
// selected.
TEST_F(VemaCentre, NoWorkerFileGivesAnEmptyFile) {
    build_vema_csv();  // no "vema" directory at all
    EXPECT_EQ(centre_file(), "");
    plat::make_directory("2026\\03\\vema");
    worker_file("vm041.dat", "*f64" + B + "*f60" + B + "4,0,3,71,0326,0,,1.00,,,,,\"A B\",4\r\n*f13" + B);
    build_vema_csv();  // only another centre's file
    EXPECT_EQ(centre_file(), "");
    expect_no_temporaries();
}

// One matching file is enough to bring out the heads, even with no data lines. The *f50 head
// appears although the worker's file has none, and the order changes from 64, 60, 13 to 60, 64,
// 50, 13.
TEST_F(VemaCentre, OneWorkerWithOnlyTheHeads) {
    worker_file("vm031.dat", "*f64" + B + "*f60" + B + "*f13" + B);
    build_vema_csv();
    EXPECT_EQ(centre_file(), kHeads);
    // Four heads of 4 characters with two line breaks of 2 bytes: 4 * (4 + 4) = 32.
    EXPECT_EQ(centre_file().size(), 32u);
    int attr = plat::file_attributes("2026\\03\\vema03.csv");
    // The worker files are hidden, but the joined file must not inherit that attribute.
    EXPECT_EQ(attr & plat::ATTR_HIDDEN, 0);
    expect_no_temporaries();
}

// Lines are grouped by section first and by file second: A60, B60, C60 come together, then the
// *f64 lines of the first two files. B50 stands last in its own file but moves ahead of A13. The X
// lines fail the pattern by their centre, the Y line by its extension.
TEST_F(VemaCentre, LinesGroupedBySectionInFileOrder) {
    worker_file("vm031.dat", "*f64" + B + "A64a\r\nA64b\r\n*f60" + B + "A60\r\n*f13" + B + "A13\r\n");
    worker_file("vm032.dat", "*f64" + B + "B64\r\n*f60" + B + "B60\r\n*f13" + B + "*f50" + B + "B50\r\n");
    worker_file("vm03499.dat", "*f64" + B + "*f60" + B + "C60\r\n*f13" + B);
    worker_file("vm13.dat", "*f64" + B + "X\r\n*f60" + B + "X\r\n*f13" + B);  // centre 13
    worker_file("vm031.txt", "*f60" + B + "Y\r\n");
    build_vema_csv();
    EXPECT_EQ(centre_file(), "*f60" + B + "A60\r\nB60\r\nC60\r\n" + "*f64" + B + "A64a\r\nA64b\r\nB64\r\n" + "*f50" + B +
                                 "B50\r\n" + "*f13" + B + "A13\r\n");
    expect_no_temporaries();
}

TEST_F(VemaCentre, LateMonthAndTwoDigitCentre) {
    // SetUp has selected March 2026 already; this second selection makes its own directories, so
    // the builder must follow the current one.
    select(2025, 12, 12);
    worker_file("vm121.dat", "*f64" + B + "*f60" + B + "L\r\n*f13" + B);
    build_vema_csv();
    EXPECT_TRUE(plat::file_exists("2025\\12\\vema12.csv"));
    EXPECT_EQ(centre_file(), "*f60" + B + "L\r\n*f64" + B + "*f50" + B + "*f13" + B);
    expect_no_temporaries();
}

// The older file is laid in upper case, so the test also covers finding it under another spelling.
TEST_F(VemaCentre, ExistingFileReplacedOrRemovedWhenTheWriteFails) {
    ASSERT_EQ(plat::replace_file("2026\\03\\VEMA03.CSV", bytes("old contents of the centre file"), plat::ATTR_NORMAL), 1);
    worker_file("vm031.dat", "*f64" + B + "*f60" + B + "N\r\n*f13" + B);
    // A centre file that cannot be written is reported, and the older one
    // does not stay to pass for this month's.
    std::vector<ErrorBoxShown> boxes;
    // The observer holds a reference to the local vector. It is removed before the ASSERT below,
    // which could leave the function and end the vector's life.
    set_error_box_observer([&](const ErrorBoxShown& b) { boxes.push_back(b); });
    // Set after the worker file is on disk, so the limit strikes the build alone. The joined text
    // is 8 + 3 + 3 * 8 = 35 bytes and cannot fit in 10.
    plat::fault_limit_bytes(10);
    build_vema_csv();
    set_error_box_observer(nullptr);
    EXPECT_FALSE(plat::file_exists("2026\\03\\VEMA03.CSV"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "build_vema_csv()");
    EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
    EXPECT_EQ(boxes[0].text2, "vema03.csv");
    EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
    plat::fault_reset();
    build_vema_csv();
    EXPECT_EQ(centre_file(), "*f60" + B + "N\r\n*f64" + B + "*f50" + B + "*f13" + B);
    // The file keeps the one name it had; no second spelling appears.
    EXPECT_EQ(plat::find_files("2026\\03\\vema03.csv", plat::ATTR_HIDDEN).size(), 1u);
}

// A worker's file that cannot be opened is named in a box with the worker
// left out of the centre file; the search goes on and the other workers'
// lines are joined.
TEST_F(VemaCentre, FileThatCannotBeOpenedIsReportedWithTheWorkerLeftOut) {
    worker_count = 3;
    for (int i = 0; i < 3; ++i) worker_table[i] = worker_entry{};
    worker_table[1].personal_number = 110045;
    std::strcpy(worker_table[1].surname, "KONECNY");
    std::strcpy(worker_table[1].first_name, "PETR");
    const struct {
        const char* file;
        // The number in the file name is the table position plus one: vm032.dat leads to
        // worker_table[1], KONECNY. The number 12 leads to index 11, beyond the three workers, so
        // the box gives the position instead of a name.
        const char* left_out;
    } cases[] = {
        {"vm032.dat", "VE vema03.csv CHYBI: 110045 KONECNY PETR"},
        {"vm0312.dat", "VE vema03.csv CHYBI: PORADI 12"},  // a position that holds no worker now
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<ErrorBoxShown> boxes;
        set_error_box_observer([&](const ErrorBoxShown& b) { boxes.push_back(b); });
        worker_file("vm031.dat", "*f64" + B + "*f60" + B + "first\r\n*f13" + B);
        worker_file(c.file, "*f64" + B + "*f60" + B + "second\r\n*f13" + B);
        worker_file("vm033.dat", "*f64" + B + "*f60" + B + "third\r\n*f13" + B);
        // Armed after the three files are written, and reset before the centre file is read back,
        // so that only the build meets the refused open.
        plat::fault_fail_open(std::string("2026\\03\\vema\\") + c.file);
        build_vema_csv();
        plat::fault_reset();
        set_error_box_observer(nullptr);
        const std::string got = centre_file();
        EXPECT_NE(got.find("first\r\n"), std::string::npos);
        EXPECT_NE(got.find("third\r\n"), std::string::npos);
        EXPECT_EQ(got.find("second"), std::string::npos);
        // The 14 bytes are "first" and "third", 5 letters and a line break each; nothing of the
        // skipped file gets in, not even an extra head.
        EXPECT_EQ(got.size(), kHeads.size() + 14);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "VEMACSV77");
        EXPECT_EQ(boxes[0].text1, "CHYBA OTEVRENI SOUBORU");
        EXPECT_EQ(boxes[0].text2, std::string("   vema\\") + c.file);
        EXPECT_EQ(boxes[0].text3, c.left_out);
        // The file has to go before the next round. Left behind, vm032.dat would open normally
        // there and bring its "second" line into the result.
        ASSERT_EQ(plat::file_delete(std::string("2026\\03\\vema\\") + c.file), 0);
    }
}

TEST_F(VemaCentre, NoMonthWritesNothing) {
    // An index of -1 stands for no selected month. The directory 2026\03 exists from SetUp, so the
    // search below looks in a real place and includes hidden files.
    selected_month_index = -1;
    build_vema_csv();
    EXPECT_TRUE(plat::find_files("2026\\03\\*.csv", plat::ATTR_HIDDEN).empty());
}

}  // namespace
