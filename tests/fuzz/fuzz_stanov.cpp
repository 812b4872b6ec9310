/*
 * Reads arbitrary bytes as the month's station file, chosen by data_source 1.
 */
#include "fuzz_support.h"
#include "registers/stations.h"
#include "ui/state.h"

FUZZ_LOADER("2026\\11\\STANOV.DAT", nullptr) {
    data_source = 1;
    read_stanov_file();
}
