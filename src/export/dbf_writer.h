// The DBF export file (dBASE III, no memo) of one export job: a 32-byte
// header, one 32-byte descriptor per exported field, the bytes 0x0D 0x00,
// then one record per worker (a blank, then every exported field in table
// order, each exactly its length wide), and after the last record 0x1A.
//
// Header: 0x03; the fixed date bytes 0x62 0x0A 0x1C; the record count (u32);
// the header length 32 * n + 34 (u16) and the record length 1 + the sum of
// the field lengths (u16), n being the number of fields flagged 'X'; zero
// bytes up to 31, except byte 29, the language driver that names the code
// page of the texts. Descriptor: the name (at most 10 characters, zero-filled to 11), the
// type, 4 zero bytes, the length and decimals (low bytes), 14 zero bytes.
//
// The job's file lives in the selected month directory under the job's bare
// file name. It is written beside its final name and takes that name only
// when the job ends whole (finish_dbf_file), so a job that fails midway
// never leaves a file that looks whole but lacks workers; nor does it leave
// a previous file of that name, which would pass for this export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The language driver of the header: code page 437. Names and other texts go
// into the file as the worker file holds them, and the screens show those
// bytes through code page 437 (the PC's own character set of the 8 x 8
// font), so a reader that follows this byte shows the names as the screens
// do.
constexpr std::uint8_t kDbfLanguageDriver = 0x01;

// Starts a job: no file is open; the first record creates it under
// file_name (trailing blanks dropped) in the selected month directory.
void begin_dbf_job(const std::string& file_name);
// True while the job's file is open (a record has been written and the job
// has neither failed nor ended).
bool dbf_job_open();
// Number of records written into the open job's file.
std::uint32_t dbf_job_records();

// Writes one worker's record (list position worker_index of worker_table,
// worker_settings and worker_sums, his month in month_records and his code
// sums in code_sums). Loads the field configuration first (PRINTDBF240 when
// it cannot be loaded); creates the file and writes the header on the first
// record of a job (PRINTDBF261 when it cannot be created or written). 1 when
// the record was written, -1 on any failure (the job is then ended and its
// file dropped, with any older file of its name).
std::int16_t write_dbf_record(std::int16_t worker_index);
// Writes the header, the descriptors and the terminator into the job's file;
// 1 or -1.
std::int16_t write_dbf_header();
// Ends the job: writes 0x1A and gives the file its name. Nothing when no file
// is open. PRINTDBF261 when the file cannot be completed. 1 when the file is
// in place, 0 when no file was open, -1 on failure.
std::int16_t finish_dbf_file();
// Ends the job without a file (the temporary and any older file of the
// job's name are removed).
void abort_dbf_file();

// ---- header and record images ----
// The header, descriptors and terminator for the fields flagged 'X' of
// dbf_fields, with the given record count.
std::string dbf_header_bytes(std::uint32_t records);
// The record of the values now in dbf_fields (the blank and every exported
// field). The table indexes of the numbers that did not fit their fields are
// added to overflowed when it is given.
std::string dbf_record_bytes(std::int16_t worker_index, std::vector<int>* overflowed = nullptr);
// A number right-aligned in length characters with blanks on the left. A
// number whose text is longer than the field fills it with '*' (dBASE's mark
// of a number too wide for its field, which readers show as no value): a
// cut text would read as another number.
std::string dbf_number_text(long value, int length);
bool dbf_number_fits(long value, int length);
// A field's name as its descriptor holds it (at most 10 characters).
std::string dbf_field_descriptor_name(int index);

// A worker of the job whose record holds numbers too wide for their fields.
struct dbf_overflow {
    std::int16_t centre = 0;
    std::int32_t personal_number = 0;
    std::vector<std::string> fields;  // descriptor names, in table order
};
// The workers with such numbers among the records written by the job.
const std::vector<dbf_overflow>& dbf_job_overflows();
// The three lines that tell the operator about them, each at most width
// characters: the returned head with the number of workers, the fields
// ("POLE: pre_dal_h k3m") and the personal numbers ("EV.C.: 110005 120007");
// a list that does not fit ends with "+n", the number of those left unnamed.
std::string dbf_overflow_summary(const std::vector<dbf_overflow>& overflows, std::size_t width, std::string& fields,
                                 std::string& workers);
// A text left-aligned, cut and blank-filled to length characters.
std::string dbf_text_field(const std::string& text, int length);
// " hh-hh-hh-hh-hh-hh-hh-hh" of the 8 bytes of a personal code.
std::string dbf_personal_code_text(const std::uint8_t* code);

// ---- the value operations: each sets the values of its own fields ----
void sum_workday_minutes(std::int16_t worker_index);
void sum_saturday_minutes(std::int16_t worker_index);
void sum_sunday_minutes(std::int16_t worker_index);
void sum_holiday_worked_minutes();
void sum_holiday_credited_minutes();
void sum_overtime_minutes(std::int16_t worker_index);
void set_dbf_fund_fields(std::int16_t worker_index);
void set_dbf_credited_total(std::int16_t worker_index);
void set_dbf_transfer_from_previous(std::int16_t worker_index);
void set_dbf_transfer_to_next(std::int16_t worker_index);
void count_month_working_days();
