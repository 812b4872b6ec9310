// One worker's month moved between the month directory's files and memory:
// his block of the centre record file into month_records and back, his
// record of the sums file and his word of the worked-days file.
//
// The caller opens each file (read-write for the record editor) and passes
// its handle; nothing here opens or closes a file.
//
// A worker finds his place by his slot: the first list position of
// worker_table (0 .. worker_count - 1) that holds his ordinal number. As a
// rule the slot is his own position w; a worker whose ordinal number stands
// twice in the table always reaches the places of its first occurrence.
// Places: the block at slot * 15500, the sums record at slot * 104, the
// worked-days word at slot * 2.
#pragma once

#include <cstdint>

// The slot of list position w, or -1 when w is outside the loaded workers.
std::int16_t worker_slot(std::int16_t w);

// Reads the worker's records (up to the first record of another ordinal
// number, a short read or 620 records) into month_records and fills the
// rest with empty records. No slot: the box "DSPLSX1027", month_records
// unchanged.
void load_worker_records(std::int16_t fd, std::int16_t w);

// Writes the 620 records of month_records into the worker's block with the
// selected month and year, after setting the ordinal number of every memory
// record to the worker's. No slot: the box "DSPLSX1156", nothing written.
// The block goes in through the journal, so it holds either the whole old or
// the whole new block, even after a kill or a disk that takes only part of
// it. A failed write is reported (a box that names the file) and leaves the
// old block. true when the block was written.
bool save_worker_records(std::int16_t fd, std::int16_t w);

// Writes carried_balance, worked, excused, balance of the worker's entry of
// worker_sums and the 48 words of code_sums into his sums record, as one
// 104-byte record in the same way. No slot: the box "DSPLSX1227"; a failed
// write: the box "DSPLSX1227" that says the write failed and names the file.
// true when written.
bool save_worker_sums(std::int16_t fd, std::int16_t w);

// Writes worked_days of the worker's entry of worker_sums into his word of
// the worked-days file in the same way; no slot: nothing (true). A failed
// write is reported and leaves the old word in the file and the evaluated
// days in memory (never 0 days in their place). true when written.
bool save_worker_days(std::int16_t fd, std::int16_t w);

// Closes the worker's month: his block, sums record and worked-days word as
// the three saves above write them, and his individual settings marked
// closed in the settings file, all in one journaled change, so that after a
// kill or a failed write either all of them hold the new content or none
// does. 1 when the worker is closed; 0 when his month went in but the
// settings file is not there (its box shown; he stays open); -1 when nothing
// was written (the box of the file that failed shown; he stays open).
int close_worker_month(std::int16_t sx_fd, std::int16_t sums_fd, std::int16_t days_fd, std::int16_t w);
