/*
 * Loads a fuzzed month copy of PRACOV.DAT through the closing source.
 */
#include "fuzz_support.h"
#include "registers/workers.h"
#include "ui/state.h"

FUZZ_LOADER("2026\\11\\PRACOV.DAT", nullptr) {
    data_source = kSourceClosing;
    rdprac();
}
