// The program: start-up, the main screen and its loop, shutdown, and the
// small drawing routines of the main screen that other screens reuse.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Runs start-up, the main loop and shutdown; returns the exit code.
int run_program();

// Start-up up to the first pass of the main loop (graphics already started).
void start_main_screen();
// The main loop until the operator ends the program; then shutdown. Returns 0.
int run_main_loop();
// One pass of the main loop; 0 when the operator ended the program (the
// shutdown has then been done), 1 otherwise.
int main_loop_pass();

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
// The whole main screen as start-up draws it (desktop, logos, panels, clock,
// icon bar, period box and bar).
void draw_main_screen();
void draw_desktop();
void draw_top_panel();
void draw_main_icon_bar();
void clear_work_area();
// While memory_display_on is 'U': the free bytes and the stack position at
// (473,13)-(571,32), yellow on blue. Drawing settings are kept.
void show_memory_status();
// The free bytes that the memory display shows.
unsigned long free_memory_bytes();
// The four page-arrow icons of the second row at x 305.. and x 405...
void draw_nav_icons_mid();
void draw_nav_icons_right();
// The second rows of the worker list and of the individual settings.
void draw_worker_list_toolbar();
void draw_individual_settings_toolbar();

// The screens the main loop opens, by name ("closing", "menu", "browse"),
// reported as they are reached (tests watch the dispatch with it).
void set_main_action_observer(std::function<void(const char* action)> observer);
// Reports an action to the observer (the menu dispatch uses it too: "workers",
// "stations", "global", "codes", "centres", "password", "fund", "dbf").
void note_main_action(const char* action);

// The logos and icons of the main screen.
inline constexpr const char* kLogo1 = "ico\\LOGOf1.ICO";
inline constexpr const char* kLogo2 = "ico\\LOGOf2.ICO";
inline constexpr const char* kStopIcon = "ico\\stop.ico";

// Key codes of the main screen.
constexpr std::uint16_t KEY_U = 0x1655, KEY_u = 0x1675;
constexpr std::uint16_t KEY_E = 0x1245, KEY_e = 0x1265;
constexpr std::uint16_t KEY_Z = 0x2C5A, KEY_z = 0x2C7A;
