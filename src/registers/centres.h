// Centre register "STREDIS.DAT": the names of the 32 centres and whether
// each number is in use, as the data-collection side delivers them into the
// program directory and into every month directory. Read only.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kCentreCount = 32;
constexpr int kStredisRecordSize = 11;  // name 10, existence 1
constexpr int kStredisFileSize = kCentreCount * kStredisRecordSize;  // 352

struct centre_entry {
    char name[12] = {};   // up to 10 characters, always terminated
    char existence = 0;   // 'Z' in use, 'R' number not in use
};

// Entry c - 1 is centre c.
extern centre_entry centre_table[kCentreCount];

// Loads centre_table from the register of the current data_source (-1 the
// program directory, else the copy in the selected month directory); 1 when
// all 32 records were read, else -1. A missing register (or no month
// selected) gives empty names marked 'R' without a message; a register that
// cannot be opened leaves the table as it was; a short one keeps the records
// read before the damage and leaves the rest as they were.
std::int16_t read_stredis_file();
// Empty names, mark 'R', for all 32 centres.
void set_default_centres();

// ---- file image (loader, demo generator, tests) ----
std::vector<std::uint8_t> encode_stredis_file(const centre_entry* table);  // 352 bytes
// Decodes the complete records of bytes (at most 32) into table and returns
// how many there were; entries behind them are not touched.
int decode_stredis_records(const std::vector<std::uint8_t>& bytes, centre_entry* table);
