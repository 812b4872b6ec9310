// The main loop in this process: the dispatch of keys and clicks of the icon
// bar, the free-memory toggle and shutdown, fed by the headless script.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/main_screen.h"
#include "main_loop_fixture.h"
#include "support/test_support.h"
#include "ui/poll.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace {

using main_loop_test::ScriptEnded;

// Both wrappers lean on the fixture: start() resets the shared switches and empties actions after
// start-up, and run() is true when main_loop_pass() returns 0, false when the script ends first
// and ScriptEnded unwinds the loop.
class MainLoopTest : public main_loop_test::MainLoopFixture {
protected:
    void start(const std::string& script) { start_program(script); }
    bool run() { return run_main_loop_passes(); }
};

// A letter counts in either case, but the same letter with Ctrl or Alt must reach no action, so
// the dispatch has to compare more than the letter.
TEST_F(MainLoopTest, KeysAreWholeBiosCodes) {
    struct Case {
        const char* key;
        std::vector<std::string> expected;
    } cases[] = {
        {"U", {"closing"}}, {"u", {"closing"}}, {"E", {"menu"}},  {"e", {"menu"}},   {"Z", {"browse"}},
        {"z", {"browse"}},  {"ctrl-u", {}},     {"alt-u", {}},    {"ctrl-e", {}},    {"alt-e", {}},
        {"ctrl-z", {}},     {"alt-z", {}},      {"x", {}},        {"X", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // No Esc follows the key, so a screen that opens is still open when the script runs out;
        // run() is therefore false for the keys that act as well as for those that do nothing.
        start(std::string("key ") + c.key + "\nwait 200\n");
        EXPECT_FALSE(run());
        EXPECT_EQ(actions, c.expected);
    }
}

// The cases probe both sides of each edge. The closing icon takes x 75 to 98 and y 6 to 25:
// (98,15) acts, (99,15) does not. The gaps between icons, such as x 45 to 47, stay dead.
TEST_F(MainLoopTest, IconBarClickAreasAreInclusiveAsLaidOut) {
    struct Case {
        int x, y;
        const char* expected;  // nullptr: nothing
    } cases[] = {
        {74, 15, nullptr},  {75, 15, "closing"}, {98, 15, "closing"}, {99, 15, nullptr},  {80, 5, nullptr},
        {80, 6, "closing"}, {80, 25, "closing"}, {80, 26, nullptr},   {20, 15, nullptr},  {21, 15, "menu"},
        {44, 25, "menu"},   {45, 15, nullptr},   {47, 15, nullptr},   {48, 6, "browse"},  {71, 25, "browse"},
        {72, 15, nullptr},
        // The print and DBF icons have no action on the main screen.
        {101, 15, nullptr}, {110, 15, nullptr},  {128, 15, nullptr},  {140, 15, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        start("click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 200\n");
        EXPECT_FALSE(run());
        // The whole list is compared, so an action fired twice by one click fails as well.
        EXPECT_EQ(actions, c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
    }
}

// This area reaches one row further up and down than the icon bar's: y 5 and 26 still end the
// program here, while (80,5) and (80,26) do nothing there.
TEST_F(MainLoopTest, StopIconAreaIncludesItsEdges) {
    struct Case {
        int x, y;
        bool ends;
    } cases[] = {
        {600, 5, true},   {628, 26, true},  {600, 26, true}, {628, 5, true},  {614, 15, true},
        {599, 15, false}, {629, 15, false}, {614, 4, false}, {614, 27, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        start("click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 200\n");
        EXPECT_EQ(run(), c.ends);
    }
}

TEST_F(MainLoopTest, ActionsLeaveTheSharedSwitchesAsTheScreensExpect) {
    // What the closing screen finds when it opens.
    char scope_at_closing = 0;
    std::int16_t source_at_closing = 0;
    // Replaces the recorder installed by SetUp, so actions stays empty in this test. The values
    // are copied at the moment of the action because the screen may change them before run()
    // returns.
    set_main_action_observer([&](const char* a) {
        if (std::string(a) == "closing") scope_at_closing = month_scope, source_at_closing = data_source;
    });
    start("key u\nwait 300\nkey esc\nwait 300\n");
    run();
    // start() set month_scope to 0, so 'U' was set on the way to the screen.
    EXPECT_EQ(scope_at_closing, 'U');
    EXPECT_EQ(source_at_closing, 1);
    EXPECT_EQ(month_scope, 'U');
    EXPECT_EQ(last_key, 0);
    EXPECT_EQ(hint_context, 0);

    start("key e\nwait 100\nkey esc\nwait 300\n");
    // Set after start() and before the loop, so the 0 expected below has to come from the menu's
    // path.
    password_unlocked = 'U';
    run();
    EXPECT_EQ(month_scope, 'U');
    EXPECT_EQ(password_unlocked, 0);
    EXPECT_EQ(screen_ctx.last_menu_choice, -1);
    EXPECT_EQ(hint_context, 0);
    EXPECT_EQ(data_source, kSourceMonth);

    start("key z\nwait 300\nkey esc\nwait 300\n");
    run();
    EXPECT_EQ(last_key, 0);
    EXPECT_EQ(hint_context, 0);
    // Unlike closing and the menu, browsing leaves the 0 from start().
    EXPECT_EQ(month_scope, 0);
}

TEST_F(MainLoopTest, ActionsRaiseTheirIconsAgainAndClearTheWorkArea) {
    start("key u\nwait 300\nkey esc\nwait 300\nkey e\nwait 100\nkey esc\nwait 300\nkey z\nwait 300\nkey esc\nwait 300\n");
    // A copy of rows 0 to 30, one byte per pixel, taken before any key is handled. The bar painted
    // next begins at row 200 and so cannot affect the comparison.
    std::vector<std::uint8_t> before(gfx::frame(), gfx::frame() + gfx::kWidth * 31);
    gfx::set_fill_style(gfx::SOLID_FILL, 4);
    gfx::bar(200, 200, 300, 300);  // something a screen left in the work area
    run();
    EXPECT_EQ(actions, (std::vector<std::string>{"closing", "menu", "browse"}));
    std::vector<std::uint8_t> after(gfx::frame(), gfx::frame() + gfx::kWidth * 31);
    for (int y = 0; y < 31; ++y)
        for (int x = 14; x < 160; ++x) ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
    // (250,250) lies inside the bar painted in colour 4; reading 1, the work area's blue, shows it
    // was cleared.
    EXPECT_EQ(gfx::get_pixel(250, 250), 1);
}

TEST_F(MainLoopTest, AltXEndsAfterTheThankYouNotice) {
    start("key alt-x\nwait 100\n");
    std::int64_t t0 = plat::clock_ms();
    EXPECT_TRUE(run());
    // The script itself waits only 100 ms after the key, so the notice has to hold the program
    // longer than that.
    EXPECT_GE(plat::clock_ms() - t0, 300);
    EXPECT_EQ(note_title, "Main");
    EXPECT_EQ(note_text1, "         DEKUJI");
    EXPECT_EQ(note_text2, "    Ukoncuji program    ");
    EXPECT_EQ(note_text3, "");
    EXPECT_FALSE(gfx::graphics_open());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainLoopTest, TopLeftPixelTogglesTheFreeMemoryLines) {
    start("click 0 0\nwait 300\nclick 0 0\nwait 300\nclick 1 0\nwait 300\n");
    auto area = [] {
        std::vector<std::uint8_t> a;
        for (int y = 12; y <= 32; ++y)
            for (int x = 473; x <= 571; ++x) a.push_back(gfx::get_pixel(x, y));
        return a;
    };
    // Taken before the first click as the reference for the second. The loops below step
    // main_loop_pass() directly to stop between clicks; if the flag never changed, ScriptEnded
    // would leave the test body and gtest would report a failure.
    std::vector<std::uint8_t> logos = area();
    // First click: blue box with two yellow lines.
    while (memory_display_on != 'U') main_loop_pass();
    EXPECT_EQ(gfx::get_pixel(473, 13), 1);
    EXPECT_EQ(gfx::get_pixel(571, 32), 1);
    // Rows 12 to 21 count for the upper line and 22 to 32 for the lower, so a yellow pixel at y 25
    // raises yellow_sp. Separate counts keep one line from hiding the absence of the other.
    int yellow_mem = 0, yellow_sp = 0;
    for (int y = 12; y <= 32; ++y)
        for (int x = 480; x <= 571; ++x)
            if (gfx::get_pixel(x, y) == 14) ++(y < 22 ? yellow_mem : yellow_sp);
    EXPECT_GT(yellow_mem, 10);
    EXPECT_GT(yellow_sp, 10);
    // Second click: the logos and the panel come back as they were.
    while (memory_display_on == 'U') main_loop_pass();
    EXPECT_EQ(area(), logos);
    // (1,0) is not the corner.
    EXPECT_FALSE(run());
    EXPECT_EQ(memory_display_on, 0);
}

TEST_F(MainLoopTest, MemoryDisplayFollowsIconDrawingWhileOn) {
    start("click 0 0\nwait 300\n");
    while (memory_display_on != 'U') main_loop_pass();
    // Something covers the display; the next icon drawing puts it back.
    gfx::set_fill_style(gfx::SOLID_FILL, 3);
    gfx::bar(473, 13, 571, 32);
    // Called without a main-loop pass, so the change from 3 back to 1 at (473,13) comes from the
    // icon drawing alone.
    draw_main_icon_bar();
    EXPECT_EQ(gfx::get_pixel(473, 13), 1);
    EXPECT_GT(free_memory_bytes(), 0ul);
}

TEST_F(MainLoopTest, MissingIconReportsForTwoSecondsAndTheProgramGoesOn) {
    // Deleted before start(), because the icons are drawn during start-up; the box is already
    // recorded when start() returns.
    ASSERT_EQ(plat::file_delete("ico\\tlach.ico"), 0);
    start("key alt-x\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "Nemozem otvorit subor ikony:");
    EXPECT_EQ(boxes[0].text2, "ico\\tlach.ico");
    EXPECT_EQ(boxes[0].text3, "Za 2 sekundy pokracujem !");
    EXPECT_EQ(boxes[0].func, "bottom()");
    EXPECT_EQ(boxes[0].seconds, 2);
    // The placeholder square where the print icon belongs; its neighbours drawn.
    EXPECT_EQ(gfx::get_pixel(102, 6), 8);
    EXPECT_EQ(gfx::get_pixel(111, 15), 8);
    // One pixel up and left of the placeholder's (102,6), still in the bar's background colour.
    EXPECT_EQ(gfx::get_pixel(101, 5), 3);
    EXPECT_EQ(gfx::get_pixel(128, 5), 0);
    EXPECT_TRUE(run());
}

// In contrast to a missing print icon, no box is raised; the background colour 3 simply stays.
// ASSERT_EQ stops at the first wrong pixel instead of reporting up to 3700.
TEST_F(MainLoopTest, MissingLogosLeaveTheirPlacesEmptySilently) {
    ASSERT_EQ(plat::file_delete("ico\\LOGOf1.ICO"), 0);
    ASSERT_EQ(plat::file_delete("ico\\LOGOf2.ICO"), 0);
    start("key alt-x\n");
    EXPECT_TRUE(boxes.empty());
    for (int y = 13; y < 50; ++y)
        for (int x = 490; x < 590; ++x) ASSERT_EQ(gfx::get_pixel(x, y), 3) << x << "," << y;
}

TEST(Palette, FifteenColoursProgrammedAtStartUp) {
    ASSERT_EQ(gfx::init_graphics(), 0);
    set_palette();
    // Values are 0xRRGGBB by colour index: 14, the yellow of the free-memory lines, is 0xffff00.
    // Index 0 is checked along with the other fifteen.
    const std::uint32_t expected[16] = {
        0x000000, 0x0000aa, 0x00aa00, 0x00aaeb, 0xd20055, 0xaa00aa, 0xf37d00, 0xaaaaaa,
        0x6d6d6d, 0x1818ff, 0x00d700, 0x55ffff, 0xff4141, 0xc2c2ff, 0xffff00, 0xe7e7e7,
    };
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gfx::palette_rgb(i), expected[i]) << i;
}

}  // namespace
