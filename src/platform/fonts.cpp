/*
 * Turns font files into the glyphs the program draws with: one 8x8 bitmap font from a PSF file,
 * usually gzipped, and four stroke fonts from Hershey .jhf text files. load_font_files drives it
 * all, passing each file's bytes through gunzip and parse_psf, or through parse_jhf, into a fresh
 * set that replaces the shared g_fonts only when the whole load has succeeded. Bitmap glyphs are
 * put in code page 437 order on the way, and one stroke font gets accented letters composed from
 * its own glyphs and drawn marks. Failures are -8 for a missing file, -12 for an unreadable one
 * and -13 for malformed contents. The accessors return references into g_fonts, so load first, and
 * fetch them again after the directories change.
 */
#include "platform/fonts.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/dosfs.h"
#include "platform/gfx.h"

#ifndef DOCHAZKA_HERSHEY_DIR
// Both directories can be defined by the build; these are the fallbacks.
#define DOCHAZKA_HERSHEY_DIR "/usr/share/hershey-fonts"
#endif
#ifndef DOCHAZKA_CONSOLEFONT_DIR
#define DOCHAZKA_CONSOLEFONT_DIR "/usr/share/consolefonts"
#endif

namespace gfx {

namespace {

// Code page 437, 0x00..0x1F and 0x7F..0xFF; 0x20..0x7E are ASCII.
constexpr std::uint16_t kCp437Low[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr std::uint16_t kCp437High[129] = {
    0x2302,  // 0x7F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Bytes are combined one by one, so neither alignment nor host byte order matters. Each is widened
// first because p[3] << 24 could overflow an int. The caller must have checked that four bytes are
// there.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Decodes one UTF-8 character at p (end e); 0 and p unchanged when malformed.
std::uint32_t utf8_next(const std::uint8_t*& p, const std::uint8_t* e) {
    // Reads *p unchecked, so the caller must ensure p < e.
    std::uint8_t c = *p;
    int extra;
    std::uint32_t cp;
    if (c < 0x80) {
        // A zero byte also returns 0, though p has then moved on; the caller treats 0 as an error
        // either way.
        ++p;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // The lead byte and its extra bytes must all lie before e: a two-byte character needs e - p of
    // at least 2.
    if (e - p <= extra) return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six low bits: C3 A9 starts as 0x03, then becomes 0x03 << 6 |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra + 1;
    return cp;
}

// Fills out from the glyph data and the character -> glyph map.
void assign_glyphs(const std::uint8_t* glyphs, std::uint32_t count, const std::map<std::uint32_t, std::uint32_t>* map,
                   BitmapFont& out) {
    // Cleared first, so characters skipped below come out blank instead of keeping old rows.
    out.rows = {};
    for (int c = 0; c < 256; ++c) {
        std::uint32_t g;
        if (map) {
            std::uint32_t cp = cp437_to_unicode(static_cast<std::uint8_t>(c));
            // Only character 0x00 has no code point in the table; it stays blank.
            if (cp == 0) continue;
            auto it = map->find(cp);
            if (it == map->end()) continue;
            g = it->second;
        } else {
            g = static_cast<std::uint32_t>(c);
        }
        // Keeps the copy inside the glyph data. A PSF2 font may hold fewer than 256 glyphs: with
        // 128 and no map, characters 128 to 255 stay blank.
        if (g >= count) continue;
        std::memcpy(out.rows[c].data(), glyphs + static_cast<size_t>(g) * 8, 8);
    }
}

}  // namespace

std::uint32_t cp437_to_unicode(std::uint8_t c) {
    if (c < 0x20) return kCp437Low[c];
    if (c < 0x7F) return c;
    // The table starts at 0x7F, so 0x80 reads entry 1 (0x00C7) and 0xFF reads the last, entry 128
    // (0x00A0).
    return kCp437High[c - 0x7F];
}

// in and out must be different vectors, since out is cleared before in is read. Data without the
// gzip signature is copied through unchanged and counts as success, so an uncompressed font file
// works too.
bool gunzip(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    out.clear();
    if (in.size() < 2 || in[0] != 0x1F || in[1] != 0x8B) {
        out = in;
        return true;
    }
    z_stream zs{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    std::uint8_t buf[16384];
    int rc;
    do {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // avail_out is what inflate left unused, so the difference is the number of bytes it
        // produced this round.
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        // A font is a few kilobytes; refuse to inflate anything absurd.
        if (out.size() > (16u << 20)) {
            rc = Z_DATA_ERROR;
            break;
        }
        // Both tests are needed: with the buffer full, zlib may still hold output although all
        // input is consumed, and the loop must go round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;  // input ended before the stream did
            break;
        }
    } while (rc != Z_STREAM_END);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        // Partial output is dropped, so a failed call leaves out empty.
        out.clear();
        return false;
    }
    return true;
}

// Tells PSF1 from PSF2 by the leading signature and returns 0 or -13. out is written only by
// assign_glyphs, after all checks have passed, so a rejected file leaves it untouched.
int parse_psf(const std::vector<std::uint8_t>& b, BitmapFont& out) {
    const std::uint8_t* d = b.data();
    const size_t n = b.size();
    if (n >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        // PSF1: mode, height; width is always 8.
        int mode = d[2], height = d[3];
        if (height != 8) return -13;
        // Mode bit 0 selects 512 glyphs. At 8 bytes each after the 4-byte header, the glyph data
        // then ends at 4100, otherwise at 2052.
        std::uint32_t count = (mode & 0x01) ? 512 : 256;
        size_t data_end = 4 + static_cast<size_t>(count) * 8;
        if (n < data_end) return -13;
        // Without a Unicode table a glyph's position is taken as its character code.
        if (!(mode & 0x06)) {
            assign_glyphs(d + 4, count, nullptr, out);
            return 0;
        }
        std::map<std::uint32_t, std::uint32_t> map;
        size_t p = data_end;
        // The table holds one list per glyph, in glyph order, of 16-bit little-endian code points
        // ended by 0xFFFF. A file that ends before the last list is closed is rejected.
        for (std::uint32_t g = 0; g < count; ++g) {
            bool in_sequence = false;
            for (;;) {
                if (p + 2 > n) return -13;
                std::uint32_t v = d[p] | (d[p + 1] << 8);
                p += 2;
                if (v == 0xFFFF) break;
                if (v == 0xFFFE) {
                    in_sequence = true;  // combining sequences are not used
                    continue;
                }
                // emplace keeps the first entry, so a code point listed for several glyphs belongs
                // to the lowest-numbered one.
                if (!in_sequence) map.emplace(v, g);
            }
        }
        assign_glyphs(d + 4, count, &map, out);
        return 0;
    }
    if (n >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
        std::uint32_t header = le32(d + 8), flags = le32(d + 12), count = le32(d + 16), charsize = le32(d + 20),
                      height = le32(d + 24), width = le32(d + 28);
        // header is where the glyphs start, so headers longer than 32 bytes are accepted. The
        // bound on count limits the size arithmetic and the loop below.
        if (width != 8 || height != 8 || charsize != 8 || header < 32 || count == 0 || count > 65536) return -13;
        size_t data_end = header + static_cast<size_t>(count) * 8;
        // The separate test of header matters where size_t has 32 bits and the sum above could
        // wrap to a small value.
        if (header > n || n < data_end) return -13;
        if (!(flags & 1)) {
            assign_glyphs(d + header, count, nullptr, out);
            return 0;
        }
        std::map<std::uint32_t, std::uint32_t> map;
        const std::uint8_t* p = d + data_end;
        const std::uint8_t* e = d + n;
        for (std::uint32_t g = 0; g < count; ++g) {
            bool in_sequence = false;
            for (;;) {
                if (p >= e) return -13;
                // 0xFF and 0xFE never occur in UTF-8, so they can end a glyph's list and start a
                // sequence without being mistaken for text.
                if (*p == 0xFF) {
                    ++p;
                    break;
                }
                if (*p == 0xFE) {
                    ++p;
                    in_sequence = true;
                    continue;
                }
                // Characters inside a sequence are decoded too, only to step over them. Malformed
                // input must end the parse, as p would not advance and the loop would never
                // finish.
                std::uint32_t cp = utf8_next(p, e);
                if (cp == 0) return -13;
                if (!in_sequence) map.emplace(cp, g);
            }
        }
        assign_glyphs(d + header, count, &map, out);
        return 0;
    }
    return -13;
}

// Reads glyphs in file order, the first one standing for kFirstStrokeChar, and stops once the
// needed range is filled; anything after that is ignored. out changes only at the end, so a
// failure leaves it as it was.
int parse_jhf(const std::string& text, StrokeFont& out) {
    constexpr int kNeeded = kLastStrokeChar - kFirstStrokeChar + 1;
    std::vector<StrokeGlyph> glyphs;
    size_t p = 0;
    const size_t n = text.size();
    auto skip_newlines = [&] {
        while (p < n && (text[p] == '\n' || text[p] == '\r')) ++p;
    };
    while (static_cast<int>(glyphs.size()) < kNeeded) {
        skip_newlines();
        if (p >= n) break;
        // Columns 1-5 the glyph's number (not needed), 6-8 the pair count.
        if (n - p < 8) return -13;
        int count = 0;
        bool digits = false;
        for (size_t i = p + 5; i < p + 8; ++i) {
            char c = text[i];
            // Padding is allowed only before the number: "  8" gives 8, while a blank after a
            // digit is rejected.
            if (c == ' ' && !digits) continue;
            if (c < '0' || c > '9') return -13;
            digits = true;
            count = count * 10 + (c - '0');
        }
        if (count < 1) return -13;
        p += 8;
        // The pairs, read across line ends.
        std::vector<char> chars;
        chars.reserve(static_cast<size_t>(count) * 2);
        while (static_cast<int>(chars.size()) < count * 2) {
            if (p >= n) return -13;
            char c = text[p++];
            // A record may be wrapped over several lines, so line ends do not count towards the
            // pairs.
            if (c == '\n' || c == '\r') continue;
            chars.push_back(c);
        }
        StrokeGlyph g;
        // Coordinates are stored as characters relative to 'R': 'M' is -5 and 'W' is 5. The first
        // pair holds the left and right bounds, not a point, which is why the loop below starts at
        // 1.
        g.left = chars[0] - 'R';
        g.right = chars[1] - 'R';
        std::vector<StrokePoint> run;
        for (int i = 1; i < count; ++i) {
            char cx = chars[2 * i], cy = chars[2 * i + 1];
            // Blank plus 'R' lifts the pen. It must be tested before the range check, which would
            // accept it as the point (-50, 0).
            if (cx == ' ' && cy == 'R') {
                if (!run.empty()) g.strokes.push_back(std::move(run));
                // A moved-from vector has no guaranteed contents, so it is cleared before reuse.
                run.clear();
                continue;
            }
            if (cx < ' ' || cy < ' ' || cx > '~' || cy > '~') return -13;
            run.push_back({cx - 'R', cy - 'R'});
        }
        if (!run.empty()) g.strokes.push_back(std::move(run));
        glyphs.push_back(std::move(g));
    }
    if (static_cast<int>(glyphs.size()) < kNeeded) return -13;
    // The "H" supplies the capital height and baseline for the whole font. y grows downwards, so
    // its smallest y is the top. Valid points lie between -50 and 44, well inside the starting
    // values; an "H" without strokes leaves top above bottom and is rejected.
    const StrokeGlyph& h = glyphs['H' - kFirstStrokeChar];
    int top = 1000, bottom = -1000;
    for (const auto& s : h.strokes)
        for (const auto& pt : s) {
            top = std::min(top, pt.y);
            bottom = std::max(bottom, pt.y);
        }
    if (top >= bottom) return -13;
    out.glyphs = std::move(glyphs);
    out.cap_top = top;
    out.baseline = bottom;
    return 0;
}

// ---- accented letters ----

namespace {

// add_accented_letters uses code and base as indexes without checking them, so a new entry needs a
// code from kFirstAccentedChar up and a base within the stroke font's range.
constexpr AccentedLetter kAccentedLetters[] = {
    {0x80, 'C', Accent::cedilla},   {0x81, 'u', Accent::diaeresis}, {0x82, 'e', Accent::acute},
    {0x83, 'a', Accent::circumflex}, {0x84, 'a', Accent::diaeresis}, {0x85, 'a', Accent::grave},
    {0x86, 'a', Accent::ring},      {0x87, 'c', Accent::cedilla},   {0x88, 'e', Accent::circumflex},
    {0x89, 'e', Accent::diaeresis}, {0x8A, 'e', Accent::grave},     {0x8B, 'i', Accent::diaeresis},
    {0x8C, 'i', Accent::circumflex}, {0x8D, 'i', Accent::grave},     {0x8E, 'A', Accent::diaeresis},
    {0x8F, 'A', Accent::ring},      {0x90, 'E', Accent::acute},     {0x93, 'o', Accent::circumflex},
    {0x94, 'o', Accent::diaeresis}, {0x95, 'o', Accent::grave},     {0x96, 'u', Accent::circumflex},
    {0x97, 'u', Accent::grave},     {0x98, 'y', Accent::diaeresis}, {0x99, 'O', Accent::diaeresis},
    {0x9A, 'U', Accent::diaeresis}, {0xA0, 'a', Accent::acute},     {0xA1, 'i', Accent::acute},
    {0xA2, 'o', Accent::acute},     {0xA3, 'u', Accent::acute},     {0xA4, 'n', Accent::tilde},
    {0xA5, 'N', Accent::tilde},
};

using Run = std::vector<StrokePoint>;

// The marks' strokes, x from the centre of the letter's ink; y up from the
// foot of the mark (0), or down from the baseline for the cedilla. The dots
// are the small diamonds of the font's own i.
std::vector<Run> mark_strokes(Accent a) {
    // Negative y is up: the acute starts at its foot (-2, 0) and rises to (2, -4).
    switch (a) {
        case Accent::acute: return {{{-2, 0}, {2, -4}}};
        case Accent::grave: return {{{-2, -4}, {2, 0}}};
        case Accent::circumflex: return {{{-3, 0}, {0, -3}, {3, 0}}};
        case Accent::diaeresis:
            return {{{-4, -1}, {-3, 0}, {-2, -1}, {-3, -2}, {-4, -1}}, {{2, -1}, {3, 0}, {4, -1}, {3, -2}, {2, -1}}};
        case Accent::ring:
            return {{{-1, -4}, {1, -4}, {2, -3}, {2, -1}, {1, 0}, {-1, 0}, {-2, -1}, {-2, -3}, {-1, -4}}};
        case Accent::tilde: return {{{-4, -1}, {-3, -3}, {-1, -3}, {1, -1}, {3, -1}, {4, -3}}};
        case Accent::cedilla: return {{{0, 0}, {0, 2}, {2, 3}, {2, 5}, {0, 6}, {-2, 6}}};
    }
    return {};
}

}  // namespace

const AccentedLetter* accented_letter(unsigned char c) {
    for (const AccentedLetter& l : kAccentedLetters)
        if (l.code == c) return &l;
    return nullptr;
}

void add_accented_letters(StrokeFont& font) {
    // A font that is not fully loaded is left alone, which keeps the glyph lookups below in range.
    if (font.glyphs.size() != static_cast<size_t>(kLastStrokeChar - kFirstStrokeChar + 1)) return;
    // The top of the small letters: that of the "x".
    int x_top = font.baseline;
    for (const Run& r : font.glyphs['x' - kFirstStrokeChar].strokes)
        for (const StrokePoint& p : r) x_top = std::min(x_top, p.y);
    // An "x" with nothing above the baseline gives no height, so the capital top stands in.
    if (x_top >= font.baseline) x_top = font.cap_top;
    // Codes missing from the table keep an empty glyph. Starting afresh also means a second call
    // does not add the marks twice.
    font.accented.assign(256 - kFirstAccentedChar, StrokeGlyph{});
    for (const AccentedLetter& l : kAccentedLetters) {
        // Works on a copy, so the plain letter stays intact and the accented one inherits its left
        // and right bounds.
        StrokeGlyph g = font.glyphs[static_cast<unsigned char>(l.base) - kFirstStrokeChar];
        const bool capital = l.base >= 'A' && l.base <= 'Z';
        // A stroke is removed only if all its points lie above x_top; one that reaches x_top or
        // lower, such as a stem, stays.
        if (l.base == 'i')  // the dot gives way to the mark
            std::erase_if(g.strokes, [&](const Run& r) {
                return std::all_of(r.begin(), r.end(), [&](const StrokePoint& p) { return p.y < x_top; });
            });
        int lo = 1000, hi = -1000;
        for (const Run& r : g.strokes)
            for (const StrokePoint& p : r) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        // Centres the mark on the ink rather than on the bounds; lo stays above hi only when no
        // strokes are left, and then the bounds are used.
        const int cx = lo <= hi ? (lo + hi) / 2 : (g.left + g.right) / 2;
        // Marks stand 2 units above a capital and 3 above a small letter. With x_top at -5, foot
        // is -8 and an acute runs from y -8 up to -12. The cedilla hangs from the baseline.
        const int foot = l.accent == Accent::cedilla ? font.baseline : capital ? font.cap_top - 2 : x_top - 3;
        for (Run r : mark_strokes(l.accent)) {
            for (StrokePoint& p : r) p = {cx + p.x, foot + p.y};
            g.strokes.push_back(std::move(r));
        }
        font.accented[l.code - kFirstAccentedChar] = std::move(g);
    }
}

// Thousandths of a pixel per font unit, before the size factor is applied.
int stroke_base_milli(int font) {
    switch (font) {
        case TRIPLEX_FONT: return 900;
        case SMALL_FONT: return 300;
        case SANS_SERIF_FONT: return 700;
        case GOTHIC_FONT: return 900;
        default: return 1000;
    }
}

int stroke_cell_ascent_units(int font) { return font == TRIPLEX_FONT ? 11 : 7; }

int clamp_text_size(int size) { return size < 1 ? 1 : size > 10 ? 10 : size; }

// The divisor 12000 joins the thousandths of stroke_base_milli and the twelfths of the size table.
// For u = 7, SMALL_FONT and a table entry of 12, num is 25200, or 2.1 pixels, and the result is 2.
// Clamping keeps the table index within 1 to 10.
int stroke_units_to_px(long u, int font, int size) {
    long num = u * stroke_base_milli(font) * kSizeTwelfths[clamp_text_size(size)];
    constexpr long den = 12000;
    // Round to nearest with halves upward, also for negative values.
    long twice = 2 * num + den;
    long q = twice / (2 * den);
    // Division truncates towards zero, so negative quotients with a remainder go down one more:
    // -1.6 pixels gives -26400 / 24000 = -1, corrected to -2, while -1.5 divides evenly and stays
    // -1.
    if (twice % (2 * den) != 0 && twice < 0) --q;
    return static_cast<int>(q);
}

// ---- the loaded fonts ----

namespace {

struct Loaded {
    bool ok = false;
    BitmapFont bitmap;
    StrokeFont stroke[4];  // TRIPLEX_FONT - 1 .. GOTHIC_FONT - 1
};
Loaded g_fonts;
std::string g_hershey_dir = DOCHAZKA_HERSHEY_DIR;
std::string g_console_dir = DOCHAZKA_CONSOLEFONT_DIR;

// The order must follow the font numbers, since entry font - 1 is both the file and the slot in
// Loaded::stroke.
constexpr const char* kStrokeFiles[4] = {"rowmant.jhf", "rowmans.jhf", "futuram.jhf", "gothiceng.jhf"};
constexpr const char* kBitmapFile = "Lat2-VGA8.psf.gz";

// An empty directory leaves the bare name, which is relative to the current directory. A closing
// backslash counts as a separator because the file layer maps it to '/'.
std::string join(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    char last = dir.back();
    return (last == '/' || last == '\\') ? dir + name : dir + "/" + name;
}

}  // namespace

const char* stroke_font_file(int font) {
    if (font < TRIPLEX_FONT || font > GOTHIC_FONT) return "";
    return kStrokeFiles[font - 1];
}
const char* bitmap_font_file() { return kBitmapFile; }

int load_font_files() {
    // After a successful load further calls do nothing until set_font_directories clears the flag.
    if (g_fonts.ok) return 0;
    Loaded fresh;
    std::vector<std::uint8_t> raw, psf;
    std::string path = join(g_console_dir, kBitmapFile);
    // Checked separately so that a missing file (-8) can be told from one that exists but cannot
    // be read (-12).
    if (!plat::file_exists(path)) return -8;
    if (!plat::read_whole_file(path, raw)) return -12;
    if (!gunzip(raw, psf)) return -13;
    if (parse_psf(psf, fresh.bitmap) != 0) return -13;
    for (int f = 0; f < 4; ++f) {
        path = join(g_hershey_dir, kStrokeFiles[f]);
        if (!plat::file_exists(path)) return -8;
        if (!plat::read_whole_file(path, raw)) return -12;
        std::string text(raw.begin(), raw.end());
        if (parse_jhf(text, fresh.stroke[f]) != 0) return -13;
        // Must follow parse_jhf, whose glyphs, cap_top and baseline it builds on. The other stroke
        // fonts get no accented letters here.
        if (f == SMALL_FONT - 1) add_accented_letters(fresh.stroke[f]);
    }
    fresh.ok = true;
    g_fonts = std::move(fresh);
    return 0;
}

bool fonts_loaded() { return g_fonts.ok; }
const BitmapFont& bitmap_font() { return g_fonts.bitmap; }
// font must lie between TRIPLEX_FONT and GOTHIC_FONT; unlike stroke_font_file this does not check.
// Before a successful load the font returned has no glyphs.
const StrokeFont& stroke_font(int font) { return g_fonts.stroke[font - 1]; }

// Drops the loaded fonts at once, so pointers into their glyphs become invalid and load_font_files
// must run again before drawing.
void set_font_directories(const std::string& hershey_dir, const std::string& console_dir) {
    g_hershey_dir = hershey_dir;
    g_console_dir = console_dir;
    g_fonts = Loaded{};
}

const std::string& hershey_directory() { return g_hershey_dir; }
const std::string& console_font_directory() { return g_console_dir; }

void reset_font_directories() { set_font_directories(DOCHAZKA_HERSHEY_DIR, DOCHAZKA_CONSOLEFONT_DIR); }

}  // namespace gfx
