// The program: start-up, the main screen and its loop, and shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/shared_drawing.h"

// Runs start-up, the main loop and shutdown; returns the exit code.
int run_program();

// Start-up up to the first pass of the main loop (graphics already started).
void start_main_screen();
// The main loop until the operator ends the program; then shutdown. Returns 0.
int run_main_loop();
// One pass of the main loop; 0 when the operator ended the program (the
// shutdown has then been done), 1 otherwise.
int main_loop_pass();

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

// The screens the main loop opens, by name ("closing", "menu", "browse"),
// reported as they are reached (tests watch the dispatch with it).
void set_main_action_observer(std::function<void(const char* action)> observer);
// Reports an action to the observer (the menu dispatch uses it too: "workers",
// "stations", "global", "codes", "centres", "password", "fund", "dbf").
void note_main_action(const char* action);

// The logos and icons of the main screen.
inline constexpr const char* kLogo1 = "ico\\LOGOf1.ICO";
inline constexpr const char* kLogo2 = "ico\\LOGOf2.ICO";
