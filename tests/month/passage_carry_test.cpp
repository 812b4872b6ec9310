// Carrying the record editor's corrections into the passage file of the
// running month: which edit asks which question, what each answer does to
// the passage file and the worker's block, that nothing is carried outside
// the running month, and that no failing write ever loses a passage.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "month/centre_records.h"
#include "month/passage_carry.h"
#include "month/passages.h"
#include "month/passages_fixture.h"
#include "month/record_list_ops.h"
#include "month/worker_block.h"
#include "platform/fault_injection.h"
#include "platform/journal.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "ui/messages.h"
#include "ui/widget_test_support.h"

using namespace passages_test;

namespace {

const std::string kDec = "2026\\12\\mz122026.dat";
const std::string kNov = "2026\\11\\mz112026.dat";
constexpr int kOrd = 42;

// The month's passages of worker 42 and another worker; two equal terminal
// passages at 07:58 on the 3rd, and a PC passage (station 17) on the 4th.
std::vector<mz_entry> delivered() {
    return {P(2, kOrd, 15, 7, 58, 3, 12, 26), P(1, 9, 15, 6, 0, 3, 12, 26),  P(2, kOrd, 16, 15, 30, 3, 12, 26),
            P(2, kOrd, 15, 7, 58, 3, 12, 26), P(17, kOrd, 15, 6, 0, 4, 12, 26), P(17, kOrd, 16, 14, 0, 4, 12, 26)};
}

// The same with two passages of the last day of November, which a sort
// moves into November's file.
std::vector<mz_entry> delivered_with_late() {
    std::vector<mz_entry> v = delivered();
    v.push_back(P(1, 9, 15, 6, 0, 30, 11, 26));
    v.push_back(P(1, 9, 16, 14, 0, 30, 11, 26));
    return v;
}

class PassageCarry : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        select_period(2026, 12);  // the clock stands in December 2026: the running month
        make_month_dir(2026, 11);
        make_month_dir(2026, 12);
        current_centre = 1;
        for (code_entry& c : code_table_copy) c = code_entry{};
        code_table_copy[14].kind = 'P';
        code_table_copy[15].kind = 'O';
        worker_count = 2;
        worker_table[0] = worker_entry{};
        worker_table[0].ordinal_number = kOrd;
        worker_table[1] = worker_entry{};
        worker_table[1].ordinal_number = 9;
        write_passages(kDec, delivered());
        write_passages(kNov, {});
        set_error_box_observer([this](const ErrorBoxShown& b) { boxes.push_back(b); });
    }
    // The worker's block as the editor holds it: built from the passage file
    // and loaded.
    void open_worker() {
        ASSERT_EQ(vytv_copy_sx(), 1);
        centre_fd = plat::file_open(centre_record_path(2026, 12, 1), plat::OpenMode::read_write);
        ASSERT_GE(centre_fd, 0);
        load_worker_records(static_cast<std::int16_t>(centre_fd), 0);
    }
    void TearDown() override {
        if (centre_fd >= 0) plat::file_close(centre_fd);
        WidgetTest::TearDown();
    }
    // Answers the question with key ("a", "n", "esc"); without a key the
    // script is empty and any question would end the test.
    void answer(const std::string& key) { script(key.empty() ? "" : "wait 100\nkey " + key); }
    void not_running() {
        plat::DateTime t;
        t.year = 2027, t.month = 1, t.day = 5, t.hour = 10;
        plat::set_virtual_clock(t);
    }
    int centre_fd = -1;
};

// ---- the buffers ----

TEST_F(PassageCarry, RecordSeenAsAPassage) {
    open_worker();
    store_old_passage(1, 0, 12, 2026);
    EXPECT_TRUE(same(old_passage, P(2, kOrd, 15, 7, 58, 3, 12, 26)));
    // The ordinal number of old_passage is the worker table's, of new_passage
    // the record's own; the year is its last two digits.
    month_records[0].ordinal_number = 5;
    store_old_passage(1, 0, 12, 1999);
    store_new_passage(0, 11, 2026);
    EXPECT_TRUE(same(old_passage, P(2, kOrd, 15, 7, 58, 3, 12, 99)));
    EXPECT_TRUE(same(new_passage, P(2, 5, 15, 7, 58, 3, 11, 26)));
    // Out of range: an all-zero buffer, which matches no passage.
    for (auto [slot, k] : {std::pair{0, 0}, {501, 0}, {1, -1}, {1, 620}}) {
        store_old_passage(static_cast<std::int16_t>(slot), static_cast<std::int16_t>(k), 12, 2026);
        EXPECT_TRUE(same(old_passage, mz_entry{})) << slot << " " << k;
    }
}

TEST_F(PassageCarry, WhatCountsAsAChangedRecord) {
    struct Case {
        const char* what;
        void (*edit)(sx_entry&);
        int differs;
    };
    const Case cases[] = {
        {"nothing", [](sx_entry&) {}, -1},
        {"flags, locks and evaluated fields", [](sx_entry& r) { r.time_flag = 'Z'; r.worked = 5; r.worked_lock = '*'; r.evaluated_time = 1; r.split_mark = 'D'; }, -1},
        {"a number still 0 belongs to the open worker", [](sx_entry& r) { r.ordinal_number = 0; }, -1},
        {"station", [](sx_entry& r) { r.station = 3; }, 1},
        {"code", [](sx_entry& r) { r.code = 16; }, 1},
        {"minute", [](sx_entry& r) { r.minute = 0; }, 1},
        {"hour", [](sx_entry& r) { r.hour = 8; }, 1},
        {"day", [](sx_entry& r) { r.day = 4; }, 1},
        {"another worker's number", [](sx_entry& r) { r.ordinal_number = 9; }, 1},
    };
    open_worker();
    const sx_entry original = month_records[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        month_records[0] = original;
        store_old_passage(1, 0, 12, 2026);
        c.edit(month_records[0]);
        EXPECT_EQ(record_differs_from_old(0), c.differs);
    }
    // read_matches_old: six fields, month and year not compared.
    store_old_passage(1, 0, 12, 2026);
    read_passage = P(2, kOrd, 15, 7, 58, 3, 1, 20);
    EXPECT_EQ(read_matches_old(), 1);
    read_passage = P(2, kOrd, 15, 7, 57, 3, 12, 26);
    EXPECT_EQ(read_matches_old(), -1);
}

TEST(PassageCarryHelpers, AbsoluteValueAndTypedNumber) {
    EXPECT_EQ(abs_value_dsplsx(-90), 90);
    EXPECT_EQ(abs_value_dsplsx(90), 90);
    EXPECT_EQ(abs_value_dsplsx(0), 0);
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {{"  12:30", 12}, {"-7", -7}, {" +5x", 5}, {"", 0}, {"  ", 0}, {"x12", 0}, {"- 3", 0},
                          {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) EXPECT_EQ(text_to_number_dsplsx(c.text), c.value) << c.text;
}

// ---- the change carry (Enter) ----

TEST_F(PassageCarry, ChangedTimeIsCarriedOnYes) {
    struct Case {
        const char* key;
        std::int16_t result;
        bool carried;
    };
    const Case cases[] = {{"a", 1, true}, {"n", 0, false}, {"esc", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        write_passages(kDec, delivered());
        open_worker();
        store_old_passage(1, 0, 12, 2026);
        month_records[0].hour = 8;
        month_records[0].minute = 0;
        month_records[0].time_flag = 'A';
        answer(c.key);
        EXPECT_EQ(carry_record_change(0, 12, 2026), c.result);
        std::vector<mz_entry> expect = delivered();
        // Only the first of the two equal passages changes; its number,
        // month and year stay as stored.
        if (c.carried) expect[0] = P(2, kOrd, 15, 8, 0, 3, 12, 26);
        EXPECT_TRUE(same(read_passages(kDec), expect)) << show(read_passages(kDec));
        plat::stop_backend();
        plat::file_close(centre_fd);
        centre_fd = -1;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PassageCarry, NothingToCarryAsksNothing) {
    open_worker();
    store_old_passage(1, 0, 12, 2026);
    month_records[0].worked = 100;  // evaluated values are no passage
    answer("");
    EXPECT_EQ(carry_record_change(0, 12, 2026), 0);
    EXPECT_TRUE(same(read_passages(kDec), delivered()));
}

TEST_F(PassageCarry, OutsideTheRunningMonthNothingIsAskedOrCarried) {
    open_worker();
    not_running();
    const auto before = file_bytes(kDec);
    answer("");
    store_old_passage(1, 0, 12, 2026);
    month_records[0].hour = 9;
    EXPECT_EQ(carry_record_change(0, 12, 2026), 0);
    store_old_passage(1, 4, 12, 2026);  // a PC record of station 17
    EXPECT_EQ(carry_record_removal(), 0);
    store_old_passage(1, 1, 12, 2026);
    EXPECT_EQ(carry_record_insertion(centre_fd, 0), 0);
    EXPECT_EQ(file_bytes(kDec), before);
    // The same December seen from December of another year is not running either.
    plat::DateTime t;
    t.year = 2025, t.month = 12, t.day = 5;
    plat::set_virtual_clock(t);
    EXPECT_EQ(carry_record_removal(), 0);
    EXPECT_EQ(file_bytes(kDec), before);
    EXPECT_TRUE(boxes.empty());
}

// ---- the delete carry ----

TEST_F(PassageCarry, RemovedRecordLeavesThePassageFile) {
    struct Case {
        const char* what;
        int k;            // the removed record of the worker's block
        const char* key;  // "" when no question may come
        std::int16_t result;
        int gone;         // index of the passage removed from delivered(), -1 none
    };
    const Case cases[] = {
        {"a PC record of the running month: no question", 3, "", 1, 4},
        {"a terminal record after yes: the first equal one", 0, "a", 1, 0},
        {"a terminal record after no", 0, "n", 0, -1},
        {"a terminal record after Esc", 2, "esc", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_passages(kDec, delivered());
        open_worker();
        store_old_passage(1, static_cast<std::int16_t>(c.k), 12, 2026);
        remove_record(static_cast<std::int16_t>(c.k));
        answer(c.key);
        EXPECT_EQ(carry_record_removal(), c.result);
        std::vector<mz_entry> expect = delivered();
        if (c.gone >= 0) expect.erase(expect.begin() + c.gone);
        EXPECT_TRUE(same(read_passages(kDec), expect)) << show(read_passages(kDec));
        plat::stop_backend();
        plat::file_close(centre_fd);
        centre_fd = -1;
    }
}

// ---- the insert carry ----

TEST_F(PassageCarry, InsertedRecordIsAppendedSortedAndTheBlockRebuilt) {
    open_worker();
    // A record typed on the 3rd at 12:00 (code 16), and a correction of the
    // same worker that was never carried: both reach the rebuilt block only
    // as far as the passage file holds them.
    insert_record_after(12, 2026, 0);
    month_records[1].code = 16;
    month_records[1].hour = 12;
    month_records[1].worked = 77;
    month_records[2].worked_lock = '*';
    store_old_passage(1, 1, 12, 2026);
    answer("a");
    EXPECT_EQ(carry_record_insertion(centre_fd, 0), 1);
    const std::vector<mz_entry> sorted = {P(1, 9, 15, 6, 0, 3, 12, 26),    P(2, kOrd, 15, 7, 58, 3, 12, 26),
                                          P(2, kOrd, 15, 7, 58, 3, 12, 26), P(17, kOrd, 16, 12, 0, 3, 12, 26),
                                          P(2, kOrd, 16, 15, 30, 3, 12, 26), P(17, kOrd, 15, 6, 0, 4, 12, 26),
                                          P(17, kOrd, 16, 14, 0, 4, 12, 26)};
    EXPECT_TRUE(same(read_passages(kDec), sorted)) << show(read_passages(kDec));
    // The handle is the rebuilt file's, the block its first worker's records.
    ASSERT_GE(centre_fd, 0);
    const char* lines[] = {"3 07:58 15 s2", "3 07:58 15 s2", "3 12:00 16 s17", "3 15:30 16 s2", "4 06:00 15 s17",
                           "4 14:00 16 s17"};
    for (int i = 0; i < 6; ++i) {
        const sx_entry& r = month_records[i];
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d %02d:%02d %d s%d", r.day, r.hour, r.minute, r.code, r.station);
        EXPECT_EQ(std::string(buf), lines[i]) << i;
        EXPECT_EQ(r.worked, 0);
        EXPECT_EQ(r.worked_lock, ' ');
    }
    EXPECT_EQ(month_records[2].time_flag, 'A');  // a PC passage of the running month
    EXPECT_FALSE(record_in_use(month_records[6]));
    EXPECT_EQ(plat::file_size(centre_record_path(2026, 12, 1)), 2 * kSxBlockSize);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PassageCarry, InsertionAnsweredNoKeepsTheFileAndTheBlock) {
    open_worker();
    insert_record_after(12, 2026, 0);
    store_old_passage(1, 1, 12, 2026);
    const int fd = centre_fd;
    answer("n");
    EXPECT_EQ(carry_record_insertion(centre_fd, 0), 0);
    EXPECT_EQ(centre_fd, fd);
    EXPECT_TRUE(same(read_passages(kDec), delivered()));
    EXPECT_EQ(month_records[1].station, kPcStationRunning);  // the new record stays in memory
}

TEST_F(PassageCarry, InsertionIntoAMissingPassageFileShowsItsBoxAndKeepsTheBlock) {
    open_worker();
    plat::file_delete(kDec);
    insert_record_after(12, 2026, 0);
    store_old_passage(1, 1, 12, 2026);
    const int fd = centre_fd;
    answer("a");
    EXPECT_EQ(carry_record_insertion(centre_fd, 0), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "OVLSX234");
    EXPECT_FALSE(plat::file_exists(kDec));
    EXPECT_EQ(centre_fd, fd);
    EXPECT_EQ(month_records[1].station, kPcStationRunning);
}

TEST_F(PassageCarry, RebuiltFileThatCannotBeOpenedLeavesAnEmptyBlock) {
    open_worker();
    insert_record_after(12, 2026, 0);
    store_old_passage(1, 1, 12, 2026);
    plat::fault_fail_open(centre_record_path(2026, 12, 1));
    answer("a");
    EXPECT_EQ(carry_record_insertion(centre_fd, 0), 1);
    plat::fault_reset();
    EXPECT_EQ(centre_fd, -1);
    for (const sx_entry& r : month_records) ASSERT_FALSE(record_in_use(r));
    EXPECT_EQ(read_passages(kDec).size(), delivered().size() + 1);
}

// ---- no failing write loses a passage ----

class PassageCarryFaults : public PassageCarry {
protected:
    std::multiset<std::vector<std::uint8_t>> all_passages() {
        std::multiset<std::vector<std::uint8_t>> out;
        for (const std::string& p : {kDec, kNov})
            for (const mz_entry& e : read_passages(p)) out.insert(encode_mz_rec(e));
        return out;
    }
    // Runs carry once per write, that write failing, until a run in which no
    // write failed; check sees each run's outcome. Returns the runs.
    template <class Carry, class Check>
    int every_failing_write(Carry carry, Check check) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(n);
            plat::fault_reset();
            write_passages(kDec, delivered());
            write_passages(kNov, {});
            open_worker();
            boxes.clear();
            answer("a");
            const int base = plat::fault_write_calls();
            plat::fault_fail_nth_write(n);
            const std::int16_t result = carry();
            const bool failed = plat::fault_write_calls() - base >= n;
            plat::fault_reset();
            plat::stop_backend();
            check(result, failed);
            if (centre_fd >= 0) plat::file_close(centre_fd);
            centre_fd = -1;
            if (!failed) return n;
        }
    }
};

TEST_F(PassageCarryFaults, InsertionAtEveryWrite) {
    const mz_entry added = P(17, kOrd, 16, 12, 0, 3, 12, 26);
    auto before = [] {
        std::multiset<std::vector<std::uint8_t>> s;
        for (const mz_entry& e : delivered()) s.insert(encode_mz_rec(e));
        return s;
    }();
    auto after = before;
    after.insert(encode_mz_rec(added));
    const int runs = every_failing_write(
        [&] {
            insert_record_after(12, 2026, 0);
            month_records[1].code = 16;
            month_records[1].hour = 12;
            store_old_passage(1, 1, 12, 2026);
            return carry_record_insertion(centre_fd, 0);
        },
        [&](std::int16_t result, bool failed) {
            const auto now = all_passages();
            EXPECT_TRUE(now == before || now == after);
            if (result == 1) { EXPECT_TRUE(now == after); }
            if (!failed) { EXPECT_TRUE(now == after); }
        });
    EXPECT_GT(runs, 3) << "the append, the sort and the rebuild all write";
}

TEST_F(PassageCarryFaults, ChangeAndRemovalAtEveryWrite) {
    std::vector<std::uint8_t> changed, removed;
    {
        std::vector<mz_entry> v = delivered();
        v[0] = P(2, kOrd, 15, 8, 0, 3, 12, 26);
        changed = encode_mz_records(v);
        v = delivered();
        v.erase(v.begin());
        removed = encode_mz_records(v);
    }
    const auto original = encode_mz_records(delivered());
    every_failing_write(
        [&] {
            store_old_passage(1, 0, 12, 2026);
            month_records[0].hour = 8;
            month_records[0].minute = 0;
            return carry_record_change(0, 12, 2026);
        },
        [&](std::int16_t result, bool failed) {
            EXPECT_EQ(file_bytes(kDec), failed ? original : changed);
            EXPECT_EQ(result, failed ? -1 : 1);
            if (failed) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].func, "OVLSX328");
            }
        });
    every_failing_write(
        [&] {
            store_old_passage(1, 0, 12, 2026);
            remove_record(0);
            return carry_record_removal();
        },
        [&](std::int16_t result, bool failed) {
            EXPECT_EQ(file_bytes(kDec), failed ? original : removed);
            EXPECT_EQ(result, failed ? -1 : 1);
            // The passage stays, and the next opening of the worker brings
            // it back: the operator is told.
            ASSERT_EQ(boxes.size(), failed ? 1u : 0u);
            if (failed) {
                EXPECT_EQ(boxes[0].func, "delrec()");
                EXPECT_EQ(boxes[0].text2, "MESICNICH ZAZNAMU mz122026.dat");
            }
        });
}

// ---- a full disk at every byte ----

class PassageCarryFullDisk : public PassageCarry {
protected:
    struct Files {
        std::vector<std::uint8_t> dec, nov, centre;
        bool operator==(const Files&) const = default;
    };
    static Files files() {
        return {file_bytes(kDec), file_bytes(kNov), file_bytes(centre_record_path(2026, 12, 1))};
    }
    static std::multiset<std::vector<std::uint8_t>> passages(const Files& f) {
        std::multiset<std::vector<std::uint8_t>> out;
        for (const auto* bytes : {&f.dec, &f.nov})
            for (const mz_entry& e : decode_mz_records(*bytes)) out.insert(encode_mz_rec(e));
        return out;
    }
    void prepare() {
        plat::fault_reset();
        if (centre_fd >= 0) plat::file_close(centre_fd);
        centre_fd = -1;
        write_passages(kDec, delivered_with_late());
        write_passages(kNov, {});
        open_worker();
        boxes.clear();
        answer("a");
    }
    struct Figures {
        int runs = 0, short_runs = 0, boxes = 0;
    };
    // Runs op once with the disk taking every byte, then with the disk full
    // after 0, 1, 2, ... bytes: byte by byte until the passage files are
    // changed, in coarser steps through what follows (the rebuild of the
    // centre record file), until a disk takes all of it. Every run that
    // leaves the files otherwise than the full run does, or gives another
    // result, must have shown a box; and in every run each passage is in
    // one of the two files, once.
    template <class Op>
    Figures sweep(Op op) {
        prepare();
        const Files before = files();
        const std::int16_t full_result = op();
        plat::stop_backend();
        EXPECT_TRUE(boxes.empty());
        const Files full = files();
        const auto passages_before = passages(before), passages_full = passages(full);
        const long bound = static_cast<long>(full.dec.size() + full.nov.size() + full.centre.size()) + 4096;
        Figures f;
        long step = 1, limit = 0;
        for (; limit <= bound; limit += step) {
            SCOPED_TRACE("the disk full after " + std::to_string(limit) + " bytes");
            prepare();
            plat::fault_limit_bytes(limit);
            const std::int16_t result = op();
            plat::fault_reset();
            plat::stop_backend();
            ++f.runs;
            f.boxes += static_cast<int>(boxes.size());
            EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
            const Files now = files();
            const auto all = passages(now);
            EXPECT_TRUE(all == passages_before || all == passages_full) << all.size() << " passages";
            if (now.dec == full.dec && now.nov == full.nov) step = 397;
            // The disk took everything: so does every larger one.
            if (now == full && result == full_result && boxes.empty()) break;
            if (now == full && result == full_result) continue;
            ++f.short_runs;
            EXPECT_FALSE(boxes.empty()) << "the operator is not told; result " << result;
        }
        EXPECT_LE(limit, bound) << "a disk larger than all the work writes still cut it";
        if (centre_fd >= 0) plat::file_close(centre_fd);
        centre_fd = -1;
        return f;
    }
};

TEST_F(PassageCarryFullDisk, EveryCarryAndTheSortThatChangesNothingTells) {
    struct Case {
        const char* what;
        std::function<std::int16_t()> op;
        std::set<std::string> funcs;  // the boxes the short runs show
    };
    const Case cases[] = {
        {"insert",
         [this] {
             insert_record_after(12, 2026, 0);
             month_records[1].code = 16;
             month_records[1].hour = 12;
             store_old_passage(1, 1, 12, 2026);
             return carry_record_insertion(centre_fd, 0);
         },
         {"OVLSX258", "sortuj()", "OVLSX97"}},
        {"delete",
         [] {
             store_old_passage(1, 0, 12, 2026);
             remove_record(0);
             return carry_record_removal();
         },
         {"delrec()"}},
        {"change",
         [] {
             store_old_passage(1, 0, 12, 2026);
             month_records[0].hour = 8;
             return carry_record_change(0, 12, 2026);
         },
         {"OVLSX328"}},
        {"sort",
         [] { return sortuj(); },
         {"sortuj()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> funcs;
        set_error_box_observer([&](const ErrorBoxShown& b) {
            boxes.push_back(b);
            funcs.insert(b.func);
        });
        const Figures f = sweep(c.op);
        std::printf("%-6s: %d runs, %d of them short of the full run, %d boxes\n", c.what, f.runs, f.short_runs,
                    f.boxes);
        EXPECT_GT(f.short_runs, 3);
        EXPECT_GE(f.boxes, f.short_runs);
        for (const std::string& func : funcs) EXPECT_TRUE(c.funcs.count(func)) << func;
    }
}

// ---- a folder or a file that refuses writing ----

TEST_F(PassageCarry, AWriteProtectedFolderOrPassageFileIsToldAtEveryCarry) {
    const mz_entry added = P(17, kOrd, 16, 12, 0, 3, 12, 26);
    std::vector<mz_entry> appended = delivered_with_late();
    appended.push_back(added);
    struct Case {
        const char* what;
        const char* protect;  // the folder or the file
        int carry;            // 0 insert, 1 delete, 2 change
        const char* box;      // "func: text1 / text2 / text3"
        const std::vector<mz_entry>* after;
    } const cases[] = {
        // The passage goes in where the file may be written; the sort's new
        // file may not be made beside it.
        {"insert, folder", "2026\\12", 0,
         "sortuj(): CHYBA ZAPISU DO SOUBORU / MESICNICH ZAZNAMU mz122026.dat / ZAPIS DO SOUBORU ODMITNUT.", &appended},
        {"delete, folder", "2026\\12", 1,
         "delrec(): CHYBA ZAPISU DO SOUBORU / MESICNICH ZAZNAMU mz122026.dat / ZAPIS DO SOUBORU ODMITNUT.", nullptr},
        {"change, folder", "2026\\12", 2,
         "OVLSX328: CHYBA ZAPISU DO SOUBOR /  MESICNICH ZAZNAMU. / ZAPIS DO SOUBORU ODMITNUT.", nullptr},
        {"insert, file", kDec.c_str(), 0,
         "OVLSX246: CHYBA ZAPISU DO SOUBOR /  MESICNICH ZAZNAMU. / ZAPIS DO SOUBORU ODMITNUT.", nullptr},
        {"change, file", kDec.c_str(), 2,
         "OVLSX328: CHYBA ZAPISU DO SOUBOR /  MESICNICH ZAZNAMU. / ZAPIS DO SOUBORU ODMITNUT.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_passages(kDec, delivered_with_late());
        write_passages(kNov, {});
        open_worker();
        const auto nov = file_bytes(kNov);
        answer("a");
        const std::vector<std::string> seen = as_operator([&] {
            write_protect(c.protect);
            boxes.clear();
            store_old_passage(1, c.carry == 0 ? 1 : 0, 12, 2026);
            std::int16_t r = 0;
            if (c.carry == 0) {
                insert_record_after(12, 2026, 0);
                month_records[1].code = 16;
                month_records[1].hour = 12;
                store_old_passage(1, 1, 12, 2026);
                r = carry_record_insertion(centre_fd, 0);
            } else if (c.carry == 1) {
                remove_record(0);
                r = carry_record_removal();
            } else {
                month_records[0].hour = 8;
                r = carry_record_change(0, 12, 2026);
            }
            std::vector<std::string> out = {"result " + std::to_string(r)};
            for (const ErrorBoxShown& b : boxes) out.push_back(box_line(b));
            return out;
        });
        plat::stop_backend();
        EXPECT_EQ(seen, (std::vector<std::string>{"result -1", c.box}));
        EXPECT_TRUE(same(read_passages(kDec), c.after ? *c.after : delivered_with_late())) << show(read_passages(kDec));
        EXPECT_EQ(file_bytes(kNov), nov);
        EXPECT_EQ(names_in("2026\\12"), (std::vector<std::string>{"mz122026.dat", "s01.DAT"}));
        plat::file_close(centre_fd);
        centre_fd = -1;
    }
}

// ---- reopening a closed worker ----

class CancelClosing : public PassageCarry {
protected:
    void SetUp() override {
        PassageCarry::SetUp();
        data_source = 0;  // the month copies
        create_month_idsety_file();
        worker_settings[0].close_flag = 'A';
        worker_settings[1].close_flag = 'N';
        write_idsety_file();
        ASSERT_TRUE(boxes.empty());
    }
    char stored_close_flag(int ordinal) {
        std::vector<std::uint8_t> bytes = file_bytes(month_idsety_path());
        const long off = idsety_record_offset(ordinal);
        if (off < 0 || off + kIdsetyRecSize > static_cast<long>(bytes.size())) return '?';
        codec::Reader r(bytes.data() + off, kIdsetyRecSize);
        settings_entry e;
        decode_idsety_rec(r, e);
        return e.close_flag;
    }
};

TEST_F(CancelClosing, ClosedWorkerIsReopenedOnlyOnYes) {
    struct Case {
        const char* key;
        std::int16_t result;
        char flag;
    };
    const Case cases[] = {{"n", -1, 'A'}, {"esc", -1, 'A'}, {"a", 1, 'N'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        answer(c.key);
        last_key = 0x1C0D;
        mouse_buttons = 1;
        EXPECT_EQ(ask_cancel_closing(0), c.result);
        EXPECT_EQ(worker_settings[0].close_flag, c.flag);
        EXPECT_EQ(stored_close_flag(kOrd), c.flag);
        EXPECT_EQ(last_key, 0);
        EXPECT_EQ(mouse_buttons, 0);
        plat::stop_backend();
    }
    // Reopened: further edits no longer ask.
    answer("");
    EXPECT_EQ(ask_cancel_closing(0), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CancelClosing, OpenWorkerAsksNothingAndNoWorkerIsNeverEditable) {
    answer("");
    last_key = 0x2F56;
    mouse_buttons = 1;
    EXPECT_EQ(ask_cancel_closing(1), 1);
    EXPECT_EQ(last_key, 0);
    EXPECT_EQ(mouse_buttons, 0);
    EXPECT_EQ(stored_close_flag(9), 'N');
    for (int w : {-1, 499}) EXPECT_EQ(ask_cancel_closing(static_cast<std::int16_t>(w)), -1);
}

}  // namespace
