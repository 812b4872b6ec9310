// Making a program directory of the user's own ready for the program: the
// files that this program adds to what the terminals' software and the old
// program deliver (the icons and logos in "ico", the lock settings
// "ZAMEK.CFG"). No register, setting, year or month file is ever touched.
#pragma once

#include <cstdio>
#include <string>

namespace demogen {

// Exit statuses of the install step.
constexpr int kInstallDone = 0;        // the directory is ready (something added or nothing to add)
constexpr int kInstallFailed = 1;      // a file could not be written, or ZAMEK.CFG is damaged
constexpr int kInstallBadRequest = 2;  // bad directory or master code: nothing written

// A master code as the lock takes it: six digits on the keypad, leading
// zeros allowed, never 000000 (which no lock opens to).
bool valid_master_code(const std::string& text);

// Adds to dir what is missing: every icon and logo file the generator writes
// for the demo, and ZAMEK.CFG with the master code (master_code, or the
// lock's default when empty) standing also as the default password. An
// existing ZAMEK.CFG is kept; with a master code given its master code is set,
// its default password too when that was the old master code, and the rest
// of the file stays (a default password of its own too); a password file
// "CONFGV.CFG" holding the published code (kDefaultMasterCode) takes the
// master code given in its place. Every file goes
// through the durable replace. Says on out what it added ("nothing to add"
// when nothing) and on err what went wrong; returns one of the statuses
// above. The current directory is the same on return.
int install_program_directory(const std::string& dir, const std::string& master_code, std::FILE* out,
                              std::FILE* err);

}  // namespace demogen
