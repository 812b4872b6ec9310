// The value boxes and the field loops that the global settings editor and the
// individual settings editor share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace settings_widgets {

// A value box (x1,y1)-(x2,y2): a sunken frame.
struct Box {
    int x1, y1, x2, y2;
    // A click strictly inside the frame.
    bool holds(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
};

// How a field was left.
enum : std::int16_t { kFieldEnter = 1, kFieldTab = 2, kFieldShiftTab = 3, kFieldEsc = -1 };

void whole_screen();
// Text at (x, y), left and top justified, in the colour, font and size.
void text_at(int x, int y, int colour, int font, int size, const std::string& text);
// The box filled with colour and the text (small font, size 4) at
// (x1 + text_dx, y1 + text_dy), cut at the box's edge. Call with the mouse hidden.
void value_box(const Box& b, int colour, const std::string& text, int text_dx, int text_dy, int text_colour);
std::string yes_no_text(char v);  // "ANO" for 'A', "NE " otherwise
int flag_colour(char flag);       // yellow for 'A', grey otherwise
std::string step_text(int step);  // "%2d"
void pause_and_clear_input(int ms);

// A yes/no or step field: the box white with text(); Up and Down call
// on_key and redraw it; only Tab, Shift-Tab, Enter and Esc end it (the mouse
// is ignored, the clock stands still). Returns how it was left.
std::int16_t run_choice_field(const Box& box, int dx, int dy, const std::function<std::string()>& text,
                              const std::function<void(std::uint16_t key)>& on_key);
// A time field: the box white, value edited as hours:minutes at
// (x1 + dx, y1 + dy) with hour_width places for the hours. accepted is false
// when it was left with Esc or the right button (value unchanged).
std::int16_t run_time_field(const Box& box, int dx, int dy, int hour_width, std::int16_t& value, bool& accepted);
// The fund-type pop-up at (400,140)-(440,215): the type 1..5 clicked, 0 when
// cancelled or when no memory is free for the area under it.
std::int16_t run_fund_type_popup();

}  // namespace settings_widgets
