// Closing state of the centres in the selected month ("SPRAC.DAT").
#pragma once

#include <cstdint>

constexpr int kCentres = 32;
// 'A' closed, 'N' open, per centre (entry c - 1 for centre c).
extern char closing_states[kCentres];

std::int16_t read_sprac_file();
