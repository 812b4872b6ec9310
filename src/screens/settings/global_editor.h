// The screen "GLOBALNI NASTAVENI": the global working-time settings of the
// current centre, shown from the live GLOBAL.DAT or the selected month's copy
// and edited (live file only, after the password) in a working copy, entry 32
// of centre_settings. Saving writes GLOBAL.DAT and copies the centre's
// settings into the individual settings of its workers that follow them
// (push_global_to_idsety, settings/settings_record.h).
#pragma once

#include <cstdint>
#include <string>

// The screen; returns when the operator leaves it. The register menu loads
// the fund calendar of the selected year before and sets data_source to
// kSourceMonth after.
void edit_global_settings();
// The panel, title, labels, lines, arrows, the empty F5 box and the stop icon.
void draw_settings_screen();
// Every value box from the working copy.
void draw_global_values();
// The fund-type pop-up "FPD-1".."FPD-5" at (400,140)-(440,215): sets fund_type
// of the working copy and settings_changed 'U' when a type is clicked.
void pick_fund_type();
// One step of the field editor, called once per pass of the screen loop
// while editing is allowed: opens the clicked field (or the fund type on
// Enter), runs the Tab walk and returns when the walk ends.
void edit_settings_field();
// A fixed end of the working copy recomputed from its start and shift length
// (only while start and end differ), its flag 'N', its box redrawn.
void update_shift1_end();
void update_shift2_end();
void update_shift3_end();

// a - b.
std::int16_t time_diff(std::int16_t a, std::int16_t b);
// The decimal number at the start of the text (leading blanks skipped,
// optional sign), 0 when there is none.
std::int16_t text_to_int(const std::string& text);
