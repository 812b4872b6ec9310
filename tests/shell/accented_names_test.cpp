// Names with the accented letters of code page 437, as the worker file holds
// them, read the same in the lists (the small font) as in the record
// editor's title (the 8 x 8 font). The built program runs headless on a demo
// directory whose first workers are renamed; the drawing log (DOCHAZKA_DRAW_LOG)
// says where each name was written, and the letters are read back from the
// snapshot, every glyph matched against the glyphs of its font.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/gfx.h"
#include "registers/workers.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_snapshot;
using testing_support::run_headless;
using testing_support::Snapshot;

// One text of the drawing log: the top of its capitals at (x, y), its width.
struct Logged {
    int x = 0, y = 0, w = 0, font = 0, colour = 0;
    std::string string;
};

std::vector<Logged> read_texts(const std::string& path) {
    std::vector<Logged> out;
    std::ifstream in(path);
    std::string row;
    while (std::getline(in, row)) {
        const std::size_t bar = row.find('|');
        std::istringstream f(row.substr(0, bar));
        std::string kind;
        int h, size;
        Logged t;
        if (!(f >> kind) || kind != "text" || !(f >> t.x >> t.y >> t.w >> h >> t.font >> size >> t.colour)) continue;
        t.string = bar == std::string::npos ? "" : row.substr(bar + 1);
        out.push_back(t);
    }
    return out;
}

// The characters a name is read as: letters, digits and the accented letters.
std::string name_characters() {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = 'a'; c <= 'z'; ++c) s += c;
    for (char c = '0'; c <= '9'; ++c) s += c;
    for (int c = 0x80; c <= 0xFF; ++c)
        if (gfx::accented_letter(static_cast<unsigned char>(c))) s += static_cast<char>(c);
    return s;
}

// A glyph of the small font at size 4 as the reader knows it: its ink, from
// its first inked row (counted from the top of the capitals) and column.
struct Glyph {
    char c = 0;
    int top = 0, w = 0, h = 0;
    std::vector<bool> ink;
};

// The ink in (x1, y1)-(x2, y2) of a picture that tells whether (x, y) is ink.
template <class Inked>
Glyph crop(char c, int x1, int y1, int x2, int y2, int caps, Inked inked) {
    int lx = x2 + 1, ly = y2 + 1, hx = x1 - 1, hy = y1 - 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (inked(x, y)) lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
    Glyph g;
    g.c = c;
    if (hx < lx) return g;
    g.top = ly - caps, g.w = hx - lx + 1, g.h = hy - ly + 1;
    for (int y = ly; y <= hy; ++y)
        for (int x = lx; x <= hx; ++x) g.ink.push_back(inked(x, y));
    return g;
}

bool same(const Glyph& a, const Glyph& b) { return a.top == b.top && a.w == b.w && a.h == b.h && a.ink == b.ink; }

class AccentedNames : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
        // The glyphs the reader matches against, drawn here with the fonts
        // the program uses.
        gfx::reset_font_directories();
        ASSERT_EQ(gfx::init_graphics(), 0);
        gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
        gfx::set_text_justify(gfx::LEFT_TEXT, gfx::TOP_TEXT);
        gfx::set_color(15);
        for (char c : name_characters()) {
            gfx::clear_device();
            gfx::out_text_xy(20, 18, std::string(1, c));  // the capitals' top at 20
            small_.push_back(crop(c, 0, 0, 60, 40, 20, [](int x, int y) { return gfx::get_pixel(x, y) != 0; }));
        }
        bitmap_ = gfx::bitmap_font();
        gfx::close_graphics();
    }

    // Renames the first workers of centre 1 in every worker file of the directory.
    void rename(const std::vector<std::pair<std::string, std::string>>& names) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (entry.path().filename() != "PRACOV.DAT") continue;
            std::vector<std::uint8_t> bytes = testing_support::read_bytes(entry.path().string());
            std::size_t k = 0;
            for (std::size_t at = 0; at + kPracovRecSize <= bytes.size() && k < names.size(); at += kPracovRecSize) {
                codec::Reader in(bytes.data() + at, kPracovRecSize);
                worker_entry w;
                decode_pracov_rec(in, w);
                if (w.centre != 1 || w.ordinal_number < 1 || w.status == 'R') continue;
                std::snprintf(w.first_name, sizeof w.first_name, "%s", names[k].first.c_str());
                std::snprintf(w.surname, sizeof w.surname, "%s", names[k].second.c_str());
                ++k;
                std::vector<std::uint8_t> rec;
                codec::Writer out(rec);
                encode_pracov_rec(w, out);
                std::copy(rec.begin(), rec.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
            }
            ASSERT_EQ(k, names.size()) << entry.path();
            testing_support::write_bytes(entry.path().string(), bytes);
        }
    }

    // Runs the program to a screen; its snapshot and the texts drawn.
    void show(const std::string& keys, Snapshot& snap, std::vector<Logged>& texts) {
        const std::string log = path("draw.log");
        const testing_support::RunResult r =
            run_headless(dir_.path(), keys + "snap screen\n", "2026-12-27 10:00:00", "", {"DOCHAZKA_DRAW_LOG=" + log});
        EXPECT_EQ(r.exit_code, 3) << r.err;  // the script used up on the screen
        ASSERT_TRUE(read_snapshot(path("screen.png"), snap));
        texts = read_texts(log);
    }

    // The last text drawn in the font whose string, blanks left off, starts with want.
    static const Logged* find(const std::vector<Logged>& texts, int font, const std::string& want) {
        const Logged* found = nullptr;
        for (const Logged& t : texts) {
            const std::size_t first = t.string.find_first_not_of(' ');
            if (t.font == font && first != std::string::npos && t.string.compare(first, want.size(), want) == 0)
                found = &t;
        }
        return found;
    }

    // Reads a text of the small font at size 4 from the snapshot: the glyphs
    // stand apart by at least one free column, each is matched whole ('?'
    // for one the font does not have).
    std::string read_small(const Snapshot& s, const Logged& t) const {
        auto inked = [&](int x, int y) { return s.at(x, y) == t.colour; };
        const int y1 = t.y - 2, y2 = t.y + 8;  // from the cell's top to the last descender row
        std::string read;
        for (int x = t.x; x < t.x + t.w;) {
            bool any = false;
            for (int y = y1; y <= y2; ++y) any |= inked(x, y);
            if (!any) {
                ++x;
                continue;
            }
            int end = x;
            for (bool more = true; more && end + 1 < t.x + t.w;) {
                more = false;
                for (int y = y1; y <= y2; ++y) more |= inked(end + 1, y);
                if (more) ++end;
            }
            const Glyph g = crop(0, x, y1, end, y2, t.y, inked);
            char c = '?';
            for (const Glyph& k : small_)
                if (same(k, g)) c = k.c;
            read += c;
            x = end + 1;
        }
        return read;
    }

    // Reads n characters of the 8 x 8 font from (x, y), a blank cell as ' '.
    std::string read_bitmap(const Snapshot& s, const Logged& t, std::size_t n) const {
        std::string read;
        for (std::size_t i = 0; i < n; ++i) {
            std::array<std::uint8_t, 8> cell{};
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b)
                    if (s.at(t.x + 8 * static_cast<int>(i) + b, t.y + r) == t.colour) cell[r] |= 0x80 >> b;
            char c = '?';
            if (cell == std::array<std::uint8_t, 8>{}) c = ' ';
            for (char k : name_characters())
                if (c == '?' && bitmap_.rows[static_cast<unsigned char>(k)] == cell) c = k;
            read += c;
        }
        return read;
    }

    std::vector<Glyph> small_;
    gfx::BitmapFont bitmap_;
};

// Code page 437 has no capital A with acute: a name written in capitals
// holds the small letter there.
const std::vector<std::pair<std::string, std::string>> kNames = {
    {"REN\x90", "M\x9aLLER"}, {"ZO\x89", "H\xA0JKOV\xA0"}, {"FRAN\x87OIS", "\x99ZT\x9aRK"}};

TEST_F(AccentedNames, ReadTheSameInTheListsAsInTheEditorTitle) {
    rename(kNames);
    Snapshot snap;
    std::vector<Logged> texts;
    const std::string closing = "wait 300\nkey u\nwait 500\n";
    const struct {
        const char* screen;
        std::string keys;
    } lists[] = {
        {"worker list", "wait 300\nkey e\nwait 300\nkey p\nwait 400\n"},
        {"closing screen", closing},
        // Each row's bar covers the top row of the cell below it.
        {"closing screen, highlight moved", closing + "key down\nwait 200\nkey up\nwait 200\n"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        show(l.keys, snap, texts);
        for (const auto& [first, surname] : kNames)
            for (const std::string& name : {first, surname}) {
                const Logged* t = find(texts, gfx::SMALL_FONT, name);
                ASSERT_NE(t, nullptr) << name;
                EXPECT_EQ(read_small(snap, *t), name);
            }
    }
    // The editor of each worker, opened from the closing screen's list.
    std::string down;
    for (const auto& [first, surname] : kNames) {
        show(closing + down + "key enter\nwait 500\n", snap, texts);
        const std::string title = first + " " + surname;
        const Logged* t = find(texts, gfx::DEFAULT_FONT, title);
        ASSERT_NE(t, nullptr) << title;
        EXPECT_EQ(read_bitmap(snap, *t, title.size()), title);
        down += "key down\n";
    }
}

}  // namespace
