// The icon pictures of the demo program directory, read from their text form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demogen {

struct IconSource {
    std::string name;     // the icon file's name without ".ico"
    int w = 0, h = 0;     // the button extent stored in the file
    std::string pressed;  // name of the pressed form, empty when none
    std::vector<std::string> rows;
};

std::string icon_source_dir();
// Throws std::runtime_error naming the line when the text is malformed.
IconSource parse_icon_source(const std::string& name, const std::string& text);
std::vector<IconSource> load_icon_sources();
// The bytes of the icon file (pressed: the picture moved one pixel right and down).
std::vector<std::uint8_t> icon_file_bytes(const IconSource& src, bool pressed);
std::string icon_file_name(const std::string& name);

}  // namespace demogen
