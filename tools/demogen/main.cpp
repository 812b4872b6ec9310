// dochazka_demo DIR [--today YYYY-MM-DD]: writes the demo program directory,
// dated by the clock the program runs on: today is the date of
// DOCHAZKA_CLOCK when it is set (the program's own form), else the host's
// date; --today names another.
// dochazka_demo --install DIR [MASTER_CODE]: adds to a program directory of
// the user's own the icons and the lock settings it lacks.
#include <cstdio>
#include <cstring>
#include <string>

#include <cstdlib>

#include "demogen/demogen.h"
#include "demogen/install.h"
#include "platform/clock.h"

namespace {

// Returns 2, the same value as kInstallBadRequest, so a malformed command line and a refused
// install request give one exit status.
int usage() {
    std::fprintf(stderr,
                 "usage: dochazka_demo DIR [--today YYYY-MM-DD]\n"
                 "       dochazka_demo --install DIR [MASTER_CODE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (std::strcmp(argv[1], "--install") == 0) {
        if (argc < 3 || argc > 4) return usage();
        if (argc == 4 && argv[3][0] == '\0') {
            std::fprintf(stderr, "dochazka_demo: the master code must be six digits (not 000000): (empty)\n");
            return demogen::kInstallBadRequest;
        }
        return demogen::install_program_directory(argv[2], argc == 4 ? argv[3] : "", stdout, stderr);
    }
    plat::DateTime today = plat::now();
    if (const char* clock = std::getenv("DOCHAZKA_CLOCK"); clock && *clock) {
        if (!plat::parse_date_time(clock, today)) {
            std::fprintf(stderr, "DOCHAZKA_CLOCK \"%s\" is not a date and time (YYYY-MM-DD HH:MM:SS)\n", clock);
            return 2;
        }
    }
    demogen::Options options = demogen::dated(today.year, today.month, today.day);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--today") == 0 && i + 1 < argc) {
            int y, m, d;
            if (std::sscanf(argv[++i], "%d-%d-%d", &y, &m, &d) != 3) {
                std::fprintf(stderr, "dochazka_demo: bad date %s\n", argv[i]);
                return 2;
            }
            if (m < 1 || m > 12 || d < 1 || d > 31) {
                std::fprintf(stderr, "dochazka_demo: bad date %s\n", argv[i]);
                return 2;
            }
            options = demogen::dated(y, m, d);
        } else {
            std::fprintf(stderr, "dochazka_demo: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!demogen::generate(argv[1], options)) {
        std::fprintf(stderr, "dochazka_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
