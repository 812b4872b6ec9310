// The passage browser: its filtered list made from the month's passage file
// and the first page drawn from it.
#include "fuzz_support.h"
#include "screens/month/passage_browser.h"
#include "month/passages.h"
#include "platform/dosfs.h"

namespace {
// The first 1000 passages of the month.
std::vector<std::uint8_t> seed() { return fuzz::demo_file_head("2026\\11\\mz112026.dat", 1000 * kMzRecordSize); }
}  // namespace

FUZZ_LOADER("2026\\11\\mz112026.dat", &seed) {
    const int mz = plat::file_open("2026\\11\\mz112026.dat", plat::OpenMode::read);
    if (mz < 0) return;
    const std::int32_t count = static_cast<std::int32_t>(fuzz::input().size() / kMzRecordSize);
    const std::int16_t list = build_filtered_list(mz, count);
    if (list >= 0) {
        draw_mz_page(0, list);
        plat::file_close(list);
    }
    plat::file_close(mz);
}
