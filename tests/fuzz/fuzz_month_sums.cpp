/*
 * Runs the month sums reader on a fuzzed suma01.DAT, then reads the code sums for worker indexes 0
 * to 2.
 */
#include "fuzz_support.h"
#include "month/sums.h"
#include "screens/ui/period_bar.h"
#include "screens/ui/screen_state.h"

FUZZ_LOADER("2026\\11\\suma01.DAT", nullptr) {
    screen_ctx.worker_list_mode = 0;
    read_month_sums();
    for (std::int16_t w = 0; w < 3; ++w) read_worker_code_sums(w);
}
