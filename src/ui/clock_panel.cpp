// The clock box of the top panel: time, weekday and date.
#include "ui/clock_panel.h"

#include <string>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "ui/poll.h"
#include "ui/shared_drawing.h"

namespace {

// The second of the time drawn last (0 at start, as the clock had it).
std::uint8_t g_drawn_second = 0;
// The date drawn last on the weekday and date lines; 0 while they have not
// been drawn yet. Kept so that the lines follow the date over midnight.
long g_drawn_date = 0;

const char* const kWeekdayNames[7] = {"NEDELE", "PONDELI", "UTERY", "STREDA", "CTVRTEK", "PATEK", "SOBOTA"};

long date_key(const plat::DateTime& t) { return t.year * 10000L + t.month * 100L + t.day; }

std::string time_text(const plat::DateTime& t) {
    return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}
std::string date_text(const plat::DateTime& t) {
    return std::to_string(t.day) + "." + std::to_string(t.month) + "." + std::to_string(t.year);
}
const char* weekday_name(int weekday) { return (weekday >= 0 && weekday < 7) ? kWeekdayNames[weekday] : ""; }

void whole_screen() { gfx::set_viewport(0, 0, gfx::kWidth - 1, gfx::kHeight - 1, false); }

void write_clock_line(int x, int y, const std::string& text) {
    gfx::set_color(0);
    gfx::out_text_xy(x, y, text);
}

// The weekday and date lines (the time line's area above them is left alone).
void draw_date_lines(const plat::DateTime& t) {
    gfx::bar(405, 22, 465, 45);
    write_clock_line(413, 22, weekday_name(t.weekday));
    write_clock_line(410, 33, date_text(t));
    g_drawn_date = date_key(t);
}

}  // namespace

std::int16_t get_date_time_part(std::int16_t letter) {
    plat::DateTime t = plat::now();
    switch (letter & 0xFF) {
        case 'R': return static_cast<std::int16_t>(t.year);
        case 'M': return static_cast<std::int16_t>(t.month);
        case 'D': return static_cast<std::int16_t>(t.day);
        case 'H': return static_cast<std::int16_t>(t.hour);
        case 'I': return static_cast<std::int16_t>(t.minute);
        case 'S': return static_cast<std::int16_t>(t.second);
        default: return -1;
    }
}

void draw_date_time_panel() {
    plat::DateTime t = plat::now();
    hide_mouse();
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    gfx::bar(405, 11, 465, 45);
    set_text_style_checked(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    write_clock_line(413, 11, time_text(t));
    draw_date_lines(t);
    show_mouse();
}

void update_clock() {
    plat::DateTime t = plat::now();
    if (t.second == g_drawn_second) return;
    g_drawn_second = static_cast<std::uint8_t>(t.second);
    whole_screen();
    gfx::set_fill_style(gfx::SOLID_FILL, 7);
    hide_mouse();
    gfx::bar(405, 11, 465, 21);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    write_clock_line(413, 11, time_text(t));
    // Past midnight the weekday and the date change with the time, not only
    // when the whole panel is drawn again.
    if (g_drawn_date != 0 && g_drawn_date != date_key(t)) draw_date_lines(t);
    show_mouse();
}
