/*
 * Runs the stored password reader on arbitrary bytes placed in CONFGV.CFG.
 */
#include "fuzz_support.h"
#include "ui/password.h"

FUZZ_LOADER("CONFGV.CFG", nullptr) {
    (void)read_stored_password();
}
