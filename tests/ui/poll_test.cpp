// The event poll: input state, click beep and hover hints, fed by the
// headless backend's script.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "support/test_support.h"
#include "ui/poll.h"
#include "ui/state.h"

namespace {

struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("script ended") {}
};

class PollTest : public ::testing::Test {
protected:
    void start(const std::string& script) {
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        ASSERT_EQ(gfx::init_graphics(), 0);
        gfx::set_fill_style(gfx::SOLID_FILL, 3);
        gfx::bar(0, 0, 639, 479);
        plat::set_script_end_handler([] { throw ScriptEnded(); });
        plat::start_headless(script);
        mouse_x = mouse_y = mouse_buttons = mouse_prev_buttons = 0;
        last_key = 0;
        hint_context = 0;
    }
    void TearDown() override {
        // Leave no bubble behind for the next test.
        hint_shown = 0;
        for (hint_spot& s : hint_table) s.shown = 0;
        plat::stop_backend();
        plat::set_script_end_handler(nullptr);
        plat::set_real_clock();
    }
    std::vector<std::uint8_t> screen() const {
        return std::vector<std::uint8_t>(gfx::frame(), gfx::frame() + gfx::kWidth * gfx::kHeight);
    }
};

TEST_F(PollTest, KeysReachLastKeyOneAPollAndStayUntilTaken) {
    start("key ctrl-u\nkey esc\nkey alt-x\n");
    poll_events();
    EXPECT_EQ(last_key, 0x1615);
    EXPECT_EQ(mouse_buttons, 0);
    poll_events();
    EXPECT_EQ(last_key, plat::key::kEsc);
    EXPECT_EQ(mouse_buttons, 2);  // Esc counts as the right button in the same poll
    poll_events();
    EXPECT_EQ(last_key, plat::key::kAltX);
    EXPECT_EQ(mouse_buttons, 0);  // the next poll has the real buttons again
    EXPECT_THROW(
        {
            for (int i = 0; i < 5; ++i) {
                poll_events();
                EXPECT_EQ(last_key, plat::key::kAltX);  // nobody took it: it stays
            }
        },
        ScriptEnded);
}

TEST_F(PollTest, TwoKeysWaitingAreTakenInTwoPolls) {
    start("text uE\nwait 500\n");
    poll_events();
    EXPECT_EQ(last_key, 0x1675);
    poll_events();
    EXPECT_EQ(last_key, 0x1245);
}

TEST_F(PollTest, EachPollWaitsFiftyMilliseconds) {
    start("wait 1000\n");
    std::int64_t t0 = plat::clock_ms();
    poll_events();
    poll_events();
    EXPECT_EQ(plat::clock_ms() - t0, 100);
}

TEST_F(PollTest, ClickBeepsOnANewLeftPressAndAgainWhenAConsumerClearedAHeldButton) {
    start("press 300 300\nwait 200\nrelease\nwait 100\nrpress 300 300\nwait 100\n");
    long beeps = click_beep_count();
    poll_events();  // the press shows
    EXPECT_EQ(mouse_buttons, 1);
    EXPECT_EQ(click_beep_count(), beeps + 1);
    poll_events();  // still held, nobody consumed it: no new beep
    EXPECT_EQ(mouse_prev_buttons, 1);
    EXPECT_EQ(click_beep_count(), beeps + 1);
    mouse_buttons = 0;  // a consumer acts on the click while the button is down
    poll_events();
    EXPECT_EQ(mouse_prev_buttons, 0);
    EXPECT_EQ(click_beep_count(), beeps + 2);
    while (mouse_buttons != 2) poll_events();  // released, then the right button
    EXPECT_EQ(click_beep_count(), beeps + 2);
}

// Polls until the script has moved on past a wait.
void polls(int n) {
    for (int i = 0; i < n; ++i) poll_events();
}

TEST_F(PollTest, HintShowsStrictlyInsideStaysOnTheEdgeGoesOutside) {
    start("move 21 6\nwait 200\nmove 20 6\nwait 200\nmove 19 6\nwait 200\n");
    std::vector<std::uint8_t> before = screen();
    polls(2);
    ASSERT_EQ(hint_shown, 1);
    EXPECT_EQ(hint_table[0].shown, 1);
    // The bubble (20,30)-(20 + w + 10, 42): black edge, yellow inside.
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    int right = 20 + gfx::text_width("Nastaveni systemu.") + 10;
    EXPECT_EQ(gfx::get_pixel(20, 30), 0);
    EXPECT_EQ(gfx::get_pixel(right, 42), 0);
    EXPECT_EQ(gfx::get_pixel(21, 31), 14);
    EXPECT_EQ(gfx::get_pixel(right - 1, 41), 14);
    EXPECT_EQ(gfx::get_pixel(right + 1, 36), 3);
    EXPECT_EQ(gfx::get_pixel(19, 36), 3);
    {
        // The text in black from (25,30): written alone on a scratch screen,
        // every pixel it sets is black in the bubble too.
        std::vector<std::uint8_t> bubble = screen();
        gfx::set_fill_style(gfx::SOLID_FILL, 14);
        gfx::bar(0, 0, 639, 479);
        gfx::set_color(0);
        gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
        gfx::out_text_xy(25, 30, "Nastaveni systemu.");
        int ink = 0, wrong = 0;
        for (int y = 0; y < gfx::kHeight; ++y)
            for (int x = 0; x < gfx::kWidth; ++x)
                if (gfx::get_pixel(x, y) == 0) ++ink, wrong += bubble[y * gfx::kWidth + x] != 0;
        std::copy(bubble.begin(), bubble.end(), gfx::frame());
        EXPECT_GT(ink, 50);
        EXPECT_EQ(wrong, 0);
    }
    polls(4);  // (20,6), on the spot's edge
    EXPECT_EQ(mouse_x, 20);
    EXPECT_EQ(hint_shown, 1);
    polls(4);  // (19,6), outside
    EXPECT_EQ(mouse_x, 19);
    EXPECT_EQ(hint_shown, 0);
    EXPECT_EQ(hint_table[0].shown, 0);
    EXPECT_EQ(screen(), before);  // the screen under the bubble is back exactly
}

TEST_F(PollTest, HintsBelongToTheirScreen) {
    struct Case {
        std::int16_t context;
        int x, y;
        int expected_spot;  // -1 none
    } cases[] = {
        {27, 21, 6, -1},  // worker list: no bubble ever
        {27, 50, 70, -1},
        {1, 21, 6, -1},   // a register screen: only "Hledej"
        {1, 50, 70, 4},
        {0, 50, 70, -1},
        {0, 610, 10, 3},
        {0, 75, 10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.context << " at " << c.x << "," << c.y);
        start("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 200\n");
        hint_context = c.context;
        polls(2);
        int shown = -1;
        for (int i = 0; i < kHintCount; ++i)
            if (hint_table[i].shown) shown = i;
        EXPECT_EQ(shown, c.expected_spot);
        EXPECT_EQ(hint_shown, c.expected_spot >= 0 ? 1 : 0);
        if (c.expected_spot >= 0) {
            EXPECT_EQ(gfx::get_pixel(hint_table[c.expected_spot].bx, hint_table[c.expected_spot].by), 0);
            hint_context = 99;  // another screen opens: the bubble goes at the next poll
            polls(1);
            EXPECT_EQ(hint_shown, 0);
        }
    }
}

TEST_F(PollTest, ABubbleLeavesTheDrawingSettingsAsItFoundThem) {
    start("move 21 6\nwait 200\n");
    gfx::set_viewport(100, 100, 300, 300, true);
    gfx::set_color(9);
    gfx::set_fill_style(gfx::SOLID_FILL, 4);
    gfx::set_text_style(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 3);
    polls(1);
    ASSERT_EQ(hint_shown, 1);
    EXPECT_EQ(gfx::get_pixel(20, 30), 0);  // drawn on the whole screen, not in the viewport
    gfx::Viewport v = gfx::get_viewport();
    EXPECT_EQ(v.x1, 100);
    EXPECT_EQ(v.y2, 300);
    EXPECT_EQ(gfx::get_color(), 9);
    EXPECT_EQ(gfx::get_fill_settings().colour, 4);
    EXPECT_EQ(gfx::get_text_settings().font, gfx::TRIPLEX_FONT);
    EXPECT_EQ(gfx::get_text_settings().size, 3);
    gfx::set_viewport(0, 0, 639, 479, true);
}

TEST_F(PollTest, PointerNestingIsCounted) {
    start("");
    std::int16_t base = mouse_show_count;
    hide_mouse();
    hide_mouse();
    EXPECT_EQ(mouse_show_count, base - 2);
    show_mouse();
    show_mouse();
    EXPECT_EQ(mouse_show_count, base);
}

}  // namespace
