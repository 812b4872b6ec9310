// The DBF export file: header, field descriptors, one record per worker.
#include "export/dbf_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "export/dbf_config.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "ui/messages.h"
#include "ui/state.h"

namespace {

// The state of the one export job under way. begin_dbf_job clears both variables, write_dbf_record
// opens the file with the first worker and adds to them, and finish_dbf_file or abort_dbf_file
// ends the job. The figures of a record travel through dbf_fields[].value: the sum functions fill
// it and dbf_record_bytes then reads it in table order.
std::uint32_t g_records = 0;
std::vector<dbf_overflow> g_overflows;

// Field indexes of the fixed part of the table.
constexpr int kRok = 0, kMesic = 1, kEvc = 2, kMeno = 3, kPrijmeni = 4, kStr = 5;
// Each of these starts a run of six fields, an hours and a minutes field for each of shifts 1 to
// 3, which is why they lie 6 apart. They must match the order in which reset_dbf_fields lays out
// its shift groups.
constexpr int kWorkdays = 6, kSaturdays = 12, kSundays = 18, kHolidayWorked = 24, kHolidayCredited = 30,
              kOvertime = 36;
constexpr int kFundDays = 42, kFund = 43, kCredited = 45, kFromPrevious = 47, kToNext = 49;

// The width a field takes in the file. The descriptor can only carry one
// byte of it, so the records use the same byte: a damaged length in the
// configuration never makes the records disagree with their descriptors.
int field_width(const dbf_field& f) { return static_cast<std::uint8_t>(f.length & 0xFF); }

// Splits minutes over the hours field at index and the minutes field right after it; 125 gives 2
// and 5.
void set_hours_minutes(int index, long minutes) {
    // Integer division truncates toward zero: -90 gives -1 and -30.
    dbf_fields[index].value = static_cast<std::int16_t>(minutes / 60);
    // Both parts carry the sign, so for -30 the hours are a plain 0 and only the minutes field
    // shows that the value is negative.
    dbf_fields[index + 1].value = static_cast<std::int16_t>(minutes % 60);
}

// The box says what failed: the file could not be created, or a write into
// it failed once it was there; that the file is not there (no older one of
// its name stays either); and why, as far as the file layer knows.
void report_dbf_file_error(bool creating) {
    const plat::FileError why = plat::last_file_error();
    const char* hint = why == plat::FileError::denied ? "ZAPIS DO SOUBORU ODMITNUT."
                       : why == plat::FileError::no_space || why == plat::FileError::none ? "MALO MISTA NA DISKU."
                                                                                          : "STLACTE LIB. KLAVESU";
    report_error(creating ? "CHYBA VYTVORENI SOUBORU" : "CHYBA ZAPISU DO SOUBORU",
                 "SOUBOR " + output_job_name() + " NEBYL ZAPSAN.", hint, "PRINTDBF261");
}

// Drops the job's file after a failure, and with it an older file of the
// name, which would pass for this export.
std::int16_t fail_job(bool creating = false) {
    // The reason is taken before the close and put back after it, so the message box explains the
    // failure that ended the job, whatever closing the file does to the stored error.
    const plat::FileError why = plat::last_file_error();
    close_output_job_file(false);
    plat::note_file_error(why);
    report_dbf_file_error(creating);
    return -1;
}

// A write that takes fewer bytes than asked counts as failed, and so does any write while no file
// is open.
bool write_all(const std::string& bytes) {
    if (output_control.fd < 0) return false;
    const int n = static_cast<int>(bytes.size());
    return plat::file_write(output_control.fd, bytes.data(), n) == n;
}

bool valid_worker(std::int16_t w) { return w >= 0 && w < kSumsWorkers; }

// Code 0 marks a record without a code and is ruled out before code_of is asked.
bool is_arrival(const sx_entry& r) { return r.code != 0 && code_of(r.code).kind == 'P'; }

enum class DayKind { workday, saturday, sunday, holiday, none };

// The holiday test comes first, so a holiday that falls on a Saturday is a holiday here and its
// minutes stay out of the Saturday fields. is_holiday counts days from 0, get_day_of_week from 1.
DayKind day_kind(int day) {
    if (is_holiday(static_cast<std::int16_t>(day - 1)) == 1) return DayKind::holiday;
    switch (get_day_of_week(static_cast<std::int16_t>(day))) {
        case 1: case 2: case 3: case 4: case 5: return DayKind::workday;
        case 6: return DayKind::saturday;
        case 0: return DayKind::sunday;
        default: return DayKind::none;
    }
}

// Walks the worker's arrival records up to the end of his records (the first
// record of day 0) and adds to totals[shift - 1] what add() gives.
template <typename Add>
void per_shift(int first_field, Add add) {
    long totals[3] = {0, 0, 0};
    for (int i = 0; i < kMonthRecords && month_records[i].day != 0; ++i) {
        const sx_entry& r = month_records[i];
        // The shift becomes an index into totals, so a record with a shift outside 1..3 must be
        // skipped; its minutes appear in none of the three sums.
        if (!is_arrival(r) || r.shift < 1 || r.shift > 3) continue;
        totals[r.shift - 1] += add(i, r);
    }
    // Minutes are split only after adding up: 50 and 50 give 1 hour 40. All six fields are written
    // even when nothing was found, so no figure of the worker before remains.
    for (int s = 0; s < 3; ++s) set_hours_minutes(first_field + 2 * s, totals[s]);
}

// A negative excused time is left out and does not reduce the worked time: 400 worked with -30
// excused gives 400.
long worked_and_positive_excused(const sx_entry& r) { return r.worked + (r.excused > 0 ? r.excused : 0); }

// For a worker with allow_weekend 'K' the weekend fields become 0, because sum_workday_minutes
// already counts his Saturdays and Sundays; adding them here would count them twice.
void sum_weekend_day(std::int16_t w, int first_field, DayKind kind) {
    const bool any_day = valid_worker(w) && worker_settings[w].allow_weekend == 'K';
    per_shift(first_field, [&](int, const sx_entry& r) -> long {
        if (any_day || day_kind(r.day) != kind) return 0;
        return worked_and_positive_excused(r);
    });
}

}  // namespace

// ---- texts ----

bool dbf_number_fits(long value, int length) {
    // The minus sign takes a place too: -40 needs a length of 3.
    return static_cast<int>(std::to_string(value).size()) <= length;
}

// Numbers stand at the right end of their field, so 40 in a length of 4 becomes two blanks and
// "40". A length of 0 adds nothing to the record, in step with the 0 counted in the header.
std::string dbf_number_text(long value, int length) {
    if (length <= 0) return "";
    // Cutting the text would write another number (-40 as "-4", 1092 as
    // "109"); a field of '*' is what readers take for a number that did not
    // fit.
    if (!dbf_number_fits(value, length)) return std::string(static_cast<std::size_t>(length), '*');
    std::string digits = std::to_string(value);
    return std::string(static_cast<std::size_t>(length) - digits.size(), ' ') + digits;
}

// Texts are the opposite of numbers: they start at the left, are filled up with blanks and are cut
// without notice when too long.
std::string dbf_text_field(const std::string& text, int length) {
    if (length <= 0) return "";
    std::string out = text.substr(0, static_cast<std::size_t>(length));
    out.resize(static_cast<std::size_t>(length), ' ');
    return out;
}

// One blank, then two hex digits a byte with dashes between them, so n bytes make 3n characters; 8
// bytes would fill the built-in width of 24 exactly.
std::string dbf_personal_code_text(const std::uint8_t* code) {
    std::string out = " ";
    for (int i = 0; i < kPersonalCodeLen; ++i) {
        char hh[4];
        std::snprintf(hh, sizeof hh, "%02x", code[i]);
        if (i > 0) out += '-';
        out += hh;
    }
    return out;
}

// ---- value operations ----

void sum_workday_minutes(std::int16_t w) {
    // With 'K' every day but a holiday counts as a workday; otherwise only Monday to Friday
    // without holidays. Holidays have their own fields in both cases.
    const bool any_day = valid_worker(w) && worker_settings[w].allow_weekend == 'K';
    per_shift(kWorkdays, [&](int, const sx_entry& r) -> long {
        DayKind k = day_kind(r.day);
        bool counts = any_day ? k != DayKind::holiday : k == DayKind::workday;
        return counts ? worked_and_positive_excused(r) : 0;
    });
}

void sum_saturday_minutes(std::int16_t w) { sum_weekend_day(w, kSaturdays, DayKind::saturday); }
void sum_sunday_minutes(std::int16_t w) { sum_weekend_day(w, kSundays, DayKind::sunday); }

void sum_holiday_worked_minutes() {
    per_shift(kHolidayWorked,
              [](int, const sx_entry& r) -> long { return day_kind(r.day) == DayKind::holiday ? r.worked : 0; });
}

// Unlike the workday and weekend sums, this one adds the excused time with its sign, so a negative
// value lowers the total.
void sum_holiday_credited_minutes() {
    per_shift(kHolidayCredited,
              [](int, const sx_entry& r) -> long { return day_kind(r.day) == DayKind::holiday ? r.excused : 0; });
}

// Overtime is the time before the fixed start of the shift plus the time after its fixed end. With
// a shift from 360 to 840, an arrival at 330 and a departure at 870 give 30 + 30 = 60 minutes.
void sum_overtime_minutes(std::int16_t w) {
    // Returning here leaves the overtime fields as they were; write_dbf_record turns such a worker
    // number away before it comes to the sums.
    if (!valid_worker(w)) return;
    const settings_entry& s = worker_settings[w];
    const std::int16_t starts[3] = {s.start_fixed1, s.start_fixed2, s.start_fixed3};
    const std::int16_t ends[3] = {s.end_fixed1, s.end_fixed2, s.end_fixed3};
    per_shift(kOvertime, [&](int i, const sx_entry& r) -> long {
        // Only true workdays give overtime, even for a worker whose weekends count as workdays in
        // sum_workday_minutes.
        if (r.worked <= 0 || day_kind(r.day) != DayKind::workday) return 0;
        long add = 0;
        const int shift = r.shift - 1;
        if (r.evaluated_time < starts[shift]) add += starts[shift] - r.evaluated_time;
        // The departure paired with the arrival; the last record has none.
        if (i + 1 < kMonthRecords && month_records[i + 1].evaluated_time > ends[shift])
            add += month_records[i + 1].evaluated_time - ends[shift];
        return add;
    });
}

void set_dbf_fund_fields(std::int16_t w) {
    if (valid_worker(w)) set_hours_minutes(kFund, worker_settings[w].month_fund);
}

void set_dbf_credited_total(std::int16_t w) {
    if (valid_worker(w)) set_hours_minutes(kCredited, static_cast<long>(worker_sums[w].worked) + worker_sums[w].excused);
}

void set_dbf_transfer_from_previous(std::int16_t w) {
    if (valid_worker(w)) set_hours_minutes(kFromPrevious, worker_sums[w].carried_balance);
}

void set_dbf_transfer_to_next(std::int16_t w) {
    if (valid_worker(w)) set_hours_minutes(kToNext, worker_sums[w].balance);
}

// Counts Monday to Friday without holidays in the selected month. The result does not depend on
// the worker or his weekend setting, and it is a plain count in one field, not an hours and
// minutes pair.
void count_month_working_days() {
    int days = get_days_in_month(static_cast<std::int16_t>(selected_year()), static_cast<std::int16_t>(selected_month()));
    int count = 0;
    for (int d = 1; d <= days; ++d)
        if (day_kind(d) == DayKind::workday) ++count;
    dbf_fields[kFundDays].value = static_cast<std::int16_t>(count);
}

// ---- images ----

std::string dbf_header_bytes(std::uint32_t records) {
    int n = 0;
    // Starts at 1 for the blank that dbf_record_bytes puts before the first field, the deletion
    // mark of the DBF format.
    int record_length = 1;
    for (const dbf_field& f : dbf_fields) {
        if (f.flag != 'X') continue;
        ++n;
        record_length += field_width(f);
    }
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    w.u8(0x03);
    w.u8(0x62);
    w.u8(0x0A);
    w.u8(0x1C);
    // The count must stay at offset 4, behind four single bytes: write_dbf_record overwrites it
    // there after every record.
    w.u32(records);
    // 32 bytes of fixed header, 32 for each exported field and the two closing bytes; 10 fields
    // give 354. Any change to the bytes written below must keep this sum right, or readers look
    // for the first record in the wrong place.
    w.u16(static_cast<std::uint16_t>(32 * n + 34));
    w.u16(static_cast<std::uint16_t>(record_length));
    w.zeros(17);
    w.u8(kDbfLanguageDriver);
    w.zeros(2);
    for (const dbf_field& f : dbf_fields) {
        if (f.flag != 'X') continue;
        // A descriptor has room for 10 characters and a closing 0, while the table holds names of
        // up to 20, so longer names are cut.
        char name[11] = {};
        std::memcpy(name, f.name, strnlen(f.name, 10));
        w.bytes(name, 11);
        w.ch(f.type);
        w.zeros(4);
        w.u8(static_cast<std::uint8_t>(f.length & 0xFF));
        w.u8(static_cast<std::uint8_t>(f.decimals & 0xFF));
        w.zeros(14);
    }
    w.u8(0x0D);
    w.u8(0x00);
    return std::string(out.begin(), out.end());
}

// Builds one record with the same flag test, order and widths as dbf_header_bytes, on which the
// match between records and descriptors rests. The indexes of numbers that did not fit go to
// overflowed, which may be null.
std::string dbf_record_bytes(std::int16_t w, std::vector<int>* overflowed) {
    std::string out = " ";
    const worker_entry& worker = worker_table[valid_worker(w) ? w : 0];
    auto number = [&](int i, long value, int width) {
        if (overflowed && width > 0 && !dbf_number_fits(value, width)) overflowed->push_back(i);
        out += dbf_number_text(value, width);
    };
    for (int i = 0; i < kDbfFieldCount; ++i) {
        const dbf_field& f = dbf_fields[i];
        if (f.flag != 'X') continue;
        const int width = field_width(f);
        // The position in the table decides what is written, not the type stored in the
        // configuration: apart from the four worker fields and the number above them, each field
        // is written as a number from its value.
        switch (i) {
            case kEvc: number(i, worker.personal_number, width); break;
            case kMeno: out += dbf_text_field(worker_first_name(worker), width); break;
            case kPrijmeni: out += dbf_text_field(worker_surname(worker), width); break;
            case kDbfKodpField: out += dbf_text_field(dbf_personal_code_text(worker.personal_code), width); break;
            default: number(i, f.value, width); break;
        }
    }
    return out;
}

// Cut at 10 characters like the descriptor, so that an overflow is reported under the name a
// reader of the file sees.
std::string dbf_field_descriptor_name(int index) {
    if (index < 0 || index >= kDbfFieldCount) return "";
    return std::string(dbf_fields[index].name, strnlen(dbf_fields[index].name, 10));
}

std::string dbf_overflow_summary(const std::vector<dbf_overflow>& overflows, std::size_t width, std::string& fields,
                                 std::string& workers) {
    // Each list takes what fits of its line, keeping room for the count of
    // the names it has to leave out.
    auto fill = [width](std::string line, const std::vector<std::string>& items) {
        for (std::size_t k = 0; k < items.size(); ++k) {
            const std::size_t rest = items.size() - k - 1;
            const std::string tail = rest > 0 ? " +" + std::to_string(rest) : "";
            // Room for the count was kept when the previous name was added: if A fits and B does
            // not, the line ends in "A +2" for the items A, B and C.
            if (line.size() + 1 + items[k].size() + tail.size() > width) return line + " +" + std::to_string(items.size() - k);
            line += " " + items[k];
        }
        return line;
    };
    std::vector<std::string> names, numbers;
    // A field name is listed once however many workers it failed for, while each entry adds its
    // worker's number.
    for (const dbf_overflow& o : overflows) {
        numbers.push_back(std::to_string(o.personal_number));
        for (const std::string& f : o.fields)
            if (std::find(names.begin(), names.end(), f) == names.end()) names.push_back(f);
    }
    fields = fill("POLE:", names);
    workers = fill("EV.C.:", numbers);
    return "CISLA NEVESLA DO POLI (*): " + std::to_string(overflows.size()) + " PRAC.";
}

// ---- the job ----

void begin_dbf_job(const std::string& file_name) {
    // A job still open is dropped first. No file is created here; that waits for the first record.
    close_output_job_file(false);
    output_control.fd = -1;
    set_output_job_name(file_name);
    g_records = 0;
    g_overflows.clear();
}

const std::vector<dbf_overflow>& dbf_job_overflows() { return g_overflows; }

bool dbf_job_open() { return output_control.fd >= 0 && output_job_file_open(); }
std::uint32_t dbf_job_records() { return g_records; }

std::int16_t write_dbf_header() { return write_all(dbf_header_bytes(0)) ? 1 : -1; }

// Adds one worker to the file. The sums read month_records and code_sums, which carry no worker
// number, so both must already hold the results of worker w when this is called.
std::int16_t write_dbf_record(std::int16_t w) {
    // Loading the configuration refills every value as well, so it must come before the figures
    // are set. kor_sal_h and kor_sal_m are not set below and go out with the value from the file.
    if (read_dbf_cfg() == -1) {
        report_error("CHYBA NACTENI SOUBORU", "KONFIGURACE DATABAZE.", "STLACTE LIB. KLAVESU", "PRINTDBF240");
        set_dbf_code_field_names();
        close_output_job_file(false);
        drop_output_job_namesake();
        return -1;
    }
    if (!valid_worker(w)) return fail_job();
    // The file is opened with the first worker, so a job without workers leaves no new file and
    // finish_dbf_file returns 0.
    if (output_control.fd < 0) {
        g_records = 0;
        if (open_output_job_file() != 1) return fail_job(true);
        if (write_dbf_header() != 1) return fail_job();
    }

    dbf_fields[kRok].value = static_cast<std::int16_t>(selected_year());
    dbf_fields[kMesic].value = static_cast<std::int16_t>(selected_month());
    dbf_fields[kStr].value = current_centre;
    for (int c = 1; c <= kCodeCount; ++c) set_hours_minutes(dbf_code_hours_field(c), code_sums[c - 1]);
    // Code 2's slot counts days, not minutes: its first field carries the
    // number of days whole, its second stays 0 (never days read as minutes).
    dbf_fields[dbf_code_hours_field(2)].value = code_sums[1];
    dbf_fields[dbf_code_hours_field(2) + 1].value = 0;
    sum_workday_minutes(w);
    sum_saturday_minutes(w);
    sum_sunday_minutes(w);
    sum_holiday_worked_minutes();
    sum_holiday_credited_minutes();
    sum_overtime_minutes(w);
    count_month_working_days();
    set_dbf_fund_fields(w);
    set_dbf_credited_total(w);
    set_dbf_transfer_from_previous(w);
    set_dbf_transfer_to_next(w);

    std::vector<int> overflowed;
    if (!write_all(dbf_record_bytes(w, &overflowed))) return fail_job();
    if (!overflowed.empty()) {
        dbf_overflow o;
        o.centre = current_centre;
        o.personal_number = worker_table[w].personal_number;
        for (int i : overflowed) o.fields.push_back(dbf_field_descriptor_name(i));
        g_overflows.push_back(std::move(o));
    }
    // The record count in the header, then on at the end of the file.
    ++g_records;
    std::vector<std::uint8_t> count;
    codec::Writer cw(count);
    cw.u32(g_records);
    // The count is brought up to date after each record, and the position must go back to the end,
    // or the next record would overwrite the header and the descriptors behind the count.
    if (plat::file_seek(output_control.fd, 4, SEEK_SET) != 4 ||
        plat::file_write(output_control.fd, count.data(), 4) != 4 ||
        plat::file_seek(output_control.fd, 0, SEEK_END) < 0)
        return fail_job();
    return 1;
}

// Returns 1 when the file is complete, 0 when no record ever opened one and -1 after a reported
// failure.
std::int16_t finish_dbf_file() {
    if (output_control.fd < 0) {
        close_output_job_file(false);
        return 0;
    }
    // The end-of-file byte of the DBF format follows the last record and is not part of the count.
    if (!write_all(std::string(1, '\x1A'))) return fail_job();
    if (close_output_job_file(true) == 1) return 1;
    report_dbf_file_error(false);
    return -1;
}

// Ends the job without a message, and also removes an older file of the same name that could be
// taken for this export.
void abort_dbf_file() {
    close_output_job_file(false);
    drop_output_job_namesake();
}
