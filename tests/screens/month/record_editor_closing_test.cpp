// The record editor's month as payroll gets it: the code-sums window of a
// week of leave, closing a worker right after opening him, and the cursor
// after an insertion carried into the running month's passage file.
#include <gtest/gtest.h>

#include "export/vema.h"
#include "month/passage_carry.h"
#include "month/passages.h"
#include "month/passages_fixture.h"
#include "month/worker_block.h"
#include "platform/fault_injection.h"
#include "screens/month/record_editor_fixture.h"
#include "platform/codec.h"
#include "platform/dosfs.h"
#include "platform/journal.h"
#include "support/screen_test_support.h"
#include "screens/ui/screen_state.h"

using namespace editor_test;

namespace {

// A week of leave, Monday 4 to Friday 8 May: a one-minute pair every day
// whose departure is code 2, the month's last records. With the default
// attributes code 2 is an excused absence (class 'Z').
std::vector<sx_rec> leave_week() {
    std::vector<sx_rec> recs;
    for (int d = 4; d <= 8; ++d) {
        recs.push_back(R(16, 15, d, 5, 59));
        recs.push_back(R(16, 2, d, 6, 0));
    }
    return recs;
}

class MonthForPayroll : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        set_default_code_attributes();
        copy_code_table();
        set_code(1, 'P', "Prichod terminal");
        set_code(2, 'O', "Dovolena", 'R');
        code_table_copy[1].excuse_class = code_table[1].excuse_class;
        set_code(15, 'P', "Prichod PC");
        set_code(16, 'O', "Odchod PC");
        ASSERT_EQ(code_table_copy[1].excuse_class, 'Z') << "the default class of code 2";
    }
    suma_rec sums_record() {
        const std::vector<std::uint8_t> b = testing_support::read_bytes(path(host(month_sums_path())));
        suma_rec s;
        codec::Reader in(b.data() + sums_record_offset(0), kSumaRecSize);
        decode_suma_rec(in, s);
        return s;
    }
};

// S shows code 2's days in its slot (second row of the first column), never
// the minutes credited to the last leave day; leaving after V saves the same
// days into the sums file, where the worksheet and the DBF export read them.
TEST_F(MonthForPayroll, LeaveWeekShowsAndSavesDays) {
    write_month(leave_week());
    screen_ctx.records_unlocked = 'U';
    EXPECT_NO_THROW(run("key v\nkey s\nsnap sums\nkey esc\nkey esc\nkey a\n"));
    const testing_support::Snapshot s = snapshot("sums");
    EXPECT_TRUE(testing_support::screen::shows_text(s.pixels.data(), 112, 148, 158, 160, 115, 148, "   5dni", 0, 11));
    EXPECT_EQ(sums_record().code_sums[1], 5);
    for (int k = 0; k < kCodeSums; ++k) {
        if (k == 1) continue;
        EXPECT_EQ(sums_record().code_sums[k], 0) << "slot " << k;
    }
}

// Z right after opening evaluates first: the sums file gets the month's real
// sums and the balance with what was carried in, the same as V before Z.
TEST_F(MonthForPayroll, ClosingRightAfterOpeningSavesTheEvaluatedMonth) {
    struct Case {
        const char* keys;
    } cases[] = {{"key z\nkey a\n"}, {"key v\nkey z\nkey a\n"}};
    std::vector<suma_rec> saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        create_month_idsety_file();
        worker_settings[0].close_flag = 'N';
        write_month({R(3, 1, 4, 5, 40), R(3, 16, 4, 15, 20), R(3, 1, 5, 6, 0), R(3, 16, 5, 14, 0)});
        // The sums file as the closing screen made it: 75 minutes carried in,
        // nothing evaluated yet.
        clear_month_sums();
        worker_sums[0].carried_balance = 75;
        {
            const int fd = plat::file_open(month_sums_path(), plat::OpenMode::read_write);
            ASSERT_GE(fd, 0);
            save_worker_sums(static_cast<std::int16_t>(fd), 0);
            plat::file_close(fd);
        }
        screen_ctx.records_unlocked = 'U';
        EXPECT_NO_THROW(run(std::string(c.keys) + "key esc\n"));
        EXPECT_EQ(worker_settings[0].close_flag, 'A');
        saved.push_back(sums_record());
        EXPECT_EQ(file_record(1).worked, month_records[1].worked);
        plat::stop_backend();
    }
    const suma_rec& z = saved[0];
    EXPECT_GT(z.worked, 0);
    EXPECT_EQ(z.carried_balance, 75);
    EXPECT_NE(z.balance, 75) << "the month's own balance is carried on";
    EXPECT_EQ(z.worked, saved[1].worked);
    EXPECT_EQ(z.excused, saved[1].excused);
    EXPECT_EQ(z.balance, saved[1].balance);
    EXPECT_EQ(z.code_sums[15], saved[1].code_sums[15]);
}

// A close whose month does not reach the files leaves the worker open: the
// block cannot be saved (its journal cannot be made), the box names the
// record file, and neither memory nor the month's settings file say closed.
TEST_F(MonthForPayroll, AWorkerWhoseSaveFailsIsNotClosed) {
    create_month_idsety_file();
    worker_settings[0].close_flag = 'N';
    write_month({R(3, 1, 4, 5, 40), R(3, 16, 4, 15, 20)});
    const std::vector<std::uint8_t> block_before = centre_bytes();
    screen_ctx.records_unlocked = 'U';
    plat::fault_fail_create(plat::kJournalFile);
    EXPECT_NO_THROW(run("key z\nkey a\nkey esc\n"));
    plat::fault_reset();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].func, "save_worker_records()");
    EXPECT_EQ(worker_settings[0].close_flag, 'N');
    const std::vector<std::uint8_t> idsety = testing_support::read_bytes(path(host(month_idsety_path())));
    codec::Reader r(idsety.data() + idsety_record_offset(worker_table[0].ordinal_number), kIdsetyRecSize);
    settings_entry e;
    decode_idsety_rec(r, e);
    EXPECT_EQ(e.close_flag, 'N');
    EXPECT_EQ(centre_bytes(), block_before);
}

// Z, ANO on a month already evaluated (its VEMA file written): the block,
// sums, worked days and closing mark go in as one change, and the VEMA file
// that holds the same text is left alone. Seven flushes at most.
TEST_F(MonthForPayroll, ClosingFlushesSevenTimesAtMost) {
    create_month_idsety_file();
    worker_settings[0].close_flag = 'N';
    write_month({R(3, 1, 4, 5, 40), R(3, 16, 4, 15, 20), R(3, 1, 5, 6, 0), R(3, 16, 5, 14, 0)});
    {
        const int fd = plat::file_open(centre_file(), plat::OpenMode::read);
        ASSERT_GE(fd, 0);
        load_worker_records(static_cast<std::int16_t>(fd), 0);
        plat::file_close(fd);
    }
    evaluate_edited_worker(0);
    const std::string vema = vema_worker_file_path(0);
    ASSERT_TRUE(plat::file_exists(vema));
    screen_ctx.records_unlocked = 'U';
    plat::fault_reset();
    EXPECT_NO_THROW(run("key z\nkey a\nkey esc\n"));
    const int flushes = plat::fault_flush_calls();
    EXPECT_LE(flushes, 7);
    EXPECT_GT(flushes, 0);
    EXPECT_EQ(worker_settings[0].close_flag, 'A');
    const std::vector<std::uint8_t> idsety = testing_support::read_bytes(path(host(month_idsety_path())));
    codec::Reader r(idsety.data() + idsety_record_offset(worker_table[0].ordinal_number), kIdsetyRecSize);
    settings_entry e;
    decode_idsety_rec(r, e);
    EXPECT_EQ(e.close_flag, 'A');
    EXPECT_FALSE(plat::file_exists(plat::kJournalFile));
}

// ---- the insertion carry ----

class InsertThenDelete : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        select(2026, 12);  // the running month
        write_month({});
        passages_test::write_passages(mz_path(), terminal());
        ASSERT_EQ(vytv_copy_sx(), 1);
        screen_ctx.records_unlocked = 'U';
    }
    static std::string mz_path() { return mz_file_path(2026, 12); }
    static std::vector<mz_entry> terminal() {
        using passages_test::P;
        return {P(3, kOrd, 1, 5, 58, 4, 12, 26), P(3, kOrd, 2, 14, 2, 4, 12, 26), P(3, kOrd, 1, 6, 0, 5, 12, 26),
                P(3, kOrd, 2, 14, 0, 5, 12, 26)};
    }
};

// A passage typed on the 4th at 7:00 and carried sorts in behind 5:58: the
// Delete that follows removes the typed passage (station 17: no question)
// from the block and the passage file, whichever row the insertion used.
TEST_F(InsertThenDelete, DeleteRemovesTheInsertedPassage) {
    struct Case {
        const char* name;
        const char* to_insert;  // the cursor's way to the insertion
    } cases[] = {{"insert before 5:58", "key ins\n"},
                 {"insert after the 5th 6:00", "key down\nkey down\nkey i\n"},
                 {"insert after the 4th 14:02", "key down\nkey i\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        passages_test::write_passages(mz_path(), terminal());
        ASSERT_EQ(vytv_copy_sx(), 1);
        // The record dialog: day 4, 7:00, code 1 from the menu, the station
        // menu left with Esc; "CHCETE VLOZIT TAKE DO ORIGINALU ?" ANO; then
        // Delete, "CHCETE SMAZAT ZAZNAM ?" ANO.
        EXPECT_NO_THROW(run(std::string(c.to_insert) +
                            "text 4\nkey enter\ntext 7:00\nkey enter\nkey space\nkey esc\nkey a\n"
                            "key del\nkey a\nkey esc\n"));
        EXPECT_TRUE(passages_test::same(passages_test::read_passages(mz_path()), terminal()))
            << passages_test::show(passages_test::read_passages(mz_path()));
        const char* want[] = {"4 05:58 1", "4 14:02 2", "5 06:00 1", "5 14:00 2"};
        for (int k = 0; k < 4; ++k) {
            const sx_rec r = file_record(k);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d %02d:%02d %d", r.day, r.hour, r.minute, r.code);
            EXPECT_EQ(std::string(buf), want[k]) << k;
        }
        EXPECT_EQ(file_record(4).code, 0);
        EXPECT_TRUE(questions().empty());
        plat::stop_backend();
    }
}

}  // namespace
