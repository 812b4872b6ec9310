// The record editor through its real loop on scripted input: the lock, the
// saving rules, the closed centre, closing the worker, the cursor keys, the
// record dialog; and the texts and colours of its rows.
#include <gtest/gtest.h>

#include "screens/month/record_editor_fixture.h"
#include "screens/month/record_dialogs.h"
#include "settings/fund.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

using namespace editor_test;

namespace {

TEST_F(EditorTest, OpeningFailuresEndTheEditorBeforeItDraws) {
    struct Case {
        const char* missing;
        const char* func;
        const char* text1;
    } cases[] = {{"s01.DAT", "DSPLSX89", "SOUBOR STREDISKOVYCH ZAZNAMU"},
                 {"suma01.DAT", "DSPLSX118", "STREDISKOVYCH SOUCTU."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.func);
        write_month({R(3, 1, 4, 7, 58)});
        ASSERT_EQ(plat::file_delete(month_file(c.missing)), 0);
        boxes.clear();
        EXPECT_NO_THROW(run(""));  // no input is read
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].func, c.func);
        EXPECT_EQ(boxes[0].text1, c.text1);
        EXPECT_EQ(boxes[0].text3, "STLACTE LIB. KLAVESU");
        plat::stop_backend();
    }
    // A missing worked-days file is no error: the editor opens.
    write_month({R(3, 1, 4, 7, 58)});
    ASSERT_EQ(plat::file_delete(month_file("od01.DAT")), 0);
    worker_sums[0].worked_days = 5;
    boxes.clear();
    EXPECT_NO_THROW(run("key esc\n"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(worker_sums[0].worked_days, 0);
}

TEST_F(EditorTest, WithTheLockClosedEditsDoNothing) {
    // A second click on the cursor row only selects it again: no dialog opens.
    EXPECT_NO_THROW(run("key del\nkey a\nkey k\nkey i\nkey ins\nkey z\nkey f9\nkey v\nclick 100 137\nclick 300 137\nkey esc\n"));
    EXPECT_EQ(centre_bytes(), block_before);
    EXPECT_EQ(month_records[0].code, 1);
    EXPECT_EQ(month_records[4].code, 0);
    EXPECT_EQ(screen_ctx.records_modified, 0);
    // A key pressed while the lock was closed does not fire after unlocking.
    screen_ctx.records_unlocked = 'U';
    EXPECT_NO_THROW(run("key esc\n"));
    EXPECT_EQ(centre_bytes(), block_before);
}

TEST_F(EditorTest, LeavingAChangedMonthAsksOutsideTheRunningMonth) {
    struct Case {
        const char* answers;  // to "SPLATNIT ZMENY V ZAZNAMECH ?"
        bool saved;
    } cases[] = {{"key a\n", true}, {"key n\n", false}, {"key esc\nkey esc\nkey n\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2)});
        screen_ctx.records_unlocked = 'U';
        // Delete the first record ("CHCETE SMAZAT ZAZNAM ?" answered ANO), then leave.
        EXPECT_NO_THROW(run(std::string("key del\nkey a\nkey esc\n") + c.answers));
        EXPECT_EQ(screen_ctx.records_modified, 0);
        if (c.saved) {
            const sx_rec r0 = file_record(0);
            EXPECT_EQ(r0.code, 2);
            EXPECT_EQ(r0.hour, 16);
            EXPECT_EQ(r0.month, 5);
            EXPECT_EQ(r0.year, 26);
            EXPECT_EQ(file_record(619).ordinal_raw, kOrd);
            EXPECT_EQ(file_record(620).ordinal_raw, 0);  // the next worker's block untouched
        } else {
            EXPECT_EQ(centre_bytes(), block_before);
        }
        plat::stop_backend();
    }
    // Deleting answered NE changes nothing and leaves without a question.
    write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2)});
    EXPECT_NO_THROW(run("key del\nkey n\nkey esc\n"));
    EXPECT_EQ(month_records[0].code, 1);
    EXPECT_EQ(centre_bytes(), block_before);
}

TEST_F(EditorTest, TheRunningMonthSavesOnLeavingWithoutAsking) {
    select(2026, 12);
    write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2)});
    screen_ctx.records_unlocked = 'U';
    // The delete carry asks about the passage file (NE); leaving asks nothing.
    EXPECT_NO_THROW(run("key del\nkey a\nkey n\nkey esc\n"));
    EXPECT_EQ(file_record(0).code, 2);
    EXPECT_EQ(file_record(0).month, 12);
}

TEST_F(EditorTest, ADeleteCarryTheFolderRefusesIsToldAndThePassageStays) {
    select(2026, 12);
    write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2)});
    const std::string mz = "2026\\12\\mz122026.dat";
    const std::vector<mz_entry> delivered = {passages_test::P(3, kOrd, 1, 7, 58, 4, 12, 26),
                                             passages_test::P(3, kOrd, 2, 16, 2, 4, 12, 26)};
    passages_test::write_passages(mz, delivered);
    screen_ctx.records_unlocked = 'U';
    // Delete, ANO, "CHCETE ZRUSIT ZAZNAM V ORIGINALU ?" ANO, leave.
    const std::vector<std::string> seen = passages_test::as_operator([&] {
        passages_test::write_protect("2026\\12");
        boxes.clear();
        run("key del\nkey a\nkey a\nkey esc\n");
        std::vector<std::string> out;
        for (const ErrorBoxShown& b : boxes) out.push_back(passages_test::box_line(b));
        return out;
    });
    // The evaluation after the delete cannot write the worker's VEMA file
    // into the refused folder either, and says so first.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "write_vema_worker_file(): CHYBA ZAPISU DO SOUBORU / vema\\vm011.dat / STLACTE LIB. KLAVESU",
                        "delrec(): CHYBA ZAPISU DO SOUBORU / MESICNICH ZAZNAMU mz122026.dat / ZAPIS DO SOUBORU ODMITNUT."}));
    EXPECT_TRUE(passages_test::same(passages_test::read_passages(mz), delivered));
}

TEST_F(EditorTest, AClosedCentreIsNeverChangedNorSaved) {
    closing_states[0] = 'A';
    screen_ctx.records_unlocked = 'U';
    month_records[0].worked_lock = '*';
    write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2)});
    EXPECT_NO_THROW(run("key f9\nkey del\nkey k\nkey v\nclick 100 137\nkey esc\n"));
    EXPECT_EQ(month_records[0].code, 1);
    EXPECT_EQ(month_records[2].code, 0);
    EXPECT_EQ(centre_bytes(), block_before);
}

TEST_F(EditorTest, ClosingTheWorkerSavesHisMonth) {
    create_month_idsety_file();
    worker_settings[0].close_flag = 'N';
    write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2)});
    screen_ctx.records_unlocked = 'U';
    // Z asks "CHCETE VYKONAT UZAVERKU ?"; a second Z on the closed worker
    // asks nothing (the key a after it goes to the editor and does nothing).
    EXPECT_NO_THROW(run("key z\nkey a\nkey z\nkey a\nkey esc\n"));
    EXPECT_EQ(worker_settings[0].close_flag, 'A');
    for (int k = 0; k < kMonthRecords; ++k) ASSERT_EQ(file_record(k).ordinal_raw, kOrd) << k;
    EXPECT_EQ(file_record(0).code, 1);
    // The month's individual settings carry the closing.
    worker_settings[0].close_flag = 'N';
    ASSERT_EQ(read_idsety_file(), 1);
    EXPECT_EQ(worker_settings[0].close_flag, 'A');
}

TEST_F(EditorTest, AClosedWorkerIsReopenedBeforeAnEdit) {
    struct Case {
        const char* answer;  // to "CHCETE ZRUSIT UZAVERKU ?"
        char lock_after, close_flag_after;
    } cases[] = {{"key n\n", '*', 'A'}, {"key esc\n", '*', 'A'}, {"key a\n", ' ', 'N'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        create_month_idsety_file();
        worker_settings[0].close_flag = 'A';
        write_idsety_file();
        sx_rec typed = R(3, 1, 4, 7, 58);
        typed.worked_lock = '*';
        write_month({typed, R(3, 2, 4, 16, 2)});
        screen_ctx.records_unlocked = 'U';
        // F9 clears the typed lock only once the worker is open again.
        EXPECT_NO_THROW(run(std::string("key f9\n") + c.answer + "key esc\n"));
        EXPECT_EQ(month_records[0].worked_lock, c.lock_after);
        EXPECT_EQ(worker_settings[0].close_flag, c.close_flag_after);
        worker_settings[0].close_flag = '?';
        ASSERT_EQ(read_idsety_file(), 1);
        EXPECT_EQ(worker_settings[0].close_flag, c.close_flag_after);
        plat::stop_backend();
    }
}

TEST_F(EditorTest, CursorKeysAndRowClicks) {
    std::vector<sx_rec> recs;
    for (int k = 0; k < 30; ++k) recs.push_back(R(3, k % 2 ? 2 : 1, 1 + k / 2, k % 2 ? 14 : 6, 0));
    struct Case {
        const char* keys;
        int cursor;
        std::size_t records = 30;
    } cases[] = {
        {"", 0},
        {"key down\nkey down\n", 2},
        {"key end\n", 7},
        {"key end\nkey up\n", 6},
        {"key end\nkey home\n", 0},
        {"key pgdn\n", 23},
        {"key pgdn\nkey pgdn\n", 23},
        {"key pgdn\nkey pgup\n", 0},
        // Exactly one page of records: there is no next page to show.
        {"key pgdn\n", 0, 23},
        {"key up\n", 0},
        {"click 100 176\n", 3},
        {"click 300 176\n", 3},
        {"key pgdn\nclick 100 150\n", 24},
        {"click 100 180\nclick 100 150\n", 1},
    };
    screen_ctx.records_unlocked = 'U';
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + ", " + std::to_string(c.records) + " records");
        write_month(std::vector<sx_rec>(recs.begin(), recs.begin() + static_cast<std::ptrdiff_t>(c.records)));
        // Tab on the cursor record types its worked time: the lock mark shows where the cursor was.
        EXPECT_NO_THROW(run(std::string(c.keys) + "key tab\ntext 1:00\nkey enter\nkey esc\nkey esc\nkey n\n"));
        for (int k = 0; k < 30; ++k) ASSERT_EQ(month_records[k].worked_lock, k == c.cursor ? '*' : ' ') << k;
        EXPECT_EQ(month_records[c.cursor].worked, 60);
        plat::stop_backend();
    }
    // A second click on the cursor row right of x 280 opens the worked field too.
    write_month(recs);
    EXPECT_NO_THROW(run("click 100 150\nclick 300 150\ntext 2:00\nkey enter\nkey esc\nkey esc\nkey n\n"));
    EXPECT_EQ(month_records[1].worked, 120);
    EXPECT_EQ(month_records[1].worked_lock, '*');
}

TEST_F(EditorTest, AWorkerWithoutRecordsStaysOnTheFirstRow) {
    write_month({});
    screen_ctx.records_unlocked = 'U';
    // Down, End and PgDn find no record to move to; Tab needs a record with a
    // day, so nothing opens and nothing is changed.
    EXPECT_NO_THROW(run("key down\nkey end\nkey pgdn\nkey tab\nkey esc\n"));
    EXPECT_EQ(screen_ctx.records_modified, 0);
}

TEST_F(EditorTest, EnterEditsTheTimeAndTheCodeOfTheCursorRecord) {
    screen_ctx.records_unlocked = 'U';
    // Time 8:05; in the code menu Down picks the second line and Space takes
    // it (code 2); Enter goes on to the station menu, Esc ends.
    EXPECT_NO_THROW(run("key enter\ntext 8:05\nkey enter\nkey down\nkey space\nkey enter\nkey esc\nkey esc\nkey a\n"));
    const sx_rec r0 = file_record(0);
    EXPECT_EQ(r0.hour, 8);
    EXPECT_EQ(r0.minute, 5);
    EXPECT_EQ(r0.time_flag, 'A');
    EXPECT_EQ(r0.code, 2);
    EXPECT_EQ(r0.code_flag, 'Z');
    EXPECT_EQ(r0.station, 3);
    EXPECT_EQ(r0.station_flag, 'N');

    // The same time typed again leaves the flag; Esc in the code menu keeps the time.
    write_month({R(3, 1, 4, 7, 58)});
    EXPECT_NO_THROW(run("key enter\ntext 7:58\nkey enter\nkey esc\nkey esc\n"));
    EXPECT_EQ(month_records[0].time_flag, 'N');
    EXPECT_EQ(screen_ctx.records_modified, 0);
}

TEST_F(EditorTest, InsertedRecordIsKeptOrRemovedByTheDialog) {
    screen_ctx.records_unlocked = 'U';
    // I after record 0: a PC record of station 16 (not the running month),
    // Esc in its day field removes it again.
    EXPECT_NO_THROW(run("key i\nkey esc\nkey esc\nkey n\n"));
    EXPECT_EQ(month_records[1].code, 2);
    EXPECT_EQ(month_records[1].hour, 16);
    EXPECT_EQ(month_records[4].code, 0);

    // Kept: day 4, 12:00, code 1 from the menu; station 16 shows no station menu.
    write_month({R(3, 1, 4, 7, 58), R(3, 2, 4, 16, 2)});
    EXPECT_NO_THROW(run("key i\ntext 4\nkey enter\ntext 12:00\nkey enter\nkey space\nkey enter\nkey esc\nkey a\n"));
    const sx_rec r1 = file_record(1);
    EXPECT_EQ(r1.station, 16);
    EXPECT_EQ(r1.day, 4);
    EXPECT_EQ(r1.hour, 12);
    EXPECT_EQ(r1.code, 1);
    EXPECT_EQ(r1.time_flag, 'A');
    EXPECT_EQ(file_record(2).code, 2);
}

// ---- the rows ----

class RecordRows : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        for (sx_entry& e : month_records) e = empty_sx_entry();
        screen_ctx.evaluated_view = screen_ctx.negative_excused_view = 0;
    }
    sx_entry& rec(int k, int code, int day, int hour, int minute) {
        sx_entry& e = month_records[k];
        e.code = static_cast<std::uint8_t>(code);
        e.day = static_cast<std::uint8_t>(day);
        e.hour = static_cast<std::uint8_t>(hour);
        e.minute = static_cast<std::uint8_t>(minute);
        e.station = 3;
        e.ordinal_number = kOrd;
        return e;
    }
};

TEST_F(RecordRows, TextsOfTheColumns) {
    const char* const wd[] = {"Ne", "Po", "Ut", "St", "Ct", "Pa", "So"};
    sx_entry& a = rec(0, 1, 4, 7, 5);
    sx_entry& d = rec(1, 2, 4, 16, 2);
    record_row_texts t = record_row_of(0, 0);
    EXPECT_EQ(std::string(t.day), std::string("  4 ") + wd[get_day_of_week(4)]);
    EXPECT_STREQ(t.time, " 7:05  ");
    EXPECT_STREQ(t.code, "P- 1-Prichod termi");
    EXPECT_STREQ(t.station, " 4 ");
    EXPECT_STREQ(t.worked, "         ");
    EXPECT_STREQ(t.balance, "");
    EXPECT_STREQ(t.split, " ");

    a.time_flag = 'A';
    a.code_flag = 'Z';
    a.station_flag = 'Z';
    a.worked = 485;
    a.worked_lock = '*';
    a.error_mark = 'E';
    a.shift = 2;
    a.evaluated_time = 480;
    t = record_row_of(0, 0);
    EXPECT_STREQ(t.time, " 7:05 *");
    EXPECT_STREQ(t.code, "P- 1-Prichod termi *");
    EXPECT_STREQ(t.station, " 4*");
    EXPECT_STREQ(t.worked, "  8:05 *");
    EXPECT_STREQ(t.mark, "Er");
    screen_ctx.evaluated_view = 55;
    t = record_row_of(0, 0);
    EXPECT_STREQ(t.time, " 8:00 *");
    EXPECT_STREQ(t.station, " 4*2");
    screen_ctx.evaluated_view = 0;

    struct Balance {
        std::int16_t minutes;
        const char* text;
    } balances[] = {{-59, " -0:59"}, {-60, " -1:00"}, {90, "  1:30"}, {0, ""}};
    for (const Balance& b : balances) {
        d.balance = b.minutes;
        EXPECT_STREQ(record_row_of(1, 0).balance, b.text) << b.minutes;
    }
    a.balance = 30;  // not closing its day: shown only in the evaluated view
    EXPECT_STREQ(record_row_of(0, 0).balance, "");
    screen_ctx.evaluated_view = 55;
    EXPECT_STREQ(record_row_of(0, 0).balance, "  0:30");
    screen_ctx.evaluated_view = 0;

    // Excused: negative values and rows without a code only in the negative view.
    d.excused = -30;
    d.excused_lock = '*';
    month_records[5].excused = 45;
    EXPECT_STREQ(record_row_of(1, 0).excused, "       *");
    EXPECT_STREQ(record_row_of(5, 0).excused, "        ");
    screen_ctx.negative_excused_view = 55;
    t = record_row_of(1, 0);
    EXPECT_STREQ(t.excused, " -0:30 *");
    EXPECT_TRUE(t.excused_negative);
    EXPECT_STREQ(record_row_of(5, 0).excused, "  0:45  ");
    EXPECT_STREQ(record_row_of(5, 0).day, "");
}

TEST_F(RecordRows, RecordsThatCloseADay) {
    // A night shift: arrival on the 4th at 22:00, departure on the 5th at 6:00,
    // then a day shift on the 5th.
    rec(0, 1, 4, 22, 0);
    rec(1, 2, 5, 6, 0);
    rec(2, 1, 5, 14, 0);
    rec(3, 2, 5, 22, 0);
    struct Case {
        std::int16_t shift_len2;
        bool closes[4];
    } cases[] = {{0, {true, false, false, true}}, {480, {false, true, false, true}}};
    for (const Case& c : cases) {
        worker_settings[0].shift_len2 = c.shift_len2;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(record_row_of(static_cast<std::int16_t>(k), 0).closes_day, c.closes[k]) << c.shift_len2 << " " << k;
    }
}

TEST_F(RecordRows, ColoursOfThePage) {
    fund_calendar.holidays[4][4] = 'x';  // 5 May is a holiday
    rec(0, 1, 4, 7, 0);
    rec(1, 2, 4, 15, 0);
    rec(2, 1, 5, 7, 0);
    const int wd4 = get_day_of_week(4);
    const int colour4 = (wd4 == 0 || wd4 == 6) ? 11 : 15;
    draw_record_page(0, 0, 0);
    EXPECT_EQ(gfx::get_pixel(26, 134), 9);       // the cursor row, left part
    EXPECT_EQ(gfx::get_pixel(459, 134), colour4);  // its right part keeps the day colour
    EXPECT_EQ(gfx::get_pixel(26, 150), colour4);
    EXPECT_EQ(gfx::get_pixel(26, 160), 7);       // the holiday
    EXPECT_EQ(gfx::get_pixel(300, 157), 0);      // the line under the day's last record
    EXPECT_EQ(gfx::get_pixel(300, 156), colour4);
    draw_record_page(0, 1, 0);
    EXPECT_EQ(gfx::get_pixel(26, 134), colour4);
    EXPECT_EQ(gfx::get_pixel(26, 150), 9);
}

TEST_F(RecordRows, MovingTheCursorRepaintsItsRowsAsTheWholePage) {
    rec(0, 1, 4, 7, 0);
    rec(1, 2, 4, 15, 0);
    rec(2, 1, 5, 7, 0);
    // The left part of rows 0..3 (up to the worked column at x 274), with the
    // separator lines under rows 1 and 2.
    auto left_part = [] {
        std::vector<int> px;
        for (int y = 132; y <= 184; ++y)
            for (int x = 25; x <= 272; ++x) px.push_back(gfx::get_pixel(x, y));
        return px;
    };
    struct Case {
        std::int16_t from, to;  // cursor rows before and after Down or Up
    } cases[] = {{0, 1}, {1, 2}, {2, 1}, {1, 0}};
    for (const Case& c : cases) {
        draw_record_page(0, c.to, 0);
        const std::vector<int> whole = left_part();
        draw_record_page(0, c.from, 0);
        redraw_cursor_rows(0, c.to, c.from, 0);
        EXPECT_EQ(left_part(), whole) << c.from << " -> " << c.to;
        EXPECT_EQ(gfx::get_pixel(26, 132 + 13 * c.to), 9);
    }
}

}  // namespace
