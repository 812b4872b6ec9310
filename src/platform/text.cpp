// Text output: the 8 x 8 bitmap font (font 0) and the stroked fonts 1..4.
// The small font at size 4 is drawn from its pixel face (small_face.cpp),
// with the advances of its strokes; every other size and font from strokes.
//
// A text stands in its character cells. The bitmap font's cell is its
// 8 n x 8 n glyph box at size n. A stroked font's cell has the font's ascent
// (stroke_cell_ascent_units) above the capitals and the descenders below
// them. text_width x text_height is the text's box: the cells' width, and the
// rows the capitals cover (the bitmap font: the whole cell). By the
// justification, relative to (x, y):
//   horizontal  LEFT: the box starts at x;  CENTER: at x - w / 2;  RIGHT: at x - w
//   vertical    TOP: the top of the cell at y, so the capitals start the
//               ascent lower; VCENTER: the capitals centred on y (their top
//               at y - h / 2); BOTTOM: the capitals end just above y (top at y - h)
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/fonts.h"
#include "platform/gfx_internal.h"
#include "platform/small_face.h"

namespace gfx {

namespace {

bool ensure_fonts() {
    if (!fonts_loaded()) load_font_files();
    return fonts_loaded();
}

bool is_stroked(int font) { return font >= TRIPLEX_FONT && font <= GOTHIC_FONT; }

long stroke_units(const StrokeFont& f, const std::string& text) {
    long u = 0;
    for (char ch : text)
        if (const StrokeGlyph* g = f.glyph(static_cast<unsigned char>(ch))) u += g->right - g->left;
    return u;
}

void draw_bitmap(int x, int y, const std::string& text, int size) {
    const BitmapFont& f = bitmap_font();
    const int c = g_state.colour;
    for (char ch : text) {
        const auto& rows = f.rows[static_cast<unsigned char>(ch)];
        for (int r = 0; r < 8; ++r) {
            std::uint8_t bits = rows[r];
            if (!bits) continue;
            for (int b = 0; b < 8; ++b) {
                if (!(bits & (0x80 >> b))) continue;
                int px = x + b * size, py = y + r * size;
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = 0; dx < size; ++dx) plot_clipped(px + dx, py + dy, c);
            }
        }
        x += 8 * size;
    }
}

// The small font at size 4 from its pixel face: each glyph at the pen
// position of the stroked font, centred in the narrowest advance the strokes
// give it, its rows counted from the top of the capitals at y.
void draw_face(int x, int y, const std::string& text) {
    const StrokeFont& f = stroke_font(SMALL_FONT);
    const int c = g_state.colour;
    long u = 0;
    for (char ch : text) {
        const StrokeGlyph* g = f.glyph(static_cast<unsigned char>(ch));
        if (!g) continue;
        const long advance = g->right - g->left;
        if (const FaceGlyph* p = small_face_glyph(static_cast<unsigned char>(ch))) {
            const long narrowest =
                advance * stroke_base_milli(SMALL_FONT) * kSizeTwelfths[kFaceSize] / 12000;  // rounded down
            const int left = std::max(0, static_cast<int>(narrowest - p->width) / 2);
            const int gx = x + stroke_units_to_px(u, SMALL_FONT, kFaceSize) + left + p->x;
            for (int r = 0; r < p->height; ++r)
                for (int b = 0; b < 8; ++b)
                    if (p->rows[r] & (0x80 >> b)) plot_clipped(gx + b, y + p->top + r, c);
        }
        u += advance;
    }
}

void draw_stroked(int x, int y, const std::string& text, int font, int size) {
    if (font == SMALL_FONT && size == kFaceSize) {
        draw_face(x, y, text);
        return;
    }
    const StrokeFont& f = stroke_font(font);
    long u = 0;  // pen position in font units, so rounding never accumulates
    for (char ch : text) {
        const StrokeGlyph* g = f.glyph(static_cast<unsigned char>(ch));
        if (!g) continue;
        auto px = [&](const StrokePoint& p) { return x + stroke_units_to_px(u + p.x - g->left, font, size); };
        auto py = [&](const StrokePoint& p) { return y + stroke_units_to_px(p.y - f.cap_top, font, size); };
        for (const auto& run : g->strokes) {
            if (run.size() == 1) {
                line(px(run[0]), py(run[0]), px(run[0]), py(run[0]));
                continue;
            }
            for (size_t i = 1; i < run.size(); ++i) line(px(run[i - 1]), py(run[i - 1]), px(run[i]), py(run[i]));
        }
        u += g->right - g->left;
    }
}

// One "text" line of the drawing log (gfx.h) for a text whose box is
// (x, y) w x h and whose pixels are at the frame offsets in ink.
void log_text(int x, int y, int w, int h, const std::string& text, const std::vector<int>& ink) {
    const TextSettings& t = g_state.text;
    int lx = kWidth, ly = kHeight, hx = -1, hy = -1;
    for (int o : ink) {
        lx = std::min(lx, o % kWidth), hx = std::max(hx, o % kWidth);
        ly = std::min(ly, o / kWidth), hy = std::max(hy, o / kWidth);
    }
    std::string mask;
    if (hx < 0) {
        lx = ly = 0;
        hx = hy = -1;
        mask = "-";
    } else {
        const int iw = hx - lx + 1, ih = hy - ly + 1, row = (iw + 7) / 8;
        std::vector<std::uint8_t> bits(static_cast<size_t>(row) * ih, 0);
        for (int o : ink) {
            const int px = o % kWidth - lx, py = o / kWidth - ly;
            bits[static_cast<size_t>(py) * row + px / 8] |= static_cast<std::uint8_t>(0x80 >> (px % 8));
        }
        static const char kHex[] = "0123456789abcdef";
        for (std::uint8_t b : bits) {
            mask += kHex[b >> 4];
            mask += kHex[b & 15];
        }
    }
    std::fprintf(g_state.log, "text %d %d %d %d %d %d %d %d %d %d %d %s|%s\n", x + g_state.view.x1,
                 y + g_state.view.y1, w, h, t.font, t.size, g_state.colour, lx, ly, hx - lx + 1, hy - ly + 1,
                 mask.c_str(), text.c_str());
    std::fflush(g_state.log);
}

}  // namespace

int load_fonts() { return load_font_files(); }

void set_text_style(int font, int direction, int size) {
    if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
        g_state.error = -14;
        return;
    }
    if (int r = fonts_loaded() ? 0 : load_font_files(); r < 0) {
        g_state.error = r;  // the style stays as it was
        return;
    }
    // Only horizontal text exists; the direction is kept as given.
    g_state.text.font = font;
    g_state.text.direction = direction;
    g_state.text.size = clamp_text_size(size);
}

TextSettings get_text_settings() { return g_state.text; }

void set_text_justify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        g_state.error = -11;
        return;
    }
    g_state.text.horiz = horiz;
    g_state.text.vert = vert;
}

int text_width(const std::string& text) {
    const TextSettings& t = g_state.text;
    if (!is_stroked(t.font)) return 8 * clamp_text_size(t.size) * static_cast<int>(text.size());
    if (!ensure_fonts()) return 0;
    return stroke_units_to_px(stroke_units(stroke_font(t.font), text), t.font, t.size);
}

int text_height(const std::string&) {
    const TextSettings& t = g_state.text;
    if (!is_stroked(t.font)) return 8 * clamp_text_size(t.size);
    if (!ensure_fonts()) return 0;
    const StrokeFont& f = stroke_font(t.font);
    return stroke_units_to_px(f.baseline - f.cap_top, t.font, t.size) + 1;
}

void out_text_xy(int x, int y, const std::string& text) {
    if (text.empty() || !ensure_fonts()) return;
    const TextSettings& t = g_state.text;
    int w = text_width(text), h = text_height(text);
    if (t.horiz == CENTER_TEXT) x -= w / 2;
    else if (t.horiz == RIGHT_TEXT) x -= w;
    const int ascent = is_stroked(t.font) ? stroke_units_to_px(stroke_cell_ascent_units(t.font), t.font, t.size) : 0;
    if (t.vert == TOP_TEXT) y += ascent;  // from here on y is the top of the capitals
    else if (t.vert == VCENTER_TEXT) y -= h / 2;
    else y -= h;
    std::vector<int> ink;
    if (g_state.log) g_state.ink = &ink;
    if (is_stroked(t.font)) draw_stroked(x, y, text, t.font, t.size);
    else draw_bitmap(x, y, text, clamp_text_size(t.size));
    if (g_state.log) {
        g_state.ink = nullptr;
        log_text(x, y, w, h, text, ink);
    }
}

}  // namespace gfx
