// The record dialogs and menus on scripted input, and the list side of the
// shift split.
#include <gtest/gtest.h>

#include "screens/month/record_dialogs.h"
#include "screens/month/record_editor_fixture.h"
#include "month/record_list_ops.h"
#include "screens/ui/screen_state.h"

using namespace editor_test;

namespace {

class RecordDialogs : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        for (sx_entry& e : month_records) e = empty_sx_entry();
        screen_ctx.records_modified = 0;
    }
    sx_entry& rec(int k, int station, int code, int day, int hour, int minute) {
        sx_entry& e = month_records[k];
        e.station = static_cast<std::uint8_t>(station);
        e.code = static_cast<std::uint8_t>(code);
        e.day = static_cast<std::uint8_t>(day);
        e.hour = static_cast<std::uint8_t>(hour);
        e.minute = static_cast<std::uint8_t>(minute);
        e.ordinal_number = kOrd;
        return e;
    }
    // Runs one dialog on the input, each line after 100 ms as the editor tests do.
    void input(const std::string& lines) {
        std::string paced;
        std::size_t pos = 0;
        while (pos < lines.size()) {
            std::size_t nl = lines.find('\n', pos);
            if (nl == std::string::npos) nl = lines.size();
            paced += "wait 100\n" + lines.substr(pos, nl - pos) + "\n";
            pos = nl + 1;
        }
        script(paced);
    }
    // code, hour:minute, day, split mark and shift of records 0 .. n - 1.
    std::string show(int n) {
        std::string s;
        char buf[64];
        for (int k = 0; k < n; ++k) {
            const sx_entry& e = month_records[k];
            std::snprintf(buf, sizeof buf, "%d %02d:%02d d%d %c s%d|", e.code, e.hour, e.minute, e.day, e.split_mark,
                          e.shift);
            s += buf;
        }
        return s;
    }
};

TEST_F(RecordDialogs, RecordDialogStepsByStation) {
    struct Case {
        int station;
        const char* keys;
        int result;
        int day, hour, minute, code, station_after;
    } cases[] = {
        // A terminal record starts at the time; Enter in the code menu goes on to the stations.
        {3, "text 8:05\nkey enter\nkey enter\nkey down\nkey down\nkey space\nkey enter", 1, 4, 8, 5, 1, 2},
        // Station 16: the day first, then time and code, no station menu.
        {16, "text 9\nkey enter\ntext 6:00\nkey enter\nkey down\nkey space\nkey enter", 1, 9, 6, 0, 2, 16},
        // Station 17: all four.
        {17, "text 9\nkey enter\ntext 6:00\nkey enter\nkey enter\nkey end\nkey space\nkey enter", 1, 9, 6, 0, 1, 16},
        // Esc in the day field: -1 and nothing changed.
        {17, "key esc", -1, 4, 7, 58, 1, 17},
        // Esc in the time field keeps the record: 1.
        {3, "text 9:00\nkey esc", 1, 4, 7, 58, 1, 3},
        // Shift-Tab in the code menu goes back to the time, in the station menu back to the codes.
        {3, "key tab\nkey shift-tab\ntext 9:15\nkey enter\nkey enter\nkey shift-tab\nkey down\nkey space\nkey esc", 1, 4, 9,
         15, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (sx_entry& e : month_records) e = empty_sx_entry();
        rec(0, c.station, 1, 4, 7, 58);
        rec(1, 3, 2, 4, 16, 0);
        input(c.keys);
        EXPECT_EQ(edit_record(0, 0), c.result);
        const sx_entry& e = month_records[0];
        EXPECT_EQ(e.day, c.day);
        EXPECT_EQ(e.hour, c.hour);
        EXPECT_EQ(e.minute, c.minute);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.station, c.station_after);
        EXPECT_EQ(e.time_flag, c.hour != 7 ? 'A' : 'N');
        EXPECT_EQ(e.station_flag, c.station_after != c.station ? 'Z' : 'N');
        EXPECT_EQ(last_key, 0);
        plat::stop_backend();
    }
}

TEST_F(RecordDialogs, ACodeLineClickedIsTakenAtOnce) {
    set_code(3, '-', "Dovolena");
    rec(0, 3, 1, 4, 7, 58);
    // Tab keeps the time; line 2 of the menu (code 3) at y 133 + 26; then Esc.
    input("key tab\nclick 500 165\nkey esc");
    EXPECT_EQ(edit_record(0, 0), 1);
    EXPECT_EQ(month_records[0].code, 3);
    EXPECT_EQ(month_records[0].code_flag, 'Z');
    EXPECT_EQ(screen_ctx.records_modified, 'U');
}

TEST_F(RecordDialogs, WorkedAndExcusedTyped) {
    struct Case {
        const char* keys;
        int worked, excused;
        char worked_lock, excused_lock;
    } cases[] = {
        {"text 7:30\nkey enter\ntext 0:30\nkey enter", 450, 30, '*', '*'},
        {"text 7:30\nkey enter\nkey esc", 450, 0, '*', ' '},     // Esc in the excused field keeps the worked
        {"key esc", 0, 0, ' ', ' '},
        {"text 0:00\nkey enter\nkey tab", 0, 0, ' ', ' '},    // the same values: no lock
        {"text 1:00\nkey enter\nkey shift-tab\ntext 2:00\nkey enter\ntext -1:30\nkey enter", 120, -30, '*', '*'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        for (sx_entry& e : month_records) e = empty_sx_entry();
        rec(0, 3, 1, 4, 7, 58);
        screen_ctx.records_modified = 0;
        input(c.keys);
        edit_worked_excused(0, 0);
        EXPECT_EQ(month_records[0].worked, c.worked);
        EXPECT_EQ(month_records[0].excused, c.excused);
        EXPECT_EQ(month_records[0].worked_lock, c.worked_lock);
        EXPECT_EQ(month_records[0].excused_lock, c.excused_lock);
        EXPECT_EQ(screen_ctx.records_modified, c.worked_lock == '*' ? 'U' : 0);
        plat::stop_backend();
    }
}

TEST_F(RecordDialogs, NegativeTimesLeftAsShownKeepTheirValue) {
    struct Case {
        std::int16_t worked, excused;
        const char* keys;
        std::int16_t worked_after, excused_after;
        char excused_lock;
    } cases[] = {
        // Enter before the colon moves to the minutes, Enter after it accepts.
        {-30, -30, "key enter\nkey enter\nkey enter\nkey enter", -30, -30, ' '},
        {480, -90, "key enter\nkey enter\nkey enter\nkey enter", 480, -90, ' '},
        {0, -630, "key enter\nkey enter\nkey enter\nkey enter", 0, -630, ' '},
        // A value typed over a negative one is read as typed.
        {0, -30, "key enter\nkey enter\ntext 0:30\nkey enter", 0, 30, '*'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.excused);
        for (sx_entry& e : month_records) e = empty_sx_entry();
        sx_entry& r = rec(0, 3, 1, 4, 7, 58);
        r.worked = c.worked;
        r.excused = c.excused;
        screen_ctx.records_modified = 0;
        input(c.keys);
        edit_worked_excused(0, 0);
        EXPECT_EQ(month_records[0].worked, c.worked_after);
        EXPECT_EQ(month_records[0].excused, c.excused_after);
        EXPECT_EQ(month_records[0].worked_lock, ' ');
        EXPECT_EQ(month_records[0].excused_lock, c.excused_lock);
        EXPECT_EQ(screen_ctx.records_modified, c.excused_lock == '*' ? 'U' : 0);
        plat::stop_backend();
    }
}

TEST_F(RecordDialogs, DayBoundaryAndSplitMarkedRecords) {
    rec(0, 3, 1, 4, 6, 0);
    rec(1, 3, 2, 4, 22, 0);
    rec(2, 3, 1, 5, 6, 0);
    rec(3, 3, 2, 5, 14, 0);
    EXPECT_FALSE(record_at_day_boundary(0));
    EXPECT_TRUE(record_at_day_boundary(1));   // a departure, the next record on another day
    EXPECT_TRUE(record_at_day_boundary(2));   // after a departure of another day
    EXPECT_FALSE(record_at_day_boundary(-1));
    EXPECT_FALSE(record_at_day_boundary(620));
    // A split-marked arrival inside a day gets no dialog: -1, nothing read.
    month_records[0].split_mark = 'D';
    script("");
    EXPECT_EQ(edit_record(0, 0), -1);
    // A split-marked departure at a day boundary opens the ordinary dialog.
    month_records[1].split_mark = 'D';
    input("text 21:00\nkey enter\nkey esc");
    EXPECT_EQ(edit_record(0, 1), 1);
    EXPECT_EQ(month_records[1].hour, 21);
}

TEST_F(RecordDialogs, SplitPairAndItsUndo) {
    rec(0, 3, 1, 4, 6, 0);
    rec(1, 3, 2, 4, 22, 0);
    const std::string before = show(4);
    // From the arrival: the cursor moves to the new departure.
    std::int16_t cur = 0;
    ASSERT_TRUE(split_shift_pair(5, 2026, cur));
    EXPECT_EQ(cur, 1);
    EXPECT_EQ(show(4), "1 06:00 d4 D s1|16 00:00 d4 D s1|15 00:00 d4 D s1|2 22:00 d4 D s1|");
    EXPECT_EQ(month_records[1].station, kPcStation);
    undo_shift_split(cur);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(show(4), before);
    // From the departure: the cursor stays on the new departure.
    cur = 1;
    ASSERT_TRUE(split_shift_pair(5, 2026, cur));
    EXPECT_EQ(cur, 1);
    EXPECT_EQ(show(4), "1 06:00 d4 D s1|16 00:00 d4 D s1|15 00:00 d4 D s1|2 22:00 d4 D s1|");

    // No place: a departure in the first record, or a table whose last records are in use.
    for (sx_entry& e : month_records) e = empty_sx_entry();
    rec(0, 3, 2, 4, 22, 0);
    cur = 0;
    EXPECT_FALSE(split_shift_pair(5, 2026, cur));
    rec(0, 3, 1, 4, 6, 0);
    rec(1, 3, 2, 4, 22, 0);
    rec(619, 3, 2, 30, 22, 0);
    EXPECT_FALSE(split_shift_pair(5, 2026, cur));
    EXPECT_EQ(month_records[619].code, 2);
    EXPECT_EQ(month_records[1].split_mark, ' ');
}

TEST_F(RecordDialogs, SplitParameters) {
    struct Case {
        int time;
        const char* after;
    } cases[] = {
        {840, "1 06:00 d4 D s1|16 14:00 d4 D s0|15 14:00 d4 D s2|2 22:00 d4 D s1|"},
        {1440, "1 06:00 d4 D s1|16 24:00 d4 D s0|15 00:00 d5 D s2|2 22:00 d4 D s1|"},
        {1500, "1 06:00 d4 D s1|16 24:00 d4 D s0|15 00:00 d5 D s2|2 22:00 d4 D s1|"},
        {-30, "1 06:00 d4 D s1|16 00:00 d4 D s0|15 00:00 d4 D s2|2 22:00 d4 D s1|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        for (sx_entry& e : month_records) e = empty_sx_entry();
        rec(0, 3, 1, 4, 6, 0);
        rec(1, 3, 2, 4, 22, 0);
        std::int16_t cur = 0;
        ASSERT_TRUE(split_shift_pair(5, 2026, cur));
        apply_split(cur, 4, static_cast<std::int16_t>(c.time), 1, 2);
        EXPECT_EQ(show(4), c.after);
        EXPECT_EQ(month_records[1].evaluated_time, std::min(std::max(c.time, 0), 1440));
    }
}

TEST_F(RecordDialogs, SplitThroughTheEditor) {
    worker_settings[0].shift_len2 = 480;
    write_month({R(3, 1, 4, 6, 0), R(3, 2, 4, 22, 0)});
    screen_ctx.records_unlocked = 'U';
    // D on the arrival; the split dialog: day 4, time 14:00, shifts 1 and 2; then leave without saving.
    run("key d\ntext 4\nkey enter\ntext 14:00\nkey enter\ntext 1\nkey enter\ntext 2\nkey enter\nkey esc\nkey n\n");
    EXPECT_EQ(show(4), "1 06:00 d4 D s1|16 14:00 d4 D s0|15 14:00 d4 D s2|2 22:00 d4 D s0|");
    plat::stop_backend();
    // Esc in the split dialog takes the two records out again.
    run("key d\nkey esc\nkey esc\nkey n\n");
    EXPECT_EQ(month_records[0].code, 1);
    EXPECT_EQ(month_records[1].code, 2);
    EXPECT_EQ(month_records[2].code, 0);
    EXPECT_EQ(month_records[0].split_mark, ' ');
    EXPECT_EQ(month_records[1].split_mark, ' ');
    plat::stop_backend();
    // A single-shift worker has no split.
    worker_settings[0].shift_len2 = 0;
    run("key d\nkey esc\n");
    EXPECT_EQ(month_records[2].code, 0);
}

}  // namespace
