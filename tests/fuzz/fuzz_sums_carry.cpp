// The previous month's sums file, from which a new month's sums take the
// carried balances.
#include "fuzz_support.h"
#include "month/sums.h"
#include "platform/dosfs.h"

namespace {
std::vector<std::uint8_t> seed() { return fuzz::demo_file_head("2026\\11\\suma01.DAT", 1 << 20); }
}  // namespace

FUZZ_LOADER("2026\\10\\suma01.DAT", &seed) {
    create_month_sums();
}
