// The listing of the attendance codes "kodydv.txt" in the program directory.
#pragma once

#include <cstdint>
#include <vector>

#include "registers/codes.h"

// The whole listing of a 48-entry table: both blocks and the closing form feed.
std::vector<std::uint8_t> code_list_text(const code_entry* table);
// Writes the listing of code_table (as the code screen holds it) with its
// notices; a failure shows the error box for 2 seconds.
void tlac_kody_doch();
