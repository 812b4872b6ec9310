// The clock box and the date and time parts, on the virtual clock.
#include "ui/clock_panel.h"
#include "widget_test_support.h"

using namespace widget_test;

namespace {

plat::DateTime at(int y, int mo, int d, int h, int mi, int s) {
    plat::DateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
    return t;
}

std::vector<std::uint8_t> area(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.push_back(gfx::get_pixel(x, y));
    return out;
}

// What the clock box holds when it shows these lines: a grey box with black
// text in the small font, written where the lines belong. Drawn on a scratch
// copy of the screen and compared pixel for pixel with what the clock drew.
struct ClockLines {
    std::string time, weekday, date;
};
std::vector<std::uint8_t> expected_box(const ClockLines& l) {
    const auto saved = frame_copy();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false);
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(405, 11, 465, 45);
    gfx::set_color(0);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::out_text_xy(413, 11, l.time);
    gfx::out_text_xy(413, 22, l.weekday);
    gfx::out_text_xy(410, 33, l.date);
    auto box = area(405, 11, 465, 45);
    std::copy(saved.begin(), saved.end(), gfx::frame());
    return box;
}

using ClockPanel = WidgetTest;

TEST_F(ClockPanel, PanelShowsTimeWeekdayAndDateWithoutLeadingZeros) {
    struct Case {
        plat::DateTime t;
        ClockLines lines;
    } cases[] = {
        {at(2026, 12, 27, 10, 0, 9), {"10:0:9", "NEDELE", "27.12.2026"}},
        {at(1996, 3, 5, 9, 5, 7), {"9:5:7", "UTERY", "5.3.1996"}},
        {at(2027, 1, 1, 0, 0, 0), {"0:0:0", "PATEK", "1.1.2027"}},
        {at(2026, 12, 26, 23, 59, 59), {"23:59:59", "SOBOTA", "26.12.2026"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.date);
        plat::set_virtual_clock(c.t);
        draw_date_time_panel();
        EXPECT_TRUE(area(405, 11, 465, 45) == expected_box(c.lines));
        // A rendering with leading zeros would differ.
        EXPECT_FALSE(area(405, 11, 465, 45) == expected_box({"10:00:09", "NEDELE", "27.12.2026"}));
    }
}

TEST_F(ClockPanel, DateTimePartsByLetter) {
    plat::set_virtual_clock(at(2026, 12, 27, 10, 4, 9));
    const struct {
        std::int16_t letter;
        std::int16_t value;
    } cases[] = {
        {'R', 2026}, {'M', 12}, {'D', 27}, {'H', 10}, {'I', 4}, {'S', 9},
        {'i', -1},   {'r', -1}, {'X', -1}, {0, -1},
        {0x1352, 2026},  // only the low byte counts: the BIOS code of R
        {0x1949, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(get_date_time_part(c.letter), c.value) << std::hex << c.letter;
}

TEST_F(ClockPanel, TimeLineIsDrawnOncePerSecondAndResetsTheDrawingSettings) {
    draw_date_time_panel();  // 10:00:00, and the clock knows second 0
    const auto date_lines = area(405, 22, 465, 45);
    gfx::set_fill_style(gfx::SOLID_FILL, 5);
    gfx::bar(405, 11, 465, 21);
    const auto marked = area(405, 11, 465, 21);

    gfx::set_viewport(100, 100, 200, 200, true);
    gfx::set_color(3);
    gfx::set_fill_style(gfx::SOLID_FILL, 1);
    gfx::set_text_style(gfx::TRIPLEX_FONT, gfx::HORIZ_DIR, 3);
    plat::delay_ms(999);
    update_clock();  // still second 0: nothing drawn, nothing changed
    update_clock();
    EXPECT_TRUE(area(405, 11, 465, 21) == marked);
    EXPECT_EQ(gfx::get_viewport().x1, 100);
    EXPECT_EQ(gfx::get_color(), 3);

    plat::delay_ms(1);
    update_clock();
    EXPECT_TRUE(area(405, 11, 465, 45) == expected_box({"10:0:1", "NEDELE", "27.12.2026"}));
    EXPECT_TRUE(area(405, 22, 465, 45) == date_lines);
    const gfx::Viewport v = gfx::get_viewport();
    EXPECT_EQ(v.x1, 0);
    EXPECT_EQ(v.y1, 0);
    EXPECT_EQ(v.x2, 639);
    EXPECT_EQ(v.y2, 479);
    EXPECT_FALSE(v.clip);
    EXPECT_EQ(gfx::get_fill_settings().colour, 7);
    EXPECT_EQ(gfx::get_fill_settings().pattern, gfx::SOLID_FILL);
    EXPECT_EQ(gfx::get_color(), 0);
    EXPECT_EQ(gfx::get_text_settings().font, gfx::SMALL_FONT);
    EXPECT_EQ(gfx::get_text_settings().size, 4);

    gfx::set_fill_style(gfx::SOLID_FILL, 5);  // a second redraw within second 1 would undo this
    gfx::bar(405, 11, 465, 21);
    update_clock();
    EXPECT_EQ(gfx::get_pixel(406, 12), 5);
}

TEST_F(ClockPanel, DateLinesFollowTheDateOverMidnight) {
    plat::set_virtual_clock(at(2026, 12, 31, 23, 59, 58));
    draw_date_time_panel();
    plat::delay_ms(1000);
    update_clock();
    EXPECT_TRUE(area(405, 11, 465, 45) == expected_box({"23:59:59", "CTVRTEK", "31.12.2026"}));
    plat::delay_ms(1000);
    update_clock();
    EXPECT_TRUE(area(405, 11, 465, 45) == expected_box({"0:0:0", "PATEK", "1.1.2027"}));
}

TEST_F(ClockPanel, LoopsThatPollAndUpdateShowTheVirtualTime) {
    draw_date_time_panel();
    script("wait 3000");
    // About three seconds of a screen loop: clock, poll.
    for (int pass = 0; pass < 60; ++pass) {
        update_clock();
        poll_events();
    }
    EXPECT_EQ(get_date_time_part('S'), 3);
    update_clock();
    EXPECT_TRUE(area(405, 11, 465, 45) == expected_box({"10:0:3", "NEDELE", "27.12.2026"}));
}

}  // namespace
