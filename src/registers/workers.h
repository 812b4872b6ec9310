// The worker file PRACOV.DAT (delivered by the data-collection side, read
// only), the in-memory worker and the table of the current centre's workers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/codec.h"

constexpr int kPracovRecSize = 51;
constexpr int kFirstNameLen = 13;  // file field width: up to 12 characters and a NUL
constexpr int kSurnameLen = 17;    // up to 16 characters and a NUL
constexpr int kPersonalCodeLen = 8;
constexpr int kWorkerSlots = 500;
constexpr int kMaxCentreWorkers = 499;
constexpr int kMaxOrdinal = 2016;
constexpr int kRdpracRecords = 500;  // rdprac reads exactly the first 500 records

// One worker as the file delivers it. The name arrays hold one byte more than
// the file field, always 0, so a name that fills its whole field without a
// terminator still ends inside the array.
struct worker_entry {
    std::int32_t personal_number = 0;  // evidence number "EV.C."
    char first_name[kFirstNameLen + 1] = {};
    char surname[kSurnameLen + 1] = {};
    std::uint8_t personal_code[kPersonalCodeLen] = {};  // chip code; 8 x 0xFF = none
    std::uint8_t centre = 0;                            // 1..32
    std::uint16_t station_mask = 0;                     // bit 15 = station 1 .. bit 0 = station 16
    std::uint16_t second_station_mask = 0;
    char status = 0;  // 'R' = empty slot
    char mark = 0;
    std::int16_t ordinal_number = 0;  // 1..2016 "P.C."
};

// The 51-byte file record (pracov_rec).
void encode_pracov_rec(const worker_entry& w, codec::Writer& out);
void decode_pracov_rec(codec::Reader& in, worker_entry& w);

// The name texts up to their terminator, never past the file field.
std::string worker_first_name(const worker_entry& w);
std::string worker_surname(const worker_entry& w);

// An empty slot: blank names, no chip code, status 'R', the given ordinal.
worker_entry empty_worker_entry(std::int16_t ordinal);

extern worker_entry worker_table[kWorkerSlots];
// Workers of current_centre that rdprac placed in worker_table (0..499).
extern std::int16_t worker_count;
// workers_loaded and worker_scan_limit (editprac) live in ui/state.h.

// The path of PRACOV.DAT that rdprac reads by data_source ("" when the month
// copy is asked for while no month is selected).
std::string rdprac_path();
std::string editprac_path();

// Loads the workers of current_centre from the first 500 records, compacted
// from slot 0 in file order. Returns their number (0..499), or -1 when the
// file is missing or damaged (then the table is empty and worker_count 0).
std::int16_t rdprac();
// Loads the workers of the given centre for the worker list from up to
// worker_scan_limit records; sets workers_loaded. A missing or damaged file
// leaves empty slots numbered 1..500.
void editprac(std::uint8_t centre);
