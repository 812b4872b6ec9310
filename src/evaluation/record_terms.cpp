#include "evaluation/record_terms.h"

#include <cstddef>
#include <cstring>

#include "ui/state.h"

namespace eval_terms {

record_view view;
int view_depth = 0;
bool evaluation_walks_whole_block = false;

namespace {

// Code, day, hour and minute stand side by side, and so do the two locks:
// each group is read and tested at once (most of a block is its empty tail,
// and every evaluation looks at all of it).
static_assert(offsetof(sx_entry, day) == offsetof(sx_entry, code) + 1 &&
              offsetof(sx_entry, hour) == offsetof(sx_entry, code) + 2 &&
              offsetof(sx_entry, minute) == offsetof(sx_entry, code) + 3);
static_assert(offsetof(sx_entry, excused_lock) == offsetof(sx_entry, worked_lock) + 1);

bool untouched_empty(const sx_entry& r) {
    std::uint32_t when;
    std::memcpy(&when, &r.code, sizeof when);
    std::uint16_t locks;
    std::memcpy(&locks, &r.worked_lock, sizeof locks);
    constexpr std::uint16_t kNoLocks = ' ' * 0x101;
    return (when == 0) & (locks == kNoLocks) & (r.split_mark != 'D');
}

// The calendar answers of the days met stay valid while the selected month
// and its calendar stay the same: from one worker's evaluation to the next
// they are kept.
bool same_calendar_as_before() {
    static int year = -1, month = -1, first_weekday = -1;
    static char holidays[31];
    const int y = selected_year(), m = selected_month();
    const char* row = m >= 1 && m <= 12 ? fund_calendar.holidays[m - 1] : nullptr;
    const bool same = y == year && m == month && fund_calendar.first_weekday == first_weekday &&
                      (row == nullptr || std::memcmp(row, holidays, sizeof holidays) == 0);
    year = y;
    month = m;
    first_weekday = fund_calendar.first_weekday;
    if (row) std::memcpy(holidays, row, sizeof holidays);
    return same;
}

}  // namespace

void refresh_view() {
    int last_used = kLast;
    if (!evaluation_walks_whole_block) {
        while (last_used >= 0 && untouched_empty(month_records[last_used])) --last_used;
    }
    view.end = last_used + 1 > kLast ? kLast : last_used + 1;
    // The calendar answers first: the day facts below are taken from them.
    static std::uint8_t day_info[256];
    if (!same_calendar_as_before()) {
        std::memset(view.weekend, -1, sizeof view.weekend);
        std::memset(view.holiday, -1, sizeof view.holiday);
        for (int d = 0; d < 256; ++d) {
            day_info[d] = static_cast<std::uint8_t>((is_weekend_day(d) ? kWeekend : 0) |
                                                    (is_holiday_day(d) ? kHoliday : 0) |
                                                    (is_weekend_day(d - 1) ? kDayBeforeWeekend : 0));
        }
    }
    // What each code byte stands for, in the bits of fact.
    const code_entry& none = code_of(0);
    auto code_bits = [](const code_entry& c) {
        return static_cast<std::uint8_t>((c.kind == 'P' ? kArrival : 0) | (c.kind == 'O' ? kDeparture : 0) |
                                         (c.excuse_class == 'Z' ? kClassZ : 0) |
                                         (c.excuse_class == 'S' ? kClassS : 0) | (c.number == 2 ? kNumber2 : 0));
    };
    std::uint8_t bits_of_code[256];
    std::memset(bits_of_code, code_bits(none), sizeof bits_of_code);
    for (int c = 1; c <= kCodeCount; ++c) bits_of_code[c] = code_bits(code_table_copy[c - 1]);

    // The walks look one record past their end; the untouched rest reads as
    // code 0.
    const int looked_at = view.end + 1 > kLast ? kLast : view.end + 1;
    int day_before = -1;  // record 0 is the first of its day
    for (int i = 0; i <= looked_at; ++i) {
        const sx_entry& r = month_records[i];
        const int day = r.day;
        const int day_after = i < kLast ? month_records[i + 1].day : day;  // record 619 is never the last
        const unsigned last = day != day_after;
        const unsigned first = day != day_before;
        const unsigned code = bits_of_code[r.code];
        // A departure that is the last or the first record of its day (its
        // day not 0, or record 0).
        const unsigned edge = (code & kDeparture) != 0 && (last | (first & ((day != 0) | (i == 0))));
        view.facts[i + 1] = static_cast<std::uint8_t>(code | (last ? kLastOfDay : 0) | (first ? kFirstOfDay : 0) |
                                                      (edge ? kDayEdge : 0));
        view.day_fact[i] = day_info[day];
        day_before = day;
    }
    // Past what the walks look at the view reads as code 0, and as records
    // of day 0 between records of day 0 (which they are); only the places an
    // earlier, longer block filled need setting back.
    static int filled_to = kLast;
    for (int i = looked_at + 1; i <= filled_to; ++i) {
        view.facts[i + 1] = bits_of_code[0];
    }
    filled_to = looked_at;
    view.facts[0] = view.facts[kMonthRecords + 1] = 0;
}

}  // namespace eval_terms
