// A worker's individual settings on the screen: the large panel
// "Individualni nastaveni" of the monthly closing screen, the compact panel
// "Nastaveni" beside the record editor, the field editor (F4 of the closing
// screen) and the fund-type pop-up (F3). They work on worker_settings[i] in
// memory only; the caller writes the file.
#pragma once

#include <cstdint>
#include <string>

// The static parts of the large panel (305,96)-(590,353).
void draw_settings_panel();
// Every value of worker_settings[i] in the large panel (i outside 0..498:
// nothing is drawn).
void draw_settings_values(std::int16_t i);
// The static parts of the compact panel (475,96)-(625,458).
void draw_compact_settings_panel();
void draw_compact_settings_values(std::int16_t i);

// The field editor on worker_settings[i]; returns when the walk ends.
// settings_changed is 'U' afterwards when at least one value was changed
// (the caller clears it before the call). Does nothing for a month copy
// viewed from the worker list (data_source positive, month_scope 0).
void edit_individual_settings(std::int16_t i);
// The fund-type pop-up at (400,140)-(440,215): sets fund_type of
// worker_settings[i] and settings_changed 'U' when a type is clicked.
void choose_fund_type(std::int16_t i);
// A fixed end of worker_settings[i] recomputed from its start and shift
// length (only while start and end differ; a shift 2 or 3 starting at 0 ends
// at 0), its flag 'N', its box of the large panel redrawn.
void recompute_fixed_end_1(std::int16_t i);
void recompute_fixed_end_2(std::int16_t i);
void recompute_fixed_end_3(std::int16_t i);

// The decimal number at the start of the text (leading blanks skipped,
// optional sign), 0 when there is none.
std::int16_t parse_field_int(const std::string& text);

// ---- shared by both settings editors ----
// Minutes as the settings screens show them: "%2d:%2d" (hour_width 2) or
// "%3d:%2d" (3), minutes below 10 with a leading blank; a negative value has
// its minus sign before the hours and both parts as absolute values.
std::string settings_time_text(int minutes, int hour_width);
// Hours and minutes typed into a time field: h * 60 + m, h the number before
// the ':' and m the number after it (0 without a ':'), kept within 16 bits.
std::int16_t settings_typed_minutes(const std::string& text);
// The rounding steps the editors cycle through: 5, 10, 15, 30; any other
// stored value becomes 5.
std::int16_t next_step_up(std::int16_t step);
std::int16_t next_step_down(std::int16_t step);
