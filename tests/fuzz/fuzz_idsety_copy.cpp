// The program directory's individual settings as the month copy is made
// from them.
#include "fuzz_support.h"
#include "platform/dosfs.h"
#include "settings/idsety.h"

FUZZ_LOADER("IDSETY.DAT", nullptr) {
    plat::file_delete("2026\\11\\IDSETY.DAT");
    (void)archmain();
}
