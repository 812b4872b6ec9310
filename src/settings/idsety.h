// The individual working-time settings of the workers: IDSETY.DAT (2016
// records of 51 bytes, the record of ordinal number n at (n - 1) * 51), its
// month copies and the table worker_settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/journal.h"
#include "settings/settings_record.h"

constexpr int kIdsetyRecSize = 51;
constexpr int kIdsetyRecords = 2016;
constexpr long kIdsetyFileSize = static_cast<long>(kIdsetyRecSize) * kIdsetyRecords;  // 102816

// Entry i belongs to the worker at list position i of worker_table.
extern settings_entry worker_settings[499];

// The 51-byte file form of a worker's settings (idsety_rec).
void encode_idsety_rec(const settings_entry& e, codec::Writer& w);
// Fills e from the reader; one-byte fields land in the low byte of their
// 16-bit field.
void decode_idsety_rec(codec::Reader& r, settings_entry& e);

// The byte offset of the record of an ordinal number, or -1 for a number
// outside 1..2016 (such a worker has no record).
long idsety_record_offset(int ordinal_number);

// The default settings of a worker.
settings_entry default_worker_settings();

// Paths: the live file in the program directory and the selected month's copy
// ("" while no month is selected).
std::string live_idsety_path();
std::string month_idsety_path();

// Sets the 499 entries of worker_settings to the default settings.
void reset_idsety_table();
// Reads the settings of workers 0 .. worker_count - 1 (live file when
// data_source is -1, else the month copy). 1 when all were read; -1 otherwise,
// and then worker_settings holds the defaults.
std::int16_t read_idsety_file();
// Writes entries 0 .. worker_count - 1 back into their records. A failure shows
// its box and leaves both the file and worker_settings as they were. 1 when
// written, -1 after the box.
std::int16_t write_idsety_file();
// The same write as one place of a journaled change, for a change that must
// land together with others (a worker's closing): appends to entries the
// bytes of the file that the write would change, with their old content.
// 1 when a place was added, 0 when the file already holds the settings, -1
// when the file is not there (the box IDSETY152 shown).
std::int16_t idsety_file_change(std::vector<plat::JournalEntry>& entries);
// Creates the selected month's copy with 2016 default records; worker_settings
// holds the defaults afterwards.
void create_month_idsety_file();
// Makes the worker at list position `position` follow the global settings of
// current_centre again (F2 of the closing screen): every setting from the
// centre, value flags 'N', set_kind 'G', the month reopened, and month_fund
// the fund of the centre's fund type for the selected month (0 without a
// month). A position outside 0..498 or a centre outside 1..32 changes nothing.
void copy_global_to_worker(int position);
// Gives the selected month its copy of the live file when it has none: every
// worker reopened, and month_fund set from the fund calendar by fund_type.
// -1 when the copy (or the month file of defaults that stands for a live file
// that cannot be read) could not be written, after its box: the month then has
// no settings of its own, and its callers neither evaluate, close nor export
// it on the defaults in memory. 1 otherwise.
std::int16_t archmain();
// The selected month's settings copy into worker_settings: read, or made by
// archmain when the month has none and then read. False when it could not be
// made (after archmain's box): the month is then not evaluated, closed or
// exported on the defaults in memory.
bool load_month_settings();
