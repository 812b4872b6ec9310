// The DBF field configuration: the table of the 150 fields that the DBF
// export can write, its built-in contents, and the configuration file
// "DBF.CFG" that stores each field's name, type, length, decimals, value and
// selection flag. There is a master file in the program directory and a copy
// in each month directory; month_scope chooses which one is read and written
// (0 register mode: the master, 'U' month mode: the selected month's copy).
//
// The table order is the order of the fields in the exported file:
//   0..5     rok, mesic, ev_c., meno, prijmeni, str
//   6..41    the per-shift hours and minutes (prac_d_1h .. presca_3m)
//   42..52   pr_fond_d/h/m, zapocte_h/m, pre_min_h/m, pre_dal_h/m, kor_sal_h/m
//   53..148  the two fields of each attendance code c: hours at 53 + 2(c-1),
//            minutes at 54 + 2(c-1), named from the code's abbreviation
//   149      kodp, the worker's personal chip code
//
// "DBF.CFG": 150 records of 28 bytes, no header (4,200 bytes), record i is
// entry i: name 20 bytes (NUL-terminated text, the bytes behind it as they
// stand in the entry), type 1, length i16, decimals i16, value i16, flag 1.
// Both files are hidden.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kDbfFieldCount = 150;
constexpr int kDbfCfgRecSize = 28;
constexpr int kDbfCfgFileSize = kDbfFieldCount * kDbfCfgRecSize;  // 4200
constexpr int kDbfNameBytes = 20;
constexpr int kDbfFirstCodeField = 53;  // hours field of code 1
constexpr int kDbfKodpField = 149;

struct dbf_field {
    // The file holds 20 bytes; the array keeps one byte more that is always
    // 0, so a name stored without its terminator still ends inside it.
    char name[kDbfNameBytes + 1] = {};
    char type = 'N';  // 'N' number, 'C' characters
    std::int16_t length = 0;
    std::int16_t decimals = 0;
    std::int16_t value = 0;  // set per record by the writer (kor_sal_h/m keep the stored one)
    char flag = 'X';         // 'X' exported, '-' not exported
    char description[50] = {};  // shown by the structure editor; not stored
};

extern dbf_field dbf_fields[kDbfFieldCount];

// Index of the hours field of attendance code c (1..48); the minutes field
// is the next one.
constexpr int dbf_code_hours_field(int code) { return kDbfFirstCodeField + 2 * (code - 1); }

// Puts the built-in contents back into dbf_fields (names k1h .. k48m for the
// code fields, every flag 'X').
void reset_dbf_fields();

// The file of the current scope: "DBF.CFG" (month_scope 0) or the selected
// month's copy ("2026\12\DBF.CFG"; "" while no month is selected).
std::string dbf_cfg_path();
std::string master_dbf_cfg_path();
std::string month_dbf_cfg_path();

// Loads all 150 records of the file of the current scope. 1 on success; -1
// when the file is missing (silently: the code fields are renamed and, in
// register mode, the master is created from the table), cannot be opened
// (DBFCFG53) or is short (DBFCFG67: the fields read before the cut keep the
// file's values).
std::int16_t read_dbf_cfg();
// While a DbfConfigHeld lives (an export, which loads the configuration
// before every record), read_dbf_cfg reads the file from the disk only when
// it is another file or has changed since it was last read (size or time of
// its last change); otherwise the table is filled again from the bytes read
// then, just as from the file.
class DbfConfigHeld {
public:
    DbfConfigHeld();
    ~DbfConfigHeld();
    DbfConfigHeld(const DbfConfigHeld&) = delete;
    DbfConfigHeld& operator=(const DbfConfigHeld&) = delete;
};
// Writes dbf_fields into the existing file of the current scope (never
// creates it: DBFCFG111 when it is missing). The file is replaced whole, so
// a failed write (DBFCFG124) leaves the previous file as it was.
void write_dbf_cfg();
// Creates the file of the current scope from dbf_fields after renaming the
// code fields (DBFCFG210 no month directory, DBFCFG223 cannot be created,
// DBFCFG237 a write fails; a failure leaves any previous file as it was).
void create_dbf_cfg();
// Gives the selected month its copy of the master when it has none; an
// existing copy is never overwritten. Without a master (or when the master
// cannot be copied whole) the copy is created from the table.
void vytv_copy_dbfcfg();
// Reloads the attendance codes (attributes, register, working copy), cuts
// every abbreviation of code_table_copy at its first blank, names the two
// fields of each code "<abbrev>_h" / "<abbrev>_m" with value 0, and takes the
// fields of arrival codes and of codes without abbreviation out of the export.
void set_dbf_code_field_names();

// ---- file image (the loader, the writers, the demo generator, the tests) ----
std::vector<std::uint8_t> encode_dbf_cfg(const dbf_field* table);
// Decodes field by field into table; returns false at the first field that
// the image cuts short (the fields before it are taken).
bool decode_dbf_cfg(const std::vector<std::uint8_t>& bytes, dbf_field* table);
