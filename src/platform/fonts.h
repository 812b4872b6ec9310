// The fonts behind the text functions of gfx.h: the 8 x 8 bitmap font read
// from a PSF console font, and the four stroked fonts read from Hershey
// ".jhf" glyph files. Parsing and scaling live here; drawing is in text.cpp.
//
// Font files and where they come from are listed in FONTS.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// ---- bitmap font ----

// 256 glyphs of 8 x 8 pixels indexed by the byte of the text (code page 437,
// as the video BIOS font had it). Row 0 is the top; bit 7 is the leftmost pixel.
struct BitmapFont {
    std::array<std::array<std::uint8_t, 8>, 256> rows{};
};

// Unicode code point of a code page 437 byte (0 -> 0, the empty glyph).
std::uint32_t cp437_to_unicode(std::uint8_t c);

// Decompresses a gzip stream; a stream without the gzip magic is returned as
// it is (a plain ".psf"). false on a damaged or truncated stream.
bool gunzip(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out);

// Parses a PSF1 or PSF2 font of 8 x 8 glyphs. When the font has a Unicode
// table every byte is looked up through code page 437; a byte whose character
// the font lacks gets an empty glyph. Without a table glyph i serves byte i.
// 0, or -13 for anything that is not such a font (short, other size, bad table).
int parse_psf(const std::vector<std::uint8_t>& bytes, BitmapFont& out);

// ---- stroked fonts ----

struct StrokePoint {
    int x, y;  // font units, relative to the glyph's centre; y grows downward
};
struct StrokeGlyph {
    int left = 0, right = 0;                       // advance = right - left
    std::vector<std::vector<StrokePoint>> strokes;  // pen-down runs
};
// The accented Latin letters of code page 437 that names are written with:
// 0x80..0x90, 0x93..0x9A and 0xA0..0xA5 (the ligatures 0x91 and 0x92 and
// the signs 0x9B..0x9F are no accented letters). The font files have no
// such glyphs; each is made of its base letter and a mark.
enum class Accent { acute, grave, circumflex, diaeresis, ring, tilde, cedilla };
struct AccentedLetter {
    unsigned char code;  // the byte of code page 437
    char base;           // the ASCII letter under the mark
    Accent accent;
};
// The letter of byte c; nullptr for any other byte.
const AccentedLetter* accented_letter(unsigned char c);

// Glyphs for the characters 32..126, in file order.
constexpr int kFirstStrokeChar = 32;
constexpr int kLastStrokeChar = 126;
constexpr int kFirstAccentedChar = 0x80;
struct StrokeFont {
    std::vector<StrokeGlyph> glyphs;  // kLastStrokeChar - kFirstStrokeChar + 1 entries
    // The accented letters of add_accented_letters, indexed by byte - 0x80
    // (a glyph without strokes: no letter); empty in a font without them.
    std::vector<StrokeGlyph> accented;
    int cap_top = 0;                  // top of the capital "H", font units
    int baseline = 0;                 // bottom of the capital "H"
    const StrokeGlyph* glyph(unsigned char c) const {
        if (c >= kFirstStrokeChar && c <= kLastStrokeChar) return &glyphs[c - kFirstStrokeChar];
        if (c >= kFirstAccentedChar && !accented.empty() && !accented[c - kFirstAccentedChar].strokes.empty())
            return &accented[c - kFirstAccentedChar];
        return nullptr;
    }
};

// Parses a Hershey ".jhf" text: per glyph a 5-column number, a 3-column count
// of coordinate pairs, then the pairs as letters offset from 'R' (the first
// pair the left and right margins, " R" lifting the pen). A glyph may run
// over several lines. 0, or -13 when fewer than 95 glyphs can be read or a
// glyph is cut short or has no "H".
int parse_jhf(const std::string& text, StrokeFont& out);

// Adds the accented letters to a font read by parse_jhf: each is its base
// letter's glyph (the small i without its dot) with the mark's strokes
// centred over the letter's ink, above the capitals or the small letters,
// or the cedilla below the baseline; its advance is the base letter's. The
// marks are drawn in the units of the simplex letters of the small font,
// the one font names are written in.
void add_accented_letters(StrokeFont& font);

// The scale rule of the stroked fonts. A font unit is base / 1000 pixels at
// size 4; size n multiplies that by kSizeTwelfths[n] / 12:
//   size  1    2    3    4    5    6    7    8    9    10
//   mult 1/2  2/3  3/4   1   4/3  5/3   2   5/2   3    4
// Bases (pixels per 1000 units at size 4): triplex 900, small 300,
// sans-serif 700, gothic 900. So the small font at size 4 advances 6 px for
// a 20-unit letter, its capitals are 6 px high and a descender reaches 8 px
// below the cap top; triplex at size 3 has 14 px capitals and stays within
// a 20 px line; sans-serif at size 1 has 7 px capitals.
// Sizes below 1 count as 1, above 10 as 10.
constexpr int kSizeTwelfths[11] = {6, 6, 8, 9, 12, 16, 20, 24, 30, 36, 48};
int stroke_base_milli(int font);
// The room of a stroked font's character cell above its capitals, in font
// units: a text placed at y has the top of its cell there and its capitals
// this much lower (see text.cpp). Triplex 11, the others 7 (the depth of
// their descenders). At size 4 that is 10 pixels for triplex and 2 for the
// small font; triplex at size 3 has 7, at size 2 also 7, sans-serif at size
// 1 has 2.
int stroke_cell_ascent_units(int font);
int clamp_text_size(int size);
// Pixels of u font units in the given font and size, rounded to nearest
// (halves upward), so positions and widths come out of the same rule.
int stroke_units_to_px(long u, int font, int size);

// ---- the loaded fonts ----

// Reads all fonts from the font directories (the compiled-in ones unless
// set_font_directories changed them). 0; -8 when a file is missing; -13 when
// a file is damaged. A successful load is kept; a failed one is tried again
// on the next call.
int load_font_files();
bool fonts_loaded();
// The loaded fonts; only valid while fonts_loaded().
const BitmapFont& bitmap_font();
const StrokeFont& stroke_font(int font);  // TRIPLEX_FONT .. GOTHIC_FONT

// Where the fonts are read from (tests point them elsewhere). Forgets the
// fonts loaded so far.
void set_font_directories(const std::string& hershey_dir, const std::string& console_dir);
void reset_font_directories();
const std::string& hershey_directory();
const std::string& console_font_directory();
// The file names used, for messages and the documentation.
const char* stroke_font_file(int font);  // e.g. "rowmans.jhf"
const char* bitmap_font_file();          // "Lat2-VGA8.psf.gz"

}  // namespace gfx
