// Mouse, keyboard, speaker and the backend that shows the frame.
//
// The backend is chosen by the platform settings (environment, read here and
// nowhere else): DOCHAZKA_BACKEND ("sdl", the default, or "headless"),
// DOCHAZKA_SCRIPT (input script of the headless backend), DOCHAZKA_SNAPSHOTS
// (folder for "snap" PNGs), DOCHAZKA_CLOCK ("YYYY-MM-DD HH:MM:SS", start of
// the clock), DOCHAZKA_SCALE (window factor).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// ---- backend ----
// Reads the platform settings and starts the chosen backend; false with a
// message on standard error when it cannot start.
bool start_backend_from_environment();
// Starts the headless backend on a script given as text (tests). snapshot_dir
// may be empty.
void start_headless(const std::string& script_text, const std::string& snapshot_dir = "");
void stop_backend();
// Shows the frame (and the pointer over it, when visible) where a window exists.
void present();
// Writes the frame as an indexed PNG (pixel value = palette index); false on failure.
bool write_png(const std::string& path);

// What happens when the headless script is used up while the program waits
// for input. The default prints "input script ended" and exits with code 3;
// tests may install a handler that throws instead.
void set_script_end_handler(std::function<void()> handler);
// What happens on a malformed script line (default: message naming the line,
// exit code 2).
void set_script_error_handler(std::function<void(const std::string&)> handler);

// ---- mouse (the driver's functions) ----
void mouse_show();  // function 1: the driver's counter goes up; visible at 0
void mouse_hide();  // function 2
bool mouse_visible();
void mouse_read(int& x, int& y, int& buttons);  // function 3: bit 0 left, bit 1 right
void mouse_set_range_x(int lo, int hi);          // function 7
void mouse_set_range_y(int lo, int hi);          // function 8
// function 9: 16 screen-mask words, then 16 cursor-mask words; bit 15 = leftmost.
void mouse_set_pointer(const std::uint16_t masks[32], int hot_x, int hot_y);

// ---- keyboard (BIOS) ----
bool key_waiting();                  // a key is in the type-ahead buffer
std::uint16_t read_key();            // takes it: scan code * 256 + character; waits if none
int shift_state();                   // bit 1 = left Shift
constexpr int kTypeAheadKeys = 15;   // the BIOS buffer holds 15 keys

// ---- closing the window ----
// The operator asked the window to close (the headless script's "close"
// stands for it). Only the main screen ends the program, so the request
// stays set while another screen is open, until the main loop sees it.
void request_close();
bool close_requested();

// ---- speaker ----
void speaker_tone(int hz);  // never blocks
void speaker_off();

}  // namespace plat
