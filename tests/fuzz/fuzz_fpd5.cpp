/*
 * Runs the fund loader with arbitrary bytes in the year's FPD5.DAT.
 */
#include "fuzz_support.h"
#include "settings/fund.h"

FUZZ_LOADER("2026\\FPD5.DAT", nullptr) {
    load_fund_files();
}
