// Demo centre register "STREDIS.DAT" (program directory and every month
// directory), the month directories of the demo years and the closing state
// "SPRAC.DAT" of each month: the month before last is closed for the
// centres with workers, last month for the office and the workshop (the
// plant, centre 3, has not closed it yet); the running month and the months
// before are open (their passages were only delivered). The sums step makes
// the closed months hold what their closing wrote.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demogen/demogen.h"
#include "month/closing_state.h"
#include "registers/centres.h"

namespace {

struct DemoCentre {
    int number;
    const char* name;
};

// The centres of the demo workers (1..3) and two more numbers in use without
// workers of their own, one of them on the pop-up's second page.
const DemoCentre kCentresInUse[] = {
    {1, "Kancelar"}, {2, "Dilna"}, {3, "Vyroba"}, {4, "Sklad"}, {20, "Udrzba"},
};

std::vector<std::uint8_t> register_bytes() {
    centre_entry table[kCentreCount];
    for (centre_entry& c : table) c.existence = 'R';
    for (const DemoCentre& c : kCentresInUse) {
        std::strncpy(table[c.number - 1].name, c.name, 10);
        table[c.number - 1].existence = 'Z';
    }
    return encode_stredis_file(table);
}

std::vector<std::uint8_t> sprac_bytes(bool closed, bool last_month) {
    std::vector<std::uint8_t> bytes(kSpracFileSize, 'N');
    if (!closed) return bytes;
    for (const DemoCentre& c : kCentresInUse) {
        if (c.number > 3) continue;  // no workers, nothing to close
        if (last_month && c.number == 3) continue;
        bytes[static_cast<std::size_t>(c.number - 1)] = 'A';
    }
    return bytes;
}

}  // namespace

using demogen::Options;

DEMO_STEP(28, "period") {
    const std::vector<std::uint8_t> reg = register_bytes();
    demogen::write_file(dir + "/STREDIS.DAT", reg);

    const int prev_year = options.today_month == 1 ? options.today_year - 1 : options.today_year;
    const int prev_month = options.today_month == 1 ? 12 : options.today_month - 1;
    for (int year : options.years) {
        if (year > options.today_year) continue;
        const int last = year < options.today_year ? 12 : options.today_month;
        for (int m = 1; m <= last; ++m) {
            char rel[32];
            std::snprintf(rel, sizeof rel, "/%04d/%02d", year, m);
            const std::string md = dir + rel;
            demogen::make_dirs(md);
            demogen::write_file(md + "/STREDIS.DAT", reg);
            const bool last_month = year == prev_year && m == prev_month;
            const int before_last = options.today_year * 12 + options.today_month - 3;
            const bool closed = last_month || year * 12 + m - 1 == before_last;
            demogen::write_file(md + "/SPRAC.DAT", sprac_bytes(closed, last_month), true);
        }
    }
}
