#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/fonts.h"
#include "platform/gfx.h"
#include "support/test_support.h"

using namespace gfx;
using testing_support::TempDir;

namespace {

struct Ink {
    int x1 = kWidth, y1 = kHeight, x2 = -1, y2 = -1;
    int count = 0;
    std::set<int> colours;
    bool empty() const { return count == 0; }
};

// The bounding box of every pixel that is not the background.
Ink ink(int background = 0) {
    Ink r;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int c = get_pixel(x, y);
            if (c == background) continue;
            ++r.count;
            r.colours.insert(c);
            r.x1 = std::min(r.x1, x);
            r.y1 = std::min(r.y1, y);
            r.x2 = std::max(r.x2, x);
            r.y2 = std::max(r.y2, y);
        }
    return r;
}

std::vector<std::uint8_t> frame_copy() { return std::vector<std::uint8_t>(frame(), frame() + kWidth * kHeight); }

// Rows between the top of a stroked font's cell and its capitals.
int ascent_px(int font, int size) { return stroke_units_to_px(stroke_cell_ascent_units(font), font, size); }

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        reset_font_directories();
        ASSERT_EQ(init_graphics(), 0);
        graph_result();
    }
    void TearDown() override {
        reset_font_directories();
        close_graphics();
    }
    void style(int font, int size, int colour = 15) {
        set_text_style(font, HORIZ_DIR, size);
        ASSERT_EQ(graph_result(), 0);
        set_text_justify(LEFT_TEXT, TOP_TEXT);
        set_color(colour);
    }
};

}  // namespace

// Widths follow the glyphs' advances under the scale rule; heights are the
// rows of the capitals (8 n for the bitmap font).
TEST_F(Text, WidthsAndHeightsPerFontAndSize) {
    struct Case {
        int font, size;
        const char* text;
        int width, height;
    } cases[] = {
        {DEFAULT_FONT, 1, "ABC", 24, 8},
        {DEFAULT_FONT, 2, "ABC", 48, 16},
        {DEFAULT_FONT, 1, "", 0, 8},
        {DEFAULT_FONT, 1, "\x18\x19", 16, 8},
        {DEFAULT_FONT, 3, "X", 24, 24},
        {TRIPLEX_FONT, 3, "ERROR", 74, 15},
        {TRIPLEX_FONT, 3, "OZNAM", 76, 15},
        {TRIPLEX_FONT, 4, "GLOBALNI NASTAVENI", 320, 20},
        {TRIPLEX_FONT, 2, "STRUKTURA DATABANKY", 241, 14},
        {SMALL_FONT, 4, "EEEEE", 29, 7},
        {SMALL_FONT, 4, "CHCETE VYKONAT UZAVERKU ?", 144, 7},
        {SMALL_FONT, 4, "12:30", 27, 7},
        {SMALL_FONT, 4, "Saldo       :", 62, 7},
        {SMALL_FONT, 4, "", 0, 7},
        {SMALL_FONT, 1, "ANO", 9, 4},
        {SMALL_FONT, 10, "NE", 49, 26},
        {SANS_SERIF_FONT, 1, "ODEMKNUTI", 62, 8},
        {GOTHIC_FONT, 4, "Gothic", 86, 20},
        // Characters the stroked fonts lack take no room.
        {SMALL_FONT, 4, "12\x18:30\xC8", 27, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("font ") + std::to_string(c.font) + " size " + std::to_string(c.size) + " \"" +
                     c.text + "\"");
        style(c.font, c.size);
        EXPECT_EQ(text_width(c.text), c.width);
        EXPECT_EQ(text_height(c.text), c.height);
    }
}

// The screens' layouts: the error box gives 6 px a character (plus a 10 px
// margin), the small font sits in rows 13 px apart, the box titles in a 20 px
// line. Checked on the ink of every letter and digit: the capitals and
// digits start the font's ascent below the top of the cell, the small
// font's ascenders one row higher, and nothing reaches above the cell.
TEST_F(Text, FontsFitTheScreenLayouts) {
    std::string upper, lower, digits;
    for (char c = 'A'; c <= 'Z'; ++c) upper += c;
    for (char c = 'a'; c <= 'z'; ++c) lower += c;
    for (char c = '0'; c <= '9'; ++c) digits += c;

    style(SMALL_FONT, 4);
    // 40 capitals of an average error text fit the 250 px of a 40-character box.
    std::string forty = "NELZE OTEVRIT SOUBOR PRACOV.DAT V ADRESA";
    ASSERT_EQ(forty.size(), 40u);
    EXPECT_LE(text_width(forty), 6 * 40 + 10);
    EXPECT_EQ(text_width(digits), 60);  // 6 px a digit, so columns of numbers line up

    struct Fit {
        int font, size, max_rows, ascent;
    } fits[] = {{SMALL_FONT, 4, 10, 2}, {TRIPLEX_FONT, 3, 20, 7}, {TRIPLEX_FONT, 4, 40, 10}, {SANS_SERIF_FONT, 1, 12, 2}};
    for (const Fit& f : fits) {
        SCOPED_TRACE("font " + std::to_string(f.font) + " size " + std::to_string(f.size));
        for (const std::string& s : {upper, lower, digits}) {
            clear_device();
            style(f.font, f.size);
            out_text_xy(10, 100, s);
            Ink k = ink();
            ASSERT_FALSE(k.empty());
            EXPECT_EQ(ascent_px(f.font, f.size), f.ascent);
            const bool small_lower = f.font == SMALL_FONT && s == lower;
            EXPECT_EQ(k.y1, 100 + f.ascent - (small_lower ? 1 : 0)) << s;
            EXPECT_LE(k.y2 - k.y1 + 1, f.max_rows) << s;
            EXPECT_GE(k.x1, 10);
            EXPECT_LT(k.x2, 10 + text_width(s));
        }
    }
}

TEST_F(Text, StrokedTextInCurrentColourInsideItsBox) {
    for (int font : {TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT}) {
        SCOPED_TRACE("font " + std::to_string(font));
        clear_device();
        style(font, 4, 12);
        out_text_xy(200, 150, "HAH");
        int w = text_width("HAH"), h = text_height("HAH");
        Ink k = ink();
        ASSERT_FALSE(k.empty());
        EXPECT_EQ(k.colours, std::set<int>{12});
        // Capitals fill the box from its top row to its bottom row exactly,
        // the font's ascent below the top of the cell.
        const int a = ascent_px(font, 4);
        EXPECT_GT(a, 0);
        EXPECT_EQ(k.y1, 150 + a);
        EXPECT_EQ(k.y2, 150 + a + h - 1);
        EXPECT_GE(k.x1, 200);
        EXPECT_LE(k.x2, 200 + w - 1);
    }
}

// Each letter of the small font at size 4 stands in the middle of its
// advance (the blank columns on its right at most two more than on its
// left, from the rounding of the advance), so that no letter crowds the next.
TEST_F(Text, SmallFontLettersAreCentredInTheirAdvance) {
    style(SMALL_FONT, 4, 15);
    for (int c = 33; c < 127; ++c) {
        const std::string s(1, static_cast<char>(c));
        SCOPED_TRACE(s);
        clear_device();
        out_text_xy(100, 100, s);
        const Ink k = ink();
        ASSERT_FALSE(k.empty());
        const int left = k.x1 - 100, right = 100 + text_width(s) - 1 - k.x2;
        EXPECT_LE(left, right);
        EXPECT_LE(right, left + 2);
    }
}

// An accented letter of code page 437 is its base letter (the small i
// without its dot) in the base letter's advance, with a mark over the
// letter (the cedilla under it) that stays within the text's cell:
// from the pixel face at size 4, from strokes at the other sizes. Every
// other byte above 127 takes no room.
TEST_F(Text, AccentedLettersAreTheirBaseLetterWithAMark) {
    for (int size : {4, 7, 10}) {
        style(SMALL_FONT, size);
        const int cap_top = 100 + ascent_px(SMALL_FONT, size), baseline = cap_top + text_height("H") - 1;
        clear_device();
        out_text_xy(100, 100, "x");
        const int x_top = ink().y1;
        int letters = 0;
        for (int c = 0x80; c <= 0xFF; ++c) {
            const std::string letter(1, static_cast<char>(c));
            const AccentedLetter* l = accented_letter(static_cast<unsigned char>(c));
            if (!l) {
                EXPECT_EQ(text_width(letter), 0) << c;
                continue;
            }
            ++letters;
            SCOPED_TRACE("size " + std::to_string(size) + " byte " + std::to_string(c));
            const std::string base(1, l->base);
            EXPECT_EQ(text_width(letter), text_width(base));
            clear_device();
            out_text_xy(100, 100, base);
            const std::vector<std::uint8_t> b = frame_copy();
            const Ink bi = ink();
            clear_device();
            out_text_xy(100, 100, letter);
            const std::vector<std::uint8_t> m = frame_copy();
            Ink mark;
            int lost = 0;
            for (int p = 0; p < kWidth * kHeight; ++p) {
                const int x = p % kWidth, y = p / kWidth;
                if (b[p] && !m[p] && !(l->base == 'i' && y < x_top)) ++lost;
                if (!m[p] || b[p]) continue;
                ++mark.count;
                mark.x1 = std::min(mark.x1, x), mark.x2 = std::max(mark.x2, x);
                mark.y1 = std::min(mark.y1, y), mark.y2 = std::max(mark.y2, y);
            }
            EXPECT_EQ(lost, 0);
            ASSERT_GT(mark.count, 0);
            if (l->accent == Accent::cedilla) {
                EXPECT_GT(mark.y1, baseline);
            } else {
                EXPECT_GE(mark.y1, 100);  // within the cell
                EXPECT_LT(mark.y2, l->base >= 'a' ? x_top : cap_top);
            }
            // Centred over the letter to a pixel (sums of the two ends: twice the centres).
            EXPECT_LE(std::abs((mark.x1 + mark.x2) - (bi.x1 + bi.x2)), 2);
        }
        EXPECT_EQ(letters, 31);
    }
}

TEST_F(Text, BitmapGlyphsScaleEveryPixel) {
    const BitmapFont& f = bitmap_font();
    style(DEFAULT_FONT, 1, 14);
    out_text_xy(20, 30, "A\x18");
    style(DEFAULT_FONT, 2, 9);
    out_text_xy(100, 30, "A");
    int lit = 0;
    for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b) {
            bool on_a = f.rows['A'][r] & (0x80 >> b);
            bool on_up = f.rows[0x18][r] & (0x80 >> b);
            lit += on_a;
            EXPECT_EQ(get_pixel(20 + b, 30 + r), on_a ? 14 : 0);
            EXPECT_EQ(get_pixel(28 + b, 30 + r), on_up ? 14 : 0);
            for (int d = 0; d < 4; ++d) EXPECT_EQ(get_pixel(100 + 2 * b + d % 2, 30 + 2 * r + d / 2), on_a ? 9 : 0);
        }
    EXPECT_GT(lit, 10);
    // The up arrow of code page 437 is a real glyph, not a blank.
    int arrow = 0;
    for (int r = 0; r < 8; ++r) arrow += f.rows[0x18][r] != 0;
    EXPECT_GE(arrow, 5);
}

TEST_F(Text, ClippedAtScreenEdgeAndViewport) {
    // Past the right edge: nothing wraps into the next rows' left end.
    for (int font : {DEFAULT_FONT, SMALL_FONT}) {
        clear_device();
        style(font, 4, 15);
        out_text_xy(620, 200, "WWWWWWWW");
        out_text_xy(-20, 470, "WWWWWWWW");
        out_text_xy(300, -5, "WWWW");
        for (int y = 190; y < 260; ++y)
            for (int x = 0; x < 100; ++x) EXPECT_EQ(get_pixel(x, y), 0) << x << "," << y;
        EXPECT_NE(ink().count, 0);
    }

    // Clipping on: nothing outside the viewport; positions are relative to it.
    clear_device();
    set_viewport(100, 100, 160, 106, true);
    style(SMALL_FONT, 4, 10);
    out_text_xy(2, 0, "CLIPPED TEXT");
    Ink k = ink();
    ASSERT_FALSE(k.empty());
    EXPECT_GE(k.x1, 102);
    EXPECT_EQ(k.y1, 100 + ascent_px(SMALL_FONT, 4));
    EXPECT_LE(k.x2, 160);
    EXPECT_LE(k.y2, 106);

    // Clipping off: the same text runs on past the viewport.
    clear_device();
    set_viewport(100, 100, 160, 106, false);
    out_text_xy(2, 0, "CLIPPED TEXT");
    k = ink();
    EXPECT_GT(k.x2, 160);
    set_viewport(0, 0, kWidth - 1, kHeight - 1, true);
}

// A justified text equals the left-top text moved by the box's share; for a
// stroked font centred and bottom texts are placed by their capitals, so
// they move by the cell's ascent as well.
TEST_F(Text, JustificationMovesTheBox) {
    struct Case {
        int horiz, vert;
        int dx_num, dy_num;  // offset as -(w * num / 2), -(h * num / 2)
    } cases[] = {
        {CENTER_TEXT, TOP_TEXT, 1, 0}, {RIGHT_TEXT, TOP_TEXT, 2, 0},   {LEFT_TEXT, VCENTER_TEXT, 0, 1},
        {LEFT_TEXT, BOTTOM_TEXT, 0, 2}, {CENTER_TEXT, VCENTER_TEXT, 1, 1}, {RIGHT_TEXT, BOTTOM_TEXT, 2, 2},
    };
    const std::string s = "Mesic 12";
    for (int font : {DEFAULT_FONT, SMALL_FONT, TRIPLEX_FONT}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("font " + std::to_string(font) + " h " + std::to_string(c.horiz) + " v " +
                         std::to_string(c.vert));
            style(font, font == TRIPLEX_FONT ? 3 : font == SMALL_FONT ? 4 : 1);
            int w = text_width(s), h = text_height(s);
            int dx = c.dx_num == 1 ? w / 2 : c.dx_num == 2 ? w : 0;
            int dy = c.dy_num == 1 ? h / 2 : c.dy_num == 2 ? h : 0;
            if (c.dy_num != 0 && font != DEFAULT_FONT) dy += ascent_px(font, get_text_settings().size);
            clear_device();
            out_text_xy(300 - dx, 200 - dy, s);
            auto expected = frame_copy();
            clear_device();
            set_text_justify(c.horiz, c.vert);
            out_text_xy(300, 200, s);
            EXPECT_EQ(frame_copy(), expected);
            EXPECT_EQ(get_text_settings().horiz, c.horiz);
            EXPECT_EQ(get_text_settings().vert, c.vert);
        }
    }
    // The edit fields' rule: left/centre at y + th / 2 puts the capitals at y.
    clear_device();
    style(SMALL_FONT, 4);
    int th = text_height("A");
    set_text_justify(LEFT_TEXT, VCENTER_TEXT);
    out_text_xy(50, 80 + th / 2, "EEE");
    EXPECT_EQ(ink().y1, 80);
    EXPECT_EQ(ink().y2, 80 + th - 1);
}

TEST_F(Text, BadStyleSettingsReportAndKeepTheStyle) {
    style(SMALL_FONT, 4);
    for (int bad : {-1, 5, 11}) {
        set_text_style(bad, HORIZ_DIR, 2);
        EXPECT_EQ(graph_result(), -14);
        EXPECT_EQ(graph_result(), 0);  // read once, then cleared
        EXPECT_EQ(get_text_settings().font, SMALL_FONT);
        EXPECT_EQ(get_text_settings().size, 4);
    }
    set_text_justify(3, TOP_TEXT);
    EXPECT_EQ(graph_result(), -11);
    set_text_justify(LEFT_TEXT, -1);
    EXPECT_EQ(graph_result(), -11);
    EXPECT_EQ(get_text_settings().horiz, LEFT_TEXT);
    EXPECT_EQ(get_text_settings().vert, TOP_TEXT);

    // Sizes beyond 1..10 act as the nearest.
    set_text_style(TRIPLEX_FONT, HORIZ_DIR, 0);
    EXPECT_EQ(get_text_settings().size, 1);
    set_text_style(DEFAULT_FONT, HORIZ_DIR, 99);
    EXPECT_EQ(get_text_settings().size, 10);
    EXPECT_EQ(text_width("A"), 80);
    EXPECT_EQ(graph_result(), 0);
}

// ---- font files ----

namespace {

void copy_file(const std::string& from, const std::string& to) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(plat::read_whole_file(from, bytes)) << from;
    testing_support::write_bytes(to, bytes);
}

std::string hershey(const char* name) { return hershey_directory() + "/" + name; }

}  // namespace

TEST_F(Text, MissingOrDamagedFontFileEndsGraphicsStart) {
    TempDir hdir, cdir;
    const char* stroked[] = {"rowmant.jhf", "rowmans.jhf", "futuram.jhf", "gothiceng.jhf"};
    for (const char* f : stroked) copy_file(hershey(f), hdir.file(f));
    copy_file(console_font_directory() + "/Lat2-VGA8.psf.gz", cdir.file("Lat2-VGA8.psf.gz"));

    set_font_directories(hdir.path(), cdir.path());
    EXPECT_EQ(init_graphics(), 0);

    // Each file missing in turn.
    for (const char* f : stroked) {
        SCOPED_TRACE(f);
        std::rename(hdir.file(f).c_str(), hdir.file("keep").c_str());
        set_font_directories(hdir.path(), cdir.path());
        EXPECT_EQ(init_graphics(), -8);
        std::rename(hdir.file("keep").c_str(), hdir.file(f).c_str());
    }
    std::rename(cdir.file("Lat2-VGA8.psf.gz").c_str(), cdir.file("keep").c_str());
    set_font_directories(hdir.path(), cdir.path());
    EXPECT_EQ(init_graphics(), -8);
    // Text without fonts draws nothing, and a stroked style cannot be chosen.
    set_text_style(SMALL_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(graph_result(), -8);
    clear_device();
    out_text_xy(10, 10, "ABC");
    EXPECT_TRUE(ink().empty());
    std::rename(cdir.file("keep").c_str(), cdir.file("Lat2-VGA8.psf.gz").c_str());

    // Damaged files: a cut stroked font, a cut gzip stream, a text file as font.
    struct Damage {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> jhf, gz;
    plat::read_whole_file(hdir.file("rowmans.jhf"), jhf);
    plat::read_whole_file(cdir.file("Lat2-VGA8.psf.gz"), gz);
    std::vector<Damage> damages = {
        {hdir.file("rowmans.jhf"), std::vector<std::uint8_t>(jhf.begin(), jhf.begin() + jhf.size() / 2)},
        {hdir.file("rowmans.jhf"), {}},
        {cdir.file("Lat2-VGA8.psf.gz"), std::vector<std::uint8_t>(gz.begin(), gz.begin() + gz.size() / 2)},
        {cdir.file("Lat2-VGA8.psf.gz"), {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.path + " " + std::to_string(d.bytes.size()));
        std::vector<std::uint8_t> good;
        plat::read_whole_file(d.path, good);
        testing_support::write_bytes(d.path, d.bytes);
        set_font_directories(hdir.path(), cdir.path());
        EXPECT_EQ(init_graphics(), -13);
        testing_support::write_bytes(d.path, good);
    }
    set_font_directories(hdir.path(), cdir.path());
    EXPECT_EQ(init_graphics(), 0);
}

namespace {

std::vector<std::uint8_t> psf2(std::uint32_t count, bool table, const std::vector<std::string>& entries) {
    std::vector<std::uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(0);
    u32(32);
    u32(table ? 1 : 0);
    u32(count);
    u32(8);
    u32(8);
    u32(8);
    for (std::uint32_t g = 0; g < count; ++g)
        for (int r = 0; r < 8; ++r) b.push_back(static_cast<std::uint8_t>(g * 16 + r));
    for (const std::string& e : entries) b.insert(b.end(), e.begin(), e.end());
    return b;
}

}  // namespace

TEST(FontFiles, Psf2GlyphsReachBytesThroughTheUnicodeTable) {
    // Glyph 1 is 'A' and U+2191 (the arrow of byte 24), glyph 2 is 'B' with a
    // combining sequence after it, glyph 0 carries nothing.
    std::vector<std::string> table = {"\xFF", "A\xE2\x86\x91\xFF", "B\xFE" "B\xCC\x81\xFF"};
    BitmapFont f;
    ASSERT_EQ(parse_psf(psf2(3, true, table), f), 0);
    EXPECT_EQ(f.rows['A'][0], 16);
    EXPECT_EQ(f.rows['A'][7], 23);
    EXPECT_EQ(f.rows[24][3], 19);
    EXPECT_EQ(f.rows['B'][0], 32);
    EXPECT_EQ(f.rows['C'][0], 0);  // not in the font: blank

    // Without a table glyph i is byte i.
    ASSERT_EQ(parse_psf(psf2(3, false, {}), f), 0);
    EXPECT_EQ(f.rows[2][1], 33);
    EXPECT_EQ(f.rows['A'][0], 0);

    struct Bad {
        const char* why;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"empty", {}},
        {"glyphs cut", [] { auto b = psf2(3, false, {}); b.resize(40); return b; }()},
        {"table cut", psf2(3, true, {"\xFF", "A"})},
        {"bad utf-8", psf2(3, true, {"\xFF", "\xE2\x86\xFF", "\xFF"})},
        {"16 rows", [] { auto b = psf2(3, false, {}); b[24] = 16; b[20] = 16; return b; }()},
        {"psf1 14 rows", {0x36, 0x04, 0x00, 0x0E}},
        {"psf1 cut", {0x36, 0x04, 0x00, 0x08, 1, 2, 3}},
    };
    for (const Bad& b : bad) EXPECT_EQ(parse_psf(b.bytes, f), -13) << b.why;
}

TEST(FontFiles, Psf1WithTable) {
    std::vector<std::uint8_t> b = {0x36, 0x04, 0x02, 0x08};
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 8; ++r) b.push_back(static_cast<std::uint8_t>(g == 5 ? 0x80 >> r : 0));
    for (int g = 0; g < 256; ++g) {
        if (g == 5) {  // the glyph of U+2193, byte 25 of code page 437
            b.push_back(0x93);
            b.push_back(0x21);
        }
        b.push_back(0xFF);
        b.push_back(0xFF);
    }
    BitmapFont f;
    ASSERT_EQ(parse_psf(b, f), 0);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(f.rows[25][r], 0x80 >> r);
    EXPECT_EQ(f.rows[5][0], 0);
    b.resize(b.size() - 3);
    EXPECT_EQ(parse_psf(b, f), -13);
}

TEST(FontFiles, JhfGlyphsAcrossLinesAndDamage) {
    // 95 glyphs: a space, then "!" with a stroke running over a line end,
    // then "H" which gives the cap top and baseline, the rest empty.
    std::string text = "   12  1JZ\n";
    text += "  714  6MWRFRT\n RRYRZ\n";
    for (int c = 34; c < 'H'; ++c) text += "    0  1JZ\n";
    text += "    8  9G]KFK[ RYFY[ RKPYP\n";
    for (int c = 'H' + 1; c <= 126; ++c) text += "    0  1JZ\n";
    StrokeFont f;
    ASSERT_EQ(parse_jhf(text, f), 0);
    ASSERT_EQ(f.glyphs.size(), 95u);
    const StrokeGlyph* ex = f.glyph('!');
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->left, -5);
    EXPECT_EQ(ex->right, 5);
    ASSERT_EQ(ex->strokes.size(), 2u);
    EXPECT_EQ(ex->strokes[0].size(), 2u);
    EXPECT_EQ(ex->strokes[0][0].y, -12);
    EXPECT_EQ(ex->strokes[1][1].y, 8);
    EXPECT_EQ(f.cap_top, -12);
    EXPECT_EQ(f.baseline, 9);
    EXPECT_EQ(f.glyph(31), nullptr);
    EXPECT_EQ(f.glyph(127), nullptr);

    struct Bad {
        const char* why;
        std::string text;
    } bad[] = {
        {"empty", ""},
        {"too few glyphs", text.substr(0, text.find("    8"))},
        {"count not a number", "   12 x1JZ\n" + text.substr(text.find('\n') + 1)},
        {"glyph cut short", text.substr(0, text.size() - 3)},
    };
    for (const Bad& b : bad) EXPECT_EQ(parse_jhf(b.text, f), -13) << b.why;
}

TEST(FontFiles, CutGzipStreamIsRefused) {
    std::vector<std::uint8_t> gz, out;
    ASSERT_TRUE(plat::read_whole_file(console_font_directory() + "/Lat2-VGA8.psf.gz", gz));
    ASSERT_TRUE(gunzip(gz, out));
    EXPECT_GT(out.size(), 2048u);
    for (size_t cut : {size_t{2}, size_t{10}, gz.size() / 2, gz.size() - 1}) {
        std::vector<std::uint8_t> part(gz.begin(), gz.begin() + cut);
        EXPECT_FALSE(gunzip(part, out)) << cut;
    }
    std::vector<std::uint8_t> plain = {1, 2, 3};
    ASSERT_TRUE(gunzip(plain, out));
    EXPECT_EQ(out, plain);
}
