/*
 * Runs the holiday loader on arbitrary bytes in the year's SVATKY.DAT.
 */
#include "fuzz_support.h"
#include "settings/fund.h"

FUZZ_LOADER("2026\\SVATKY.DAT", nullptr) {
    load_holiday_file();
}
