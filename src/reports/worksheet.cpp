// The worker's monthly worksheet and its summary rows.
//
// [SECTION] output and number forms
// [SECTION] record and day terms
// [SECTION] shift columns of the summary rows
// [SECTION] summary rows
// [SECTION] the sheet
#include "reports/worksheet.h"

#include <cstdio>
#include <cstdlib>

#include "evaluation/evaluation.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "reports/printer_channel.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "ui/state.h"

// These three carry results from one part of the sheet to a later one. print_day_table sets the
// balance total and the holiday count; the Saturday row sets the weekend total and the Sunday row
// adds to it. The rows below read them, so the day table comes first and the summary rows keep
// their order.
std::int16_t sheet_balance_total = 0;
std::int16_t sheet_holiday_lines = 0;
std::int16_t sheet_weekend_total = 0;

// ---------------------------------------------------------------------------
// [SECTION] output and number forms
// ---------------------------------------------------------------------------

namespace {

constexpr int kSheetWidth = 125;

// Sums are formed in int and narrowed here to the 16 bits in which the tables hold minutes; 32767
// minutes are 546:07.
inline std::int16_t w16(int v) { return static_cast<std::int16_t>(v); }

// Sends texts through the printer channel; after the first failure nothing more is
// sent and ok stays false.
struct Out {
    bool ok = true;
    Out& operator<<(const std::string& text) {
        if (ok && print_text(text.data(), text.size()) != 0) ok = false;
        return *this;
    }
    Out& operator<<(char c) { return *this << std::string(1, c); }
    void line_end() { *this << "\r\n"; }
    // Pads by output_column, which print_text advances and a CR or LF clears. Text already at or
    // past the column gets no padding and is not cut, so an overlong cell moves the rest of its
    // line to the right.
    void pad_to(int column, char fill = ' ') {
        if (ok && output_column < column) *this << std::string(static_cast<std::size_t>(column - output_column), fill);
    }
    void rule(char c) {
        *this << std::string(kSheetWidth, c);
        line_end();
    }
};

std::string format(const char* pattern, long value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

std::string right_aligned(const std::string& text, int width) {
    return static_cast<int>(text.size()) >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Times of the settings block: the same form as the durations.
std::string clock_time(int value) { return sheet_duration(value, 2); }

}  // namespace

// The sign comes from the hours, so minutes below zero need care: -75 gives hours -1 and minutes
// 15, "-1:15", but -30 gives hours 0 and would lose its sign without the "-0". hours_width is a
// minimum, and longer hours widen the text.
std::string sheet_duration(int value, int hours_width) {
    const int hours = value / 60;
    const int minutes = std::abs(value % 60);
    std::string h = (value < 0 && hours == 0) ? "-0" : std::to_string(hours);
    char mm[8];
    std::snprintf(mm, sizeof mm, "%02d", minutes);
    return right_aligned(h, hours_width) + ":" + mm;
}

std::int16_t abs_value_sheet(std::int16_t v) { return v < 0 ? w16(-v) : v; }

// ---------------------------------------------------------------------------
// [SECTION] record and day terms
// ---------------------------------------------------------------------------

namespace {

constexpr int kLastRecord = kMonthRecords - 1;

const sx_entry& rec(int i) { return month_records[i]; }
// Whether a record is an arrival ('P') or a departure ('O') is not stored in it but looked up
// through its code; a code of another kind is neither of the two.
char kind(int i) { return code_of(rec(i).code).kind; }
bool arrival(int i) { return kind(i) == 'P'; }
bool departure(int i) { return kind(i) == 'O'; }

// The record after i; after the last one an empty record (day 0, all 0).
sx_entry following(int i) {
    if (i + 1 > kLastRecord) {
        sx_entry e;
        e.error_mark = ' ';
        e.time_flag = e.code_flag = e.station_flag = ' ';
        e.shift = 0;
        return e;
    }
    return rec(i + 1);
}
bool first_of_day(int i) { return i == 0 || rec(i - 1).day != rec(i).day; }
// The day 0 of an unused record, or of the empty one after the block's end, differs from every
// used day, so the month's last record also counts as the last of its day.
bool last_of_day(int i) { return following(i).day != rec(i).day; }
int records_end() {
    // Used records stand at the front of the block; the first one with day 0 ends them, and a full
    // block ends at kMonthRecords.
    int n = 0;
    while (n < kMonthRecords && rec(n).day != 0) ++n;
    return n;
}
// is_holiday counts the days from 0, while get_day_of_week below takes the day of the month from
// 1. The weekday runs from 0 for Sunday to 6 for Saturday.
bool holiday(int day) { return is_holiday(w16(day - 1)) == 1; }
int weekday(int day) { return get_day_of_week(w16(day)); }

bool valid_worker(std::int16_t w) { return w >= 0 && w < kSumsWorkers; }
// No range test is made here: callers check valid_worker first, or are reached only through
// sheet_row_columns or print_worksheet, which do.
const settings_entry& settings_of(std::int16_t w) { return worker_settings[w]; }
bool single_shift(std::int16_t w) { return settings_of(w).shift_len2 == 0; }

std::int16_t& column(shift_columns& c, int k) {
    // A shift outside 1..3 gets this spare cell, zeroed at each request, so a caller can add to
    // the returned reference without testing the shift and the minutes simply fall away.
    static std::int16_t ignored;
    switch (k) {
    case 1: return c.c1;
    case 2: return c.c2;
    case 3: return c.c3;
    default: ignored = 0; return ignored;
    }
}

// The night window 22:00..06:00 of a single-shift worker, for record m
// without asking about its day.
void night_split(int m, int& d1, int& d3) {
    const sx_entry& r = rec(m);
    const int a = r.evaluated_time;
    // Times are minutes since midnight. The day's first record only moves minutes from d1 to d3,
    // so d1 may be negative until the day's last record adds the worked time. Arrival 300,
    // departure 840, worked 540: first d3 = 60 and d1 = -60, then d1 = 480.
    if (first_of_day(m)) {
        if (arrival(m) && a < 360) {
            d3 += 360 - a;
            d1 -= 360 - a;
        } else if (departure(m)) {
            // A day that opens with a departure continues a shift from the day before, so its time
            // from midnight, up to 06:00, is night. A departure at 390 moves 360 minutes.
            const int moved = a < 360 ? a : 360;
            d3 += moved;
            d1 -= moved;
        }
    }
    // Not an else of the test above: the single record of a day is both its first and its last and
    // needs both steps.
    if (last_of_day(m)) {
        if (departure(m)) {
            if (a <= 1320) {
                d1 += r.worked;
            } else {
                d3 += a - 1320;
                // Departure at 1380 with 540 worked gives 60 minutes to the night and 480 to the
                // first column.
                d1 += r.worked - (a - 1320);
            }
        } else if (arrival(m)) {
            if (a < 1320) {
                // The day ends with an arrival, so the shift runs over midnight and the 120
                // minutes from 22:00 are night. Arrival at 1200 with 240 worked gives 120 to each
                // column.
                d1 += r.worked - 120;
                d3 += 120;
            } else {
                d3 += 1440 - a;
            }
        }
    }
}

void add_night(shift_columns& c, int m) {
    int d1 = 0, d3 = 0;
    night_split(m, d1, d3);
    c.c1 = w16(c.c1 + d1);
    c.c3 = w16(c.c3 + d3);
}

}  // namespace

void split_night_minutes(std::int16_t m, std::int16_t wd, std::int16_t& d1, std::int16_t& d3) {
    // The results are cleared before any return, so a record outside the block, on a holiday or on
    // another weekday gives 0 and 0.
    d1 = d3 = 0;
    if (m < 0 || m > kLastRecord) return;
    const int day = rec(m).day;
    if (holiday(day) || weekday(day) != wd) return;
    int a = 0, b = 0;
    night_split(m, a, b);
    d1 = w16(a);
    d3 = w16(b);
}

// ---------------------------------------------------------------------------
// [SECTION] shift columns of the summary rows
// ---------------------------------------------------------------------------

namespace {

// The split of an arrival's pair into the columns by the fixed shift starts
// of a multi-shift worker.
void add_shift_window(shift_columns& c, int i, const settings_entry& s) {
    const sx_entry& r = rec(i);
    // A split record already carries its own shift, so its worked time goes there whole and the
    // clock is not consulted.
    if (r.split_mark == 'D') {
        column(c, r.shift) = w16(column(c, r.shift) + r.worked);
        return;
    }
    const int a = r.evaluated_time;
    // The record after an arrival is taken as its departure, which is why callers pass arrivals
    // only.
    const int d = following(i).evaluated_time;
    const int s1 = s.start_fixed1, s2 = s.start_fixed2, s3 = s.start_fixed3;
    const int l1 = s.shift_len1, l2 = s.shift_len2;
    // The window the arrival falls in: 0 before the first shift, which counts as night, then 1 to
    // 3. A shift's start minute belongs to that shift.
    int state = 0;
    if (a < s1) state = 0;
    if (s1 <= a && a < s2) state = 1;
    if (s2 <= a && a < s3) state = 2;
    if (a >= s3) state = 3;
    int c1 = 0, c2 = 0, c3 = 0;
    if (following(i).day == r.day) {
        switch (state) {
        case 0:
            // A window crossed whole adds its shift length from the settings, not the distance
            // between the starts. With starts 360, 840, 1320 and length 480, arrival 330 and
            // departure 900 give 30 to the third column, 480 to the first and 60 to the second,
            // 570 in all.
            if (d <= s1) c3 += d - a;
            else if (d <= s2) c3 += s1 - a, c1 += d - s1;
            else if (d <= s3) c3 += s1 - a, c1 += l1, c2 += d - s2;
            else c3 += s1 - a, c1 += l1, c2 += l2, c3 += d - s3;
            break;
        case 1:
            if (s1 < d && d <= s2) c1 += d - a;
            else if (s2 < d && d <= s3) c1 += s2 - a, c2 += d - s2;
            else if (d > s3) c1 += s2 - a, c2 += l2, c3 += d - s3;
            break;
        case 2:
            if (d <= s3) c2 += d - a;
            else c2 += s3 - a, c3 += d - s3;
            break;
        default: c3 += d - a; break;
        }
    } else {
        // A pair over midnight is split in two: first arrival to midnight, then midnight to
        // departure. The fixed 120, 360 and 480 minutes fit shifts starting at 06:00, 14:00 and
        // 22:00. Arrival 1300 and departure 370 give 20 to the second column, 120 + 360 to the
        // third and 10 to the first, 510 in all.
        switch (state) {
        case 0: c3 += s1 - a, c1 += l1, c2 += l2, c3 += 120; break;
        case 1: c1 += s2 - a, c2 += l2, c3 += 120; break;
        case 2: c2 += s3 - a, c3 += 120; break;
        default: c3 += 1440 - a; break;
        }
        if (d <= s1) c3 += d;
        else if (d <= s2) c3 += 360, c1 += d - s1;
        else if (d <= s3) c3 += 360, c1 += 480, c2 += d - s2;
    }
    c.c1 = w16(c.c1 + c1);
    c.c2 = w16(c.c2 + c2);
    c.c3 = w16(c.c3 + c3);
}

bool workday(int day) {
    const int wd = weekday(day);
    return !holiday(day) && wd >= 1 && wd <= 5;
}

// Rows 0, 2 and 3: worked minutes of the days of the given weekdays.
shift_columns day_kind_columns(std::int16_t w, int wd_first, int wd_last) {
    shift_columns c;
    const settings_entry& s = settings_of(w);
    // The value 'K' leaves all three rows made here at zero, the working-day row included.
    if (s.allow_weekend == 'K') return c;
    const int end = records_end();
    for (int i = 0; i < end; ++i) {
        const int day = rec(i).day;
        const int wd = weekday(day);
        // Holidays have rows of their own; without this test a holiday on a Saturday would be
        // counted in two rows.
        if (holiday(day) || wd < wd_first || wd > wd_last) continue;
        if (!single_shift(w)) {
            // Only the arrival is passed on, because add_shift_window reads the departure itself;
            // passing both would count the pair twice.
            if (arrival(i)) add_shift_window(c, i, s);
        } else if (wd_first != wd_last) {
            // Working days: the split records of a shift split keep their shift.
            if (!first_of_day(i) && !last_of_day(i)) continue;
            // The whole worked time goes to the record's shift instead of through the night split,
            // and only from the arrival, so the departure of a split pair adds nothing.
            if (rec(i).split_mark == 'D') {
                if (arrival(i)) column(c, rec(i).shift) = w16(column(c, rec(i).shift) + rec(i).worked);
            } else {
                add_night(c, i);
            }
        } else {
            add_night(c, i);
        }
    }
    return c;
}

// Multi-shift minutes go by the shift stored in the record, not by the clock windows that the
// weekday rows use. The weekday plays no part, so a holiday on a Sunday is counted here and not
// among the Sundays.
shift_columns holiday_columns(std::int16_t w) {
    shift_columns c;
    const int end = records_end();
    for (int i = 0; i < end; ++i) {
        if (!holiday(rec(i).day)) continue;
        if (!single_shift(w)) {
            if (arrival(i)) column(c, rec(i).shift) = w16(column(c, rec(i).shift) + rec(i).worked);
        } else {
            add_night(c, i);
        }
    }
    return c;
}

// Attendance code 2 on the record after a holiday's shift: the holiday was
// not credited.
constexpr int kNotCreditedCode = 2;

shift_columns credited_holiday_columns(std::int16_t w) {
    shift_columns c;
    const settings_entry& s = settings_of(w);
    // Indexed by shift number; place 0 is only a filler, and the range test below keeps other
    // shifts from reading outside the array.
    const int lengths[4] = {0, s.shift_len1, s.shift_len2, s.shift_len3};
    const int end = records_end();
    for (int i = 0; i < end; ++i) {
        const sx_entry& r = rec(i);
        if (!holiday(r.day) || following(i).code == kNotCreditedCode) continue;
        if (!single_shift(w)) {
            // What is credited is the part of the shift that was not worked: length 480 with 300
            // worked gives 180, and with nothing worked the full 480. Work beyond the length makes
            // the credit negative.
            if (arrival(i) && r.shift >= 1 && r.shift <= 3)
                column(c, r.shift) = w16(column(c, r.shift) + lengths[r.shift] - r.worked);
        } else if (last_of_day(i)) {
            // For a single shift the worked time is taken from the day's last record alone, so
            // each holiday with records is credited once.
            c.c1 = w16(c.c1 + s.shift_len1 - r.worked);
        }
    }
    return c;
}

shift_columns overtime_columns(std::int16_t w) {
    shift_columns c;
    const settings_entry& s = settings_of(w);
    const int starts[4] = {0, s.start_fixed1, s.start_fixed2, s.start_fixed3};
    const int ends[4] = {0, s.end_fixed1, s.end_fixed2, s.end_fixed3};
    const int end = records_end();
    for (int i = 0; i < end; ++i) {
        const sx_entry& r = rec(i);
        if (!workday(r.day)) continue;
        if (!single_shift(w)) {
            if (!arrival(i) || r.worked <= 0 || r.shift < 1 || r.shift > 3) continue;
            const int a = r.evaluated_time, d = following(i).evaluated_time;
            // Time before the shift's fixed start and time after its fixed end are added
            // separately. For a shift from 360 to 840, arrival 330 and departure 870 give 30 + 30
            // = 60.
            if (a < starts[r.shift]) column(c, r.shift) = w16(column(c, r.shift) + starts[r.shift] - a);
            if (d > ends[r.shift]) column(c, r.shift) = w16(column(c, r.shift) + d - ends[r.shift]);
        } else if (last_of_day(i) && r.balance > 0) {
            c.c1 = w16(c.c1 + r.balance);
        }
    }
    return c;
}

}  // namespace

// Row numbers match those of summary_row. Row 1 and rows above 6 have no shift columns and give
// zeros, as does a list position outside the tables; the helpers rely on that test when they index
// the settings.
shift_columns sheet_row_columns(int row, std::int16_t w) {
    if (!valid_worker(w)) return {};
    switch (row) {
    case 0: return day_kind_columns(w, 1, 5);
    case 2: return day_kind_columns(w, 6, 6);
    case 3: return day_kind_columns(w, 0, 0);
    case 4: return holiday_columns(w);
    case 5: return credited_holiday_columns(w);
    case 6: return overtime_columns(w);
    default: return {};
    }
}

std::int16_t sheet_working_days() {
    const int days = get_days_in_month(w16(selected_year()), w16(selected_month()));
    int n = 0;
    for (int d = 1; d <= days; ++d) {
        const int wd = weekday(d);
        if (!holiday(d) && wd != 0 && wd != 6) ++n;
    }
    return w16(n);
}

// ---------------------------------------------------------------------------
// [SECTION] summary rows
// ---------------------------------------------------------------------------

namespace {

// Each row sends through its own Out, so a failure reaches print_summary only as this -1. The
// other values all mean success, including the 0 of the Absence_Z row.
std::int16_t row_result(const Out& out, std::int16_t ok_value = 1) { return out.ok ? ok_value : -1; }

// Label and the three shift columns; returns their total.
std::int16_t print_columns(Out& out, const char* label, const shift_columns& c, bool last_with_equals) {
    // The total is returned even when sending failed; the caller learns of the failure from out.
    out << label << sheet_duration(c.c1, 3) << "  +" << sheet_duration(c.c2, 3) << "  +" << sheet_duration(c.c3, 3);
    if (last_with_equals) out << "  =";
    return w16(c.c1 + c.c2 + c.c3);
}

}  // namespace

std::int16_t print_row_workdays(std::int16_t w) {
    Out out;
    const std::int16_t total = print_columns(out, "Prac.dny: ", sheet_row_columns(0, w), false);
    out << "  =  " << sheet_duration(total, 3) << "   ";
    return row_result(out);
}

std::int16_t print_row_absence_z(std::int16_t w) {
    int sum = 0;
    for (int i = 0; i < kCodeCount; ++i) {
        const code_entry& e = code_table_copy[i];
        // Entry 1 counts days of code 2, not minutes: it has no place in a
        // sum of minutes (its days stand in the ABSENCE_Z column).
        if (i == 1) continue;
        if (e.excuse_class == 'Z' && e.kind == 'O' && e.abbrev[0] != 0) sum += code_sums[i];
    }
    Out out;
    out << "Absence_Z:                          = " << sheet_duration(w16(sum), 4);
    return row_result(out, 0);
}

std::int16_t print_row_saturdays(std::int16_t w) {
    Out out;
    const std::int16_t total = print_columns(out, "Soboty:   ", sheet_row_columns(2, w), true);
    // An assignment, not an addition: it clears what the previous sheet left. The Sunday row then
    // adds its own total.
    sheet_weekend_total = total;
    out << "  " << sheet_duration(total, 3);
    return row_result(out);
}

std::int16_t print_row_sundays(std::int16_t w) {
    Out out;
    const std::int16_t total = print_columns(out, "Nedele:   ", sheet_row_columns(3, w), true);
    sheet_weekend_total = w16(sheet_weekend_total + total);
    out << "  " << sheet_duration(total, 3);
    return row_result(out);
}

std::int16_t print_row_holidays_o(std::int16_t w) {
    Out out;
    const std::int16_t total = print_columns(out, "Svatky_O: ", sheet_row_columns(4, w), true);
    // The holiday total enters only the printed sum and is not stored, so the overtime row later
    // subtracts just Saturdays and Sundays.
    out << "  " << sheet_duration(total, 3) << "  " << "So+Ne+Sv_O :" << sheet_duration(w16(sheet_weekend_total + total), 3);
    return row_result(out);
}

std::int16_t print_row_holidays_z(std::int16_t w) {
    Out out;
    const std::int16_t total = print_columns(out, "Svatky_Z: ", sheet_row_columns(5, w), true);
    out << "  " << sheet_duration(total, 3) << "  ";
    return row_result(out);
}

std::int16_t print_row_overtime(std::int16_t w) {
    Out out;
    // The balance at the end of this row is the day table's total less the weekend minutes: 600
    // with 240 on Saturdays and 120 on Sundays leaves 240, printed as 4:00.
    const std::int16_t total = print_columns(out, "Prescas:  ", sheet_row_columns(6, w), true);
    out << "  " << sheet_duration(total, 3) << "  " << "Saldo Po-Pa:"
        << sheet_duration(w16(sheet_balance_total - sheet_weekend_total), 3);
    return row_result(out);
}

std::int16_t print_row_summary_title(std::int16_t) {
    Out out;
    out << "    SOUHRN";
    return row_result(out);
}

std::int16_t print_row_working_days(std::int16_t) {
    Out out;
    out << "Prac.fond:" << format("%3ld dnu  ", sheet_working_days());
    return row_result(out);
}

std::int16_t print_fund_and_holidays(std::int16_t w) {
    const std::int16_t fund = valid_worker(w) ? settings_of(w).month_fund : 0;
    const std::int16_t l1 = valid_worker(w) ? settings_of(w).shift_len1 : 0;
    Out out;
    // Holidays are those that got a line in the day table, each valued at the first shift's
    // length: 2 lines of 480 minutes print as 16:00. A holiday without records is not among them.
    out << sheet_duration(fund, 4) << "  " << " Svatky:  " << format("%2ld dnu ", sheet_holiday_lines)
        << sheet_duration(w16(sheet_holiday_lines * l1), 4) << "  ";
    return row_result(out);
}

std::int16_t print_row_worked_excused(std::int16_t w) {
    const sums_entry s = valid_worker(w) ? worker_sums[w] : sums_entry{};
    Out out;
    out << "Odprac. + OML    : " << sheet_duration(w16(s.worked + s.excused), 4) << "  "
        << format(" OD=%2ld", s.worked_days);
    return row_result(out);
}

std::int16_t print_row_carry_in(std::int16_t w) {
    const std::int16_t carried = valid_worker(w) ? worker_sums[w].carried_balance : 0;
    Out out;
    out << "Prevod z min.mes.: " << sheet_duration(carried, 4);
    return row_result(out);
}

std::int16_t print_row_carry_out(std::int16_t) {
    Out out;
    // This is the sum of the balances printed in the day table, so that table has to be printed
    // before this row.
    out << "Prevod do dal.mes: " << sheet_duration(sheet_balance_total, 4);
    return row_result(out);
}

std::int16_t print_row_balance_correction(std::int16_t) {
    Out out;
    out << "Korekce salda    : " << std::string(9, ' ');
    return row_result(out);
}

// ---------------------------------------------------------------------------
// [SECTION] the sheet
// ---------------------------------------------------------------------------

namespace {

const char* const kMonthNames[12] = {"Leden", "Unor",  "Brezen", "Duben",    "Kveten",  "Cerven",
                                     "Cervenec", "Srpen", "Zari", "Rijen", "Listopad", "Prosinec"};

template <std::size_t N>
std::string text_of(const char (&field)[N]) {
    // The scan stops at the array's end, so a field filled without a terminator is still read
    // within its bounds.
    std::size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::string(field, n);
}

void print_header(Out& out, std::int16_t w) {
    const worker_entry& worker = worker_table[w];
    const int month = selected_month();
    out << "Pracovni list zamestnance";
    out.line_end();
    // A month outside 1..12 prints an empty name instead of indexing past the table.
    out << format("Rok:    %4ld          ", selected_year()) << "Mesic:  "
        << (month >= 1 && month <= 12 ? kMonthNames[month - 1] : "");
    out.line_end();
    out.rule('-');
    out << "Osoba:    " << text_of(worker.first_name) << "   " << text_of(worker.surname)
        << "        Osobni cislo:  " << format("%8ld", worker.personal_number);
    out.line_end();
    const std::string centre_name =
        (current_centre >= 1 && current_centre <= kCentreCount) ? text_of(centre_table[current_centre - 1].name) : "";
    out << std::string(49, ' ') << format("Stredisko: %3ld - ", current_centre) << centre_name;
    out.line_end();
    out.rule('-');
}

// The first 8 characters of a day line.
std::string day_label(int day, bool& weekend) {
    static const char* const labels[7] = {"%2d Ne-S-", "%2d Po S ", "%2d Ut S ", "%2d St S ",
                                          "%2d Ct S ", "%2d Pa S ", "%2d So-S-"};
    const int wd = weekday(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, wd >= 0 && wd <= 6 ? labels[wd] : "%2d -- S ", day);
    if (wd == 0 || wd == 6) weekend = true;
    // Position 6 of the label holds the holiday's 'S', blanked on other days: Sunday the 5th reads
    // " 5 Ne- -", or " 5 Ne-S-" when it is a holiday. The count goes up with each call, so the
    // label must be made once per line.
    if (holiday(day)) ++sheet_holiday_lines;
    else buf[6] = ' ';
    return buf;
}

std::string cell(const sx_entry& r) {
    char time[16];
    // The stored hour and minute whole, as typed (the record editor takes
    // them without a range test): the sheet shows what the record holds, and
    // a wider value widens its cell as the format gives it.
    std::snprintf(time, sizeof time, "%2d:%02d", r.hour, r.minute);
    std::string text = time;
    text += r.time_flag != 'N' ? '*' : ' ';
    const std::string abbrev = text_of(code_of(r.code).abbrev).substr(0, 5);
    // With a two-digit hour a cell takes at most 15 characters: time 5, mark 1, abbreviation 5,
    // mark 1 and three blanks. A shorter abbreviation makes a shorter cell, without padding.
    text += abbrev;
    // The code mark takes the place behind a full abbreviation only.
    if (abbrev.size() == 5) text += r.code_flag != 'N' ? '*' : ' ';
    text += "   ";
    return text;
}

// A day-line value at its column: non-zero 8 characters, -59..-1 six, zero
// a bare colon.
std::string line_value(std::int16_t v) {
    if (v == 0) return "   :    ";
    if (v < 0 && v > -60) return sheet_duration(v, 3);
    return sheet_duration(v, 3) + "  ";
}

bool ends_line(int i, bool single) {
    // With several shifts a change of day does not close the line; it stays open until a record
    // that is_day_edge_departure accepts.
    if (single) return last_of_day(i) && (arrival(i) || departure(i));
    return is_day_edge_departure(w16(i)) == 1;
}

void print_day_table(Out& out, std::int16_t w) {
    out << "Den            Pruchody" << std::string(76, ' ') << " Odprac.  Oml.abs. Saldo";
    out.line_end();
    out.rule('-');
    output_column = 0;
    // day_label counts the holidays from here on; without the reset the previous worker's would be
    // carried into this sheet.
    sheet_holiday_lines = 0;
    std::int16_t total_worked = 0, total_excused = 0, total_balance = 0;
    bool open = false, weekend = false;
    int cells = 0;
    char mark = ' ';
    const bool single = single_shift(w);
    for (int i = 0; i < kMonthRecords && out.ok; ++i) {
        const sx_entry& r = rec(i);
        if (r.day == 0) break;
        if (!open) mark = ' ';
        // The first non-blank error mark of the line is kept and printed after the balance; later
        // marks do not replace it.
        if (mark == ' ') mark = r.error_mark;
        if (open) {
            // Records beyond the sixth get no cell, yet they still take part in finding the end of
            // the line and its values.
            if (cells < 6) {
                out << cell(r);
                ++cells;
            }
        } else {
            out << day_label(r.day, weekend) << cell(r);
            open = true;
            cells = 1;
        }
        if (ends_line(i, single)) {
            // Six full cells of 15 after the 8 characters of the label end at 98, so the two of
            // ">>" reach column 100, where the values begin. It also appears when the line has
            // exactly six records.
            if (cells >= 6) out << ">>";
            out.pad_to(100, weekend && cells < 6 ? '-' : ' ');
            // The values come from the closing record alone, and the totals below add up just
            // these.
            out << line_value(r.worked);
            out.pad_to(108);
            out << line_value(r.excused);
            out.pad_to(116);
            out << line_value(r.balance) << mark;
            out.line_end();
            total_worked = w16(total_worked + r.worked);
            total_excused = w16(total_excused + r.excused);
            total_balance = w16(total_balance + r.balance);
            open = false;
            cells = 0;
            weekend = false;
        }
    }
    // A day that no record ends (a forgotten departure on the last day) has
    // no values; its line still ends before the rule, which stands alone.
    if (open) out.line_end();
    out.rule('=');
    sheet_balance_total = total_balance;
    // The balance total begins one column earlier than the balances above it, at 115, but is one
    // character wider, so both end at 122.
    out << std::string(100, ' ') << sheet_duration(total_worked, 3) << "  " << sheet_duration(total_excused, 3) << " "
        << sheet_duration(total_balance, 4);
    out.line_end();
}

// The next entry after `from` that a summary column shows; -1 when none is left.
int next_absence(int from, bool excused_column) {
    for (int i = from; i < kCodeCount; ++i) {
        const code_entry& e = code_table_copy[i];
        // Codes that are not departures or have nothing summed this month get no place, so the
        // columns hold only absences that occurred.
        if (e.kind != 'O' || code_sums[i] == 0) continue;
        if (excused_column) {
            if (e.excuse_class == 'Z') return i;
        } else if (e.excuse_class != 'Z' && e.abbrev[0] != 0 && i != 15) {
            return i;
        }
    }
    return -1;
}

// Entry 1 (code 2) counts whole days.
std::string absence_text(int i) {
    std::string text = text_of(code_table_copy[i].abbrev) + ":  ";
    if (i == 1) return text + format("%3ld dnu   ", code_sums[i]);
    return text + sheet_duration(code_sums[i], 3) + "   ";
}

std::int16_t summary_row(int n, std::int16_t w) {
    switch (n) {
    case 0: return print_row_workdays(w);
    case 1: return print_row_absence_z(w);
    case 2: return print_row_saturdays(w);
    case 3: return print_row_sundays(w);
    case 4: return print_row_holidays_o(w);
    case 5: return print_row_holidays_z(w);
    case 6: return print_row_overtime(w);
    case 7: return print_row_summary_title(w);
    case 8:
        // Row 8 is made of two parts on one line, so the first has to be tested before the second
        // is sent.
        if (print_row_working_days(w) == -1) return -1;
        return print_fund_and_holidays(w);
    case 9: return print_row_worked_excused(w);
    case 10: return print_row_carry_in(w);
    case 11: return print_row_carry_out(w);
    case 12: return print_row_balance_correction(w);
    // Rows past 12 exist only for a long absence list; their right side stays empty.
    default: return 1;
    }
}

void print_summary(Out& out, std::int16_t w) {
    out << std::string(69, ' ') << " 1.smena  2.smena  3.smena";
    out.line_end();
    out.rule('=');
    out << "ABSENCE_Z                  ABSENCE_S-                            ODPRACOVANE A ZAPOCITANE HODINY              SOUCTY";
    out.line_end();
    // Three independent lists share each line: excused absences from column 0, the other absences
    // from column 27 and the fixed rows from column 60.
    int next_z = 0, next_s = 0;  // where each column's search goes on; kCodeCount once it is used up
    for (int n = 0; out.ok; ++n) {
        output_column = 0;
        bool shown = false;
        const int z = next_z < kCodeCount ? next_absence(next_z, true) : -1;
        if (z >= 0) {
            out << absence_text(z);
            out.pad_to(20);
            next_z = z + 1;
            shown = true;
        } else {
            next_z = kCodeCount;
        }
        out.pad_to(27);
        const int s = next_s < kCodeCount ? next_absence(next_s, false) : -1;
        if (s >= 0) {
            out << absence_text(s);
            next_s = s + 1;
            shown = true;
        } else {
            next_s = kCodeCount;
        }
        out.pad_to(60);
        // Without this return a failure in the absence columns would not stop the row, because the
        // row's own Out starts with ok set and would send again.
        if (!out.ok) return;
        if (summary_row(n, w) == -1) {
            out.ok = false;
            return;
        }
        out.line_end();
        // At least the 13 fixed rows are printed, and then the list goes on until a row shows no
        // absence. With 15 in the longer column, rows 0 to 14 show them and row 15, without any,
        // is the last.
        if (n >= 12 && !shown) break;
    }
    out.rule('-');
    out.line_end();
    out.line_end();
    out << std::string(10, ' ') << std::string(30, '.') << std::string(40, ' ') << std::string(30, '.');
    out.line_end();
    out << std::string(15, ' ') << "Podpis zamestnance";
    out.pad_to(85);
    out << "Podpis vedouciho";
    out.line_end();
    out.rule('=');
}

// Only 'A' is a yes; any other stored value, blank included, prints as no.
const char* yes_no(char value, const char* yes, const char* no) { return value == 'A' ? yes : no; }

void print_settings(Out& out, std::int16_t w) {
    const settings_entry& s = settings_of(w);
    // As wide as the filled cells, 16 characters, so the 'I' separators of the four lines stay
    // under one another.
    const std::string blank_cell = "              I ";
    out << "Dlz.1.sm: " << clock_time(s.shift_len1) << " I " << " 2.sm: " << clock_time(s.shift_len2) << " I "
        << " 3.sm: " << clock_time(s.shift_len3) << " I " << " Fpd. " << sheet_duration(s.month_fund, 3) << "  I "
        << blank_cell << blank_cell
        << (s.set_kind == 'G' ? " Set   -GLOBALI " : s.set_kind == 'R' ? " Set   -RUCNI I " : " Set   -NAHOD.I ");
    out.line_end();
    out << "Zac.      " << clock_time(s.start_fixed1) << " I " << "       " << clock_time(s.start_fixed2) << " I "
        << "       " << clock_time(s.start_fixed3) << " I " << yes_no(s.start_now, " Zac.  IHNED  I ", " Zac.  NE     I ")
        << format(" Krok: %2ld min I ", s.start_step)
        << yes_no(s.arrival_overtime, " Nadcas:  ANO I ", " Nadcas:  NE  I ")
        << yes_no(s.shift_work, " Smeny - ANO  I ", " Smeny - NE   I ");
    out.line_end();
    out << "Poh.      " << clock_time(s.start_flex1) << " I " << "       " << clock_time(s.start_flex2) << " I "
        << "       " << clock_time(s.start_flex3) << " I " << blank_cell << blank_cell << blank_cell
        << yes_no(s.allow_weekend, " So,Ne - ANO  I ", " So,Ne - NE   I ");
    out.line_end();
    out << "Kon.      " << clock_time(s.end_fixed1) << " I " << "       " << clock_time(s.end_fixed2) << " I "
        << "       " << clock_time(s.end_fixed3) << " I " << yes_no(s.end_now, " Kon.  IHNED  I ", " Kon.  NE     I ")
        << format(" Krok: %2ld min I ", s.end_step)
        << yes_no(s.departure_overtime, " Nadcas:  ANO I ", " Nadcas:  NE  I ")
        << yes_no(s.zero_balance, " NulSal- ANO  I ", " NulSal- NE   I ");
    out.line_end();
}

// The whole job file is dropped, including sheets of earlier workers already written to it. fd is
// then -1, so another call of print_worksheet would start a new file; a run has to stop here.
std::int16_t sheet_failed() {
    discard_output();
    if (output_control.file_name[0] != 0) close_output_job_file(false);
    output_control.fd = -1;
    return -1;
}

}  // namespace

namespace {
int g_run_depth = 0;
bool g_run_read_centres = false;
}  // namespace

WorksheetRun::WorksheetRun() {
    // Runs may be nested: only the outermost one clears the flag, so an inner run does not cause
    // another read of the centre file.
    if (g_run_depth++ == 0) g_run_read_centres = false;
}
WorksheetRun::~WorksheetRun() { --g_run_depth; }

// month_records and code_sums must already hold this worker's month, and worker_table,
// worker_settings and worker_sums his entries at w; nothing here loads them.
std::int16_t print_worksheet(std::int16_t w) {
    // A list position outside the tables has no sheet.
    if (!valid_worker(w)) return -1;
    // Inside a WorksheetRun the centre file is read for the first sheet only; outside one it is
    // read for every sheet.
    if (g_run_depth == 0 || !g_run_read_centres) (void)read_stredis_file();
    g_run_read_centres = true;
    // The first sheet creates the file and later ones find fd set and write on after it. A
    // successful sheet leaves it open, so the caller closes it once the run is complete.
    if (output_control.file_name[0] != 0 && output_control.fd == -1) {
        if (open_output_job_file() != 1) {
            output_control.fd = -1;
            return -1;
        }
    }
    const bool landscape = output_control.landscape == 1;
    // Landscape gives two pages, each with the header: the day table with a form feed, then the
    // summary and settings. The second pass uses the totals that the first one's day table left
    // behind.
    for (int pass = 0; pass < (landscape ? 2 : 1); ++pass) {
        Out out;
        print_header(out, w);
        if (pass == 0) {
            print_day_table(out, w);
            if (landscape) out << '\f';
        }
        if (pass == 0 ? !landscape : true) {
            print_summary(out, w);
            print_settings(out, w);
        }
        if (!out.ok) return sheet_failed();
    }
    // The sheet is whole in the file or on paper before the run goes on.
    if (flush_output() != 0) return sheet_failed();
    return 1;
}
