// Operations that change the shape of a worker's month in month_records:
// removing a record, inserting a new record before or after the cursor,
// completing the days without passages ("K") and typing the balance carried
// from the previous month ("O"). The list operations work in memory only;
// the record editor evaluates and marks the records changed afterwards, and
// carries inserted and removed records into the passage file in the running
// month (month/passage_carry.h).
//
// month and year are the selected month (1..12) and the four-digit year. An
// index outside 0..619 or a worker position outside 0..498 changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "month/centre_records.h"

// Codes the editor gives its own records: an arrival and a departure.
constexpr std::uint8_t kPcArrivalCode = 15;
constexpr std::uint8_t kPcDepartureCode = 16;
// Station of a record entered on the PC in the running month, and outside it.
constexpr std::uint8_t kPcStationRunning = 17;
constexpr std::uint8_t kPcStation = 16;

// true when month and year are today's month and year.
bool is_today_month(int month, int year);

// A record in use has a day or a code; the others are the empty records
// after the worker's last one.
bool record_in_use(const sx_entry& r);

// What an insertion makes of the record it was copied from: station 17 in
// today's month (else 16), code 15, time 00:00, the three flags 'A', worked,
// excused and balance 0, error mark 'N'; every other field (day, ordinal
// number, spare, the locks, evaluated time, shift, split mark) as in from.
sx_entry new_record_from(const sx_entry& from, int month, int year);

// Records k + 1 .. 619 move one place to the front; the last record is
// emptied (station, number, code, day and time 0, flags and error mark 'N',
// worked, excused and balance 0; its other fields keep what it held).
void remove_record(std::int16_t k);
// Records k .. 618 move one place towards the end (record 619 falls off a
// full table) and record k becomes a new record copied from the one that
// stood there, so it has the day of its neighbour.
void insert_record_before(std::int16_t month, std::int16_t year, std::int16_t k);
// The same after record k: the new record takes index k + 1 and is copied
// from record k. After the last record (k = 619) there is no place for it
// and nothing changes.
void insert_record_after(std::int16_t month, std::int16_t year, std::int16_t k);

// Completes the month of worker w (list position):
//  - every day without records gets an arrival (code 15) one minute before
//    the worker's first fixed start and a departure at that start; the
//    departure repeats the last departure code met on an earlier day when
//    that code repeats ('R'), else it is 16;
//  - a single-shift worker's day of at most two records that ends with an
//    arrival gets 15 / 16 at the arrival's time in front of it, and a day
//    whose only record is a departure gets 16 / 15 at its time in front of
//    it, so a night shift is credited on both sides of midnight.
// Days are only filled while the table has room: a pair is never inserted
// when it would push a record in use off the end of the table.
void fill_missing_days(std::int16_t month, std::int16_t year, std::int16_t w);

// The carried balance as its field shows it: "%4d:%2d" (minutes without sign),
// "  -0:%2d" for -59..-1, a blank tens-of-minutes digit as '0'.
std::string carried_balance_text(std::int16_t minutes);
// The typed carried balance: hours from the first four positions (blanks
// ignored), minutes after the colon; a minus sign before the hours makes the
// whole value negative ("-0:45" gives -45, "-1:30" gives -90). false when the
// value does not fit signed 16-bit minutes.
bool typed_carried_balance(const std::string& text, std::int16_t& minutes);

// The "O" dialog over the carried-balance field of the sums line: the field
// is typed in place; Enter or Tab stores the value in worker_sums[w] and
// marks the records changed, Esc or the right button keeps the old value.
void edit_carried_balance(std::int16_t w);
