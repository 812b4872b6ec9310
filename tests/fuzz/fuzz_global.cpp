/*
 * Reads arbitrary bytes as GLOBAL.DAT, with data_source -1 for the program directory.
 */
#include "fuzz_support.h"
#include "settings/settings_record.h"
#include "ui/state.h"

FUZZ_LOADER("GLOBAL.DAT", nullptr) {
    data_source = -1;
    read_global_file();
}
