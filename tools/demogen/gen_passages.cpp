// Demo passage files: for every month of the demo years up to today, the
// passages of every worker of the worker file as the terminals deliver them
// (each day the download of one station after another, so a worker's lunch
// at the canteen or the hall comes after his departure at the gate: the file
// is not in time order), made from the plan of each worker's month
// (demo_plan.h):
//   a day at work: the arrival shortly before the shift's fixed start, the
//     departure at or shortly after its fixed end (the office: when its 8 h
//     and the lunch are over), the office and the workshop with a 30-minute
//     lunch (code 4 at the administrative building or the hall, back with
//     code 17), one office worker in three staying up to 1:30 longer on
//     about a day in four, one day in forty of a morning shift with a doctor's visit
//     (code 1 out, back with an arrival), seldom a service passage (code 24,
//     which no evaluation takes);
//   leave and sickness as the operator enters them on the PC (station 17):
//     an arrival of code 47 a minute before the morning shift's start and a
//     departure of code 2 at its end (leave: one day of code 2) or of code 3
//     at the same minute as the arrival (sickness: the whole shift credited);
//   no passage on a Saturday, a Sunday or a holiday; a night shift only when
//     its morning lies in the same month and is no day of absence.
// The deliberate mistakes an operator corrects, only in the month before the
// running one and in the running month, each for one or two plant workers:
//   a forgotten departure; an arrival pressed twice; the departure of the
//   month's last day at work delivered late, at the end of the running
//   month's file;
//   in the running month two departures entered on the PC (code 48).
#include <algorithm>
#include <cstdio>

#include "demogen/demo_plan.h"
#include "demogen/demogen.h"
#include "demogen/gen_workers.h"
#include "month/passages.h"
#include "platform/clock.h"
#include "registers/workers.h"

namespace demogen {

namespace {

constexpr int kArrival = 15, kDeparture = 16, kLunchOut = 4, kLunchBack = 17, kDoctor = 1, kLeave = 2, kSick = 3,
              kService = 24, kPcArrival = 47, kPcDeparture = 48;
constexpr int kGateA = 0, kGateB = 1, kHall = 2, kOffice = 4, kPc = 17;
// Passages of today are delivered up to this time of day.
constexpr int kTodayCutoff = 10 * 60;

// Days since 1 January 1970 (proleptic Gregorian).
int days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Period {
    int year, month, last_day;
    bool running;
};

int prev_year(int y, int m) { return m == 1 ? y - 1 : y; }
int prev_month(int m) { return m == 1 ? 12 : m - 1; }

Period period_of(const Options& o, int year, int month) {
    const bool running = year == o.today_year && month == o.today_month;
    const int days = demo_days_in(year, month);
    return {year, month, running ? std::min(o.today_day, days) : days, running};
}

bool operator_month(const Options& o, const Period& p) {
    return p.running || (p.year == prev_year(o.today_year, o.today_month) && p.month == prev_month(o.today_month));
}

// The workers of the demo worker file (a small staff when the worker step
// was left out).
std::vector<int> demo_ordinals(const Options& o) {
    std::vector<int> out;
    if (std::find(o.skip.begin(), o.skip.end(), "workers") != o.skip.end()) {
        for (int ord = 1; ord <= 24; ++ord) out.push_back(ord);
        return out;
    }
    for (int r = 0; r < kRdpracRecords; ++r)
        if (demo_worker_centre(r) != 0) out.push_back(r + 1);
    return out;
}

bool is_plant(WorkerKind k) { return k == WorkerKind::plant || k == WorkerKind::plant_zero; }

// Fixed start and end of shift 1..3 of a kind (the office: its fixed times).
void shift_times(WorkerKind k, int shift, int& start, int& end) {
    switch (k) {
        case WorkerKind::office: start = 420, end = 930; return;
        case WorkerKind::part_time: start = 420, end = 660; return;
        case WorkerKind::foreman: start = 330, end = 840; return;
        case WorkerKind::workshop:
            if (shift == 2) start = 840, end = 1350;
            else start = 360, end = 870;
            return;
        default:
            start = shift == 2 ? 840 : shift == 3 ? 1320 : 360;
            end = shift == 2 ? 1320 : shift == 3 ? 360 : 840;
            return;
    }
}

// Rounding step of the arrivals and departures of a kind (0: as they come).
int step_of(WorkerKind k) {
    return k == WorkerKind::office || k == WorkerKind::part_time ? 0
           : k == WorkerKind::workshop || k == WorkerKind::foreman ? 15
                                                                   : 5;
}

enum class Day : char { free, work, leave, sick };

struct DayPlan {
    Day kind = Day::free;
    int shift = 1;
    bool doctor = false;
    int overtime = 0;  // minutes stayed after the 8 h (the office only)
};

struct WorkerPlan {
    WorkerMonthPlan figures;
    std::vector<DayPlan> days;  // index day - 1
    int forgotten_day = 0, twice_day = 0, pc_day = 0;
    int late_day = 0;  // the day whose departure comes in the next month's file
};

// The month of every worker; the same options and period always give the
// same plan.
std::vector<WorkerPlan> plan_month(const Options& o, const Period& p) {
    const std::vector<int> ordinals = demo_ordinals(o);
    std::vector<WorkerPlan> plans;
    const std::uint32_t month_seed = o.seed ^ static_cast<std::uint32_t>((p.year * 12 + p.month) * 2654435761u);
    const int days = demo_days_in(p.year, p.month);
    for (int ord : ordinals) {
        WorkerPlan wp;
        WorkerMonthPlan& f = wp.figures;
        f.ordinal = ord;
        f.centre = demo_worker_centre(ord - 1);
        f.kind = demo_worker_kind(ord - 1, o.seed);
        f.shift_length = f.kind == WorkerKind::part_time ? 240 : 480;
        Rng rng(month_seed ^ static_cast<std::uint32_t>(ord * 0x9E3779B9u));
        wp.days.assign(static_cast<std::size_t>(days), DayPlan{});
        int sick_left = 0, leave_left = 0;
        for (int d = 1; d <= days; ++d) {
            const int wd = plat::weekday_of(p.year, p.month, d);
            if (wd == 0 || wd == 6 || demo_holiday(p.year, p.month, d)) continue;
            DayPlan& day = wp.days[static_cast<std::size_t>(d - 1)];
            if (sick_left == 0 && leave_left == 0) {
                const int r = rng.range(0, 999);
                if (r < 10) sick_left = rng.range(2, 5);
                else if (r < 45) leave_left = rng.range(1, 5);
            }
            const int week = (days_from_civil(p.year, p.month, d) + 3) / 7;
            day.shift = is_plant(f.kind) ? (week + ord) % 3 + 1
                        : f.kind == WorkerKind::workshop ? (week + ord) % 2 + 1
                                                         : 1;
            if (sick_left > 0) {
                --sick_left;
                day.kind = Day::sick;
            } else if (leave_left > 0) {
                --leave_left;
                day.kind = Day::leave;
            } else {
                day.kind = Day::work;
                day.doctor = day.shift == 1 && rng.range(0, 39) == 0;
                // One office worker in three stays longer now and then.
                if (f.kind == WorkerKind::office && ord % 3 == 0 && rng.range(0, 3) == 0)
                    day.overtime = rng.range(3, 9) * 10;
            }
        }
        // A night shift ends the next morning: only inside the month and
        // not into a day of absence.
        for (int d = 1; d <= days; ++d) {
            DayPlan& day = wp.days[static_cast<std::size_t>(d - 1)];
            if (day.kind != Day::work || day.shift != 3) continue;
            const bool next_in_month = d < p.last_day || (!p.running && d < days);
            const Day next = d < days ? wp.days[static_cast<std::size_t>(d)].kind : Day::free;
            if (!next_in_month || next == Day::leave || next == Day::sick) day.shift = 2;
        }
        plans.push_back(std::move(wp));
    }

    // The operator's cases, on plant workers at work that day.
    if (operator_month(o, p) && !plans.empty()) {
        auto plant_worker = [&](std::size_t from) -> WorkerPlan* {
            for (std::size_t k = 0; k < plans.size(); ++k) {
                WorkerPlan& wp = plans[(from + k) % plans.size()];
                if (is_plant(wp.figures.kind) && wp.figures.operator_case == OperatorCase::none) return &wp;
            }
            return nullptr;
        };
        // The first day from d on that the worker works a morning or an
        // afternoon shift, 0 when none up to the month's last delivered day.
        auto work_day_from = [&](const WorkerPlan& wp, int d) {
            for (; d < p.last_day; ++d)
                if (wp.days[static_cast<std::size_t>(d - 1)].kind == Day::work &&
                    wp.days[static_cast<std::size_t>(d - 1)].shift != 3)
                    return d;
            return 0;
        };
        if (p.running) {
            // The workers whose departure of last month comes in this file.
            const Period before = period_of(o, prev_year(p.year, p.month), prev_month(p.month));
            for (const WorkerPlan& prev : plan_month(o, before))
                if (prev.late_day)
                    for (WorkerPlan& wp : plans)
                        if (wp.figures.ordinal == prev.figures.ordinal)
                            wp.figures.operator_case = OperatorCase::late_delivered;
        }
        if (WorkerPlan* wp = plant_worker(7)) {
            if ((wp->forgotten_day = work_day_from(*wp, 8))) wp->figures.operator_case = OperatorCase::forgotten_departure;
        }
        if (WorkerPlan* wp = plant_worker(13)) {
            if ((wp->twice_day = work_day_from(*wp, 12))) wp->figures.operator_case = OperatorCase::arrival_twice;
        }
        if (p.running) {
            for (std::size_t from : {29u, 31u})
                if (WorkerPlan* wp = plant_worker(from))
                    if ((wp->pc_day = work_day_from(*wp, 2))) wp->figures.operator_case = OperatorCase::pc_departure;
        } else {
            // The departure of the last day at work of two workers.
            int found = 0;
            for (std::size_t from = 19; found < 2 && from < 19 + plans.size(); from += 4) {
                WorkerPlan* wp = plant_worker(from);
                if (!wp) break;
                int last = days;
                while (last > 0 && wp->days[static_cast<std::size_t>(last - 1)].kind == Day::free) --last;
                if (last == 0 || wp->days[static_cast<std::size_t>(last - 1)].kind != Day::work ||
                    wp->days[static_cast<std::size_t>(last - 1)].shift == 3)
                    continue;
                wp->late_day = last;
                wp->figures.operator_case = OperatorCase::late_departure;
                ++found;
            }
        }
    }

    // The figures of the delivered days.
    for (WorkerPlan& wp : plans) {
        WorkerMonthPlan& f = wp.figures;
        f.days.assign(static_cast<std::size_t>(days), '-');
        for (int d = 1; d <= p.last_day; ++d) {
            const DayPlan& day = wp.days[static_cast<std::size_t>(d - 1)];
            if (p.running && d == p.last_day) break;  // today is not over
            f.days[static_cast<std::size_t>(d - 1)] = day.kind == Day::work    ? 'W'
                                                      : day.kind == Day::leave ? 'L'
                                                      : day.kind == Day::sick  ? 'S'
                                                                               : '-';
            if (day.kind == Day::work) ++f.work_days;
            if (day.kind == Day::leave) ++f.leave_days;
            if (day.kind == Day::sick) ++f.sick_days;
            if (day.kind == Day::work && day.doctor) ++f.doctor_visits;
            if (day.kind == Day::work) f.overtime_minutes += day.overtime;
        }
    }
    return plans;
}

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

// A raw time that the arrival rounding (the next whole step) takes to t, and
// one that the departure rounding (down to the step) takes to t.
int arrival_for(int t, int step, Rng& rng) { return step == 0 ? t : t - step + rng.range(0, step - 1); }
int departure_for(int t, int step, Rng& rng) { return step == 0 ? t : t + rng.range(0, step - 1); }

// One month's file in delivery order; the figures' doctor's minutes are
// filled in on the way.
std::vector<mz_entry> month_passages(const Options& o, const Period& p, std::vector<WorkerPlan>& plans,
                                     std::vector<mz_entry>& late) {
    const std::uint32_t seed = o.seed ^ static_cast<std::uint32_t>((p.year * 12 + p.month) * 0x85EBCA6Bu);
    Rng rng(seed);
    std::vector<mz_entry> file;
    std::vector<std::vector<mz_entry>> by_day(static_cast<std::size_t>(p.last_day) + 1);
    for (WorkerPlan& wp : plans) {
        WorkerMonthPlan& f = wp.figures;
        const int ord = f.ordinal;
        const int step = step_of(f.kind);
        const int gate = f.kind == WorkerKind::office || f.kind == WorkerKind::part_time ? kGateA
                         : ord % 3 == 0                                                    ? kGateB
                                                                                           : kGateA;
        for (int d = 1; d <= p.last_day; ++d) {
            const DayPlan& day = wp.days[static_cast<std::size_t>(d - 1)];
            auto add = [&](int on_day, int station, int code, int minutes) {
                if (on_day > p.last_day) return;
                if (p.running && on_day == p.last_day && minutes >= kTodayCutoff) return;
                by_day[static_cast<std::size_t>(on_day)].push_back(
                    passage(station, ord, code, minutes, on_day, p.month, p.year));
            };
            int s1, e1;
            shift_times(f.kind, 1, s1, e1);
            if (day.kind == Day::leave || day.kind == Day::sick) {
                add(d, kPc, kPcArrival, s1 - 1);
                if (day.kind == Day::leave) add(d, kPc, kLeave, e1);
                else add(d, kPc, kSick, s1 - 1);
                continue;
            }
            if (day.kind != Day::work) continue;
            int start, end;
            shift_times(f.kind, day.shift, start, end);
            const bool office = step == 0;
            // The office comes between 6:45 and 8:30 and stays its 8 h and
            // the lunch; the others are there before the fixed start.
            const int arrive = office ? rng.range(405, 510) : arrival_for(start, step, rng);
            const int leave_at = office ? arrive + (f.kind == WorkerKind::part_time ? 240 : 510) + rng.range(-2, 2) +
                                              day.overtime
                                        : departure_for(end, step, rng);
            add(d, gate, kArrival, arrive);
            if (wp.twice_day == d) add(d, gate, kArrival, arrive + 1);
            if (rng.range(0, 199) == 0) add(d, kGateB, kService, arrive + rng.range(30, 90));
            // The doctor's visit in the morning, evaluated from out to back.
            int t = office ? arrive : start;
            if (day.doctor) {
                const int g = std::max(step, 5);
                const int out = (t + rng.range(60, 120)) / g * g;
                const int back = out + rng.range(45 / g, 90 / g) * g;
                add(d, gate, kDoctor, departure_for(out, step, rng));
                add(d, gate, kArrival, arrival_for(back, step, rng));
                f.doctor_minutes += back - out;
                t = back;
            }
            // The lunch: 30 evaluated minutes, the morning shift's before
            // 11:45 (an arrival later than that opens the afternoon shift).
            if (f.kind != WorkerKind::part_time && !is_plant(f.kind)) {
                const int station = office ? kOffice : kHall;
                int out;
                if (office) out = std::max(t + 30, 690) + rng.range(0, 30);
                else if (day.shift == 2) out = (18 * 60 + rng.range(0, 3) * 15);
                else out = std::max((t + 29) / 15 * 15, 9 * 60 + 30 + rng.range(0, 3) * 15);
                add(d, station, kLunchOut, departure_for(out, step, rng));
                add(d, station, kLunchBack, arrival_for(out + 30, step, rng));
            }
            if (wp.forgotten_day == d) continue;
            const int dep_day = day.shift == 3 ? d + 1 : d;
            if (wp.late_day == d) {
                late.push_back(passage(gate, ord, kDeparture, leave_at, d, p.month, p.year));
                continue;
            }
            if (wp.pc_day == d) add(dep_day, kPc, kPcDeparture, end);
            else add(dep_day, gate, kDeparture, leave_at);
        }
    }
    for (std::vector<mz_entry>& daily : by_day) {
        // Each station's download in time order, one station after another.
        std::stable_sort(daily.begin(), daily.end(), [](const mz_entry& a, const mz_entry& b) {
            if (a.station != b.station) return a.station < b.station;
            return a.hour * 60 + a.minute < b.hour * 60 + b.minute;
        });
        file.insert(file.end(), daily.begin(), daily.end());
    }
    if (p.running) {
        // The previous month's last departures, delivered late.
        const Period before = period_of(o, prev_year(p.year, p.month), prev_month(p.month));
        std::vector<WorkerPlan> prev = plan_month(o, before);
        std::vector<mz_entry> held;
        month_passages(o, before, prev, held);
        file.insert(file.end(), held.begin(), held.end());
    }
    return file;
}

}  // namespace

std::vector<WorkerMonthPlan> demo_month_plan(const Options& options, int year, int month) {
    const Period p = period_of(options, year, month);
    std::vector<WorkerPlan> plans = plan_month(options, p);
    std::vector<mz_entry> late;
    month_passages(options, p, plans, late);
    std::vector<WorkerMonthPlan> out;
    for (const WorkerPlan& wp : plans) out.push_back(wp.figures);
    return out;
}

}  // namespace demogen

using demogen::Options;

DEMO_STEP(70, "passages") {
    for (int year : options.years) {
        if (year > options.today_year) continue;
        const int last_month = year < options.today_year ? 12 : options.today_month;
        for (int m = 1; m <= last_month; ++m) {
            const demogen::Period p = demogen::period_of(options, year, m);
            std::vector<demogen::WorkerPlan> plans = demogen::plan_month(options, p);
            std::vector<mz_entry> late;  // delivered with the next month
            std::vector<mz_entry> file = demogen::month_passages(options, p, plans, late);
            char rel[40];
            std::snprintf(rel, sizeof rel, "/%04d/%02d", year, m);
            demogen::make_dirs(dir + rel);
            std::snprintf(rel, sizeof rel, "/%04d/%02d/mz%02d%04d.dat", year, m, m, year);
            demogen::write_file(dir + rel, encode_mz_records(file));
        }
    }
}
