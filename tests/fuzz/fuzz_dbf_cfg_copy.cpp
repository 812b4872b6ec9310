// The program directory's DBF field configuration as the month copy is made
// from it.
#include "fuzz_support.h"
#include "export/dbf_config.h"
#include "platform/dosfs.h"

namespace {
std::vector<std::uint8_t> seed() { return fuzz::demo_file_head("2026\\11\\DBF.CFG", 1 << 20); }
}  // namespace

FUZZ_LOADER("DBF.CFG", &seed) {
    plat::file_delete("2026\\11\\DBF.CFG");
    vytv_copy_dbfcfg();
}
