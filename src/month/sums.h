// Month sums of the centre's workers, by list position, and their two files
// in the month directory:
//   sums file "suma%2d.DAT" (centre in two digits): 499 records of 104 bytes,
//     record i for list position i of worker_table, at byte 104 * i;
//   worked-days file "od%2d.DAT": 499 signed 16-bit counts, position i at
//     byte 2 * i.
// Both are keyed by list position, not by ordinal number: the balance carried
// into the next month goes from position i to position i, whoever stands
// there. Both files are hidden.
#pragma once

#include <cstdint>
#include <string>

#include "platform/codec.h"

constexpr int kSumsWorkers = 499;
constexpr int kCodeSums = 48;

constexpr int kSumaRecSize = 104;                                               // 4 words + 48 code sums
constexpr long kSumsFileSize = static_cast<long>(kSumaRecSize) * kSumsWorkers;  // 51896
constexpr int kOdRecSize = 2;
constexpr long kWorkedDaysFileSize = static_cast<long>(kOdRecSize) * kSumsWorkers;  // 998

struct sums_entry {
    std::int16_t worked = 0;
    std::int16_t excused = 0;
    std::int16_t balance = 0;
    std::int16_t carried_balance = 0;
    std::int16_t worked_days = 0;
};

// Entry i belongs to list position i of worker_table.
extern sums_entry worker_sums[kSumsWorkers];
// The per-code sums of one worker: entry c - 1 for attendance code c.
extern std::int16_t code_sums[kCodeSums];

// One record of the sums file, field for field as stored (all i16 minutes,
// except code_sums[1], which counts the days of code 2).
struct suma_rec {
    std::int16_t carried_balance = 0;  // balance carried in from the previous month
    std::int16_t worked = 0;
    std::int16_t excused = 0;
    std::int16_t balance = 0;  // the month's balance with the carried one: the next month carries it
    std::int16_t code_sums[kCodeSums] = {};

    bool operator==(const suma_rec&) const = default;
};

// One word of the worked-days file.
struct od_rec {
    std::int16_t worked_days = 0;
};

// The 104-byte record.
void encode_suma_rec(const suma_rec& r, codec::Writer& w);
// false (and the rest of r zero) when fewer than 104 bytes remain.
bool decode_suma_rec(codec::Reader& in, suma_rec& r);
// The 2-byte word.
void encode_od_rec(const od_rec& r, codec::Writer& w);
bool decode_od_rec(codec::Reader& in, od_rec& r);

// The record of list position i as the record editor saves it: the four
// words of worker_sums[i] and the given code sums.
suma_rec suma_rec_of(const sums_entry& sums, const std::int16_t* codes);

// Byte offsets of list position i in the two files.
inline long sums_record_offset(int i) { return static_cast<long>(i) * kSumaRecSize; }
inline long worked_days_offset(int i) { return static_cast<long>(i) * kOdRecSize; }

// Paths of any year, month and centre ("2026\12\suma03.dat",
// "2026\12\od03.DAT"), and of the selected month and current_centre ("" while
// no month is selected: there is then no month directory).
std::string month_sums_path_of(int year, int month, int centre);
std::string worked_days_path_of(int year, int month, int centre);
std::string month_sums_path();
std::string worked_days_path();

// Makes the sums file and the worked-days file of the selected month and
// current_centre when they are missing. A new sums file carries, for each
// list position i, the balance of record i of the same centre's sums file of
// the previous month (December of the year before for January), or 0 where
// worker_settings[i] has zero_balance 'A'. A previous file that is missing,
// unreadable or too short to give every position its balance gives a new file
// of zeros. Both files are written whole through a temporary, so a failed
// write leaves no short file; a failure shows its error box.
void create_month_sums();

// Loads worker_sums of positions 0 .. worker_count - 1 (cleared first) and
// leaves code_sums with the code sums of the last of them. 1 when both files
// were read; -1 otherwise (a missing file silently, a failed open or a short
// sums file with its box; a missing or short worked-days file silently,
// with the sums loaded). A short sums file leaves the sums as far as they
// were read: a record cut short keeps the words before the cut.
std::int16_t read_month_sums();
// The month sums of the current centre: read, or made (create_month_sums)
// when they cannot be read and then read again.
void load_month_sums();

// Loads the 48 code sums of one list position into code_sums. 1 on success;
// -1 when the file is missing (silently), cannot be opened or holds no such
// record (with the box); code_sums is then all zero, so nothing of another
// worker is ever shown or printed as this worker's.
std::int16_t read_worker_code_sums(std::int16_t index);

// All 499 worker_sums entries and the 48 code_sums words := 0.
void clear_month_sums();
