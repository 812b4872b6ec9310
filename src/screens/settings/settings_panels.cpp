// The individual settings panels, their field editor and the fund-type
// pop-up.
//
// [SECTION] shared helpers of both settings editors
// [SECTION] large panel
// [SECTION] compact panel
// [SECTION] field editor
// [SECTION] fund-type pop-up
#include "screens/settings/settings_panels.h"

#include <cstdio>
#include <limits>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "settings/idsety.h"
#include "screens/settings/settings_panels_widgets.h"
#include "settings/settings_record.h"
#include "ui/box_text.h"
#include "ui/edit_field.h"
#include "ui/frame.h"
#include "ui/poll.h"
#include "ui/rect.h"
#include "ui/save_area.h"
#include "ui/shared_drawing.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

// ---------------------------------------------------------------------------
// [SECTION] shared helpers of both settings editors
// ---------------------------------------------------------------------------

std::int16_t parse_field_int(const std::string& text) {
    // Leading blanks are skipped because settings_time_text pads with blanks: the minutes of " 8:
    // 5" arrive here as " 5" and give 5. Reading stops at the first character that is not a digit,
    // and a text without digits gives 0.
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ') ++p;
    bool negative = false;
    // One sign at most is taken, and the index moves past it in the same expression. In "-+5" the
    // second sign is no digit, so the result is 0.
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
    long v = 0;
    // The cap is applied after every digit, so the next product is at most 100000 * 10 + 9 =
    // 1000009 and cannot overflow a 32-bit long, however long the text is. A capped number still
    // lies above 32767 and ends at the 16-bit limit below.
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
        v = v * 10 + (text[p++] - '0');
        if (v > 100000) v = 100000;  // far beyond what a field of a few places can hold
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int16_t>::max()) v = std::numeric_limits<std::int16_t>::max();
    if (v < std::numeric_limits<std::int16_t>::min()) v = std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(v);
}

// Reads "7:30" as 7 * 60 + 30 = 450. Without a colon the whole text counts as hours, so "8" gives
// 480. Minutes are not held to 59: "1:75" gives 135. The sum is formed in a long, where even 32767
// * 60 + 32767 fits, and is cut to 16 bits only at the end.
std::int16_t settings_typed_minutes(const std::string& text) {
    const std::size_t colon = text.find(':');
    const long h = parse_field_int(text.substr(0, colon));
    const long m = colon == std::string::npos ? 0 : parse_field_int(text.substr(colon + 1));
    long v = h * 60 + m;
    // A fund of 999:99 does not fit the record's 16 bits: it is kept at the
    // largest value rather than wrapping round to a negative fund.
    if (v > std::numeric_limits<std::int16_t>::max()) v = std::numeric_limits<std::int16_t>::max();
    if (v < std::numeric_limits<std::int16_t>::min()) v = std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(v);
}

// Both parts are padded with blanks, not zeros: 485 with an hour width of 2 gives " 8: 5". The
// width is a minimum, so larger hours lengthen the text: 6000 gives "100: 0", six characters
// instead of five. run_time_field tests for this before it opens the field.
std::string settings_time_text(int minutes, int hour_width) {
    char buf[32];
    if (minutes >= 0) {
        std::snprintf(buf, sizeof buf, "%*d:%2d", hour_width, minutes / 60, minutes % 60);
    } else {
        // One minus sign before the hours, both parts as absolute values, so
        // that -30 reads "-0:30" and not " 0:-30".
        char hours[16];
        // The minus applies before the division, so -90 gives the hours "-1" and the minutes 30.
        // The sign is written as text because hours of zero would lose it as a number.
        std::snprintf(hours, sizeof hours, "-%d", -minutes / 60);
        std::snprintf(buf, sizeof buf, "%*s:%2d", hour_width, hours, -minutes % 60);
    }
    return buf;
}

// Walks the ring 5, 10, 15, 30 and back to 5. A step outside the ring, such as 0 or 20, joins it
// at 5, so one call turns any stored value into a valid step.
std::int16_t next_step_up(std::int16_t step) {
    switch (step) {
        case 5: return 10;
        case 10: return 15;
        case 15: return 30;
        default: return 5;
    }
}

// The same ring in the other direction: 5 goes round to 30, and a step outside the ring becomes 5.
std::int16_t next_step_down(std::int16_t step) {
    switch (step) {
        case 30: return 15;
        case 15: return 10;
        case 10: return 5;
        case 5: return 30;
        default: return 5;
    }
}

namespace settings_widgets {

void whole_screen() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, true); }

// Takes the font before the size, while draw_text_styled takes the size before the font. Both are
// plain integers, so the compiler does not notice a swap.
void text_at(int x, int y, int colour, int font, int size, const std::string& text) {
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    draw_text_styled(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(colour),
                     static_cast<std::int16_t>(size), static_cast<std::int16_t>(font), text);
}

// Draws a sunken box and, if there is any, its text at the given offset from the top left corner.
// An empty text draws the bare box, which run_time_field uses to clear a field before typing
// starts.
void value_box(const Box& b, int colour, const std::string& text, int text_dx, int text_dy, int text_colour) {
    whole_screen();
    // No outlines: they would cover the one-pixel bevel that makes the box
    // look sunken.
    const std::int16_t outer = frame_outer_outline, inner = frame_inner_outline;
    frame_outer_outline = frame_inner_outline = 0;
    draw_frame(static_cast<std::int16_t>(b.x1), static_cast<std::int16_t>(b.y1), static_cast<std::int16_t>(b.x2),
               static_cast<std::int16_t>(b.y2), 1, 15, 8, gfx::SOLID_FILL, static_cast<std::int16_t>(colour), kPressed);
    // The outline colours are shared by all frames, so they are put back before the early return
    // for an empty text; otherwise later frames would lose their outlines.
    frame_outer_outline = outer;
    frame_inner_outline = inner;
    if (text.empty()) return;
    gfx::set_color(text_colour);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    // A value longer than its box (delivered data) is cut at the box's edge.
    out_text_in_box(b.x1 + text_dx, b.y1 + text_dy, text, b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1);
}

// Anything but 'A', a zero byte included, reads as no. The blank after "NE" makes both texts three
// characters long.
std::string yes_no_text(char v) { return v == 'A' ? "ANO" : "NE "; }

// A value flagged 'A' stands out with fill 14; with any other flag the box has fill 7, the colour
// of the panel itself.
int flag_colour(char flag) { return flag == 'A' ? 14 : 7; }

std::string step_text(int step) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", step);
    return buf;
}

// The input is cleared after the wait, so what was recorded before or during it is not taken for a
// new click or key.
void pause_and_clear_input(int ms) {
    plat::delay_ms(ms);
    mouse_buttons = 0;
    last_key = 0;
}

// Runs until Tab, Shift+Tab, Enter or Esc and returns the matching field code. The up and down
// keys call on_key, which changes the caller's value at once; text is then called again to show
// the result. Esc therefore only leaves the field and does not bring back the earlier value.
std::int16_t run_choice_field(const Box& box, int dx, int dy, const std::function<std::string()>& text,
                              const std::function<void(std::uint16_t key)>& on_key) {
    hide_mouse();
    value_box(box, 15, text(), dx, dy, 0);
    show_mouse();
    last_key = 0;
    for (;;) {
        // The clock stands still while a choice field is open.
        poll_events();
        // The key is copied and cleared in each pass, so that one key press is handled once.
        const std::uint16_t key = last_key;
        last_key = 0;
        mouse_buttons = 0;  // the mouse does nothing here
        if (key == 0) continue;
        if (key == plat::key::kUp || key == plat::key::kDown) {
            on_key(key);
            hide_mouse();
            value_box(box, 15, text(), dx, dy, 0);
            show_mouse();
            continue;
        }
        if (key == plat::key::kTab) return kFieldTab;
        if (key == plat::key::kShiftTab) return kFieldShiftTab;
        if (key == plat::key::kEnter) return kFieldEnter;
        if (key == plat::key::kEsc) return kFieldEsc;
    }
}

// Edits a time as text. value is written only when the field is accepted and its text differs from
// the text first shown. accepted is also true for an untouched field, so a caller that needs to
// know about a change has to compare the numbers.
std::int16_t run_time_field(const Box& box, int dx, int dy, int hour_width, std::int16_t& value, bool& accepted) {
    hide_mouse();
    value_box(box, 15, "", 0, 0, 0);
    show_mouse();
    // Three places are added for the colon and two minute digits: an hour width of 2 gives 5
    // places, as in "23:59", and 3 gives 6, as in "173:20".
    const std::int16_t len = static_cast<std::int16_t>(hour_width + 3);
    std::string text = settings_time_text(value, hour_width);
    if (text.size() > static_cast<std::size_t>(len)) {
        // Hours beyond the field's places (delivered data): the field shows
        // the minutes only.
        char minutes[8];
        // The value is widened to int before the minus, so even -32768 has an absolute value here.
        // For 6000 in a field with two hour places the text becomes "  : 0".
        std::snprintf(minutes, sizeof minutes, "%2d", (value < 0 ? -value : value) % 60);
        text = std::string(static_cast<std::size_t>(hour_width), ' ') + ":" + minutes;
    }
    const std::string shown = text;
    last_key = 0;
    mouse_buttons = 0;
    const std::int16_t r = edit_number_field(static_cast<std::int16_t>(box.x1 + dx), static_cast<std::int16_t>(box.y1 + dy),
                                             text, len, gfx::SMALL_FONT, 4, 0, 15);
    // The results 1 to 3 are Enter, Tab and Shift+Tab, as mapped below, and all three accept the
    // text. Any other result counts as Esc and leaves value alone.
    accepted = r >= 1;
    // A field left as it was shown keeps its value: the text of a negative
    // time or of a value too large for the field does not read back as the
    // same number.
    if (accepted && text != shown) value = settings_typed_minutes(text);
    last_key = 0;
    mouse_buttons = 0;
    switch (r) {
        case 1: return kFieldEnter;
        case 2: return kFieldTab;
        case 3: return kFieldShiftTab;
        default: return kFieldEsc;
    }
}

}  // namespace settings_widgets

using namespace settings_widgets;

namespace {

// The range of worker indexes allowed in worker_settings, 0 to 498. The functions callable from
// outside that take an index test it before touching the record; the internal field functions rely
// on that.
bool valid_worker(std::int16_t i) { return i >= 0 && i < 499; }

// ---------------------------------------------------------------------------
// [SECTION] large panel
// ---------------------------------------------------------------------------

// The three boxes of a row of the large panel.
constexpr int kCol1 = 440, kCol2 = 490, kCol3 = 540;
// column runs from 0 to 2. Callers pass the field number less the first number of its row: field 6
// in the row of fields 5 to 7 gives column 1, the box starting at x 490.
Box row_box(int column, int y) {
    const int x = column == 0 ? kCol1 : column == 1 ? kCol2 : kCol3;
    return {x, y, x + 40, y + 15};
}

const Box kFundTypeBox{400, 117, 415, 132};
const Box kMonthFundBox{440, 117, 490, 132};
const Box kKindBox{550, 115, 570, 130};
const Box kZeroBalanceBox{520, 315, 560, 330};

// A zero kind gives an empty text, so only the grey box is drawn. Letters other than 'N' and 'R'
// are shown in black on the same grey.
void draw_kind_box(const Box& b, char kind) {
    int fill = 7, ink = 0;
    if (kind == 'N') fill = 4, ink = 14;
    if (kind == 'R') fill = 2, ink = 14;
    value_box(b, fill, kind ? std::string(1, kind) : std::string(), 5, 1, ink);
}

// The boxes of the 22 fields of the editor, in the order of the walk.
enum class Kind { Time, YesNo, Step };
// The kind selects the editor that edit_panel_field runs, and the box is used both for drawing and
// for editing.
struct PanelField {
    Kind kind;
    Box box;
};

// The field number is the key shared by time_value, choice_value, field_flag, field_text and
// apply_change. Inserting or moving a field means renumbering in all of them, and in the end of
// the walk at 22. The default branch serves field 22.
PanelField panel_field(int n) {
    switch (n) {
        case 1: return {Kind::Time, kMonthFundBox};
        case 2: case 3: case 4: return {Kind::Time, row_box(n - 2, 132)};
        case 5: case 6: case 7: return {Kind::Time, row_box(n - 5, 150)};
        case 8: case 9: case 10: return {Kind::Time, row_box(n - 8, 165)};
        case 11: return {Kind::YesNo, row_box(0, 180)};
        case 12: return {Kind::Step, row_box(0, 195)};
        case 13: return {Kind::YesNo, row_box(0, 210)};
        case 14: case 15: case 16: return {Kind::Time, row_box(n - 14, 240)};
        case 17: return {Kind::YesNo, row_box(0, 255)};
        case 18: return {Kind::Step, row_box(0, 270)};
        case 19: return {Kind::YesNo, row_box(0, 285)};
        case 20: return {Kind::YesNo, row_box(0, 300)};
        case 21: return {Kind::YesNo, row_box(0, 315)};
        default: return {Kind::YesNo, kZeroBalanceBox};
    }
}

// The value, and the flag when the field has one, of field n.
std::int16_t* time_value(settings_entry& e, int n) {
    // Gives nullptr for a field that holds no time. The cases must match the fields that
    // panel_field calls Kind::Time, since edit_panel_field uses the pointer without a test.
    switch (n) {
        case 1: return &e.month_fund;
        case 2: return &e.shift_len1;
        case 3: return &e.shift_len2;
        case 4: return &e.shift_len3;
        case 5: return &e.start_fixed1;
        case 6: return &e.start_fixed2;
        case 7: return &e.start_fixed3;
        case 8: return &e.start_flex1;
        case 9: return &e.start_flex2;
        case 10: return &e.start_flex3;
        case 14: return &e.end_fixed1;
        case 15: return &e.end_fixed2;
        case 16: return &e.end_fixed3;
        default: return nullptr;
    }
}
// The counterpart for the yes/no fields, with the same duty to agree with panel_field. The step
// fields 12 and 18 appear in neither function.
char* choice_value(settings_entry& e, int n) {
    switch (n) {
        case 11: return &e.start_now;
        case 13: return &e.arrival_overtime;
        case 17: return &e.end_now;
        case 19: return &e.departure_overtime;
        case 20: return &e.shift_work;
        case 21: return &e.allow_weekend;
        case 22: return &e.zero_balance;
        default: return nullptr;
    }
}
// nullptr means the field has no flag, as with the second and third shift lengths or the flexible
// starts. Callers test for it and draw such a box with fill 7.
char* field_flag(settings_entry& e, int n) {
    switch (n) {
        case 1: return &e.month_fund_flag;
        case 2: return &e.shift_len1_flag;
        case 5: return &e.start_fixed1_flag;
        case 6: return &e.start_fixed2_flag;
        case 7: return &e.start_fixed3_flag;
        case 11: return &e.start_now_flag;
        case 12: return &e.start_step_flag;
        case 14: return &e.end_fixed1_flag;
        case 15: return &e.end_fixed2_flag;
        case 16: return &e.end_fixed3_flag;
        case 17: return &e.end_now_flag;
        case 18: return &e.end_step_flag;
        default: return nullptr;
    }
}

int value_dx(int n) {
    const PanelField f = panel_field(n);
    return n == 1 || f.kind != Kind::Time ? 10 : 5;
}

// Tries the time, then the yes/no value; what remains are the two steps, 12 for the start and 18
// for the end. The month fund gets three hour places, the other times two.
std::string field_text(settings_entry& e, int n) {
    if (std::int16_t* t = time_value(e, n)) return settings_time_text(*t, n == 1 ? 3 : 2);
    if (char* c = choice_value(e, n)) return yes_no_text(*c);
    return step_text(n == 12 ? e.start_step : e.end_step);
}

void draw_panel_field(settings_entry& e, int n) {
    const char* flag = field_flag(e, n);
    value_box(panel_field(n).box, flag ? flag_colour(*flag) : 7, field_text(e, n), value_dx(n), 1, 0);
}

// Fill 7 is fixed because recompute_fixed_end has just set the flag to 'N'. The text is read from
// the record, so the new end must be stored before this call.
void draw_end_box(std::int16_t i, int shift) {
    settings_entry& e = worker_settings[i];
    const int n = 13 + shift;  // fields 14..16
    hide_mouse();
    value_box(panel_field(n).box, 7, field_text(e, n), value_dx(n), 1, 0);
    show_mouse();
}

// Sets the end of one shift to its start plus its length and marks it as no longer set
// individually. The references select the fields of shift 1, 2 or 3, so the rule is written once
// for all three.
void recompute_fixed_end(std::int16_t i, int shift) {
    if (!valid_worker(i)) return;
    settings_entry& e = worker_settings[i];
    std::int16_t& start = shift == 1 ? e.start_fixed1 : shift == 2 ? e.start_fixed2 : e.start_fixed3;
    std::int16_t& end = shift == 1 ? e.end_fixed1 : shift == 2 ? e.end_fixed2 : e.end_fixed3;
    const std::int16_t len = shift == 1 ? e.shift_len1 : shift == 2 ? e.shift_len2 : e.shift_len3;
    char& flag = shift == 1 ? e.end_fixed1_flag : shift == 2 ? e.end_fixed2_flag : e.end_fixed3_flag;
    if (start == end) return;  // an undefined shift stays undefined
    int v = 0;
    // For shifts 2 and 3 a start of 0 means no shift: the end becomes 0 too, and the test above
    // then leaves the pair alone on later calls. Shift 1 may really start at midnight, so its
    // length is added even then.
    if (shift == 1 || start != 0) {
        v = start + len;
        // An end past midnight is carried into the next day: a start of 1320 (22:00) with a length
        // of 480 gives 1800, stored as 360 (6:00).
        if (v >= 1440) v -= 1440;
    }
    end = static_cast<std::int16_t>(v);
    flag = 'N';
    draw_end_box(i, shift);
}

}  // namespace

// Draws only the fixed parts. The frame fills the whole area, so draw_settings_values has to come
// after it, or its boxes would be painted over.
void draw_settings_panel() {
    hide_mouse();
    whole_screen();
    draw_frame(305, 96, 590, 353, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    text_at(320, 103, 0, gfx::DEFAULT_FONT, 1, "Individualni nastaveni");
    gfx::set_color(8);
    gfx::line(307, 114, 587, 114);
    gfx::line(307, 335, 587, 335);
    text_at(320, 336, 0, gfx::SMALL_FONT, 4, "F2-z global, F4-edituj, F3-FPDx");
    static const struct {
        int y;
        const char* text;
    } labels[] = {
        {120, "Fond pr.doby      :"}, {135, "Delka smen        :"}, {150, "Zacatek pr. pevny :"},
        {165, "        pohyblivy :"}, {180, "            ihned :"}, {195, "           celych :"},
        {210, "Prichodovy nadcas :"}, {240, "Konec prac. pevny :"}, {255, "            ihned :"},
        {270, "           celych :"}, {285, "Odchodovy nadcas  :"}, {300, "Smennost          :"},
        {315, "Povol So,Ne       :"},
    };
    for (const auto& l : labels) text_at(315, l.y, 0, gfx::SMALL_FONT, 4, l.text);
    text_at(520, 120, 0, gfx::DEFAULT_FONT, 1, "Typ");
    text_at(500, 300, 0, gfx::SMALL_FONT, 4, "Nulovat SALDO");
    // These are the yes/no and step rows, each y being the row's y plus 4: row 180 gives 184. The
    // arrows stand on both sides of the first column and mark the fields changed with the up and
    // down keys. Field 22 has its own pair below because its box lies elsewhere.
    for (int y : {184, 199, 214, 259, 274, 289, 304, 319}) {
        text_at(428, y, 0, gfx::DEFAULT_FONT, 1, "\x18");
        text_at(482, y, 0, gfx::DEFAULT_FONT, 1, "\x19");
    }
    text_at(510, 319, 0, gfx::DEFAULT_FONT, 1, "\x18");
    text_at(562, 319, 0, gfx::DEFAULT_FONT, 1, "\x19");
    show_mouse();
}

// The fund type and the kind are drawn separately because they are not among the 22 numbered
// fields and the Tab walk does not reach them. The mouse is hidden once around the whole run,
// since draw_panel_field does not do it itself.
void draw_settings_values(std::int16_t i) {
    if (!valid_worker(i)) return;
    settings_entry& e = worker_settings[i];
    hide_mouse();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%1d", e.fund_type);
    value_box(kFundTypeBox, 7, buf, 5, 1, 0);
    draw_kind_box(kKindBox, e.set_kind);
    for (int n = 1; n <= 22; ++n) draw_panel_field(e, n);
    show_mouse();
}

void recompute_fixed_end_1(std::int16_t i) { recompute_fixed_end(i, 1); }
void recompute_fixed_end_2(std::int16_t i) { recompute_fixed_end(i, 2); }
void recompute_fixed_end_3(std::int16_t i) { recompute_fixed_end(i, 3); }

// ---------------------------------------------------------------------------
// [SECTION] compact panel
// ---------------------------------------------------------------------------

namespace {

// The y of each row is repeated in draw_compact_settings_values, so a row moved here must be moved
// there as well.
struct CompactRow {
    int y;
    const char* label;
};
constexpr CompactRow kCompactRows[] = {
    {135, "Fond p.doby:"}, {150, "Delka smen1:"}, {165, "          2:"}, {180, "          3:"},
    {195, "Zac.pevny 1:"}, {210, "          2:"}, {225, "          3:"}, {240, "    pohyb.1:"},
    {255, "          2:"}, {270, "          3:"}, {285, "      ihned:"}, {300, "     celych:"},
    {315, "Pri.nadcas :"}, {330, "Odch.pevny1:"}, {345, "          2:"}, {360, "          3:"},
    {375, "      ihned:"}, {390, "     celych:"}, {405, "Odch.nadcas:"}, {420, "Smennost   :"},
    {435, "Povol So.Ne :"},
};

// The box is 15 high, equal to the distance between rows, so neighbouring boxes meet at a common
// edge.
void compact_value(int y, int colour, const std::string& text) {
    value_box({560, y, 610, y + 15}, colour, text, 10, 2, 0);
}

}  // namespace

// The bar has to come before the frame: it overlaps the frame's lower part and would otherwise
// cover it.
void draw_compact_settings_panel() {
    hide_mouse();
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 1);
    gfx::bar(471, 400, 626, 461);
    draw_frame(475, 96, 625, 458, 2, 15, 8, gfx::SOLID_FILL, 7, kRaised);
    text_at(485, 103, 0, gfx::DEFAULT_FONT, 1, "Nastaveni");
    gfx::set_color(8);
    gfx::line(477, 114, 623, 114);
    gfx::set_color(0);
    for (int y : {195, 240, 330}) gfx::line(477, y, 610, y);
    text_at(485, 120, 0, gfx::SMALL_FONT, 4, "Typ");
    text_at(550, 120, 0, gfx::SMALL_FONT, 4, "NulSal");
    for (const CompactRow& r : kCompactRows) text_at(485, r.y, 0, gfx::SMALL_FONT, 4, r.label);
    show_mouse();
}

// Display only, with the fields named one by one instead of going through the field numbers of the
// large panel. A field added to the record's panels needs a line here and a label in kCompactRows.
void draw_compact_settings_values(std::int16_t i) {
    if (!valid_worker(i)) return;
    const settings_entry& e = worker_settings[i];
    hide_mouse();
    draw_kind_box({510, 118, 530, 133}, e.set_kind);
    value_box({590, 118, 620, 133}, 7, e.zero_balance == 'A' ? "Ano" : "Ne", 5, 2, 0);
    const auto t3 = [](int v) { return settings_time_text(v, 3); };
    const auto t2 = [](int v) { return settings_time_text(v, 2); };
    compact_value(135, flag_colour(e.month_fund_flag), t3(e.month_fund));
    compact_value(150, flag_colour(e.shift_len1_flag), t3(e.shift_len1));
    compact_value(165, 7, t3(e.shift_len2));
    compact_value(180, 7, t3(e.shift_len3));
    compact_value(195, flag_colour(e.start_fixed1_flag), t2(e.start_fixed1));
    compact_value(210, flag_colour(e.start_fixed2_flag), t2(e.start_fixed2));
    compact_value(225, flag_colour(e.start_fixed3_flag), t2(e.start_fixed3));
    compact_value(240, 7, t3(e.start_flex1));
    compact_value(255, 7, t3(e.start_flex2));
    compact_value(270, 7, t3(e.start_flex3));
    compact_value(285, flag_colour(e.start_now_flag), yes_no_text(e.start_now));
    compact_value(300, flag_colour(e.start_step_flag), step_text(e.start_step));
    compact_value(315, 7, yes_no_text(e.arrival_overtime));
    compact_value(330, flag_colour(e.end_fixed1_flag), t2(e.end_fixed1));
    compact_value(345, flag_colour(e.end_fixed2_flag), t2(e.end_fixed2));
    compact_value(360, flag_colour(e.end_fixed3_flag), t2(e.end_fixed3));
    compact_value(375, flag_colour(e.end_now_flag), yes_no_text(e.end_now));
    compact_value(390, flag_colour(e.end_step_flag), step_text(e.end_step));
    compact_value(405, 7, yes_no_text(e.departure_overtime));
    compact_value(420, 7, yes_no_text(e.shift_work));
    compact_value(435, 7, yes_no_text(e.allow_weekend));
    show_mouse();
}

// ---------------------------------------------------------------------------
// [SECTION] field editor
// ---------------------------------------------------------------------------

namespace {

// What a changed value of field n changes besides itself.
void apply_change(std::int16_t i, int n) {
    // Called after the new value is in the record, because the recalculated ends read it from
    // there. The step fields do not come through here; edit_panel_field sets their flag itself.
    // Fields that fall to the default have no flag and only mark the settings as changed.
    settings_entry& e = worker_settings[i];
    screen_ctx.settings_changed = 'U';
    const auto ends_unflagged = [&] { e.end_fixed1_flag = e.end_fixed2_flag = e.end_fixed3_flag = 'N'; };
    switch (n) {
        case 1: e.month_fund_flag = 'A'; break;
        // The end flags are reset before the recalculation because that returns early when start
        // and end are equal; the flags become 'N' in that case too.
        case 2: e.shift_len1_flag = 'A'; ends_unflagged(); recompute_fixed_end_1(i); break;
        case 3: ends_unflagged(); recompute_fixed_end_2(i); break;
        case 4: ends_unflagged(); recompute_fixed_end_3(i); break;
        case 5: e.start_fixed1_flag = 'A'; recompute_fixed_end_1(i); break;
        case 6: e.start_fixed2_flag = 'A'; recompute_fixed_end_2(i); break;
        case 7: e.start_fixed3_flag = 'A'; recompute_fixed_end_3(i); break;
        case 11: e.start_now_flag = 'A'; break;
        case 14: e.end_fixed1_flag = 'A'; break;
        case 15: e.end_fixed2_flag = 'A'; break;
        case 16: e.end_fixed3_flag = 'A'; break;
        case 17: e.end_now_flag = 'A'; break;
        default: break;
    }
}

// The global step of the current centre that a worker's step is compared with.
const settings_entry* centre_global() {
    // Centres are numbered from 1 and the array from 0, so centre 1 uses entry 0. A number outside
    // 1 to kCentres gives nullptr, which the caller has to test.
    if (current_centre < 1 || current_centre > kCentres) return nullptr;
    return &centre_settings[current_centre - 1];
}

// Edits one field and returns the code of the key that ended it, which the walk uses to choose the
// next field. A time is stored once, on leaving the field; yes/no values and steps are stored at
// each up or down key.
std::int16_t edit_panel_field(std::int16_t i, int n) {
    settings_entry& e = worker_settings[i];
    const PanelField f = panel_field(n);
    if (f.kind == Kind::Time) {
        std::int16_t& v = *time_value(e, n);
        // Typing goes into a copy, so Esc leaves the record as it was and the old value is still
        // there to compare with. Retyping the same time does not count as a change.
        std::int16_t typed = v;
        bool accepted = false;
        const std::int16_t r = run_time_field(f.box, n == 1 ? 10 : 5, 2, n == 1 ? 3 : 2, typed, accepted);
        const bool changed = accepted && typed != v;
        if (changed) v = typed;
        // An unchanged box shows its flag again, so that passing through a
        // value set individually does not make it look taken from the centre.
        const char* flag = field_flag(e, n);
        hide_mouse();
        // The flag is not set until apply_change runs below, so a changed value is given fill 14
        // directly. That includes fields without a flag, which return to fill 7 at the next full
        // drawing.
        value_box(f.box, changed ? 14 : (flag ? flag_colour(*flag) : 7), field_text(e, n), value_dx(n), 1, 0);
        show_mouse();
        if (changed) apply_change(i, n);
        return r;
    }
    if (f.kind == Kind::YesNo) {
        char& v = *choice_value(e, n);
        const std::int16_t r = run_choice_field(
            f.box, 10, 1, [&] { return yes_no_text(v); },
            [&](std::uint16_t) {
                // v refers to the record itself, so the text shown next already has the new value.
                // A value that is neither 'A' nor 'N' becomes 'A' first.
                v = v == 'A' ? 'N' : 'A';
                apply_change(i, n);
            });
        const char* flag = field_flag(e, n);
        hide_mouse();
        value_box(f.box, flag ? flag_colour(*flag) : 7, field_text(e, n), 10, 1, 0);
        show_mouse();
        return r;
    }
    std::int16_t& step = n == 12 ? e.start_step : e.end_step;
    char& flag = n == 12 ? e.start_step_flag : e.end_step_flag;
    const std::int16_t r = run_choice_field(
        f.box, 10, 1, [&] { return step_text(step); },
        [&](std::uint16_t) {
            step = next_step_up(step);
            const settings_entry* g = centre_global();
            // Without a valid centre the step is compared with 0, which next_step_up does not
            // return, so the flag becomes 'A'.
            const std::int16_t global_step = g ? (n == 12 ? g->start_step : g->end_step) : 0;
            // With a centre step of 15, going from 10 to 15 sets 'N' and going on to 30 sets 'A':
            // a step equal to the centre's does not count as individual.
            flag = step == global_step ? 'N' : 'A';
            screen_ctx.settings_changed = 'U';
        });
    hide_mouse();
    value_box(f.box, flag_colour(flag), field_text(e, n), 10, 1, 0);
    show_mouse();
    return r;
}

}  // namespace

// Walks the fields from 1 to 22. Enter and Tab go forward, Shift+Tab goes back, and the walk ends
// on Esc or on stepping past either end. Values accepted on the way are already in
// worker_settings, so Esc does not undo them.
void edit_individual_settings(std::int16_t i) {
    if (data_source > 0 && month_scope == 0) return;
    if (!valid_worker(i)) return;
    edit_keep_text = 0;
    int n = 1;
    for (;;) {
        const std::int16_t r = edit_panel_field(i, n);
        if (r == kFieldEsc) break;
        if (r == kFieldShiftTab) {
            if (n == 1) break;
            --n;
        } else {
            if (n == 22) break;
            ++n;
        }
    }
    // Clears the key that ended the walk, so that the caller's loop does not act on it again.
    mouse_buttons = 0;
    last_key = 0;
}

// ---------------------------------------------------------------------------
// [SECTION] fund-type pop-up
// ---------------------------------------------------------------------------

std::int16_t settings_widgets::run_fund_type_popup() {
    SavedArea under;
    // If the area under the pop-up cannot be saved, nothing is drawn and 0 is returned, the same
    // result as leaving without a choice.
    if (!save_area(400, 140, 440, 215, under)) return 0;
    hide_mouse();
    whole_screen();
    const std::int16_t inner = frame_inner_outline;
    frame_inner_outline = 0;
    draw_frame(400, 140, 440, 215, 1, 15, 8, gfx::SOLID_FILL, 15, kPressed);
    frame_inner_outline = inner;
    // Five rows of 15 fill the height from 140 to 215. The click calculation below uses the same
    // 140 and 15.
    for (int k = 0; k < 5; ++k) text_at(405, 140 + 15 * k, 0, gfx::SMALL_FONT, 4, "FPD-" + std::to_string(k + 1));
    show_mouse();
    std::int16_t chosen = 0;
    for (;;) {
        // The clock stands still while the pop-up is open.
        poll_events();
        // The area leaves out the border, which keeps the result between 1 and 5: y 141 gives 1 /
        // 15 + 1 = 1 and y 214 gives 74 / 15 + 1 = 5, while y 215 would give 6.
        if (left_click_in({401, 141, 439, 214})) {
            chosen = static_cast<std::int16_t>((mouse_y - 140) / 15 + 1);
            mouse_buttons = 0;
            last_key = 0;
            break;
        }
        // Leaving this way keeps chosen at 0.
        if (mouse_buttons == 2 || last_key == plat::key::kEsc) {
            pause_and_clear_input(200);
            break;
        }
        // Other keys are dropped here, so none is left waiting for the caller when the pop-up
        // closes.
        last_key = 0;
    }
    hide_mouse();
    restore_area(under);
    show_mouse();
    return chosen;
}

// Leaves the record alone when the pop-up returns 0. Any chosen type marks the settings as
// changed, even the one already set. The type box is not redrawn here; the new number appears with
// the next draw_settings_values.
void choose_fund_type(std::int16_t i) {
    if (!valid_worker(i)) return;
    const std::int16_t type = run_fund_type_popup();
    if (type == 0) return;
    worker_settings[i].fund_type = type;
    screen_ctx.settings_changed = 'U';
}
