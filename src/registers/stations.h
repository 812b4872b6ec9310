// Station register "STANOV.DAT": the 16 attendance terminals and the
// evidence station (the PC), as the data-collection side delivers them.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kStationCount = 17;           // 0..15 terminals 1..16, 16 the evidence station
constexpr int kStanovRecordSize = 34;       // name 29, address 2, flag1, existence, flag3
constexpr int kStanovFileSize = kStationCount * kStanovRecordSize;  // 578

struct station_entry {
    char address[3] = {};   // two characters, terminated (default "00")
    char name[30] = {};     // 29 characters, terminated
    char flag1 = 0;         // carried through (default 'R')
    char existence = 0;     // 'R' not in use, anything else in use (default 'R')
    char flag3 = 0;         // carried through (default 'V')
    char spare[4] = {};
};

// Entry s belongs to station byte s of the passage records.
extern station_entry station_table[kStationCount];

// Loads station_table from the register of the current data_source; 1 when
// all 17 records were read, else -1 with the whole table at the defaults.
std::int16_t read_stanov_file();
// Blank names, address "00", flags 'R', 'R', 'V' for all 17 entries.
void set_default_stations();

// ---- file image (loader, demo generator, tests) ----
std::vector<std::uint8_t> encode_stanov_file(const station_entry* table);  // 578 bytes
// Decodes a whole register image into table; false (table untouched) when
// the image is shorter than 578 bytes.
bool decode_stanov_file(const std::vector<std::uint8_t>& bytes, station_entry* table);
