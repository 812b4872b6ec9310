// Demo working-time settings: the global settings of the centres "GLOBAL.DAT"
// and the individual settings "IDSETY.DAT" of every ordinal number, both in
// the program directory. Month copies are made by the program itself. Each
// fits the passages the demo gives its workers (demo_plan.h):
//   centre 1: office, one shift 7:00-15:30 of 8 h with a 30-minute lunch,
//             arrival flexible until 9:00, the passages counted as they come
//             (a lunch or a doctor's visit is not moved to the shift end);
//   centre 2: workshop, two shifts 6:00-14:30 and 14:00-22:30 of 8 h with a
//             30-minute lunch, arrivals and departures to the fixed times;
//   centre 3: plant, three shifts 6:00-14:00, 14:00-22:00, 22:00-6:00 of 8 h
//             (the break paid inside the shift), weekends allowed.
// All three have the fund of 8 h a working day.
#include <vector>

#include "demogen/demo_plan.h"
#include "demogen/demogen.h"
#include "demogen/gen_workers.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"

namespace {

settings_entry unset_centre() {
    settings_entry e;
    e.set_kind = 'N';
    e.start_step = e.end_step = 5;
    e.start_now = e.end_now = 'N';
    clear_value_flags(e);
    e.arrival_overtime = e.departure_overtime = e.shift_work = e.allow_weekend = ' ';
    e.zero_balance = 'N';
    return e;
}

settings_entry office() {
    settings_entry e = unset_centre();
    e.set_kind = 'R';
    e.fund_type = 1;
    e.shift_len1 = 480;
    e.start_fixed1 = 420;
    e.end_fixed1 = 930;
    e.start_flex1 = 540;
    e.start_now = 'A';
    e.end_now = 'A';
    e.start_step = 5;
    e.end_step = 5;
    e.arrival_overtime = 'N';
    e.departure_overtime = 'A';
    e.shift_work = '-';
    e.allow_weekend = '-';
    return e;
}

settings_entry workshop() {
    settings_entry e = unset_centre();
    e.set_kind = 'R';
    e.fund_type = 1;
    e.shift_len1 = e.shift_len2 = 480;
    e.start_fixed1 = 360;
    e.end_fixed1 = 870;
    e.start_fixed2 = 840;
    e.end_fixed2 = 1350;
    e.start_step = 15;
    e.end_step = 15;
    e.arrival_overtime = 'N';
    e.departure_overtime = 'N';
    e.shift_work = 'A';
    e.allow_weekend = '-';
    return e;
}

settings_entry plant() {
    settings_entry e = unset_centre();
    e.set_kind = 'R';
    e.fund_type = 1;
    e.shift_len1 = e.shift_len2 = e.shift_len3 = 480;
    e.start_fixed1 = 360;
    e.end_fixed1 = 840;
    e.start_fixed2 = 840;
    e.end_fixed2 = 1320;
    e.start_fixed3 = 1320;
    e.end_fixed3 = 360;
    e.start_step = 5;
    e.end_step = 5;
    e.arrival_overtime = 'N';
    e.departure_overtime = 'N';
    e.shift_work = 'A';
    e.allow_weekend = 'A';
    return e;
}

}  // namespace

namespace demogen {

WorkerKind demo_worker_kind(int record, std::uint32_t seed) {
    // One draw for every record with a centre, in record order.
    static std::uint32_t kinds_seed = 0;
    static std::vector<WorkerKind> kinds;
    if (kinds.empty() || kinds_seed != seed) {
        kinds.assign(kIdsetyRecords, WorkerKind::plant);
        kinds_seed = seed;
        Rng rng(seed ^ 0x1D5Eu);
        for (int i = 0; i < kIdsetyRecords; ++i) {
            const int centre = demo_worker_centre(i);
            if (centre == 0) continue;
            const int r = rng.range(0, 99);
            kinds[i] = centre == 1   ? (r < 20 ? WorkerKind::part_time : WorkerKind::office)
                       : centre == 2 ? (r < 10 ? WorkerKind::foreman : WorkerKind::workshop)
                                     : (r < 5 ? WorkerKind::plant_zero : WorkerKind::plant);
        }
    }
    return record >= 0 && record < kIdsetyRecords ? kinds[record] : WorkerKind::plant;
}

}  // namespace demogen

using demogen::Options;

DEMO_STEP(35, "settings") {
    settings_entry centres[kCentres];
    for (settings_entry& c : centres) c = unset_centre();
    centres[0] = office();
    centres[1] = workshop();
    centres[2] = plant();

    std::vector<std::uint8_t> global;
    codec::Writer gw(global);
    for (const settings_entry& c : centres) encode_global_rec(c, gw);
    demogen::write_file(dir + "/GLOBAL.DAT", global, true);

    // Most workers follow their centre; some were set by hand: part-time
    // office workers (4 h from 7:00), a workshop foreman on his own single
    // shift 5:30-14:00, plant workers with a zero month balance.
    std::vector<std::uint8_t> idsety;
    codec::Writer iw(idsety);
    for (int i = 0; i < kIdsetyRecords; ++i) {
        const int centre = demogen::demo_worker_centre(i);
        settings_entry e = default_worker_settings();
        if (centre != 0) {
            e = centres[centre - 1];
            e.set_kind = 'G';
            e.close_flag = 'N';
            switch (demogen::demo_worker_kind(i, options.seed)) {
                case demogen::WorkerKind::part_time:
                    e.set_kind = 'R';
                    e.fund_type = 5;
                    e.month_fund_flag = 'A';
                    e.shift_len1 = 240;
                    e.shift_len1_flag = 'A';
                    e.end_fixed1 = 660;
                    e.end_fixed1_flag = 'A';
                    break;
                case demogen::WorkerKind::foreman:
                    // One shift: his departures count as they come (rounded
                    // down), or a lunch would be moved to his shift end.
                    e.set_kind = 'R';
                    e.shift_len2 = 0;
                    e.start_fixed2 = e.end_fixed2 = 0;
                    e.start_fixed1 = 330;
                    e.start_fixed1_flag = 'A';
                    e.end_fixed1 = 840;
                    e.end_fixed1_flag = 'A';
                    e.departure_overtime = 'A';
                    break;
                case demogen::WorkerKind::plant_zero:
                    e.set_kind = 'R';
                    e.zero_balance = 'A';
                    break;
                default: break;
            }
        }
        encode_idsety_rec(e, iw);
    }
    demogen::write_file(dir + "/IDSETY.DAT", idsety);
}
