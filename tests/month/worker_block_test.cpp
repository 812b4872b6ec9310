// One worker's block, sums record and worked-days word between the month's
// files and memory: places by slot, the memory form, failed writes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "month/centre_records.h"
#include "month/passages_fixture.h"
#include "month/sums.h"
#include "month/worker_block.h"
#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "platform/journal.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/state.h"

using testing_support::ProgramDirTest;

namespace {

// Builds a file record with station 3 and shift 2, setting the split flag in the same word as the
// ordinal. Month 11 and year 99 differ from the period the fixture selects, so a save that kept
// them would show.
sx_rec R(int ordinal, int code, int day, int hour, int minute, bool split = false) {
    sx_rec r = empty_sx_rec();
    r.station = 3;
    r.ordinal_raw = static_cast<std::uint16_t>(ordinal | (split ? kSplitBit : 0));
    r.code = static_cast<std::uint8_t>(code);
    r.day = static_cast<std::uint8_t>(day);
    r.hour = static_cast<std::uint8_t>(hour);
    r.minute = static_cast<std::uint8_t>(minute);
    r.month = 11;  // never read back
    r.year = 99;
    r.shift = 2;
    return r;
}

// Encodes records back to back without padding, so the result is byte for byte what the month's
// file should hold.
std::vector<std::uint8_t> bytes_of(const std::vector<sx_rec>& recs) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    for (const sx_rec& r : recs) encode_sx_rec(r, w);
    return out;
}

// A block: the given records, then the builder's empty records up to 620.
std::vector<sx_rec> block(std::vector<sx_rec> recs) {
    while (recs.size() < static_cast<std::size_t>(kMonthRecords)) recs.push_back(empty_sx_rec());
    // Filling up to kMonthRecords matters when blocks are joined: the second worker's block must
    // start exactly one block size into the file, or the slot places would be wrong.
    return recs;
}

class WorkerBlockTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        passages_test::select_period(2026, 5);
        for (int i = 0; i < kWorkerSlots; ++i) worker_table[i] = empty_worker_entry(0);
        // Positions 0..2 hold ordinals 7, 9 and 7 again (a number standing twice).
        worker_table[0].ordinal_number = 7;
        worker_table[1].ordinal_number = 9;
        worker_table[2].ordinal_number = 7;
        worker_count = 3;
        clear_month_sums();
    }
    int open(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        testing_support::write_bytes(path(name), bytes);
        int fd = plat::file_open(name, plat::OpenMode::read_write);
        EXPECT_GE(fd, 0);
        fds.push_back(fd);
        return fd;
    }
    void TearDown() override {
        for (int fd : fds) plat::file_close(fd);
        ProgramDirTest::TearDown();
    }
    // The closing of worker 0, whole and then stopped at every change of
    // the disk; linked: the month directory is a link to a folder kept
    // elsewhere.
    void closing_killed_at_every_change(bool linked);
    std::vector<int> fds;
};

TEST_F(WorkerBlockTest, LoadTakesTheWorkersRecordsOfHisSlot) {
    std::vector<std::uint8_t> file = bytes_of(block({R(7, 15, 1, 7, 58), R(7, 16, 1, 16, 2, true)}));
    const std::vector<std::uint8_t> second = bytes_of(block({R(9, 15, 2, 6, 0)}));
    file.insert(file.end(), second.begin(), second.end());
    const int fd = open("s.dat", file);
    // A stale mark in all entries makes the tail check below meaningful: a load that filled only
    // the records it found would leave 'D' behind them.
    for (sx_entry& e : month_records) e.split_mark = 'D';  // whatever memory held before

    // Position 1 finds the second block in the file. Position 2 has no block of its own: its
    // ordinal 7 resolves to the slot of position 0, hence the same two records.
    struct Case {
        int w;
        int count;
        int first_code;
    } cases[] = {{0, 2, 15}, {1, 1, 15}, {2, 2, 15}};  // position 2 reaches the first 7's block
    for (const Case& c : cases) {
        load_worker_records(static_cast<std::int16_t>(fd), static_cast<std::int16_t>(c.w));
        int n = 0;
        while (n < kMonthRecords && month_records[n].code != 0) ++n;
        EXPECT_EQ(n, c.count) << c.w;
        EXPECT_EQ(month_records[0].code, c.first_code);
        // Entries after the worker's last record must look like empty ones in memory, which means
        // shift 1 and a blank mark rather than plain zeros.
        for (int k = c.count; k < kMonthRecords; ++k) {
            ASSERT_EQ(month_records[k].shift, 1) << k;
            ASSERT_EQ(month_records[k].split_mark, ' ') << k;
            ASSERT_EQ(month_records[k].day, 0) << k;
        }
    }
    load_worker_records(static_cast<std::int16_t>(fd), 0);
    EXPECT_EQ(month_records[0].split_mark, ' ');
    EXPECT_EQ(month_records[0].hour, 7);
    EXPECT_EQ(month_records[0].minute, 58);
    EXPECT_EQ(month_records[0].shift, 2);
    // The split flag from the file becomes the mark 'D' in memory, and the ordinal comes back as
    // plain 7 with the flag bit removed.
    EXPECT_EQ(month_records[1].split_mark, 'D');
    EXPECT_EQ(month_records[1].ordinal_number, 7);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorkerBlockTest, LoadStopsAtOtherWorkersShortFilesAndTheBlockEnd) {
    // Worker 7 with 620 records, followed by a block of 9: nothing of 9 is taken.
    std::vector<sx_rec> full;
    // Day and minute vary with k, so a shifted load would be noticed. The last record, k = 619,
    // gets day 1 + 30 = 31 and minute 19.
    for (int k = 0; k < kMonthRecords; ++k) full.push_back(R(7, 15, 1 + k / 20, 6, k % 60));
    std::vector<std::uint8_t> file = bytes_of(full);
    const std::vector<std::uint8_t> nine = bytes_of(block({R(9, 15, 2, 6, 0)}));
    file.insert(file.end(), nine.begin(), nine.end());
    const int fd = open("s.dat", file);
    load_worker_records(static_cast<std::int16_t>(fd), 0);
    // With a full block no empty record marks the end, so the load has to stop by count. Reading
    // one record more would run into worker 9's block.
    EXPECT_EQ(month_records[619].ordinal_number, 7);
    EXPECT_EQ(month_records[619].minute, 619 % 60);

    // The worker list changed since building: slot 1 holds a block of 7, so 9 shows nothing.
    const int fd2 = open("t.dat", bytes_of(block({R(5, 15, 1, 6, 0)})));
    // Position 0 asks for ordinal 7, but the block at its place carries 5. The ordinal stored in
    // the record decides, not the place alone, so memory ends up empty.
    load_worker_records(static_cast<std::int16_t>(fd2), 0);
    EXPECT_EQ(month_records[0].code, 0);

    // A file cut inside the third record loads two records and empties.
    std::vector<std::uint8_t> cut = bytes_of({R(7, 15, 1, 6, 0), R(7, 16, 1, 14, 0), R(7, 15, 2, 6, 0)});
    // Three bytes less leaves two whole records and a fragment. The fragment must count as the end
    // of the data, not as a record with some fields missing.
    cut.resize(cut.size() - 3);
    const int fd3 = open("u.dat", cut);
    load_worker_records(static_cast<std::int16_t>(fd3), 0);
    EXPECT_EQ(month_records[1].code, 16);
    EXPECT_EQ(month_records[2].code, 0);
    // A slot past the end of the file: only empty records.
    load_worker_records(static_cast<std::int16_t>(fd3), 1);
    // The load before this one left code 15 here, so zero proves that a read past the end still
    // clears the old records.
    EXPECT_EQ(month_records[0].code, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorkerBlockTest, SaveWritesTheWholeBlockWithTheSelectedPeriod) {
    std::vector<std::uint8_t> file = bytes_of(block({R(7, 15, 1, 7, 58)}));
    const std::vector<std::uint8_t> second = bytes_of(block({R(9, 15, 2, 6, 0)}));
    file.insert(file.end(), second.begin(), second.end());
    const int fd = open("2026/05/s01.dat", file);
    load_worker_records(static_cast<std::int16_t>(fd), 1);
    month_records[0].split_mark = 'D';
    month_records[0].worked = 480;
    month_records[0].shift = 0x0103;  // only the low byte is stored
    month_records[3].ordinal_number = 1234;
    save_worker_records(static_cast<std::int16_t>(fd), 1);

    std::vector<std::uint8_t> now = testing_support::read_bytes(path("2026/05/s01.dat"));
    ASSERT_EQ(now.size(), file.size());
    EXPECT_TRUE(std::equal(now.begin(), now.begin() + kSxBlockSize, file.begin()));  // worker 7 untouched
    for (int k = 0; k < kMonthRecords; ++k) {
        const std::uint8_t* r = now.data() + kSxBlockSize + k * kSxRecordSize;
        ASSERT_EQ(r[1] | ((r[2] & 0x7F) << 8), 9) << k;
        ASSERT_EQ(r[6], 5) << k;   // month
        ASSERT_EQ(r[8], 26) << k;  // year % 100
    }
    const std::uint8_t* r0 = now.data() + kSxBlockSize;
    EXPECT_EQ(r0[2] & 0x80, 0x80);
    EXPECT_EQ(r0[15] | (r0[16] << 8), 480);
    EXPECT_EQ(r0[24], 3);
    // Loaded again: all 620 records, the trailing ones equal to empty records.
    for (sx_entry& e : month_records) e = sx_entry{};
    load_worker_records(static_cast<std::int16_t>(fd), 1);
    EXPECT_EQ(month_records[0].split_mark, 'D');
    EXPECT_EQ(month_records[0].ordinal_number, 9);
    EXPECT_EQ(month_records[619].ordinal_number, 9);
    EXPECT_EQ(month_records[619].code, 0);
    EXPECT_EQ(month_records[619].shift, 1);
}

TEST_F(WorkerBlockTest, FailedBlockWriteLeavesThePreviousBlockWholeAndIsReported) {
    // The write fails in the journal (1) or in the file itself (2).
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        boxes.clear();
        const std::vector<std::uint8_t> file = bytes_of(block({R(7, 15, 1, 7, 58), R(7, 16, 1, 16, 0)}));
        const int fd = open("2026/05/s01.dat", file);
        load_worker_records(static_cast<std::int16_t>(fd), 0);
        month_records[0].hour = 8;
        plat::fault_fail_nth_write(n);
        EXPECT_FALSE(save_worker_records(static_cast<std::int16_t>(fd), 0));
        EXPECT_EQ(testing_support::read_bytes(path("2026/05/s01.dat")), file);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "save_worker_records()");
        EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
        EXPECT_EQ(boxes[0].text2, "ZAZNAMU s01.dat");
        EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");

        // A block that lengthens the file: the file is cut back to its old size.
        const std::vector<std::uint8_t> only7 = bytes_of(block({R(7, 15, 1, 7, 58)}));
        const int fd2 = open("2026/05/s02.dat", only7);
        worker_table[1].ordinal_number = 9;
        plat::fault_fail_nth_write(n);
        save_worker_records(static_cast<std::int16_t>(fd2), 1);
        EXPECT_EQ(testing_support::read_bytes(path("2026/05/s02.dat")), only7);
        // A slot beyond the end of the file: no gap is left behind either.
        worker_table[2].ordinal_number = 11;
        plat::fault_fail_nth_write(n);
        save_worker_records(static_cast<std::int16_t>(fd2), 2);
        EXPECT_EQ(testing_support::read_bytes(path("2026/05/s02.dat")), only7);
        EXPECT_EQ(boxes.size(), 3u);
        EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
        plat::fault_reset();
    }
}

TEST_F(WorkerBlockTest, NoSlotShowsItsBoxAndWritesNothing) {
    const std::vector<std::uint8_t> file = bytes_of(block({R(7, 15, 1, 7, 58)}));
    const int fd = open("2026/05/s01.dat", file);
    month_records[0].code = 44;
    load_worker_records(static_cast<std::int16_t>(fd), 3);  // beyond worker_count
    EXPECT_EQ(month_records[0].code, 44);
    save_worker_records(static_cast<std::int16_t>(fd), -1);
    save_worker_sums(static_cast<std::int16_t>(fd), 5);
    save_worker_days(static_cast<std::int16_t>(fd), 5);  // silent
    ASSERT_EQ(boxes.size(), 3u);
    const char* funcs[] = {"DSPLSX1027", "DSPLSX1156", "DSPLSX1227"};
    const char* text1[] = {"NENASEL SEM ZAZNAMY  ", "NENASEL SEM ZAZNAMY  ", "NENASEL SEM SOUCTY   "};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i].func, funcs[i]);
        EXPECT_EQ(boxes[i].text1, text1[i]);
        EXPECT_EQ(boxes[i].text2, "VYBRANEHO PRACOVNIKA.");
        EXPECT_EQ(boxes[i].text3, "STLACTE LIB. KLAVESU");
        EXPECT_EQ(boxes[i].icon, "ico\\piesok.ico");
    }
    EXPECT_EQ(testing_support::read_bytes(path("2026/05/s01.dat")), file);
}

TEST_F(WorkerBlockTest, SumsRecordAndWorkedDaysAtTheSlot) {
    const int sums = open("2026/05/suma01.dat", std::vector<std::uint8_t>(kSumsFileSize, 0xEE));
    const int days = open("2026/05/od01.dat", std::vector<std::uint8_t>(kWorkedDaysFileSize, 0xEE));
    worker_sums[1] = {480, -30, 75, -90, 21};
    for (int c = 0; c < kCodeSums; ++c) code_sums[c] = static_cast<std::int16_t>(c * 10 - 5);
    save_worker_sums(static_cast<std::int16_t>(sums), 1);
    save_worker_days(static_cast<std::int16_t>(days), 1);
    EXPECT_TRUE(boxes.empty());

    const std::vector<std::uint8_t> s = testing_support::read_bytes(path("2026/05/suma01.dat"));
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kSumsFileSize));
    codec::Reader in(s.data() + sums_record_offset(1), kSumaRecSize);
    suma_rec r;
    ASSERT_TRUE(decode_suma_rec(in, r));
    EXPECT_EQ(r, suma_rec_of(worker_sums[1], code_sums));
    EXPECT_EQ(r.carried_balance, -90);
    EXPECT_EQ(r.worked, 480);
    EXPECT_EQ(r.code_sums[47], 465);
    EXPECT_EQ(s[103], 0xEE);                       // record 0 untouched
    EXPECT_EQ(s[sums_record_offset(2)], 0xEE);     // record 2 untouched
    const std::vector<std::uint8_t> d = testing_support::read_bytes(path("2026/05/od01.dat"));
    EXPECT_EQ((std::vector<std::uint8_t>(d.begin(), d.begin() + 6)),
              (std::vector<std::uint8_t>{0xEE, 0xEE, 21, 0, 0xEE, 0xEE}));

    // Position 2 shares ordinal 7 with position 0: it writes record 0.
    worker_sums[0].worked_days = 4;
    save_worker_days(static_cast<std::int16_t>(days), 2);
    EXPECT_EQ(testing_support::read_bytes(path("2026/05/od01.dat"))[0], 4);
}

TEST_F(WorkerBlockTest, FailedSumsAndDaysWrites) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        boxes.clear();
        const std::vector<std::uint8_t> old_sums(kSumsFileSize, 0x11);
        const int sums = open("2026/05/suma01.dat", old_sums);
        const int days = open("2026/05/od01.dat", std::vector<std::uint8_t>(kWorkedDaysFileSize, 0x11));
        worker_sums[0] = {480, 0, 0, 0, 21};
        plat::fault_fail_nth_write(n);
        EXPECT_FALSE(save_worker_sums(static_cast<std::int16_t>(sums), 0));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, "DSPLSX1227");
        EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
        EXPECT_EQ(boxes[0].text2, "SOUCTU suma01.dat");
        EXPECT_EQ(boxes[0].text3, "ASI MALO MISTA NA DISKU.");
        EXPECT_EQ(testing_support::read_bytes(path("2026/05/suma01.dat")), old_sums);  // no half-written record

        // The word is whole old (never one new byte beside an old one), the
        // failure reported, and the evaluated days stay in memory.
        plat::fault_fail_nth_write(n);
        EXPECT_FALSE(save_worker_days(static_cast<std::int16_t>(days), 0));
        EXPECT_EQ(worker_sums[0].worked_days, 21);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].func, "save_worker_days()");
        EXPECT_EQ(boxes[1].text2, "ODPRACOVANYCH DNU od01.dat");
        const std::vector<std::uint8_t> d = testing_support::read_bytes(path("2026/05/od01.dat"));
        EXPECT_EQ(d[0], 0x11);
        EXPECT_EQ(d[1], 0x11);
        plat::fault_reset();
    }
}

// A save stopped at any instant (a kill) leaves the block whole old or whole
// new once the program has started again.
TEST_F(WorkerBlockTest, SaveKilledAtEveryChange) {
    const std::vector<std::uint8_t> file = bytes_of(block({R(7, 15, 1, 7, 58), R(7, 16, 1, 16, 0)}));
    // A centre record file where the program keeps it: only such places are
    // completed from the journal.
    std::filesystem::create_directories(path("2026/12"));
    const std::string kept = "2026/12/s01.DAT";
    int fd = open(kept, file);
    load_worker_records(static_cast<std::int16_t>(fd), 0);
    month_records[0].hour = 8;
    ASSERT_TRUE(save_worker_records(static_cast<std::int16_t>(fd), 0));
    const std::vector<std::uint8_t> saved = testing_support::read_bytes(path(kept));
    ASSERT_NE(saved, file);
    int kills = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 100);
        fd = open(kept, file);
        load_worker_records(static_cast<std::int16_t>(fd), 0);
        month_records[0].hour = 8;
        const pid_t pid = ::fork();
        if (pid == 0) {
            plat::fault_exit_at_nth_change(n, 77);
            save_worker_records(static_cast<std::int16_t>(fd), 0);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) != 77) break;
        ++kills;
        EXPECT_NE(plat::recover_journal(), -1);
        const std::vector<std::uint8_t> now = testing_support::read_bytes(path(kept));
        EXPECT_TRUE(now == file || now == saved);
    }
    EXPECT_GE(kills, 4);
}

// A worker's closing: block, sums record, worked-days word and his closing
// mark in the settings file. Done whole it flushes at most seven times (the
// journal and the directory that names it, each of the four files once, the
// directory once the journal is gone); stopped at any instant (a kill) and
// started again, the four places are all old or all new, never a mix.
void WorkerBlockTest::closing_killed_at_every_change(bool linked) {
    data_source = kSourceProgramDir;  // the settings of the program directory's IDSETY.DAT
    worker_count = 2;  // ordinal 7 once, so his own settings reach his record
    const std::vector<std::uint8_t> block_file = bytes_of(block({R(7, 15, 1, 7, 58), R(7, 16, 1, 16, 0)}));
    const std::vector<std::uint8_t> sums_file(kSumsFileSize, 0), days_file(kWorkedDaysFileSize, 0);
    std::vector<std::uint8_t> settings_file;
    codec::Writer w(settings_file);
    for (int i = 0; i < kIdsetyRecords; ++i) encode_idsety_rec(default_worker_settings(), w);
    // The month's files where a recovery finds them; the settings file is the
    // program directory's, as the closing screen's switch to it leaves it.
    if (linked) {
        std::filesystem::create_directories(path("elsewhere/2026-05"));
        std::filesystem::create_directories(path("2026"));
        std::filesystem::create_directory_symlink(path("elsewhere/2026-05"), path("2026/05"));
    } else {
        std::filesystem::create_directories(path("2026/05"));
    }
    const char* names[] = {"2026/05/s01.dat", "2026/05/suma01.dat", "2026/05/od01.dat", "IDSETY.DAT"};
    auto lay = [&](int fd[3]) {
        fd[0] = open(names[0], block_file);
        fd[1] = open(names[1], sums_file);
        fd[2] = open(names[2], days_file);
        testing_support::write_bytes(path("IDSETY.DAT"), settings_file);
        for (settings_entry& e : worker_settings) e = default_worker_settings();
        load_worker_records(static_cast<std::int16_t>(fd[0]), 0);
        month_records[0].hour = 8;
        worker_sums[0].worked = 480;
        worker_sums[0].worked_days = 1;
    };
    auto files = [&] {
        std::vector<std::vector<std::uint8_t>> now;
        for (const char* n : names) now.push_back(testing_support::read_bytes(path(n)));
        return now;
    };
    int fd[3];
    lay(fd);
    const std::vector<std::vector<std::uint8_t>> before = files();
    plat::fault_reset();
    ASSERT_EQ(close_worker_month(static_cast<std::int16_t>(fd[0]), static_cast<std::int16_t>(fd[1]),
                                 static_cast<std::int16_t>(fd[2]), 0),
              1);
    EXPECT_LE(plat::fault_flush_calls(), 7);
    EXPECT_EQ(worker_settings[0].close_flag, 'A');
    const std::vector<std::vector<std::uint8_t>> after = files();
    for (std::size_t k = 0; k < after.size(); ++k) EXPECT_NE(after[k], before[k]) << names[k];
    int kills = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 100);
        lay(fd);
        const pid_t pid = ::fork();
        if (pid == 0) {
            plat::fault_exit_at_nth_change(n, 77);
            close_worker_month(static_cast<std::int16_t>(fd[0]), static_cast<std::int16_t>(fd[1]),
                               static_cast<std::int16_t>(fd[2]), 0);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) != 77) break;
        ++kills;
        EXPECT_NE(plat::recover_journal(), -1);
        EXPECT_TRUE(plat::journal_problems().empty());
        const std::vector<std::vector<std::uint8_t>> now = files();
        EXPECT_TRUE(now == before || now == after);
    }
    EXPECT_GE(kills, 6);
}

TEST_F(WorkerBlockTest, ClosingIsOneChangeKilledAtEveryChange) { closing_killed_at_every_change(false); }

// Data on another volume: the month directory a link to a folder there.
TEST_F(WorkerBlockTest, ClosingInAMonthDirectoryKeptElsewhereKilledAtEveryChange) {
    closing_killed_at_every_change(true);
}

}  // namespace

namespace {

// An earlier change of the centre record file that cannot be completed (the
// file cannot be opened by name) holds up the next save of that file, and
// the operator is told which change and what to do; the sums file, which
// that change does not touch, is saved.
TEST_F(WorkerBlockTest, APendingChangeHoldsUpTheSavesOfItsFileAndSaysSo) {
    std::filesystem::create_directories(path("2026/05"));
    const std::vector<std::uint8_t> file = bytes_of(block({R(7, 15, 1, 7, 58)}));
    const int fd = open("2026/05/s01.dat", file);
    const int sums = open("2026/05/suma01.dat", std::vector<std::uint8_t>(kSumsFileSize, 0xEE));
    plat::JournalEntry pending;
    pending.path = "2026\\05\\s01.dat";
    pending.data = {1, 2, 3};
    pending.base_length = static_cast<std::int32_t>(file.size());
    pending.base_crc = plat::place_checksum(file.data(), 3);
    testing_support::write_bytes(path(plat::kJournalFile), plat::encode_journal({pending}));
    plat::fault_fail_open("2026\\05\\s01.dat");

    load_worker_records(static_cast<std::int16_t>(fd), 0);
    month_records[0].hour = 8;
    EXPECT_FALSE(save_worker_records(static_cast<std::int16_t>(fd), 0));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text1, "CHYBA ZAPISU DO SOUBORU");
    EXPECT_EQ(boxes[0].text3, "ZAPIS DO SOUBORU ODMITNUT.");
    EXPECT_EQ(boxes[1].text1, "ZAPIS CEKA NA NEDOKONCENOU ZMENU");
    EXPECT_EQ(boxes[1].text2, "2026\\05\\s01.dat");
    EXPECT_EQ(boxes[1].text3, "POVOLTE ZAPIS A SPUSTTE ZNOVU");
    EXPECT_EQ(testing_support::read_bytes(path("2026/05/s01.dat")), file);

    boxes.clear();
    worker_sums[0] = {480, 0, 0, 0, 21};
    EXPECT_TRUE(save_worker_sums(static_cast<std::int16_t>(sums), 0));
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(testing_support::read_bytes(path("2026/05/suma01.dat")), std::vector<std::uint8_t>(kSumsFileSize, 0xEE));

    // Once the file can be opened again the earlier change is completed,
    // and then the save goes through.
    plat::fault_reset();
    EXPECT_EQ(plat::recover_journal(), 2);
    EXPECT_TRUE(save_worker_records(static_cast<std::int16_t>(fd), 0));
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
