// The monthly passage file: record layout, sort, delete, rewrite, append and
// opening for the browser.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "month/passages.h"
#include "month/passages_fixture.h"
#include "platform/fault_injection.h"

using namespace passages_test;
using testing_support::ProgramDirTest;

namespace {

// Both names are relative to the program directory and spelled as mz_file_path(year, month, false)
// gives them. They suit the period that the fixture selects: a test that selects another month
// needs paths of its own.
const std::string kDec = "2026\\12\\mz122026.dat";
const std::string kNov = "2026\\11\\mz112026.dat";

// The ordinal takes two bytes, low byte first, so 0x0102 is stored as 02 01. Every field has a
// value of its own here, so two exchanged fields cannot cancel out; minute stands before hour just
// as month stands before day.
TEST(MzRecord, FileOrderPutsMonthBeforeDay) {
    mz_entry e = P(3, 0x0102, 15, 6, 7, 21, 12, 26);
    EXPECT_EQ(encode_mz_rec(e), (std::vector<std::uint8_t>{0x03, 0x02, 0x01, 0x0F, 0x07, 0x06, 0x0C, 0x15, 0x1A}));
    // The offsets the whole-file loops read stand where the codec puts each field.
    const std::vector<std::uint8_t> enc = encode_mz_rec(e);
    EXPECT_EQ(enc[mz_offset::station], e.station);
    // The shift binds tighter than the OR: 0x02 | 0x01 << 8 is 0x02 | 0x0100 = 0x0102. The bytes
    // widen to int first, so the high byte is not lost.
    EXPECT_EQ(enc[mz_offset::ordinal] | enc[mz_offset::ordinal + 1] << 8, e.ordinal_number);
    EXPECT_EQ(enc[mz_offset::code], e.code);
    EXPECT_EQ(enc[mz_offset::minute], e.minute);
    EXPECT_EQ(enc[mz_offset::hour], e.hour);
    EXPECT_EQ(enc[mz_offset::month], e.month);
    EXPECT_EQ(enc[mz_offset::day], e.day);
    EXPECT_EQ(enc[mz_offset::year], e.year);
    // One record decoded by hand: station 17, ordinal 0x07E0 = 2016, code 48, then minute 59, hour
    // 23, month 1, day 31 and year 99.
    std::vector<std::uint8_t> bytes = {17, 0xE0, 0x07, 48, 59, 23, 1, 31, 99};
    codec::Reader r(bytes);
    mz_entry d;
    ASSERT_TRUE(decode_mz_rec(r, d));
    EXPECT_TRUE(same(d, P(17, 2016, 48, 23, 59, 31, 1, 99)));
    // Eight bytes are one short of a record, so the decoder has to refuse them rather than return
    // a passage with an unread year.
    codec::Reader short_rec(bytes.data(), 8);
    EXPECT_FALSE(decode_mz_rec(short_rec, d));
    // A trailing partial record is not a record.
    bytes.insert(bytes.end(), {1, 2, 3});
    // 9 + 3 = 12 bytes hold one whole record; the three left over are dropped without an error.
    EXPECT_EQ(decode_mz_records(bytes).size(), 1u);
}

TEST(MzRecord, NamesAndYearBytes) {
    // The last argument changes the case of the two-letter prefix alone; the directory part and
    // the extension stay the same.
    EXPECT_EQ(mz_file_path(2026, 5, false), "2026\\05\\mz052026.dat");
    EXPECT_EQ(mz_file_path(2026, 5, true), "2026\\05\\MZ052026.dat");
    EXPECT_EQ(mz_file_path(1999, 12, false), "1999\\12\\mz121999.dat");
    // The record keeps the year modulo 100, so 1999 gives 99 and 2000 gives 0. The byte does not
    // tell the century.
    EXPECT_EQ(mz_year_byte(1999), 99);
    EXPECT_EQ(mz_year_byte(2000), 0);
    EXPECT_EQ(mz_year_byte(2026), 26);
    // A month weighs 46080 = 32 * 1440 minutes. The last minute of day 31 is 31 * 1440 + 1439 =
    // 46079, still below the next month, so valid dates cannot overlap. The sum here is 599039,
    // too large for 16 bits. Year, station, ordinal and code take no part in the key.
    EXPECT_EQ(passage_sort_key(P(0, 1, 15, 23, 59, 31, 12, 26)), 12 * 46080 + 31 * 1440 + 23 * 60 + 59);
}

TEST(MzRecord, MatchingIgnoresMonthAndYearOnly) {
    // Each mismatching case below moves one field of this passage by one, so a comparison that
    // forgets a field fails under that field's name.
    const mz_entry base = P(2, 7, 15, 6, 30, 4, 12, 26);
    struct Case {
        const char* what;
        mz_entry other;
        bool match;
    } cases[] = {
        {"equal", base, true},
        {"other month and year", P(2, 7, 15, 6, 30, 4, 11, 25), true},
        {"station", P(3, 7, 15, 6, 30, 4, 12, 26), false},
        {"ordinal", P(2, 8, 15, 6, 30, 4, 12, 26), false},
        {"code", P(2, 7, 16, 6, 30, 4, 12, 26), false},
        {"minute", P(2, 7, 15, 6, 31, 4, 12, 26), false},
        {"hour", P(2, 7, 15, 7, 30, 4, 12, 26), false},
        {"day", P(2, 7, 15, 6, 30, 5, 12, 26), false},
    };
    for (const Case& c : cases) EXPECT_EQ(passage_matches(base, c.other), c.match) << c.what;
}

// Tests start with December 2026 selected and with month directories for it and for November, but
// with no passage file in either. A test writes the files it needs, which lets it also try a month
// whose file does not exist.
class PassageFile : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        select_period(2026, 12);
        make_month_dir(2026, 12);
        make_month_dir(2026, 11);
    }
};

// ---- sort ----

struct SortCase {
    const char* what;
    int year, month;                   // selected period
    std::vector<mz_entry> file;        // the month's file before
    // A case without the directory must also have prev_file false, because the file could not be
    // written there.
    bool prev_dir, prev_file;          // previous month directory / passage file exist
    std::vector<mz_entry> prev;        // previous month's file before
    std::vector<mz_entry> want_file;   // the month's file after
    // Compared only when prev_file is set; otherwise the test checks that no such file has
    // appeared.
    std::vector<mz_entry> want_prev;   // previous month's file after
};

TEST_F(PassageFile, SortTable) {
    // In time order the December 2026 passages are b (day 2), a (day 3, 6:00) and c (day 3,
    // 14:31). The other three belong elsewhere; other_year is the subtle one, with month 12 but
    // year 25, so a test of the month alone would keep it.
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), b = P(1, 6, 16, 14, 30, 2, 12, 26),
                   c = P(0, 5, 16, 14, 31, 3, 12, 26), late = P(0, 5, 16, 22, 0, 30, 11, 26),
                   other_year = P(0, 9, 15, 6, 0, 1, 12, 25), next = P(0, 5, 15, 6, 0, 1, 1, 27);
    // These three share a's date and time and so have equal sort keys, while station, ordinal and
    // code are deliberately out of order. A sort that broke ties on one of those fields would
    // change their order.
    const mz_entry same1 = P(4, 7, 15, 6, 0, 3, 12, 26), same2 = P(2, 3, 15, 6, 0, 3, 12, 26),
                   same3 = P(0, 9, 11, 6, 0, 3, 12, 26);
    const mz_entry nov_old = P(0, 1, 15, 7, 0, 29, 11, 26);
    // Passages of other months are appended to the previous month's file in the order they were
    // found and are not sorted there: late, other_year, next follow nov_old. Without that file
    // they stay behind the sorted month, so late ends up after c although its key is smaller.
    const SortCase cases[] = {
        {"mixed file", 2026, 12, {c, late, a, other_year, b, next}, true, true, {nov_old},
         {b, a, c}, {nov_old, late, other_year, next}},
        {"only other months", 2026, 12, {late, next}, true, true, {}, {}, {late, next}},
        {"equal times keep file order", 2026, 12, {c, same1, same2, a, same3}, true, true, {nov_old},
         {same1, same2, a, same3, c}, {nov_old}},
        {"one passage", 2026, 12, {a}, true, true, {nov_old}, {a}, {nov_old}},
        {"previous month without a passage file", 2026, 12, {late, c, a}, true, false, {}, {a, c, late}, {}},
        {"previous month without a directory", 2026, 12, {late, c, a}, false, false, {}, {a, c, late}, {}},
    };
    for (const SortCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Removes what the case before left, so that a case with prev_file false really starts
        // without the file.
        plat::file_delete(kNov);
        if (k.prev_file) write_passages(kNov, k.prev);
        // rmdir refuses a directory that is not empty, hence the delete before it. It is a host
        // call, so its path has forward slashes, unlike the paths given to plat.
        if (!k.prev_dir) plat::file_delete(kNov), ::rmdir("2026/11");
        write_passages(kDec, k.file);
        sortuj();
        EXPECT_TRUE(same(read_passages(kDec), k.want_file)) << show(read_passages(kDec));
        // The count is that of the file after the sort, including passages that could not be
        // moved: 3 in the last two cases, 3 in the first, where three of six have left.
        EXPECT_EQ(mz_record_count, static_cast<int>(k.want_file.size()));
        // The sort must not create the previous month's file, even when it has passages to put
        // there.
        EXPECT_EQ(plat::file_exists(kNov), k.prev_file);
        if (k.prev_file) {
            EXPECT_TRUE(same(read_passages(kNov), k.want_prev)) << show(read_passages(kNov));
        }
        // The next case and its write to kNov expect the directory to be there again.
        if (!k.prev_dir) make_month_dir(2026, 11);
    }
    EXPECT_TRUE(boxes.empty());
}

// The sort puts a new file in place of the month's file: it keeps the old
// one's mode, owner and group, so the account that delivers the passages can
// still append to it.
TEST_F(PassageFile, SortKeepsTheFilesModeAndOwner) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), c = P(0, 5, 16, 14, 31, 3, 12, 26),
                   late = P(0, 5, 16, 22, 0, 30, 11, 26);
    // Only root may give a file to another account, so without root the last case falls back to
    // the current ids. As root it uses different numbers for owner and group, so exchanging the
    // two would show.
    const bool root = ::geteuid() == 0;
    const struct {
        mode_t mode;
        uid_t uid;
        gid_t gid;
    } cases[] = {{0644, ::geteuid(), ::getegid()}, {0664, ::geteuid(), ::getegid()}, {0600, ::geteuid(), ::getegid()},
                 {0664, root ? 1234u : ::geteuid(), root ? 4321u : ::getegid()}};
    for (const auto& k : cases)
        for (bool moves_others : {false, true}) {
            // The mode is printed in decimal, so 0644 appears in a failure message as 420.
            SCOPED_TRACE(std::to_string(k.mode) + " " + std::to_string(k.uid) + (moves_others ? " moving" : ""));
            write_passages(kNov, {});
            // Runs both ways through the sort, with and without a passage that has to go to
            // November, because the attributes must survive either way. The sorted month is {a, c}
            // in both.
            write_passages(kDec, moves_others ? std::vector<mz_entry>{c, late, a} : std::vector<mz_entry>{c, a});
            const std::string host = plat::host_path(kDec);
            // Set after the file is written, so the umask at creation has no influence on the mode
            // compared later.
            ASSERT_EQ(::chmod(host.c_str(), k.mode), 0);
            ASSERT_EQ(::chown(host.c_str(), k.uid, k.gid), 0);
            sortuj();
            ASSERT_TRUE(same(read_passages(kDec), {a, c}));
            struct stat st;
            ASSERT_EQ(::stat(host.c_str(), &st), 0);
            // The mask keeps the permission bits and drops the file type, which st_mode also
            // carries.
            EXPECT_EQ(st.st_mode & 07777, k.mode);
            EXPECT_EQ(st.st_uid, k.uid);
            EXPECT_EQ(st.st_gid, k.gid);
        }
}

// Links planted at every name the sort writes (its traces and temporaries,
// the journal, the month's file itself), pointing at a file outside the
// program directory or at the workers' settings: the sort is made in files
// of its own and the targets stay byte for byte.
TEST_F(PassageFile, SortWritesThroughNoLink) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), c = P(0, 5, 16, 14, 31, 3, 12, 26),
                   late = P(0, 5, 16, 22, 0, 30, 11, 26);
    testing_support::TempDir outside;
    const std::vector<std::uint8_t> theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    const std::vector<std::uint8_t> settings = {'s', 'e', 't', 't', 'i', 'n', 'g', 's'};
    // Both targets are written afresh in each round, so damage from one round cannot hide or cause
    // a failure in the next.
    for (const std::string& target : {outside.file("victim"), path("IDSETY.DAT")}) {
        SCOPED_TRACE(target);
        testing_support::write_bytes(outside.file("victim"), theirs);
        testing_support::write_bytes(path("IDSETY.DAT"), settings);
        write_passages(kNov, {});
        write_passages("2026\\12\\real.dat", {c, late, a});
        std::filesystem::remove(path("2026/12/mz122026.dat"));
        // The link's target is relative to the link's own directory, so it names real.dat beside
        // it. The month's file is thus itself a link while the sort reads it.
        std::filesystem::create_symlink("real.dat", path("2026/12/mz122026.dat"));
        for (const char* name : {"tmpzost.txt", "zostatok.txt", "tmp.txt", "tmp2.txt", "zurnal.dat"}) {
            // create_symlink fails if the name exists, and the first round leaves plain files
            // behind. remove takes away the name itself, not what a link points at.
            std::filesystem::remove(path(name));
            std::filesystem::create_symlink(target, path(name));
        }
        sortuj();
        EXPECT_EQ(testing_support::read_bytes(outside.file("victim")), theirs);
        EXPECT_EQ(testing_support::read_bytes(path("IDSETY.DAT")), settings);
        EXPECT_TRUE(same(read_passages(kDec), {a, c})) << show(read_passages(kDec));
        EXPECT_TRUE(same(read_passages(kNov), {late}));
        // The sort reads the month through the link but then puts a plain file in its place. That
        // is why real.dat, checked next, still holds the three passages unsorted.
        EXPECT_FALSE(std::filesystem::is_symlink(path("2026/12/mz122026.dat")));
        EXPECT_TRUE(same(read_passages("2026\\12\\real.dat"), {c, late, a}));
        // Only these two traces are checked because they remain after a sort; tmp.txt and tmp2.txt
        // are gone by then.
        for (const char* name : {"tmpzost.txt", "zostatok.txt"}) EXPECT_FALSE(std::filesystem::is_symlink(path(name)));
        std::filesystem::remove(path("2026/12/real.dat"));
    }
}

// The month before January is December with the year reduced by one. Everything foreign goes
// there: nov, a November passage, lands in December too and is not taken on to its own month.
TEST_F(PassageFile, JanuarySortMovesOthersIntoDecemberOfTheYearBefore) {
    select_period(2026, 1);
    make_month_dir(2026, 1);
    make_month_dir(2025, 12);
    // December's file has an upper-case name, while the sort builds its path from the year and
    // month. It must find this file, not start a second one beside it, which the names_in check at
    // the end confirms.
    const std::string jan_path = "2026\\01\\mz012026.dat", dec_path = "2025\\12\\MZ122025.DAT";
    const mz_entry old_dec = P(0, 2, 16, 14, 0, 31, 12, 25);
    write_passages(dec_path, {old_dec});
    const mz_entry j1 = P(0, 5, 15, 6, 0, 2, 1, 26), j2 = P(0, 5, 16, 14, 0, 2, 1, 26);
    const mz_entry d25 = P(0, 5, 16, 21, 0, 31, 12, 25), nov = P(3, 8, 15, 6, 0, 30, 11, 25);
    write_passages(jan_path, {j2, d25, j1, nov});
    sortuj();
    EXPECT_TRUE(same(read_passages(jan_path), {j1, j2}));
    EXPECT_TRUE(same(read_passages(dec_path), {old_dec, d25, nov}));
    EXPECT_EQ(names_in("2025\\12"), std::vector<std::string>{"MZ122025.DAT"});
}

TEST_F(PassageFile, SortLeavesTheRemainderTraceAndNoOtherTemporaries) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), late = P(0, 5, 16, 22, 0, 30, 11, 26),
                   next = P(0, 5, 15, 6, 0, 1, 1, 27);
    write_passages(kNov, {});
    write_passages(kDec, {late, a, next});
    // A stale temporary must neither end up in the result nor outlive the sort.
    plat::replace_file("tmp.txt", {1, 2, 3}, plat::ATTR_NORMAL);  // left by an interrupted run
    sortuj();
    // Record indexes of the other months' passages, then those passages.
    EXPECT_EQ(file_bytes("tmpzost.txt"), (std::vector<std::uint8_t>{0, 0, 0, 0, 2, 0, 0, 0}));
    // late and next were records 0 and 2 of the unsorted file, which the index trace holds as
    // 32-bit numbers, low byte first. The passages stay in this trace although they have already
    // been moved to November.
    EXPECT_EQ(file_bytes("zostatok.txt"), encode_mz_records({late, next}));
    EXPECT_FALSE(plat::file_exists("tmp.txt"));
    EXPECT_FALSE(plat::file_exists("tmp2.txt"));
    EXPECT_EQ(plat::file_attributes(kDec), plat::ATTR_NORMAL);
    // A sort with nothing to move leaves both traces empty.
    sortuj();
    // The first sort left only a in the month. Both traces must be emptied, since old contents
    // would look like passages still waiting to be moved.
    EXPECT_EQ(file_bytes("tmpzost.txt").size(), 0u);
    EXPECT_EQ(file_bytes("zostatok.txt").size(), 0u);
}

TEST_F(PassageFile, SortIsStableOverAManyPassageMonth) {
    // The sort must give what the exchange sort on disk gives: ascending key,
    // equal keys in file order.
    std::vector<mz_entry> file;
    // The fixed seed gives the same passages on each run, so a failure can be repeated.
    demogen::Rng rng(7);
    // Narrow ranges force ties: 3 days, 3 hours and 3 minutes allow at most 27 different December
    // keys among 3000 passages. Ordinals vary widely, so a changed order among equal keys shows in
    // the bytes.
    for (int i = 0; i < 3000; ++i)
        file.push_back(P(rng.range(0, 3), rng.range(1, 2016), rng.range(15, 16), rng.range(5, 7), rng.range(0, 2),
                         rng.range(1, 3), rng.range(11, 12), 26));
    std::vector<mz_entry> want;
    // The month alone decides here because all generated passages have year 26.
    for (const mz_entry& e : file)
        if (e.month == 12) want.push_back(e);
    // Gnome sort as the file sort does it.
    for (std::size_t p = 0; p + 1 < want.size();) {
        // The comparison is strict, so equal neighbours are not exchanged and the expected order
        // is stable.
        if (passage_sort_key(want[p]) > passage_sort_key(want[p + 1])) {
            std::swap(want[p], want[p + 1]);
            // After an exchange the smaller record may belong further forward, so step back one;
            // at the front, go on to pair 1. Keys 3 1 2: exchange at 0 gives 1 3 2, exchange at 1
            // gives 1 2 3, then back to 0 and forward to the end.
            p = p == 0 ? 1 : p - 1;
        } else {
            ++p;
        }
    }
    write_passages(kNov, {});
    write_passages(kDec, file);
    sortuj();
    EXPECT_TRUE(same(read_passages(kDec), want));
    EXPECT_EQ(read_passages(kNov).size(), file.size() - want.size());
}

TEST_F(PassageFile, SortOfBadFiles) {
    // Missing: nothing is created.
    sortuj();
    EXPECT_FALSE(plat::file_exists(kDec));
    EXPECT_FALSE(plat::file_exists("zostatok.txt"));
    // Empty: stays empty.
    write_passages(kDec, {});
    // A stale count, so that the 0 below must come from the sort.
    mz_record_count = 5;
    sortuj();
    EXPECT_EQ(file_bytes(kDec).size(), 0u);
    EXPECT_EQ(mz_record_count, 0);
    // A stray partial record at the end is not a passage; the whole records
    // are sorted, and impossible dates and times are kept like any other.
    // The stray bytes stay behind them: they may be the head of a record
    // still being delivered.
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), bad = P(0, 5, 15, 99, 77, 45, 12, 26),
                   zero = P(0, 5, 15, 0, 0, 0, 12, 26);
    // With day 45 and 99:77, bad has the largest key and zero, with day 0, the smallest. Dates are
    // not validated; the key arithmetic alone places them.
    std::vector<std::uint8_t> bytes = encode_mz_records({bad, a, zero});
    bytes.insert(bytes.end(), {9, 9, 9, 9});
    testing_support::write_bytes(path("2026/12/mz122026.dat"), bytes);
    sortuj();
    EXPECT_TRUE(same(read_passages(kDec), {zero, a, bad}));
    // Three records of 9 bytes and 4 stray bytes make 31, so the stray ones start at offset 27.
    EXPECT_EQ(file_bytes(kDec).size(), 31u);
    const std::vector<std::uint8_t> sorted = file_bytes(kDec);
    EXPECT_EQ(std::vector<std::uint8_t>(sorted.begin() + 27, sorted.end()), (std::vector<std::uint8_t>{9, 9, 9, 9}));
    // No period selected: nothing happens.
    selected_month_index = -1;
    // Written out of order on purpose, zero being the earlier one, so a sort that ran without a
    // period would be noticed.
    write_passages(kDec, {a, zero});
    sortuj();
    EXPECT_TRUE(same(read_passages(kDec), {a, zero}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PassageFile, RemainderGoesToTheNamedMonthOrStaysInTheSelectedOne) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), late = P(0, 5, 16, 22, 0, 30, 11, 26),
                   next = P(0, 5, 15, 6, 0, 1, 1, 27);
    // The function takes its passages from this trace file, so the test can supply one without
    // running a sort.
    write_passages("zostatok.txt", {late, next});
    write_passages(kNov, {a});
    // The last argument limits how many passages are taken from the front of the trace: 1 moves
    // late alone, and 0 below moves nothing.
    append_remainder_to_previous_month(2026, 11, 1);
    EXPECT_TRUE(same(read_passages(kNov), {a, late}));
    append_remainder_to_previous_month(2026, 11, 0);
    EXPECT_TRUE(same(read_passages(kNov), {a, late}));
    // Without that month's file the records land in the selected month's file.
    write_passages(kDec, {a});
    // October has no file, so the passages fall back to the selected December. A count of 5 with
    // two passages in the trace appends just those two.
    append_remainder_to_previous_month(2026, 10, 5);
    EXPECT_TRUE(same(read_passages(kDec), {a, late, next}));
    EXPECT_FALSE(plat::file_exists("2026\\10\\mz102026.dat"));
}

// ---- delete ----

TEST_F(PassageFile, DeleteTable) {
    const mz_entry key = P(1, 5, 15, 6, 0, 3, 12, 26);
    // Equal to key except for month and year, which matching ignores, so delrec takes it if it
    // comes first.
    const mz_entry key_other_month = P(1, 5, 15, 6, 0, 3, 11, 25);
    const mz_entry x = P(0, 6, 16, 14, 0, 3, 12, 26), y = P(1, 5, 15, 6, 1, 3, 12, 26);
    struct Case {
        const char* what;
        std::vector<mz_entry> before, after;
    } cases[] = {
        {"first of two matches", {x, key, y, key}, {x, y, key}},
        {"a match of another month comes first", {key_other_month, x, key}, {x, key}},
        {"no match", {x, y}, {x, y}},
        {"only record", {key}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_passages(kDec, c.before);
        // delrec has no parameters; the passage to remove is handed over in this global.
        old_passage = key;
        delrec();
        EXPECT_TRUE(same(read_passages(kDec), c.after)) << show(read_passages(kDec));
        // The count is that of the file before the delete: 4 in the first case, although three
        // records remain. A caller that needs the new number has to count again.
        EXPECT_EQ(mz_record_count, static_cast<int>(c.before.size()));
        EXPECT_EQ(names_in("2026\\12"), std::vector<std::string>{"mz122026.dat"});
    }
    EXPECT_FALSE(plat::file_exists("tmp.dat"));
    // A delete on a month without a file is silent: it creates nothing and shows no error box,
    // unlike rewrite and append.
    plat::file_delete(kDec);
    delrec();
    EXPECT_FALSE(plat::file_exists(kDec));
    EXPECT_TRUE(boxes.empty());
}

// ---- rewrite ----

TEST_F(PassageFile, RewriteKeepsTheStoredOrdinalMonthAndYear) {
    const mz_entry key = P(1, 5, 15, 6, 0, 3, 12, 26);
    const mz_entry key_other_month = P(1, 5, 15, 6, 0, 3, 11, 25);
    const mz_entry x = P(0, 6, 16, 14, 0, 3, 12, 26);
    // The new values carry another ordinal, month and year: only station,
    // code, minute, hour and day are taken.
    const mz_entry changed = P(9, 777, 16, 7, 45, 4, 5, 20);
    struct Case {
        const char* what;
        std::vector<mz_entry> before, after;
    } cases[] = {
        {"first of two matches", {x, key, key}, {x, P(9, 5, 16, 7, 45, 4, 12, 26), key}},
        {"a match of another month comes first", {key_other_month, key}, {P(9, 5, 16, 7, 45, 4, 11, 25), key}},
        {"no match: unchanged", {x}, {x}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_passages(kDec, c.before);
        old_passage = key;
        new_passage = changed;
        // The result is 1 even when no record matched, so it reports that the file could be
        // processed, not that a passage was changed.
        EXPECT_EQ(rewrite_passage(), 1);
        EXPECT_TRUE(same(read_passages(kDec), c.after)) << show(read_passages(kDec));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PassageFile, RewriteKeepsStrayBytesAndTheAttribute) {
    // The record is changed in place as far as the file is concerned: what
    // stands after the last whole record and a hidden attribute stay.
    const mz_entry key = P(1, 5, 15, 6, 0, 3, 12, 26);
    std::vector<std::uint8_t> bytes = encode_mz_records({key});
    bytes.insert(bytes.end(), {7, 7, 7});
    plat::file_close(plat::file_create(kDec, plat::ATTR_HIDDEN));
    testing_support::write_bytes(path("2026/12/mz122026.dat"), bytes);
    // Read back rather than assumed, since the host file system may not keep a hidden attribute;
    // the test then asks only that the rewrite leaves it as it was.
    const bool hidden = plat::file_attributes(kDec) & plat::ATTR_HIDDEN;
    old_passage = key;
    new_passage = P(2, 5, 16, 7, 0, 4, 12, 26);
    EXPECT_EQ(rewrite_passage(), 1);
    // new_passage has the same ordinal, month and year as key, so the fields kept from the stored
    // record coincide and it can serve directly as the expected record.
    std::vector<std::uint8_t> want = encode_mz_records({new_passage});
    want.insert(want.end(), {7, 7, 7});
    EXPECT_EQ(file_bytes(kDec), want);
    EXPECT_EQ(static_cast<bool>(plat::file_attributes(kDec) & plat::ATTR_HIDDEN), hidden);
    EXPECT_EQ(names_in("2026\\12"), std::vector<std::string>{"mz122026.dat"});
}

TEST_F(PassageFile, WaitBoxTexts) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26);
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer and also discard the int results
        // of the three functions.
        void (*run)();
        const char *text1, *text2, *text3, *title;
    } cases[] = {
        {"delete", [] { delrec(); }, "Probiha vyrazeni zaznamu", "    ---------------", "", "delrec()"},
        {"sort", [] { sortuj(); }, "Probiha trideni zaznamu", "  ktere muze trvat", "i nekoli desitek vterin.",
         "sortuj()"},
        {"rewrite", [] { rewrite_passage(); }, "  C E K E J T E  ", "aktualizuji soubor", "mesicnich zaznamu",
         "vytv_copy_sx()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_passages(kDec, {a});
        old_passage = new_passage = a;
        // Placeholder texts, so a box that leaves one of its four parts unset is caught instead of
        // showing the previous case's text.
        note_text1 = note_text2 = note_text3 = note_title = "x";
        c.run();
        EXPECT_EQ(note_text1, c.text1);
        EXPECT_EQ(note_text2, c.text2);
        EXPECT_EQ(note_text3, c.text3);
        EXPECT_EQ(note_title, c.title);
    }
    // Appending shows the rewrite's box; on a missing file no sort follows it.
    plat::file_delete(kDec);
    note_text1 = note_text2 = note_text3 = note_title = "x";
    // A successful append ends with a sort, whose own box would replace these texts, so the
    // failing path is the one where they can be seen.
    EXPECT_EQ(append_passage(), -1);
    EXPECT_EQ(note_text1, "  C E K E J T E  ");
    EXPECT_EQ(note_text2, "aktualizuji soubor");
    EXPECT_EQ(note_text3, "mesicnich zaznamu");
    EXPECT_EQ(note_title, "vytv_copy_sx()");
}

TEST_F(PassageFile, ErrorBoxesOfRewriteAndAppend) {
    old_passage = P(1, 5, 15, 6, 0, 3, 12, 26);
    // No file has been written yet, so both calls fail; rewrite runs first and therefore owns
    // boxes[0].
    EXPECT_EQ(rewrite_passage(), -1);
    EXPECT_EQ(append_passage(), -1);
    EXPECT_FALSE(plat::file_exists(kDec));  // appending never creates the file
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].func, "OVLSX316");
    EXPECT_EQ(boxes[0].text1, " NEEXISTUJE SOUBOR");
    EXPECT_EQ(boxes[0].text2, " MESICNICH ZAZNAMU.");
    EXPECT_EQ(boxes[0].text3, "STLACTE LIB. KLAVESU");
    EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
    EXPECT_EQ(boxes[1].func, "OVLSX234");
    EXPECT_EQ(boxes[1].text1, " NEEXISTUJE SOUBOR");
    EXPECT_EQ(boxes[1].text2, " MESICNICH ZAZNAMU.");
    EXPECT_EQ(boxes[1].text3, "STLACTE LIB. KLAVESU");
    // A write that comes up short.
    write_passages(kDec, {old_passage});
    boxes.clear();
    // The fault is armed separately before each of the two calls, so both meet it on their first
    // write.
    plat::fault_fail_nth_write(1);
    EXPECT_EQ(append_passage(), -1);
    new_passage = P(2, 5, 16, 6, 0, 3, 12, 26);
    plat::fault_fail_nth_write(1);
    EXPECT_EQ(rewrite_passage(), -1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].func, "OVLSX258");
    EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBOR");
    EXPECT_EQ(boxes[0].text2, " MESICNICH ZAZNAMU.");
    EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
    // The file is there: the rewrite's box says the write failed (on a
    // full disk), not that the file is missing.
    EXPECT_EQ(boxes[1].func, "OVLSX328");
    EXPECT_EQ(boxes[1].text1, "CHYBA ZAPISU DO SOUBOR");
    EXPECT_EQ(boxes[1].text2, " MESICNICH ZAZNAMU.");
    EXPECT_EQ(boxes[1].text3, "ASI MALO MISTA NA DISKU.");
    // After both failures the file is as before: the append left no partial record behind the 9
    // bytes, and the rewrite did not replace the station or code.
    EXPECT_TRUE(same(read_passages(kDec), {old_passage}));
    EXPECT_EQ(file_bytes(kDec).size(), 9u);
}

TEST_F(PassageFile, AFileThatCannotBeOpened) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), late = P(0, 5, 16, 22, 0, 30, 11, 26);
    write_passages(kDec, {late, a});
    const auto before = file_bytes(kDec);
    plat::fault_fail_open(kDec);
    old_passage = new_passage = a;
    EXPECT_EQ(append_passage(), -1);
    EXPECT_EQ(rewrite_passage(), -1);
    EXPECT_EQ(delrec(), -1);
    EXPECT_EQ(sortuj(), -1);
    // Cleared so that the 2 checked below comes from open_mz_file: the records are counted from
    // the search even though the open fails.
    mz_record_count = 0;
    EXPECT_EQ(open_mz_file(2026, 12), -1);
    EXPECT_EQ(mz_record_count, 2) << "the search still finds it";
    // The fault must be lifted first, or file_bytes could not open the file to show that it is
    // unchanged.
    plat::fault_reset();
    EXPECT_EQ(file_bytes(kDec), before);
    // The file is there: the boxes say it refuses to be written or read,
    // not that it is missing.
    struct Box {
        // The rows follow the order of the calls above. There are four for five calls because
        // open_mz_file reports its failure by its result and shows no box.
        const char *func, *text1, *text2, *text3;
    } const want[] = {
        {"OVLSX246", "CHYBA ZAPISU DO SOUBOR", " MESICNICH ZAZNAMU.", "ZAPIS DO SOUBORU ODMITNUT."},
        {"OVLSX328", "CHYBA ZAPISU DO SOUBOR", " MESICNICH ZAZNAMU.", "ZAPIS DO SOUBORU ODMITNUT."},
        {"delrec()", "CHYBA NACTENI SOUBORU", "MESICNICH ZAZNAMU mz122026.dat", "STLACTE LIB. KLAVESU"},
        {"sortuj()", "CHYBA NACTENI SOUBORU", "MESICNICH ZAZNAMU mz122026.dat", "STLACTE LIB. KLAVESU"},
    };
    // Stops the test on a wrong number of boxes, since the loop indexes both lists with the same
    // i.
    ASSERT_EQ(boxes.size(), std::size(want));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(want[i].func);
        EXPECT_EQ(boxes[i].func, want[i].func);
        EXPECT_EQ(boxes[i].text1, want[i].text1);
        EXPECT_EQ(boxes[i].text2, want[i].text2);
        EXPECT_EQ(boxes[i].text3, want[i].text3);
        EXPECT_EQ(boxes[i].icon, "ico\\piesok.ico");
    }
    boxes.clear();
    // A previous month's file that exists but cannot be opened: the other
    // months' passages stay at the end of the sorted month.
    write_passages(kNov, {});
    plat::fault_fail_open(kNov);
    // Failing to reach November does not fail the sort: it returns 1, shows no box and keeps late
    // behind a, as when November has no file.
    EXPECT_EQ(sortuj(), 1);
    plat::fault_reset();
    EXPECT_TRUE(same(read_passages(kDec), {a, late}));
    EXPECT_EQ(file_bytes(kNov).size(), 0u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PassageFile, AMonthWithoutItsDirectory) {
    // The fixture makes no October directory, so this is a selected month without a place for its
    // file.
    select_period(2026, 10);
    old_passage = P(1, 5, 15, 6, 0, 3, 10, 26);
    new_passage = old_passage;
    EXPECT_EQ(append_passage(), -1);
    EXPECT_EQ(rewrite_passage(), -1);
    delrec();
    sortuj();
    EXPECT_EQ(open_mz_file(2026, 10), -1);
    EXPECT_FALSE(plat::directory_exists("2026\\10"));
    // Only append and rewrite report the absent file; delrec, sortuj and open_mz_file leave the
    // user undisturbed.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].func, "OVLSX234");
    EXPECT_EQ(boxes[1].func, "OVLSX316");
}

// ---- append ----

TEST_F(PassageFile, AppendWritesOldPassageAndSorts) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), late = P(0, 5, 16, 22, 0, 30, 11, 26);
    write_passages(kNov, {});
    write_passages(kDec, {a, late});
    // append_passage stores old_passage, not new_passage. Its time of 5:00 comes before a's 6:00,
    // so the sort that follows moves it from the end of the file to the front.
    old_passage = P(17, 5, 16, 5, 0, 3, 12, 26);
    EXPECT_EQ(append_passage(), 1);
    EXPECT_TRUE(same(read_passages(kDec), {old_passage, a}));
    EXPECT_TRUE(same(read_passages(kNov), {late}));
    // Two records plus the appended one make three, and late has gone to November.
    EXPECT_EQ(mz_record_count, 2);
    // A damaged file: the new passage is written on the record boundary, so
    // it is read back whole; the stray bytes stay behind the sorted records.
    std::vector<std::uint8_t> bytes = encode_mz_records({a});
    bytes.insert(bytes.end(), {7, 7, 7, 7, 7});
    testing_support::write_bytes(path("2026/12/mz122026.dat"), bytes);
    old_passage = P(1, 6, 15, 5, 30, 3, 12, 26);
    EXPECT_EQ(append_passage(), 1);
    EXPECT_TRUE(same(read_passages(kDec), {old_passage, a}));
    // The new record was inserted at offset 9, not at the end of the 14 bytes, giving 2 * 9 + 5 =
    // 23. Written at 14 it would be split across two records when read.
    EXPECT_EQ(file_bytes(kDec).size(), 23u);
    EXPECT_TRUE(boxes.empty());
}

// ---- names on a case-sensitive file system ----

TEST_F(PassageFile, EveryOperationReachesTheOneFileWhateverItsCase) {
    const mz_entry a = P(0, 5, 15, 6, 0, 3, 12, 26), b = P(0, 5, 16, 14, 0, 3, 12, 26),
                   late = P(0, 5, 16, 22, 0, 30, 11, 26);
    for (const char* spelling : {"mz122026.dat", "MZ122026.DAT", "Mz122026.Dat", "MZ122026.dat"}) {
        SCOPED_TRACE(spelling);
        // Deletes by the names found on disk. Otherwise the spelling of the round before could
        // stay beside the new one where case matters.
        for (const std::string& n : names_in("2026\\12")) plat::file_delete("2026\\12\\" + n);
        for (const std::string& n : names_in("2026\\11")) plat::file_delete("2026\\11\\" + n);
        const std::string file = std::string("2026\\12\\") + spelling;
        write_passages(file, {b, late});
        write_passages("2026\\11\\MZ112026.DAT", {});
        int h = open_mz_file(2026, 12);
        EXPECT_GE(h, 0);
        // late still counts here because opening does not sort; the append below moves it to
        // November.
        EXPECT_EQ(mz_record_count, 2);
        plat::file_close(h);
        old_passage = a;
        EXPECT_EQ(append_passage(), 1);
        EXPECT_TRUE(same(read_passages(file), {a, b}));
        old_passage = a;
        // Keeps a's ordinal and date, so after the rewrite the record equals new_passage and can
        // be compared whole.
        new_passage = P(2, 5, 15, 6, 5, 3, 12, 26);
        EXPECT_EQ(rewrite_passage(), 1);
        old_passage = b;
        delrec();
        EXPECT_TRUE(same(read_passages(file), {new_passage}));
        EXPECT_TRUE(same(read_passages("2026\\11\\MZ112026.DAT"), {late}));
        // Replacing the file during append, rewrite and delete must keep the name it had, and must
        // not leave a second spelling beside it.
        EXPECT_EQ(names_in("2026\\12"), std::vector<std::string>{spelling});
        EXPECT_EQ(names_in("2026\\11"), std::vector<std::string>{"MZ112026.DAT"});
    }
    EXPECT_TRUE(boxes.empty());
}

// ---- opening for the browser ----

TEST_F(PassageFile, OpenForTheBrowser) {
    // A stale value, to show that a failed open on an absent file resets the count to 0.
    mz_record_count = 9;
    EXPECT_EQ(open_mz_file(2026, 12), -1);
    EXPECT_EQ(mz_record_count, 0);
    std::vector<std::uint8_t> bytes = encode_mz_records({P(0, 5, 15, 6, 0, 3, 12, 26), P(0, 5, 16, 14, 0, 3, 12, 26)});
    bytes.push_back(1);
    testing_support::write_bytes(path("2026/12/mz122026.dat"), bytes);
    int h = open_mz_file(2026, 12);
    ASSERT_GE(h, 0);
    // 19 bytes hold two records; the odd byte does not count.
    EXPECT_EQ(mz_record_count, 2);
    // Starts as a value the file does not begin with, so the 0 checked below, the first passage's
    // station, proves that the handle stands at the start of the file.
    std::uint8_t first = 0xFF;
    EXPECT_EQ(plat::file_read(h, &first, 1), 1);
    EXPECT_EQ(first, 0);
    plat::file_close(h);
    // The browser's search does not see a hidden file: no records, though the
    // file itself opens.
    plat::file_close(plat::file_create(kDec, plat::ATTR_HIDDEN));
    testing_support::write_bytes(path("2026/12/mz122026.dat"), bytes);
    // Checked only where the host keeps the attribute. There the count is 0 despite a valid
    // handle, so a caller must not take a successful open to mean that there are records.
    if (plat::file_attributes(kDec) & plat::ATTR_HIDDEN) {
        h = open_mz_file(2026, 12);
        EXPECT_GE(h, 0);
        EXPECT_EQ(mz_record_count, 0);
        plat::file_close(h);
    }
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
