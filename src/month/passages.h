// The monthly passage file: the raw passages of one month for all centres,
// as the terminals deliver them ("2026\12\mz122026.dat"), 9-byte records with
// no header. Opening for the browser, appending, rewriting, deleting and
// sorting (which moves passages of other months into the previous month's
// file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec.h"

constexpr int kMzRecordSize = 9;

// Where each field of a passage record stands, from its field list (station,
// ordinal number, code, minute, hour, month, day, year). The loops that go
// over a whole passage file (the sort, the centre record builder) read these
// few bytes of each record without decoding it.
namespace mz_offset {
constexpr int station = 0;
constexpr int ordinal = 1;  // two bytes, low first
constexpr int code = 3;
constexpr int minute = 4;
constexpr int hour = 5;
constexpr int month = 6;
constexpr int day = 7;
constexpr int year = 8;
}  // namespace mz_offset

// The in-memory passage. In the file the month comes before the day; every
// read and write moves the fields one by one in file order.
struct mz_entry {
    std::uint8_t station = 0;          // 0..15 terminal, 17 entered on the PC in the running month
    std::uint16_t ordinal_number = 0;  // the worker's number 1..2016
    std::uint8_t code = 0;             // attendance code 1..48
    std::uint8_t minute = 0;
    std::uint8_t hour = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;  // last two digits
};

// File form (station, ordinal, code, minute, hour, month, day, year).
void encode_mz_rec(const mz_entry& e, codec::Writer& w);
std::vector<std::uint8_t> encode_mz_rec(const mz_entry& e);
// false when fewer than 9 bytes remain.
bool decode_mz_rec(codec::Reader& r, mz_entry& e);
// Whole-file helpers: the records of a byte image (a trailing partial record
// is not a record) and the byte image of records.
std::vector<mz_entry> decode_mz_records(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> encode_mz_records(const std::vector<mz_entry>& records);

// The two-digit year byte of a year: year - 1900 before 2000, year - 2000 after.
std::uint8_t mz_year_byte(int year);
// Sort key of a passage of the month: month * 46080 + day * 1440 + hour * 60 + minute.
std::int32_t passage_sort_key(const mz_entry& e);
// The matching rule of deleting and rewriting: station, ordinal number, code,
// minute, hour and day equal; month and year are not compared.
bool passage_matches(const mz_entry& a, const mz_entry& b);

// Path of a month's passage file; upper spells "MZ" as the sort and the
// browser do (the file system finds either spelling).
std::string mz_file_path(int year, int month, bool upper = false);

// Program-wide passage buffers.
extern mz_entry old_passage;   // before an edit: key of delete and rewrite, record of append
extern mz_entry new_passage;   // after an edit: source of rewrite
extern mz_entry read_passage;  // the record just read by delete and rewrite
// Records of the passage file (size / 9); set by open_mz_file, delrec, sortuj.
extern std::int32_t mz_record_count;

// Opens the month's passage file for reading and writing (normal files only)
// and sets mz_record_count; the handle, or -1. Shows nothing.
std::int16_t open_mz_file(std::int16_t year, std::int16_t month);
// Appends old_passage to the selected month's file and sorts it; 1, or -1
// after an error box (also when only the sort failed: the passage then stands
// appended at the file's end).
std::int16_t append_passage();
// Gives the first record matching old_passage the station, code, minute,
// hour and day of new_passage; 1 (also when nothing matches), or -1 after an
// error box.
std::int16_t rewrite_passage();
// Removes the first record matching old_passage; 1 (also when nothing
// matches or there is no file), or -1 after an error box naming the file and
// the reason, the file then as it was.
std::int16_t delrec();
// Sorts the selected month's file by time and moves other months' passages
// to the previous month's file; 1 (also when there is no file), or -1 after
// an error box naming the file and the reason, the files then as they were.
std::int16_t sortuj();
// Appends count records of "zostatok.txt" to the passage file of that year
// and month (or, when that file cannot be opened, to the selected month's
// file).
void append_remainder_to_previous_month(std::int16_t year, std::int16_t month, std::int32_t count);

// The sort of a passage file image, in memory and stable: own gets the
// records of the given month (month byte and year byte equal) ascending by
// key, others the rest in file order, other_index their record indexes as
// 32-bit numbers. A trailing partial record is not a record.
struct sorted_passages {
    std::vector<std::uint8_t> own, others, other_index;
};
void sort_passage_image(const std::vector<std::uint8_t>& image, int year, int month, sorted_passages& out);

// The same over records: the passages of the given month (month byte and year
// byte equal), stably ascending by key, and the other passages in file order.
void split_and_sort_passages(const std::vector<mz_entry>& all, int year, int month,
                             std::vector<mz_entry>& own, std::vector<mz_entry>& others);
