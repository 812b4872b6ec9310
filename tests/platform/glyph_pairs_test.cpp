// Every font at every size the screens use tells its characters apart at
// 1x: each pair of characters the program writes differs in enough pixels,
// also when one of the two stands a pixel to the side. The pairs a reader
// confused in the stroked small font at size 4 are named and held to more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/gfx.h"

using namespace gfx;

namespace {

// The characters of the labels and fields: letters, digits and the signs of
// times, dates, amounts and file names.
const char* const kLabels = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;-+/()%*=?!";
// The accented letters of code page 437 that names are written with, drawn
// in the small font of the lists (the 8 x 8 font has its own).
const char* const kNameLetters =
    "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90"
    "\x93\x94\x95\x96\x97\x98\x99\x9A\xA0\xA1\xA2\xA3\xA4\xA5";
const std::string kListTexts = std::string(kLabels) + kNameLetters;
// The titles of boxes and screens ("ERROR", "ZAZNAMY 12/2026", "PC-KODY DOCHAZKY").
const char* const kTitles = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-";
// The keypads' titles ("ODEMKNUTI", "NOVE HESLO").
const char* const kKeypadTitles = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct Style {
    int font, size;
    const char* name;
    const char* characters;  // what the program writes in it
};
// The styles of the program's texts (the gothic font is registered but no
// screen writes in it).
const Style kStyles[] = {
    {DEFAULT_FONT, 1, "8x8 bitmap", kLabels},  {SMALL_FONT, 4, "small 4", kListTexts.c_str()},
    {TRIPLEX_FONT, 2, "triplex 2", kTitles},   {TRIPLEX_FONT, 3, "triplex 3", kTitles},
    {TRIPLEX_FONT, 4, "triplex 4", kTitles},   {SANS_SERIF_FONT, 1, "sans-serif 1", kKeypadTitles},
};

// The pairs that ran together, each held to kNamedMinimum differing pixels.
const char* const kConfused[] = {"se", "sg", "sy", "eg", "gy", "ao", "ea", "eo", "DO", "D0", "O0",
                                 "vy", "vw", "yw", "59", "5S", "9S", "0d", "1l", "ce",
                                 // and those the small face once ran together
                                 "VY", "VW", "Z2", "z2", "93", "7?", ":!", "56", "G6"};
constexpr int kNamedMinimum = 4;
// Every other pair: at least this many.
constexpr int kMinimum = 2;
// Shapes that are nearly one and the same in a sans-serif face, told apart
// by the words they stand in: capital I and small l (in the small font l
// reaches a row higher).
const char* const kSameByDesign[] = {"Il"};

constexpr int kBox = 48;  // the glyph window, wide and high enough for triplex at size 4
using Glyph = std::vector<unsigned char>;

Glyph render(char c) {
    set_fill_style(SOLID_FILL, 0);
    bar(0, 0, kBox + 20, kBox + 20);
    set_color(15);
    out_text_xy(10, 10, std::string(1, c));
    Glyph g(kBox * kBox);
    for (int y = 0; y < kBox; ++y)
        for (int x = 0; x < kBox; ++x) g[y * kBox + x] = get_pixel(x + 5, y + 5) != 0;
    return g;
}

// Pixels in which a and b differ, b moved dx columns; the least over -1..1.
int distance(const Glyph& a, const Glyph& b) {
    int best = kBox * kBox;
    for (int dx = -1; dx <= 1; ++dx) {
        int d = 0;
        for (int y = 0; y < kBox; ++y)
            for (int x = 0; x < kBox; ++x) {
                const int bx = x - dx;
                const bool pb = bx >= 0 && bx < kBox && b[y * kBox + bx];
                d += a[y * kBox + x] != pb;
            }
        best = std::min(best, d);
    }
    return best;
}

// A character for a message: 'A', or the byte of a letter above 127.
std::string shown(char c) {
    char buf[8];
    const unsigned char b = static_cast<unsigned char>(c);
    std::snprintf(buf, sizeof buf, b < 128 ? "'%c'" : "0x%02X", b);
    return buf;
}

bool listed(const char* const* table, std::size_t n, char a, char b) {
    for (std::size_t i = 0; i < n; ++i)
        if ((table[i][0] == a && table[i][1] == b) || (table[i][0] == b && table[i][1] == a)) return true;
    return false;
}

class GlyphPairs : public ::testing::Test {
protected:
    void SetUp() override {
        reset_font_directories();
        ASSERT_EQ(init_graphics(), 0);
        set_text_justify(LEFT_TEXT, TOP_TEXT);
    }
    void TearDown() override { close_graphics(); }
};

TEST_F(GlyphPairs, EveryPairOfCharactersDiffersAtOneToOne) {
    for (const Style& s : kStyles) {
        SCOPED_TRACE(s.name);
        set_text_style(s.font, HORIZ_DIR, s.size);
        const std::string chars = s.characters;
        std::vector<Glyph> glyphs;
        for (char c : chars) glyphs.push_back(render(c));
        for (std::size_t i = 0; i < chars.size(); ++i) {
            EXPECT_GT(std::count(glyphs[i].begin(), glyphs[i].end(), 1), 0) << shown(chars[i]) << " draws nothing";
            for (std::size_t j = i + 1; j < chars.size(); ++j) {
                const char a = chars[i], b = chars[j];
                if (listed(kSameByDesign, std::size(kSameByDesign), a, b)) continue;
                const bool named = listed(kConfused, std::size(kConfused), a, b);
                const int d = distance(glyphs[i], glyphs[j]);
                EXPECT_GE(d, named ? kNamedMinimum : kMinimum) << shown(a) << " and " << shown(b);
            }
        }
    }
}

}  // namespace
