/*
 * Draws into one in-memory frame of palette indexes, with the drawing settings held in g_state,
 * which the text renderer shares. Lines and rectangles reach the frame pixel by pixel through
 * plot_abs, while bars and image blocks work out their visible part first and then go row by row.
 * Positions come in relative to the viewport and are shifted by its top-left corner before they
 * are clipped. init_graphics has to run first, since it resets the settings, fills the DAC table
 * and opens the log. Pixels stay indexes until palette_rgb turns one into RGB, so changing a DAC
 * register leaves the frame untouched.
 */
#include "platform/gfx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gfx_internal.h"

namespace gfx {

namespace {

// The EGA palette registers of the 16-colour mode: palette index -> DAC register.
constexpr int kPaletteToDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Intensities in the range 0..63.
struct Dac {
    std::uint8_t r, g, b;
};

}  // namespace

State g_state;

namespace {

Dac g_dac[64];

void reset_dac() {
    // The standard EGA colours the video BIOS loads with the mode.
    for (int i = 0; i < 64; ++i) {
        // Each colour has a bit worth 2 (bits 2, 1, 0) and a bit worth 1 (bits 5, 4, 3); the
        // resulting level 0..3 times 21 spans 0..63. Register 20 is binary 010100: red 2, green 1,
        // blue 0, so 42, 21, 0, the brown of palette index 6.
        int r = ((i >> 2) & 1) * 2 + ((i >> 5) & 1);
        int g = ((i >> 1) & 1) * 2 + ((i >> 4) & 1);
        int b = (i & 1) * 2 + ((i >> 3) & 1);
        g_dac[i] = {static_cast<std::uint8_t>(r * 21), static_cast<std::uint8_t>(g * 21),
                    static_cast<std::uint8_t>(b * 21)};
    }
}

inline void plot_abs(int x, int y, int c) {
    const Viewport& v = g_state.view;
    if (v.clip && (x < v.x1 || x > v.x2 || y < v.y1 || y > v.y2)) return;
    // Still needed after the clip test: with clipping off, nothing else keeps the index inside the
    // frame.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    g_state.frame[static_cast<size_t>(y) * kWidth + x] = static_cast<std::uint8_t>(c & 15);
    if (g_state.ink) g_state.ink->push_back(y * kWidth + x);
}

// The clip box in screen coordinates: the viewport while clipping is on.
void clip_box(int& x1, int& y1, int& x2, int& y2) {
    const Viewport& v = g_state.view;
    if (v.clip) {
        x1 = v.x1, y1 = v.y1, x2 = v.x2, y2 = v.y2;
    } else {
        x1 = 0, y1 = 0, x2 = kWidth - 1, y2 = kHeight - 1;
    }
}

// Needs an open log, which the callers check. It adds the viewport origin itself, so it must be
// called before the caller shifts its coordinates.
void log_shape(const char* what, int x1, int y1, int x2, int y2) {
    int cx1, cy1, cx2, cy2;
    clip_box(cx1, cy1, cx2, cy2);
    const int ox = g_state.view.x1, oy = g_state.view.y1;
    std::fprintf(g_state.log, "%s %d %d %d %d %d %d %d %d %d\n", what, x1 + ox, y1 + oy, x2 + ox, y2 + oy,
                 g_state.colour, cx1, cy1, cx2, cy2);
    std::fflush(g_state.log);
}

}  // namespace

void plot_clipped(int x, int y, int colour) { plot_abs(x + g_state.view.x1, y + g_state.view.y1, colour); }

int init_graphics() {
    std::memset(g_state.frame, 0, sizeof g_state.frame);
    g_state.view = {0, 0, kWidth - 1, kHeight - 1, true};
    g_state.colour = 15;
    g_state.fill = {SOLID_FILL, 15};
    g_state.text = {DEFAULT_FONT, HORIZ_DIR, 1, LEFT_TEXT, TOP_TEXT};
    g_state.error = 0;
    reset_dac();
    // The log outlives close_graphics, so a later start goes on in the same file instead of
    // emptying it again with "w". When fopen fails, log stays null and drawing goes on unlogged.
    if (!g_state.log) {
        const char* path = std::getenv("DOCHAZKA_DRAW_LOG");
        if (path && *path) g_state.log = std::fopen(path, "w");
    }
    int r = load_fonts();
    // The frame and the settings are already reset at this point; only the open flag keeps its
    // former value.
    if (r < 0) return r;
    g_state.open = true;
    return 0;
}

void close_graphics() { g_state.open = false; }
bool graphics_open() { return g_state.open; }

// Reading clears the code, so a second call in a row returns 0.
int graph_result() {
    int e = g_state.error;
    g_state.error = 0;
    return e;
}

const char* error_message(int code) {
    switch (code) {
        case 0: return "No error";
        case -3: return "Device driver file not found";
        case -8: return "Font file not found";
        case -11: return "Graphics error";
        case -12: return "Graphics I/O error";
        case -13: return "Invalid font file";
        case -14: return "Invalid font number";
        default: return "Graphics error";
    }
}

std::uint8_t* frame() { return g_state.frame; }

std::uint8_t get_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
    return g_state.frame[static_cast<size_t>(y) * kWidth + x];
}

void put_pixel(int x, int y, int colour) { plot_clipped(x, y, colour); }

// Clamping comes first, so a box off the right edge, x 700..800, becomes the single column 639 and
// is accepted. Corners still reversed after that set error -11 and keep the old viewport. The
// stored corners thus lie on the screen, which bar relies on when it clips to the viewport alone.
void set_viewport(int x1, int y1, int x2, int y2, bool clip) {
    x1 = std::clamp(x1, 0, kWidth - 1);
    y1 = std::clamp(y1, 0, kHeight - 1);
    x2 = std::clamp(x2, 0, kWidth - 1);
    y2 = std::clamp(y2, 0, kHeight - 1);
    if (x2 < x1 || y2 < y1) {
        g_state.error = -11;
        return;
    }
    g_state.view = {x1, y1, x2, y2, clip};
}

Viewport get_viewport() { return g_state.view; }

void set_color(int colour) { g_state.colour = colour & 15; }
int get_color() { return g_state.colour; }

void set_fill_style(int pattern, int colour) { g_state.fill = {pattern, colour & 15}; }
FillSettings get_fill_settings() { return g_state.fill; }

bool draw_log_open() { return g_state.log != nullptr; }

void line(int x1, int y1, int x2, int y2) {
    if (g_state.log && !g_state.ink && !g_state.in_shape) log_shape("line", x1, y1, x2, y2);
    int ox = g_state.view.x1, oy = g_state.view.y1;
    x1 += ox;
    x2 += ox;
    y1 += oy;
    y2 += oy;
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // Bresenham's error term, with dy held negative so that one loop serves all directions. From
    // (0,0) to (4,2), dx is 4, dy is -2 and err starts at 2; the pixels are (0,0), (1,1), (2,1),
    // (3,2), (4,2). Both tests below use the same e2, so one pass can step in x and y together.
    int err = dx + dy;
    int c = g_state.colour;
    // Bounded by the line's own length, so a line far off the screen costs no more.
    for (;;) {
        plot_abs(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void rectangle(int x1, int y1, int x2, int y2) {
    const bool outer = !g_state.in_shape;
    if (g_state.log && !g_state.ink && outer) log_shape("rect", x1, y1, x2, y2);
    g_state.in_shape = true;
    line(x1, y1, x2, y1);
    line(x2, y1, x2, y2);
    line(x2, y2, x1, y2);
    line(x1, y2, x1, y1);
    // Puts back the value found on entry.
    g_state.in_shape = !outer;
}

void bar(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int ox = g_state.view.x1, oy = g_state.view.y1;
    x1 += ox;
    x2 += ox;
    y1 += oy;
    y2 += oy;
    int lx = 0, ly = 0, hx = kWidth - 1, hy = kHeight - 1;
    if (g_state.view.clip) {
        lx = g_state.view.x1;
        ly = g_state.view.y1;
        hx = g_state.view.x2;
        hy = g_state.view.y2;
    }
    x1 = std::max(x1, lx);
    y1 = std::max(y1, ly);
    x2 = std::min(x2, hx);
    y2 = std::min(y2, hy);
    // Without this return a bar wholly outside would give memset a negative length, converted to a
    // huge size.
    if (x1 > x2 || y1 > y2) return;
    // Any pattern other than EMPTY_FILL fills solid.
    std::uint8_t c = static_cast<std::uint8_t>(g_state.fill.pattern == EMPTY_FILL ? 0 : g_state.fill.colour);
    if (g_state.log) {
        std::fprintf(g_state.log, "bar %d %d %d %d %d\n", x1, y1, x2, y2, c);
        std::fflush(g_state.log);
    }
    for (int y = y1; y <= y2; ++y) std::memset(g_state.frame + static_cast<size_t>(y) * kWidth + x1, c, x2 - x1 + 1);
}

void clear_device() { std::memset(g_state.frame, 0, sizeof g_state.frame); }

unsigned image_size(int x1, int y1, int x2, int y2) {
    int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    return static_cast<unsigned>(4 + w * h);
}

// The viewport shifts the box but does not clip it; only the screen edge does. Each side is stored
// in two bytes, low byte first, so it must not exceed 65535: a width of 640 becomes 128, 2.
void get_image(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& block) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int w = x2 - x1 + 1, h = y2 - y1 + 1;
    block.assign(4 + static_cast<size_t>(w) * h, 0);
    block[0] = static_cast<std::uint8_t>(w & 0xFF);
    block[1] = static_cast<std::uint8_t>(w >> 8);
    block[2] = static_cast<std::uint8_t>(h & 0xFF);
    block[3] = static_cast<std::uint8_t>(h >> 8);
    int ox = g_state.view.x1, oy = g_state.view.y1;
    // Row by row: the part of a row on the screen is copied, the rest stays 0.
    const int left = x1 + ox;
    // With left = -10 and w = 30, from is 0 and to is 19: the row's first ten bytes stay 0 and
    // twenty are copied. from > to means the box lies wholly beside the screen.
    const int from = std::max(left, 0), to = std::min(left + w - 1, kWidth - 1);
    for (int y = 0; y < h; ++y) {
        const int ay = y1 + y + oy;
        if (ay < 0 || ay >= kHeight || from > to) continue;
        std::memcpy(block.data() + 4 + static_cast<size_t>(y) * w + (from - left),
                    g_state.frame + static_cast<size_t>(ay) * kWidth + from, static_cast<size_t>(to - from + 1));
    }
}

void put_image(int x, int y, const std::uint8_t* block, std::size_t size) {
    if (size < 4) return;
    int w = block[0] | (block[1] << 8);
    int h = block[2] | (block[3] << 8);
    // The header's sides must be covered by the bytes given, or the row loop would read past the
    // block; a longer block is accepted.
    if (size < 4 + static_cast<size_t>(w) * h) return;
    int ox = g_state.view.x1, oy = g_state.view.y1;
    if (g_state.log && w > 0 && h > 0) {
        std::fprintf(g_state.log, "image %d %d %d %d\n", x + ox, y + oy, x + ox + w - 1, y + oy + h - 1);
        std::fflush(g_state.log);
    }
    // Row by row, the part of each row inside the clip box and the screen,
    // pixel for pixel as plot_abs would set them.
    int lx = 0, ly = 0, hx = kWidth - 1, hy = kHeight - 1;
    const Viewport& v = g_state.view;
    if (v.clip) {
        lx = std::max(lx, v.x1), ly = std::max(ly, v.y1);
        hx = std::min(hx, v.x2), hy = std::min(hy, v.y2);
    }
    const int left = x + ox;
    const int from = std::max(left, lx), to = std::min(left + w - 1, hx);
    for (int yy = 0; yy < h; ++yy) {
        const int ay = y + yy + oy;
        if (ay < ly || ay > hy || from > to) continue;
        const std::uint8_t* src = block + 4 + static_cast<size_t>(yy) * w + (from - left);
        std::uint8_t* dst = g_state.frame + static_cast<size_t>(ay) * kWidth;
        // Index 0 is copied like any other, and the mask keeps the frame within 0..15.
        for (int ax = from; ax <= to; ++ax) dst[ax] = static_cast<std::uint8_t>(src[ax - from] & 15);
        if (g_state.ink)
            for (int ax = from; ax <= to; ++ax) g_state.ink->push_back(ay * kWidth + ax);
    }
}

void put_image(int x, int y, const std::vector<std::uint8_t>& block) { put_image(x, y, block.data(), block.size()); }

// reg is a DAC register, not a palette index: index 6 is recoloured through register 20.
// init_graphics undoes such changes.
void set_dac_register(int reg, int red, int green, int blue) {
    if (reg < 0 || reg > 63) return;
    g_dac[reg] = {static_cast<std::uint8_t>(red & 63), static_cast<std::uint8_t>(green & 63),
                  static_cast<std::uint8_t>(blue & 63)};
}

std::uint32_t palette_rgb(int index) {
    // With the standard colours, index 6 gives 42, 21, 0, which scales to 170, 85, 0, or 0xAA5500.
    const Dac& d = g_dac[kPaletteToDac[index & 15]];
    return (static_cast<std::uint32_t>(dac_to_8bit(d.r)) << 16) | (static_cast<std::uint32_t>(dac_to_8bit(d.g)) << 8) |
           static_cast<std::uint32_t>(dac_to_8bit(d.b));
}

}  // namespace gfx
