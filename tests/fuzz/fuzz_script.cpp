// The input script of the headless backend.
#include "fuzz_support.h"
#include "platform/script.h"

namespace {
std::vector<std::uint8_t> seed() {
    // The seed spans key names, a hex key code, text holding '#' and a comment behind a command,
    // so mutation starts near many branches of the parser.
    const std::string text =
        "# a comment\nwait 100\nkey U\nkey enter\nkey shift-f1\nkey 0x2D00\ntext Novak #1\n"
        "click 75 6\nrclick 10 10\npress 1 2\nrpress 3 4\nrelease\nclose\nmove 639 479\nsnap a-b.1\nkey ctrl-x # end\n";
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
}  // namespace

// The null path keeps the bytes in memory.
FUZZ_LOADER(nullptr, &seed) {
    std::vector<plat::ScriptCommand> commands;
    std::string error;
    (void)plat::parse_script(std::string(fuzz::input().begin(), fuzz::input().end()), commands, error);
}
