// What the demo means each worker's month to be: the days it gives him at
// work, on leave, sick and at the doctor, and the few workers whose passages
// carry a mistake of the operator's kind. The passage files are written from
// this plan, and the tests hold the evaluated months against it.
#pragma once

#include <string>
#include <vector>

#include "demogen/demogen.h"

namespace demogen {

// The kinds of worker of the demo, each with settings of its own:
//   office     one flexible shift, arrival 6:45..8:30 counted as it comes,
//              8 h of work and a 30-minute lunch, departures as they come
//              (one in three now and then staying longer);
//   part_time  the office's 4 h a day without lunch;
//   workshop   two shifts 6:00-14:30 and 14:00-22:30 by the week, 8 h of
//              work and a 30-minute lunch, arrivals and departures to the
//              fixed times;
//   foreman    the workshop's single shift 5:30-14:00;
//   plant      three shifts 6:00-14:00, 14:00-22:00, 22:00-6:00 by the week,
//              8 h with the break inside the shift (nothing punched);
//   plant_zero a plant worker whose month balance is not carried.
enum class WorkerKind { office, part_time, workshop, foreman, plant, plant_zero };

// Kind of record i (0-based) of the demo worker file; the settings step and
// the plan agree on it.
WorkerKind demo_worker_kind(int record, std::uint32_t seed);

// The Czech public holidays of the demo calendar (the fund step marks them).
bool demo_holiday(int year, int month, int day);
int demo_days_in(int year, int month);

// The deliberate operator cases the demo carries (see the passage step).
enum class OperatorCase {
    none,
    forgotten_departure,   // a day's departure missing
    arrival_twice,         // an arrival pressed twice
    late_departure,        // the month's last departure delivered in the next month's file
    late_delivered,        // (running month) the previous month's departures at the file's end
    pc_departure,          // (running month) a departure entered on the PC
};

struct WorkerMonthPlan {
    int ordinal = 0;
    int centre = 0;
    WorkerKind kind = WorkerKind::plant;
    int shift_length = 480;   // minutes of work a day
    int work_days = 0;        // days at work (a doctor's visit included)
    int leave_days = 0;       // days of code 2
    int sick_days = 0;        // days of code 3, each credited the shift length
    int doctor_visits = 0;
    int doctor_minutes = 0;   // evaluated time away, credited
    int overtime_minutes = 0; // worked after the day's 8 h (some office workers)
    OperatorCase operator_case = OperatorCase::none;
    // Day d of the month at [d - 1]: 'W' at work, 'L' leave, 'S' sick, '-'
    // no work (a free day, or not delivered yet).
    std::string days;
};

// The plan of every worker of the demo worker file for one month up to its
// last day (the running month up to today).
std::vector<WorkerMonthPlan> demo_month_plan(const Options& options, int year, int month);

}  // namespace demogen
