// The monthly closing screen: its entry conditions, the month copies it makes
// on entry and removes when a provisional month is left, the texts of the
// basic sums and the worker list page.
#include <string>
#include <vector>

#include "closing_screen_fixture.h"
#include "month/closing_screen_logic.h"
#include "month/passages_fixture.h"
#include "platform/fault_injection.h"
#include "screens/ui/screen_state.h"
#include "settings/fund.h"

using namespace closing_test;

namespace {

TEST(ClosingSumsTexts, HoursAndMinutesWithTheTensOfMinutesFilled) {
    const struct {
        int worked, excused, balance, fund;
        const char* w;
        const char* e;
        const char* b;
        const char* t;
        bool balanced;
    } cases[] = {
        {0, 0, 0, 0, "  0:00", "  0:00", "   0:00", "   0:00", true},
        {9600, 65, -65, 9730, "160:00", "  1:05", "  -1:05", " 161:05", true},
        {9600, 65, 65, 9729, "160:00", "  1:05", "   1:05", " 161:05", false},
        {480, 0, -30, 510, "  8:00", "  0:00", "-  0:30", "   8:00", true},
        {480, 0, -59, 539, "  8:00", "  0:00", "-  0:59", "   8:00", true},
        {480, 0, -60, 540, "  8:00", "  0:00", "  -1:00", "   8:00", true},
        // A negative excused time of less than an hour keeps its sign.
        {480, -45, 0, 525, "  8:00", "- 0:45", "   0:00", "   8:45", true},
        {480, -59, 0, 539, "  8:00", "- 0:59", "   0:00", "   8:59", true},
        {480, -60, 0, 540, "  8:00", " -1:00", "   0:00", "   9:00", true},
        {-59, 0, 0, 59, "- 0:59", "  0:00", "   0:00", "   0:59", true},
        {-90, 0, 0, 90, " -1:30", "  0:00", "   0:00", "   1:30", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w + std::string(" ") + c.e + " " + c.b);
        worker_sums[3] = sums_entry{};
        worker_sums[3].worked = static_cast<std::int16_t>(c.worked);
        worker_sums[3].excused = static_cast<std::int16_t>(c.excused);
        worker_sums[3].balance = static_cast<std::int16_t>(c.balance);
        worker_settings[3].month_fund = static_cast<std::int16_t>(c.fund);
        const closing_sums_texts t = sums_texts_of(3);
        EXPECT_EQ(t.worked, c.w);
        EXPECT_EQ(t.excused, c.e);
        EXPECT_EQ(t.balance, c.b);
        EXPECT_EQ(t.total, c.t);
        EXPECT_EQ(t.balanced, c.balanced);
    }
    EXPECT_EQ(sums_texts_of(-1).worked, "");
    EXPECT_EQ(sums_texts_of(499).worked, "");
}

TEST(ClosingMonthCopies, TheSixFilesOfTheCentreWithTwoDigitMonthAndCentre) {
    EXPECT_EQ(month_copy_paths(2026, 5, 3),
              (std::vector<std::string>{"2026\\05\\S03.dat", "2026\\05\\G03.dat", "2026\\05\\SUMA03.dat",
                                        "2026\\05\\GLOBAL.dat", "2026\\05\\IDSETY.dat", "2026\\05\\DBF.CFG"}));
    EXPECT_EQ(month_copy_paths(2026, 12, 17)[2], "2026\\12\\SUMA17.dat");
}

TEST_F(ClosingScreenTest, EntryConditionsEndTheScreenBeforeItsLoop) {
    const struct {
        const char* what;
        int month, centre;
        const char* remove;  // a file taken away first
        bool cleared;        // the work area was cleared before the screen gave up
    } cases[] = {
        {"no centre", 12, 0, "", false},
        {"no month", 0, 1, "", false},
        {"no fund file", 12, 1, "2026/FPD.DAT", false},
        {"no holiday file", 12, 1, "2026/SVATKY.DAT", false},
        {"no worker in the centre", 12, 7, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::set_fill_style(gfx::SOLID_FILL, 3);
        gfx::bar(0, 0, 639, 479);
        month_mode_on(2026, c.month, c.centre);
        const std::vector<std::uint8_t> kept = testing_support::read_bytes(path(std::string("2026/") + "FPD.DAT"));
        const std::vector<std::uint8_t> kept_hol = testing_support::read_bytes(path("2026/SVATKY.DAT"));
        if (*c.remove) std::remove(path(c.remove).c_str());
        worker_count = 9;
        mouse_buttons = 1;
        EXPECT_TRUE(run("")) << "the loop was entered";
        EXPECT_EQ(worker_count, 0);
        EXPECT_EQ(mouse_buttons, 0);
        EXPECT_EQ(gfx::get_pixel(200, 300), c.cleared ? 1 : 3);
        EXPECT_EQ(screen_ctx.closing_highlight, 0);
        // Without the year's funds no month copy is made.
        if (*c.remove) { EXPECT_FALSE(exists("2026\\12\\GLOBAL.DAT")); }
        testing_support::write_bytes(path("2026/FPD.DAT"), kept);
        testing_support::write_bytes(path("2026/SVATKY.DAT"), kept_hol);
        plat::stop_backend();
    }
}

// A month copy of the settings that cannot be written ends the screen at its
// box: the month is neither evaluated nor closed on default settings (whose
// month fund is 0), and no sums are made for it.
TEST_F(ClosingScreenTest, ASettingsCopyTheDiskDoesNotTakeEndsTheScreen) {
    month_mode_on(2026, 1, 2);
    plat::fault_fail_create("2026\\01\\IDSETY.DAT");
    EXPECT_TRUE(run("")) << "the loop was entered";
    plat::fault_reset();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].func, "IDSETY292");
    EXPECT_EQ(boxes[0].text3, "ZAPIS DO SOUBORU ODMITNUT.");
    EXPECT_FALSE(exists("2026\\01\\IDSETY.DAT"));
    EXPECT_FALSE(exists("2026\\01\\suma02.DAT"));
    EXPECT_EQ(screen_ctx.closing_highlight, 0);
    // Once the disk takes it, the next entry makes the copy.
    boxes.clear();
    EXPECT_TRUE(run("key esc\n"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(exists("2026\\01\\IDSETY.DAT"));
}

TEST_F(ClosingScreenTest, EntryMakesTheMonthCopiesAndTheSumsCarryTheBalance) {
    // December 2025 as its closing left it: a balance at every position.
    {
        std::vector<std::uint8_t> dec;
        codec::Writer w(dec);
        for (int i = 0; i < kSumsWorkers; ++i) {
            suma_rec r;
            r.balance = static_cast<std::int16_t>(17 * (i + 1) - 100);
            encode_suma_rec(r, w);
        }
        testing_support::write_bytes(path("2025/12/suma02.DAT"), dec);
    }
    month_mode_on(2026, 1, 2);
    ASSERT_FALSE(exists("2026\\01\\GLOBAL.DAT"));
    EXPECT_TRUE(run("snap open\nkey esc\n"));
    EXPECT_TRUE(boxes.empty()) << boxes[0].func;
    // Not the running month: the copies stay after leaving.
    for (const char* f : {"GLOBAL.DAT", "IDSETY.DAT", "DBF.CFG", "suma02.DAT", "od02.DAT"})
        EXPECT_TRUE(exists(std::string("2026\\01\\") + f)) << f;
    EXPECT_EQ(testing_support::read_bytes(path("2026/01/GLOBAL.DAT")), testing_support::read_bytes(path("GLOBAL.DAT")));

    const std::vector<worker_entry> workers = centre_workers(2);
    ASSERT_EQ(worker_count, static_cast<int>(workers.size()));
    // Position i carries the balance of position i of December 2025.
    const std::vector<std::uint8_t> dec = bytes_of(month_sums_path_of(2025, 12, 2));
    const std::vector<std::uint8_t> jan = bytes_of(month_sums_path_of(2026, 1, 2));
    ASSERT_EQ(jan.size(), static_cast<size_t>(kSumsFileSize));
    for (int i : {0, 5, static_cast<int>(workers.size()) - 1}) {
        codec::Reader rd(dec.data() + sums_record_offset(i), kSumaRecSize), rj(jan.data() + sums_record_offset(i), kSumaRecSize);
        suma_rec d, j;
        ASSERT_TRUE(decode_suma_rec(rd, d));
        ASSERT_TRUE(decode_suma_rec(rj, j));
        const bool zero = worker_settings[i].zero_balance == 'A';
        EXPECT_EQ(j.carried_balance, zero ? 0 : d.balance) << i;
        EXPECT_EQ(worker_sums[i].carried_balance, j.carried_balance) << i;
    }
    // The month copy of the settings: every worker open, the fund of his type.
    for (int i : {0, 3}) {
        const settings_entry s = month_settings_of("2026/01/IDSETY.DAT", workers[i].ordinal_number);
        EXPECT_EQ(s.close_flag, 'N');
        EXPECT_EQ(s.month_fund, month_fund_of_type(s.fund_type, 1));
    }
    // The list, the settings panel and the sums panel.
    const testing_support::Snapshot s = snap("open");
    EXPECT_TRUE(shows_text(s, 25, 115, 295, 127, 25, 115, "Ev.c.     Jmeno       Prijmeni        Set Spr", 0, 7));
    EXPECT_TRUE(shows_text(s, 25, 437, 200, 450, 25, 437, "F5 - vyhodnocovani", 0, 7));
    EXPECT_TRUE(shows_text(s, 310, 385, 389, 397, 310, 385, "Odpracovano :", 0, 7));
    EXPECT_EQ(s.at(320, 200), 7);  // the settings panel
    EXPECT_EQ(s.at(200, 432), 15);  // the white rows area below the last row
}

TEST_F(ClosingScreenTest, TheWorkerListPageShowsEachWorkersKindAndClosing) {
    // The month copy decides the kind and the closing: the first worker
    // closed, the second never set.
    write_month_idsety("2026/11", 1, 'N');
    const std::vector<worker_entry> workers = centre_workers(1);
    std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("2026/11/IDSETY.DAT"));
    for (int i : {0, 1}) {
        const long off = idsety_record_offset(workers[i].ordinal_number);
        codec::Reader r(bytes.data() + off, kIdsetyRecSize);
        settings_entry e;
        decode_idsety_rec(r, e);
        if (i == 0) e.close_flag = 'A';
        if (i == 1) e.set_kind = 'N';
        std::vector<std::uint8_t> rec;
        codec::Writer wr(rec);
        encode_idsety_rec(e, wr);
        std::copy(rec.begin(), rec.end(), bytes.begin() + off);
    }
    testing_support::write_bytes(path("2026/11/IDSETY.DAT"), bytes);
    month_mode_on(2026, 11, 1);
    EXPECT_TRUE(run("snap page\nkey esc\n"));
    const testing_support::Snapshot s = snap("page");

    const auto number = [](const worker_entry& w) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%7.0f", static_cast<double>(w.personal_number));
        return std::string(buf);
    };
    const auto first = [](const worker_entry& w) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%10s", worker_first_name(w).c_str());
        return std::string(buf);
    };
    // Row 0: the cursor, yellow on light blue, closed.
    EXPECT_TRUE(shows_text(s, 25, 132, 79, 144, 25, 132, number(workers[0]), 14, 9));
    EXPECT_TRUE(shows_text(s, 150, 132, 249, 144, 150, 132, worker_surname(workers[0]), 14, 9));
    EXPECT_TRUE(shows_text(s, 268, 132, 290, 144, 270, 132, "ANO", 14, 9));
    // Row 1: never set: the kind yellow on red; open.
    EXPECT_TRUE(shows_text(s, 25, 145, 79, 157, 25, 145, number(workers[1]), 0, 15));
    EXPECT_TRUE(shows_text(s, 80, 145, 149, 157, 80, 145, first(workers[1]), 0, 15));
    EXPECT_TRUE(shows_text(s, 250, 145, 265, 157, 255, 145, "N", 14, 4));
    EXPECT_TRUE(shows_text(s, 268, 145, 290, 157, 270, 145, "NE", 0, 15));
    // Row 2 follows the centre.
    EXPECT_TRUE(shows_text(s, 250, 158, 265, 170, 255, 158, "G", 0, 15));
    // Rows past the last worker stay white and empty.
    const int empty_y = 132 + 13 * static_cast<int>(workers.size());
    EXPECT_TRUE(shows_text(s, 25, empty_y, 290, empty_y + 12, 25, empty_y, "", 0, 15));
    // The title with the count.
    char title[40];
    std::snprintf(title, sizeof title, "Seznam pracovniku - %4d", static_cast<int>(workers.size()));
    EXPECT_TRUE(shows_text(s, 29, 101, 295, 112, 30, 103, title, 0, 7, gfx::DEFAULT_FONT, 1));
}

TEST_F(ClosingScreenTest, LeavingTheRunningMonthRemovesTheCopiesOfAnOpenCentreOnly) {
    const struct {
        const char* what;
        int month;
        char state;  // the centre's closing state while the screen is open
        bool removed;
    } cases[] = {
        {"running month, centre open", 12, 'N', true},
        {"running month, centre closed", 12, 'A', false},
        {"earlier month, centre open", 10, 'N', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        month_mode_on(2026, c.month, 1);
        const std::string dir = std::string("2026\\") + (c.month < 10 ? "0" : "") + std::to_string(c.month) + "\\";
        std::vector<std::uint8_t> sprac(32, 'N');
        sprac[0] = static_cast<std::uint8_t>(c.state);
        testing_support::write_bytes(path(dir.substr(0, 4) + "/" + dir.substr(5, 2) + "/SPRAC.DAT"), sprac);
        // A centre record file and "G" file as the record editor would leave them.
        for (const char* f : {"S01.dat", "G01.dat"}) testing_support::write_bytes(path(dir.substr(0, 4) + "/" + dir.substr(5, 2) + "/" + f), {1, 2, 3});
        password_unlocked = 'U';
        screen_ctx.records_unlocked = 'U';
        EXPECT_TRUE(run("key esc\n"));
        for (const char* f : {"S01.dat", "G01.dat", "suma01.DAT", "GLOBAL.DAT", "IDSETY.DAT", "DBF.CFG"})
            EXPECT_EQ(exists(dir + f), !c.removed) << f;
        EXPECT_TRUE(exists(dir + "od01.DAT"));  // the worked days stay
        EXPECT_TRUE(exists(dir + "PRACOV.DAT"));
        EXPECT_EQ(password_unlocked, 0);
        EXPECT_EQ(screen_ctx.records_unlocked, 0);
        EXPECT_EQ(screen_ctx.closing_highlight, 0);
        EXPECT_EQ(last_key, 0);
        plat::stop_backend();
    }
}

TEST_F(ClosingScreenTest, AMonthCopyThatCannotBeDeletedOnLeavingIsToldByName) {
    const std::string dir = "2026\\12\\";
    auto write_sprac = [&](char state) {
        std::vector<std::uint8_t> sprac(32, 'N');
        sprac[0] = static_cast<std::uint8_t>(state);
        testing_support::write_bytes(path("2026/12/SPRAC.DAT"), sprac);
    };
    // The copies made by an entry that a closed centre keeps, and the two
    // files of the record editor.
    write_sprac('A');
    EXPECT_TRUE(run("key esc\n"));
    plat::stop_backend();
    for (const char* f : {"S01.dat", "G01.dat"}) testing_support::write_bytes(path("2026/12/" + std::string(f)), {1, 2, 3});
    write_sprac('N');
    const char* copies[] = {"S01.dat", "G01.dat", "suma01.DAT", "GLOBAL.DAT", "IDSETY.DAT", "DBF.CFG"};
    for (const char* f : copies) ASSERT_TRUE(exists(dir + f)) << f;
    // The month folder refuses the deletions: each copy that stays is told.
    script("key esc\n");
    const std::vector<std::string> seen = passages_test::as_operator([&] {
        passages_test::write_protect("2026\\12");
        boxes.clear();
        std::vector<std::string> out;
        try {
            enter_monthly_closing();
        } catch (const ScriptEnded&) {
            out.push_back("the script ran out");
        }
        for (const ErrorBoxShown& b : boxes) out.push_back(passages_test::box_line(b));
        return out;
    });
    plat::stop_backend();
    std::vector<std::string> want;
    for (const char* f : {"S01.dat", "G01.dat", "SUMA01.dat", "GLOBAL.dat", "IDSETY.dat", "DBF.CFG"})
        want.push_back("run_closing_loop(): CHYBA SMAZANI SOUBORU / " + dir + f + " / ZAPIS DO SOUBORU ODMITNUT.");
    EXPECT_EQ(seen, want);
    for (const char* f : copies) EXPECT_TRUE(exists(dir + f)) << f;
    // A folder that allows it: every copy goes, without a box.
    boxes.clear();
    delete_month_copies(2026, 12, 1);
    for (const char* f : copies) EXPECT_FALSE(exists(dir + f)) << f;
    EXPECT_TRUE(exists(dir + "od01.DAT"));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
