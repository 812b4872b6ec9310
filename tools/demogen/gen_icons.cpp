// The icons and logos of the program directory ("ico\*.ico"). Their pictures
// are kept in tools/demogen/icons as text, one character per palette index
// ('0'..'9', 'a'..'f', '.' for the grey button face); a file reads:
//
//   # what the icon is for
//   size W H          the button extent stored in the icon file
//   pressed NAME      (optional) also write NAME.ico, the pressed form
//   picture
//   rows of the picture, all of one length
//
// The pressed form is the same picture moved one pixel right and down, as a
// button that is pushed in.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "demogen/demogen.h"
#include "demogen/icons.h"
#include "platform/codec.h"
#include "ui/frame.h"

#ifndef DOCHAZKA_ICON_SRC_DIR
#define DOCHAZKA_ICON_SRC_DIR "tools/demogen/icons"
#endif

namespace demogen {

namespace {

int palette_index_of(char c) {
    if (c == '.') return 7;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::uint8_t> image_block(const IconSource& src, int shift) {
    int w = static_cast<int>(src.rows.empty() ? 0 : src.rows[0].size());
    int h = static_cast<int>(src.rows.size());
    std::vector<std::uint8_t> block;
    codec::Writer wr(block);
    wr.u16(static_cast<std::uint16_t>(w));
    wr.u16(static_cast<std::uint16_t>(h));
    std::uint8_t face = h > 0 && w > 0 ? static_cast<std::uint8_t>(palette_index_of(src.rows[0][0])) : 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x - shift, sy = y - shift;
            wr.u8(sx < 0 || sy < 0 ? face : static_cast<std::uint8_t>(palette_index_of(src.rows[sy][sx])));
        }
    return block;
}

}  // namespace

std::string icon_source_dir() { return DOCHAZKA_ICON_SRC_DIR; }

IconSource parse_icon_source(const std::string& name, const std::string& text) {
    IconSource src;
    src.name = name;
    std::istringstream in(text);
    std::string line;
    bool in_picture = false;
    int line_no = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("icon " + name + " line " + std::to_string(line_no) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (in_picture) {
            if (line.empty()) continue;
            for (char c : line)
                if (palette_index_of(c) < 0) fail(std::string("not a colour: ") + c);
            if (!src.rows.empty() && line.size() != src.rows[0].size()) fail("row of another length");
            src.rows.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "size") {
            if (!(words >> src.w >> src.h)) fail("size W H");
        } else if (word == "pressed") {
            if (!(words >> src.pressed)) fail("pressed NAME");
        } else if (word == "picture") {
            in_picture = true;
        } else {
            fail("unknown line");
        }
    }
    if (src.rows.empty()) fail("no picture");
    if (src.w <= 0 || src.h <= 0) fail("no size");
    return src;
}

std::vector<IconSource> load_icon_sources() {
    std::vector<IconSource> out;
    std::string dir = icon_source_dir();
    DIR* d = ::opendir(dir.c_str());
    if (!d) throw std::runtime_error("no icon sources in " + dir);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && n.substr(n.size() - 4) == ".txt") names.push_back(n.substr(0, n.size() - 4));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::ifstream f(dir + "/" + n + ".txt");
        std::stringstream ss;
        ss << f.rdbuf();
        out.push_back(parse_icon_source(n, ss.str()));
    }
    return out;
}

std::vector<std::uint8_t> icon_file_bytes(const IconSource& src, bool pressed) {
    icon_file icon;
    icon.w = static_cast<std::int16_t>(src.w);
    icon.h = static_cast<std::int16_t>(src.h);
    icon.image = image_block(src, pressed ? 1 : 0);
    icon.n = static_cast<std::uint16_t>(icon.image.size());
    return encode_icon_file(icon);
}

std::string icon_file_name(const std::string& name) {
    // The logos are spelled in capitals where the program names them.
    return name.rfind("LOGO", 0) == 0 ? name + ".ICO" : name + ".ico";
}

DEMO_STEP(5, "icons") {
    make_dirs(dir + "/ico");
    for (const IconSource& src : load_icon_sources()) {
        write_file(dir + "/ico/" + icon_file_name(src.name), icon_file_bytes(src, false));
        if (!src.pressed.empty()) write_file(dir + "/ico/" + icon_file_name(src.pressed), icon_file_bytes(src, true));
    }
}

}  // namespace demogen
