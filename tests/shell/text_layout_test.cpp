// No text lies on a frame, border or separator line, and none reaches out of
// the box it is written in, on any screen: the built program is run headless
// on each screen with the drawing log on (DOCHAZKA_DRAW_LOG), and every pixel
// of every text still shown in the snapshot is checked against the lines
// drawn before and after it and the bars under it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demogen/demo_values.h"
#include "support/test_support.h"

namespace {

using testing_support::ProgramDirTest;
using testing_support::read_snapshot;
using testing_support::run_headless;
using testing_support::Snapshot;

constexpr int kW = 640, kH = 480;

// One drawing of the log, in the order drawn.
struct Drawn {
    enum Kind { text, line, cover } kind;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, colour = 0;
    std::vector<int> pixels;  // text: its ink; line: its pixels within its clip box
    std::string string;       // text
};

std::vector<int> line_pixels(int x1, int y1, int x2, int y2, int cx1, int cy1, int cx2, int cy2) {
    std::vector<int> out;
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x1 >= cx1 && x1 <= cx2 && y1 >= cy1 && y1 <= cy2 && x1 >= 0 && y1 >= 0 && x1 < kW && y1 < kH)
            out.push_back(y1 * kW + x1);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
    return out;
}

std::vector<Drawn> read_log(const std::string& path) {
    std::vector<Drawn> out;
    std::ifstream in(path);
    std::string row;
    while (std::getline(in, row)) {
        const std::size_t bar = row.find('|');
        std::istringstream f(row.substr(0, bar));
        std::string kind;
        f >> kind;
        Drawn d;
        if (kind == "text") {
            int x, y, w, h, font, size, ix, iy, iw, ih;
            std::string mask;
            f >> x >> y >> w >> h >> font >> size >> d.colour >> ix >> iy >> iw >> ih >> mask;
            d.kind = Drawn::text;
            d.string = bar == std::string::npos ? "" : row.substr(bar + 1);
            const int stride = (iw + 7) / 8;
            for (int r = 0; mask != "-" && r < ih; ++r)
                for (int c = 0; c < iw; ++c) {
                    const int byte = std::stoi(mask.substr(static_cast<std::size_t>(2 * (r * stride + c / 8)), 2), nullptr, 16);
                    if (byte & (0x80 >> (c % 8))) d.pixels.push_back((iy + r) * kW + ix + c);
                }
        } else if (kind == "line" || kind == "rect") {
            int cx1, cy1, cx2, cy2;
            f >> d.x1 >> d.y1 >> d.x2 >> d.y2 >> d.colour >> cx1 >> cy1 >> cx2 >> cy2;
            d.kind = Drawn::line;
            if (kind == "line") {
                d.pixels = line_pixels(d.x1, d.y1, d.x2, d.y2, cx1, cy1, cx2, cy2);
            } else {
                for (auto [a, b, c, e] : {std::array<int, 4>{d.x1, d.y1, d.x2, d.y1}, {d.x2, d.y1, d.x2, d.y2},
                                          {d.x2, d.y2, d.x1, d.y2}, {d.x1, d.y2, d.x1, d.y1}}) {
                    const std::vector<int> side = line_pixels(a, b, c, e, cx1, cy1, cx2, cy2);
                    d.pixels.insert(d.pixels.end(), side.begin(), side.end());
                }
            }
        } else if (kind == "bar" || kind == "image") {
            f >> d.x1 >> d.y1 >> d.x2 >> d.y2;
            d.kind = Drawn::cover;
            d.colour = -1;  // an image: no one colour
            if (kind == "bar") f >> d.colour;
        } else {
            continue;
        }
        out.push_back(std::move(d));
    }
    return out;
}

// A text with ink the snapshot still shows: nine in ten of its pixels in its colour.
bool still_shown(const Drawn& text, const Snapshot& s) {
    if (text.kind != Drawn::text || text.pixels.empty()) return false;
    int shown = 0;
    for (int p : text.pixels) shown += s.pixels[static_cast<std::size_t>(p)] == text.colour;
    return shown * 10 >= static_cast<int>(text.pixels.size()) * 9;
}

// Each text pixel that lies on a line standing when the text was drawn, or
// on a line drawn over the text and still shown, as "text" on line (x,y).
std::vector<std::string> texts_on_lines(const std::vector<Drawn>& log, const Snapshot& s) {
    auto covered = [&](int p, std::size_t from, std::size_t to) {  // by a bar or image drawn in (from, to)
        const int x = p % kW, y = p / kW;
        for (std::size_t i = from + 1; i < to; ++i)
            if (log[i].kind == Drawn::cover && x >= log[i].x1 && x <= log[i].x2 && y >= log[i].y1 && y <= log[i].y2)
                return true;
        return false;
    };
    std::map<int, std::vector<std::size_t>> lines_at;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].kind == Drawn::line)
            for (int p : log[i].pixels) lines_at[p].push_back(i);
    std::vector<std::string> faults;
    for (std::size_t t = 0; t < log.size(); ++t) {
        const Drawn& text = log[t];
        if (!still_shown(text, s)) continue;
        for (int p : text.pixels) {
            auto it = lines_at.find(p);
            if (it == lines_at.end()) continue;
            for (std::size_t l : it->second) {
                const bool under = l < t && !covered(p, l, t) && !covered(p, t, log.size());
                const bool over = l > t && !covered(p, l, log.size()) && s.pixels[static_cast<std::size_t>(p)] == log[l].colour;
                if (!under && !over) continue;
                std::ostringstream m;
                m << "\"" << text.string << "\" on the line (" << log[l].x1 << "," << log[l].y1 << ")-(" << log[l].x2
                  << "," << log[l].y2 << ") at (" << p % kW << "," << p / kW << ")";
                faults.push_back(m.str());
                break;
            }
        }
    }
    return faults;
}

// Each text that reaches out of the box it is written in: the box is the
// latest bar drawn before the text under most of its pixels; a pixel outside
// it that stands on another colour (another bar's, an image, the bare
// screen) is out.
std::vector<std::string> texts_out_of_their_box(const std::vector<Drawn>& log, const Snapshot& s) {
    auto under = [&](int p, std::size_t t) -> int {  // index of the cover under pixel p when text t was drawn
        const int x = p % kW, y = p / kW;
        for (std::size_t i = t; i-- > 0;)
            if (log[i].kind == Drawn::cover && x >= log[i].x1 && x <= log[i].x2 && y >= log[i].y1 && y <= log[i].y2)
                return static_cast<int>(i);
        return -1;
    };
    std::vector<std::string> faults;
    for (std::size_t t = 0; t < log.size(); ++t) {
        const Drawn& text = log[t];
        if (!still_shown(text, s)) continue;
        std::map<int, int> votes;
        for (int p : text.pixels) ++votes[under(p, t)];
        int box = -1, most = 0;
        for (auto [i, n] : votes)
            if (n > most) box = i, most = n;
        if (box < 0 || log[static_cast<std::size_t>(box)].colour < 0) continue;  // not written on a bar
        const int box_colour = log[static_cast<std::size_t>(box)].colour;
        for (int p : text.pixels) {
            const int u = under(p, t);
            if (u == box || (u >= 0 && log[static_cast<std::size_t>(u)].colour == box_colour)) continue;
            std::ostringstream m;
            m << "\"" << text.string << "\" out of its box (" << log[static_cast<std::size_t>(box)].x1 << ","
              << log[static_cast<std::size_t>(box)].y1 << ")-(" << log[static_cast<std::size_t>(box)].x2 << ","
              << log[static_cast<std::size_t>(box)].y2 << ") at (" << p % kW << "," << p / kW << ")";
            faults.push_back(m.str());
            break;
        }
    }
    return faults;
}

using testing_support::click_code;

class TextLayout : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        generate();
    }
};

TEST_F(TextLayout, NoTextLiesOnAFrameBorderOrSeparatorLine) {
    const std::string editor = "wait 300\nkey u\nwait 500\nkey enter\nwait 500\n";
    const std::string unlocked =
        editor + "key h\nwait 300\n" + click_code(std::to_string(demogen::kDemoDefaultPassword)) + "wait 300\n";
    const std::string closing = "wait 300\nkey u\nwait 500\n";
    const struct {
        const char* name;
        std::string keys;
    } screens[] = {
        {"main", "wait 300\n"},
        {"memory_lines", "wait 300\nclick 0 0\nwait 300\n"},
        {"hint", "wait 300\nmove 21 6\nwait 300\n"},
        {"register_menu", "wait 300\nkey e\nwait 300\n"},
        {"year_list", "wait 300\nkey r\nwait 300\n"},
        {"month_list", "wait 300\nkey m\nwait 300\n"},
        {"centre_popup", "wait 300\nkey s\nwait 300\n"},
        {"codes", "wait 300\nkey e\nwait 300\nkey d\nwait 400\n"},
        {"centres", "wait 300\nkey e\nwait 300\nkey E\nwait 400\n"},
        {"stations", "wait 300\nkey e\nwait 300\nkey t\nwait 400\n"},
        {"workers", "wait 300\nkey e\nwait 300\nkey p\nwait 400\n"},
        {"global_settings", "wait 300\nkey e\nwait 300\nkey G\nwait 400\n"},
        {"fund", "wait 300\nkey e\nwait 300\nkey f\nwait 400\n"},
        {"dbf_structure", "wait 300\nkey e\nwait 300\nkey K\nwait 400\n"},
        {"passage_browser", "wait 300\nkey z\nwait 500\n"},
        {"closing", closing},
        {"print_dialog", closing + "key t\nwait 300\n"},
        {"export_choice", closing + "key d\nwait 300\n"},
        {"record_editor", editor},
        {"keypad", editor + "key h\nwait 300\n"},
        {"question", unlocked + "key z\nwait 300\n"},
    };
    for (const auto& sc : screens) {
        SCOPED_TRACE(sc.name);
        const std::string log = path(std::string(sc.name) + ".log");
        const testing_support::RunResult r =
            run_headless(dir_.path(), sc.keys + "snap " + sc.name + "\n", "2026-12-27 10:00:00", "",
                         {"DOCHAZKA_DRAW_LOG=" + log});
        EXPECT_EQ(r.exit_code, 3) << r.err;  // the script used up on the screen
        Snapshot s;
        ASSERT_TRUE(read_snapshot(path(std::string(sc.name) + ".png"), s));
        ASSERT_EQ(s.pixels.size(), static_cast<std::size_t>(kW * kH));
        const std::vector<Drawn> drawn = read_log(log);
        int texts = 0;
        for (const Drawn& d : drawn) texts += d.kind == Drawn::text;
        EXPECT_GT(texts, 0);
        const std::vector<std::string> faults = texts_on_lines(drawn, s);
        EXPECT_TRUE(faults.empty()) << faults.size() << " text pixels on lines, the first: " << faults.front();
        const std::vector<std::string> out = texts_out_of_their_box(drawn, s);
        EXPECT_TRUE(out.empty()) << out.size() << " texts out of their box, the first: " << out.front();
    }
}

}  // namespace
