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
    // First the day, the code bits and the calendar of every record side by
    // side (the records lie far apart in memory), then the day facts from
    // them, many records at a time: record i is the last of its day when
    // record i + 1 has another day, the first when record i - 1 has. Record 0
    // is the first of its day, record 619 never the last. A departure is a
    // day edge when it is the last or the first of its day, the first only
    // on a day other than 0 (record 0 always).
    //
    // The bytes of eight records are gathered in a word and stored at once:
    // a store per byte costs as much as all the rest of the gathering.
    static std::uint8_t days[kMonthRecords + 1];
    static std::uint8_t codes[kMonthRecords];
    int i = 0;
    for (; i + 8 <= looked_at + 1; i += 8) {
        std::uint64_t day_word = 0, code_word = 0, calendar_word = 0;
        for (int k = 0; k < 8; ++k) {
            const sx_entry& r = month_records[i + k];
            day_word |= static_cast<std::uint64_t>(r.day) << (8 * k);
            code_word |= static_cast<std::uint64_t>(bits_of_code[r.code]) << (8 * k);
            calendar_word |= static_cast<std::uint64_t>(day_info[r.day]) << (8 * k);
        }
        std::memcpy(days + i, &day_word, 8);
        std::memcpy(codes + i, &code_word, 8);
        std::memcpy(view.day_fact + i, &calendar_word, 8);
    }
    for (; i <= looked_at; ++i) {
        const sx_entry& r = month_records[i];
        days[i] = r.day;
        codes[i] = bits_of_code[r.code];
        view.day_fact[i] = day_info[r.day];
    }
    days[looked_at + 1] = looked_at < kLast ? month_records[looked_at + 1].day : days[kLast];
    auto fact_of = [](std::uint8_t code, std::uint8_t last, std::uint8_t first, std::uint8_t edge_if_first) {
        const std::uint8_t departure = (code & kDeparture) != 0;
        const std::uint8_t edge = departure & (last | (first & edge_if_first));
        return static_cast<std::uint8_t>(code | (last << 5) | (first << 6) | (edge << 7));
    };
    static_assert(kLastOfDay == 1 << 5 && kFirstOfDay == 1 << 6 && kDayEdge == 1 << 7);
    view.facts[1] = fact_of(codes[0], days[0] != days[1], 1, 1);
    for (i = 1; i <= looked_at; ++i) {
        const std::uint8_t last = days[i] != days[i + 1];
        const std::uint8_t first = days[i] != days[i - 1];
        view.facts[i + 1] = fact_of(codes[i], last, first, days[i] != 0);
    }
    // Past what the walks look at the view reads as code 0, and as records
    // of day 0 between records of day 0 (which they are); only the places an
    // earlier, longer block filled need setting back.
    static int filled_to = kLast;
    for (i = looked_at + 1; i <= filled_to; ++i) {
        view.facts[i + 1] = bits_of_code[0];
    }
    filled_to = looked_at;
    view.facts[0] = view.facts[kMonthRecords + 1] = 0;
}

}  // namespace eval_terms
