// A stroked (Hershey) font.
#include "fuzz_support.h"
#include "platform/fonts.h"

namespace {
std::vector<std::uint8_t> seed() { return fuzz::host_file(DOCHAZKA_HERSHEY_DIR "/rowmans.jhf"); }
}  // namespace

FUZZ_LOADER(nullptr, &seed) {
    gfx::StrokeFont font;
    // Accented letters are added only when parse_jhf returns 0, so a rejected font never reaches
    // that step.
    if (gfx::parse_jhf(std::string(fuzz::input().begin(), fuzz::input().end()), font) == 0) gfx::add_accented_letters(font);
}
