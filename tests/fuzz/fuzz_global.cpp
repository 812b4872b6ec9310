/*
 * Feeds fuzzed bytes as GLOBAL.DAT to the settings reader of the program directory.
 */
#include "fuzz_support.h"
#include "settings/settings_record.h"
#include "ui/state.h"

FUZZ_LOADER("GLOBAL.DAT", nullptr) {
    data_source = kSourceProgramDir;
    read_global_file();
}
