/*
 * Loads a fuzzed month copy of STANOV.DAT through the closing source.
 */
#include "fuzz_support.h"
#include "registers/stations.h"
#include "ui/state.h"

FUZZ_LOADER("2026\\11\\STANOV.DAT", nullptr) {
    data_source = kSourceClosing;
    read_stanov_file();
}
