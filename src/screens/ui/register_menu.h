// The register menu "VYBER SEZNAMU" of the main screen.
#pragma once

#include <cstdint>

// Result numbers of the menu's items (the main loop's dispatch works on them).
enum : std::int16_t {
    MENU_WORKERS = 0,     // "Pracovnici"
    MENU_STATIONS = 1,    // "sTanice"
    MENU_GLOBAL = 2,      // "Global"
    MENU_CODES = 3,       // "Dochazkove kody"
    MENU_CENTRES = 4,     // "strEdiska"
    MENU_PASSWORD = 5,    // "Heslo"
    MENU_FUND = 6,        // "Fond prac.doby"
    MENU_DBF = 7,         // "Konfigurace DBF"
    MENU_CANCELLED = -1,  // "NE", Esc, the right button, or no memory
};

// The pop-up; the chosen item's number 0..7, or -1 when cancelled or when no
// memory is free to keep the screen under it. The period bar works while it
// is open.
std::int16_t show_register_menu();
// The eight check boxes of a menu whose corner is (x0, y0), with the "X" of
// the chosen item (if any).
void draw_register_menu_marks(std::int16_t x0, std::int16_t y0);
