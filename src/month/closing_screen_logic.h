// The parts of the monthly closing screen that hold no drawing: the texts of
// the basic sums, the month copies removed when a provisional month is left,
// and the tests of the screen's conditions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The four texts of the basic sums panel of list position i and whether its
// value box shows the month balanced (white: the month fund equals
// |worked| + |excused| + |balance|) or not (red).
struct closing_sums_texts {
    std::string worked, excused, balance, total;
    bool balanced = false;
};
closing_sums_texts sums_texts_of(std::int16_t i);

// Minutes as hours and minutes in the given printf form with the tens of the
// minutes '0' where the form leaves a blank ("%3d:%2d" of 65 is "  1:05").
std::string closing_time_text(const char* form, int hours, int minutes);

// The month copies of one centre that leaving a provisional month removes:
// the centre record file, "G", the sums file, the global and individual
// settings and the DBF configuration. The worked-days file is not among them.
std::vector<std::string> month_copy_paths(int year, int month, int centre);
// Deletes those of them that exist; each one that cannot be deleted is told
// in an error box naming it and the reason.
void delete_month_copies(int year, int month, int centre);

// true while the source of the registers fits the mode of the screen: the
// program directory in the settings-only use, the month copies in month mode.
bool source_fits_mode();

// The first loaded worker whose month is still open, -1 when all are closed.
std::int16_t first_open_worker();
