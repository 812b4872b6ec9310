// The screen save file put back on the screen.
#include "fuzz_support.h"
#include "platform/dosfs.h"
#include "ui/screen_save.h"

namespace {
std::vector<std::uint8_t> seed() {
    save_screen(100, 100, 300, 200);
    std::vector<std::uint8_t> bytes;
    plat::read_whole_file(kScreenSaveFile, bytes);
    return bytes;
}
}  // namespace

FUZZ_LOADER(kScreenSaveFile, &seed) {
    restore_screen();
}
