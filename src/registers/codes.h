// Attendance codes: the code register "KODYD.DAT" (the 24 terminal codes, as
// the data-collection side delivers them), the attribute file "KODYDPC.DAT"
// (the attributes of the terminal codes and the 24 PC codes), the code table
// built from them and its working copy.
//
// Code c (1..48) is entry c - 1 of the tables: entries 0..23 are the terminal
// codes 1..24, entries 24..47 the PC codes 25..48. The evaluation, the centre
// record builder, the record editor, the worksheet and the exports read
// code_table_copy (through code_of), never code_table; the code screen edits
// code_table and its changes reach the others only at the next copy.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kCodeCount = 48;
constexpr int kTerminalCodes = 24;
constexpr int kPcCodes = 24;

// Record sizes of the two files.
constexpr int kKodydRecordSize = 37;                     // full_name 25, name 10, number 2
constexpr int kKodydFileSize = kTerminalCodes * kKodydRecordSize;  // 888
constexpr int kKodydpcAttrRecordSize = 8;                // kind, repeat, excuse_class, abbrev 5
constexpr int kKodydpcRecordSize = 45;                   // full_name 25, name 10, number 2, attrs 8
constexpr int kKodydpcPart2Offset = kTerminalCodes * kKodydpcAttrRecordSize;           // 192
constexpr int kKodydpcFileSize = kKodydpcPart2Offset + kPcCodes * kKodydpcRecordSize;  // 1272

struct code_entry {
    std::int16_t number = 0;   // as stored; 2 marks a whole-day absence
    char kind = 0;             // 'P' arrival, 'O' departure, '-' not evaluated
    char name[15] = {};        // up to 10 characters, always terminated
    char full_name[30] = {};   // up to 25 characters, always terminated
    char repeat = 0;           // 'R' repeated when days are filled, '-' not
    char excuse_class = 0;     // 'Z' excused, 'S' early leave, '-' unexcused
    char abbrev[6] = {};       // up to 5 characters, always terminated
};

extern code_entry code_table[kCodeCount];
extern code_entry code_table_copy[kCodeCount];

// The working copy's entry of code c. Code 0 (no code) and any value outside
// 1..48 (a damaged passage or record) give one empty entry that reads as kind
// '-', repeat '-', excuse class '-', number 0 and empty texts, so a bad code
// byte never reaches outside the table. Every reader of the working copy
// should go through it.
const code_entry& code_of(int code);
// The same for code_table (the code screen, the code picker, the browser's
// code filter, the code list file).
const code_entry& register_code_of(int code);
// The empty entry both return for 0 and out-of-range codes.
const code_entry& empty_code_entry();

// Loads number, name and full_name of the terminal codes from the register of
// the current data_source (-1: program directory, else the month copy).
// 1 when all 24 records were read, else -1 (a damaged file keeps the records
// read before the damage).
std::int16_t read_kodyd_file();
// Loads the terminal codes' attributes and the PC codes from "KODYDPC.DAT" of
// the program directory; on any failure the defaults as a whole. 1, or -1
// when the defaults were loaded (a screen that shows them then marks them
// unsaved in settings_changed, so that leaving offers to write them).
std::int16_t read_kodydpc_file();
// Writes "KODYDPC.DAT" from code_table (durably: a failed write leaves the
// previous file and the table in memory as they were, and shows the box).
void write_kodydpc_file();
// The default attributes and blank PC codes.
void set_default_code_attributes();
// code_table -> code_table_copy, all 48 entries, every field.
void copy_code_table();
// The codes as the screens of a month load them: the attributes and PC codes
// (read_kodydpc_file), the terminal codes of the current data source
// (read_kodyd_file), then the working copy (copy_code_table). Returns
// read_kodydpc_file's answer (-1: the default attributes).
std::int16_t load_codes();

// ---- file images (used by the loaders, the writer, the demo generator and
// the tests) ----
// "KODYD.DAT" from entries 0..23 of table (888 bytes).
std::vector<std::uint8_t> encode_kodyd_file(const code_entry* table);
// "KODYDPC.DAT" from the 48 entries of table (1,272 bytes).
std::vector<std::uint8_t> encode_kodydpc_file(const code_entry* table);
// Decodes whole 37-byte records of a register image into entries 0..23 of
// table (number, name, full_name only); returns the count of whole records
// taken (at most 24).
int decode_kodyd_records(const std::vector<std::uint8_t>& bytes, code_entry* table);
// Decodes a whole attribute file image into table; false (table untouched)
// when the image is shorter than 1,272 bytes.
bool decode_kodydpc_file(const std::vector<std::uint8_t>& bytes, code_entry* table);
