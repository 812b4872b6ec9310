// The worker file as the worker list reads it for one centre.
#include "fuzz_support.h"
#include "registers/workers.h"
#include "ui/state.h"

FUZZ_LOADER("PRACOV.DAT", nullptr) {
    data_source = kSourceProgramDir;
    editprac(1);
}
