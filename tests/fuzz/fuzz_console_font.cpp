// The 8 x 8 console font: unpacked and parsed.
#include "fuzz_support.h"
#include "platform/fonts.h"

namespace {
std::vector<std::uint8_t> seed() { return fuzz::host_file(DOCHAZKA_CONSOLEFONT_DIR "/Lat2-VGA8.psf.gz"); }
}  // namespace

FUZZ_LOADER(nullptr, &seed) {
    std::vector<std::uint8_t> raw;
    if (!gfx::gunzip(fuzz::input(), raw)) return;
    gfx::BitmapFont font;
    (void)gfx::parse_psf(raw, font);
}
