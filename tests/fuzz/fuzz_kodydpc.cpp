/*
 * Loads arbitrary bytes as KODYDPC.DAT, then makes the code table copy.
 */
#include "fuzz_support.h"
#include "registers/codes.h"
#include "ui/state.h"

FUZZ_LOADER("KODYDPC.DAT", nullptr) {
    read_kodydpc_file();
    copy_code_table();
}
