#include "month/sums.h"

sums_entry worker_sums[kSumsWorkers];
std::int16_t code_sums[kCodeSums];
