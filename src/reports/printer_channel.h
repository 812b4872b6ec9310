// The one channel every character of a worksheet goes through: the job file
// when output_control.file_name is set, otherwise the printer, waited for
// until it is ready and given up only when the operator says so.
//
// Characters are held in a block and go out a block at a time: when the
// block is full, at the end of every sheet and of the run, and before the
// run waits for the operator, so that what the operator sees is what is in
// the file or on paper. The printer's readiness is asked before each block.
#pragma once

#include <cstddef>
#include <cstdint>

// Characters handed to print_char since the last CR or LF.
extern std::int16_t output_column;

// 0 sent (or held for the next block); 1 the job file write failed; -1 the
// operator chose KONEC. A failure shows when the block goes out.
std::int16_t print_char(char c);
// The same for each of n characters in turn, up to the first that fails,
// whose result it returns; 0 when all were taken.
std::int16_t print_text(const char* text, std::size_t n);
// Sends the held block now; the same results as print_char.
std::int16_t flush_output();
// Forgets the held block (the job file is dropped, the run given up).
void discard_output();
// The end of a run on the printer: the held block goes out and the job is
// handed over to be printed. false when the print service refused it.
bool end_printer_run();
// The "C H Y B A   T I S K A R N Y" box: 1 OPAKUJ, -1 KONEC, 0 no memory
// for the box (not shown; taken as try again).
std::int16_t ask_printer_retry();
