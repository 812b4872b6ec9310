/*
 * Reads the month sums while fuzzed bytes stand in the month's od01.DAT.
 */
#include "fuzz_support.h"
#include "month/sums.h"
#include "screens/ui/period_bar.h"

FUZZ_LOADER("2026\\11\\od01.DAT", nullptr) {
    worker_list_mode = 0;
    read_month_sums();
}
