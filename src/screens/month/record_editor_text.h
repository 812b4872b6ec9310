// Small text and drawing helpers shared by the record editor's page and its
// dialogs: hours and minutes as the editor shows them, and plain boxes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gfx.h"
#include "ui/shared_drawing.h"

namespace record_text {

// snprintf of a format holding "...%Nd:%2d..." with a blank tens-of-minutes
// digit (the character after the first ':') replaced by '0'.
template <typename... Args>
std::string hours_minutes(const char* fmt, Args... args) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, args...);
    std::string s = buf;
    const auto colon = s.find(':');
    if (colon != std::string::npos && colon + 1 < s.size() && s[colon + 1] == ' ') s[colon + 1] = '0';
    return s;
}

// "%2d:%2d" of a time of day.
inline std::string time_text(int hour, int minute) { return hours_minutes("%2d:%2d", hour, minute); }

// A filled bar in one colour (absolute coordinates, corners inclusive).
inline void fill_box(int x1, int y1, int x2, int y2, int colour) {
    gfx::set_fill_style(gfx::SOLID_FILL, colour);
    gfx::bar(x1, y1, x2, y2);
}

// Hours and minutes typed into a field ("HH:MM"): the signed number before
// the colon and the number after it, each 0 when missing.
inline void typed_hours_minutes(const std::string& text, int& hours, int& minutes) {
    auto number = [](const std::string& s) {
        std::size_t i = 0;
        while (i < s.size() && s[i] == ' ') ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
        long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000) v = v * 10 + (s[i++] - '0');
        return static_cast<int>(negative ? -v : v);
    };
    const auto colon = text.find(':');
    hours = number(text.substr(0, colon));
    minutes = colon == std::string::npos ? 0 : number(text.substr(colon + 1));
}

}  // namespace record_text
