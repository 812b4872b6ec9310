// A worker's month as his outputs give it: the worksheet, the DBF record and
// the VEMA file.
//
// The centre record builder gives every record the mark 'N' (not marked
// yet), and every evaluation sets all 620 marks of the block; a block that
// still holds an 'N' has therefore never been evaluated since it was built,
// and its worked and credited time are all zero. Such a month of a worker
// who is open (neither he nor his centre is closed) is evaluated in memory
// before his output is made, as the record editor's V evaluates before the
// worker is closed; nothing is saved by it. A closed worker is given as his
// month is stored.
#pragma once

#include <cstdint>

#include "month/centre_records.h"
#include "month/sums.h"

// True when a record of month_records still carries the builder's 'N'.
bool month_never_evaluated();

// For the time of one output of worker w (list position), with his month in
// month_records and his code sums in code_sums: when that month has never
// been evaluated and the worker is open, it is evaluated; month_records,
// code_sums and the worker's line of worker_sums come back as they were when
// the scope ends, so the screens and the files go on with what is stored.
// The evaluation draws nothing and writes no file: a caller whose output is
// the worker's VEMA file writes it while the scope lasts.
class output_month_scope {
public:
    explicit output_month_scope(std::int16_t w);
    ~output_month_scope();
    output_month_scope(const output_month_scope&) = delete;
    output_month_scope& operator=(const output_month_scope&) = delete;
    // True when the month was evaluated for the output.
    bool evaluated() const { return evaluated_; }

private:
    std::int16_t w_;
    bool evaluated_ = false;
    sx_entry records_[kMonthRecords];
    std::int16_t code_sums_[kCodeSums];
    sums_entry sums_;
};
