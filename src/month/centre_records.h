// The centre record file of a month ("2026\12\s01.DAT"): one block of 620
// records of 25 bytes per worker of the centre, in the order of the worker
// list at building time; and month_records, the current worker's month.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec.h"

constexpr int kMonthRecords = 620;
constexpr int kSxRecordSize = 25;
constexpr long kSxBlockSize = static_cast<long>(kMonthRecords) * kSxRecordSize;  // 15500

// Where the fields behind the passage's nine bytes stand in a centre record,
// from its field list: the three flags of a terminal passage, the error mark,
// the two locks, then the values, which a fresh record holds as zeros.
namespace sx_offset {
constexpr int time_flag = 9;
constexpr int code_flag = 10;
constexpr int station_flag = 11;
constexpr int error_mark = 12;
constexpr int worked_lock = 13;
constexpr int excused_lock = 14;
constexpr int values = 15;  // worked, excused, balance, spare, evaluated time, shift
}  // namespace sx_offset

// The in-memory record; month and year belong to the selected period.
struct sx_entry {
    std::uint8_t spare = 0;
    char error_mark = 'N';  // ' ', 'E', 'T', 'P'; 'N' not yet marked
    std::uint8_t station = 0;  // 0..15 terminal, 16 evidence station, 17 PC in the running month
    std::uint16_t ordinal_number = 0;  // without the split bit
    std::uint8_t code = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    char time_flag = 'N';     // 'N' delivered, 'A' entered on the PC, 'Z' changed
    char code_flag = 'N';
    char station_flag = 'N';
    char worked_lock = ' ';   // '*' typed by hand
    char excused_lock = ' ';
    std::int16_t worked = 0;
    std::int16_t excused = 0;
    std::int16_t balance = 0;
    std::int16_t evaluated_time = 0;
    std::int16_t shift = 1;
    char split_mark = ' ';    // 'D' made or adjusted by a shift split
};

// The file record, field for field as stored (ordinal_raw carries the split
// mark in bit 15).
struct sx_rec {
    std::uint8_t station = 0;
    std::uint16_t ordinal_raw = 0;
    std::uint8_t code = 0;
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t year = 0;
    char time_flag = 'N';
    char code_flag = 'N';
    char station_flag = 'N';
    char error_mark = 'N';
    char worked_lock = ' ';
    char excused_lock = ' ';
    std::int16_t worked = 0;
    std::int16_t excused = 0;
    std::int16_t balance = 0;
    std::uint8_t spare = 0;
    std::int16_t evaluated_time = 0;
    std::uint8_t shift = 0;
};

constexpr std::uint16_t kSplitBit = 0x8000;

void encode_sx_rec(const sx_rec& r, codec::Writer& w);
// false when fewer than 25 bytes remain.
bool decode_sx_rec(codec::Reader& r, sx_rec& out);
// The record the builder writes after a worker's passages.
sx_rec empty_sx_rec();
// The memory record the block loader fills in after the worker's last record.
sx_entry empty_sx_entry();
// Memory form of a file record and back (month: 1..12, year: last two digits).
sx_entry sx_entry_from_rec(const sx_rec& r);
sx_rec sx_rec_from_entry(const sx_entry& e, std::uint8_t month, std::uint8_t year);

// The current worker's month: records in use first, empty records after.
extern sx_entry month_records[kMonthRecords];

// Path of a centre record file of any year, month and centre.
std::string centre_record_path(int year, int month, int centre);

// Builds the selected centre's record file of the selected month from the
// passage file when it is missing or the month is the running month; 1 when
// built or not needed, -1 after an error box. Each worker's block holds his
// passages in time order, whatever the order of the passage file (passages
// of the same time in file order), at most the first 620 of them.
std::int16_t vytv_copy_sx();
