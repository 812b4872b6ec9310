// The working-time settings record shared by a centre's global settings and a
// worker's individual settings, the table of the centres' global settings and
// the global settings file GLOBAL.DAT.
#pragma once

#include "ui/state.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec.h"

// One record of working-time settings. Integers are signed 16-bit minutes
// (times of day after midnight, or durations). Yes/no fields count as yes only
// when they hold 'A'. The twelve *_flag fields mark a value set individually
// for the worker ('A') or not ('N'); the global file always stores 'N'.
struct settings_entry {
    char close_flag = 0;          // workers: 'A' month closed, 'N' open
    char set_kind = 0;            // 'N' never set, 'G' copied from the centre, 'R' set by hand
    std::int16_t month_fund = 0;  // fund of working time of the month
    char month_fund_flag = 0;
    std::int16_t shift_len1 = 0;
    std::int16_t shift_len2 = 0;  // 0: single-shift worker
    std::int16_t shift_len3 = 0;
    char shift_len1_flag = 0;
    std::int16_t start_fixed1 = 0;
    char start_fixed1_flag = 0;
    std::int16_t start_fixed2 = 0;
    char start_fixed2_flag = 0;
    std::int16_t start_fixed3 = 0;
    char start_fixed3_flag = 0;
    std::int16_t start_flex1 = 0;  // latest start; 0 = none
    std::int16_t start_flex2 = 0;
    std::int16_t start_flex3 = 0;
    char start_now = 0;  // 'A': arrivals taken at their recorded time
    char start_now_flag = 0;
    std::int16_t start_step = 0;  // rounding step of arrivals: 5, 10, 15, 30
    std::int16_t fund_type = 0;   // 1..5: which fund of the calendar month_fund comes from
    char start_step_flag = 0;
    std::int16_t end_fixed1 = 0;
    char end_fixed1_flag = 0;
    std::int16_t end_fixed2 = 0;
    char end_fixed2_flag = 0;
    std::int16_t end_fixed3 = 0;
    char end_fixed3_flag = 0;
    char end_now = 0;  // 'A': departures taken at their recorded time
    char end_now_flag = 0;
    std::int16_t end_step = 0;  // rounding step of departures
    char end_step_flag = 0;
    char arrival_overtime = 0;    // 'A': time before the fixed start counts
    char departure_overtime = 0;  // 'A': time after the fixed end counts
    char shift_work = 0;          // shown and printed only
    char allow_weekend = 0;       // weekend rule of the day balances ('A', '-', 'K')
    char zero_balance = 0;        // 'A': the month's balance is not carried

    bool operator==(const settings_entry&) const = default;
};

// Entry c - 1 holds centre c; entry 32 is the working copy of the global editor.
constexpr int kCentreSettingsEntries = 33;
constexpr int kCentreSettingsWorkCopy = 32;
extern settings_entry centre_settings[kCentreSettingsEntries];

// GLOBAL.DAT: 32 records of 49 bytes, record k for centre k + 1.
constexpr int kGlobalRecSize = 49;
constexpr int kGlobalFileSize = kGlobalRecSize * kCentres;  // 1568

// The 49-byte file form of a centre's settings (global_rec). close_flag is not
// stored; start_step and fund_type take one byte each; allow_weekend (7 bits)
// and zero_balance (bit 7) share the last byte.
// The fields both records share, from month_fund to shift_work.
void encode_settings_body(const settings_entry& e, codec::Writer& w);
void decode_settings_body(codec::Reader& r, settings_entry& e);
void encode_global_rec(const settings_entry& e, codec::Writer& w);
// Fills the stored fields of e from the reader (close_flag is left as it is).
void decode_global_rec(codec::Reader& r, settings_entry& e);

// Sets every one of the twelve value flags of e to 'N'.
void clear_value_flags(settings_entry& e);

// The path of GLOBAL.DAT chosen by data_source ("" while no month is selected
// and the month copy is asked for).
std::string global_file_path();

// Resets all 33 entries to the centre defaults (close_flag, set_kind and
// zero_balance are left as they are).
void set_default_global_settings();
// Loads entries 0..31 from GLOBAL.DAT (program directory when data_source is
// -1, else the selected month's copy). 1 when all 32 records were read;
// -1 otherwise, and then all 33 entries hold the centre defaults.
std::int16_t read_global_file();
// Writes entries 0..31 into GLOBAL.DAT at the place data_source chooses,
// forcing their value flags to 'N'. 1 on success, -1 after a failure (which
// has shown its box). A failed write leaves the previous file and the table
// in memory as they were.
std::int16_t write_global_file();

// Copies the global settings of current_centre into the individual settings
// of the centre's workers that follow them (set_kind 'G') in the program
// directory's IDSETY.DAT. Loads the centre's workers with rdprac first.
void push_global_to_idsety();
