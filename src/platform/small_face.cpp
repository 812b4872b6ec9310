// The small font at size 4, the size of most labels and fields, drawn from
// pixels made for that size: the stroked letters scaled to 6-pixel capitals
// run together (a, o and e; s, g and y; D, O and 0), these do not.
//
// Each glyph is given by the row its first line stands on, counted from the
// top of the capitals (-1 is the row above them, 6 the baseline, 7 and 8 the
// descenders), and its lines of pixels ('#' set), separated by '/'. Its
// width is that of its lines. Widths leave at least one free column before
// the next letter at the narrowest advance the stroked font gives the
// character at this size, so the advances, and with them every text's width,
// stay those of the stroked font.
//
// The accented letters of code page 437 are their base letter's glyph with
// a mark of pixels (mark_of) set over it, or under it for the cedilla.
#include "platform/small_face.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/fonts.h"

namespace gfx {

namespace {

struct Source {
    char c;
    int top;
    const char* rows;
};

// Hand-drawn for this program.
constexpr Source kSources[] = {
    {'!', 0, "#/#/#/#/././#"},
    {'"', 0, "#.#/#.#"},
    {'#', 1, ".#.#./#####/.#.#./#####/.#.#."},
    {'$', 0, "..#../.####/#.#../.###./..#.#/####./..#.."},
    {'%', 0, "##.../##..#/...#./..#../.#.../#..##/...##"},
    {'&', 0, ".##../#..#./#.#../.#.../#.#.#/#..#./.##.#"},
    {'\'', 0, "#/#"},
    {'(', -1, ".#/#./#./#./#./#./#./#./.#"},
    {')', -1, "#./.#/.#/.#/.#/.#/.#/.#/#."},
    {'*', 1, "#.#/.#./#.#"},
    {'+', 1, "..#../..#../#####/..#../..#.."},
    {',', 6, ".#/.#/#."},
    {'-', 3, "###"},
    {'.', 6, "#"},
    {'/', 0, "....#/...#./...#./..#../.#.../.#.../#...."},
    {'0', 0, ".##./#..#/#..#/#..#/#..#/#..#/.##."},
    {'1', 0, ".#./##./.#./.#./.#./.#./.#."},
    {'2', 0, ".##./#..#/...#/..#./.#../#.../####"},
    {'3', 0, "###./...#/...#/.##./...#/...#/###."},
    {'4', 0, "...#./..##./.#.#./#..#./#####/...#./...#."},
    {'5', 0, "####/#.../###./#..#/...#/#..#/.##."},
    {'6', 0, ".##./#.../#.../###./#..#/#..#/.##."},
    {'7', 0, "####/...#/...#/..#./..#./..#./..#."},
    {'8', 0, ".##./#..#/#..#/.##./#..#/#..#/.##."},
    {'9', 0, ".##./#..#/#..#/#..#/.###/..#./.#.."},
    {':', 1, "#/./././#"},
    {';', 1, ".#/.#/../../.#/.#/#."},
    {'<', 0, "...#/..#./.#../#.../.#../..#./...#"},
    {'=', 2, "#####/...../#####"},
    {'>', 0, "#.../.#../..#./...#/..#./.#../#..."},
    {'?', 0, ".##./#..#/...#/..#./.#../..../.#.."},
    {'@', 0, ".###./#...#/#.###/#.#.#/#.##./#..../.###."},
    {'A', 0, ".##./#..#/#..#/####/#..#/#..#/#..#"},
    {'B', 0, "####./#...#/#...#/####./#...#/#...#/####."},
    {'C', 0, ".###./#...#/#..../#..../#..../#...#/.###."},
    {'D', 0, "###../#..#./#...#/#...#/#...#/#..#./###.."},
    {'E', 0, "####/#.../#.../###./#.../#.../####"},
    {'F', 0, "####/#.../#.../###./#.../#.../#..."},
    {'G', 0, ".###./#...#/#..../#..##/#...#/#...#/.###."},
    {'H', 0, "#...#/#...#/#...#/#####/#...#/#...#/#...#"},
    {'I', 0, "#/#/#/#/#/#/#"},
    {'J', 0, "..#/..#/..#/..#/..#/#.#/.#."},
    {'K', 0, "#...#/#..#./#.#../##.../#.#../#..#./#...#"},
    {'L', 0, "#.../#.../#.../#.../#.../#.../####"},
    {'M', 0, "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
    {'N', 0, "#...#/##..#/##..#/#.#.#/#..##/#..##/#...#"},
    {'O', 0, ".###./#...#/#...#/#...#/#...#/#...#/.###."},
    {'P', 0, "####./#...#/#...#/####./#..../#..../#...."},
    {'Q', 0, ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#"},
    {'R', 0, "####./#...#/#...#/####./#.#../#..#./#...#"},
    {'S', 0, ".####/#..../#..../.###./....#/....#/####."},
    {'T', 0, "###/.#./.#./.#./.#./.#./.#."},
    {'U', 0, "#...#/#...#/#...#/#...#/#...#/#...#/.###."},
    {'V', 0, "#..#/#..#/#..#/.#.#/.#.#/.##./..#."},
    {'W', 0, "#...#/#...#/#...#/#.#.#/#.#.#/#.#.#/.#.#."},
    {'X', 0, "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', 0, "#.#/#.#/#.#/.#./.#./.#./.#."},
    {'Z', 0, "#####/....#/...#./..#../.#.../#..../#####"},
    {'[', -1, "##/#./#./#./#./#./#./#./##"},
    {'\\', 0, "#../#../.#./.#./.#./..#/..#"},
    {']', -1, "##/.#/.#/.#/.#/.#/.#/.#/##"},
    {'^', 0, ".#./#.#"},
    {'_', 7, "###"},
    {'`', 0, "#./.#"},
    {'a', 2, ".###/...#/.###/#..#/.###"},
    {'b', -1, "#.../#.../#.../###./#..#/#..#/#..#/###."},
    {'c', 2, ".###/#.../#.../#.../.###"},
    {'d', -1, "...#/...#/...#/.###/#..#/#..#/#..#/.###"},
    {'e', 2, ".##./#..#/####/#.../.###"},
    {'f', -1, ".#/#./#./##/#./#./#./#."},
    {'g', 2, ".###/#..#/#..#/#..#/.###/...#/###."},
    {'h', -1, "#.../#.../#.../###./#..#/#..#/#..#/#..#"},
    {'i', -1, "#/././#/#/#/#/#"},
    {'j', -1, ".#/../../.#/.#/.#/.#/.#/.#/#."},
    {'k', -1, "#.../#.../#.../#..#/#.#./##../#.#./#..#"},
    {'l', -1, "#/#/#/#/#/#/#/#"},
    {'m', 2, "###.##./#..#..#/#..#..#/#..#..#/#..#..#"},
    {'n', 2, "###./#..#/#..#/#..#/#..#"},
    {'o', 2, ".##./#..#/#..#/#..#/.##."},
    {'p', 2, "###./#..#/#..#/#..#/###./#.../#..."},
    {'q', 2, ".###/#..#/#..#/#..#/.###/...#/...#"},
    {'r', 2, "##/#./#./#./#."},
    {'s', 2, ".###/#.../.##./...#/###."},
    {'t', 0, "#./#./##/#./#./#./.#"},
    {'u', 2, "#..#/#..#/#..#/#..#/.###"},
    {'v', 2, "#.#/#.#/#.#/##./.#."},
    {'w', 2, "#...#/#...#/#.#.#/#.#.#/.#.#."},
    {'x', 2, "#..#/#..#/.##./#..#/#..#"},
    {'y', 2, "#.#/#.#/#.#/.##/..#/..#/##."},
    {'z', 2, "####/..#./.#../#.../####"},
    {'{', -1, "..#/.#./.#./.#./#../.#./.#./.#./..#"},
    {'|', -1, "#/#/#/#/#/#/#/#/#"},
    {'}', -1, "#../.#./.#./.#./..#/.#./.#./.#./#.."},
    {'~', 2, ".##.#/#.##."},
};

FaceGlyph build(const Source& s) {
    FaceGlyph g;
    g.top = s.top;
    int row = 0, col = 0;
    for (const char* p = s.rows;; ++p) {
        if (*p == '/' || *p == '\0') {
            if (row == 0) g.width = col;
            ++row;
            col = 0;
            if (*p == '\0') break;
            continue;
        }
        if (*p == '#' && row < kFaceMaxRows && col < 8) g.rows[row] |= static_cast<std::uint8_t>(0x80 >> col);
        ++col;
    }
    g.height = row < kFaceMaxRows ? row : kFaceMaxRows;
    return g;
}

// A mark for a letter: its first row (from the top of the capitals), its
// first column (from the letter's first) and its lines. Over a small letter
// it takes the row of the ascenders' tops and the one below, a row clear of
// the letter, as the dot of the i. Over a capital it takes the two rows of
// the cell above the capitals; the diaeresis only the lower one, beside the
// ink of the letter's top row, since in a list whose bars of 14 rows stand
// 13 apart (the closing screen's) a row's bar covers the top row of the cell
// below it. A mark of an even width stands over a letter of an even width,
// so it is centred either way.
struct Mark {
    int top, x;
    std::string rows;
};

Mark mark_of(Accent a, bool capital, const FaceGlyph& letter) {
    const int w = letter.width;
    const int top = capital ? -2 : -1;
    const bool even = w % 2 == 0;
    switch (a) {
        case Accent::acute: return {top, (w - 1) / 2, ".#/#."};
        case Accent::grave: return {top, w / 2 - 1, "#./.#"};
        case Accent::circumflex: return even ? Mark{top, (w - 4) / 2, ".##./#..#"} : Mark{top, (w - 3) / 2, ".#./#.#"};
        case Accent::diaeresis:
            if (capital && letter.top == 0) {
                std::string row(static_cast<size_t>(w), '.');
                const std::uint8_t ink = letter.rows[0];
                int first = 0, last = w - 1;
                while (first < w && (ink & (0x80 >> first))) ++first;
                while (last >= 0 && (ink & (0x80 >> last))) --last;
                if (first < last) {
                    row[static_cast<size_t>(first)] = row[static_cast<size_t>(last)] = '#';
                    return {-1, 0, row};
                }
            }
            return even ? Mark{top, (w - 4) / 2, "#..#"} : Mark{top, (w - 3) / 2, "#.#"};
        case Accent::ring:  // over a capital the letter's round top closes it
            if (capital) return even ? Mark{-2, (w - 4) / 2, ".##./#..#"} : Mark{-2, (w - 3) / 2, ".#./#.#"};
            return even ? Mark{-2, (w - 4) / 2, ".##./#..#/.##."} : Mark{-2, (w - 3) / 2, ".#./#.#/.#."};
        case Accent::tilde: return {top, (w - 3) / 2, ".#.#/#.#."};
        case Accent::cedilla: return {7, (w - 2) / 2, ".#/##"};
    }
    return {0, 0, ""};
}

constexpr int kSmallLetterTop = 2;  // the row the small letters start on

FaceGlyph compose(const FaceGlyph& base, const AccentedLetter& l) {
    std::vector<std::pair<int, int>> pixels;  // (column, row) from the letter's first column and the capitals' top
    for (int r = 0; r < base.height; ++r) {
        if (l.base == 'i' && base.top + r < kSmallLetterTop) continue;  // the dot gives way to the mark
        for (int b = 0; b < 8; ++b)
            if (base.rows[r] & (0x80 >> b)) pixels.emplace_back(base.x + b, base.top + r);
    }
    const Mark m = mark_of(l.accent, l.base >= 'A' && l.base <= 'Z', base);
    int row = 0, col = 0;
    for (const char* p = m.rows.c_str(); *p; ++p) {
        if (*p == '/') {
            ++row;
            col = 0;
            continue;
        }
        if (*p == '#') pixels.emplace_back(m.x + col, m.top + row);
        ++col;
    }
    FaceGlyph g;
    g.width = base.width;
    g.top = kFaceMaxRows;
    int bottom = -kFaceMaxRows;
    for (auto [x, y] : pixels) g.x = std::min(g.x, x), g.top = std::min(g.top, y), bottom = std::max(bottom, y);
    g.height = std::min(bottom - g.top + 1, kFaceMaxRows);
    for (auto [x, y] : pixels)
        if (y - g.top < kFaceMaxRows && x - g.x < 8) g.rows[y - g.top] |= static_cast<std::uint8_t>(0x80 >> (x - g.x));
    return g;
}

struct Face {
    FaceGlyph glyphs[256];
    Face() {
        for (const Source& s : kSources) glyphs[static_cast<unsigned char>(s.c)] = build(s);
        for (int c = kFirstAccentedChar; c < 256; ++c)
            if (const AccentedLetter* l = accented_letter(static_cast<unsigned char>(c)))
                glyphs[c] = compose(glyphs[static_cast<unsigned char>(l->base)], *l);
    }
};

}  // namespace

const FaceGlyph* small_face_glyph(unsigned char c) {
    static const Face face;
    if (face.glyphs[c].height == 0) return nullptr;
    return &face.glyphs[c];
}

}  // namespace gfx
