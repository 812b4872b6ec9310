// A worker's block of the centre record file, as the record editor, the
// worksheet and the exports load it.
#include "fuzz_support.h"
#include "month/worker_block.h"
#include "platform/dosfs.h"

FUZZ_LOADER("2026\\11\\s01.DAT", nullptr) {
    const int fd = plat::file_open("2026\\11\\s01.DAT", plat::OpenMode::read);
    if (fd < 0) return;
    for (std::int16_t w = 0; w < 3; ++w) load_worker_records(static_cast<std::int16_t>(fd), w);
    plat::file_close(fd);
}
