// The event poll, the mouse pointer and the hover hints.
//
// Every waiting loop of the program calls poll_events once per pass: it reads
// the mouse and at most one key into the input state (ui/state.h), clicks the
// speaker on a new left press, waits 50 ms and shows or removes the hover
// hint of the open screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void poll_events();
// The pointer, with the nesting count kept in mouse_show_count.
void show_mouse();
void hide_mouse();
// Limits the pointer to x 0..630, y 0..466.
void set_mouse_range();
// The arrow pointer (16 x 16, hot spot 0,0).
void set_arrow_cursor();

// One hover hint: its hot spot (x1..x2, y1..y2), the bubble's top-left
// corner, the screen (hint_context) it belongs to and its text.
struct hint_spot {
    std::int16_t x1, x2, y1, y2;
    std::int16_t bx, by;
    std::int16_t context;
    const char* text;
    std::int16_t shown;
};
constexpr int kHintCount = 5;
extern hint_spot hint_table[kHintCount];
extern std::int16_t hint_shown;  // 1 while a bubble is on the screen

// Number of click beeps sounded since start (the speaker leaves no trace
// in the frame; tests count the clicks here).
long click_beep_count();
