// The ERROR box, the OZNAM notice box and the yes/no question, run headless
// on scripted input with the virtual clock.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/keys.h"
#include "ui/messages.h"
#include "ui/poll.h"
#include "widget_test_support.h"

using namespace widget_test;

namespace {

class ErrorBox : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        draw_error_boxes();
    }
    void set_texts(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& f) {
        err_text1 = t1, err_text2 = t2, err_text3 = t3, err_func = f;
    }
};

// ---- ERROR box ----

struct BoxWidthCase {
    const char* what;
    int text1, text2, text3, func;  // lengths of the four lines
    int right;                      // the box's right edge
};

TEST_F(ErrorBox, WidthFollowsTheLongestLineAndStopsAtTheScreenEdge) {
    const BoxWidthCase cases[] = {
        {"40 characters in the first line", 40, 10, 3, 8, 420},
        {"the heading is the longest", 5, 5, 5, 12, 252},
        {"the third line is the longest", 1, 2, 30, 2, 360},
        {"short texts", 2, 1, 1, 3, 198},
        {"a line too long for the screen", 150, 1, 1, 1, 639},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_screen();
        const auto before = frame_copy();
        set_texts(std::string(c.text1, 'x'), std::string(c.text2, 'y'), std::string(c.text3, 'z'), std::string(c.func, 'f'));
        script("snap open\nkey x");
        show_error_box(kHourglassIcon, 0);
        auto s = snapshot("open");
        EXPECT_EQ(s.at(150, 150), 0);          // black outer outline
        EXPECT_EQ(s.at(c.right, 250), 0);
        EXPECT_EQ(s.at(c.right, 200), 0);
        EXPECT_EQ(s.at(170, 151), 15);          // raised: light top edge...
        EXPECT_EQ(s.at(c.right - 1, 200), 15);  // ...and right edge
        EXPECT_EQ(s.at(170, 249), 8);           // dark bottom and left edges
        EXPECT_EQ(s.at(151, 200), 8);
        EXPECT_EQ(s.at(c.right - 4, 246), 12);  // light red face
        EXPECT_EQ(s.at(149, 200), before[200 * gfx::kWidth + 149]);
        EXPECT_EQ(s.at(170, 251), before[251 * gfx::kWidth + 170]);
        if (c.right < 639) { EXPECT_EQ(s.at(c.right + 1, 200), before[200 * gfx::kWidth + c.right + 1]); }
        // Whatever the font makes of the lines, nothing is written past the box.
        for (int y = 150; y <= 250; ++y)
            for (int x = c.right + 1; x < gfx::kWidth; ++x)
                ASSERT_EQ(s.at(x, y), before[y * gfx::kWidth + x]) << x << "," << y;
        // The hourglass at (160,156): its rim black, its inside in its colour.
        EXPECT_EQ(s.at(160, 156), 0);
        EXPECT_EQ(s.at(163, 160), kHourglassColour);
        // Closing puts the screen back as it was.
        EXPECT_TRUE(frame_copy() == before);
    }
}

TEST_F(ErrorBox, ShowsItsTextsInYellowOnTheBox) {
    set_texts("Nemozem otvorit subor ikony:", "ico\\x.ico", "Za 2 sekundy pokracujem !", "bottom()");
    script("snap open\nkey x");
    show_error_box(kHourglassIcon, 0);
    auto s = snapshot("open");
    // Each text line (and the title) leaves yellow pixels in its band.
    const int bands[][2] = {{160, 184}, {185, 199}, {200, 214}, {215, 229}, {230, 246}};
    for (const auto& b : bands) {
        int yellow = 0;
        for (int y = b[0]; y <= b[1]; ++y)
            for (int x = 170; x < 320; ++x) yellow += s.at(x, y) == 14;
        EXPECT_GT(yellow, 0) << "band " << b[0];
    }
}

TEST_F(ErrorBox, KeyClosesItWithoutReachingLastKey) {
    last_key = plat::key_of_char('b');
    script("snap open\nkey x\nwait 1000");
    const auto before = frame_copy();
    show_error_box(kHourglassIcon, 0);
    EXPECT_EQ(snapshot("open").at(300, 246), 12);
    EXPECT_TRUE(frame_copy() == before);
    EXPECT_EQ(plat::keys_buffered(), 0);                 // the x was taken...
    EXPECT_EQ(last_key, plat::key_of_char('b'));         // ...by the box alone
}

TEST_F(ErrorBox, MouseButtonsDoNotCloseItAndTheButtonStaysForThePoll) {
    script("press 300 200\nsnap pressed\nkey x\nwait 1000");
    show_error_box(kHourglassIcon, 0);
    EXPECT_EQ(snapshot("pressed").at(300, 246), 12);  // still open while the button is held
    poll_events();
    EXPECT_EQ(mouse_buttons, 1);
    EXPECT_EQ(mouse_x, 300);
    EXPECT_EQ(mouse_y, 200);
}

TEST_F(ErrorBox, TimedFormWaitsItsSecondsAndLeavesTheKeys) {
    script("key x\nwait 1000");
    const auto before = frame_copy();
    const auto t0 = plat::clock_ms();
    show_error_box(kHourglassIcon, 2);
    EXPECT_EQ(plat::clock_ms() - t0, 2000);
    EXPECT_TRUE(frame_copy() == before);
    poll_events();
    EXPECT_EQ(last_key, plat::key_of_char('x'));  // the key waited for the next poll
}

TEST_F(ErrorBox, WithoutMemoryNothingIsShownAndNothingWaits) {
    script("key x\nwait 1000");
    const auto before = frame_copy();
    const auto t0 = plat::clock_ms();
    fail_next_area_allocations(1);
    show_error_box(kHourglassIcon, 0);
    EXPECT_TRUE(frame_copy() == before);
    EXPECT_EQ(plat::clock_ms(), t0);
    poll_events();
    EXPECT_EQ(last_key, plat::key_of_char('x'));
}

TEST_F(ErrorBox, MissingIconLeavesItsPlaceOnTheBoxAndReportsNothingMore) {
    ASSERT_EQ(plat::file_delete("ico\\piesok.ico"), 0);
    script("snap open\nkey x");
    const auto before = frame_copy();
    show_error_box(kHourglassIcon, 0);
    EXPECT_EQ(snapshot("open").at(163, 160), 12);
    EXPECT_TRUE(frame_copy() == before);
}

TEST_F(ErrorBox, ReportErrorFillsTheVariablesAndShowsTheHourglass) {
    set_error_box_observer([this](const ErrorBoxShown& b) { boxes.push_back(b); });
    report_error("CHYBA", "SUBOR", "  STLACTE LIB. KLAVESU", "f()", 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text1, "CHYBA");
    EXPECT_EQ(boxes[0].func, "f()");
    EXPECT_EQ(boxes[0].icon, kHourglassIcon);
    EXPECT_EQ(boxes[0].seconds, 2);
    EXPECT_EQ(err_text3, "  STLACTE LIB. KLAVESU");
}

// ---- where the texts of the boxes stand ----

struct TextAt {
    const char* text;
    int x, y, font, size, colour;
};

// The pixels a text sets when written alone at (x, y), left and top
// justified, on a scratch copy of the screen.
std::vector<std::pair<int, int>> pixels_of(const TextAt& t) {
    const auto saved = frame_copy();
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false);
    gfx::set_fill_style(gfx::SOLID_FILL, (t.colour + 1) & 15);
    gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
    gfx::set_color(t.colour);
    gfx::set_text_style(t.font, gfx::HORIZ_DIR, t.size);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    gfx::out_text_xy(t.x, t.y, t.text);
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < gfx::kHeight; ++y)
        for (int x = 0; x < gfx::kWidth; ++x)
            if (gfx::get_pixel(x, y) == t.colour) out.emplace_back(x, y);
    std::copy(saved.begin(), saved.end(), gfx::frame());
    return out;
}

// Every line of each box, each a different text so that two lines changing
// places show too.
TEST_F(ErrorBox, TextsStandWhereTheLayoutPutsThem) {
    constexpr int Y = 14, K = 0, S = gfx::SMALL_FONT, T = gfx::TRIPLEX_FONT;
    err_func = "FPD70";
    err_text1 = "CHYBA ZAPISU DO SOUBORU";
    err_text2 = "FONDU PRACOVNI DOBY.";
    err_text3 = "ASI MALO MISTA NA DISKU.";
    note_title = "rdprac()";
    note_text1 = "Nacitam pracovniky";
    note_text2 = "strediska";
    note_text3 = "Cakajte prosim !";
    const std::string question = "CHCETE ZAPSAT DO ARCH. ?";
    const struct {
        const char* box;
        std::vector<TextAt> texts;
    } cases[] = {
        {"error", {{"ERROR", 200, 160, T, 3, Y}, {"FPD70", 170, 185, S, 4, Y},
                   {"CHYBA ZAPISU DO SOUBORU", 170, 200, S, 4, Y}, {"FONDU PRACOVNI DOBY.", 170, 215, S, 4, Y},
                   {"ASI MALO MISTA NA DISKU.", 170, 230, S, 4, Y}}},
        {"notice", {{"OZNAM", 200, 360, T, 3, K}, {"rdprac()", 200, 385, S, 4, K},
                    {"Nacitam pracovniky", 170, 400, S, 4, K}, {"strediska", 170, 415, S, 4, K},
                    {"Cakajte prosim !", 170, 430, S, 4, K}}},
        {"question", {{"CHCETE ZAPSAT DO ARCH. ?", 250, 205, S, 4, Y}, {"ANO", 270, 229, S, 4, K},
                      {"NE", 320, 229, S, 4, K}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        fresh_screen();
        std::vector<std::uint8_t> open;
        const std::string name = c.box;
        if (name == "error") {
            script("snap open\nkey x");
            show_error_box(kHourglassIcon, 0);
            open = snapshot("open").pixels;
        } else if (name == "notice") {
            show_notice_box(kFileIcon);
            open = frame_copy();
            close_notice_box();
        } else {
            gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
            script("wait 100\nsnap open\nkey n");
            EXPECT_EQ(ask_yes_no(question), 0);
            open = snapshot("open").pixels;
        }
        ASSERT_EQ(open.size(), static_cast<size_t>(gfx::kWidth * gfx::kHeight));
        for (const TextAt& t : c.texts) {
            SCOPED_TRACE(t.text);
            const auto want = pixels_of(t);
            ASSERT_FALSE(want.empty());
            int wrong = 0;
            for (auto [x, y] : want) wrong += open[y * gfx::kWidth + x] != t.colour;
            EXPECT_EQ(wrong, 0) << "of " << want.size() << " pixels";
        }
        plat::stop_backend();
    }
}

// ---- OZNAM notice box ----

using NoticeBox = ErrorBox;

TEST_F(NoticeBox, OpensWithoutWaitingAndClosingRestoresTheScreen) {
    const auto before = frame_copy();
    note_text1 = std::string(40, 'a');
    note_text2 = "b";
    note_text3 = "";
    note_title = "rdprac()";
    const auto t0 = plat::clock_ms();
    show_notice_box(kFileIcon);
    EXPECT_EQ(plat::clock_ms(), t0);
    EXPECT_EQ(gfx::get_pixel(150, 350), 0);
    EXPECT_EQ(gfx::get_pixel(420, 450), 0);
    EXPECT_EQ(gfx::get_pixel(415, 446), 7);   // grey face
    EXPECT_EQ(gfx::get_pixel(163, 364), kFileIconColour);
    EXPECT_EQ(gfx::get_pixel(421, 400), before[400 * gfx::kWidth + 421]);
    close_notice_box();
    EXPECT_TRUE(frame_copy() == before);
    close_notice_box();  // a second close changes nothing
    EXPECT_TRUE(frame_copy() == before);
}

TEST_F(NoticeBox, SecondNoticeReplacesTheFirstAndOneCloseRestores) {
    const auto before = frame_copy();
    note_text1 = std::string(40, 'a');
    show_notice_box(kHourglassIcon);
    note_text1 = note_text2 = note_text3 = "b";
    show_notice_box(kHourglassIcon);  // 186 wide now
    EXPECT_EQ(gfx::get_pixel(186, 400), 0);
    EXPECT_EQ(gfx::get_pixel(300, 400), before[400 * gfx::kWidth + 300]);  // no trace of the first box
    close_notice_box();
    EXPECT_TRUE(frame_copy() == before);
}

TEST_F(NoticeBox, TitleDoesNotWidenTheBox) {
    const auto before = frame_copy();
    note_text1 = note_text2 = note_text3 = std::string(10, 'c');
    note_title = std::string(80, 'T');
    show_notice_box(kHourglassIcon);
    EXPECT_EQ(gfx::get_pixel(240, 400), 0);
    for (int x = 241; x < 639; x += 7) EXPECT_EQ(gfx::get_pixel(x, 390), before[390 * gfx::kWidth + x]) << x;
    close_notice_box();
}

TEST_F(NoticeBox, WithoutMemoryTheProgramEndsWithItsMessage) {
    const std::string out = path("stdout.txt");
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(9);
            std::atexit([] {
                std::fputs(gfx::graphics_open() ? "[graphics open]" : "[graphics closed]", stdout);
                std::fflush(stdout);
            });
            fail_next_area_allocations(1);
            show_notice_box(kHourglassIcon);
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "");
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Chyba2: malo mista v pamati pro SAVE_SCREEN. \n[graphics closed]");
}

// ---- yes/no question ----

using Question = ErrorBox;

struct AnswerCase {
    const char* input;  // after the question is up
    int answer;
};

TEST_F(Question, AnswersByKeysAndButtons) {
    const AnswerCase cases[] = {
        {"key A", 1},
        {"key a", 1},
        {"key N", 0},
        {"key n", 0},
        {"key esc", 2},
        {"rclick 400 300", 2},
        {"click 280 235", 1},  // ANO
        {"click 330 235", 0},  // NE
        {"click 260 227", 1},  // the buttons' corners count
        {"click 300 242", 1},
        {"click 310 227", 0},
        {"click 350 242", 0},
        {"click 305 235\nkey n", 0},  // between the buttons: nothing
        {"click 259 235\nkey a", 1},
        {"click 245 210\nkey a", 1},  // on the box, off the buttons
        {"key enter\nkey a", 1},      // Enter answers nothing
        {"key alt-a\nkey ctrl-n\nkey N", 0},
        {"key x\nkey esc", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        fresh_screen();
        const auto before = frame_copy();
        // The question polls once before it is drawn; a key typed before that
        // would be dropped, so the input waits for the box.
        script(std::string("wait 100\n") + c.input);
        EXPECT_EQ(ask_yes_no("CHCETE ZAPSAT DO ARCH. ?"), c.answer);
        EXPECT_EQ(last_key, 0);
        EXPECT_EQ(mouse_buttons, 0);
        EXPECT_TRUE(frame_copy() == before);
        plat::stop_backend();
    }
}

TEST_F(Question, BoxIsAsWideAsTheQuestionInTheCallersStyle) {
    const std::string q = "CHCETE SMAZAT ZAZNAM ?";  // 22 characters of the 8 x 8 font: 176 pixels
    gfx::set_text_style(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    const int right = 260 + 8 * static_cast<int>(q.size());
    const auto before = frame_copy();
    script("wait 100\nsnap q\nkey n");
    EXPECT_EQ(ask_yes_no(q), 0);
    auto s = snapshot("q");
    EXPECT_EQ(s.at(240, 200), 0);
    EXPECT_EQ(s.at(right, 250), 0);
    EXPECT_EQ(s.at(right + 1, 225), before[225 * gfx::kWidth + right + 1]);
    EXPECT_EQ(s.at(245, 212), 4);          // red box
    EXPECT_EQ(s.at(252, 244), 9);          // light blue strip
    EXPECT_EQ(s.at(right - 6, 244), 9);    // ...reaching W + 255
    EXPECT_EQ(s.at(262, 240), 7);          // grey buttons
    EXPECT_EQ(s.at(312, 240), 7);
    int yellow = 0;
    for (int y = 203; y < 220; ++y)
        for (int x = 250; x < right - 2; ++x) yellow += s.at(x, y) == 14;
    EXPECT_GT(yellow, 0);  // the question itself
}

TEST_F(Question, QuestionTooWideForTheScreenEndsAtItsEdge) {
    gfx::set_text_style(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    script("wait 100\nsnap q\nkey a");
    EXPECT_EQ(ask_yes_no(std::string(100, 'Q')), 1);
    auto s = snapshot("q");
    EXPECT_EQ(s.at(639, 225), 0);
    EXPECT_EQ(s.at(634, 240), 9);  // the strip reaches W + 255
    EXPECT_EQ(s.at(637, 240), 4);
}

TEST_F(Question, WaitsForTheButtonToBeReleasedFirst) {
    // The button that asked is still held over ANO: that is not an answer.
    script("press 280 235\nwait 300\nrelease\nwait 100\nkey n");
    EXPECT_EQ(ask_yes_no("CHCETE SMAZAT ZAZNAM ?"), 0);
}

TEST_F(Question, KeepsTheClockRunning) {
    script("wait 2100\nkey n");
    gfx::set_fill_style(gfx::SOLID_FILL, 5);
    gfx::bar(405, 11, 465, 21);
    EXPECT_EQ(ask_yes_no("OTAZKA ?"), 0);
    EXPECT_EQ(gfx::get_pixel(406, 12), 7);  // the time line was drawn again
}

TEST_F(Question, WithoutMemoryCountsAsNo) {
    script("wait 1000");
    const auto before = frame_copy();
    const auto t0 = plat::clock_ms();
    fail_next_area_allocations(1);
    frame_inner_outline = 1;
    EXPECT_EQ(ask_yes_no("CHCETE ZAPSAT DO ARCH. ?"), 0);
    EXPECT_TRUE(frame_copy() == before);
    EXPECT_GE(plat::clock_ms() - t0, 200);
    EXPECT_EQ(frame_inner_outline, 0);  // switched off before the memory was asked for, as when shown
}

}  // namespace
