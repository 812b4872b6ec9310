// The record list operations on month_records: removing and inserting
// records, completing the days without passages and the carried balance
// typed as text. Every case builds a small month and reads it back as text,
// one record per line: "day hh:mm code station".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "month/centre_records.h"
#include "month/record_list_ops.h"
#include "platform/clock.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "settings/idsety.h"

namespace {

// An arrival, a departure, a repeating absence departure and a plain one.
constexpr int kArr = 15, kDep = 16, kIll = 20, kTrip = 21, kShopArr = 3;

// The station defaults to 0, which keeps the records a case lays down apart from inserted ones:
// those are expected with station 16 or 17, so "s0" in an expected line marks an original record.
struct Rec {
    int day, hour, minute, code, station = 0;
};

// Every slot is emptied first, so nothing of an earlier case stays behind the records given here.
// They are laid down from index 0 in the order of the list, without sorting, and there must be no
// more than the 620 slots of the table.
void set_month(const std::vector<Rec>& recs) {
    for (sx_entry& r : month_records) r = empty_sx_entry();
    for (std::size_t i = 0; i < recs.size(); ++i) {
        sx_entry& r = month_records[i];
        r.day = static_cast<std::uint8_t>(recs[i].day);
        r.hour = static_cast<std::uint8_t>(recs[i].hour);
        r.minute = static_cast<std::uint8_t>(recs[i].minute);
        r.code = static_cast<std::uint8_t>(recs[i].code);
        r.station = static_cast<std::uint8_t>(recs[i].station);
        // The same ordinal number that SetUp gives worker_table[0], so the records belong to the
        // worker at position 0.
        r.ordinal_number = 7;
        r.shift = 0;
    }
}

// Only day, time, code and station go into the text. Flags, locks, sums and split marks do not
// show, so tests that depend on them read the fields of month_records directly.
std::string line(const sx_entry& r) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d %02d:%02d %d s%d", r.day, r.hour, r.minute, r.code, r.station);
    return buf;
}

// The records in use, as lines.
std::vector<std::string> month_lines() {
    // An empty record between two used ones is skipped without a trace. Where the slot itself
    // matters, the tests index month_records instead.
    std::vector<std::string> out;
    for (const sx_entry& r : month_records)
        if (record_in_use(r)) out.push_back(line(r));
    return out;
}

// One worker at position 0 with a single shift, five known codes and a fixed clock. The tables are
// globals shared by all tests, so SetUp writes each of them again before every case.
class RecordListOps : public ::testing::Test {
protected:
    void SetUp() override {
        for (code_entry& c : code_table_copy) c = code_entry{};
        // Code n stands at index n - 1, so code 15 goes to code_table_copy[14].
        auto code = [](int n, char kind, char repeat) {
            code_table_copy[n - 1].number = static_cast<std::int16_t>(n);
            code_table_copy[n - 1].kind = kind;
            code_table_copy[n - 1].repeat = repeat;
        };
        code(kArr, 'P', '-');
        code(kDep, 'O', '-');
        // The one code with repeat 'R': filled days carry on with code 20 after it, while after
        // code 21, also of kind 'O', they fall back to 16.
        code(kIll, 'O', 'R');
        code(kTrip, 'O', '-');
        code(kShopArr, 'P', '-');
        worker_count = 1;
        worker_table[0] = worker_entry{};
        worker_table[0].ordinal_number = 7;
        worker_settings[0] = default_worker_settings();
        // 360 minutes, that is 06:00. The default times of filled_pairs, 05:59 and 06:00, depend
        // on this value and must change with it.
        worker_settings[0].start_fixed1 = 6 * 60;
        worker_settings[0].shift_len1 = 480;
        // With both further lengths at 0 the worker counts as single-shift, and only then does the
        // fill also complete days that hold a lone record. MultiShiftWorkerGetsOnlyTheDaysFilled
        // sets one of them to show the difference.
        worker_settings[0].shift_len2 = 0;
        worker_settings[0].shift_len3 = 0;
        today(2026, 12);
    }
    // The virtual clock outlives the fixture, so it has to be given back here or later tests would
    // run in December 2026.
    void TearDown() override { plat::set_real_clock(); }
    // Sets which month counts as the running one. Records inserted into that month get station 17,
    // those of any other month 16.
    static void today(int year, int month) {
        plat::DateTime t;
        t.year = year, t.month = month, t.day = 15, t.hour = 10;
        plat::set_virtual_clock(t);
    }
};

// ---- remove ----

TEST_F(RecordListOps, RemoveMovesTheRestToTheFront) {
    set_month({{1, 6, 0, kArr}, {1, 14, 0, kDep}, {2, 6, 0, kArr}});
    // Index 1 is the 14:00 departure; the arrival of day 2 moves from index 2 to index 1.
    remove_record(1);
    EXPECT_EQ(month_lines(), (std::vector<std::string>{"1 06:00 15 s0", "2 06:00 15 s0"}));
    // The only record of a worker: 620 empty records afterwards.
    set_month({{3, 6, 0, kArr, 4}});
    remove_record(0);
    EXPECT_TRUE(month_lines().empty());
    EXPECT_EQ(month_records[0].time_flag, 'N');
}

TEST_F(RecordListOps, RemovingTheLastRecordEmptiesItAndKeepsItsOtherFields) {
    // Slot 619 has no follower that could move into it, so what the test sees afterwards is the
    // clearing itself. Each field gets a value that differs from the cleared one, which shows what
    // was reset and what was left.
    set_month({});
    sx_entry& last = month_records[619];
    last.day = 30, last.code = kDep, last.station = 3, last.hour = 22, last.ordinal_number = 7;
    last.time_flag = last.code_flag = last.station_flag = 'Z';
    last.error_mark = 'E';
    last.worked = 100, last.excused = 20, last.balance = -5;
    last.worked_lock = '*', last.spare = 9, last.evaluated_time = 1300, last.shift = 2, last.split_mark = 'D';
    remove_record(619);
    EXPECT_FALSE(record_in_use(last));
    EXPECT_EQ(last.station, 0);
    EXPECT_EQ(last.ordinal_number, 0);
    EXPECT_EQ(last.hour, 0);
    // The empty string in front turns the sum into a concatenation; without it the chars would be
    // added up as integers.
    EXPECT_EQ(std::string() + last.time_flag + last.code_flag + last.station_flag + last.error_mark, "NNNN");
    EXPECT_EQ(last.worked + last.excused + last.balance, 0);
    // What the removal does not clear stays.
    EXPECT_EQ(last.worked_lock, '*');
    EXPECT_EQ(last.spare, 9);
    EXPECT_EQ(last.evaluated_time, 1300);
    EXPECT_EQ(last.shift, 2);
    EXPECT_EQ(last.split_mark, 'D');
}

TEST_F(RecordListOps, IndexesOutsideTheTableChangeNothing) {
    set_month({{1, 6, 0, kArr}, {1, 14, 0, kDep}});
    const auto before = month_lines();
    // -1 and 620 are the nearest indexes outside 0..619. 32767 is the largest value of the index
    // type, where k + 1 no longer fits it.
    for (int k : {-1, 620, 32767}) {
        remove_record(static_cast<std::int16_t>(k));
        insert_record_before(12, 2026, static_cast<std::int16_t>(k));
        insert_record_after(12, 2026, static_cast<std::int16_t>(k));
    }
    EXPECT_EQ(month_lines(), before);
}

// ---- insert ----

TEST_F(RecordListOps, NewRecordTakesTheDayOfItsNeighbourAndThePcStation) {
    struct Case {
        const char* what;
        bool after;
        int k;
        int month;  // selected month of 2026; today is December 2026
        std::vector<std::string> expect;
    };
    // The new record always reads 00:00 with code 15; its day comes from record k. Before index 1
    // that is day 5, after index 0 it is day 4, although both land in the same slot. Month 12 is
    // the clock's month and gives station 17, month 11 gives 16.
    const Case cases[] = {
        {"before the first record of day 5, running month", false, 1, 12,
         {"4 14:00 16 s2", "5 00:00 15 s17", "5 06:00 15 s2", "5 14:00 16 s2"}},
        {"before, another month", false, 1, 11, {"4 14:00 16 s2", "5 00:00 15 s16", "5 06:00 15 s2", "5 14:00 16 s2"}},
        {"after the last record of the month", true, 2, 12,
         {"4 14:00 16 s2", "5 06:00 15 s2", "5 14:00 16 s2", "5 00:00 15 s17"}},
        {"after the first record", true, 0, 11, {"4 14:00 16 s2", "4 00:00 15 s16", "5 06:00 15 s2", "5 14:00 16 s2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_month({{4, 14, 0, kDep, 2}, {5, 6, 0, kArr, 2}, {5, 14, 0, kDep, 2}});
        if (c.after)
            insert_record_after(static_cast<std::int16_t>(c.month), 2026, static_cast<std::int16_t>(c.k));
        else
            insert_record_before(static_cast<std::int16_t>(c.month), 2026, static_cast<std::int16_t>(c.k));
        EXPECT_EQ(month_lines(), c.expect);
    }
    // The running month is today's month of today's year, not any December.
    set_month({{5, 6, 0, kArr, 2}});
    insert_record_before(12, 2025, 0);
    EXPECT_EQ(month_records[0].station, kPcStation);
}

TEST_F(RecordListOps, NewRecordKeepsTheCopiedFieldsAndClearsTheEvaluatedOnes) {
    set_month({{9, 22, 0, kDep, 3}});
    sx_entry& src = month_records[0];
    // Marker values in every group of fields: some must survive the copy into the new record, the
    // others must be replaced by it.
    src.ordinal_number = 7, src.spare = 4, src.worked_lock = '*', src.excused_lock = '*';
    src.evaluated_time = 1320, src.shift = 2, src.split_mark = 'D';
    src.worked = 480, src.excused = 30, src.balance = 60, src.error_mark = 'E';
    src.time_flag = 'N', src.code_flag = 'Z', src.station_flag = 'N';
    // A copy by value, because src is a reference to slot 0, and after the insertion that slot
    // holds the new record.
    const sx_entry copied = src;
    insert_record_before(11, 2026, 0);
    const sx_entry& r = month_records[0];
    // Only the day, 9, is taken from the copied record here; 22:00, code 16 and station 3 are
    // replaced.
    EXPECT_EQ(line(r), "9 00:00 15 s16");
    EXPECT_EQ(std::string() + r.time_flag + r.code_flag + r.station_flag + r.error_mark, "AAAN");
    EXPECT_EQ(r.worked + r.excused + r.balance, 0);
    EXPECT_EQ(r.ordinal_number, 7);
    EXPECT_EQ(r.spare, 4);
    EXPECT_EQ(std::string() + r.worked_lock + r.excused_lock + r.split_mark, "**D");
    EXPECT_EQ(r.evaluated_time, 1320);
    EXPECT_EQ(r.shift, 2);
    // The record it was copied from moved on unchanged.
    EXPECT_EQ(line(month_records[1]), line(copied));
    EXPECT_EQ(month_records[1].worked, 480);
    EXPECT_EQ(month_records[1].code_flag, 'Z');
}

TEST_F(RecordListOps, FullTableLosesItsLastRecordAndAfterTheLastThereIsNoPlace) {
    std::vector<Rec> full;
    // Twenty records on each of 31 days fill the 620 slots exactly: the last index, 619, gives day
    // 1 + 30 = 31.
    for (int i = 0; i < 620; ++i) full.push_back({1 + i / 20, 6 + (i % 20) / 2, i % 60, i % 2 ? kDep : kArr});
    set_month(full);
    const std::string second_last = line(month_records[618]);
    insert_record_before(11, 2026, 0);
    // Everything moved up by one slot: the old record 618 now stands in 619 and the old 619 is
    // gone.
    EXPECT_EQ(line(month_records[619]), second_last);
    EXPECT_EQ(line(month_records[0]), "1 00:00 15 s16");

    set_month(full);
    const std::string last = line(month_records[619]);
    // The new record would need slot 620. The call has to leave the table as it is rather than
    // overwrite record 619.
    insert_record_after(11, 2026, 619);
    EXPECT_EQ(line(month_records[619]), last);
    EXPECT_EQ(month_lines().size(), 620u);
}

// ---- fill missing days ----

std::vector<std::string> filled_pairs(int from_day, int to_day, int dep_code, int station = 16, const char* arr = "05:59",
                                      const char* dep = "06:00") {
    // The arrival stands one minute before the departure, and the departure falls on the fixed
    // start. For example filled_pairs(2, 2, 20) gives "2 05:59 15 s16" and "2 06:00 20 s16". The
    // arrival code is 15 in every pair; only the departure code varies.
    std::vector<std::string> out;
    char buf[48];
    for (int d = from_day; d <= to_day; ++d) {
        std::snprintf(buf, sizeof buf, "%d %s 15 s%d", d, arr, station);
        out.push_back(buf);
        std::snprintf(buf, sizeof buf, "%d %s %d s%d", d, dep, dep_code, station);
        out.push_back(buf);
    }
    return out;
}

// The first list is taken by value and extended, so a braced list can be passed and the caller's
// vector stays as it was.
std::vector<std::string> cat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(RecordListOps, FillGivesEveryDayWithoutRecordsAPairAtTheFirstFixedStart) {
    struct Case {
        const char* what;
        int day1_departure;  // the last departure code of day 1
        int dep_code;        // the code of the filled departures
    };
    // Day 1 holds a code 20 at 10:00 in every case, followed by the varying departure at 14:00.
    // Only the later one decides: with 21 or 16 there, the earlier 20 must not be carried into day
    // 2.
    const Case cases[] = {
        {"a repeating absence continues", kIll, kIll},
        {"a plain departure is not repeated", kTrip, kDep},
        {"the last departure of the day counts", kDep, kDep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_month({{1, 6, 0, kArr}, {1, 10, 0, kIll}, {1, 14, 0, c.day1_departure}, {3, 6, 0, kArr}, {3, 14, 0, kDep}});
        fill_missing_days(11, 2026, 0);  // November: 30 days
        std::vector<std::string> expect = {"1 06:00 15 s0", "1 10:00 20 s0", "1 14:00 " + std::to_string(c.day1_departure) + " s0"};
        expect = cat(expect, filled_pairs(2, 2, c.dep_code));
        expect = cat(expect, {"3 06:00 15 s0", "3 14:00 16 s0"});
        // Day 3 ends in a plain departure: the days after it get 16.
        expect = cat(expect, filled_pairs(4, 30, kDep));
        EXPECT_EQ(month_lines(), expect);
    }
}

TEST_F(RecordListOps, FillOfAnEmptyMonth) {
    struct Case {
        const char* what;
        int month, year, start_fixed1;
        std::vector<std::string> expect;
    };
    // The departure falls on the start and the arrival one minute earlier: 450 minutes give 07:29
    // and 07:30. A start of 0 would put the arrival into the day before, so it is held at 00:00,
    // while a start of 1 still has its minute. With no earlier departure to repeat, all departures
    // get 16.
    const Case cases[] = {
        {"February of a leap year, running month", 2, 2028, 7 * 60 + 30,
         filled_pairs(1, 29, kDep, 17, "07:29", "07:30")},
        {"a start at midnight puts the arrival at 00:00 of its own day", 4, 2026, 0,
         filled_pairs(1, 30, kDep, 16, "00:00", "00:00")},
        {"a start at one minute past midnight", 4, 2026, 1, filled_pairs(1, 30, kDep, 16, "00:00", "00:01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // February 2028 becomes the running month, so the first case expects station 17 and the
        // April cases of 2026 expect 16.
        today(2028, 2);
        worker_settings[0].start_fixed1 = static_cast<std::int16_t>(c.start_fixed1);
        set_month({});
        fill_missing_days(static_cast<std::int16_t>(c.month), static_cast<std::int16_t>(c.year), 0);
        EXPECT_EQ(month_lines(), c.expect);
    }
}

TEST_F(RecordListOps, FilledRecordsAreEvaluatedAfreshNotCopiedFromTheirNeighbour) {
    // Day 3 holds a record with hand-typed times and a split mark; the filled
    // day 2 is made in front of it from a copy of it.
    set_month({{1, 6, 0, kArr}, {1, 14, 0, kDep}, {3, 6, 0, kArr}});
    sx_entry& typed = month_records[2];
    // insert_record_before alone would carry these locks, the split mark, the evaluated time and
    // the shift into the new record. The fill has to blank the locks, the mark and the time.
    typed.worked_lock = '*', typed.excused_lock = '*', typed.split_mark = 'D', typed.evaluated_time = 400, typed.shift = 2;
    fill_missing_days(11, 2026, 0);
    // Day 2 filled, and day 3's lone arrival gets its pair in front of it.
    for (int k : {2, 3, 4, 5}) {
        const sx_entry& r = month_records[k];
        SCOPED_TRACE(line(r));
        // Slots 2 and 3 are the pair of the missing day 2, slots 4 and 5 the pair set before the
        // lone arrival of day 3. That arrival has moved from slot 2 to slot 6.
        EXPECT_EQ(r.day, k < 4 ? 2 : 3);
        EXPECT_EQ(std::string() + r.worked_lock + r.excused_lock + r.split_mark, "   ");
        EXPECT_EQ(r.evaluated_time, 0);
        EXPECT_EQ(r.ordinal_number, 7);
        EXPECT_EQ(std::string() + r.time_flag + r.code_flag + r.station_flag + r.error_mark, "AAAN");
    }
    EXPECT_EQ(line(month_records[6]), "3 06:00 15 s0");
    EXPECT_EQ(month_records[6].worked_lock, '*');  // the day-3 record itself keeps its lock
}

TEST_F(RecordListOps, FillOfASingleShiftNightShift) {
    // Day 1: a day shift. Day 2: a night shift arriving 22:00. Day 3: its
    // departure at 06:00 alone. Every other day of the month is filled.
    set_month({{1, 6, 0, kArr}, {1, 14, 0, kDep}, {2, 22, 0, kArr}, {3, 6, 0, kDep}});
    fill_missing_days(11, 2026, 0);
    // The lone record of a day gets a pair in front of it at its own time, ordered so that
    // arrivals and departures keep alternating: 15, 16 before the arrival at 22:00 and 16, 15
    // before the departure at 06:00.
    std::vector<std::string> expect = {"1 06:00 15 s0", "1 14:00 16 s0",
                                       "2 22:00 15 s16", "2 22:00 16 s16", "2 22:00 15 s0",
                                       "3 06:00 16 s16", "3 06:00 15 s16", "3 06:00 16 s0"};
    // The filled days, of two records each, end in a departure: untouched by
    // the second pass.
    expect = cat(expect, filled_pairs(4, 30, kDep));
    EXPECT_EQ(month_lines(), expect);
}

TEST_F(RecordListOps, SecondPassLeavesOtherDaysAlone) {
    struct Case {
        const char* what;
        std::vector<Rec> day1;
        std::vector<std::string> expect;
    };
    // A lone record is completed, and so is a day of two records that ends in an arrival, with the
    // pair going before the last record. Three records or two departures are left alone. The
    // inserted codes are the plain 15 and 16 even where the record has code 3 or the repeating 20.
    const Case cases[] = {
        {"a day of three records ending in an arrival", {{1, 6, 0, kArr}, {1, 14, 0, kDep}, {1, 22, 0, kArr}},
         {"1 06:00 15 s0", "1 14:00 16 s0", "1 22:00 15 s0"}},
        {"two records ending in an arrival", {{1, 6, 0, kDep}, {1, 22, 0, kShopArr}},
         {"1 06:00 16 s0", "1 22:00 15 s16", "1 22:00 16 s16", "1 22:00 3 s0"}},
        {"a lone arrival", {{1, 22, 0, kShopArr}}, {"1 22:00 15 s16", "1 22:00 16 s16", "1 22:00 3 s0"}},
        {"two departures", {{1, 6, 0, kDep}, {1, 7, 0, kTrip}}, {"1 06:00 16 s0", "1 07:00 21 s0"}},
        {"a lone departure of a repeating code", {{1, 6, 0, kIll}}, {"1 06:00 16 s16", "1 06:00 15 s16", "1 06:00 20 s0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Rec> recs = c.day1;
        // Day 2 has a whole shift; only day 1 is looked at.
        recs.push_back({2, 6, 0, kArr});
        recs.push_back({2, 14, 0, kDep});
        set_month(recs);
        fill_missing_days(11, 2026, 0);
        std::vector<std::string> got = month_lines();
        // Cuts off day 2 and the filled days after it. Were the month shorter than expected,
        // resize would add empty strings and the comparison would still fail.
        got.resize(c.expect.size());
        EXPECT_EQ(got, c.expect);
    }
}

TEST_F(RecordListOps, MultiShiftWorkerGetsOnlyTheDaysFilled) {
    for (int which : {2, 3}) {
        SCOPED_TRACE(which);
        // One further shift length above 0 is enough, whichever of the two it is. The arrival of
        // day 1 and the departure of day 2 then stay lone records, and only days 3 to 30 get
        // pairs.
        worker_settings[0].shift_len2 = which == 2 ? 480 : 0;
        worker_settings[0].shift_len3 = which == 3 ? 480 : 0;
        set_month({{1, 22, 0, kArr}, {2, 6, 0, kDep}});
        fill_missing_days(11, 2026, 0);
        EXPECT_EQ(month_lines(), cat({"1 22:00 15 s0", "2 06:00 16 s0"}, filled_pairs(3, 30, kDep)));
    }
}

TEST_F(RecordListOps, FillNeverPushesARecordOffTheTable) {
    // 616 records on days 1..28 (22 a day) leave room for two pairs only.
    std::vector<Rec> recs;
    for (int d = 1; d <= 28; ++d)
        for (int i = 0; i < 22; ++i) recs.push_back({d, 6 + i / 2, i, i % 2 ? kDep : kArr});
    set_month(recs);
    const std::string last_passage = line(month_records[615]);
    fill_missing_days(11, 2026, 0);
    EXPECT_EQ(line(month_records[615]), last_passage);
    EXPECT_EQ(month_lines().size(), 620u);
    // 28 * 22 = 616 records leave slots 616 to 619. Day 29 takes the first two and day 30 the last
    // two, so the table is exactly full and the record in slot 615 has not moved.
    EXPECT_EQ(line(month_records[616]), "29 05:59 15 s16");
    EXPECT_EQ(line(month_records[619]), "30 06:00 16 s16");

    // A full table: nothing at all is inserted.
    recs.clear();
    // 31 records a day fill the table with days 1 to 20. Days 21 to 30 are missing, yet without a
    // free slot they must stay so.
    for (int i = 0; i < 620; ++i) recs.push_back({1 + i / 31, 6, i % 60, i % 2 ? kDep : kArr});
    set_month(recs);
    const auto before = month_lines();
    fill_missing_days(11, 2026, 0);
    EXPECT_EQ(month_lines(), before);
}

TEST_F(RecordListOps, FillOfAPositionWithoutAWorkerChangesNothing) {
    set_month({});
    // None of these positions belongs to the one loaded worker, who stands at 0.
    for (int w : {-1, 499, 1000}) fill_missing_days(11, 2026, static_cast<std::int16_t>(w));
    EXPECT_TRUE(month_lines().empty());
    fill_missing_days(13, 2026, 0);  // no such month: no days
    EXPECT_TRUE(month_lines().empty());
}

// ---- the carried balance as text ----

TEST(CarriedBalanceText, ShownAndTyped) {
    struct Shown {
        int minutes;
        const char* text;
    };
    // Hours take four places including the sign, then a colon and two digits. Below one hour the
    // sign has to stand before the zero, as in "-0:45". The last two cases are the limits of the
    // 16-bit value: 546 * 60 + 7 = 32767 and 546 * 60 + 8 = 32768.
    const Shown shown[] = {
        {0, "   0:00"}, {90, "   1:30"}, {-90, "  -1:30"}, {-45, "  -0:45"}, {-1, "  -0:01"},
        {-60, "  -1:00"}, {605, "  10:05"}, {32767, " 546:07"}, {-32768, "-546:08"},
    };
    for (const Shown& s : shown) {
        EXPECT_EQ(carried_balance_text(static_cast<std::int16_t>(s.minutes)), s.text) << s.minutes;
        // What the field shows is read back as the same value.
        std::int16_t back = 0;
        EXPECT_TRUE(typed_carried_balance(s.text, back)) << s.text;
        EXPECT_EQ(back, s.minutes) << s.text;
    }
    struct Typed {
        const char* text;
        bool ok;
        int minutes;
    };
    // The field has fixed places, so blanks may stand anywhere: "1 2 :05" reads as 12 * 60 + 5 =
    // 725, and an empty group counts as 0. -546:08 is exactly -32768 and still fits; -547:00 would
    // be -32820 and is refused.
    const Typed typed[] = {
        {"1   :30", true, 90},     {"-1  :30", true, -90},   {"-0  :45", true, -45}, {"1 2 :05", true, 725},
        {"    :45", true, 45},     {"12  :  ", true, 720},   {"    :  ", true, 0},   {"9999:00", false, 0},
        {"-547:00", false, 0},     {"-546:08", true, -32768},
    };
    for (const Typed& t : typed) {
        // A marker no accepted case produces: when the text is refused, the output must be left
        // untouched.
        std::int16_t v = 1234;
        EXPECT_EQ(typed_carried_balance(t.text, v), t.ok) << t.text;
        if (t.ok) EXPECT_EQ(v, t.minutes) << t.text;
        else EXPECT_EQ(v, 1234) << t.text;
    }
}

}  // namespace
