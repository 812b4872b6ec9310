// Closing state of the centres in the selected month ("SPRAC.DAT").
//
// One byte per centre: 'A' the centre's month is closed, 'N' it is open.
// Only 'A' counts as closed; any other byte reads as open.
#pragma once

#include "ui/state.h"

#include <cstdint>
#include <vector>

constexpr int kSpracFileSize = kCentres;
// 'A' closed, 'N' open, per centre (entry c - 1 for centre c).
extern char closing_states[kCentres];

// Fills closing_states from "SPRAC.DAT" of the selected month; 1 when all 32
// bytes were read, else -1 with every centre open. A missing file is created
// (all open) when the month directory exists; a short or unreadable file is
// left on disk as it is.
std::int16_t read_sprac_file();
// Writes closing_states into "SPRAC.DAT" of the selected month (hidden). The
// previous file stays intact when the write fails; closing_states then goes
// back to what the file holds, so the screens never show a state that is not
// stored. Nothing is written while no month is selected or its directory is
// missing.
void write_sprac_file();
// True when centre (1..32) is closed in the selected month.
bool centre_is_closed(int centre);
