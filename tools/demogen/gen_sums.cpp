// Demo month sums of the closed Decembers before today's year: for each of
// the three demo centres a sums file and a worked-days file in "%4d\12", so
// that January of the next year has balances to carry. Record i belongs to
// list position i: the i-th worker of the centre among the first 500 records
// of the worker file.
#include <algorithm>
#include <string>
#include <vector>

#include "demogen/demogen.h"
#include "demogen/gen_workers.h"
#include "month/sums.h"
#include "ui/state.h"

namespace {

std::string host_form(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

using demogen::Options;

DEMO_STEP(75, "sums") {
    demogen::Rng rng(options.seed ^ 0x5C3Au);
    for (int year : options.years) {
        if (year >= options.today_year) continue;
        demogen::make_dirs(dir + "/" + host_form(month_directory_of(year, 12)));
        for (int centre = 1; centre <= 3; ++centre) {
            int positions = 0;
            for (int r = 0; r < 500; ++r) {
                if (demogen::demo_worker_centre(r) == centre) ++positions;
            }
            positions = std::min(positions, kSumsWorkers);
            const int shift = centre == 3 ? 480 : 510;

            std::vector<std::uint8_t> sums, days;
            codec::Writer sw(sums), dw(days);
            for (int i = 0; i < kSumsWorkers; ++i) {
                suma_rec rec;
                od_rec od;
                if (i < positions) {
                    const int worked_days = rng.range(15, 21);
                    const int leave_days = 21 - worked_days;
                    rec.carried_balance = static_cast<std::int16_t>(rng.range(-120, 300));
                    rec.worked = static_cast<std::int16_t>(worked_days * shift + rng.range(-60, 240));
                    rec.excused = static_cast<std::int16_t>(leave_days * shift);
                    rec.balance = static_cast<std::int16_t>(rec.carried_balance + rng.range(-240, 600));
                    rec.code_sums[1] = static_cast<std::int16_t>(leave_days);  // days of code 2
                    rec.code_sums[15] = rec.worked;                            // worked total
                    od.worked_days = static_cast<std::int16_t>(worked_days);
                }
                encode_suma_rec(rec, sw);
                encode_od_rec(od, dw);
            }
            demogen::write_file(dir + "/" + host_form(month_sums_path_of(year, 12, centre)), sums, true);
            demogen::write_file(dir + "/" + host_form(worked_days_path_of(year, 12, centre)), days, true);
        }
    }
}
