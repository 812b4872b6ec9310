// The small drawing routines every screen shares: the checked text style,
// styled texts, the memory display of the top panel, the page-arrow icons of
// the second row and the stop icon.
#pragma once

#include <cstdint>
#include <string>

// Ends the program on a graphics error: closes graphics, prints
// " Graphics System Error: %s\n" and exits with code 1.
[[noreturn]] void graphics_failure(int code);
// Starts graphics (640 x 480, 16 colours); on failure prints
// " Graphics System Error: %s\n" and ends the program with exit code 1.
void init_graphics();
// Sets the text style; a graphics error closes graphics, prints
// " Graphics System Error: %s\n" and ends the program with exit code 1.
void set_text_style_checked(std::int16_t font, std::int16_t direction, std::int16_t size);
// Colour, text style (font, horizontal, size) and the text at (x, y).
void draw_text_styled(std::int16_t x, std::int16_t y, std::int16_t colour, std::int16_t size, std::int16_t font,
                      const std::string& text);
// Text in colour at (x, y): in the small font at size 4, and in the default
// font at size 1.
void small_text(int x, int y, int colour, const std::string& text);
void default_text(int x, int y, int colour, const std::string& text);

// While memory_display_on is 'U': the free bytes and the stack position at
// (473,13)-(571,32), yellow on blue. Drawing settings are kept.
void show_memory_status();
// The free bytes that the memory display shows.
unsigned long free_memory_bytes();

// The four page-arrow icons of the second row at x 305.. and x 405...
void draw_nav_icons_mid();
void draw_nav_icons_right();

// The stop icon of the icon bars.
inline constexpr const char* kStopIcon = "ico\\stop.ico";
