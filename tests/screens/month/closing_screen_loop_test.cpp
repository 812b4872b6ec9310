// The loop of the monthly closing screen: closing and reopening the centre,
// the cursor and the scrolling list, the copy from the global settings and
// the settings-only use from the worker list.
#include <string>
#include <vector>

#include "closing_screen_fixture.h"
#include "month/passages.h"
#include "screens/ui/screen_state.h"
#include "settings/fund.h"

using namespace closing_test;

namespace {

std::vector<std::uint8_t> sprac_of(char centre1) {
    std::vector<std::uint8_t> b(32, 'N');
    b[0] = static_cast<std::uint8_t>(centre1);
    return b;
}

TEST_F(ClosingScreenTest, ClosingAndReopeningTheCentreNeedNoPassword) {
    const struct {
        const char* what;
        char workers;  // close flag of every worker
        char before;   // the centre's state
        const char* answer;
        char after;
        const char* box;  // error box shown, "" none
    } cases[] = {
        {"all closed, ANO", 'A', 'N', "key a", 'A', ""},
        {"all closed, NE", 'A', 'N', "key n", 'N', ""},
        {"one open", 'N', 'N', "", 'N', "MESACUZ1736"},
        {"reopen, ANO", 'N', 'A', "key a", 'N', ""},
        {"reopen, NE", 'A', 'A', "key n", 'A', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        month_mode_on(2026, 10, 1);
        write_month_idsety("2026/10", 1, c.workers);
        testing_support::write_bytes(path("2026/10/SPRAC.DAT"), sprac_of(c.before));
        password_unlocked = 'U';
        EXPECT_TRUE(run(std::string("key z\nwait 200\n") + c.answer + "\nwait 300\nsnap after\nkey esc\n"));
        EXPECT_EQ(bytes_of("2026\\10\\SPRAC.DAT"), sprac_of(c.after));
        EXPECT_EQ(closing_states[0], c.after);
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].func, c.box);
            EXPECT_EQ(boxes[0].text1, "Neni mozne uzavrit stredisko");
            EXPECT_EQ(boxes[0].text2, "protoze nejsou uzav.vsichni prac.");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // While the screen runs, a closed centre stands red in the centre field.
        EXPECT_EQ(snap("after").at(335, 72), c.after == 'A' ? 4 : 15);
        plat::stop_backend();
    }
}

TEST_F(ClosingScreenTest, ClosingTheCentreClosesThePasswordLockAndKeepsTheRunningMonth) {
    write_month_idsety("2026/12", 1, 'A');
    password_unlocked = 'U';
    // After the closing F2 needs the lock again: no question is asked.
    EXPECT_TRUE(run("key z\nwait 200\nkey a\nwait 300\nkey f2\nwait 300\nkey esc\n"));
    EXPECT_EQ(closing_states[0], 'A');
    EXPECT_EQ(month_settings_of("2026/12/IDSETY.DAT", centre_workers(1)[0].ordinal_number).close_flag, 'A');
    // Closed: the running month's copies survive leaving.
    for (const char* f : {"GLOBAL.DAT", "IDSETY.DAT", "DBF.CFG", "suma01.DAT"})
        EXPECT_TRUE(exists(std::string("2026\\12\\") + f)) << f;
}

TEST_F(ClosingScreenTest, CopyFromTheGlobalSettingsReopensTheWorker) {
    const struct {
        const char* what;
        char lock;
        bool switch_source;  // the set icon clicked over to the program directory first
        bool copied;
    } cases[] = {
        {"unlocked", 'U', false, true},
        {"locked", 0, false, false},
        {"program directory in month mode", 'U', true, false},
    };
    const worker_entry w = centre_workers(2)[1];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        month_mode_on(2026, 10, 2);
        write_month_idsety("2026/10", 2, 'A');
        // The second worker set by hand to something of his own.
        std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("2026/10/IDSETY.DAT"));
        const long off = idsety_record_offset(w.ordinal_number);
        settings_entry e;
        {
            codec::Reader r(bytes.data() + off, kIdsetyRecSize);
            decode_idsety_rec(r, e);
        }
        e.set_kind = 'R';
        e.shift_len1 = 300;
        e.shift_len1_flag = 'A';
        e.fund_type = 5;
        e.month_fund = 1;
        std::vector<std::uint8_t> rec;
        codec::Writer wr(rec);
        encode_idsety_rec(e, wr);
        std::copy(rec.begin(), rec.end(), bytes.begin() + off);
        testing_support::write_bytes(path("2026/10/IDSETY.DAT"), bytes);
        const std::vector<std::uint8_t> live = testing_support::read_bytes(path("IDSETY.DAT"));

        password_unlocked = c.lock;
        std::string input = "key down\n";
        if (c.switch_source) input += "click 580 86\nwait 200\n";
        // A question would take the Esc and leave the screen waiting.
        input += c.copied ? "key f2\nwait 200\nkey a\nwait 200\n" : "key f2\nwait 200\n";
        EXPECT_TRUE(run(input + "key esc\n"));
        const settings_entry got = month_settings_of("2026/10/IDSETY.DAT", w.ordinal_number);
        if (c.copied) {
            EXPECT_EQ(got.set_kind, 'G');
            EXPECT_EQ(got.close_flag, 'N');
            EXPECT_EQ(got.shift_len1, 480);  // the workshop's shift
            EXPECT_EQ(got.shift_len1_flag, 'N');
            EXPECT_EQ(got.fund_type, 1);
            EXPECT_EQ(got.month_fund, month_fund_of_type(1, 10));
        } else {
            EXPECT_EQ(got, e);
        }
        // The first worker is not touched.
        EXPECT_EQ(month_settings_of("2026/10/IDSETY.DAT", centre_workers(2)[0].ordinal_number).close_flag, 'A');
        EXPECT_EQ(testing_support::read_bytes(path("IDSETY.DAT")), live);
        plat::stop_backend();
    }
}

TEST_F(ClosingScreenTest, DownFromTheTwentyFirstRowScrollsAndAClickSelectsALowerRow) {
    month_mode_on(2026, 10, 3);
    std::string input;
    for (int k = 0; k < 21; ++k) input += "key down\n";
    input += "wait 100\nsnap scrolled\nclick 100 424\nwait 200\nsnap clicked\nkey up\nwait 100\nsnap up\nkey esc\n";
    EXPECT_TRUE(run(input));
    const std::vector<worker_entry> workers = centre_workers(3);
    const auto number = [&](int i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%7.0f", static_cast<double>(workers[i].personal_number));
        return std::string(buf);
    };
    const auto row_colour = [](const testing_support::Snapshot& s, int j) { return s.at(240, 132 + 13 * j + 6); };
    const testing_support::Snapshot scrolled = snap("scrolled"), clicked = snap("clicked"), up = snap("up");
    // 21 steps: the list moved by one, the cursor on the 21st row.
    EXPECT_TRUE(shows_text(scrolled, 25, 132, 79, 144, 25, 132, number(1), 0, 15));
    EXPECT_EQ(row_colour(scrolled, 20), 9);
    EXPECT_EQ(row_colour(scrolled, 19), 15);
    // The 23rd row clicked: position 23 picked, the row before it white again.
    EXPECT_EQ(row_colour(clicked, 22), 9);
    EXPECT_EQ(row_colour(clicked, 20), 15);
    EXPECT_TRUE(shows_text(clicked, 25, 418, 79, 430, 25, 418, number(23), 14, 9));
    EXPECT_EQ(row_colour(up, 21), 9);
    EXPECT_EQ(row_colour(up, 22), 15);
}

TEST_F(ClosingScreenTest, SettingsOnlyUseWorksOnTheProgramDirectory) {
    settings_only_on(2);
    const worker_entry w = centre_workers(2)[0];
    password_unlocked = 'U';
    // Enter and F5 open no record editor; F2 changes the program's file.
    EXPECT_TRUE(run("key enter\nkey f5\nwait 200\nsnap open\nkey f2\nwait 200\nkey a\nwait 200\nkey esc\n"));
    EXPECT_TRUE(boxes.empty());
    const testing_support::Snapshot s = snap("open");
    EXPECT_EQ(s.at(320, 400), 1);  // no sums panel
    EXPECT_EQ(s.at(320, 200), 7);  // the settings panel
    const std::vector<std::uint8_t> live = testing_support::read_bytes(path("IDSETY.DAT"));
    codec::Reader r(live.data() + idsety_record_offset(w.ordinal_number), kIdsetyRecSize);
    settings_entry got;
    decode_idsety_rec(r, got);
    EXPECT_EQ(got.set_kind, 'G');
    EXPECT_EQ(got.close_flag, 'N');
    EXPECT_EQ(got.month_fund, month_fund_of_type(1, 12));
    EXPECT_EQ(data_source, kSourceProgramDir);
    EXPECT_EQ(screen_ctx.closing_highlight, 0);
}

}  // namespace

namespace {

TEST_F(ClosingScreenTest, EnterOpensTheRecordEditorOnTheCurrentWorkerAndClosesTheLock) {
    month_mode_on(2026, 10, 1);
    // One passage of the second worker of the centre: an arrival on the 1st at 7:00.
    mz_entry e;
    e.ordinal_number = static_cast<std::uint16_t>(centre_workers(1)[1].ordinal_number);
    e.code = 1;
    e.day = 1;
    e.month = 10;
    e.year = mz_year_byte(2026);
    e.hour = 7;
    e.station = 1;
    testing_support::write_bytes(path("2026/10/" + mz_file_path(2026, 10).substr(8)), encode_mz_records({e}));
    password_unlocked = 'U';
    EXPECT_TRUE(run("key down\nkey enter\nwait 300\nsnap editor\nkey esc\nwait 400\nsnap back\nkey esc\n"));
    // The editor ran on the month's centre record file, built from the passages.
    EXPECT_TRUE(exists("2026\\10\\S01.dat"));
    EXPECT_TRUE(boxes.empty()) << boxes[0].func;
    EXPECT_EQ(password_unlocked, 0);
    const testing_support::Snapshot editor = snap("editor"), back = snap("back");
    EXPECT_NE(editor.at(320, 200), back.at(320, 200));
    // Back on the list with the cursor where it was.
    EXPECT_EQ(back.at(240, 145 + 6), 9);
    EXPECT_EQ(back.at(240, 132 + 6), 15);
}

}  // namespace
