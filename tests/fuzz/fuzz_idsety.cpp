/*
 * Reads fuzzed bytes as the month's IDSETY.DAT, with the closing source and scope 'U'.
 */
#include "fuzz_support.h"
#include "settings/idsety.h"
#include "ui/state.h"

FUZZ_LOADER("2026\\11\\IDSETY.DAT", nullptr) {
    data_source = kSourceClosing;
    month_scope = 'U';
    read_idsety_file();
}
