// The register menu as the main loop opens it: each item's screen opens over
// the cleared work area and returns to the menu, which opens again until it
// is cancelled; the password item's keypads and its failure box.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/main_screen.h"
#include "main_loop_fixture.h"
#include "support/test_support.h"
#include "ui/password.h"
#include "ui/poll.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace {

using testing_support::Snapshot;

using main_loop_test::ScriptEnded;

using testing_support::click_code;

// Pixels of the work area that are not its blue: a screen drew there.
int drawn_in_work_area(const Snapshot& s) {
    int n = 0;
    for (int y = 94; y <= 462; ++y)
        for (int x = 14; x <= 627; ++x) n += s.at(x, y) != 1;
    return n;
}

class MenuDispatchTest : public main_loop_test::MainLoopFixture {
protected:
    // Start-up, then the main loop until the script is used up.
    void run(const std::string& script) {
        start_program(script, dir_.path());
        if (run_main_loop_passes()) ADD_FAILURE() << "the program ended";
    }
    Snapshot snap(const std::string& name) {
        Snapshot s;
        EXPECT_TRUE(testing_support::read_snapshot(path(name + ".png"), s)) << name;
        return s;
    }
};

// Pixels of the menu's box that differ between two snapshots.
int menu_area_changes(const Snapshot& a, const Snapshot& b) {
    int n = 0;
    for (int y = 150; y <= 365; ++y)
        for (int x = 240; x <= 420; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST_F(MenuDispatchTest, EachItemOpensItsScreenAndTheMenuComesBack) {
    struct Case {
        const char* key;
        const char* action;
        bool stays_open;     // the screen waits for the operator to leave it
    } cases[] = {
        {"t", "stations", true}, {"E", "centres", true}, {"d", "codes", true}, {"G", "global", true},
        {"p", "workers", true}, {"f", "fund", true},    {"K", "dbf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string leave_screen = c.stays_open ? "snap screen\nkey esc\nwait 400\n" : "";
        run(std::string("key e\nwait 300\nsnap menu\nkey ") + c.key + "\nwait 400\n" + leave_screen +
            "snap again\nkey esc\nwait 300\nsnap closed\n");
        std::vector<std::string> expected = {"menu"};
        if (c.action) expected.push_back(c.action);
        expected.push_back("menu");
        EXPECT_EQ(actions, expected);
        EXPECT_EQ(screen_ctx.last_menu_choice, -1);
        EXPECT_EQ(month_scope, 'U');
        EXPECT_EQ(password_unlocked, 0);
        EXPECT_EQ(data_source, kSourceMonth);
        EXPECT_TRUE(boxes.empty());

        const Snapshot menu = snap("menu"), again = snap("again"), closed = snap("closed");
        EXPECT_EQ(menu.at(300, 160), 9);   // the menu's title bar
        EXPECT_EQ(menu.at(267, 191), 15);  // its first check box
        if (c.stays_open) {
            const Snapshot screen = snap("screen");
            EXPECT_GT(drawn_in_work_area(screen), 20000);
            EXPECT_GT(menu_area_changes(menu, screen), 5000);  // the screen, not the menu
        }
        // Shown again over a cleared work area, then closed with the icon raised.
        EXPECT_EQ(menu_area_changes(menu, again), 0);
        EXPECT_EQ(again.at(100, 300), 1);
        EXPECT_EQ(again.at(500, 400), 1);
        EXPECT_EQ(drawn_in_work_area(closed), 0);
        plat::stop_backend();
    }
}

TEST_F(MenuDispatchTest, CodeScreenOpensOnTheTerminalCodesAndLeavesTheMonthSource) {
    run("key e\nwait 300\nkey d\nwait 400\nsnap codes\nkey esc\nwait 400\nkey esc\nwait 300\n");
    const Snapshot s = snap("codes");
    EXPECT_EQ(s.at(40, 170), 9);    // title band
    EXPECT_EQ(s.at(55, 300), 0);    // a column line of the list
    EXPECT_EQ(s.at(320, 300), 0);
    EXPECT_EQ(data_source, kSourceMonth);
    EXPECT_EQ(screen_ctx.code_screen_table, 0);
    EXPECT_EQ(hint_context, 0);
}

TEST_F(MenuDispatchTest, PasswordItemSetsANewPasswordAfterTheLockOpens) {
    ASSERT_TRUE(plat::file_exists(kPasswordFile));
    run("key e\nwait 300\nkey h\nwait 300\nsnap unlock\n" + click_code(std::to_string(demogen::kDemoMasterCode)) + "wait 300\nsnap new\n" +
        click_code("135790") + "wait 300\nkey esc\nwait 300\n");
    EXPECT_EQ(actions, (std::vector<std::string>{"menu", "password", "menu"}));
    EXPECT_EQ(read_stored_password(), 135790.0f);
    EXPECT_EQ(password_unlocked, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(snap("unlock").at(100, 260), 7);  // the keypad box
    EXPECT_EQ(snap("new").at(100, 260), 7);
    EXPECT_EQ(snap("unlock").at(60, 285), 15);  // key 0

    // The new password opens the lock next time, and the old one no longer.
    run("key e\nwait 300\nkey h\nwait 300\n" + click_code("135790") + "wait 300\n" + click_code("111111") +
        "wait 300\nkey esc\nwait 300\n");
    EXPECT_EQ(read_stored_password(), 111111.0f);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MenuDispatchTest, PasswordItemRefusesAWrongCodeOrATimeOut) {
    for (const std::string& typing : {click_code("123123"), std::string("wait 11000\n")}) {
        SCOPED_TRACE(typing);
        boxes.clear();
        const auto before = read_stored_password();
        run("key e\nwait 300\nkey H\nwait 300\n" + typing + "wait 300\nkey esc\nwait 300\n");
        EXPECT_EQ(actions, (std::vector<std::string>{"menu", "password", "menu"}));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text1, "NEPLATNE HESLO");
        EXPECT_EQ(boxes[0].text2, " ");
        EXPECT_EQ(boxes[0].text3, "  STLACTE LIB. KLAVESU");
        EXPECT_EQ(boxes[0].func, "main()");
        EXPECT_EQ(boxes[0].icon, "ico\\piesok.ico");
        EXPECT_EQ(boxes[0].seconds, 0);
        EXPECT_EQ(read_stored_password(), before);
        EXPECT_EQ(password_unlocked, 0);
        plat::stop_backend();
    }
}

}  // namespace

namespace {

int changes_in(const Snapshot& a, const Snapshot& b, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST_F(MenuDispatchTest, BrowseAndClosingOpenTheirScreensAndReturnToTheLoop) {
    // Each screen is left with Esc; the menu key afterwards shows that the
    // main loop runs again.
    struct Case {
        const char* key;
        const char* action;
    } cases[] = {{"z", "browse"}, {"Z", "browse"}, {"u", "closing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        run(std::string("wait 100\nsnap before\nkey ") + c.key +
            "\nwait 300\nsnap open\nkey esc\nwait 400\nsnap back\nkey e\nwait 300\n");
        EXPECT_EQ(actions, (std::vector<std::string>{c.action, "menu"}));
        if (std::string(c.action) == "browse") {
            const Snapshot before = snap("before"), open = snap("open"), back = snap("back");
            EXPECT_GT(changes_in(before, open, 250, 63, 550, 90), 100);  // the browser's start button row
            EXPECT_EQ(open.at(50, 10), back.at(50, 10));
            // The browse icon is raised again.
            EXPECT_EQ(changes_in(before, back, 47, 5, 72, 26), 0);
        }
        plat::stop_backend();
    }
}

}  // namespace
