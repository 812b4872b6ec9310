/*
 * Loads a fuzzed STREDIS.DAT from the program directory.
 */
#include "fuzz_support.h"
#include "registers/centres.h"
#include "ui/state.h"

FUZZ_LOADER("STREDIS.DAT", nullptr) {
    data_source = kSourceProgramDir;
    read_stredis_file();
}
