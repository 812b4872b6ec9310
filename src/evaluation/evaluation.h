// The evaluation engine: computes the current worker's month in memory.
//
// It reads the worker's records in month_records, the worker's working-time
// settings in worker_settings, the working copy of the attendance codes and
// the fund calendar of the selected month, and fills the evaluated fields of
// month_records (shift, evaluated_time, worked, excused, balance,
// error_mark), the worker's line of worker_sums and code_sums. Nothing here
// reads or writes a file and no stage draws; the sums line and the code-sums
// window are drawn by sums_view.h from the results.
//
// Every function takes the worker's list position w (index of worker_table,
// worker_settings and worker_sums). A position outside 0..498 does nothing.
//
// Terms shared by the stages (and by the worksheet and the VEMA export):
// record i is month_records[i]; record 0 has no record before it and record
// 619 none after it, and a test that needs a missing neighbour is false. An
// arrival is a record whose code has kind 'P', a departure one of kind 'O';
// a code 0 or outside 1..48 reads as kind '-', excuse class '-'. Two records
// are on the same day when their day fields are equal. The raw time is
// hour * 60 + minute. All values are signed 16-bit minutes: sums wrap as the
// payroll files store them, divisions truncate toward zero.
#pragma once

#include <cstdint>

// ---- results shared between the stages ----

// (SB1, EB1, SB2, EB2, SB3, EB3): the fixed start and end of each shift, or
// (-1, -1) for a shift whose fixed start equals its fixed end. Rebuilt by
// every evaluation of the arrival times.
extern std::int16_t shift_bounds[6];

// The month accumulators of the month sums: worked, excused and day balances.
struct month_accumulators {
    std::int16_t aw = 0;
    std::int16_t ax = 0;
    std::int16_t ab = 0;
};
extern month_accumulators month_acc;

// ---- the driver ----

// One evaluation of the worker's month, in memory only, in this order:
// evaluate_pairs, compute_absence_adjustments, the error marks and day
// balances of compute_daily_balances (its month sums are left to the last
// step), mark_late_arrivals, compute_month_sums. The record editor draws the
// sums line and writes the worker's VEMA file after it
// (evaluate_edited_worker).
void evaluate_worker_month(std::int16_t w);

// ---- shifts, evaluated times and worked minutes of the pairs ----

// The three steps below in order, then the worked minutes of every
// arrival-departure pair (pairs across midnight included). Clears worked and
// excused where unlocked, every balance, and the worker's worked_days.
void evaluate_pairs(std::int16_t w);
// Every arrival gets its shift number 1..3 (other records 0). Split records
// ('D') keep their shift and evaluated time in all three steps.
void assign_arrival_shifts(std::int16_t w);
// Arrivals: rounded up to the next whole start step, moved to the fixed start
// of their shift unless arrival overtime counts.
void evaluate_arrival_times(std::int16_t w);
// Departures: rounded down to the end step, capped at the fixed end of the
// shift unless departure overtime counts.
void evaluate_departure_times(std::int16_t w);

// A single-shift pair across midnight whose arrival is record 0 has no record
// before it to carry the minutes before midnight. They are kept here by
// evaluate_pairs (0 when there are none, or when the arrival is not record 0)
// and the day totals add them to the day of record 0, as if an empty record
// before it on the same day had carried them.
extern std::int16_t first_record_night_minutes;

// ---- excused time ----

// Fills excused on the record before every departure from the excuse class
// of the departure's code.
void compute_absence_adjustments(std::int16_t w);
// 1 when entry index (code - 1) of the working copy has excuse class 'Z',
// else -1 (also for an index outside 0..47).
std::int16_t is_interruption_code(std::int16_t index);
// 1 when record i is a departure that is the last record of its day or the
// first (its day is not 0 and the record before lies on another day; record 0
// counts as the first of its day); otherwise -1, also for i outside 0..619.
std::int16_t is_day_edge_departure(std::int16_t i);
// |v| in 16 bits (-32768 stays -32768, as the stored sums have it).
std::int16_t abs_value(std::int16_t v);

// ---- error marks and day balances ----

// Clears the month accumulators, marks 'E' and 'T', computes the day totals
// and balances in three passes (day totals, departures, free days) and ends
// with compute_month_sums.
void compute_daily_balances(std::int16_t w);
// Every record's mark := ' ', then 'E' where the arrival/departure rhythm
// fixed by record 0 breaks; then runs mark_time_order_errors.
void mark_sequence_errors(std::int16_t w);
// 'T' on a record earlier than the record before it on the same day (unless
// it already has 'E').
void mark_time_order_errors();
// 'P' on an arrival evaluated later than the latest start of its shift:
// record 0 for every worker, the first arrival after a day edge for a
// multi-shift worker.
void mark_late_arrivals(std::int16_t w);

// ---- month sums ----

// Worked days, the month's worked, excused and balance (with the carried
// balance) into the worker's line of worker_sums, and code_sums. Computes
// only: a caller that shows the sums line draws it afterwards with
// draw_month_sums, which shows the same values from the stored line (the
// record editor's code-sums key: compute_month_sums, draw_month_sums, then
// show_code_sums, so the line shows the fresh sums as the window opens).
void compute_month_sums(std::int16_t w);
