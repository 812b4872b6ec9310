// dochazka_demo DIR [--today YYYY-MM-DD]: writes the demo program directory.
#include <cstdio>
#include <cstring>
#include <string>

#include "demogen/demogen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dochazka_demo DIR [--today YYYY-MM-DD]\n");
        return 2;
    }
    demogen::Options options;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--today") == 0 && i + 1 < argc) {
            int y, m, d;
            if (std::sscanf(argv[++i], "%d-%d-%d", &y, &m, &d) != 3) {
                std::fprintf(stderr, "dochazka_demo: bad date %s\n", argv[i]);
                return 2;
            }
            options.today_year = y;
            options.today_month = m;
            options.today_day = d;
            options.years = {y - 1, y};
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
