// Nothing is lost when a write fails: every write of append, rewrite,
// delete and sort is made to fail in turn, and afterwards every passage is in
// exactly one of the month files, either as before or as after.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "month/passages.h"
#include "month/passages_fixture.h"
#include "platform/fault_injection.h"
#include "platform/journal.h"

using namespace passages_test;
using testing_support::ProgramDirTest;
using testing_support::write_bytes;

namespace {

const std::string kDec = "2026\\12\\mz122026.dat";
const std::string kNov = "2026\\11\\mz112026.dat";

// The passages of both month files as a multiset of their bytes.
std::multiset<std::vector<std::uint8_t>> all_passages() {
    std::multiset<std::vector<std::uint8_t>> out;
    for (const std::string& p : {kDec, kNov})
        for (const mz_entry& e : read_passages(p)) out.insert(encode_mz_rec(e));
    return out;
}

class PassageFaults : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        select_period(2026, 12);
        make_month_dir(2026, 11);
        make_month_dir(2026, 12);
    }
    // A month file in file order with passages of both neighbours, big
    // enough to take several pieces of every write.
    void fill() {
        std::vector<mz_entry> dec, nov;
        demogen::Rng rng(99);
        for (int i = 0; i < 20000; ++i) {
            int m = rng.range(0, 9) == 0 ? 11 : 12;
            dec.push_back(P(rng.range(0, 6), rng.range(1, 300), rng.range(15, 16), rng.range(5, 16), rng.range(0, 59),
                            rng.range(1, 31), m, 26));
        }
        dec.push_back(key);
        for (int i = 0; i < 50; ++i) nov.push_back(P(0, i + 1, 15, 6, 0, 2, 11, 26));
        write_passages(kDec, dec);
        write_passages(kNov, nov);
        dec_before = file_bytes(kDec);
        nov_before = file_bytes(kNov);
    }
    // Runs op once per write with that write failing, until a run in which
    // no write failed; check sees the state after each run.
    // Returns the number of runs.
    template <class Op, class Check>
    int for_every_failing_write(Op op, Check check) {
        int n = 1;
        for (;; ++n) {
            boxes.clear();
            plat::fault_reset();
            fill();
            const int base = plat::fault_write_calls();
            plat::fault_fail_nth_write(n);
            op();
            bool failed = plat::fault_write_calls() - base >= n;
            plat::fault_reset();
            check(n, failed);
            if (!failed) break;
        }
        return n;
    }

    const mz_entry key = P(3, 42, 15, 6, 1, 7, 12, 26);
    std::vector<std::uint8_t> dec_before, nov_before;
};

TEST_F(PassageFaults, SortAtEveryWrite) {
    fill();
    const auto expect_all = all_passages();
    sortuj();
    const auto dec_after = file_bytes(kDec), nov_after = file_bytes(kNov);
    ASSERT_NE(dec_after, dec_before);
    int runs = for_every_failing_write([&] { sortuj(); }, [&](int n, bool failed) {
        SCOPED_TRACE(n);
        EXPECT_EQ(all_passages(), expect_all);
        if (failed) {
            EXPECT_EQ(file_bytes(kDec), dec_before);
            EXPECT_EQ(file_bytes(kNov), nov_before);
        } else {
            EXPECT_EQ(file_bytes(kDec), dec_after);
            EXPECT_EQ(file_bytes(kNov), nov_after);
        }
        // A sort that did not happen is told, one that did is not.
        ASSERT_EQ(boxes.size(), failed ? 1u : 0u);
        if (failed) {
            EXPECT_EQ(boxes[0].func, "sortuj()");
            EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
            EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
        }
        EXPECT_EQ(names_in("2026\\12"), std::vector<std::string>{"mz122026.dat"});
    });
    EXPECT_GT(runs, 4) << "the traces, the move and the new file are all written";
}

// Runs op in a child process that is stopped at its n-th change of the disk
// (a write torn in half, or before a create, cut, rename or delete), as a kill
// at that instant would stop the program. true when the child was stopped,
// false when op ran to its end first.
template <class Op>
bool killed_at_change(int n, Op op) {
    constexpr int kKilled = 77;
    pid_t pid = ::fork();
    if (pid == 0) {
        plat::fault_reset();
        plat::fault_exit_at_nth_change(n, kKilled);
        op();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
}

TEST_F(PassageFaults, SortKilledAtEveryChangeAndTheStartAfterIt) {
    fill();
    const auto expect_all = all_passages();
    sortuj();
    const auto dec_after = file_bytes(kDec), nov_after = file_bytes(kNov);
    ASSERT_NE(nov_after, nov_before);
    // After the restart the pair is either as before or as after, never one
    // of each: every passage in exactly one file, exactly once.
    auto expect_whole = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto all = all_passages();
        EXPECT_TRUE(all == expect_all) << all.size() << " passages in the two files, " << expect_all.size()
                                       << " in the fixture";
        const auto dec = file_bytes(kDec), nov = file_bytes(kNov);
        const bool before = dec == dec_before && nov == nov_before;
        const bool after = dec == dec_after && nov == nov_after;
        EXPECT_TRUE(before || after);
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    };
    // The files as a sort stopped at change n leaves them.
    auto sort_killed_at = [&](int n) {
        plat::file_delete(plat::kJournalFile);
        fill();
        return killed_at_change(n, [] { sortuj(); });
    };
    int sort_kills = 0, pending = 0, recovery_kills = 0;
    for (int n = 1; sort_killed_at(n); ++n) {
        SCOPED_TRACE("sort stopped at change " + std::to_string(n));
        ASSERT_LT(n, 500);
        ++sort_kills;
        if (plat::file_exists(plat::kJournalFile)) {
            ++pending;
            // The start after a kill may itself be killed; the next start
            // finishes what the one before left.
            for (int m = 1; killed_at_change(m, [] { plat::recover_journal(); }); ++m) {
                SCOPED_TRACE("start stopped at change " + std::to_string(m));
                ++recovery_kills;
                EXPECT_EQ(plat::recover_journal(), 2);
                expect_whole("after a second start");
                ASSERT_TRUE(sort_killed_at(n));
            }
        }
        EXPECT_NE(plat::recover_journal(), -1);
        expect_whole("after the start");
    }
    std::printf("sort stopped at %d changes, %d of them with the journal on the disk; the start after it at %d\n",
                sort_kills, pending, recovery_kills);
    EXPECT_GT(sort_kills, 10) << "the traces, the journal, the move, the new file and the clean-up";
    EXPECT_GT(pending, 3);
    EXPECT_GT(recovery_kills, 3);
}

// In the running month the terminals' side appends to the month's file while
// the program is down. A sort stopped at any change, then two passages
// delivered (one of the month, one late one of the month before), then the
// start: every passage, the delivered ones included, is in exactly one of
// the files once, and the delivered ones stand at the end of the month's
// file, where the next sort takes them.
TEST_F(PassageFaults, PassagesDeliveredAfterAKilledSortAreKept) {
    fill();
    auto expect_all = all_passages();
    const std::vector<mz_entry> delivered = {P(2, 77, 15, 6, 30, 28, 12, 26), P(4, 78, 16, 14, 0, 30, 11, 26)};
    for (const mz_entry& e : delivered) expect_all.insert(encode_mz_rec(e));
    const std::vector<std::uint8_t> delivered_bytes = encode_mz_records(delivered);
    int kills = 0, pending = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("sort stopped at change " + std::to_string(n));
        ASSERT_LT(n, 500);
        plat::file_delete(plat::kJournalFile);
        fill();
        if (!killed_at_change(n, [] { sortuj(); })) break;
        ++kills;
        if (plat::file_exists(plat::kJournalFile)) ++pending;
        std::vector<std::uint8_t> dec = file_bytes(kDec);
        dec.insert(dec.end(), delivered_bytes.begin(), delivered_bytes.end());
        write_bytes(path("2026/12/mz122026.dat"), dec);

        EXPECT_NE(plat::recover_journal(), -1);
        EXPECT_TRUE(plat::journal_problems().empty());
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
        const auto all = all_passages();
        EXPECT_TRUE(all == expect_all) << all.size() << " passages in the two files, " << expect_all.size()
                                       << " expected";
        const std::vector<std::uint8_t> now = file_bytes(kDec);
        ASSERT_GE(now.size(), delivered_bytes.size());
        EXPECT_TRUE(std::equal(delivered_bytes.begin(), delivered_bytes.end(), now.end() - 18));
    }
    std::printf("sort stopped at %d changes, %d of them with the journal on the disk\n", kills, pending);
    EXPECT_GT(pending, 3);
}

// The terminals' side writes a passage in two pieces: a sort that reads the
// month's file between them, stopped at any change or not at all, then the
// rest of the passage and a further one delivered, then the start: the file
// stays whole records, and every passage is there once, the one completed
// behind the sort included.
TEST_F(PassageFaults, APassageHalfDeliveredWhenTheSortReadsIsCompletedInItsPlace) {
    const mz_entry split = P(5, 91, 15, 7, 10, 29, 12, 26), after = P(1, 92, 16, 8, 0, 30, 11, 26);
    const std::vector<std::uint8_t> split_bytes = encode_mz_rec(split), after_bytes = encode_mz_rec(after);
    const std::size_t head = 4;
    auto deliver_the_rest = [&] {
        std::vector<std::uint8_t> dec = file_bytes(kDec);
        dec.insert(dec.end(), split_bytes.begin() + head, split_bytes.end());
        dec.insert(dec.end(), after_bytes.begin(), after_bytes.end());
        write_bytes(path("2026/12/mz122026.dat"), dec);
    };
    auto fill_half_delivered = [&] {
        plat::file_delete(plat::kJournalFile);
        fill();
        std::vector<std::uint8_t> dec = file_bytes(kDec);
        dec.insert(dec.end(), split_bytes.begin(), split_bytes.begin() + head);
        write_bytes(path("2026/12/mz122026.dat"), dec);
    };
    fill();
    auto expect_all = all_passages();
    expect_all.insert(split_bytes);
    expect_all.insert(after_bytes);
    auto expect_whole = [&] {
        EXPECT_EQ(file_bytes(kDec).size() % 9, 0u);
        EXPECT_EQ(file_bytes(kNov).size() % 9, 0u);
        const auto all = all_passages();
        EXPECT_TRUE(all == expect_all) << all.size() << " passages in the two files, " << expect_all.size()
                                       << " expected";
    };
    {
        SCOPED_TRACE("a sort run to its end");
        fill_half_delivered();
        ASSERT_EQ(sortuj(), 1);
        deliver_the_rest();
        expect_whole();
    }
    int pending = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("sort stopped at change " + std::to_string(n));
        ASSERT_LT(n, 500);
        fill_half_delivered();
        if (!killed_at_change(n, [] { sortuj(); })) break;
        if (plat::file_exists(plat::kJournalFile)) ++pending;
        deliver_the_rest();
        EXPECT_NE(plat::recover_journal(), -1);
        EXPECT_TRUE(plat::journal_problems().empty());
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
        expect_whole();
    }
    EXPECT_GT(pending, 3);
}

// A place that changed since its change began in another way than by
// passages arriving at its end (here the previous month's file cut back by
// hand) is not written: the change is set aside and reported, and the month's
// own file keeps its passages.
TEST_F(PassageFaults, AFileChangedOtherwiseSinceTheKilledSortIsLeftAsItIs) {
    int n = 1;
    for (;; ++n) {
        ASSERT_LT(n, 500);
        plat::file_delete(plat::kJournalFile);
        fill();
        ASSERT_TRUE(killed_at_change(n, [] { sortuj(); }));
        if (plat::file_exists(plat::kJournalFile)) break;
    }
    const std::vector<std::uint8_t> dec = file_bytes(kDec);
    const std::vector<std::uint8_t> nov_cut(nov_before.begin(), nov_before.begin() + 9 * 10);
    write_bytes(path("2026/11/mz112026.dat"), nov_cut);
    EXPECT_EQ(plat::recover_journal(), 1);
    ASSERT_EQ(plat::journal_problems().size(), 1u);
    EXPECT_EQ(plat::journal_problems()[0].kind, plat::JournalProblemKind::changed_since);
    EXPECT_EQ(plat::journal_problems()[0].place, "2026\\11\\MZ112026.dat");
    EXPECT_EQ(file_bytes(kDec), dec);
    EXPECT_EQ(file_bytes(kNov), nov_cut);
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    EXPECT_TRUE(plat::file_exists(plat::kSetAsideJournalFile));
}

TEST_F(PassageFaults, SortOnAFullDiskOrWhenTheFileCannotBeReplaced) {
    fill();
    const auto expect_all = all_passages();
    for (long limit : {0L, 9L * 100, 9L * 2000 + 4, 9L * 19000}) {
        SCOPED_TRACE(limit);
        boxes.clear();
        fill();
        plat::fault_limit_bytes(limit);
        EXPECT_EQ(sortuj(), -1);
        plat::fault_reset();
        EXPECT_EQ(all_passages(), expect_all);
        EXPECT_EQ(file_bytes(kDec), dec_before);
        EXPECT_EQ(file_bytes(kNov), nov_before);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "sortuj()");
        EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
    }
    // The moved passages are taken back out of the previous month's file
    // when the month's own file cannot be replaced.
    boxes.clear();
    fill();
    plat::fault_fail_renames(true);
    EXPECT_EQ(sortuj(), -1);
    plat::fault_reset();
    EXPECT_EQ(file_bytes(kDec), dec_before);
    EXPECT_EQ(file_bytes(kNov), nov_before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
    EXPECT_EQ(boxes[0].text2, "MESICNICH ZAZNAMU mz122026.dat");
    EXPECT_EQ(boxes[0].text3, "ZAPIS DO SOUBORU ODMITNUT.");
}

TEST_F(PassageFaults, DeleteAtEveryWrite) {
    fill();
    old_passage = key;
    delrec();
    const auto dec_after = file_bytes(kDec);
    ASSERT_EQ(dec_after.size() + 9, dec_before.size());
    int runs = for_every_failing_write([&] { old_passage = key; delrec(); }, [&](int n, bool failed) {
        SCOPED_TRACE(n);
        EXPECT_EQ(file_bytes(kDec), failed ? dec_before : dec_after);
        EXPECT_EQ(file_bytes(kNov), nov_before);
        ASSERT_EQ(boxes.size(), failed ? 1u : 0u);
        if (failed) {
            EXPECT_EQ(boxes[0].func, "delrec()");
            EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
            EXPECT_EQ(boxes[0].text2, "MESICNICH ZAZNAMU mz122026.dat");
            EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
        }
    });
    EXPECT_GT(runs, 2);
}

TEST_F(PassageFaults, RewriteAtEveryWrite) {
    fill();
    old_passage = key;
    new_passage = P(17, 42, 16, 7, 2, 8, 12, 26);
    ASSERT_EQ(rewrite_passage(), 1);
    const auto dec_after = file_bytes(kDec);
    for_every_failing_write([&] {
                                old_passage = key;
                                rewrite_passage();
                            },
                            [&](int n, bool failed) {
                                EXPECT_EQ(file_bytes(kDec), failed ? dec_before : dec_after);
                                if (failed) {
                                    ASSERT_EQ(boxes.size(), 1u);
                                    EXPECT_EQ(boxes[0].func, "OVLSX328");
                                } else {
                                    EXPECT_TRUE(boxes.empty());
                                }
                            });
}

TEST_F(PassageFaults, AppendAtEveryWrite) {
    const mz_entry added = P(17, 42, 16, 15, 0, 7, 12, 26);
    fill();
    auto expect_all = all_passages();
    expect_all.insert(encode_mz_rec(added));
    std::vector<std::uint8_t> appended = dec_before;
    for (std::uint8_t b : encode_mz_rec(added)) appended.push_back(b);
    old_passage = added;
    ASSERT_EQ(append_passage(), 1);
    const auto dec_after = file_bytes(kDec), nov_after = file_bytes(kNov);
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        boxes.clear();
        fill();
        old_passage = added;
        plat::fault_reset();
        plat::fault_fail_nth_write(n);
        std::int16_t r = append_passage();
        bool failed = plat::fault_write_calls() >= n;  // counted from the reset
        plat::fault_reset();
        if (n == 1) {
            // The append itself failed: the file is cut back and the box shown.
            EXPECT_EQ(r, -1);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].func, "OVLSX258");
            EXPECT_EQ(file_bytes(kDec), dec_before);
            EXPECT_EQ(file_bytes(kNov), nov_before);
        } else {
            // The sort after it failed and told so: the passage stands
            // appended.
            EXPECT_EQ(r, failed ? -1 : 1);
            ASSERT_EQ(boxes.size(), failed ? 1u : 0u);
            EXPECT_EQ(all_passages(), expect_all);
            if (failed) {
                EXPECT_EQ(boxes[0].func, "sortuj()");
                EXPECT_EQ(file_bytes(kDec), appended);
                EXPECT_EQ(file_bytes(kNov), nov_before);
            } else {
                EXPECT_EQ(file_bytes(kDec), dec_after);
                EXPECT_EQ(file_bytes(kNov), nov_after);
            }
        }
        if (!failed) break;
    }
    EXPECT_GT(n, 2);
}


TEST_F(PassageFaults, RewriteOnAFullDisk) {
    // Cut inside the changed record, at its start, and further on: the file
    // is either whole as before or whole as after, never a record half old
    // and half new.
    for (long limit : {0L, 4L, 9L * 1000 + 5}) {
        SCOPED_TRACE(limit);
        boxes.clear();
        fill();
        old_passage = key;
        new_passage = P(17, 42, 16, 7, 2, 8, 12, 26);
        plat::fault_limit_bytes(limit);
        EXPECT_EQ(rewrite_passage(), -1);
        plat::fault_reset();
        EXPECT_EQ(file_bytes(kDec), dec_before);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "OVLSX328");
        EXPECT_EQ(names_in("2026\\12"), std::vector<std::string>{"mz122026.dat"});
    }
}

}  // namespace
