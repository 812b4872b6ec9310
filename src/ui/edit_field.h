// One-line edit fields: free text (edit_text_field) and a number of two parts
// around a separator (edit_number_field: hours and minutes around ':', or the
// two parts of a decimal number around '.').
//
// Both run their own loop (poll and clock keep running) until the operator
// leaves the field, and return how it was left:
//   1 Enter, 2 Tab, 3 Shift-Tab: buffer receives the len characters of the field;
//  -1 Esc or the right button: buffer unchanged.
// Every key typed while a field is open is the field's: it is taken from the
// input state right after each poll, so no screen behind the field sees it.
// A key left pending before the field opened is not typed into it.
#pragma once

#include <cstdint>
#include <string>

// 0: the first character typed into a field not yet edited blanks the field
// first; 1: the old text stays and typing overwrites from the cursor.
extern std::int16_t edit_keep_text;

// clear_mode 'M' starts with len blanks, anything else ('N') with the caller's
// text; filter 'C' takes only the digits and the blank, anything else ('Z')
// every character from 32 up. The field shows len characters: a longer text
// is cut, a shorter one padded with blanks.
std::int16_t edit_text_field(std::int16_t x, std::int16_t y, std::string& buffer, std::int16_t len, std::int16_t font,
                             std::int16_t size, std::int16_t fg, std::int16_t bg, std::int16_t clear_mode,
                             std::int16_t filter);

// The text holds one separator '.' or ':' that is never typed over (callers
// pass texts such as "%2d:%2d" of 5 positions); Enter before the separator
// moves to the part after it, Enter after it accepts. Only digits, '-' and the
// blank are typed. A text without a separator is one part: Enter accepts
// anywhere.
std::int16_t edit_number_field(std::int16_t x, std::int16_t y, std::string& buffer, std::int16_t len,
                               std::int16_t font, std::int16_t size, std::int16_t fg, std::int16_t bg);

// A time or duration typed as hours, a colon and minutes: hours x 60 +
// minutes, the hours being the signed number before the ':' and the minutes
// the number after it (0 when there is no ':'), with no range check
// ("-1:30" gives -30, "25:75" gives 1575). Blanks before a number are
// skipped; a number ends at the first character that is not a digit.
int typed_minutes(const std::string& text);
