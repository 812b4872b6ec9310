/*
 * Reads arbitrary bytes as the month's DBF.CFG, with month_scope set first.
 */
#include "fuzz_support.h"
#include "export/dbf_config.h"
#include "ui/state.h"

FUZZ_LOADER("2026\\11\\DBF.CFG", nullptr) {
    month_scope = 'U';
    read_dbf_cfg();
}
