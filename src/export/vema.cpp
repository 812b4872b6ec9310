/*
 * Turns one worker's evaluated month into payroll text and stores it as a hidden file that the
 * centre join picks up later. The save routine asks for the whole text first; the text is built by
 * passes over the month records, which hand day spans and totals to the line writers, and these
 * append to one string. The month records carry no worker index, so they must already hold the
 * month of the worker whose position is passed, and the selected month must match them. Positions
 * are checked where the text is built and where it is saved; the line writers index the tables
 * directly.
 */
#include "export/vema.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// Bounds the position by the size of the sums table, so a negative or too large position is
// refused before any table is indexed.
bool valid_position(int w) { return w >= 0 && w < kSumsWorkers; }

std::string two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

int year_two_digits() { return selected_year() % 100; }

// DDMM, DDMMYY and MMYY of the selected month.
std::string day_month(int day) { return two(day) + two(selected_month()); }
std::string day_month_year(int day) { return day_month(day) + two(year_two_digits()); }
std::string month_year() { return two(selected_month()) + two(year_two_digits()); }

std::string personal_number(std::int16_t w) { return std::to_string(worker_table[w].personal_number); }
// Written without padding, unlike in the file name: centre 3 is "3" in a line but "03" in the
// name.
std::string centre_of(std::int16_t w) { return std::to_string(static_cast<int>(worker_table[w].centre)); }

// Text without a blank is returned whole, and text that begins with a blank gives an empty string.
std::string up_to_blank(const std::string& s) {
    const std::size_t blank = s.find(' ');
    return blank == std::string::npos ? s : s.substr(0, blank);
}

// The tail shared by every line: the name, the centre and the line end.
std::string tail(std::int16_t w) { return vema_worker_name(w) + "," + centre_of(w) + kCrLf; }

// A span from day 3 to 5 of December with 480 minutes starts with the personal number and
// ",0,0312,0512,100,8.00,". The empty fields count as columns, so the commas must stay.
void f64_line(std::string& out, std::int16_t w, const char* kind, int first_day, int last_day, int minutes) {
    out += personal_number(w) + ",0," + day_month(first_day) + "," + day_month(last_day) + "," + kind + "," +
           vema_hours_minutes(minutes) + ",0,0,0,0,,0," + tail(w);
}

// Shares its section with the lines of write_vema_f60_line_4: the third field is 3 here and 4
// there. It carries the month as MMYY instead of two days.
void f60_total(std::string& out, std::int16_t w, const char* kind, int minutes) {
    out += personal_number(w) + ",0,3," + kind + "," + month_year() + ",0,," + vema_hours_minutes(minutes) +
           ",,,,," + tail(w);
}

// The second line end makes the empty line that the centre join skips along with the head.
void head(std::string& out, const char* name) {
    out += name;
    out += "\r\n\r\n";
}

// ---- the scans over the worker's 620 records ----

bool is_arrival_record(int i) { return code_of(month_records[i].code).kind == 'P'; }
// The code of the record after i; the last record is followed by no code.
int following_code(int i) { return i + 1 < kMonthRecords ? month_records[i + 1].code : -1; }

// Only last_day changes while a run is open; minutes and shift stay those of its first day.
struct Run {
    bool open = false;
    int first_day = 0;
    int last_day = 0;
    int minutes = 0;
    int shift = 0;
};

// One pass over the records for the runs of one code. With short_only (code
// 11, absences of less than an hour) a day of 60 minutes or more, or a
// negative value, closes the open run and opens none.
template <typename Write>
void scan_runs(int code, bool short_only, Write write) {
    // Worked minutes 480, 0, 0, 480 on days 3 to 6 give two runs: days 3 to 5 with 480 minutes,
    // and day 6 with 480.
    Run run;
    auto flush = [&] {
        if (run.open) write(run);
        run = Run{};
    };
    for (int i = 0; i < kMonthRecords; ++i) {
        // Records of other kinds neither extend nor close a run, so a gap in the days does not end
        // it: arrivals on days 5 and 8, the second with 0 minutes, give one run from 5 to 8.
        if (!is_arrival_record(i)) continue;
        const sx_entry& r = month_records[i];
        if (following_code(i) != code) {
            flush();
        } else if (r.worked != 0) {
            // The open run must be written before the new one overwrites it.
            flush();
            if (!short_only || (r.worked >= 1 && r.worked <= 59)) run = Run{true, r.day, r.day, r.worked, r.shift};
        } else if (run.open) {
            run.last_day = r.day;
        } else {
            run = Run{true, r.day, r.day, 0, r.shift};
        }
    }
    // A run that lasts to the final arrival has no later record to close it and would be lost
    // without this call.
    flush();
}

// Excused minutes of the arrivals followed by the code, summed exactly (the
// text file has no 16-bit limit).
int excused_total(int code, bool absolute) {
    int sum = 0;
    for (int i = 0; i < kMonthRecords; ++i) {
        if (!is_arrival_record(i) || following_code(i) != code) continue;
        const int v = month_records[i].excused;
        // The sign is dropped record by record, not from the sum: -30 and 20 give 50 with absolute
        // set and -10 without.
        sum += absolute ? std::abs(v) : v;
    }
    return sum;
}

// Whole minutes, rounded down: a shift of 455 gives 227. A shift number other than 1 to 3 counts
// as 480 minutes, hence 240.
int half_shift(std::int16_t w, int shift) {
    const settings_entry& s = worker_settings[w];
    switch (shift) {
        case 1: return s.shift_len1 / 2;
        case 2: return s.shift_len2 / 2;
        case 3: return s.shift_len3 / 2;
        default: return 240;
    }
}

// The empty result is passed on, because adding the subdirectory to it would name a directory at
// the root of the drive.
std::string vema_directory() {
    const std::string dir = month_directory();
    return dir.empty() ? dir : dir + "\\vema";
}

}  // namespace

// ---- field forms ----

std::string vema_hours_minutes(int minutes) {
    const long m = minutes;
    // The sign is written separately because -30 / 60 is 0 and would lose it.
    const long a = m < 0 ? -m : m;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%ld.%02ld", m < 0 ? "-" : "", a / 60, a % 60);
    return buf;
}

std::string vema_worker_name(std::int16_t w) {
    const worker_entry& e = worker_table[w];
    return "\"" + up_to_blank(worker_surname(e)) + " " + up_to_blank(worker_first_name(e)) + "\"";
}

// ---- line writers ----

void write_vema_f64_line_100(std::string& out, std::int16_t w, int first_day, int last_day, int minutes) {
    f64_line(out, w, "100", first_day, last_day, minutes);
}

void write_vema_f64_line_108(std::string& out, std::int16_t w, int first_day, int last_day, int minutes) {
    f64_line(out, w, "108", first_day, last_day, minutes);
}

void write_vema_f60_line_4(std::string& out, std::int16_t w, int first_day, int last_day, int minutes, int shift) {
    // Exactly half a shift still gives "0": with a shift of 450 minutes, 225 gives "0" and 226
    // gives "1".
    const char* half = minutes > half_shift(w, shift) ? "1" : "0";
    out += personal_number(w) + ",0,4," + day_month(first_day) + "," + day_month(last_day) + "," + half + ",0,,,,," +
           tail(w);
}

void write_vema_f60_total_71(std::string& out, std::int16_t w, int minutes) { f60_total(out, w, "71", minutes); }
void write_vema_f60_total_46(std::string& out, std::int16_t w, int minutes) { f60_total(out, w, "46", minutes); }
void write_vema_f60_total_76(std::string& out, std::int16_t w, int minutes) { f60_total(out, w, "76", minutes); }
void write_vema_f60_total_77(std::string& out, std::int16_t w, int minutes) { f60_total(out, w, "77", minutes); }
void write_vema_f60_total_75(std::string& out, std::int16_t w, int minutes) { f60_total(out, w, "75", minutes); }

// The days carry the year here (DDMMYY), and the run's minutes are not written.
void write_vema_f13_line(std::string& out, std::int16_t w, int first_day, int last_day) {
    out += personal_number(w) + "," + day_month_year(first_day) + "," + day_month_year(last_day) + ",50,,,0,,,," +
           tail(w);
}

void write_vema_f50_section(std::string& out, std::int16_t w) {
    const int balance = worker_sums[w].balance;
    // Returning before the head leaves the whole section out, while the other three heads are
    // written even with no lines below them.
    if (balance <= 0) return;
    head(out, "*f50");
    out += personal_number(w) + ",0," + month_year() + ",3," + vema_hours_minutes(balance) + ",0.00,,,,,,,1,0.00,," +
           tail(w);
}

// ---- the file ----

std::string vema_worker_file_text(std::int16_t w) {
    std::string out;
    if (!valid_position(w)) return out;

    head(out, "*f64");
    scan_runs(2, false, [&](const Run& r) { write_vema_f64_line_100(out, w, r.first_day, r.last_day, r.minutes); });
    scan_runs(3, false, [&](const Run& r) { write_vema_f64_line_108(out, w, r.first_day, r.last_day, r.minutes); });

    head(out, "*f60");
    scan_runs(5, false,
              [&](const Run& r) { write_vema_f60_line_4(out, w, r.first_day, r.last_day, r.minutes, r.shift); });
    // Code 7 is summed with its signs, so opposite values can cancel to 0 and leave no line; the
    // totals below add absolute values and are 0 only when every value is.
    if (const int t = excused_total(7, false)) write_vema_f60_total_71(out, w, t);
    if (const int t = excused_total(8, true)) write_vema_f60_total_46(out, w, t);
    if (const int t = excused_total(12, true)) write_vema_f60_total_76(out, w, t);
    if (const int t = excused_total(6, true)) write_vema_f60_total_77(out, w, t);
    if (const int t = excused_total(13, true)) write_vema_f60_total_75(out, w, t);

    head(out, "*f13");
    scan_runs(11, true, [&](const Run& r) { write_vema_f13_line(out, w, r.first_day, r.last_day); });

    write_vema_f50_section(out, w);
    return out;
}

std::string vema_worker_file_path_of(int year, int month, int centre, int position) {
    // The centre must keep two digits, since the join matches them in its search pattern and reads
    // the position from the fifth character on.
    return month_directory_of(year, month) + "\\vema\\vm" + two_digits(centre) + std::to_string(position + 1) + ".dat";
}

std::string vema_worker_file_path(int position) {
    if (month_directory().empty()) return "";
    return vema_worker_file_path_of(selected_year(), selected_month(), current_centre, position);
}

void write_vema_worker_file(std::int16_t worker_index) {
    if (!valid_position(worker_index)) return;
    const std::string dir = month_directory();
    if (dir.empty() || !plat::directory_exists(dir)) return;
    // Fails when the directory is there already; the write below decides.
    if (!plat::directory_exists(vema_directory())) plat::make_directory(vema_directory());
    const std::string text = vema_worker_file_text(worker_index);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::string path = vema_worker_file_path(worker_index);
    // The file of an evaluation of the same month holds these bytes already:
    // writing them again would protect nothing.
    std::vector<std::uint8_t> now;
    const int attr = plat::file_attributes(path);
    // The sign is tested first because a negative result such as -1 has the hidden bit set too. A
    // file with the same bytes that is not hidden is still rewritten, which makes it hidden.
    if (attr >= 0 && (attr & plat::ATTR_HIDDEN) != 0 && plat::read_whole_file(path, now) && now == bytes) return;
    if (plat::replace_file(path, bytes, plat::ATTR_HIDDEN) == 1) return;
    // The file of an earlier evaluation would otherwise reach payroll as if
    // it were this month's; without it the centre file lacks the worker, as
    // the operator is told here.
    const plat::FileError why = plat::last_file_error();
    if (plat::file_exists(path)) plat::file_delete(path);
    plat::note_file_error(why);
    report_write_failure("CHYBA ZAPISU DO SOUBORU", path.substr(path.find("vema")), "write_vema_worker_file()");
}
