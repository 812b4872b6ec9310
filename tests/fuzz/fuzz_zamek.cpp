/*
 * Runs the lock settings reader on arbitrary bytes in ZAMEK.CFG.
 */
#include "fuzz_support.h"
#include "ui/password.h"

FUZZ_LOADER("ZAMEK.CFG", nullptr) {
    (void)read_lock_settings();
}
