// The worker's VEMA file: its sections, runs and totals byte for byte, the
// name and number fields, the file name and its durable rewrite.
#include "export/vema.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "evaluation/evaluation.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "screens/month/record_editor.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// Checks the text written for one worker, the file that carries it, and the evaluation that
// triggers the writing. The fixture fills the global tables with one worker at position 0, and
// tests lay arrival and departure pairs into month_records and set the month balance. They then
// compare either vema_worker_file_text() or the file written by write_vema_worker_file() with
// literal bytes. Records, sums, worker entry and selected period are shared globals, so a test
// that runs several cases resets what the previous case could leave behind. The later tests cover
// file naming, replacement and failed writes.
constexpr int ARR = 1;     // arrival
constexpr int OTHER = 4;   // a departure the export does not know
constexpr int HEADS = 24;  // "*f64", "*f60", "*f13", each with CR LF CR LF

// The three heads are present even with no data. A *f50 head is added only for a balance above
// zero. Since a head takes 8 bytes, kEmpty.substr(8) is the rest of the file after the *f64 head,
// used where that section has lines of its own.
const std::string kEmpty = "*f64\r\n\r\n*f60\r\n\r\n*f13\r\n\r\n";

// One arrival and the departure after it: the departure's code is the
// absence the arrival's minutes belong to.
struct Pair {
    int day;
    int code;
    int worked = 0;
    int excused = 0;
    // Selects which of the three shift lengths applies; the half-shift case also passes 0 and 7,
    // which name none of them.
    int shift = 1;
};

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

void set_name(char* field, std::size_t size, const char* value) {
    // Clearing the field first removes the tail of a longer earlier name, and copying at most size
    // - 1 bytes keeps a terminating zero.
    std::memset(field, 0, size);
    std::memcpy(field, value, std::min(std::strlen(value), size - 1));
}

class VemaWorkerFile : public ProgramDirTest {
protected:
    static constexpr std::int16_t W = 0;

    void SetUp() override {
        ProgramDirTest::SetUp();
        for (code_entry& c : code_table_copy) c = code_entry{};
        // The table is indexed by code - 1. Code 1 is marked 'P' and codes 2 to 20 'O', so the
        // arrival and departure codes laid by the tests are known to the evaluation.
        code_table_copy[ARR - 1].kind = 'P';
        for (int c = 2; c <= 20; ++c) code_table_copy[c - 1].kind = 'O';
        for (sx_entry& r : month_records) r = empty_sx_entry();
        worker_table[W] = empty_worker_entry(1);
        worker_table[W].personal_number = 123456;
        set_name(worker_table[W].surname, sizeof worker_table[W].surname, "NOVAK");
        set_name(worker_table[W].first_name, sizeof worker_table[W].first_name, "JAN");
        worker_table[W].centre = 3;
        worker_count = 1;
        worker_settings[W] = default_worker_settings();
        // Three different lengths make the half-shift limit tell which shift was used: 241 minutes
        // exceed half of the first shift, but not half of the third.
        worker_settings[W].shift_len1 = 480;  // half a shift: 240
        worker_settings[W].shift_len2 = 300;  // 150
        worker_settings[W].shift_len3 = 600;  // 300
        worker_sums[W] = sums_entry{};
        // The selection comes before the directories only by habit of this fixture; the paths
        // below are literal and have to name the same month, or the writer finds no month
        // directory.
        select(2026, 3, 3);
        plat::make_directory("2026");
        plat::make_directory("2026\\03");
    }

    static void select(int year, int month, int centre) {
        select_period(year, month, centre);
    }

    // Lays the pairs from record `at` on.
    static void lay(const std::vector<Pair>& pairs, int at = 0) {
        for (const Pair& p : pairs) {
            // A pair takes two neighbouring records, so n pairs fill 2 * n of them from the start
            // index. Records beyond that keep their content, which is why a shorter list needs the
            // block emptied first.
            sx_entry& a = month_records[at++];
            a.day = static_cast<std::uint8_t>(p.day);
            a.code = ARR;
            // Minutes go on the arrival, while the departure that follows carries the code they
            // are counted under. The runs take the worked minutes, the month totals the excused
            // ones.
            a.worked = static_cast<std::int16_t>(p.worked);
            a.excused = static_cast<std::int16_t>(p.excused);
            a.shift = static_cast<std::int16_t>(p.shift);
            sx_entry& d = month_records[at++];
            d.day = static_cast<std::uint8_t>(p.day);
            d.code = static_cast<std::uint8_t>(p.code);
        }
    }

    static std::string file_text() { return text(read_bytes(plat::host_path(vema_worker_file_path(W)))); }
};

// The tail of every line of the default worker.
const std::string N = ",\"NOVAK JAN\",3\r\n";

// Pins the whole file for small sets of days. Codes 2 and 3 give *f64 lines marked 100 and 108,
// code 5 and the month totals go to *f60, code 11 to *f13 and the balance to *f50. Lines follow
// the code order within a section, so a code 2 day on the 5th precedes a code 3 run from the 1st.
TEST_F(VemaWorkerFile, SectionsByteForByte) {
    struct Case {
        const char* what;
        std::vector<Pair> pairs;
        // Balance in minutes, printed as hours and minutes: 65 becomes 1.05. Zero and negative
        // values leave out both the line and the *f50 head.
        int balance;
        // Code 7 is summed with its sign, so 60 and -60 cancel and give no line. The other totals
        // add absolute values record by record: -30 and 45 under code 8 make 75 minutes, 1.15, not
        // 0.15. The code 5 flag is 1 only above half the shift: 241 against 240 gives 1, exactly
        // 240 gives 0.
        std::string want;
    } cases[] = {
        {"nothing to report", {{2, OTHER, 480}, {3, OTHER, 450}}, 0, kEmpty},
        {"days without minutes join the run of the day with minutes",
         {{3, 2, 480}, {4, 2, 0}, {5, 2, 0}, {6, OTHER, 480}},
         0,
         "*f64\r\n\r\n123456,0,0303,0503,100,8.00,0,0,0,0,,0" + N + "*f60\r\n\r\n*f13\r\n\r\n"},
        {"days with minutes each start a run",
         {{3, 2, 480}, {4, 2, 465}},
         0,
         "*f64\r\n\r\n123456,0,0303,0303,100,8.00,0,0,0,0,,0" + N + "123456,0,0403,0403,100,7.45,0,0,0,0,,0" + N +
             kEmpty.substr(8)},
        {"a run opened without minutes keeps 0.00, a day with minutes starts the next",
         {{9, 2, 0}, {10, 2, 0}, {11, 2, 65}},
         0,
         "*f64\r\n\r\n123456,0,0903,1003,100,0.00,0,0,0,0,,0" + N + "123456,0,1103,1103,100,1.05,0,0,0,0,,0" + N +
             kEmpty.substr(8)},
        {"code 2 before code 3 whatever the order of the days",
         {{1, 3, 240}, {2, 3, 0}, {5, 2, 480}},
         0,
         "*f64\r\n\r\n123456,0,0503,0503,100,8.00,0,0,0,0,,0" + N + "123456,0,0103,0203,108,4.00,0,0,0,0,,0" + N +
             kEmpty.substr(8)},
        {"code 5 with the half-shift flag by the run's shift",
         {{2, 5, 241, 0, 1}, {3, 5, 240, 0, 1}, {4, 5, 151, 0, 2}, {5, 5, 241, 0, 7}, {6, 5, 240, 0, 0},
          {7, 5, 300, 0, 3}, {8, 5, 301, 0, 3}},
         0,
         "*f64\r\n\r\n*f60\r\n\r\n"
         "123456,0,4,0203,0203,1,0,,,,," + N.substr(1) +
             "123456,0,4,0303,0303,0,0,,,,," + N.substr(1) + "123456,0,4,0403,0403,1,0,,,,," + N.substr(1) +
             "123456,0,4,0503,0503,1,0,,,,," + N.substr(1) + "123456,0,4,0603,0603,0,0,,,,," + N.substr(1) +
             "123456,0,4,0703,0703,0,0,,,,," + N.substr(1) + "123456,0,4,0803,0803,1,0,,,,," + N.substr(1) +
             "*f13\r\n\r\n"},
        {"month totals in the order 7, 8, 12, 6, 13; code 7 signed, the others absolute",
         {{2, 13, 0, 30}, {3, 6, 0, -45}, {4, 12, 0, 60}, {5, 8, 0, -30}, {6, 8, 0, 45}, {7, 7, 0, -90}},
         0,
         "*f64\r\n\r\n*f60\r\n\r\n"
         "123456,0,3,71,0326,0,,-1.30,,,," + N +
             "123456,0,3,46,0326,0,,1.15,,,," + N + "123456,0,3,76,0326,0,,1.00,,,," + N +
             "123456,0,3,77,0326,0,,0.45,,,," + N + "123456,0,3,75,0326,0,,0.30,,,," + N + "*f13\r\n\r\n"},
        {"totals of zero give no line", {{2, 7, 0, 60}, {3, 7, 0, -60}, {4, 8, 0, 0}}, 0, kEmpty},
        {"code 11: 75 minutes close the run and open none, 30 minutes open a new one",
         {{1, 11, 0}, {2, 11, 0}, {3, 11, 75}, {4, 11, 0}, {5, 11, 30}, {6, 11, 0}, {7, 11, -5}, {8, 11, 0}, {9, 11, 60}, {10, 11, 0}},
         0,
         kEmpty + "123456,010326,020326,50,,,0,,,," + N.substr(1) + "123456,040326,040326,50,,,0,,,," +
             N.substr(1) + "123456,050326,060326,50,,,0,,,," + N.substr(1) + "123456,080326,080326,50,,,0,,,," +
             N.substr(1) + "123456,100326,100326,50,,,0,,,," + N.substr(1)},
        {"code 11: 59 minutes are less than an hour and open a run, 60 minutes open none",
         {{1, 11, 59}, {2, 11, 0}, {3, 11, 60}},
         0,
         kEmpty + "123456,010326,020326,50,,,0,,,," + N.substr(1)},
        {"balance above zero", {}, 65, kEmpty + "*f50\r\n\r\n123456,0,0326,3,1.05,0.00,,,,,,,1,0.00,," + N.substr(1)},
        {"balance of zero", {}, 0, kEmpty},
        {"balance below zero", {}, -30, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases differ in length, so pairs left from a longer case would be read as days of
        // this one.
        for (sx_entry& r : month_records) r = empty_sx_entry();
        lay(c.pairs);
        worker_sums[W].balance = static_cast<std::int16_t>(c.balance);
        // Goes through the real file instead of the text function alone, so a change of bytes on
        // the way to disk would show as well.
        write_vema_worker_file(W);
        EXPECT_EQ(file_text(), c.want);
    }
}

// A run is closed by the end of the records as well as by a later day. Four pairs take eight
// records, so starting at kMonthRecords - 8 puts the last departure exactly on the last record.
TEST_F(VemaWorkerFile, RunsAtTheEndOfTheBlock) {
    // Days 28 to 31 in the last eight records; the last record's departure
    // ends the run with the scan.
    lay({{28, 2, 480}, {29, 2, 0}, {30, 2, 0}, {31, 2, 0}}, kMonthRecords - 8);
    EXPECT_EQ(vema_worker_file_text(W),
              "*f64\r\n\r\n123456,0,2803,3103,100,8.00,0,0,0,0,,0" + N + kEmpty.substr(8));

    // An arrival on the last record is followed by no code.
    for (sx_entry& r : month_records) r = empty_sx_entry();
    // The code of an arrival is read from the record after it. Here that would lie past the end of
    // the block, so the 480 minutes must be dropped without reading on.
    month_records[kMonthRecords - 1].code = ARR;
    month_records[kMonthRecords - 1].day = 31;
    month_records[kMonthRecords - 1].worked = 480;
    EXPECT_EQ(vema_worker_file_text(W), kEmpty);
}

// Records 0 and 1 hold day 3, records 2 to 4 the disturbances, records 5 and 6 day 5 with zero
// minutes. The run must still reach from 0303 to 0503 with the 8.00 of its first day.
TEST_F(VemaWorkerFile, OnlyArrivalsOpenExtendOrCloseARun) {
    // A stray departure and an empty record between the days pass over; a
    // code that reads as no code (0, or outside the table) is no arrival.
    lay({{3, 2, 480}});
    month_records[2].day = 3;
    month_records[2].code = OTHER;  // departure without its arrival
    month_records[3].day = 4;
    month_records[3].code = 200;  // damaged code byte
    month_records[4].day = 4;
    month_records[4].code = 2;
    lay({{5, 2, 0}}, 5);
    EXPECT_EQ(vema_worker_file_text(W),
              "*f64\r\n\r\n123456,0,0303,0503,100,8.00,0,0,0,0,,0" + N + kEmpty.substr(8));
}

TEST_F(VemaWorkerFile, NamesAndNumbers) {
    struct Case {
        // Full 32-bit range. The smallest value is written as -2147483647 - 1 in the cases because
        // 2147483648 does not fit an int, so negating it would give a wider type that the braces
        // refuse to narrow.
        std::int32_t number;
        // A name is cut at its first space: VAN DER BERG with ANNA MARIE becomes VAN ANNA, and a
        // field of spaces becomes empty. The space between the two names stays even when the first
        // name is empty. Names of 16 and 12 characters come through whole.
        const char* surname;
        const char* first_name;
        int centre;
        std::string want;
    } cases[] = {
        {32768, "NOVAK", "JAN", 3, "32768,0,0326,3,1.00,0.00,,,,,,,1,0.00,,\"NOVAK JAN\",3\r\n"},
        {2147483647, "ABCDEFGHIJKLMNOP", "QRSTUVWXYZAB", 32,
         "2147483647,0,0326,3,1.00,0.00,,,,,,,1,0.00,,\"ABCDEFGHIJKLMNOP QRSTUVWXYZAB\",32\r\n"},
        {-2147483647 - 1, "VAN DER BERG", "ANNA MARIE", 3,
         "-2147483648,0,0326,3,1.00,0.00,,,,,,,1,0.00,,\"VAN ANNA\",3\r\n"},
        {0, "NOVAK", "", 3, "0,0,0326,3,1.00,0.00,,,,,,,1,0.00,,\"NOVAK \",3\r\n"},
        {7, "NOVAK           ", "            ", 10, "7,0,0326,3,1.00,0.00,,,,,,,1,0.00,,\"NOVAK \",10\r\n"},
    };
    // A balance of 60 gives one *f50 line, the shortest way to get number, name and centre into
    // the text.
    worker_sums[W].balance = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surname);
        worker_entry& e = worker_table[W];
        e.personal_number = c.number;
        set_name(e.surname, sizeof e.surname, c.surname);
        set_name(e.first_name, sizeof e.first_name, c.first_name);
        // The centre at the end of the line comes from the worker's entry: it turns to 32 or 10
        // while the selected centre stays 3. The 3 after the month does not move with it.
        e.centre = static_cast<std::uint8_t>(c.centre);
        EXPECT_EQ(vema_worker_file_text(W), kEmpty + "*f50\r\n\r\n" + c.want);
    }

    // Names that fill their file fields without a terminator, as the worker
    // file delivers them: never read past the field.
    std::vector<std::uint8_t> rec(kPracovRecSize, 'X');
    // With X in all bytes of the record there is neither a zero nor a space to stop at, so the
    // length of the field is the only limit on the name.
    codec::Reader r(rec);
    decode_pracov_rec(r, worker_table[W]);
    EXPECT_EQ(vema_worker_name(W), "\"" + std::string(kSurnameLen, 'X') + " " + std::string(kFirstNameLen, 'X') + "\"");
}

// The part after the point is minutes in two digits, not a decimal fraction: 65 is 1.05. At -30
// the hours are zero and cannot carry a sign, so it has to be written separately. For -32768 the
// magnitude is 32768 = 546 * 60 + 8, one more than 16 signed bits can hold.
TEST(VemaHoursMinutes, OneSignBeforeTheHours) {
    struct Case {
        int minutes;
        const char* want;
    } cases[] = {
        {480, "8.00"}, {65, "1.05"}, {0, "0.00"}, {59, "0.59"}, {-90, "-1.30"},
        {-30, "-0.30"}, {-60, "-1.00"}, {32767, "546.07"}, {-32768, "-546.08"},
    };
    for (const Case& c : cases) EXPECT_EQ(vema_hours_minutes(c.minutes), c.want) << c.minutes;
}

TEST_F(VemaWorkerFile, YearAndMonthOfTheFields) {
    // The year 2009 shows that its two digits keep the leading zero. Three date forms meet here:
    // day and month in *f64 (0211), month and year in the totals and *f50 (1109), and day, month
    // and year in *f13 (011109).
    select(2009, 11, 3);
    lay({{1, 11, 0}, {2, 2, 60}, {3, 7, 0, 15}});
    worker_sums[W].balance = 1;
    EXPECT_EQ(vema_worker_file_text(W),
              "*f64\r\n\r\n123456,0,0211,0211,100,1.00,0,0,0,0,,0" + N + "*f60\r\n\r\n123456,0,3,71,1109,0,,0.15,,,," +
                  N + "*f13\r\n\r\n123456,011109,011109,50,,,0,,,," + N.substr(1) +
                  "*f50\r\n\r\n123456,0,1109,3,0.01,0.00,,,,,,,1,0.00,," + N.substr(1));
}

// ---- the file ----

TEST(VemaPaths, CentreInTwoDigitsAndThePositionPlusOne) {
    struct Case {
        int year, month, centre, position;
        const char* want;
    } cases[] = {
        {2026, 3, 3, 0, "2026\\03\\vema\\vm031.dat"},
        {2026, 3, 12, 498, "2026\\03\\vema\\vm12499.dat"},
        {2026, 11, 3, 16, "2026\\11\\vema\\vm0317.dat"},
        {2026, 12, 32, 4, "2026\\12\\vema\\vm325.dat"},
    };
    for (const Case& c : cases) EXPECT_EQ(vema_worker_file_path_of(c.year, c.month, c.centre, c.position), c.want);
}

TEST_F(VemaWorkerFile, WrittenHiddenInTheMonthsVemaDirectory) {
    worker_sums[W].balance = 60;
    write_vema_worker_file(W);
    // SetUp makes only the month directory; the writer has to add vema itself.
    EXPECT_TRUE(std::filesystem::is_directory("2026/03/vema"));
    EXPECT_EQ(text(read_bytes("2026/03/vema/vm031.dat")), kEmpty + "*f50\r\n\r\n123456,0,0326,3,1.00,0.00,,,,,,,1,0.00,," + N.substr(1));
    // A probe file shows whether the host keeps the hidden attribute at all. Where it does not,
    // the check on the worker's file is skipped.
    plat::file_close(plat::file_create("probe.tmp", plat::ATTR_HIDDEN));
    if (plat::file_attributes("probe.tmp") & plat::ATTR_HIDDEN) {
        EXPECT_TRUE(plat::file_attributes("2026\\03\\vema\\vm031.dat") & plat::ATTR_HIDDEN);
    }
    // Rewritten whole: a shorter content leaves nothing of the longer one.
    worker_sums[W].balance = 0;
    write_vema_worker_file(W);
    EXPECT_EQ(text(read_bytes("2026/03/vema/vm031.dat")), kEmpty);
    // A search of the centre's files finds exactly this one file.
    const auto found = plat::find_files("2026\\03\\vema\\vm03*.dat", plat::ATTR_HIDDEN);
    // The file has been written twice by now, so a second name or a leftover temporary that fits
    // the pattern would raise the count.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "vm031.dat");
}

TEST_F(VemaWorkerFile, NamesMadeInAnotherCaseAreReused) {
    // A directory and a file left in upper case: the rewrite goes into them,
    // so the worker never has two files.
    std::filesystem::create_directory("2026/03/VEMA");
    write_bytes("2026/03/VEMA/VM031.DAT", {'o', 'l', 'd'});
    write_vema_worker_file(W);
    std::vector<std::string> names;
    // Listing the real directory tree shows names exactly as stored. A lower-case twin of the
    // directory or the file would appear as a third entry on a host that tells the cases apart.
    for (const auto& e : std::filesystem::recursive_directory_iterator("2026/03"))
        names.push_back(e.path().generic_string());
    // Directory iteration promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"2026/03/VEMA", "2026/03/VEMA/VM031.DAT"}));
    EXPECT_EQ(text(read_bytes("2026/03/VEMA/VM031.DAT")), kEmpty);
}

// A file that cannot be written is reported, and the file of an earlier
// evaluation does not stay to reach payroll as if it were this one.
TEST_F(VemaWorkerFile, AFailedWriteIsReportedAndLeavesNoOlderFile) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, so a case can carry its
        // own fault.
        void (*inject)();
        // The third line of the box depends on the step that failed: a short write points to lack
        // of space, a refused rename to a refused write.
        const char* hint;
    } cases[] = {
        {"half a write", [] { plat::fault_fail_nth_write(1); }, "ASI MALO MISTA NA DISKU."},
        {"full disk", [] { plat::fault_limit_bytes(10); }, "ASI MALO MISTA NA DISKU."},
        {"rename refused", [] { plat::fault_fail_renames(true); }, "ZAPIS DO SOUBORU ODMITNUT."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        lay({{3, 2, 480}});
        // This first write succeeds and is confirmed, so that the missing file after the failure
        // proves a removal and not that nothing was ever there.
        write_vema_worker_file(W);
        ASSERT_TRUE(plat::file_exists("2026\\03\\vema\\vm031.dat"));
        lay({{3, 2, 450}});
        // Armed just before the second write. With the 10 byte limit even the 24 bytes of heads do
        // not fit.
        c.inject();
        write_vema_worker_file(W);
        plat::fault_reset();
        EXPECT_FALSE(plat::file_exists("2026\\03\\vema\\vm031.dat"));
        // The search takes hidden files too, as the worker's file is written hidden and a
        // temporary could be as well.
        EXPECT_TRUE(plat::find_files("2026\\03\\vema\\*.*", plat::ATTR_HIDDEN).empty()) << "no temporary left";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "write_vema_worker_file()");
        EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
        EXPECT_EQ(boxes[0].text2, "vema\\vm031.dat");
        EXPECT_EQ(boxes[0].text3, c.hint);
    }
    // The next evaluation that can write makes the file again.
    boxes.clear();
    write_vema_worker_file(W);
    EXPECT_TRUE(plat::file_exists("2026\\03\\vema\\vm031.dat"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(VemaWorkerFile, NothingWithoutAMonthDirectoryOrForABadPosition) {
    // Without the month directory the writer returns quietly and does not create it; it makes only
    // the vema level below an existing month.
    select(2026, 4, 3);  // no directory 2026\04
    write_vema_worker_file(W);
    EXPECT_FALSE(std::filesystem::exists("2026/04"));

    selected_month_index = -1;
    write_vema_worker_file(W);

    select(2026, 3, 3);
    // One position below the table and one past 498, the highest position used in the path cases.
    // The month exists again here, so the position alone stops the write, before the vema
    // directory is made.
    write_vema_worker_file(-1);
    write_vema_worker_file(499);
    EXPECT_FALSE(std::filesystem::exists("2026/03/vema"));
    EXPECT_TRUE(boxes.empty());
}

// The record editor's evaluation writes the file last, from the finished
// results: what the writer makes of them afterwards is what the file holds.
TEST_F(VemaWorkerFile, EveryEvaluationWritesTheFile) {
    worker_settings[W] = default_worker_settings();
    lay({{3, OTHER, 0}});
    month_records[0].hour = 7;
    month_records[1].hour = 15;
    // Hours 7 and 15 on the pair give the evaluation some work to count. The writer is not called
    // directly, so a file can come only from this call.
    evaluate_edited_worker(W);
    // Only the 24 bytes of heads are fixed here. Whether *f50 follows depends on the balance the
    // evaluation has computed, so the rest is compared with the text made afresh from the same
    // results.
    EXPECT_EQ(file_text().substr(0, HEADS), kEmpty);
    EXPECT_EQ(file_text(), vema_worker_file_text(W));
    // Guards against an evaluation that counted nothing, where the two comparisons above could
    // still agree.
    EXPECT_NE(worker_sums[W].worked, 0);
}

}  // namespace
