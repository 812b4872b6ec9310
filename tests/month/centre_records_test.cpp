// The centre record file: record layout, the memory form and the builder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <tuple>

#include "month/centre_records.h"
#include "month/passages.h"
#include "month/passages_fixture.h"
#include "platform/fault_injection.h"
#include "registers/codes.h"
#include "registers/workers.h"

using namespace passages_test;
using testing_support::ProgramDirTest;

namespace {

// Goes through the codec, so the tests compare the bytes of the file and not the struct in memory
// with its padding.
std::vector<std::uint8_t> bytes_of(const sx_rec& r) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    encode_sx_rec(r, w);
    return out;
}

// Fixes the 25-byte layout of a record. Each field has a value of its own, so two swapped fields
// cannot pass unnoticed.
TEST(SxRecord, ByteLayout) {
    sx_rec r;
    r.station = 17;
    // Bit 15 carries the split mark and 0x07E0 is 2016, the highest worker number. Together they
    // are 0x87E0, stored low byte first as E0 87.
    r.ordinal_raw = 0x8000 | 0x07E0;
    r.code = 48;
    r.minute = 59;
    r.hour = 23;
    r.month = 12;
    r.day = 31;
    r.year = 26;
    r.time_flag = 'A';
    r.code_flag = 'Z';
    r.station_flag = 'N';
    r.error_mark = 'E';
    r.worked_lock = '*';
    r.excused_lock = ' ';
    r.worked = 480;
    r.excused = -30;
    r.balance = -1;
    r.spare = 0xAB;
    r.evaluated_time = 0x0384;
    r.shift = 3;
    // Values of two bytes stand low byte first and negative ones in two's complement: worked 480
    // is 0x01E0 and gives E0 01, excused -30 is 0xFFE2 and gives E2 FF.
    const std::vector<std::uint8_t> want = {17,  0xE0, 0x87, 48,  59,   23,   12,   31,   26,   'A', 'Z', 'N', 'E',
                                            '*', ' ',  0xE0, 0x01, 0xE2, 0xFF, 0xFF, 0xFF, 0xAB, 0x84, 0x03, 3};
    ASSERT_EQ(bytes_of(r), want);
    // The offsets the builder writes stand where the codec puts each field.
    EXPECT_EQ(want[sx_offset::time_flag], r.time_flag);
    EXPECT_EQ(want[sx_offset::code_flag], r.code_flag);
    EXPECT_EQ(want[sx_offset::station_flag], r.station_flag);
    EXPECT_EQ(want[sx_offset::error_mark], r.error_mark);
    EXPECT_EQ(want[sx_offset::worked_lock], r.worked_lock);
    EXPECT_EQ(want[sx_offset::excused_lock], r.excused_lock);
    // The shift binds tighter than the or, so this is 0xE0 | 0x0100 = 480.
    EXPECT_EQ(want[sx_offset::values] | want[sx_offset::values + 1] << 8, r.worked);
    codec::Reader in(want);
    sx_rec back;
    ASSERT_TRUE(decode_sx_rec(in, back));
    EXPECT_EQ(bytes_of(back), want);
    // 24 bytes are one short of a record, and the decoder must refuse them.
    codec::Reader short_in(want.data(), 24);
    EXPECT_FALSE(decode_sx_rec(short_in, back));
    // The builder's empty record.
    EXPECT_EQ(bytes_of(empty_sx_rec()), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', 'N', 'N', 'N', ' ',
                                                                    ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SxRecord, SplitMarkTravelsInBit15) {
    sx_rec r;
    // 0x8005 is number 5 with bit 15 set. The entry holds the two apart as 5 and 'D', and the way
    // back joins them again.
    r.ordinal_raw = 0x8005;
    r.shift = 2;
    // The record's own month and year do not survive the round trip: sx_rec_from_entry() takes
    // them from its arguments, so 7 and 99 come back as 12 and 26.
    r.month = 7;
    r.year = 99;
    sx_entry e = sx_entry_from_rec(r);
    EXPECT_EQ(e.ordinal_number, 5);
    EXPECT_EQ(e.split_mark, 'D');
    EXPECT_EQ(e.shift, 2);
    sx_rec back = sx_rec_from_entry(e, 12, 26);
    EXPECT_EQ(back.ordinal_raw, 0x8005);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.year, 26);
    // A blank mark must clear bit 15 again, which leaves the bare number 5.
    e.split_mark = ' ';
    EXPECT_EQ(sx_rec_from_entry(e, 12, 26).ordinal_raw, 5);
    r.ordinal_raw = 5;
    EXPECT_EQ(sx_entry_from_rec(r).split_mark, ' ');
    // The loader's empty record.
    sx_entry empty = empty_sx_entry();
    // Shift is 1 here, while the builder's empty record has 0 in its last byte, so the two empty
    // forms are not interchangeable.
    EXPECT_EQ(empty.shift, 1);
    EXPECT_EQ(empty.split_mark, ' ');
    EXPECT_EQ(empty.time_flag, 'N');
    EXPECT_EQ(empty.error_mark, 'N');
    EXPECT_EQ(empty.worked_lock, ' ');
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.day, 0);
}

// Month and centre are padded to two digits, and the case of the extension is compared too: among
// these paths it is lower case only where month and centre are both below 10.
TEST(SxRecord, FileNames) {
    struct Case {
        int year, month, centre;
        const char* path;
    } cases[] = {
        {2026, 5, 3, "2026\\05\\s03.dat"},
        {2026, 5, 12, "2026\\05\\s12.DAT"},
        {2026, 11, 3, "2026\\11\\s03.DAT"},
        {2026, 11, 32, "2026\\11\\s32.DAT"},
    };
    for (const Case& c : cases) EXPECT_EQ(centre_record_path(c.year, c.month, c.centre), c.path);
}

// ---- builder ----

class CentreRecords : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        select_period(2026, 11);
        make_month_dir(2026, 11);
        // 27 December lies outside the selected November, so an existing record file is kept by
        // default. A test that needs a rebuild moves the date into the selected month.
        set_today(2026, 12, 27);
        current_centre = 3;
        // The table is indexed by code - 1. Code 23 gets '-', which keeps its passages out of the
        // blocks.
        for (code_entry& c : code_table_copy) c.kind = 'O';
        code_table_copy[15 - 1].kind = 'P';
        code_table_copy[17 - 1].kind = 'P';
        code_table_copy[23 - 1].kind = '-';
        worker_count = 0;
    }
    // The real clock comes back before the base class cleans up, so a date set here does not reach
    // later tests.
    void TearDown() override {
        plat::set_real_clock();
        ProgramDirTest::TearDown();
    }
    // Fills the global worker list in the order given. The position in the list is the position of
    // the worker's block in the file, so tests rely on this order. Numbers are entered as they
    // stand, duplicates and values out of range included.
    void workers(std::initializer_list<int> ordinals) {
        worker_count = 0;
        for (int o : ordinals) {
            worker_table[worker_count] = worker_entry{};
            worker_table[worker_count].ordinal_number = static_cast<std::int16_t>(o);
            ++worker_count;
        }
    }
    // The record the builder makes of a passage.
    static std::vector<std::uint8_t> built(const mz_entry& p) {
        std::vector<std::uint8_t> out = encode_mz_rec(p);
        // Station 17 puts 'A' into the time, code and station flags; another station leaves all
        // three at 'N'.
        char f = p.station == 17 ? 'A' : 'N';
        for (char c : {f, f, f, 'N', ' ', ' '}) out.push_back(static_cast<std::uint8_t>(c));
        // Worked, excused, balance, spare, evaluated time and shift start at zero: 9 passage
        // bytes, 6 marks and these 10 make 25.
        out.insert(out.end(), 10, 0);
        return out;
    }
    // The expected block of one worker: his passages first, in the order passed, then empty
    // records up to the block size. It neither sorts nor cuts, so the caller must pass them in
    // time order and at most 620 of them.
    static std::vector<std::uint8_t> block(const std::vector<mz_entry>& taken) {
        std::vector<std::uint8_t> out;
        for (const mz_entry& p : taken) {
            auto r = built(p);
            out.insert(out.end(), r.begin(), r.end());
        }
        while (out.size() < static_cast<std::size_t>(kSxBlockSize)) {
            auto e = bytes_of(empty_sx_rec());
            out.insert(out.end(), e.begin(), e.end());
        }
        return out;
    }
    // These paths belong to the period and centre of SetUp(); a test that selects others names its
    // own files.
    const std::string mz = "2026\\11\\mz112026.dat";
    const std::string sx = "2026\\11\\s03.DAT";
};

TEST_F(CentreRecords, BlocksInWorkerListOrder) {
    // P() takes station, number, code, hour, minute, day, month and year: a2 is worker 40 at
    // station 17 with code 16, on 2 November 2026 at 14:30.
    const mz_entry a1 = P(0, 40, 15, 6, 0, 2, 11, 26), a2 = P(17, 40, 16, 14, 30, 2, 11, 26),
                   not_evaluated = P(0, 40, 23, 9, 0, 2, 11, 26), other_month = P(1, 40, 16, 22, 0, 31, 10, 26),
                   b1 = P(2, 7, 15, 6, 5, 3, 11, 26), stranger = P(0, 99, 15, 6, 0, 2, 11, 26);
    // Delivered data out of range: a code outside 1..48 reads as not
    // evaluated, an ordinal outside 1..2016 belongs to no worker.
    const mz_entry bad_code = P(0, 40, 0, 7, 0, 2, 11, 26), big_code = P(0, 40, 200, 7, 0, 2, 11, 26),
                   bad_ordinal = P(0, 0x8028, 15, 7, 0, 2, 11, 26), zero_ordinal = P(0, 0, 15, 7, 0, 2, 11, 26);
    // The ends of the number range: 1 and 2016 are workers' numbers, 2017 is not.
    const mz_entry first_no = P(0, 1, 15, 6, 10, 4, 11, 26), last_no = P(0, 2016, 15, 6, 20, 4, 11, 26),
                   past_last = P(0, 2017, 15, 6, 30, 4, 11, 26);
    // October's passage stands behind November's here, so copying in file order would fail. The
    // number 0x8028 is 40 with bit 15 set and must not be taken for worker 40.
    write_passages(mz, {a1, b1, not_evaluated, bad_code, a2, stranger, big_code, bad_ordinal, other_month, zero_ordinal,
                        first_no, last_no, past_last});
    // Worker 12 has no passage, 40 stands twice, and 0 and 2017 lie just outside the range. Number
    // 99 is not listed, so the passage of the stranger must appear nowhere.
    workers({40, 12, 7, 40, 1, 2016, 0, 2017});
    ASSERT_EQ(vytv_copy_sx(), 1);
    auto bytes = file_bytes(sx);
    // Each entry of the list gets a block, even one that takes no passage. The comparisons below
    // do not check where bytes ends, so a short file has to stop the test here.
    ASSERT_EQ(bytes.size(), 8u * kSxBlockSize);
    // Worker 40's passages in time order: October's before November's.
    auto want_a = block({other_month, a1, a2});
    // Three of worker 40's passages remain: 31 October 22:00, then 2 November 6:00 and 14:30.
    // Those with codes 23, 0 and 200 are left out.
    EXPECT_TRUE(std::equal(want_a.begin(), want_a.end(), bytes.begin())) << "worker 40";
    auto want_none = block({});
    EXPECT_TRUE(std::equal(want_none.begin(), want_none.end(), bytes.begin() + kSxBlockSize)) << "worker 12";
    auto want_b = block({b1});
    EXPECT_TRUE(std::equal(want_b.begin(), want_b.end(), bytes.begin() + 2 * kSxBlockSize)) << "worker 7";
    // A number that stands twice in the list gets the passages twice.
    EXPECT_TRUE(std::equal(want_a.begin(), want_a.end(), bytes.begin() + 3 * kSxBlockSize)) << "second 40";
    // slot is the index in the workers() list above; the block begins at slot * kSxBlockSize.
    const struct {
        int slot;
        std::vector<mz_entry> taken;
        const char* what;
    } ends[] = {
        {4, {first_no}, "worker 1"},
        {5, {last_no}, "worker 2016"},
        {6, {}, "number 0 takes no passage"},
        {7, {}, "number 2017 takes no passage"},
    };
    for (const auto& e : ends) {
        auto want = block(e.taken);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin() + e.slot * kSxBlockSize)) << e.what;
    }
    EXPECT_TRUE(plat::file_attributes(sx) & plat::ATTR_HIDDEN);
    EXPECT_TRUE(boxes.empty());
    // The listing also shows that the build left no temporary file behind.
    EXPECT_EQ(names_in("2026\\11"), (std::vector<std::string>{"mz112026.dat", "s03.DAT"}));
}

TEST_F(CentreRecords, AWorkerKeepsHisFirst620PassagesByTime) {
    // 700 passages of worker 5 at distinct times, delivered latest first,
    // with one of worker 6 in between.
    std::vector<mz_entry> by_time;
    // Each day holds 46 passages a quarter of an hour apart from 6:00. Passage 45 is on the 1st at
    // 17:15, passage 46 on the 2nd at 6:00, and the last, 699, on the 16th at 8:15. Rising i is
    // therefore rising time, with no two alike.
    for (int i = 0; i < 700; ++i) by_time.push_back(P(0, 5, i % 2 ? 16 : 15, 6 + (i % 46) / 4, (i % 46) % 4 * 15, 1 + i / 46, 11, 26));
    // With the latest first, a builder that cut at 620 before sorting would keep the wrong end of
    // the month.
    std::vector<mz_entry> file(by_time.rbegin(), by_time.rend());
    file.insert(file.begin() + 300, P(0, 6, 15, 6, 0, 1, 11, 26));
    write_passages(mz, file);
    workers({5, 6});
    ASSERT_EQ(vytv_copy_sx(), 1);
    auto bytes = file_bytes(sx);
    ASSERT_EQ(bytes.size(), 2u * kSxBlockSize);
    // The last passage kept is number 619, on the 14th at 11:15; the 80 later ones are dropped.
    auto want = block(std::vector<mz_entry>(by_time.begin(), by_time.begin() + 620));
    EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin()));
    // What worker 5 has too much must not run over into the next block.
    auto want6 = block({P(0, 6, 15, 6, 0, 1, 11, 26)});
    EXPECT_TRUE(std::equal(want6.begin(), want6.end(), bytes.begin() + kSxBlockSize));
}

// One month of three workers as the collection side may deliver it: each
// order gives the centre record file of the month in time order, and the
// passage file itself is left as delivered.
TEST_F(CentreRecords, AMonthInAnyDeliveredOrderGivesTheBlocksOfTheSortedMonth) {
    // Day shifts on station 1, lunch on station 5, a night shift on station 2
    // that begins on the last day of October.
    std::vector<mz_entry> month;
    // Adding w to the minutes keeps the two workers apart: on each day worker 5 comes at 5:55 and
    // worker 6 at 5:56.
    for (int day = 2; day <= 27; ++day) {
        for (int w : {5, 6}) {
            month.push_back(P(1, w, 15, 5, 50 + w, day, 11, 26));
            // Days divisible by 3 have no lunch, so the number of passages in a day varies.
            if (day % 3 != 0) {
                month.push_back(P(5, w, 16, 11, 30 + w, day, 11, 26));
                month.push_back(P(5, w, 15, 12, w, day, 11, 26));
            }
            month.push_back(P(1, w, 16, 14, 30 + w, day, 11, 26));
        }
        // Worker 7 comes at 21:55 and leaves at 6:05 on the next day, so his pairs cross midnight.
        // The last one ends on the 28th, still in November.
        month.push_back(P(2, 7, 15, 21, 55, day, 11, 26));
        month.push_back(P(2, 7, 16, 6, 5, day + 1, 11, 26));
    }
    const std::vector<mz_entry> october = {P(2, 7, 15, 21, 50, 31, 10, 26), P(2, 7, 16, 6, 0, 1, 11, 26),
                                           P(1, 5, 15, 5, 55, 30, 10, 26), P(1, 5, 16, 14, 35, 30, 10, 26)};
    std::vector<mz_entry> all = october;
    all.insert(all.end(), month.begin(), month.end());
    // The year is left out of the key because it is 26 throughout. No worker has two passages at
    // the same time, so each delivered order has exactly one right result; equal times of
    // different workers do not matter, as they go to different blocks.
    std::stable_sort(all.begin(), all.end(), [](const mz_entry& a, const mz_entry& b) {
        return std::make_tuple(a.month, a.day, a.hour, a.minute) < std::make_tuple(b.month, b.day, b.hour, b.minute);
    });
    workers({6, 7, 5});
    set_today(2026, 11, 28);  // the running month: built from every order in turn

    // Time order as the builder copies it: each worker's passages, as they stand.
    auto own = [&](const std::vector<mz_entry>& v, int ordinal) {
        std::vector<mz_entry> out;
        for (const mz_entry& e : v)
            if (e.ordinal_number == ordinal) out.push_back(e);
        return out;
    };
    std::vector<std::uint8_t> sorted_file;
    // Must be the order given to workers() above, since the blocks are compared as one whole file.
    for (int o : {6, 7, 5}) {
        auto b = block(own(all, o));
        sorted_file.insert(sorted_file.end(), b.begin(), b.end());
    }

    std::vector<mz_entry> by_station = all;
    std::stable_sort(by_station.begin(), by_station.end(),
                     [](const mz_entry& a, const mz_entry& b) { return a.station < b.station; });
    std::vector<mz_entry> shuffled = all;
    // The fixed seed lets a failing shuffle be repeated.
    std::mt19937 rng(20261128);
    for (std::size_t i = shuffled.size() - 1; i > 0; --i)
        std::swap(shuffled[i], shuffled[std::uniform_int_distribution<std::size_t>(0, i)(rng)]);
    std::vector<mz_entry> october_behind = month;  // as a sort leaves them without a previous month's file
    october_behind.insert(october_behind.end(), october.begin(), october.end());
    // October's four passages go in at positions 20, 73, 126 and 179, each between passages of
    // November.
    std::vector<mz_entry> october_among = month;
    for (std::size_t k = 0; k < october.size(); ++k)
        october_among.insert(october_among.begin() + static_cast<long>(53 * k + 20), october[k]);
    const struct {
        const char* order;
        std::vector<mz_entry> file;
    } orders[] = {
        {"sorted", all},
        {"by station download", by_station},
        {"reversed", std::vector<mz_entry>(all.rbegin(), all.rend())},
        {"shuffled", shuffled},
        {"October at the end", october_behind},
        {"October among November", october_among},
    };
    // The 26 days give 224 passages: 17 days of 10 and 9 days without lunch of 6. That is more
    // than 53 * 4 = 212, so the four positions above fall inside the month.
    ASSERT_GT(month.size(), 53u * october.size());
    // If the sort by station changed nothing, that case would only repeat the sorted one.
    ASSERT_FALSE(same(by_station, all));
    for (const auto& c : orders) {
        SCOPED_TRACE(c.order);
        write_passages(mz, c.file);
        ASSERT_EQ(vytv_copy_sx(), 1);
        EXPECT_EQ(file_bytes(sx), sorted_file);
        EXPECT_EQ(file_bytes(mz), encode_mz_records(c.file));
    }
    EXPECT_TRUE(boxes.empty());
}

// The same time keeps the order of the file; a passage of December 1999 in
// January 2000's file comes before the month.
TEST_F(CentreRecords, EqualTimesKeepFileOrderAndTheCenturyTurns) {
    // SetUp() prepared November 2026, so period, directory and date are all set anew. The date
    // lies in the selected month.
    select_period(2000, 1);
    make_month_dir(2000, 1);
    set_today(2000, 1, 20);
    // Years are stored in two digits: 0 is 2000 and 99 is 1999. Compared as bare numbers, December
    // 99 would come last.
    const mz_entry late = P(1, 5, 16, 8, 0, 3, 1, 0), first = P(1, 5, 15, 8, 0, 3, 1, 0),
                   twin = P(2, 5, 15, 8, 0, 3, 1, 0), early = P(1, 5, 15, 7, 0, 3, 1, 0),
                   december = P(1, 5, 15, 22, 0, 31, 12, 99);
    write_passages("2000\\01\\mz012000.dat", {late, first, early, twin, december});
    workers({5});
    ASSERT_EQ(vytv_copy_sx(), 1);
    // late, first and twin all stand at 8:00 and keep their order in the file, whatever their code
    // or station; early moves ahead of them with 7:00.
    EXPECT_EQ(file_bytes("2000\\01\\s03.dat"), block({december, early, late, first, twin}));
}

TEST_F(CentreRecords, WhenTheFileIsBuilt) {
    const mz_entry a = P(0, 5, 15, 6, 0, 2, 11, 26), b = P(0, 5, 16, 14, 0, 2, 11, 26);
    write_passages(mz, {a});
    workers({5});
    // No record file exists yet, so it is built although the month is not the running one.
    ASSERT_EQ(vytv_copy_sx(), 1);
    // Outside the running month an existing file is kept: the operator's
    // corrections survive.
    std::vector<std::uint8_t> corrected = file_bytes(sx);
    // Byte 9 is the time flag. The builder writes 'N' there for station 0, so a 'Z' that is still
    // there proves that the file was not rebuilt.
    corrected[9] = 'Z';
    testing_support::write_bytes(path("2026/11/s03.DAT"), corrected);
    write_passages(mz, {a, b});
    ASSERT_EQ(vytv_copy_sx(), 1);
    EXPECT_EQ(file_bytes(sx), corrected);
    // In the running month it is built from the passage file every time.
    set_today(2026, 11, 20);
    // The same call now drops the correction and takes in passage b, which the kept file did not
    // have.
    ASSERT_EQ(vytv_copy_sx(), 1);
    auto want = block({a, b});
    EXPECT_EQ(file_bytes(sx), want);
    // A centre with no worker gets an empty file.
    current_centre = 12;
    // The centre number goes into the file name, so this build makes s12.DAT and leaves centre 3
    // alone.
    workers({});
    ASSERT_EQ(vytv_copy_sx(), 1);
    EXPECT_TRUE(plat::file_exists("2026\\11\\s12.DAT"));
    EXPECT_EQ(plat::file_size("2026\\11\\s12.DAT"), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CentreRecords, MissingPassageFile) {
    workers({5});
    // An existing record file does not make up for a missing passage file: the call still fails,
    // and the old file stays.
    testing_support::write_bytes(path("2026/11/s03.DAT"), std::vector<std::uint8_t>(kSxBlockSize, 1));
    EXPECT_EQ(vytv_copy_sx(), -1);
    // No period: no month directory, so no passage file either.
    selected_month_index = -1;
    EXPECT_EQ(vytv_copy_sx(), -1);
    ASSERT_EQ(boxes.size(), 2u);
    // The code in func tells the failures apart: OVLSX71 for a missing passage file, OVLSX86 for
    // one that cannot be opened and OVLSX97 for a failed write. Leading blanks are part of the
    // expected texts.
    for (const ErrorBoxShown& b : boxes) {
        EXPECT_EQ(b.func, "OVLSX71");
        EXPECT_EQ(b.text1, " NEEXISTUJE SOUBOR");
        EXPECT_EQ(b.text2, " MESICNICH ZAZNAMU.");
        EXPECT_EQ(b.text3, "STLACTE LIB. KLAVESU");
        EXPECT_EQ(b.icon, "ico\\piesok.ico");
    }
    EXPECT_EQ(file_bytes(sx).size(), static_cast<std::size_t>(kSxBlockSize));
}

TEST_F(CentreRecords, WaitBoxTexts) {
    write_passages(mz, {});
    // Filled beforehand, so that texts left from an earlier call cannot pass for the ones set
    // here.
    note_text1 = note_text2 = note_text3 = note_title = "x";
    ASSERT_EQ(vytv_copy_sx(), 1);
    EXPECT_EQ(note_text1, "      C E K E J T E  ");
    EXPECT_EQ(note_text2, "   aktualizuji soubor");
    EXPECT_EQ(note_text3, "zaznamu vybraneho strediska");
    EXPECT_EQ(note_title, "vytv_copy_sx()");
}

TEST_F(CentreRecords, APassageFileThatCannotBeOpened) {
    write_passages(mz, {P(0, 5, 15, 6, 0, 2, 11, 26)});
    workers({5});
    // In the running month the record file is rebuilt, so the passage file has to be opened
    // although s03.DAT exists.
    set_today(2026, 11, 20);
    const std::vector<std::uint8_t> old(kSxBlockSize, 7);
    testing_support::write_bytes(path("2026/11/s03.DAT"), old);
    // The file is there but its opening fails, which takes another path than a missing file and
    // shows another box.
    plat::fault_fail_open(mz);
    EXPECT_EQ(vytv_copy_sx(), -1);
    plat::fault_reset();
    EXPECT_EQ(file_bytes(sx), old);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "OVLSX86");
    EXPECT_EQ(boxes[0].text1, "NEEXISTUJE SOUBOR");
    EXPECT_EQ(boxes[0].text2, "MESICNICH ZAZNAMU.");
    EXPECT_EQ(boxes[0].text3, "STLACTE LIB. KLAVESU");
    EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
}

TEST_F(CentreRecords, ABadPassageFileBuildsFromItsWholeRecords) {
    // Hour 88, minute 99, day 40 and month 13 are not checked by the builder: the passage is
    // copied as it stands and sorted behind the valid one.
    const mz_entry a = P(0, 5, 15, 6, 0, 2, 11, 26), impossible = P(0, 5, 16, 88, 99, 40, 13, 26);
    std::vector<std::uint8_t> bytes = encode_mz_records({a, impossible});
    // Four bytes are less than a passage of 9, so this tail is ignored and the two whole records
    // count.
    bytes.insert(bytes.end(), {5, 0, 0, 15});
    testing_support::write_bytes(path("2026/11/mz112026.dat"), bytes);
    workers({5});
    ASSERT_EQ(vytv_copy_sx(), 1);
    EXPECT_EQ(file_bytes(sx), block({a, impossible}));
    // An empty passage file gives empty blocks.
    write_passages(mz, {});
    // With the date in December the file just built would be kept, and the empty blocks would
    // never be written.
    set_today(2026, 11, 3);
    ASSERT_EQ(vytv_copy_sx(), 1);
    EXPECT_EQ(file_bytes(sx), block({}));
}

// Lets each write of a build fail in turn and checks that the record file is then either wholly
// the old one or wholly the new one.
TEST_F(CentreRecords, AFailedBuildLeavesThePreviousFile) {
    std::vector<mz_entry> file;
    for (int o = 1; o <= 60; ++o)
        for (int d = 1; d <= 20; ++d) file.push_back(P(0, o, 15, 6, 0, d, 11, 26));
    write_passages(mz, file);
    workers({});
    for (int o = 1; o <= 60; ++o) worker_table[worker_count++].ordinal_number = static_cast<std::int16_t>(o);
    set_today(2026, 11, 20);
    // Three blocks of sevens differ from the 60 new blocks in length and content, so a partly
    // replaced file would show.
    const std::vector<std::uint8_t> old(3 * kSxBlockSize, 7);
    testing_support::write_bytes(path("2026/11/s03.DAT"), old);
    // An undisturbed build gives the bytes that the successful round at the end must match.
    ASSERT_EQ(vytv_copy_sx(), 1);
    const auto built_bytes = file_bytes(sx);
    ASSERT_EQ(built_bytes.size(), 60u * kSxBlockSize);
    // n is the number of the write that fails. The loop needs no fixed count: it ends with the
    // first n that the build does not reach, because that build succeeds.
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        // A fresh start for each round, so that no round depends on what the one before left.
        testing_support::write_bytes(path("2026/11/s03.DAT"), old);
        boxes.clear();
        plat::fault_fail_nth_write(n);
        std::int16_t r = vytv_copy_sx();
        // With at least n writes made, the n-th was reached and failed. The count is read before
        // the faults are reset.
        bool failed = plat::fault_write_calls() >= n;
        plat::fault_reset();
        if (failed) {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(file_bytes(sx), old);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].func, "OVLSX97");
            EXPECT_EQ(boxes[0].text1, "CHYBA VYTVORENI SOUBORU");
            EXPECT_EQ(boxes[0].text2, " STREDISKOVYCH ZAZNAMU.");
            EXPECT_EQ(boxes[0].text3, " MALO MISTA NA DISKU.");
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(file_bytes(sx), built_bytes);
            EXPECT_TRUE(boxes.empty());
            break;
        }
        EXPECT_EQ(names_in("2026\\11"), (std::vector<std::string>{"mz112026.dat", "s03.DAT"}));
    }
    // The last round is the successful one, so n above 3 means that at least three separate writes
    // were made to fail.
    EXPECT_GT(n, 3);
    // Without a file before, a failed build leaves none.
    plat::file_delete(sx);
    // Room for 10 of the 60 blocks lets the build begin and then run out of space midway.
    plat::fault_limit_bytes(kSxBlockSize * 10);
    EXPECT_EQ(vytv_copy_sx(), -1);
    plat::fault_reset();
    EXPECT_FALSE(plat::file_exists(sx));
}

TEST_F(CentreRecords, FindsThePassageFileWhateverItsCase) {
    // The passage file is stored in capitals, while the other tests use mz112026.dat; the builder
    // must find either.
    const mz_entry a = P(0, 5, 15, 6, 0, 2, 11, 26);
    write_passages("2026\\11\\MZ112026.DAT", {a});
    workers({5});
    ASSERT_EQ(vytv_copy_sx(), 1);
    EXPECT_EQ(file_bytes(sx), block({a}));
    // An existing record file in another spelling is the one rebuilt.
    ASSERT_EQ(std::rename(path("2026/11/s03.DAT").c_str(), path("2026/11/S03.dat").c_str()), 0);
    // The running month forces the rebuild. A second name such as s03.DAT in the listing below
    // would mean that the existing S03.dat had been missed.
    set_today(2026, 11, 5);
    ASSERT_EQ(vytv_copy_sx(), 1);
    EXPECT_EQ(names_in("2026\\11"), (std::vector<std::string>{"MZ112026.DAT", "S03.dat"}));
}

}  // namespace

namespace {

// Mixes in each byte by xor and multiplication modulo 2^64, so both the value and the place of a
// byte count. The expected checksum below rests on these two constants; changing either one
// changes it.
std::uint64_t fnv(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace

// A large running month: the file built anew on every opening is fixed by
// its checksum, taken on the builder that forced every build to the disk and
// copied the passages in file order, from the same passages sorted by time.
// Built over an older file of the month, or again over itself, or from the
// sorted passages, it is the same, and nothing is left beside it.
TEST_F(CentreRecords, ALargeRunningMonthKeepsItsBytes) {
    // A small generator with its own state, whose products wrap modulo 2^32. From state 7,
    // next(18) goes to state 3429651764, shifts it to 13397077 and returns 1, the remainder by 18.
    // The checksum below depends on this sequence, so an added or removed call changes it.
    std::uint32_t seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    std::vector<mz_entry> file;
    // The mix includes what the builder must leave out or put in order: about one number in 15 is
    // drawn from all 16 bits, codes run from 0 to 59 and so past 48, and about one passage in 12
    // belongs to October. Days go up to 31 in November too.
    for (int i = 0; i < 60000; ++i)
        file.push_back(P(next(18), next(15) == 0 ? next(65536) : 1 + next(400), next(60), next(24), next(60),
                         1 + next(31), next(12) == 0 ? 10 : 11, 26));
    write_passages(mz, file);
    worker_count = 0;
    for (int i = 0; i < 150; ++i) {
        worker_table[worker_count] = worker_entry{};
        // Entries hold the odd numbers, but each tenth repeats the one before it: i = 8 gives 17,
        // and i = 9 gives 2 * 9 - 1 = 17 again. Even numbers are not listed, so their passages are
        // dropped.
        worker_table[worker_count].ordinal_number = static_cast<std::int16_t>(i % 10 == 9 ? 2 * i - 1 : 2 * i + 1);
        ++worker_count;
    }
    set_today(2026, 11, 20);
    // The older file holds one block, far shorter than the new one, so the build has to replace
    // its length as well.
    testing_support::write_bytes(path("2026/11/s03.DAT"), std::vector<std::uint8_t>(kSxBlockSize, 7));
    for (int build = 0; build < 3; ++build) {
        SCOPED_TRACE(build);
        if (build == 2) {
            // The sort must be stable: passages of one worker at the same time keep their order in
            // the file, as in the builder, and swapping two of them would change the checksum.
            std::stable_sort(file.begin(), file.end(), [](const mz_entry& a, const mz_entry& b) {
                return std::make_tuple(a.month, a.day, a.hour, a.minute) <
                       std::make_tuple(b.month, b.day, b.hour, b.minute);
            });
            write_passages(mz, file);
        }
        ASSERT_EQ(vytv_copy_sx(), 1);
        const std::vector<std::uint8_t> bytes = file_bytes(sx);
        // Repeated numbers count as entries of their own, so 150 entries give 150 blocks.
        ASSERT_EQ(bytes.size(), 150u * kSxBlockSize);
        EXPECT_EQ(fnv(bytes), 0xa8b9897f679a2604ull);
        EXPECT_TRUE(plat::file_attributes(sx) & plat::ATTR_HIDDEN);
        EXPECT_EQ(names_in("2026\\11"), (std::vector<std::string>{"mz112026.dat", "s03.DAT"}));
    }
    EXPECT_TRUE(boxes.empty());
}
