// The journal: a change of several places is either all made or none, a
// failed place is put back, a damaged journal is dropped, and the program
// completes a journal left on the disk when it starts.
#include "platform/journal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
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
        std::filesystem::create_directories(path("2019/05"));
        write_bytes(path("2019/05/s01.DAT"), bytes_of("AAAABBBBcc"));
        write_bytes(path("2019/05/suma01.DAT"), bytes_of("old content"));
        plat::JournalEntry grow;
        grow.path = "2019\\05\\S01.DAT";
        grow.offset = 8;
        grow.data = bytes_of("DDDDcc");
        grow.new_length = 14;
        grow.undo_data = bytes_of("cc");
        grow.undo_length = 10;
        plat::JournalEntry whole;
        whole.path = "2019\\05\\suma01.DAT";
        whole.whole = true;
        whole.data = bytes_of("new");
        change = {grow, whole};
    }
    bool as_before() const {
        return read_bytes(path("2019/05/s01.DAT")) == bytes_of("AAAABBBBcc") &&
               read_bytes(path("2019/05/suma01.DAT")) == bytes_of("old content");
    }
    bool as_after() const {
        return read_bytes(path("2019/05/s01.DAT")) == bytes_of("AAAABBBBDDDDcc") &&
               read_bytes(path("2019/05/suma01.DAT")) == bytes_of("new");
    }
    // The change as the journal holds it: each place with what it held when
    // the change began (the files as reset_files leaves them).
    std::vector<plat::JournalEntry> journaled() const {
        std::vector<plat::JournalEntry> out = change;
        const std::vector<std::uint8_t> tail = bytes_of("cc"), old = bytes_of("old content");
        out[0].base_length = 10;
        out[0].base_crc = plat::place_checksum(tail.data(), tail.size());
        out[1].base_length = 11;
        out[1].base_crc = plat::place_checksum(old.data(), old.size());
        return out;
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
// is: neither the start nor a change of one of its places may drop it or
// write over it, and once the places can be written it is completed before
// anything else.
TEST_F(Journal, AJournalThatCannotBeCompletedStaysUntilItIs) {
    plat::JournalEntry same = change[1];
    same.data = bytes_of("later");
    plat::JournalEntry other;
    other.path = "2019\\05\\od01.DAT";
    other.whole = true;
    other.data = bytes_of("later");
    const std::vector<std::uint8_t> pending = plat::encode_journal(journaled());
    const struct {
        const char* what;
        void (*fault)();
    } faults[] = {{"a place that cannot be opened", [] { plat::fault_fail_open("2019\\05\\S01.DAT"); }},
                  {"a place whose flush fails", [] { plat::fault_fail_nth_flush(1); }}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        reset_files();
        plat::file_delete("2019\\05\\od01.DAT");
        write_bytes(path(plat::kJournalFile), pending);
        f.fault();
        EXPECT_EQ(plat::recover_journal(), -1);
        EXPECT_EQ(read_bytes(path(plat::kJournalFile)), pending);
        plat::fault_reset();
        f.fault();
        EXPECT_FALSE(plat::apply_journaled({same}));
        plat::fault_reset();
        EXPECT_EQ(read_bytes(path(plat::kJournalFile)), pending) << "the change of a pending place waited";
        EXPECT_NE(read_bytes(path("2019/05/suma01.DAT")), bytes_of("later"));
        EXPECT_TRUE(plat::apply_journaled({other}));
        EXPECT_TRUE(as_after());
        EXPECT_EQ(read_bytes(path("2019/05/od01.DAT")), bytes_of("later"));
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    }
}

TEST_F(Journal, AJournalOnTheDiskIsCompletedAndADamagedOneDropped) {
    const std::vector<std::uint8_t> good = plat::encode_journal(journaled());
    std::vector<plat::JournalEntry> back;
    ASSERT_TRUE(plat::decode_journal(good, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].path, "2019\\05\\S01.DAT");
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
    gone.path = "2018\\03\\s01.DAT";
    gone.data = bytes_of("block");
    gone.base_length = -1;
    std::vector<plat::JournalEntry> with_gone = journaled();
    with_gone.insert(with_gone.begin(), gone);
    write_bytes(path(plat::kJournalFile), plat::encode_journal(with_gone));
    EXPECT_EQ(plat::recover_journal(), 2);
    EXPECT_TRUE(as_after());
    EXPECT_FALSE(plat::directory_exists("2018"));
    EXPECT_TRUE(plat::apply_journaled({change[1]}));
}

// A change with a place the start after a kill would refuse to complete
// (a name the program keeps no file under, a path outside the program
// directory, a place beyond its file's end) is refused before anything is
// written, also its sound places.
TEST_F(Journal, AChangeTheStartCouldNotCompleteIsRefusedWhole) {
    write_bytes(path("s01.DAT"), bytes_of("root"));
    const std::string outside = std::filesystem::absolute(path("2019/05/s01.DAT")).string();
    struct Case {
        const char* what;
        std::string place;
        std::int32_t offset;
    };
    for (const Case& c : {Case{"not a month directory", "s01.DAT", 0}, Case{"an absolute path", outside, 0},
                          Case{"climbing out", "2019\\05\\..\\05\\s01.DAT", 0},
                          Case{"beyond the end", "2019\\05\\s01.DAT", 11}}) {
        SCOPED_TRACE(c.what);
        reset_files();
        plat::JournalEntry e;
        e.path = c.place;
        e.offset = c.offset;
        e.data = bytes_of("XY");
        std::vector<plat::JournalEntry> entries = {change[1], e};
        std::size_t failed = 9;
        EXPECT_FALSE(plat::apply_journaled(entries, failed));
        EXPECT_EQ(failed, 1u);
        EXPECT_TRUE(as_before());
        EXPECT_EQ(read_bytes(path("s01.DAT")), bytes_of("root"));
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    }
}

TEST_F(Journal, TheProgramCompletesTheJournalWhenItStarts) {
    generate();
    write_bytes(path(plat::kJournalFile), plat::encode_journal(journaled()));
    const auto run = testing_support::run_headless(dir_.path(), "");
    EXPECT_EQ(run.exit_code, 3) << run.err;
    EXPECT_TRUE(as_after());
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
}

}  // namespace

namespace {

// Every file under root with its bytes, by its path below root.
std::map<std::string, std::vector<std::uint8_t>> tree_of(const std::string& root) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[std::filesystem::relative(e.path(), root).string()] = read_bytes(e.path().string());
    return out;
}

// A journal whose checksum is right but which this program never writes:
// its places lie outside the program directory, name no file the program
// keeps there, or reach beyond their file. Each is set aside unapplied.
class CraftedJournal : public Journal {
protected:
    // The program directory two levels below the sentinel tree, so that
    // "..", "..\.." and absolute paths all land in files the test watches.
    void SetUp() override {
        Journal::SetUp();
        std::filesystem::create_directories(path("a/b/prog"));
        write_bytes(path("a/victim"), bytes_of("outside, above"));
        write_bytes(path("a/b/victim"), bytes_of("outside, next to it"));
        write_bytes(path("a/x"), bytes_of("x"));
        std::filesystem::rename(path("2019"), path("a/b/prog/2019"));
        ASSERT_EQ(::chdir(path("a/b/prog").c_str()), 0);
        write_bytes(path("a/b/prog/IDSETY.DAT"), bytes_of("settings of every worker"));
    }
    plat::JournalEntry entry(const std::string& place, const std::string& data) const {
        plat::JournalEntry e;
        e.path = place;
        e.data = bytes_of(data);
        e.base_length = 0;
        return e;
    }
};

TEST_F(CraftedJournal, IsSetAsideAndChangesNothingInsideOrOutside) {
    const std::string above = path("a/victim");
    const std::string long_name = "2019\\05\\s" + std::string(80, '1') + ".DAT";
    struct Case {
        const char* what;
        std::vector<plat::JournalEntry> entries;
    };
    std::vector<Case> cases = {
        {"absolute path", {entry(above, "overwritten")}},
        {"absolute, whole", {entry(above, "replaced")}},
        {"one level up", {entry("..\\victim", "overwritten")}},
        {"two levels up", {entry("../../x", "overwritten")}},
        {"up from a month directory", {entry("2019\\05\\..\\..\\..\\victim", "overwritten")}},
        {"a kept file outside a month directory", {entry("IDSETY.DAT", "10 bytes..")}},
        {"no file of the program", {entry("2019\\05\\notes.txt", "notes")}},
        {"the passage file name of another month", {entry("2019\\05\\mz042019.dat", "passages")}},
        {"a name too long", {entry(long_name, "block")}},
        {"a place a gigabyte beyond its file", {entry("2019\\05\\s01.DAT", "block")}},
        {"a whole file written at an offset", {entry("2019\\05\\suma01.DAT", "sums")}},
        {"a cut beyond the data", {entry("2019\\05\\s01.DAT", "block")}},
        {"unmeasured place", {entry("2019\\05\\s01.DAT", "block")}},
        {"a good place beside a bad one", {journaled()[0], entry("..\\victim", "overwritten")}},
    };
    cases[1].entries[0].whole = true;
    cases[9].entries[0].offset = 1 << 30;
    cases[10].entries[0].whole = true;
    cases[10].entries[0].offset = 3;
    cases[11].entries[0].new_length = 1 << 30;
    cases[12].entries[0].base_length = plat::kUnmeasured;

    const auto before = tree_of(path(""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> crafted = plat::encode_journal(c.entries);
        write_bytes(path("a/b/prog/zurnal.dat"), crafted);
        EXPECT_EQ(plat::recover_journal(), 1);
        ASSERT_EQ(plat::journal_problems().size(), 1u);
        EXPECT_EQ(plat::journal_problems()[0].kind, plat::JournalProblemKind::set_aside);
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
        EXPECT_EQ(read_bytes(path("a/b/prog/zurnal.odl")), crafted);
        std::filesystem::remove(path("a/b/prog/zurnal.odl"));
        EXPECT_TRUE(tree_of(path("")) == before);
        EXPECT_FALSE(std::filesystem::exists(path("../x")));
        EXPECT_FALSE(std::filesystem::exists(path("a/b/prog/2019/05/mz042019.dat")));
    }
}

TEST_F(Journal, ACraftedJournalIsToldAtStart) {
    generate();
    testing_support::TempDir outside;
    write_bytes(outside.file("victim"), bytes_of("theirs"));
    plat::JournalEntry e;
    e.path = outside.file("victim");
    e.data = bytes_of("overwritten");
    e.base_length = 6;
    write_bytes(path(plat::kJournalFile), plat::encode_journal({e}));
    const auto run = testing_support::run_headless(dir_.path(), "snap told\nkey enter\nwait 100\n");
    EXPECT_EQ(run.exit_code, 3) << run.err;
    testing_support::Snapshot told;
    ASSERT_TRUE(testing_support::read_snapshot(path("told.png"), told));
    // "NEPLATNY ZURNAL ZMEN ODLOZEN", the longest line: the box ends at x 348.
    EXPECT_EQ(told.at(300, 200), 12);
    EXPECT_EQ(told.at(344, 200), 12);
    EXPECT_NE(told.at(350, 200), 12);
    EXPECT_EQ(read_bytes(outside.file("victim")), bytes_of("theirs"));
    EXPECT_TRUE(plat::file_exists(plat::kSetAsideJournalFile));
}

}  // namespace

namespace {

// A change that cannot be completed (its file may not be opened) stays in
// the journal and is told, naming its place; it holds up a later change of
// the same file, not one of another file, and both are completed once the
// file can be written again.
TEST_F(Journal, APendingChangeHoldsUpOnlyChangesOfItsOwnPlaces) {
    write_bytes(path(plat::kJournalFile), plat::encode_journal({journaled()[0]}));
    plat::fault_fail_open("2019\\05\\s01.DAT");
    EXPECT_EQ(plat::recover_journal(), -1);
    ASSERT_EQ(plat::journal_problems().size(), 1u);
    EXPECT_EQ(plat::journal_problems()[0].kind, plat::JournalProblemKind::cannot_complete);
    EXPECT_EQ(plat::journal_problems()[0].place, "2019\\05\\S01.DAT");
    EXPECT_EQ(plat::journal_problems()[0].why, plat::FileError::denied);

    plat::JournalEntry same = journaled()[0];
    same.path = "2019/05/s01.dat";  // another spelling of the same file
    same.data = bytes_of("EEEEcc");
    same.base_length = plat::kUnmeasured;
    EXPECT_FALSE(plat::apply_journaled({same}));
    ASSERT_EQ(plat::journal_problems().size(), 1u);
    EXPECT_EQ(plat::journal_problems()[0].kind, plat::JournalProblemKind::held_up);
    EXPECT_EQ(plat::journal_problems()[0].place, "2019\\05\\S01.DAT");
    EXPECT_EQ(plat::last_file_error(), plat::FileError::denied);

    plat::JournalEntry other = change[1];
    EXPECT_TRUE(plat::apply_journaled({other}));
    EXPECT_TRUE(plat::journal_problems().empty());
    EXPECT_EQ(read_bytes(path("2019/05/suma01.DAT")), bytes_of("new"));
    EXPECT_EQ(read_bytes(path("2019/05/s01.DAT")), bytes_of("AAAABBBBcc"));
    EXPECT_TRUE(plat::file_exists(plat::kJournalFile));

    plat::fault_reset();
    EXPECT_EQ(plat::recover_journal(), 2);
    EXPECT_TRUE(as_after());
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
}

TEST_F(Journal, APendingChangeIsToldAtStart) {
    generate();
    // A directory where the change's file is to go: the replace cannot be
    // made until somebody removes it.
    std::filesystem::remove(path("2019/05/suma01.DAT"));
    std::filesystem::create_directories(path("2019/05/suma01.DAT"));
    plat::JournalEntry whole = change[1];
    whole.base_length = -1;
    write_bytes(path(plat::kJournalFile), plat::encode_journal({whole}));
    const auto run = testing_support::run_headless(dir_.path(), "snap told\nkey enter\nwait 100\n");
    EXPECT_EQ(run.exit_code, 3) << run.err;
    testing_support::Snapshot told;
    ASSERT_TRUE(testing_support::read_snapshot(path("told.png"), told));
    // "OPRAVTE SOUBOR A SPUSTTE ZNOVU", the longest line: the box ends at x 360.
    EXPECT_EQ(told.at(356, 200), 12);
    EXPECT_NE(told.at(362, 200), 12);
    EXPECT_TRUE(plat::file_exists(plat::kJournalFile));

    std::filesystem::remove(path("2019/05/suma01.DAT"));
    EXPECT_EQ(testing_support::run_headless(dir_.path(), "snap again\n").exit_code, 3);
    ASSERT_TRUE(testing_support::read_snapshot(path("again.png"), told));
    EXPECT_NE(told.at(300, 200), 12) << "no box once the change is completed";
    EXPECT_EQ(read_bytes(path("2019/05/suma01.DAT")), bytes_of("new"));
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
}

}  // namespace

namespace {

// Runs op in a child stopped at its n-th change of the disk, as a kill at
// that instant would; true when it was stopped before op's end.
template <class Op>
bool killed_at_change(int n, Op op) {
    constexpr int kKilled = 77;
    const pid_t pid = ::fork();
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

// A passage file that the terminals append to while a record moved into it
// goes in at its end: the appended passage begins with the same bytes as
// the moved one (station, worker), which must not be taken for a part of
// the moved one already written.
class GrowingFile : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        std::filesystem::create_directories(path("2019/05"));
    }
    void reset() {
        plat::file_delete(plat::kJournalFile);
        write_bytes(path(kFile), kHead);
    }
    void deliver() {
        std::vector<std::uint8_t> now = read_bytes(path(kFile));
        now.insert(now.end(), kLate.begin(), kLate.end());
        write_bytes(path(kFile), now);
    }
    // The move as the sort makes it, from the file as it read it.
    plat::JournalEntry move() const {
        plat::JournalEntry e;
        e.path = "2019\\05\\MZ052019.DAT";
        e.offset = static_cast<std::int32_t>(kHead.size());
        e.data = kMoved;
        e.new_length = static_cast<std::int32_t>(kHead.size() + kMoved.size());
        e.undo_length = static_cast<std::int32_t>(kHead.size());
        e.base_length = static_cast<std::int32_t>(kHead.size());
        e.base_crc = plat::place_checksum(nullptr, 0);
        e.keeps_growth = true;
        return e;
    }
    std::vector<std::uint8_t> with(std::initializer_list<const std::vector<std::uint8_t>*> parts) const {
        std::vector<std::uint8_t> out = kHead;
        for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
        return out;
    }
    const std::string kFile = "2019/05/mz052019.dat";
    const std::vector<std::uint8_t> kHead = bytes_of("AAAAAAAAABBBBBBBBB");
    const std::vector<std::uint8_t> kMoved = bytes_of("3*\x05\x01wwwww");
    const std::vector<std::uint8_t> kLate = bytes_of("3*\x05\x01lllll");
};

TEST_F(GrowingFile, APassageAppendedBeforeTheMoveIsKeptWhole) {
    reset();
    deliver();
    ASSERT_TRUE(plat::apply_journaled({move()}));
    EXPECT_EQ(read_bytes(path(kFile)), with({&kMoved, &kLate}));
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
}

// A move whose write fails at any of its writes is taken back without
// taking the delivered passage with it.
TEST_F(GrowingFile, AFailedMoveKeepsThePassageAppendedBeforeIt) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 100);
        reset();
        deliver();
        plat::fault_reset();
        plat::fault_fail_nth_write(n);
        const bool ok = plat::apply_journaled({move()});
        const bool failed = plat::fault_write_calls() >= n;
        plat::fault_reset();
        EXPECT_EQ(read_bytes(path(kFile)), ok ? with({&kMoved, &kLate}) : with({&kLate}));
        if (!failed) {
            EXPECT_TRUE(ok);
            break;
        }
    }
}

// Killed at each change of the move, the passage delivered before the move
// or after the kill, then the start: the moved passage is there once if the
// journal was, and the delivered one always whole, once.
TEST_F(GrowingFile, KilledAtEveryChangeEveryPassageStaysWhole) {
    for (const bool before : {true, false}) {
        int pending = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(before ? "delivered before the move" : "delivered after the kill") +
                         ", stopped at change " + std::to_string(n));
            ASSERT_LT(n, 100);
            reset();
            if (before) deliver();
            const bool killed = killed_at_change(n, [&] { plat::apply_journaled({move()}); });
            const bool journal = plat::file_exists(plat::kJournalFile);
            pending += journal;
            if (!before) deliver();
            EXPECT_NE(plat::recover_journal(), -1);
            EXPECT_TRUE(plat::journal_problems().empty());
            const std::vector<std::uint8_t> now = read_bytes(path(kFile));
            if (journal || !killed)
                EXPECT_EQ(now, with({&kMoved, &kLate}));
            else
                EXPECT_TRUE(now == with({&kLate}) || now == with({&kMoved, &kLate}));
            if (!killed) break;
        }
        EXPECT_GT(pending, 0);
    }
}

}  // namespace
