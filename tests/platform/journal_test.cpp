// The journal: a change of several places is either all made or none, a
// failed place is put back, a damaged journal is dropped, and the program
// completes a journal left on the disk when it starts.
#include "platform/journal.h"

#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_bytes;
using testing_support::write_bytes;

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

class Journal : public ProgramDirTest {
protected:
    // A file that grows behind its whole records and one rewritten whole.
    void SetUp() override {
        ProgramDirTest::SetUp();
        reset_files();
    }
    void reset_files() {
        plat::file_delete(plat::kJournalFile);
        write_bytes(path("grows.dat"), bytes_of("AAAABBBBcc"));
        write_bytes(path("whole.dat"), bytes_of("old content"));
        plat::JournalEntry grow;
        grow.path = "GROWS.DAT";
        grow.offset = 8;
        grow.data = bytes_of("DDDDcc");
        grow.new_length = 14;
        grow.undo_data = bytes_of("cc");
        grow.undo_length = 10;
        plat::JournalEntry whole;
        whole.path = "whole.dat";
        whole.whole = true;
        whole.data = bytes_of("new");
        change = {grow, whole};
    }
    bool as_before() const {
        return read_bytes(path("grows.dat")) == bytes_of("AAAABBBBcc") &&
               read_bytes(path("whole.dat")) == bytes_of("old content");
    }
    bool as_after() const {
        return read_bytes(path("grows.dat")) == bytes_of("AAAABBBBDDDDcc") &&
               read_bytes(path("whole.dat")) == bytes_of("new");
    }
    std::vector<plat::JournalEntry> change;
};

TEST_F(Journal, EveryFailingWriteLeavesAllPlacesOldOrAllNew) {
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        reset_files();
        plat::fault_reset();
        plat::fault_fail_nth_write(n);
        const bool ok = plat::apply_journaled(change);
        const bool failed = plat::fault_write_calls() >= n;
        const plat::FileError why = plat::last_file_error();
        plat::fault_reset();
        EXPECT_EQ(ok, !failed);
        EXPECT_TRUE(failed ? as_before() : as_after());
        if (failed) {
            EXPECT_EQ(why, plat::FileError::no_space);
        }
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
        if (!failed) break;
    }
    EXPECT_EQ(n, 4) << "the journal, the growing file, the whole file, then no fault";
    // A full disk and a replace that cannot rename leave the files as before.
    for (int fault = 0; fault < 2; ++fault) {
        reset_files();
        if (fault == 0) plat::fault_limit_bytes(70);
        else plat::fault_fail_renames(true);
        EXPECT_FALSE(plat::apply_journaled(change));
        plat::fault_reset();
        EXPECT_TRUE(as_before());
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    }
}

// A place written in the file itself must be on the disk before the journal
// goes: a flush that fails, of the journal or of the place, is a failed
// change, put back and reported.
TEST_F(Journal, AFailingFlushIsAFailedChangeAndPutBack) {
    const std::vector<plat::JournalEntry> grow = {change[0]};
    for (int n : {1, 2}) {
        SCOPED_TRACE(n == 1 ? "the journal's flush" : "the place's flush");
        reset_files();
        plat::fault_fail_nth_flush(n);
        EXPECT_FALSE(plat::apply_journaled(grow));
        EXPECT_EQ(plat::last_file_error(), plat::FileError::other);
        plat::fault_reset();
        EXPECT_TRUE(as_before());
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    }
}

// A journal whose places cannot all be written now stays on the disk as it
// is: neither the start nor the next change may drop it or write over it,
// and once the places can be written it is completed before anything else.
TEST_F(Journal, AJournalThatCannotBeCompletedStaysUntilItIs) {
    plat::JournalEntry other;
    other.path = "other.dat";
    other.whole = true;
    other.data = bytes_of("later");
    const std::vector<std::uint8_t> pending = plat::encode_journal(change);
    const struct {
        const char* what;
        void (*fault)();
    } faults[] = {{"a place that cannot be opened", [] { plat::fault_fail_open("grows.dat"); }},
                  {"a place whose flush fails", [] { plat::fault_fail_nth_flush(1); }}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        reset_files();
        plat::file_delete("other.dat");
        write_bytes(path(plat::kJournalFile), pending);
        f.fault();
        EXPECT_EQ(plat::recover_journal(), -1);
        EXPECT_EQ(read_bytes(path(plat::kJournalFile)), pending);
        plat::fault_reset();
        f.fault();
        EXPECT_FALSE(plat::apply_journaled({other}));
        plat::fault_reset();
        EXPECT_EQ(read_bytes(path(plat::kJournalFile)), pending) << "the new change waited";
        EXPECT_FALSE(plat::file_exists("other.dat"));
        EXPECT_TRUE(plat::apply_journaled({other}));
        EXPECT_TRUE(as_after());
        EXPECT_EQ(read_bytes(path("other.dat")), bytes_of("later"));
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    }
}

TEST_F(Journal, AJournalOnTheDiskIsCompletedAndADamagedOneDropped) {
    const std::vector<std::uint8_t> good = plat::encode_journal(change);
    std::vector<plat::JournalEntry> back;
    ASSERT_TRUE(plat::decode_journal(good, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].path, "GROWS.DAT");
    EXPECT_TRUE(back[1].whole);

    write_bytes(path(plat::kJournalFile), good);
    EXPECT_EQ(plat::recover_journal(), 2);
    EXPECT_TRUE(as_after());
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    // Once more (a start stopped after the places were written): the same.
    write_bytes(path(plat::kJournalFile), good);
    EXPECT_EQ(plat::recover_journal(), 2);
    EXPECT_TRUE(as_after());
    EXPECT_EQ(plat::recover_journal(), 1);

    std::vector<std::vector<std::uint8_t>> damaged;
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, good.size() / 2, good.size() - 1})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    for (std::size_t at : {std::size_t{0}, std::size_t{9}, good.size() / 2, good.size() - 2}) {
        damaged.push_back(good);
        damaged.back()[at] ^= 0x40;
    }
    damaged.push_back(std::vector<std::uint8_t>(good.size(), 0xFF));
    for (const auto& form : damaged) {
        reset_files();
        write_bytes(path(plat::kJournalFile), form);
        EXPECT_FALSE(plat::decode_journal(form, back));
        EXPECT_EQ(plat::recover_journal(), 1);
        EXPECT_TRUE(as_before());
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    }
}

// A place in a directory removed since (a month directory deleted by hand)
// has nothing left to complete; the rest is completed and the journal goes,
// so it never holds up later changes.
TEST_F(Journal, APlaceWhoseDirectoryIsGoneDoesNotHoldUpTheRest) {
    plat::JournalEntry gone;
    gone.path = "2019\\03\\s01.DAT";
    gone.data = bytes_of("block");
    change.insert(change.begin(), gone);
    write_bytes(path(plat::kJournalFile), plat::encode_journal(change));
    EXPECT_EQ(plat::recover_journal(), 2);
    EXPECT_TRUE(as_after());
    EXPECT_FALSE(plat::directory_exists("2019"));
    EXPECT_TRUE(plat::apply_journaled({change[1]}));
}

TEST_F(Journal, TheProgramCompletesTheJournalWhenItStarts) {
    generate();
    write_bytes(path(plat::kJournalFile), plat::encode_journal(change));
    const auto run = testing_support::run_headless(dir_.path(), "");
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_TRUE(as_after());
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
}

}  // namespace
