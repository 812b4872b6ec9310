// The centre record file built from the month's passage file.
#include "fuzz_support.h"
#include "month/passages.h"
#include "month/centre_records.h"

namespace {
// The first 1000 passages of the month.
std::vector<std::uint8_t> seed() { return fuzz::demo_file_head("2026\\11\\mz112026.dat", 1000 * kMzRecordSize); }
}  // namespace

FUZZ_LOADER("2026\\11\\mz112026.dat", &seed) {
    (void)vytv_copy_sx();
}
