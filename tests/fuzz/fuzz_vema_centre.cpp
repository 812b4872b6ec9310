// A VEMA per-worker file as the centre file joins it.
#include "fuzz_support.h"
#include "export/vema_centre.h"

namespace {
std::vector<std::uint8_t> seed() {
    // One row in each of four groups, all for one worker, with amounts in different forms: 160.00,
    // 8.30, a whole 2 and a negative -1.15.
    const std::string text =
        "*f60\r\n1234,0,3,1,112026,0,,160.00,0,0,0,0,,0,Novak Jan,1\r\n"
        "*f64\r\n1234,0,3,2,112026,0,,8.30,0,0,0,0,,0,Novak Jan,1\r\n"
        "*f50\r\n1234,0,3,3,112026,0,,2,0,0,0,0,,0,Novak Jan,1\r\n"
        "*f13\r\n1234,0,3,4,112026,0,,-1.15,0,0,0,0,,0,Novak Jan,1\r\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
}  // namespace

FUZZ_LOADER("2026\\11\\vema\\vm011.dat", &seed) {
    build_vema_csv();
}
