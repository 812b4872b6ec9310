/*
 * Runs the SPRAC.DAT reader on arbitrary bytes in the month's folder.
 */
#include "fuzz_support.h"
#include "month/closing_state.h"

FUZZ_LOADER("2026\\11\\SPRAC.DAT", nullptr) {
    read_sprac_file();
}
