#include "month/record_list_ops.h"

#include <algorithm>
#include <cstdio>

#include "registers/codes.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "ui/clock_panel.h"

namespace {

constexpr int kLast = kMonthRecords - 1;  // 619

bool valid_index(int k) { return k >= 0 && k <= kLast; }

bool is_departure(std::uint8_t code) { return code_of(code).kind == 'O'; }
bool is_arrival(std::uint8_t code) { return code_of(code).kind == 'P'; }

// Room for n more records: the last n records of the table are not in use,
// so inserting n records pushes nothing of the worker's month off the end.
bool room_for(int n) {
    for (int i = kMonthRecords - n; i < kMonthRecords; ++i)
        if (record_in_use(month_records[i])) return false;
    return true;
}

void set_time(sx_entry& r, int minutes) {
    r.hour = static_cast<std::uint8_t>(minutes / 60);
    r.minute = static_cast<std::uint8_t>(minutes % 60);
}

// A record the program makes for itself while filling days is evaluated
// like any other: it never takes over a hand-typed value, a split or an
// evaluated time from the neighbour it was copied from.
void make_plain(sx_entry& r) {
    r.worked_lock = ' ';
    r.excused_lock = ' ';
    r.split_mark = ' ';
    r.evaluated_time = 0;
    r.shift = 0;
}

// Two records in front of index k, both at the given day and time: the outer
// one (k) gets outer_code, the inner one (k + 1) inner_code.
void insert_pair(int month, int year, int k, std::uint8_t day, int outer_minutes, std::uint8_t outer_code,
                 int inner_minutes, std::uint8_t inner_code, std::uint16_t ordinal) {
    const auto m = static_cast<std::int16_t>(month), y = static_cast<std::int16_t>(year);
    insert_record_before(m, y, static_cast<std::int16_t>(k));
    insert_record_before(m, y, static_cast<std::int16_t>(k));
    sx_entry& outer = month_records[k];
    sx_entry& inner = month_records[k + 1];
    for (sx_entry* r : {&outer, &inner}) {
        make_plain(*r);
        r->day = day;
        if (r->ordinal_number == 0) r->ordinal_number = ordinal;
    }
    outer.code = outer_code;
    set_time(outer, outer_minutes);
    inner.code = inner_code;
    set_time(inner, inner_minutes);
}

}  // namespace

bool is_today_month(int month, int year) {
    return get_date_time_part('M') == month && get_date_time_part('R') == year;
}

bool record_in_use(const sx_entry& r) { return r.day != 0 || r.code != 0; }

sx_entry new_record_from(const sx_entry& from, int month, int year) {
    sx_entry r = from;
    r.station = is_today_month(month, year) ? kPcStationRunning : kPcStation;
    r.code = kPcArrivalCode;
    r.hour = 0;
    r.minute = 0;
    r.time_flag = r.code_flag = r.station_flag = 'A';
    r.worked = r.excused = r.balance = 0;
    r.error_mark = 'N';
    return r;
}

void remove_record(std::int16_t k) {
    if (!valid_index(k)) return;
    std::copy(month_records + k + 1, month_records + kMonthRecords, month_records + k);
    sx_entry& last = month_records[kLast];
    last.station = 0;
    last.ordinal_number = 0;
    last.code = 0;
    last.day = 0;
    last.hour = 0;
    last.minute = 0;
    last.time_flag = last.code_flag = last.station_flag = 'N';
    last.error_mark = 'N';
    last.worked = last.excused = last.balance = 0;
}

void insert_record_before(std::int16_t month, std::int16_t year, std::int16_t k) {
    if (!valid_index(k)) return;
    std::copy_backward(month_records + k, month_records + kLast, month_records + kMonthRecords);
    month_records[k] = new_record_from(month_records[k], month, year);
}

void insert_record_after(std::int16_t month, std::int16_t year, std::int16_t k) {
    if (!valid_index(k) || k == kLast) return;
    std::copy_backward(month_records + k, month_records + kLast, month_records + kMonthRecords);
    month_records[k + 1] = new_record_from(month_records[k], month, year);
}

void fill_missing_days(std::int16_t month, std::int16_t year, std::int16_t w) {
    if (w < 0 || w >= kMaxCentreWorkers) return;
    const settings_entry& s = worker_settings[w];
    // The filled pair ends at the first fixed start; the arrival is one minute
    // earlier, but never before midnight of its own day.
    const int departure_time = std::clamp<int>(s.start_fixed1, 0, 1440);
    const int arrival_time = std::max(departure_time - 1, 0);
    const std::uint16_t ordinal =
        w < worker_count ? static_cast<std::uint16_t>(worker_table[w].ordinal_number) : std::uint16_t{0};

    // Pass 1: the days without records.
    std::uint8_t repeat_code = kPcDepartureCode;
    const int days = get_days_in_month(year, month);
    for (int d = 1; d <= days; ++d) {
        int i = 0;
        while (i < kMonthRecords && month_records[i].day != 0 && month_records[i].day < d) ++i;
        if (i == kMonthRecords) continue;
        if (month_records[i].day == d) {
            for (; i < kMonthRecords && month_records[i].day == d; ++i)
                if (is_departure(month_records[i].code)) repeat_code = month_records[i].code;
            continue;
        }
        // A later day or an empty record first: day d has no records.
        if (!room_for(2)) continue;
        const std::uint8_t departure = code_of(repeat_code).repeat == 'R' ? repeat_code : kPcDepartureCode;
        insert_pair(month, year, i, static_cast<std::uint8_t>(d), arrival_time, kPcArrivalCode, departure_time,
                    departure, ordinal);
    }

    // Pass 2: a single-shift worker's night shift around midnight.
    if (s.shift_len2 != 0 || s.shift_len3 != 0) return;
    int count = 0;
    for (int k = 0; k < kMonthRecords; ++k) {
        ++count;
        const bool closes_day = k == kLast || month_records[k + 1].day != month_records[k].day;
        if (!closes_day) continue;
        const sx_entry r = month_records[k];
        const int t = r.hour * 60 + r.minute;
        if (record_in_use(r) && count <= 2 && is_arrival(r.code) && k + 2 <= kLast && room_for(2)) {
            insert_pair(month, year, k, r.day, t, kPcArrivalCode, t, kPcDepartureCode, ordinal);
            k += 2;  // past the two new records; the arrival closes its day again
        } else if (record_in_use(r) && count == 1 && is_departure(r.code) && k + 2 <= kLast && room_for(2)) {
            insert_pair(month, year, k, r.day, t, kPcDepartureCode, t, kPcArrivalCode, ordinal);
            k += 2;
        }
        count = 0;
    }
}

std::string carried_balance_text(std::int16_t minutes) {
    const int hours = minutes / 60;
    const int rest = minutes % 60 < 0 ? -(minutes % 60) : minutes % 60;
    char buf[24];
    if (minutes >= -59 && minutes <= -1)
        std::snprintf(buf, sizeof buf, "  -%1d:%2d", 0, rest);
    else
        std::snprintf(buf, sizeof buf, "%4d:%2d", hours, rest);
    std::string s = buf;
    const std::size_t colon = s.find(':');
    if (colon != std::string::npos && colon + 1 < s.size() && s[colon + 1] == ' ') s[colon + 1] = '0';
    return s;
}

bool typed_carried_balance(const std::string& text, std::int16_t& minutes) {
    // The hours: the first four positions, blanks inside them ignored.
    std::string hours_part;
    for (std::size_t i = 0; i < text.size() && i < 4 && text[i] != ':'; ++i)
        if (text[i] != ' ') hours_part += text[i];
    bool negative = false;
    std::size_t p = 0;
    if (p < hours_part.size() && (hours_part[p] == '-' || hours_part[p] == '+')) negative = hours_part[p++] == '-';
    long hours = 0;
    for (; p < hours_part.size() && hours_part[p] >= '0' && hours_part[p] <= '9'; ++p)
        hours = hours * 10 + (hours_part[p] - '0');
    long mins = 0;
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        std::size_t q = colon + 1;
        while (q < text.size() && text[q] == ' ') ++q;
        for (; q < text.size() && text[q] >= '0' && text[q] <= '9' && mins < 100000; ++q) mins = mins * 10 + (text[q] - '0');
    }
    const long value = negative ? -(hours * 60 + mins) : hours * 60 + mins;
    if (value < -32768 || value > 32767) return false;
    minutes = static_cast<std::int16_t>(value);
    return true;
}
