/*
 * Loads a fuzzed KODYD.DAT, then copies the code table that came of it.
 */
#include "fuzz_support.h"
#include "registers/codes.h"
#include "ui/state.h"

FUZZ_LOADER("KODYD.DAT", nullptr) {
    data_source = kSourceProgramDir;
    read_kodyd_file();
    copy_code_table();
}
