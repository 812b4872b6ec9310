// The one channel every character of a worksheet goes through: the job file
// when output_control.file_name is set, otherwise the printer, waited for
// until it is ready and given up only when the operator says so.
#pragma once

#include <cstdint>

// Characters handed to print_char since the last CR or LF.
extern std::int16_t output_column;

// 0 sent; 1 the job file write failed; -1 the operator chose KONEC.
std::int16_t print_char(char c);
// The "C H Y B A   T I S K A R N Y" box: 1 OPAKUJ, -1 KONEC, 0 no memory
// for the box (not shown; taken as try again).
std::int16_t ask_printer_retry();
