// The one-line edit fields, run headless: every case types its keys into a
// real field loop and reads back the result and the caller's buffer.
#include "platform/keys.h"
#include "ui/edit_field.h"
#include "widget_test_support.h"

using namespace widget_test;

namespace {

// One row of a case table. The last three members have defaults, so a row names them only when it
// departs from plain editing; as they are filled by position, a row that sets shift must spell out
// clear_mode and filter too.
struct FieldCase {
    const char* what;
    const char* text;  // the caller's buffer
    // Number of places in the field. An accepted text comes back exactly this long: with 4 places
    // "abcdefgh" returns as "abcd", and "ab" is padded with blanks.
    int len;
    // With 0 the first typed character blanks the old text, unless a cursor key, Home included,
    // came before it; with 1 typing overwrites place by place. So 7 typed into "12" gives "7 " or
    // "72".
    int keep;          // edit_keep_text
    const char* keys;  // the input script
    // How the field was left: 1 for Enter, 2 for Tab, 3 for Shift-Tab or Ctrl-O, -1 for Esc or the
    // right mouse button. Only -1 leaves the caller's buffer as it was.
    int result;
    const char* buffer;  // the buffer afterwards
    // 'M' opens the field blank even when keep is 1; 'N' shows the caller's text.
    char clear_mode = 'N';
    char filter = 'Z';
    int shift = 0;  // shift state held through the field
};

class EditField : public WidgetTest {
protected:
    // The script has to be in place before the call, because the field loop returns only when a
    // key or button from it ends the field. The edited text comes back through buffer, and the
    // return value is the way the field was left.
    int run_text(const FieldCase& c, std::string& buffer) {
        script(c.keys);
        // The side of the Shift key matters for Del: left Shift-Del blanks the whole field, while
        // Del with the right Shift held takes one letter, "abcd" becoming "acd " from the second
        // place.
        if (c.shift) plat::set_shift_state(c.shift);
        edit_keep_text = static_cast<std::int16_t>(c.keep);
        buffer = c.text;
        return edit_text_field(100, 100, buffer, static_cast<std::int16_t>(c.len), gfx::SMALL_FONT, 4, 0, 15,
                               c.clear_mode, c.filter);
    }
    // The number field takes no clear mode or filter, and no shift state is set here, so those
    // three members of a case have no effect on it.
    int run_number(const FieldCase& c, std::string& buffer) {
        script(c.keys);
        edit_keep_text = static_cast<std::int16_t>(c.keep);
        buffer = c.text;
        return edit_number_field(100, 100, buffer, static_cast<std::int16_t>(c.len), gfx::SMALL_FONT, 4, 0, 15);
    }
};

TEST_F(EditField, TextFieldKeys) {
    // Places count from 0. In the insert case Right moves to place 1, x pushes "bcd" along and the
    // d falls off the end, giving "axbc". Typing at the last place does not move on, so "xyz" in
    // two places puts x in place 0, then y and z both in place 1: "xz".
    const FieldCase cases[] = {
        {"first digit blanks the field", "12", 2, 0, "text 7\nkey enter", 1, "7 "},
        {"a cursor key first keeps the text", "12", 2, 0, "key right\ntext 7\nkey enter", 1, "17"},
        {"keeping the text overwrites", "12", 2, 1, "text 7\nkey enter", 1, "72"},
        {"Home marks the field edited too", "12", 2, 0, "key home\ntext 7\nkey enter", 1, "72"},
        {"other extended keys do nothing", "12", 2, 0, "key f1\ntext 7\nkey enter", 1, "7 "},
        {"insert mode pushes the rest right", "abcd", 4, 1, "key right\nkey ins\ntext x\nkey enter", 1, "axbc"},
        {"Ins twice is overwrite again", "abcd", 4, 1, "key ins\nkey ins\ntext x\nkey enter", 1, "xbcd"},
        {"left Shift-Del blanks all, cursor home", "abcd", 4, 1, "key right\nkey shift-del\ntext x\nkey enter", 1, "x   "},
        {"Del takes the letter under the cursor", "abcd", 4, 1, "key right\nkey del\nkey enter", 1, "acd "},
        {"Del on the last place does nothing", "abcd", 4, 1, "key end\nkey del\nkey enter", 1, "abcd"},
        {"Del on the last place but one", "abcd", 4, 1, "key end\nkey left\nkey del\nkey enter", 1, "abd "},
        {"Backspace takes the letter before", "abcd", 4, 1, "key end\nkey backspace\ntext x\nkey enter", 1, "abx "},
        {"Backspace in the middle takes the letter before the cursor", "abcd", 4, 1,
         "key home\nkey right\nkey right\nkey backspace\nkey enter", 1, "acd "},
        {"Backspace at the start does nothing", "abcd", 4, 1, "key backspace\nkey enter", 1, "abcd"},
        {"End after the last letter", "ab  ", 4, 1, "key end\ntext x\nkey enter", 1, "abx "},
        {"End on a full field: the last place", "abcd", 4, 1, "key end\ntext x\nkey enter", 1, "abcx"},
        {"End on blanks: the first place", "    ", 4, 1, "key end\ntext x\nkey enter", 1, "x   "},
        {"Home", "abcd", 4, 1, "key right\nkey right\nkey home\ntext x\nkey enter", 1, "xbcd"},
        {"Left stops at the first place", "abcd", 4, 1, "key left\ntext x\nkey enter", 1, "xbcd"},
        {"Right stops at the last place", "abcd", 4, 1, "key right\nkey right\nkey right\nkey right\nkey right\ntext xy\nkey enter", 1, "abcy"},
        {"typing past the end overwrites the last place", "ab", 2, 1, "text xyz\nkey enter", 1, "xz"},
        {"a whole word typed at once arrives in order", "    ", 4, 1, "text Novk\nkey enter", 1, "Novk"},
        {"Esc leaves the buffer", "abcd", 4, 1, "text zz\nkey esc", -1, "abcd"},
        {"the right button leaves the buffer", "abcd", 4, 1, "text zz\nrclick 10 10", -1, "abcd"},
        {"Tab stores", "abcd", 4, 1, "text q\nkey tab", 2, "qbcd"},
        {"Shift-Tab stores", "abcd", 4, 1, "text q\nkey shift-tab", 3, "qbcd"},
        {"Ctrl-O counts as Shift-Tab", "abcd", 4, 1, "key ctrl-o", 3, "abcd"},
        {"Alt-] is not Esc", "abcd", 4, 1, "key 0x1B00\nkey enter", 1, "abcd"},
        {"a longer text is cut to the field", "abcdefgh", 4, 1, "key enter", 1, "abcd"},
        {"a shorter text is padded", "ab", 4, 1, "key end\ntext x\nkey enter", 1, "abx "},
        {"clear mode M starts empty", "abcd", 4, 1, "key enter", 1, "    ", 'M'},
        {"filter C takes digits and blanks", "abcdef", 6, 1, "text a-.5 6\nkey enter", 1, "5 6   ", 'M', 'C'},
        {"right Shift-Del is plain Del", "abcd", 4, 1, "key right\nkey del\nkey enter", 1, "acd ", 'N', 'Z',
         plat::shift::kRightShift},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string buffer;
        EXPECT_EQ(run_text(c, buffer), c.result);
        // Checked for the cancelled cases too: there the typed "zz" must not show up in the
        // caller's buffer.
        EXPECT_EQ(buffer, c.buffer);
        // Every case brings its own script, so the backend is stopped before the next one is set.
        plat::stop_backend();
    }
}

TEST_F(EditField, NumberFieldKeys) {
    // Enter in the hours only moves to the minutes, and a second Enter accepts. Typing can make
    // the first one needless: in "12:30" the digits 08 fill places 0 and 1, the cursor skips the
    // colon to place 3, and one Enter ends the field. In six places "12" leaves the cursor at
    // place 2, still in the hours, so Enter is needed before the 5 goes to place 4: "12 :5 ".
    const FieldCase cases[] = {
        {"first digit blanks all but the separator, skips it", "12:30", 5, 0, "text 08\nkey enter", 1, "08:  "},
        {"Enter in the hours moves to the minutes", "12:30", 5, 1, "key enter\ntext 45\nkey enter", 1, "12:45"},
        {"Up goes back to the hours", "12:30", 5, 1, "key down\nkey up\ntext 9\nkey enter\nkey enter", 1, "92:30"},
        {"Down only from the hours", "12:30", 5, 1, "key down\nkey right\nkey down\ntext 7\nkey enter", 1, "12:37"},
        {"Left skips the separator", "12:30", 5, 1, "key down\nkey left\ntext 5\nkey enter", 1, "15:30"},
        {"Right skips the separator", "12:30", 5, 1, "key right\nkey right\ntext 4\nkey enter", 1, "12:40"},
        {"Right stops at the last place", "12:30", 5, 1, "key right\nkey right\nkey right\nkey right\nkey right\ntext 9\nkey enter", 1, "12:39"},
        {"a colon jumps to the minutes", "12:30", 5, 1, "text :7\nkey enter", 1, "12:70"},
        {"a point jumps the same way", " 1.50", 5, 1, "text .2\nkey enter", 1, " 1.20"},
        {"letters are ignored and edit nothing", "12:30", 5, 0, "text a5\nkey down\nkey enter", 1, "5 :  "},
        {"minus and blank are typed", " 8:30", 5, 0, "text -1\nkey enter", 1, "-1:  "},
        {"six places", "  8:30", 6, 0, "text 12\nkey enter\ntext 5\nkey enter", 1, "12 :5 "},
        {"seven places of a balance", "   1:30", 7, 0, "text -12\nkey enter\ntext 05\nkey enter", 1, "-12 :05"},
        {"Esc leaves the buffer", "12:30", 5, 1, "text 99\nkey esc", -1, "12:30"},
        {"the right button leaves the buffer", "12:30", 5, 1, "text 99\nrclick 10 10", -1, "12:30"},
        {"Tab stores, in the hours too", "12:30", 5, 1, "text 3\nkey tab", 2, "32:30"},
        {"Shift-Tab stores", "12:30", 5, 1, "key shift-tab", 3, "12:30"},
        // Texts the callers should not pass still stay inside the field.
        {"no separator: the cursor stops at 0, Enter accepts", "1234", 4, 1, "key right\nkey left\nkey left\ntext 9\nkey enter", 1, "9234"},
        {"no separator: Up and Down stay in range", "1234", 4, 1, "key down\nkey up\ntext 7\nkey enter", 1, "7234"},
        {"separator last: typing stops before it", "12:", 3, 1, "text 999\nkey tab", 2, "99:"},
        {"separator first: never typed over", ":12", 3, 1, "text 5\nkey left\nkey left\ntext 7\nkey enter", 1, ":72"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string buffer;
        EXPECT_EQ(run_number(c, buffer), c.result);
        EXPECT_EQ(buffer, c.buffer);
        plat::stop_backend();
    }
}

TEST_F(EditField, KeysOfTheFieldAreTheFieldsAlone) {
    // A key left pending by the screen (such as the Enter that opened the
    // field) is not typed into it, and nothing typed into the field is left
    // for the screen.
    last_key = plat::key::kEnter;
    // The 5 leaves the cursor in the hours, so the first Enter moves to the minutes and the second
    // accepts.
    script("text 5\nkey enter\nkey enter");
    std::string buffer = "12:30";
    // Without this the 5 would blank the other digits and the result would be "5 :  ", not
    // "52:30".
    edit_keep_text = 1;
    EXPECT_EQ(edit_number_field(100, 100, buffer, 5, gfx::SMALL_FONT, 4, 0, 15), 1);
    EXPECT_EQ(buffer, "52:30");  // the old Enter would have put the 5 into the minutes
    EXPECT_EQ(last_key, 0);
}

TEST_F(EditField, StripAndCursorOnTheScreen) {
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    // The expected places are measured in the field's own font, so the style must be set before
    // these calls.
    const int th = gfx::text_height("A");
    // The strip is as wide as one E for each of the four places, whatever letters the text holds.
    const int fw = gfx::text_width("EEEE");
    // The bottom row of the strip, which is also the row of the cursor. A text height of 9, for
    // example, gives 100 + 9 + 3 - 1 = 111.
    const int yu = 100 + th + th / 3 - 1;
    const int wa = gfx::text_width("a"), wb = gfx::text_width("b");
    // A colour that is neither the field's foreground 0 nor its background 15, so that the check
    // after the field shows whether it was given back.
    gfx::set_color(9);
    const auto before = frame_copy();
    // The picture is taken between Right and Enter, while the cursor stands under the b; once the
    // field returns, the cursor is gone from the live screen.
    script("key right\nsnap cursor\nkey enter");
    std::string buffer = "ab  ";
    EXPECT_EQ(edit_text_field(100, 100, buffer, 4, gfx::SMALL_FONT, 4, 0, 15, 'N', 'Z'), 1);
    auto s = snapshot("cursor");
    // The strip is the background colour from x - 1 to x + fw - 1, y to yu.
    EXPECT_EQ(s.at(99, 100), 15);
    EXPECT_EQ(s.at(100 + fw - 1, yu), 15);
    // The next three checks look one pixel outside the strip, to the left, to the right and below,
    // where the screen must be untouched.
    EXPECT_EQ(s.at(98, 100), before[100 * gfx::kWidth + 98]);
    EXPECT_EQ(s.at(100 + fw, 100), before[100 * gfx::kWidth + 100 + fw]);
    EXPECT_EQ(s.at(100, yu + 1), before[(yu + 1) * gfx::kWidth + 100]);
    // The cursor: under the b, one pixel shorter than the letter.
    for (int x = 99; x <= 100 + fw - 1; ++x) {
        // With letters 6 pixels wide, for example, the cursor runs from x = 106 to 110, five
        // pixels.
        const bool under_b = x >= 100 + wa && x <= 100 + wa + wb - 2;
        EXPECT_EQ(s.at(x, yu), under_b ? 0 : 15) << x;
    }
    // The text itself is written in the foreground colour inside the strip.
    int ink = 0;
    // The cursor's row is left out, since its pixels have colour 0 too and would count as ink.
    for (int y = 100; y < yu; ++y)
        for (int x = 100; x < 100 + wa + wb; ++x) ink += s.at(x, y) == 0;
    EXPECT_GT(ink, 0);
    // Leaving removes the cursor, gives back the caller's colour and keeps
    // the field's text style.
    for (int x = 99; x <= 100 + fw; ++x) EXPECT_EQ(gfx::get_pixel(x, yu), 15) << x;
    EXPECT_EQ(gfx::get_color(), 9);
    EXPECT_EQ(gfx::get_text_settings().font, gfx::SMALL_FONT);
    EXPECT_EQ(gfx::get_text_settings().horiz, gfx::LEFT_TEXT);
    EXPECT_EQ(gfx::get_text_settings().vert, gfx::TOP_TEXT);
}

TEST_F(EditField, ClockRunsWhileTheFieldIsOpen) {
    // Colour 5 marks the place of the time line; the clock paints its box in colour 7, so a change
    // at (406, 12) shows that it was drawn.
    gfx::set_fill_style(gfx::SOLID_FILL, 5);
    gfx::bar(405, 11, 465, 21);
    // Waiting more than a second makes the clock pass into a new second while the field is open,
    // which is when the time line is redrawn.
    script("wait 1100\ntext x\nkey enter");
    std::string buffer = "    ";
    // The clock writes in the small font, so a field in another font shows whether its own style
    // is set again afterwards.
    EXPECT_EQ(edit_text_field(100, 100, buffer, 4, gfx::DEFAULT_FONT, 1, 0, 15, 'N', 'Z'), 1);
    EXPECT_EQ(gfx::get_pixel(406, 12), 7);  // the time line was drawn
    EXPECT_EQ(buffer, "x   ");
    EXPECT_EQ(gfx::get_text_settings().font, gfx::DEFAULT_FONT);  // the field set its font again
}

// A minus belongs to the hours alone and the minutes are added: "-1:30" is -60 + 30 = -30, and
// "-12 :05" is -720 + 5 = -715. Blank parts count as 0, a text without a colon is all hours, and
// "1 2:30" takes only the 1 before the blank, 60 + 30 = 90. "999:99" gives 60039, more than a
// signed 16-bit number holds.
TEST(TypedMinutes, HoursTimesSixtyPlusMinutesWithoutRangeCheck) {
    const struct {
        const char* text;
        int minutes;
    } cases[] = {
        {" 8:30", 510}, {"08:30", 510}, {"-1:30", -30}, {"12:  ", 720}, {"  :30", 30}, {" 0: 0", 0},
        {"25:75", 1575}, {"999:99", 60039}, {"   8", 480}, {"", 0}, {"-12 :05", -715}, {"1 2:30", 90},
    };
    for (const auto& c : cases) EXPECT_EQ(typed_minutes(c.text), c.minutes) << c.text;
}

}  // namespace
