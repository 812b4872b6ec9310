// Month sums of the centre's workers, by list position.
#pragma once

#include <cstdint>

constexpr int kSumsWorkers = 499;
constexpr int kCodeSums = 48;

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
