// The register menu "VYBER SEZNAMU" in this process on scripted input: hot
// keys, check-box click areas, the ways to cancel, the look, the screen put
// back, no memory, and the period bar working while the menu is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/period_fixture.h"
#include "ui/poll.h"
#include "screens/ui/register_menu.h"

namespace {

using period_test::frame_copy;

class RegisterMenuTest : public period_test::PeriodScreenTest {
protected:
    // The menu first waits until no button is held; a short wait lets the
    // first scripted click count.
    std::int16_t menu(const std::string& s) {
        plat::stop_backend();
        script("wait 60\n" + s + "wait 300\nkey esc\nwait 300\n");
        return show_register_menu();
    }
};

TEST_F(RegisterMenuTest, HotKeysAreWholeBiosCodes) {
    struct Case {
        const char* key;
        std::int16_t expected;
    } cases[] = {
        {"g", MENU_GLOBAL},   {"G", MENU_GLOBAL},  {"d", MENU_CODES},     {"D", MENU_CODES},   {"t", MENU_STATIONS},
        {"T", MENU_STATIONS}, {"e", MENU_CENTRES}, {"E", MENU_CENTRES},   {"h", MENU_PASSWORD}, {"H", MENU_PASSWORD},
        {"p", MENU_WORKERS},  {"P", MENU_WORKERS}, {"f", MENU_FUND},      {"F", MENU_FUND},    {"k", MENU_DBF},
        {"K", MENU_DBF},
        // Not items: the trailing Esc cancels.
        {"alt-h", MENU_CANCELLED}, {"ctrl-h", MENU_CANCELLED}, {"x", MENU_CANCELLED}, {"n", MENU_CANCELLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(menu(std::string("key ") + c.key + "\n"), c.expected);
        if (c.expected != MENU_CANCELLED) { EXPECT_EQ(last_key, 0); }
    }
}

TEST_F(RegisterMenuTest, OnlyTheCheckBoxesCountEdgesIncluded) {
    struct Case {
        int x, y;
        std::int16_t expected;
    } cases[] = {
        {260, 184, MENU_GLOBAL},  {275, 199, MENU_GLOBAL},   {267, 191, MENU_GLOBAL},  {259, 190, MENU_CANCELLED},
        {276, 190, MENU_CANCELLED}, {280, 190, MENU_CANCELLED}, {320, 190, MENU_CANCELLED},
        {267, 200, MENU_CANCELLED}, {267, 201, MENU_CANCELLED}, {267, 202, MENU_CODES},    {267, 226, MENU_STATIONS},
        {267, 244, MENU_CENTRES}, {267, 262, MENU_PASSWORD}, {267, 280, MENU_WORKERS}, {267, 298, MENU_FUND},
        {267, 310, MENU_DBF},     {275, 325, MENU_DBF},      {267, 326, MENU_CANCELLED}, {267, 183, MENU_CANCELLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(menu("click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n"), c.expected);
    }
}

TEST_F(RegisterMenuTest, NoEscAndTheRightButtonCancel) {
    for (const char* s : {"click 320 335\n", "click 370 355\n", "click 345 345\n", "key esc\n", "rclick 100 400\n"}) {
        SCOPED_TRACE(s);
        plat::stop_backend();
        script(std::string("wait 60\n") + s + "wait 300\n");
        const std::int64_t t0 = plat::clock_ms();
        EXPECT_EQ(show_register_menu(), MENU_CANCELLED);
        EXPECT_GE(plat::clock_ms() - t0, 100);  // the pressed "NE" stays a moment
    }
    // Just outside "NE": nothing, so the trailing Esc cancels.
    for (const char* s : {"click 319 345\n", "click 371 345\n", "click 345 334\n", "click 345 356\n"}) {
        SCOPED_TRACE(s);
        plat::stop_backend();
        script(std::string("wait 60\n") + s + "wait 300\nkey t\nwait 300\n");
        EXPECT_EQ(show_register_menu(), MENU_STATIONS);
    }
}

TEST_F(RegisterMenuTest, LooksAndPutsTheScreenBack) {
    const std::vector<std::uint8_t> before = frame_copy();
    script("wait 60\nsnap open\nkey t\nwait 300\n");
    EXPECT_EQ(show_register_menu(), MENU_STATIONS);
    const testing_support::Snapshot s = [&] {
        testing_support::Snapshot snap;
        EXPECT_TRUE(testing_support::read_snapshot(path("open.png"), snap));
        return snap;
    }();
    EXPECT_EQ(s.at(240, 250), 0);   // outer outline of the box
    EXPECT_EQ(s.at(245, 250), 7);   // grey box
    EXPECT_EQ(s.at(245, 160), 9);   // light-blue title bar
    EXPECT_EQ(s.at(250, 250), 0);   // the black rectangle round the list
    EXPECT_EQ(s.at(410, 250), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.at(267, 191 + 18 * i), 15) << i;  // white check boxes
    EXPECT_EQ(s.at(345, 338), 7);   // "NE" button face
    int yellow = 0, black_text = 0, no_text = 0;
    for (int y = 156; y < 168; ++y)
        for (int x = 258; x < 370; ++x) yellow += s.at(x, y) == 14;
    for (int y = 188; y < 200; ++y)
        for (int x = 280; x < 340; ++x) black_text += s.at(x, y) == 0;
    for (int y = 340; y < 352; ++y)
        for (int x = 338; x < 358; ++x) no_text += s.at(x, y) == 0;
    EXPECT_GT(yellow, 30);      // "VYBER SEZNAMU"
    EXPECT_GT(black_text, 15);  // "Global"
    EXPECT_GT(no_text, 8);      // "NE"

    // Closed: everything but the clock's time line as it was.
    const std::vector<std::uint8_t> after = frame_copy();
    for (int y = 0; y < gfx::kHeight; ++y)
        for (int x = 0; x < gfx::kWidth; ++x) {
            if (x >= 405 && x <= 465 && y >= 11 && y <= 21) continue;
            ASSERT_EQ(after[y * gfx::kWidth + x], before[y * gfx::kWidth + x]) << x << "," << y;
        }
}

TEST_F(RegisterMenuTest, NoMemoryCountsAsCancelled) {
    const std::vector<std::uint8_t> before = frame_copy();
    fail_next_area_allocations(1);
    script("wait 60\nkey t\nwait 100\n");
    EXPECT_EQ(show_register_menu(), MENU_CANCELLED);
    EXPECT_EQ(frame_copy(), before);
}

TEST_F(RegisterMenuTest, YearListOpensOverTheOpenMenu) {
    script("wait 60\nkey r\nwait 300\nsnap list\nkey esc\nwait 300\nsnap back\nkey d\nwait 300\n");
    EXPECT_EQ(show_register_menu(), MENU_CODES);
    testing_support::Snapshot list, back;
    ASSERT_TRUE(testing_support::read_snapshot(path("list.png"), list));
    ASSERT_TRUE(testing_support::read_snapshot(path("back.png"), back));
    EXPECT_NE(list.pixels, back.pixels);         // the year list was on the screen
    EXPECT_EQ(back.at(245, 160), 9);             // the menu stayed open behind it
    EXPECT_EQ(back.at(267, 191), 15);
}

}  // namespace
