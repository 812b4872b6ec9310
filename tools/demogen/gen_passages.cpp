// Demo passage files: for every month of the demo years up to today, the
// passages of every worker of the worker file as the terminals deliver them
// (grouped by the download of each station, so not in time order), with
// holidays, sickness, lunch breaks, doctor's visits, a few passages entered
// on the PC, passages of the previous month that were delivered late, and
// the mistakes an operator corrects: forgotten departures, arrivals pressed
// twice, service passages.
#include <algorithm>
#include <cstdio>

#include "demogen/demogen.h"
#include "month/passages.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "registers/workers.h"

using demogen::Options;

namespace {

constexpr int kArrival = 15, kDeparture = 16, kLunchOut = 11, kLunchBack = 17, kDoctor = 1, kHoliday = 2,
              kSick = 3, kService = 24, kPcDeparture = 48;
constexpr int kGateA = 0, kGateB = 1, kCanteen = 5, kPc = 17;

int days_in(int year, int month) {
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : d[month - 1];
}

// The ordinal numbers of the worker file the earlier step wrote.
std::vector<int> worker_ordinals(const std::string& dir) {
    std::vector<int> out;
    std::vector<std::uint8_t> bytes;
    if (plat::read_whole_file(dir + "/PRACOV.DAT", bytes)) {
        codec::Reader r(bytes);
        while (r.remaining() >= static_cast<std::size_t>(kPracovRecSize)) {
            worker_entry w;
            decode_pracov_rec(r, w);
            if (w.status != 'R' && w.ordinal_number >= 1 && w.ordinal_number <= kMaxOrdinal)
                out.push_back(w.ordinal_number);
        }
    }
    if (out.empty())  // no worker file in this directory: a small staff
        for (int o = 1; o <= 24; ++o) out.push_back(o);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

struct Clock {
    int minutes;  // after midnight
};

mz_entry passage(int station, int ordinal, int code, int minutes, int day, int month, int year) {
    mz_entry e;
    minutes = std::clamp(minutes, 0, 23 * 60 + 59);
    e.station = static_cast<std::uint8_t>(station);
    e.ordinal_number = static_cast<std::uint16_t>(ordinal);
    e.code = static_cast<std::uint8_t>(code);
    e.hour = static_cast<std::uint8_t>(minutes / 60);
    e.minute = static_cast<std::uint8_t>(minutes % 60);
    e.day = static_cast<std::uint8_t>(day);
    e.month = static_cast<std::uint8_t>(month);
    e.year = mz_year_byte(year);
    return e;
}

struct Worker {
    int ordinal;
    int start;     // shift start, minutes
    int gate;      // usual gate
    int sick_left = 0;
    int holiday_left = 0;
};

// One month's file in delivery order.
std::vector<mz_entry> month_passages(const std::vector<int>& ordinals, int year, int month, int last_day,
                                     bool running, int today_cutoff, std::uint32_t seed) {
    demogen::Rng rng(seed);
    std::vector<Worker> staff;
    for (int o : ordinals) {
        Worker w{o, 6 * 60, o % 3 == 0 ? kGateB : kGateA};
        if (o % 7 == 0) w.start = 7 * 60;
        if (o % 11 == 0) w.start = 14 * 60;  // afternoon shift
        staff.push_back(w);
    }
    std::vector<mz_entry> file;
    for (int day = 1; day <= last_day; ++day) {
        const int wd = plat::weekday_of(year, month, day);
        if (wd == 0 || wd == 6) continue;
        const bool today = running && day == last_day;
        std::vector<mz_entry> daily;
        for (Worker& w : staff) {
            auto add = [&](int station, int code, int minutes) {
                if (today && minutes >= today_cutoff) return;
                daily.push_back(passage(station, w.ordinal, code, minutes, day, month, year));
            };
            if (w.sick_left == 0 && w.holiday_left == 0) {
                int r = rng.range(0, 999);
                if (r < 8) w.sick_left = rng.range(2, 5);
                else if (r < 40) w.holiday_left = rng.range(1, 5);
            }
            if (w.sick_left > 0) {
                --w.sick_left;
                add(w.gate, kSick, w.start);
                continue;
            }
            if (w.holiday_left > 0) {
                --w.holiday_left;
                add(w.gate, kHoliday, w.start);
                continue;
            }
            int arrive = w.start - rng.range(0, 14);
            add(w.gate, kArrival, arrive);
            if (rng.range(0, 99) == 0) add(w.gate, kArrival, arrive + 1);  // pressed twice
            if (rng.range(0, 199) == 0) add(kGateB, kService, arrive + rng.range(30, 90));
            int t = w.start;
            if (rng.range(0, 39) == 0) {  // doctor's visit
                int out = w.start + rng.range(90, 180);
                add(w.gate, kDoctor, out);
                add(w.gate, kArrival, out + rng.range(60, 150));
            }
            if (w.start < 12 * 60 && rng.range(0, 9) < 6) {
                int out = 11 * 60 + rng.range(0, 40);
                add(kCanteen, kLunchOut, out);
                add(kCanteen, kLunchBack, out + rng.range(18, 32));
            }
            t = w.start + 8 * 60 + 30 + rng.range(0, 40);
            if (rng.range(0, 66) == 0) continue;  // forgotten departure
            add(w.gate, kDeparture, t);
        }
        // A departure the operator entered on the PC in the running month.
        if (running && !today && !staff.empty() && rng.range(0, 5) == 0) {
            const Worker& w = staff[static_cast<std::size_t>(rng.range(0, static_cast<int>(staff.size()) - 1))];
            daily.push_back(passage(kPc, w.ordinal, kPcDeparture, w.start + 8 * 60 + 30, day, month, year));
        }
        // Each station's download in time order, one station after another.
        std::stable_sort(daily.begin(), daily.end(), [](const mz_entry& a, const mz_entry& b) {
            if (a.station != b.station) return a.station < b.station;
            return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
        });
        file.insert(file.end(), daily.begin(), daily.end());
    }
    // The previous month's last night, delivered late.
    int py = month == 1 ? year - 1 : year, pm = month == 1 ? 12 : month - 1;
    for (std::size_t i = 0; i < staff.size() && i < 4; ++i) {
        const Worker& w = staff[(i * 5 + 2) % staff.size()];
        file.push_back(passage(w.gate, w.ordinal, kDeparture, 22 * 60 + rng.range(0, 20), days_in(py, pm), pm, py));
    }
    return file;
}

}  // namespace

DEMO_STEP(70, "passages") {
    const std::vector<int> ordinals = worker_ordinals(dir);
    for (int year : options.years) {
        if (year > options.today_year) continue;
        const int last_month = year < options.today_year ? 12 : options.today_month;
        for (int m = 1; m <= last_month; ++m) {
            const bool running = year == options.today_year && m == options.today_month;
            const int last_day = running ? std::min(options.today_day, days_in(year, m)) : days_in(year, m);
            const std::uint32_t seed = options.seed ^ static_cast<std::uint32_t>((year * 12 + m) * 2654435761u);
            std::vector<mz_entry> file = month_passages(ordinals, year, m, last_day, running, 10 * 60, seed);
            char rel[40];
            std::snprintf(rel, sizeof rel, "/%04d/%02d", year, m);
            demogen::make_dirs(dir + rel);
            std::snprintf(rel, sizeof rel, "/%04d/%02d/mz%02d%04d.dat", year, m, m, year);
            demogen::write_file(dir + rel, encode_mz_records(file));
        }
    }
}
