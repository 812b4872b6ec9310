// The scrolling number list, run headless in the year picker's rectangle
// (49,85)-(125,225) and the month picker's (169,85)-(245,227).
#include "platform/keys.h"
#include "ui/messages.h"
#include "ui/number_list.h"
#include "widget_test_support.h"

using namespace widget_test;

namespace {

constexpr int X1 = 49, Y1 = 85, X2 = 125, Y2 = 225;  // the year picker
// Where a click lands: the arrows and the middle of visible line i.
constexpr const char* kDown = "click 115 198";
constexpr const char* kUp = "click 115 92";
std::string line_click(int i) { return "click 60 " + std::to_string(Y1 + 1 + 10 * i + 5); }

class NumberList : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        write_icon(kListUpIcon, 9, 8, 10);
        write_icon(kListDownIcon, 9, 8, 10);
    }
    // The list polls once before it is drawn; the input waits for the list.
    void list_script(const std::string& input) { script("wait 100\n" + input); }
    std::int16_t years[3] = {2024, 2025, 2026};
};

TEST_F(NumberList, PickScrollAndCancel) {
    const auto esc = "key esc";
    const struct {
        std::string input;
        int result;
    } cases[] = {
        {line_click(0), 0},
        {line_click(2), 2},
        {line_click(3), -1},  // below the last number
        {std::string(kDown) + "\n" + line_click(0), 1},
        {std::string(kDown) + "\n" + kDown + "\n" + kDown + "\n" + kDown + "\n" + line_click(0), 2},  // top stops at the last
        {std::string(kDown) + "\n" + kDown + "\n" + line_click(1), -1},
        {std::string(kUp) + "\n" + line_click(0), 0},  // up at the top changes nothing
        {std::string(kDown) + "\n" + kDown + "\n" + kUp + "\n" + line_click(0), 1},
        {"click 51 91\nclick 108 91\n" + line_click(1), 1},  // the line area's edges do not count
        {"click 60 86\n" + line_click(1), 1},
        {esc, -1},
        {"rclick 300 300", -1},
        {"key a\nkey enter\n" + line_click(0), 0},  // keys other than Esc do nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        fresh_screen();
        const auto before = frame_copy();
        hint_context = 7;
        list_script(c.input);
        EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, 3), c.result);
        EXPECT_TRUE(frame_copy() == before);
        EXPECT_EQ(hint_context, 7);
        plat::stop_backend();
    }
}

TEST_F(NumberList, CancelUsesUpTheEscButLeavesOtherKeys) {
    list_script("key esc");
    last_key = 0;
    EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, 3), -1);
    EXPECT_EQ(last_key, 0);  // the screen behind does not cancel too
    EXPECT_EQ(mouse_buttons, 0);

    list_script("key b\n" + line_click(0));
    EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, 3), 0);
    EXPECT_EQ(last_key, plat::key_of_char('b'));
}

TEST_F(NumberList, PickedLineShowsForAQuarterSecond) {
    list_script(line_click(1));
    const auto t0 = plat::clock_ms();
    EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, 3), 1);
    EXPECT_GE(plat::clock_ms() - t0, 250);

    draw_number_list_page(years, 0, 3, 1, X1, Y1, X2, Y2);
    EXPECT_EQ(gfx::get_pixel(X1 + 3, Y1 + 10 + 3), 9);    // the light blue bar of line 1
    EXPECT_EQ(gfx::get_pixel(X2 - 17, Y1 + 10 + 11), 9);
    EXPECT_EQ(gfx::get_pixel(X1 + 3, Y1 + 3), 15);        // line 0 on white
    int yellow = 0, black_in_line0 = 0;
    for (int y = Y1 + 12; y <= Y1 + 20; ++y)
        for (int x = X1 + 11; x < X2 - 17; ++x) yellow += gfx::get_pixel(x, y) == 14;
    for (int y = Y1 + 1; y <= Y1 + 10; ++y)
        for (int x = X1 + 11; x < X2 - 17; ++x) black_in_line0 += gfx::get_pixel(x, y) == 0;
    EXPECT_GT(yellow, 0);
    EXPECT_GT(black_in_line0, 0);
}

TEST_F(NumberList, TwelveMonthsFitAndNothingIsWrittenBelowTheList) {
    const int x1 = 169, y1 = 85, x2 = 245, y2 = 227;
    const std::int16_t months[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    gfx::set_fill_style(gfx::SOLID_FILL, 5);
    gfx::bar(x1, y1, x2, y2);
    draw_number_list_page(months, 0, 13, -1, x1, y1, x2, y2);
    int ink_line11 = 0;
    for (int y = y1 + 111; y <= y2 - 21; ++y)
        for (int x = x1 + 11; x < x2 - 17; ++x) ink_line11 += gfx::get_pixel(x, y) == 0;
    EXPECT_GT(ink_line11, 0);  // "  12" on the twelfth line
    for (int y = y2 - 20; y <= y2; ++y)
        for (int x = x1 + 2; x <= x2 - 17; ++x) ASSERT_EQ(gfx::get_pixel(x, y), 5) << x << "," << y;
}

TEST_F(NumberList, ThumbStaysInsideItsTrack) {
    // (y2 - y1 - 46) / 52 pixels a line, at most to the track's last row.
    const struct {
        int top, y1, y2, offset;
    } cases[] = {
        {0, 85, 225, 0}, {1, 85, 225, 1}, {2, 85, 225, 3}, {26, 85, 225, 47}, {46, 85, 225, 83},
        {47, 85, 225, 83}, {49, 85, 225, 83}, {11, 85, 227, 20}, {49, 85, 227, 85},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number_list_thumb_offset(c.top, c.y1, c.y2), c.offset) << c.top << " " << c.y2;
}

TEST_F(NumberList, FiftyYearsScrolledToTheEndLeaveTheDownArrowWhole) {
    std::int16_t many[50];
    for (int i = 0; i < 50; ++i) many[i] = static_cast<std::int16_t>(1981 + i);
    std::string input = "snap start\n";
    for (int i = 0; i < 49; ++i) input += std::string(kDown) + "\n";
    input += "snap end\n" + line_click(0);
    list_script(input);
    EXPECT_EQ(pick_number_from_list(many, X1, Y1, X2, Y2, 50), 49);
    auto start = snapshot("start"), end = snapshot("end");
    for (int y = Y2 - 33; y <= Y2 - 20; ++y)
        for (int x = X2 - 16; x <= X2 - 3; ++x) ASSERT_EQ(end.at(x, y), start.at(x, y)) << x << "," << y;
    EXPECT_EQ(end.at(X2 - 10, Y1 + 83 + 18), 7);   // the thumb at its last place
    EXPECT_EQ(end.at(X2 - 10, Y1 + 18), 15);       // and gone from its first
    EXPECT_EQ(start.at(X2 - 10, Y1 + 18), 7);
}

TEST_F(NumberList, EmptyListAndNoMemoryShowNothing) {
    const auto before = frame_copy();
    for (int count : {0, -3}) {
        script("wait 1000");
        hint_context = 4;
        EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, static_cast<std::int16_t>(count)), -1);
        EXPECT_TRUE(frame_copy() == before);
        EXPECT_EQ(hint_context, 4);
        plat::stop_backend();
    }
    script("wait 1000");
    const auto t0 = plat::clock_ms();
    fail_next_area_allocations(1);
    EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, 3), -1);
    EXPECT_EQ(plat::clock_ms(), t0);  // not even a poll
    EXPECT_TRUE(frame_copy() == before);
}

TEST_F(NumberList, AHintBubbleUnderTheListIsGoneWhenTheListCloses) {
    // The "Hledej" bubble of a register screen stands at (45,95), partly
    // inside the year list. The list's first poll takes it away; closing
    // the list must not bring it back.
    auto yellow_in_list = [] {
        int n = 0;
        for (int y = 95; y <= 107; ++y)
            for (int x = X1; x <= 100; ++x) n += gfx::get_pixel(x, y) == 14;
        return n;
    };
    const auto before = frame_copy();
    const int base = yellow_in_list();  // the patterned screen has its own yellow
    hint_context = 1;
    script("move 50 70\nwait 100\nwait 100\nkey esc");
    poll_events();
    ASSERT_EQ(hint_shown, 1);
    ASSERT_GT(yellow_in_list(), base + 100);
    EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, 3), -1);
    EXPECT_EQ(hint_shown, 0);
    EXPECT_EQ(hint_context, 1);
    EXPECT_EQ(yellow_in_list(), base);
    EXPECT_TRUE(frame_copy() == before);
    hint_context = 0;
}

TEST_F(NumberList, MissingArrowIconIsReportedAndTheListStillWorks) {
    ASSERT_EQ(plat::file_delete(kListDownIcon), 0);
    list_script(std::string(kDown) + "\n" + line_click(0));
    EXPECT_EQ(pick_number_from_list(years, X1, Y1, X2, Y2, 3), 1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text1, "Nemozem otvorit subor ikony:");
    EXPECT_EQ(boxes[0].text2, kListDownIcon);
    EXPECT_EQ(boxes[0].seconds, 2);
}

}  // namespace
