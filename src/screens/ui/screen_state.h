// The switches of the screens: what one screen leaves for another, or for
// itself the next time it opens. Only the screens and the shell read and
// write them; the logic below them never sees them. They sit together in one
// struct so that a test (or anything that starts the screens afresh) can put
// them back as start-up leaves them in one step.
#pragma once

#include <cstdint>

struct screen_state {
    // 'U' while the open editor has unsaved changes, 0 after saving or
    // discarding (also set by a screen that shows default attributes).
    char settings_changed = 0;
    // The record editor's own lock: 'U' once opened inside the editor; kept
    // for every worker opened afterwards, cleared when the monthly closing
    // screen is left.
    char records_unlocked = 0;
    // 55 while the monthly closing screen runs its loop, else 0; the period
    // bar then shows a closed centre's number yellow on red.
    std::int16_t closing_highlight = 0;
    // Which table the code screen shows: 0 terminal codes, 5 PC codes.
    std::int16_t code_screen_table = 0;
    // The register menu's last choice (-1 none yet).
    std::int16_t last_menu_choice = -1;
    // The worker list's state that decides whether the period bar shows the
    // year and month: worker_list_mode 0 list closed, 5 open without a
    // search, 2..4 a search active; list_centre the centre the list shows, 0
    // after leaving it.
    std::int16_t worker_list_mode = 0;
    std::uint8_t list_centre = 0;
    // The worker list's first row's list position, a multiple of 16.
    std::int32_t list_top = 0;
    // The worker list's count box ("Pracovniku"), its view (-1 chip codes,
    // 1 station masks) and its search: the blank-padded first name (12
    // characters) and surname (16), the personal number (0 none), the list
    // position of the last hit (-1 none) and the hit + 1 drawn red while
    // searching (0 none).
    std::int16_t list_worker_count = 0;
    std::int16_t worker_code_view = -1;
    char first_name_pattern[13] = "            ";
    char surname_pattern[17] = "                ";
    std::int32_t number_pattern = 0;
    std::int16_t search_last_found = -1;
    std::int16_t search_highlight = 0;
    // The record editor: 'U' when month_records has been changed since the
    // last load or save; 55 while the evaluated view (evaluated times and
    // shifts) is on; 55 while negative excused values are shown.
    char records_modified = 0;
    std::int16_t evaluated_view = 0;
    std::int16_t negative_excused_view = 0;
};

// The screens' switches of this program.
extern screen_state screen_ctx;

// Every switch as start-up leaves it.
void reset_screen_state();
