// One-line edit fields.
//
// [SECTION] the field on the screen
// [SECTION] the loop shared by both fields
// [SECTION] text field
// [SECTION] number field
#include "ui/edit_field.h"

#include <algorithm>

#include "platform/gfx.h"
#include "platform/input.h"
#include "ui/box_text.h"
#include "ui/clock_panel.h"
#include "ui/poll.h"
#include "ui/state.h"

std::int16_t edit_keep_text = 1;

namespace {

// Scan codes of the extended keys the fields know.
enum : int {
    SCAN_SHIFT_TAB = 0x0F,
    SCAN_HOME = 0x47,
    SCAN_UP = 0x48,
    SCAN_LEFT = 0x4B,
    SCAN_RIGHT = 0x4D,
    SCAN_END = 0x4F,
    SCAN_DOWN = 0x50,
    SCAN_INS = 0x52,
    SCAN_DEL = 0x53,
};
constexpr int kLeftShift = 0x02;  // bit of the BIOS shift state

// ---------------------------------------------------------------------------
// [SECTION] the field on the screen
// ---------------------------------------------------------------------------

struct Field {
    int x, y, len, font, size, fg, bg;
    int fw = 0, th = 0, yu = 0;  // strip width, letter height, the cursor's row
    std::string text;
    int pos = 0;
    bool edited = false;

    Field(int x_, int y_, const std::string& buffer, int len_, int font_, int size_, int fg_, int bg_)
        : x(x_), y(y_), len(len_), font(font_), size(size_), fg(fg_), bg(bg_) {
        // The field always holds exactly len characters: a longer text is
        // cut, a shorter one padded, so no position is ever outside it.
        text = buffer.substr(0, static_cast<std::size_t>(len));
        text.resize(static_cast<std::size_t>(len), ' ');
        set_style();
        fw = gfx::text_width(std::string(static_cast<std::size_t>(len), 'E'));
        th = gfx::text_height("A");
        yu = y + th + th / 3 - 1;
    }

    void set_style() const {
        gfx::set_text_style(font, gfx::HORIZ_DIR, size);
        gfx::set_color(fg);
        gfx::set_fill_style(gfx::SOLID_FILL, bg);
    }

    void fill_strip() const {
        hide_mouse();
        gfx::bar(x - 1, y, x + fw - 1, yu);
        show_mouse();
    }

    void redraw() const {
        hide_mouse();
        gfx::bar(x - 1, y, x + fw - 1, yu);
        gfx::set_color(fg);
        gfx::set_text_justify(gfx::LEFT_TEXT, gfx::VCENTER_TEXT);
        // Letters wider than the "E" the strip was measured with are cut at
        // the strip's edge rather than written over the screen beside it.
        out_text_in_box(x, y + th / 2, text, x - 1, y, x + fw - 1, yu);
        show_mouse();
    }

    void draw_cursor() const {
        hide_mouse();
        gfx::set_color(bg);
        gfx::line(x - 1, yu, x + fw - 1, yu);
        gfx::set_color(fg);
        int cx = x + gfx::text_width(text.substr(0, static_cast<std::size_t>(pos)));
        int cw = gfx::text_width(text.substr(static_cast<std::size_t>(pos), 1));
        if (cw >= 2) gfx::line(cx, yu, cx + cw - 2, yu);
        show_mouse();
    }

    void redraw_with_cursor() const {
        redraw();
        draw_cursor();
    }

    void blank() { text.assign(static_cast<std::size_t>(len), ' '); }

    // Ends the field: the cursor goes, the caller's colour comes back, and an
    // accepted text goes into the buffer.
    std::int16_t finish(std::int16_t result, int old_colour, std::string& buffer) const {
        hide_mouse();
        gfx::set_color(bg);
        gfx::line(x - 1, yu, x + fw, yu);
        show_mouse();
        gfx::set_color(old_colour);
        if (result >= 1) buffer = text;
        gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
        return result;
    }
};

// ---------------------------------------------------------------------------
// [SECTION] the loop shared by both fields
// ---------------------------------------------------------------------------

struct Key {
    std::uint16_t code = 0;
    int ch() const { return code & 0xFF; }
    int scan() const { return code >> 8; }
    // Extended keys carry no character; an enhanced keyboard's grey keys
    // come with 0xE0 in its place.
    bool extended() const { return code != 0 && (ch() == 0 || (ch() == 0xE0 && scan() != 0)); }
};

// One pass: poll, clock, and the key typed into the field, if any. The key
// is taken from the input state at once, so nothing behind the field acts
// on it; the poll reads one key a pass, so none is lost.
Key next_key(const Field& f) {
    poll_events();
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
    update_clock();
    gfx::set_text_justify(gfx::LEFT_TEXT, gfx::VCENTER_TEXT);
    f.set_style();
    Key k;
    if (last_key != 0) {
        k.code = last_key;
        last_key = 0;
    }
    return k;
}

// How a key leaves the field: 2 Tab, 3 Shift-Tab (or Ctrl-O), -1 Esc; 0 when
// it does not. Enter is each field's own affair.
std::int16_t leaving(const Key& k) {
    if (k.code == 0) return 0;
    if (!k.extended()) {
        if (k.ch() == 27) return -1;
        if (k.ch() == 9) return 2;
        if (k.ch() == 15) return 3;
        return 0;
    }
    return k.scan() == SCAN_SHIFT_TAB ? 3 : 0;
}

// Opening the field: whole screen, the caller's colour noted, and no key
// left pending from before the field (such as the Enter that opened it) is
// typed into it.
int open_field() {
    gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false);
    last_key = 0;
    return gfx::get_color();
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] text field
// ---------------------------------------------------------------------------

std::int16_t edit_text_field(std::int16_t x, std::int16_t y, std::string& buffer, std::int16_t len, std::int16_t font,
                             std::int16_t size, std::int16_t fg, std::int16_t bg, std::int16_t clear_mode,
                             std::int16_t filter) {
    if (len < 1) return -1;
    const int old_colour = open_field();
    Field f(x, y, buffer, len, font, size, fg, bg);
    f.redraw();
    if (clear_mode == 'M') {
        f.fill_strip();
        f.blank();
    }
    f.draw_cursor();
    bool insert_mode = false;

    for (;;) {
        Key k = next_key(f);
        if (k.extended()) {
            // Each key of this table marks the field edited; other extended
            // keys do nothing.
            enum { NONE, CURSOR, FIELD } redraw = CURSOR;
            switch (k.scan()) {
                case SCAN_INS:
                    insert_mode = !insert_mode;
                    redraw = FIELD;
                    break;
                case SCAN_DEL:
                    if (plat::shift_state() & kLeftShift) {
                        f.blank();
                        f.pos = 0;
                    } else if (f.pos + 1 < f.len) {
                        f.text.erase(static_cast<std::size_t>(f.pos), 1);
                        f.text.push_back(' ');
                    }
                    redraw = FIELD;
                    break;
                case SCAN_HOME:
                    f.pos = 0;
                    break;
                case SCAN_END: {
                    // After the last letter; onto it when it fills the last place.
                    std::size_t last = f.text.find_last_not_of(' ');
                    if (last == std::string::npos)
                        f.pos = 0;
                    else
                        f.pos = std::min(static_cast<int>(last) + 1, f.len - 1);
                    break;
                }
                case SCAN_LEFT:
                    if (f.pos > 0) --f.pos;
                    break;
                case SCAN_RIGHT:
                    if (f.pos + 1 < f.len) ++f.pos;
                    break;
                default:
                    redraw = NONE;
            }
            if (redraw != NONE) f.edited = true;
            if (redraw == CURSOR) f.draw_cursor();
            if (redraw == FIELD) f.redraw_with_cursor();
        } else if (k.code != 0) {
            const int c = k.ch();
            if (c >= 32) {
                const bool accepted = filter == 'C' ? ((c >= '0' && c <= '9') || c == ' ') : true;
                if (accepted) {
                    if (insert_mode && f.pos + 1 < f.len) {
                        f.text.insert(static_cast<std::size_t>(f.pos), 1, ' ');
                        f.text.resize(static_cast<std::size_t>(f.len));
                    }
                    if (!f.edited && edit_keep_text == 0) f.blank();
                    f.text[static_cast<std::size_t>(f.pos)] = static_cast<char>(c);
                    if (f.pos + 1 < f.len) ++f.pos;
                    f.edited = true;
                }
                f.redraw_with_cursor();
            } else if (c == 8) {
                if (f.pos > 0) {
                    f.text.erase(static_cast<std::size_t>(f.pos) - 1, 1);
                    f.text.push_back(' ');
                    --f.pos;
                }
                f.redraw_with_cursor();
            } else if (c != 13 && c != 27 && c != 9) {
                f.redraw_with_cursor();
            }
        }

        if (k.code != 0 && !k.extended() && k.ch() == 13) return f.finish(1, old_colour, buffer);
        if (std::int16_t r = leaving(k); r != 0) return f.finish(r, old_colour, buffer);
        if (mouse_buttons == 2) return f.finish(-1, old_colour, buffer);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] number field
// ---------------------------------------------------------------------------

std::int16_t edit_number_field(std::int16_t x, std::int16_t y, std::string& buffer, std::int16_t len,
                               std::int16_t font, std::int16_t size, std::int16_t fg, std::int16_t bg) {
    if (len < 1) return -1;
    const int old_colour = open_field();
    Field f(x, y, buffer, len, font, size, fg, bg);
    f.redraw();

    // The separator's position; -1 when the text has none, so that a text of
    // one part is never stepped over and Enter accepts it anywhere.
    int sep = -1;
    if (std::size_t s = f.text.find_first_of(".:"); s != std::string::npos) sep = static_cast<int>(s);
    if (sep == 0 && f.len > 1) f.pos = 1;  // the separator is never typed over
    f.draw_cursor();

    // A step of the cursor that skips the separator; a step that would leave
    // the field (a separator at either end) leaves the cursor where it was.
    auto step = [&](int dir) {
        int n = f.pos + dir;
        if (n == sep) n += dir;
        if (n >= 0 && n < f.len) f.pos = n;
    };

    for (;;) {
        Key k = next_key(f);
        if (k.extended()) {
            bool known = true;
            switch (k.scan()) {
                case SCAN_LEFT:
                    if (f.pos > 0) step(-1);
                    break;
                case SCAN_RIGHT:
                    if (f.pos + 1 < f.len) step(+1);
                    break;
                case SCAN_DOWN:
                    if (f.pos < sep && sep + 1 < f.len) f.pos = sep + 1;
                    break;
                case SCAN_UP:
                    if (f.pos > sep) f.pos = 0;
                    if (f.pos == sep) step(+1);
                    break;
                default:
                    known = false;
            }
            if (known) {
                f.edited = true;
                f.draw_cursor();
            }
        } else if (k.code != 0) {
            const int c = k.ch();
            if (c == 13) {
                if (f.pos > sep) return f.finish(1, old_colour, buffer);
                if (sep + 1 < f.len) f.pos = sep + 1;
                f.draw_cursor();
            } else if ((c >= '0' && c <= '9') || c == '-' || c == ' ') {
                if (!f.edited && edit_keep_text == 0)
                    for (char& ch : f.text)
                        if (ch != '.' && ch != ':') ch = ' ';
                f.text[static_cast<std::size_t>(f.pos)] = static_cast<char>(c);
                if (f.pos + 1 < f.len) step(+1);
                f.edited = true;
                f.redraw_with_cursor();
            } else if (c == '.' || c == ':') {
                if (f.pos < sep && sep + 1 < f.len) f.pos = sep + 1;
                f.edited = true;
                f.draw_cursor();
            } else if (c != 27 && c != 9) {
                f.redraw_with_cursor();
            }
        }

        if (std::int16_t r = leaving(k); r != 0) return f.finish(r, old_colour, buffer);
        if (mouse_buttons == 2) return f.finish(-1, old_colour, buffer);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] typed times
// ---------------------------------------------------------------------------

namespace {
// The number at the start of text as the old runtime read it: blanks
// skipped, an optional sign, then digits.
long leading_number(const std::string& text, std::size_t from, std::size_t to) {
    std::size_t i = from;
    while (i < to && text[i] == ' ') ++i;
    bool negative = false;
    if (i < to && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long v = 0;
    for (; i < to && text[i] >= '0' && text[i] <= '9' && v < 1000000L; ++i) v = v * 10 + (text[i] - '0');
    return negative ? -v : v;
}
}  // namespace

int typed_minutes(const std::string& text) {
    const std::size_t colon = text.find(':');
    const std::size_t hours_end = colon == std::string::npos ? text.size() : colon;
    long hours = leading_number(text, 0, hours_end);
    long minutes = colon == std::string::npos ? 0 : leading_number(text, colon + 1, text.size());
    return static_cast<int>(hours * 60 + minutes);
}
