// Demo working-time settings: the global settings of the centres "GLOBAL.DAT"
// and the individual settings "IDSETY.DAT" of every ordinal number, both in
// the program directory. Month copies are made by the program itself.
//   centre 1: office, one shift 7:00-15:30 with flexible arrival until 9:00;
//   centre 2: workshop, two shifts 6:00-14:30 and 14:00-22:30;
//   centre 3: plant, three shifts 6:00-14:00, 14:00-22:00, 22:00-6:00,
//             weekends allowed.
#include <vector>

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
    e.shift_len1 = 510;
    e.start_fixed1 = 420;
    e.end_fixed1 = 930;
    e.start_flex1 = 540;
    e.start_now = 'A';
    e.end_now = 'A';
    e.start_step = 5;
    e.end_step = 5;
    e.arrival_overtime = 'N';
    e.departure_overtime = 'N';
    e.shift_work = '-';
    e.allow_weekend = '-';
    return e;
}

settings_entry workshop() {
    settings_entry e = unset_centre();
    e.set_kind = 'R';
    e.fund_type = 2;
    e.shift_len1 = e.shift_len2 = 510;
    e.start_fixed1 = 360;
    e.end_fixed1 = 870;
    e.start_fixed2 = 840;
    e.end_fixed2 = 1350;
    e.start_step = 15;
    e.end_step = 15;
    e.arrival_overtime = 'N';
    e.departure_overtime = 'A';
    e.shift_work = 'A';
    e.allow_weekend = '-';
    return e;
}

settings_entry plant() {
    settings_entry e = unset_centre();
    e.set_kind = 'R';
    e.fund_type = 3;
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
    // office workers, a workshop foreman on the morning shift only, plant
    // workers with a zero month balance.
    demogen::Rng rng(options.seed ^ 0x1D5Eu);
    std::vector<std::uint8_t> idsety;
    codec::Writer iw(idsety);
    for (int i = 0; i < kIdsetyRecords; ++i) {
        const int centre = demogen::demo_worker_centre(i);
        settings_entry e = default_worker_settings();
        if (centre != 0) {
            e = centres[centre - 1];
            e.set_kind = 'G';
            e.close_flag = 'N';
            const int r = rng.range(0, 99);
            if (centre == 1 && r < 20) {
                e.set_kind = 'R';
                e.fund_type = 5;
                e.month_fund_flag = 'A';
                e.shift_len1 = 270;
                e.shift_len1_flag = 'A';
                e.end_fixed1 = 690;
                e.end_fixed1_flag = 'A';
            } else if (centre == 2 && r < 10) {
                e.set_kind = 'R';
                e.shift_len2 = 0;  // single shift
                e.start_fixed2 = e.end_fixed2 = 0;
                e.start_fixed1 = 330;
                e.start_fixed1_flag = 'A';
                e.end_fixed1 = 840;
                e.end_fixed1_flag = 'A';
            } else if (centre == 3 && r < 5) {
                e.set_kind = 'R';
                e.zero_balance = 'A';
            }
        }
        encode_idsety_rec(e, iw);
    }
    demogen::write_file(dir + "/IDSETY.DAT", idsety);
}
