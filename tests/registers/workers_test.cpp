/*
 * Tests the 51-byte records of the worker file and the two loaders that fill the shared
 * worker_table from it. rdprac takes the workers of current_centre from the first 500 records and
 * counts them in worker_count. editprac takes the centre as its argument, scans as far as
 * worker_scan_limit and counts in workers_loaded. The fixture plants old workers in the table
 * before each test, because a loader must leave neither them nor a half-read file behind. The last
 * test makes the code, station and worker files impossible to open and compares what their loaders
 * leave.
 */
#include "registers/workers.h"

#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "registers/codes.h"
#include "registers/stations.h"
#include "settings/settings_fixtures.h"
#include "support/test_support.h"
#include "ui/state.h"

using namespace settings_fixtures;
using testing_support::ProgramDirTest;
using testing_support::write_bytes;

namespace {

// Sets the globals the two loaders read or change: source, centre, scan limit, both counts and the
// table. A test that needs other values changes them after this.
class WorkerFile : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        data_source = kSourceProgramDir;
        current_centre = 3;
        // 2016 records are a full worker file for editprac. Its tests either supply that many or
        // rely on what happens when there are fewer.
        worker_scan_limit = 2016;
        workers_loaded = 2016;
        select_no_period();
        // Leftovers of an earlier load, which the loaders must not show.
        for (worker_entry& w : worker_table) w = worker(77, 3, "STARY", "ZAZNAM");
        // 123 is a marker: a test that still finds it knows that the loader did not touch this
        // count.
        worker_count = 123;
    }
    // The name may contain a month directory, which is how the tests below place a month copy
    // beside the program's file.
    void write_pracov(const std::vector<std::uint8_t>& bytes, const char* name = "PRACOV.DAT") {
        write_bytes(path(name), bytes);
    }
};

// An empty slot is blank-filled, not zeroed: 12 and 16 spaces, status 'R' and a personal code of
// 0xFF bytes. The ordinal number is a parameter because it differs: 0 after rdprac, -1 behind the
// workers editprac found, and the slot's position plus one in editprac's fall-back.
void expect_empty(const worker_entry& w, int ordinal) {
    EXPECT_EQ(w.ordinal_number, ordinal);
    EXPECT_EQ(w.personal_number, 0);
    EXPECT_EQ(worker_first_name(w), std::string(12, ' '));
    EXPECT_EQ(worker_surname(w), std::string(16, ' '));
    EXPECT_EQ(w.centre, 0);
    EXPECT_EQ(w.status, 'R');
    EXPECT_EQ(w.mark, ' ');
    EXPECT_EQ(w.station_mask, 0);
    for (std::uint8_t b : w.personal_code) EXPECT_EQ(b, 0xFF);
}

}  // namespace

// Fixes the record layout by comparing one encoded worker with bytes written by hand, then decodes
// the same bytes back. Checking both ways keeps a matching mistake in encoder and decoder from
// passing.
TEST(PracovRec, FieldsStandAtTheirOffsets) {
    worker_entry w = worker(2016, 3, "JAN", "NOVAK", 0x01020304);
    // Eight different bytes, A1 to A8, so a wrong order or offset inside the code is visible.
    for (int i = 0; i < 8; ++i) w.personal_code[i] = static_cast<std::uint8_t>(0xA1 + i);
    w.station_mask = 0x8001;
    w.second_station_mask = 0x0001;
    w.status = 'V';
    w.mark = '*';
    std::vector<std::uint8_t> expected = {'J', 'A', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          'N', 'O', 'V', 'A', 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8,
                                          0x04, 0x03, 0x02, 0x01, 3, 0x01, 0x80, 0x01, 0x00, 'V', '*', 0xE0, 0x07};
    // 13 + 17 for the names, 8 for the personal code, 4 for the personal number, 1 for the centre,
    // 2 + 2 for the masks, 1 + 1 for status and mark and 2 for the ordinal number make 51. Numbers
    // are stored low byte first: 2016 is 0x07E0 and ends the record as E0 07.
    ASSERT_EQ(expected.size(), 51u);
    EXPECT_EQ(pracov_file({w}), expected);

    worker_entry back;
    codec::Reader r(expected);
    decode_pracov_rec(r, back);
    // The reader must not have run past the end, so decoding uses no more than these 51 bytes.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(worker_first_name(back), "JAN");
    EXPECT_EQ(worker_surname(back), "NOVAK");
    EXPECT_EQ(back.personal_number, 0x01020304);
    EXPECT_EQ(back.centre, 3);
    EXPECT_EQ(back.station_mask, 0x8001);
    EXPECT_EQ(back.second_station_mask, 0x0001);
    EXPECT_EQ(back.status, 'V');
    EXPECT_EQ(back.mark, '*');
    EXPECT_EQ(back.ordinal_number, 2016);
}

// Names of 13 and 17 letters leave no room for a terminator in the record. The decoder has to add
// one, or the first name would run on in memory.
TEST(PracovRec, NamesFillingTheirFieldEndInsideIt) {
    std::vector<std::uint8_t> rec(51, 0);
    for (int i = 0; i < 13; ++i) rec[i] = static_cast<std::uint8_t>('A' + i);
    for (int i = 0; i < 17; ++i) rec[13 + i] = static_cast<std::uint8_t>('a' + i);
    rec[30] = 'X';  // the chip code right behind the surname
    worker_entry w;
    codec::Reader r(rec);
    decode_pracov_rec(r, w);
    EXPECT_EQ(worker_first_name(w), "ABCDEFGHIJKLM");
    EXPECT_EQ(worker_surname(w), "abcdefghijklmnopq");
    // Index 13 lies behind the last letter, so the field in memory is one byte longer than in the
    // file. The same goes for index 17 of the surname.
    EXPECT_EQ(w.first_name[13], 0);
    EXPECT_EQ(w.surname[17], 0);
    EXPECT_EQ(w.personal_code[0], 'X');
}

// Workers of the centre stand at records 10, 20 and 700. The first two move to slots 0 and 1 and
// keep their own ordinal numbers 11 and 21, while the third lies beyond record 500 and is not
// read.
TEST_F(WorkerFile, RdpracCompactsTheCentreFromTheFirst500Records) {
    write_pracov(pracov_file_of(2016, {{10, worker(11, 3, "EVA", "DVORAKOVA", 311)},
                                       {20, worker(21, 3, "PETR", "SVOBODA", 321)},
                                       {700, worker(701, 3, "IVAN", "BEYOND", 3701)}}));
    EXPECT_EQ(rdprac(), 2);
    EXPECT_EQ(worker_count, 2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(worker_table[0].ordinal_number, 11);
    EXPECT_EQ(worker_surname(worker_table[0]), "DVORAKOVA");
    EXPECT_EQ(worker_table[1].ordinal_number, 21);
    EXPECT_EQ(worker_table[1].personal_number, 321);
    // The slot behind the centre's workers is empty; later slots carry no
    // ordinal number.
    expect_empty(worker_table[2], 0);
    for (int i = 3; i < kWorkerSlots; ++i) ASSERT_EQ(worker_table[i].ordinal_number, 0) << i;
}

// All 520 workers belong to the centre and 500 records are read, but the count stops at 499. Code
// that walks the table by worker_count therefore does not reach the last slot, even when it is
// filled.
TEST_F(WorkerFile, RdpracKeepsAt499Workers) {
    current_centre = 1;
    std::vector<worker_entry> all;
    for (int i = 0; i < 520; ++i) all.push_back(worker(i + 1, 1));
    write_pracov(pracov_file(all));
    EXPECT_EQ(rdprac(), 499);
    EXPECT_EQ(worker_count, 499);
    EXPECT_EQ(worker_table[498].ordinal_number, 499);
    // The 500th worker stands in the last slot, uncounted.
    EXPECT_EQ(worker_table[499].ordinal_number, 500);
    EXPECT_TRUE(boxes.empty());
}

// Missing and short files both end with -1, a count of 0 and empty slots. Only the short ones show
// a box.
TEST_F(WorkerFile, RdpracFailuresLeaveAnEmptyTable) {
    struct Case {
        const char* name;
        int bytes;   // -1: no file
        const char* box;
    };
    const Case cases[] = {
        {"missing", -1, ""},
        {"499 records", 499 * 51, "RDPRAC91"},
        {"cut last record", 500 * 51 - 10, "RDPRAC91"},
        {"empty", 0, "RDPRAC91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        plat::file_delete("PRACOV.DAT");
        // Planted again for each case, since the case before has emptied the table.
        for (worker_entry& w : worker_table) w = worker(77, 3);
        if (c.bytes >= 0) {
            // Record 0 holds a worker of the centre and survives the cut to 499 records or to 500
            // * 51 - 10 bytes. The empty table below shows that a record already read is dropped
            // when the file turns out short.
            std::vector<std::uint8_t> bytes = pracov_file_of(500, {{0, worker(1, 3)}});
            bytes.resize(static_cast<std::size_t>(c.bytes));
            write_pracov(bytes);
        }
        EXPECT_EQ(rdprac(), -1);
        EXPECT_EQ(worker_count, 0);
        for (int i = 0; i < kWorkerSlots; ++i) expect_empty(worker_table[i], 0);
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].func, c.box);
            EXPECT_EQ(boxes[0].text1, "SOUBOR DAT PRACOVNIKU");
            EXPECT_EQ(boxes[0].text2, "   JE  PORUSEN.");
            EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// One worker in the program's file and two in the month's, with different first names, so both the
// count and the name tell which copy was read.
TEST_F(WorkerFile, RdpracReadsTheCopyDataSourceNames) {
    select_period(2026, 5);
    write_pracov(pracov_file_of(500, {{0, worker(5, 3, "PROGRAM")}}));
    write_pracov(pracov_file_of(500, {{0, worker(6, 3, "MESIC")}, {1, worker(7, 3, "MESIC")}}), "2026/05/pracov.dat");

    data_source = kSourceProgramDir;
    EXPECT_EQ(rdprac(), 1);
    EXPECT_EQ(worker_first_name(worker_table[0]), "PROGRAM");
    data_source = kSourceMonth;
    EXPECT_EQ(rdprac(), 2);
    EXPECT_EQ(worker_first_name(worker_table[0]), "MESIC");

    // A month without its copy (or no month at all) has no workers, silently.
    select_period(2026, 6);
    // June has no copy although the program directory has a valid file, so rdprac does not fall
    // back to it.
    EXPECT_EQ(rdprac(), -1);
    select_no_period();
    EXPECT_EQ(rdprac(), -1);
    EXPECT_TRUE(boxes.empty());
}

// Random bytes of full length are no error for rdprac: it has no box to show and only has to stay
// within the table and take the right centre.
TEST_F(WorkerFile, RdpracSurvivesGarbage) {
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    demogen::Rng rng(7);
    std::vector<std::uint8_t> bytes(2016 * 51);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng.next());
    write_pracov(bytes);
    // Steps of 17 take 16 centres from 0 to 255, both ends of the one-byte field included.
    for (int c = 0; c <= 255; c += 17) {
        current_centre = static_cast<std::int16_t>(c);
        std::int16_t n = rdprac();
        // A negative result would mean a missing or short file, and this one has 2016 complete
        // records.
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 499);
        for (int i = 0; i < n; ++i) ASSERT_EQ(worker_table[i].centre, c);
    }
}

// The same placing of workers as in the rdprac test, but here record 700 is found as well, because
// the scan does not stop at 500 records.
TEST_F(WorkerFile, EditpracScansTheWholeFile) {
    write_pracov(pracov_file_of(2016, {{10, worker(11, 3)}, {20, worker(21, 3)}, {700, worker(701, 3)}}));
    editprac(3);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(workers_loaded, 3);
    EXPECT_EQ(worker_table[0].ordinal_number, 11);
    EXPECT_EQ(worker_table[1].ordinal_number, 21);
    EXPECT_EQ(worker_table[2].ordinal_number, 701);
    for (int i = 3; i < kWorkerSlots; ++i) expect_empty(worker_table[i], -1);
    // editprac leaves rdprac's count alone.
    EXPECT_EQ(worker_count, 123);
}

// All the records match, so 500 slots are full after 500 records and the scan ends. It never
// reaches the end of the short file, hence no box. The count may be 500 here, where rdprac stops
// at 499.
TEST_F(WorkerFile, EditpracStopsWhen500SlotsAreFull) {
    std::vector<worker_entry> all;
    for (int i = 0; i < 510; ++i) all.push_back(worker(i + 1, 2));
    write_pracov(pracov_file(all));  // shorter than 2016 records, yet enough
    editprac(2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(workers_loaded, 500);
    EXPECT_EQ(worker_table[499].ordinal_number, 500);
}

// When the file is missing or ends too early, editprac does not leave an empty list but slots
// numbered from 1 to 500, and workers_loaded keeps its earlier value.
TEST_F(WorkerFile, EditpracFallsBackToNumberedSlots) {
    struct Case {
        const char* name;
        int records;  // -1: no file
        const char* box;
    };
    // 600 records are fewer than the scan limit of 2016, and their single worker does not fill the
    // table, so the scan runs into the end of the file.
    for (const Case& c : {Case{"missing", -1, ""}, Case{"600 records", 600, "HLID217"}}) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        workers_loaded = 2016;
        plat::file_delete("PRACOV.DAT");
        if (c.records > 0) write_pracov(pracov_file_of(c.records, {{3, worker(4, 3)}}));
        editprac(3);
        // The worker found at record 3 is gone as well: slot 0 has ordinal number 1 and is blank.
        for (int i = 0; i < kWorkerSlots; ++i) expect_empty(worker_table[i], i + 1);
        EXPECT_EQ(workers_loaded, 2016);
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].func, c.box);
            EXPECT_EQ(boxes[0].text2, "   JE NARUSENY.");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// editprac follows data_source in the same way as rdprac. The first load takes the month's worker,
// and the second must replace it with the program's.
TEST_F(WorkerFile, EditpracReadsTheMonthCopyForTheList) {
    select_period(2026, 11);
    write_pracov(pracov_file_of(2016, {{0, worker(1, 3, "PROGRAM")}}));
    write_pracov(pracov_file_of(2016, {{0, worker(2, 3, "MESIC")}}), "2026/11/PRACOV.DAT");
    data_source = kSourceMonth;
    editprac(3);
    EXPECT_EQ(worker_first_name(worker_table[0]), "MESIC");
    data_source = kSourceProgramDir;
    editprac(3);
    EXPECT_EQ(worker_first_name(worker_table[0]), "PROGRAM");
    EXPECT_EQ(workers_loaded, 1);
}

// Register files that exist but cannot be opened (a sharing or access error):
// each loader shows its box and leaves what its register promises. Every
// file is whole, so without the fault each load succeeds silently.
TEST_F(WorkerFile, RegisterFilesThatCannotBeOpened) {
    // Zero bytes are enough for these three files, since a good load needs the right length and
    // does not judge the contents.
    write_bytes(path("KODYD.DAT"), std::vector<std::uint8_t>(kKodydFileSize, 0));
    write_bytes(path("KODYDPC.DAT"), std::vector<std::uint8_t>(kKodydpcFileSize, 0));
    write_bytes(path("STANOV.DAT"), std::vector<std::uint8_t>(kStanovFileSize, 0));
    write_pracov(pracov_file_of(500, {{0, worker(1, 3)}}));
    // Lowered to match the 500 records written above. At 2016, editprac would find the file short
    // and show its box even without the fault.
    worker_scan_limit = 500;

    struct Case {
        const char* file;
        // The loaders return different types, or nothing, so small lambdas bring them to one
        // signature. They capture nothing and can therefore be stored as plain function pointers.
        int (*load)();  // the loader's result (editprac has none: 0)
        int result;
        const char* text1;
        const char* text2;
        const char* text3;
        const char* func;
        // Differs by register: the code register keeps its old table, the attributes and stations
        // go to defaults, and the two worker loaders build their own kinds of empty table.
        void (*check)();  // what the loader leaves behind
    } cases[] = {
        {"KODYD.DAT", [] { return int{read_kodyd_file()}; }, -1, "SOUBOR KODU DOCHAZKY", "   NEEXISTUJE.",
         "ASI MALO MISTA NA DISKU", "KODYD56",
         [] {  // the table as it was
             EXPECT_EQ(code_table[0].number, 77);
             EXPECT_STREQ(code_table[0].name, "STARY");
         }},
        {"KODYDPC.DAT", [] { return int{read_kodydpc_file()}; }, -1, "SOUBOR KODU DOCHAZKY", "   NEEXISTUJE.",
         "  STLACTE LIB. KLAVESU", "KODYD205",
         [] {  // the default attributes
             EXPECT_EQ(code_table[14].kind, 'P');
             EXPECT_EQ(code_table[0].excuse_class, 'Z');
             EXPECT_EQ(code_table[47].number, 48);
         }},
        {"STANOV.DAT", [] { return int{read_stanov_file()}; }, -1, "SOUBOR EVIDENCE STANIC", "   NEEXISTUJE.",
         "  STLACTE LIB. KLAVESU", "STANOV55",
         [] {  // the default stations
             for (const station_entry& st : station_table) {
                 EXPECT_STREQ(st.address, "00");
                 EXPECT_EQ(st.existence, 'R');
             }
         }},
        {"PRACOV.DAT", [] { return int{rdprac()}; }, -1, "NEEXISTUJE SOUBOR", "DAT PRACOVNIKU.",
         "STLACTE LIB. KLAVESU", "RDPRAC78",
         [] {  // an empty table of no workers
             EXPECT_EQ(worker_count, 0);
             for (int i = 0; i < kWorkerSlots; ++i) expect_empty(worker_table[i], 0);
         }},
        {"pracov.dat",
         [] {
             editprac(3);
             return 0;
         },
         0, "SOUBOR DAT PRACOVNIKU", "   NEEXISTUJE.", "  STLACTE LIB. KLAVESU", "HLID200",
         [] {  // the numbered fall-back table; the count of the list stays
             for (int i = 0; i < kWorkerSlots; ++i) expect_empty(worker_table[i], i + 1);
             EXPECT_EQ(workers_loaded, 2016);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        boxes.clear();
        // A first load without the fault proves that the file is good, so the box seen later is
        // due to the fault alone.
        c.load();
        ASSERT_TRUE(boxes.empty());
        // Leftovers are planted after the good load, because that load has just filled the tables.
        // Number 77 and "STARY" then show whether a loader kept the table or replaced it.
        for (code_entry& e : code_table) {
            e.number = 77;
            std::strcpy(e.name, "STARY");
        }
        for (station_entry& st : station_table) st = station_entry{};
        for (worker_entry& w : worker_table) w = worker(77, 3, "STARY", "ZAZNAM");
        worker_count = 123;
        // The good editprac load has set this to the number of workers it found. It has to be 2016
        // again before the failing load can be shown to leave it alone.
        workers_loaded = 2016;

        plat::fault_fail_open(c.file);
        // For editprac the result is a fixed 0 from the lambda, so the box and the check have to
        // prove the failure.
        EXPECT_EQ(c.load(), c.result);
        // Lifted before the next case, whose first load must succeed.
        plat::fault_reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, c.text1);
        EXPECT_EQ(boxes[0].text2, c.text2);
        EXPECT_EQ(boxes[0].text3, c.text3);
        EXPECT_EQ(boxes[0].func, c.func);
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        c.check();
    }
}
