// The month's passage file as the sort reads it: each record decoded, the
// month's own passages ordered and the others set apart.
#include "fuzz_support.h"
#include "month/passages.h"

namespace {
// The first 1000 passages of the month.
std::vector<std::uint8_t> seed() { return fuzz::demo_file_head("2026\\11\\mz112026.dat", 1000 * kMzRecordSize); }
}  // namespace

FUZZ_LOADER("2026\\11\\mz112026.dat", &seed) {
    (void)decode_mz_records(fuzz::input());
    sorted_passages out;
    sort_passage_image(fuzz::input(), 2026, 11, out);
}
