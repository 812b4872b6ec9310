// The screen "GLOBALNI NASTAVENI", run headless on scripted input: the lock,
// the live file and the month copy, saving with the push into the workers'
// individual settings, F5, the fund type and the field walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fault_injection.h"
#include "settings/fund.h"
#include "screens/settings/global_editor.h"
#include "settings/settings_fixtures.h"
#include "settings_panels_fixture.h"
#include "screens/ui/screen_state.h"

using namespace settings_screen_test;
using testing_support::read_bytes;
using testing_support::write_bytes;

namespace {

// The baseline record that the expected values are worked out from. Its times are minutes and
// agree with each other: a start at 360 (6:00) plus a length of 510 (8:30) gives the end at 870
// (14:30). Changing one of the three here breaks the ends expected in the tests below.
settings_entry centre_one() {
    settings_entry e;
    e.set_kind = 'R';
    e.fund_type = 1;
    e.shift_len1 = 510;
    e.start_fixed1 = 360;
    e.end_fixed1 = 870;  // 6:00 - 14:30
    e.start_flex1 = 540;
    e.start_step = e.end_step = 5;
    e.start_now = e.end_now = 'N';
    clear_value_flags(e);
    e.arrival_overtime = e.departure_overtime = 'N';
    e.shift_work = e.allow_weekend = '-';
    e.zero_balance = 'N';
    return e;
}

// Encodes the whole table in centre order with no header, so centre n lies at index n - 1. The
// array reference fixes the length at kCentres, and a shorter table does not compile.
std::vector<std::uint8_t> global_file(const settings_entry (&t)[kCentres]) {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    for (const settings_entry& e : t) encode_global_rec(e, w);
    return bytes;
}

// Centres count from 1: centre 3 starts at byte 2 * kGlobalRecSize. The offset is not checked, so
// callers pass a file at least that many records long.
settings_entry global_record(const std::vector<std::uint8_t>& file, int centre) {
    settings_entry e;
    codec::Reader r(file.data() + kGlobalRecSize * (centre - 1), kGlobalRecSize);
    decode_global_rec(r, e);
    return e;
}

// The ordinal is the worker's place in the file, counted from 1, and not a centre number. Worker
// 4, at centre 3, is therefore read with ordinal 4.
settings_entry idsety_record(const std::vector<std::uint8_t>& file, int ordinal) {
    settings_entry e;
    codec::Reader r(file.data() + kIdsetyRecSize * (ordinal - 1), kIdsetyRecSize);
    decode_idsety_rec(r, e);
    return e;
}

// A click on the padlock followed by the code on the keypad. Scripts that leave this out run with
// the lock closed.
const std::string kUnlock = "click 410 75\n" + keypad_clicks();
// Answers to the question: a key typed before the question box is up is not
// its answer.
const std::string kYes = "wait 100\nkey A\n", kNo = "wait 100\nkey N\n", kCancel = "wait 100\nkey esc\n";

// Gives each test a live GLOBAL.DAT, a differing month copy and four workers with known ways of
// following their centre. The bytes from before the run are kept, so a test can show that a file
// or a single record was left alone.
class GlobalEditorTest : public SettingsScreenTest {

protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        using settings_fixtures::worker;
        write_bytes(path("PRACOV.DAT"), settings_fixtures::pracov_file_of(kRdpracRecords, {{0, worker(1, 1)},
                                                                                         {1, worker(2, 1)},
                                                                                         {2, worker(3, 1)},
                                                                                         {3, worker(4, 3)}}));
        std::vector<std::uint8_t> ids;
        codec::Writer w(ids);
        for (int n = 1; n <= kIdsetyRecords; ++n) {
            settings_entry e = default_worker_settings();
            // Workers 1 and 4 follow their centre ('G'), worker 2 has settings of his own ('R'),
            // and the rest were never set ('N'). With workers 1 to 3 at centre 1 and worker 4 at
            // centre 3, a push from either centre has one follower to reach and others to pass by.
            e.set_kind = n == 1 || n == 4 ? 'G' : n == 2 ? 'R' : 'N';
            // A push writes 'N' here, so starting from 'A' makes it visible even where the other
            // values would come out equal.
            e.close_flag = 'A';
            encode_idsety_rec(e, w);
        }
        write_bytes(path("IDSETY.DAT"), ids);
        for (settings_entry& e : table) e = centre_one();
        // The length of shift 1 tells the sources apart: 510 is the live centre 1, 480 the live
        // centre 3, and 450 the month copy of centre 1.
        table[2].shift_len1 = 480;
        write_bytes(path("GLOBAL.DAT"), global_file(table));
        settings_entry month[kCentres];
        for (settings_entry& e : month) e = centre_one();
        month[0].shift_len1 = 450;
        write_bytes(path("2026/12/GLOBAL.DAT"), global_file(month));
        live_before = read_bytes(path("GLOBAL.DAT"));
        ids_before = ids;
    }
    // The result is true when the editor ended by itself and false when the script ran out with it
    // still open. That is why the tests assert it: an unexpected question swallows a key and the
    // editor never closes.
    bool screen(const std::string& input) { return run(input, [] { edit_global_settings(); }); }
    std::vector<std::uint8_t> live() { return read_bytes(path("GLOBAL.DAT")); }
    std::vector<std::uint8_t> ids() { return read_bytes(path("IDSETY.DAT")); }

    settings_entry table[kCentres];
    std::vector<std::uint8_t> live_before, ids_before;
};

// The first Enter ends the hours and the second the minutes, so typing 8 over 8:30 gives 8:00 and
// not the old 30 minutes with new hours.
TEST_F(GlobalEditorTest, SavingWritesTheCentreAndCopiesItIntoTheWorkersThatFollowIt) {
    // Shift 1 becomes 8:00 long: its end moves from 14:30 to 14:00.
    ASSERT_TRUE(screen(kUnlock + "click 235 217\ntext 8\nkey enter\nkey enter\nkey esc\n" + kYes));
    for (const auto& b : boxes) ADD_FAILURE() << b.func;
    const std::vector<std::uint8_t> file = live();
    ASSERT_EQ(file.size(), static_cast<std::size_t>(kGlobalFileSize));
    settings_entry want = centre_one();
    want.shift_len1 = 480;
    // The end is recomputed from the unchanged start: 360 + 480 = 840.
    want.end_fixed1 = 840;
    want.zero_balance = '-';  // the file keeps only whether it is 'A'
    EXPECT_EQ(global_record(file, 1), want);
    EXPECT_EQ(global_record(file, 3).shift_len1, 480);  // other centres as they were

    const std::vector<std::uint8_t> after = ids();
    // A follower gets all the values of the centre's record as saved, including the '-' for the
    // zero balance, but keeps his own kind 'G'.
    settings_entry follower = want;
    follower.set_kind = 'G';
    follower.close_flag = 'N';
    EXPECT_EQ(idsety_record(after, 1), follower);
    EXPECT_EQ(idsety_record(after, 2), idsety_record(ids_before, 2));  // set by hand
    EXPECT_EQ(idsety_record(after, 3), idsety_record(ids_before, 3));  // never set
    EXPECT_EQ(idsety_record(after, 4), idsety_record(ids_before, 4));  // another centre's worker
    // Both the change mark and the lock are globals that outlive the screen, so leaving has to
    // reset them or the next entry would start unlocked or ask about old edits.
    EXPECT_EQ(screen_ctx.settings_changed, 0);
    EXPECT_EQ(password_unlocked, 0);
    // Leaving clears the screen's icons from the second row.
    EXPECT_EQ(gfx::get_pixel(410, 75), 7);
    EXPECT_EQ(gfx::get_pixel(580, 76), 7);
}

// Cancelling keeps the screen open with the edits and their mark, so the next Esc asks again and
// that second answer decides. The typed start of 7:00 is 420.
TEST_F(GlobalEditorTest, AnswersOfTheQuestionOnLeaving) {
    const struct {
        std::string answers;
        bool saved;
    } cases[] = {{kYes, true}, {kNo, false}, {kCancel + "key esc\n" + kNo, false},
                 {kCancel + "key esc\n" + kYes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        // A yes leaves 420 in the file. Without restoring it, the following case answered no would
        // find 420 there and look saved.
        write_bytes(path("GLOBAL.DAT"), live_before);
        ASSERT_TRUE(screen(kUnlock + "click 235 257\ntext 7\nkey enter\nkey enter\nkey esc\n" + c.answers));
        EXPECT_EQ(global_record(live(), 1).start_fixed1 == 420, c.saved);
        EXPECT_EQ(screen_ctx.settings_changed, 0);
    }
}

TEST_F(GlobalEditorTest, WriteIconSavesAndKeepsTheScreenOpen) {
    // The hour 10 fills both places of the hours, so a single Enter finishes the field, where a
    // one-digit hour takes two. The last Esc has no answer after it: the save must have cleared
    // the change mark, or the question would keep the screen open.
    ASSERT_TRUE(screen(kUnlock + "click 295 277\ntext 10\nkey enter\nclick 460 76\n" + kYes + "key esc\n"));
    EXPECT_EQ(global_record(live(), 1).start_flex2, 600);
    EXPECT_EQ(screen_ctx.settings_changed, 0);
}

TEST_F(GlobalEditorTest, MonthCopyIsViewOnly) {
    data_source = kSourceMonth;
    // Padlock, H, a field, F5, Enter: none reacts; Esc leaves without a question.
    ASSERT_TRUE(screen("click 410 75\nkey h\nclick 235 217\ntext 9\nkey f5\nkey enter\nkey esc\n"));
    // 450 is found only in the month copy, which shows that this record was loaded and that the
    // typed 9:00 (540) did not reach it.
    EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy].shift_len1, 450);
    EXPECT_EQ(password_unlocked, 0);
    EXPECT_EQ(live(), live_before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GlobalEditorTest, SetIconSwitchesBetweenTheMonthCopyAndTheLiveFileAndLocks) {
    data_source = kSourceMonth;
    ASSERT_TRUE(screen("click 580 76\nwait 300\nkey esc\n"));
    EXPECT_EQ(data_source, kSourceProgramDir);
    // 510 instead of 450 shows that the switch also reloads the working copy and does not just
    // change the source.
    EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy].shift_len1, 510);

    // Unlocked on the live file, SET locks: the field click that follows opens nothing.
    ASSERT_TRUE(screen(kUnlock + "click 580 76\nwait 300\nclick 580 76\nwait 300\nclick 235 217\ntext 9\nkey esc\n"));
    EXPECT_EQ(data_source, kSourceProgramDir);
    EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy].shift_len1, 510);
    EXPECT_EQ(live(), live_before);
}

TEST_F(GlobalEditorTest, F5SavesTheEditsAsAnotherCentre) {
    // The question after F5 is answered yes, yet Esc still asks and needs the final no. Saving
    // under another centre does not clear the mark, because the edits of centre 1 itself are still
    // unsaved.
    ASSERT_TRUE(screen(kUnlock + "click 235 217\ntext 8\nkey enter\nkey enter\nkey f5\ntext 3\nkey enter\n" + kYes +
                       "key esc\n" + kNo));
    EXPECT_EQ(current_centre, 1);
    const std::vector<std::uint8_t> file = live();
    EXPECT_EQ(global_record(file, 3).shift_len1, 480);
    EXPECT_EQ(global_record(file, 3).end_fixed1, 840);
    EXPECT_EQ(global_record(file, 1).shift_len1, 510);  // the centre's own record is not saved by F5
    // The push went to the workers of centre 3 only.
    EXPECT_EQ(idsety_record(ids(), 4).shift_len1, 480);
    EXPECT_EQ(idsety_record(ids(), 4).close_flag, 'N');
    EXPECT_EQ(idsety_record(ids(), 1), idsety_record(ids_before, 1));
}

TEST_F(GlobalEditorTest, F5WithoutAValidCentreOnlyErasesTheBox) {
    for (const char* typed : {"text 33\n", "text 0\n", "key space\n"}) {
        SCOPED_TRACE(typed);
        // Were a question asked, the Esc after it would answer it and the
        // script would run out with the screen still open.
        ASSERT_TRUE(screen(kUnlock + "key f5\n" + typed + "key enter\nkey esc\n"));
        EXPECT_EQ(live(), live_before);
        // Grey at this point means that the box asking for the centre is gone again.
        EXPECT_EQ(gfx::get_pixel(285, 131), 7);
    }
}

// Enter right after unlocking opens the list of fund types and the click picks a row. Rows are 15
// pixels apart: type 1 at y 145, type 2 at 160, type 4 at 190.
TEST_F(GlobalEditorTest, ChoosingAFundTypeTakesItsFundForTheMonth) {
    const struct {
        int month;
        const char* click;
        int type;
    } cases[] = {{12, "click 420 190\n", 4}, {12, "click 420 145\n", 1}, {0, "click 420 190\n", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click);
        select(2026, c.month);
        write_bytes(path("GLOBAL.DAT"), live_before);
        ASSERT_TRUE(screen(kUnlock + "key enter\n" + c.click + "key esc\n" + kYes));
        const settings_entry e = global_record(live(), 1);
        EXPECT_EQ(e.fund_type, c.type);
        EXPECT_EQ(e.set_kind, 'R');
        // With month 0 there is no month to take a fund from, so the record gets 0 whatever the
        // type.
        const int fund = c.month == 0 ? 0 : month_fund_of_type(c.type, 12);
        EXPECT_EQ(e.month_fund, fund);
        // Guards the comparison above: if the calendar had 0 for December, a fund that was never
        // filled in would pass as well.
        if (c.month) { EXPECT_NE(fund, 0); }
    }
}

TEST_F(GlobalEditorTest, CancelledFundTypeKeepsEarlierEditsMarked) {
    // Two Enters finish the length of shift 2, the third opens the fund type, the first Esc closes
    // that and the second leaves the screen. Cancelling the list must not reset the mark set by
    // the earlier field, otherwise no question would come and the 7:00 (420) would be lost.
    ASSERT_TRUE(screen(kUnlock + "click 295 217\ntext 7\nkey enter\nkey enter\nkey enter\nkey esc\nkey esc\n" + kYes));
    EXPECT_EQ(global_record(live(), 1).shift_len2, 420);
}

// The push comes only after the centre's file has been written. If it ran regardless, followers
// would hold values that their centre's record does not have. A single box shows that the failure
// is reported once.
TEST_F(GlobalEditorTest, FailedWriteIsReportedAndNothingIsPushed) {
    plat::fault_fail_renames(true);
    ASSERT_TRUE(screen(kUnlock + "click 235 217\ntext 8\nkey enter\nkey enter\nkey esc\n" + kYes));
    plat::fault_reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "GLOBAL173");
    EXPECT_EQ(live(), live_before);
    EXPECT_EQ(ids(), ids_before);
}

TEST_F(GlobalEditorTest, ShowsTheCentresValues) {
    ASSERT_TRUE(screen("snap shown\nkey esc\n"));
    testing_support::Snapshot s;
    ASSERT_TRUE(testing_support::read_snapshot(path("shown.png"), s));
    const std::uint8_t* px = s.pixels.data();
    // The box edges and the text expected in them. Minutes below ten are padded with a space, so
    // 360 shows as " 6: 0". An empty text checks only the background.
    const struct {
        int x1, y1, x2, y2;
        const char* text;
    } cases[] = {
        {210, 209, 260, 225, " 8:30"}, {210, 249, 260, 265, " 6: 0"}, {210, 269, 260, 285, " 9: 0"},
        {210, 289, 260, 305, "NE "},   {210, 309, 260, 325, " 5"},    {210, 369, 260, 385, "14:30"},
        {550, 189, 600, 205, "NE"},    {360, 189, 380, 205, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Two pixels in from the left edge lies before the text, which starts at 10, so this reads
        // the background and not a letter.
        EXPECT_EQ(s.at(c.x1 + 2, (c.y1 + c.y2) / 2), 7);
        if (*c.text) {
            EXPECT_TRUE(shows_text(px, c.x1 + 1, c.y1 + 1, c.x2 - 1, c.y2 - 1, c.x1 + 10, c.y1 + 2, c.text, 0, 7));
        }
    }
    EXPECT_TRUE(shows_text(px, 361, 190, 379, 204, 365, 191, "1", 0, 7));
    // The fund box shows the calendar's fund of the type for December.
    EXPECT_TRUE(shows_text(px, 271, 190, 319, 204, 280, 191, settings_time_text(month_fund_of_type(1, 12), 3), 0, 7));
}

// One step of the field editor on the working copy, opened by a click.
struct StepCase {
    const char* name;
    // Adjusts the baseline record before the field is opened, for values that the keys alone could
    // not set up.
    std::function<void(settings_entry&)> before;
    int x, y;
    std::string input;
    std::function<void(const settings_entry&)> expect;
    // The expected change mark: 'U' when the walk counts as an edit, 0 when it does not. Some
    // steps rewrite a value and still leave 0, such as Tab turning a zero balance of '-' into 'N'.
    char changed;
};

// Calls the field editor directly, without the screen's loop, so there is no lock, file or
// question involved and each case looks at the working copy alone.
TEST_F(GlobalEditorTest, FieldWalk) {
    const StepCase cases[] = {
        {"7:75 is 495 minutes", [](settings_entry&) {}, 235, 217, "text 7\nkey enter\ntext 75\nkey enter\n",
         [](const settings_entry& e) {
             // Minutes above 59 are accepted and added on: 7 * 60 + 75 = 495. The end follows as
             // 360 + 495 = 855.
             EXPECT_EQ(e.shift_len1, 495);
             EXPECT_EQ(e.end_fixed1, 855);
         },
         'U'},
        {"-1:30 is -30 minutes", [](settings_entry&) {}, 235, 257, "text -1\ntext 30\nkey enter\n",
         [](const settings_entry& e) { EXPECT_EQ(e.start_fixed1, -30); }, 'U'},
        {"an end past midnight", [](settings_entry& e) { e.start_fixed1 = 1320, e.end_fixed1 = 100; }, 235, 217,
         "text 8\nkey enter\nkey enter\n", [](const settings_entry& e) { EXPECT_EQ(e.end_fixed1, 360); }, 'U'},
        {"shift 2 gets its end once it has a start", [](settings_entry&) {}, 295, 217,
         "text 8\nkey tab\nkey tab\nkey tab\ntext 14\nkey enter\n",
         [](const settings_entry& e) {
             // Shift 2 has no times in the baseline. Its end appears once both length and start
             // are known: 840 + 480 = 1320, which is 22:00. In the case before, 1320 + 480 = 1800
             // passes midnight and wraps by 1440 to 360.
             EXPECT_EQ(e.shift_len2, 480);
             EXPECT_EQ(e.start_fixed2, 840);
             EXPECT_EQ(e.end_fixed2, 1320);
         },
         'U'},
        {"Up on a delivered step", [](settings_entry& e) { e.start_step = 7; }, 235, 317, "key up\nkey enter\n",
         [](const settings_entry& e) { EXPECT_EQ(e.start_step, 5); }, 'U'},
        {"Down on a delivered step", [](settings_entry& e) { e.end_step = 7; }, 235, 417, "key down\nkey enter\n",
         [](const settings_entry& e) { EXPECT_EQ(e.end_step, 5); }, 'U'},
        {"Down cycles backwards", [](settings_entry&) {}, 235, 417, "key down\nkey down\nkey enter\n",
         [](const settings_entry& e) { EXPECT_EQ(e.end_step, 15); }, 'U'},
        {"yes/no toggles", [](settings_entry&) {}, 235, 297, "key up\nkey esc\n",
         [](const settings_entry& e) {
             // The toggle takes effect at the key itself, so the Esc that ends the walk does not
             // bring the old 'N' back.
             EXPECT_EQ(e.start_now, 'A');
             EXPECT_EQ(e.start_now_flag, 'N');
         },
         'U'},
        {"Tab from zero balance ends without a change", [](settings_entry& e) { e.zero_balance = '-'; }, 575, 242,
         "key tab\n", [](const settings_entry& e) { EXPECT_EQ(e.zero_balance, 'N'); }, 0},
        {"Enter on zero balance marks a change", [](settings_entry&) {}, 575, 242, "key enter\n",
         [](const settings_entry& e) { EXPECT_EQ(e.zero_balance, 'N'); }, 'U'},
        {"a delivered weekend rule becomes '-' when walked through", [](settings_entry& e) { e.allow_weekend = 'K'; },
         575, 217, "key tab\nkey tab\n", [](const settings_entry& e) { EXPECT_EQ(e.allow_weekend, '-'); }, 0},
        {"weekends allowed", [](settings_entry&) {}, 575, 217, "key down\nkey tab\nkey tab\n",
         [](const settings_entry& e) { EXPECT_EQ(e.allow_weekend, 'A'); }, 'U'},
        {"Shift-Tab on the first field opens the fund type", [](settings_entry&) {}, 235, 217,
         "key shift-tab\nclick 420 160\n",
         [](const settings_entry& e) {
             EXPECT_EQ(e.fund_type, 2);
             EXPECT_EQ(e.set_kind, 'R');
         },
         'U'},
        {"a click beside the boxes opens nothing", [](settings_entry&) {}, 140, 217, "",
         [](const settings_entry& e) { EXPECT_EQ(e, centre_one()); }, 0},
        {"a click on a box's edge opens nothing", [](settings_entry&) {}, 210, 217, "",
         [](const settings_entry& e) { EXPECT_EQ(e, centre_one()); }, 0},
    };
    // The screen is drawn once for all cases, since the field editor expects its boxes to be there
    // already; draw_global_values then refreshes only the values for each case.
    draw_settings_screen();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference, not a copy: the setup, the editor and the checks all work on the same
        // record.
        settings_entry& work = centre_settings[kCentreSettingsWorkCopy];
        work = centre_one();
        c.before(work);
        draw_global_values();
        screen_ctx.settings_changed = 0;
        // Puts the opening click into the globals the way the screen's loop would hand it over.
        // The coordinates choose the field, and a point on or outside a box's edge chooses none.
        mouse_buttons = 1;
        mouse_x = static_cast<std::int16_t>(c.x);
        mouse_y = static_cast<std::int16_t>(c.y);
        last_key = 0;
        // Not an assert, so one walk that hangs is reported and the remaining cases still run.
        EXPECT_TRUE(run(c.input, [] { edit_settings_field(); })) << "the walk did not end";
        c.expect(work);
        EXPECT_EQ(screen_ctx.settings_changed, c.changed);
        // The walk has to use up the click and the key that ended it, or the calling loop would
        // act on them a second time.
        EXPECT_EQ(mouse_buttons, 0);
        EXPECT_EQ(last_key, 0);
    }
}

}  // namespace

namespace {

// Compares the working copy with the file after each way of refusing. No at the write icon reloads
// the copy, giving 360 in both, while no on leaving skips only the save: the copy still holds 420
// and the file 360.
TEST_F(GlobalEditorTest, AnswersThatDropOrKeepTheEdits) {
    // Start of shift 1 typed as 7:00 (420); the centre's file has 6:00.
    const std::string edit = kUnlock + "click 235 257\ntext 7\nkey enter\nkey enter\n";
    const struct {
        const char* name;
        std::string input;
        int work_start;     // the working copy after leaving
        int centre1_start;  // centre 1 in the file
        int centre3_start;  // centre 3 in the file
    } cases[] = {
        // The write icon's no and Esc drop the edits and clear the mark, so
        // leaving asks nothing.
        {"write icon, no", edit + "click 460 76\n" + kNo + "key esc\n", 360, 360, 360},
        {"write icon, Esc", edit + "click 460 76\n" + kCancel + "key esc\n", 360, 360, 360},
        // F5 answered no keeps the edits and their mark for the question on leaving.
        {"F5 no, then saved on leaving", edit + "key f5\ntext 3\nkey enter\n" + kNo + "key esc\n" + kYes, 420, 420,
         360},
        {"F5 Esc, then not saved on leaving", edit + "key f5\ntext 3\nkey enter\n" + kCancel + "key esc\n" + kNo, 420,
         360, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case saves 420 for centre 1, so each case starts again from the original file.
        write_bytes(path("GLOBAL.DAT"), live_before);
        screen_ctx.settings_changed = 0;
        ASSERT_TRUE(screen(c.input));
        EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy].start_fixed1, c.work_start);
        EXPECT_EQ(global_record(live(), 1).start_fixed1, c.centre1_start);
        EXPECT_EQ(global_record(live(), 3).start_fixed1, c.centre3_start);
        EXPECT_EQ(screen_ctx.settings_changed, 0);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(GlobalEditorTest, AnotherCentreFromThePeriodBarDropsTheEditsButNotTheirMark) {
    // Shift 2 of centre 1 typed as 7:00, then centre 3 picked: the screen
    // shows centre 3, and leaving still asks; yes saves centre 3 as loaded
    // and copies it into its workers.
    ASSERT_TRUE(screen(kUnlock + "click 295 217\ntext 7\nkey enter\nkey enter\nkey s\nwait 100\nclick 450 245\n" +
                       "wait 400\nkey esc\n" + kYes));
    EXPECT_EQ(current_centre, 3);
    // 480 is the length stored for centre 3, and the 0 for shift 2 shows that the typed 420 was
    // replaced by the load and not carried over to the new centre.
    EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy].shift_len1, 480);
    EXPECT_EQ(centre_settings[kCentreSettingsWorkCopy].shift_len2, 0);
    const std::vector<std::uint8_t> file = live();
    // Changing the centre does not save on the way out, so centre 1 keeps its empty shift 2 in the
    // file as well.
    EXPECT_EQ(global_record(file, 1).shift_len2, 0);
    EXPECT_EQ(global_record(file, 3).shift_len1, 480);
    EXPECT_EQ(idsety_record(ids(), 4).close_flag, 'N');  // the push reached centre 3's follower
    EXPECT_EQ(idsety_record(ids(), 1), idsety_record(ids_before, 1));
}

}  // namespace
