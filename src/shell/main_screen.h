// The program: start-up, the main screen and its loop, shutdown, and the
// small drawing routines of the main screen that other screens reuse.
#pragma once

#include <cstdint>
#include <string>

// Runs start-up, the main loop and shutdown; returns the exit code.
int run_program();

// Starts graphics (640 x 480, 16 colours); on failure prints
// " Graphics System Error: %s\n" and ends the program with exit code 1.
void init_graphics();
// Sets the text style; a graphics error closes graphics, prints
// " Graphics System Error: %s\n" and ends the program with exit code 1.
void set_text_style_checked(std::int16_t font, std::int16_t direction, std::int16_t size);
// Colour, text style (font, horizontal, size) and the text at (x, y).
void draw_text_styled(std::int16_t x, std::int16_t y, std::int16_t colour, std::int16_t size, std::int16_t font,
                      const std::string& text);
// The answer to every critical DOS error: ignore (0).
std::int16_t ignore_critical_error();

// The program's 15 colours.
void set_palette();
void draw_desktop();
void draw_top_panel();
void draw_main_icon_bar();
void clear_work_area();
// While memory_display_on is 'U': the free bytes and the stack position at
// (473,13)-(571,32), yellow on blue. Drawing settings are kept.
void show_memory_status();
// The four page-arrow icons of the second row at x 305.. and x 405...
void draw_nav_icons_mid();
void draw_nav_icons_right();
// The second rows of the worker list and of the individual settings.
void draw_worker_list_toolbar();
void draw_individual_settings_toolbar();

// The icons and logos of the main screen.
inline constexpr const char* kLogo1 = "ico\\LOGOf1.ICO";
inline constexpr const char* kLogo2 = "ico\\LOGOf2.ICO";
