// Small hand-built months for the evaluation engine: a code table of a few
// codes, one worker's settings, March 2026 (1 March is a Sunday) and helpers
// that lay records into month_records and compare the evaluated fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "evaluation/evaluation.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "registers/codes.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "ui/period.h"
#include "ui/state.h"

namespace eval_test {

// The codes of the tests.
enum : int {
    ARR = 1,       // arrival, class '-'
    DAY_OFF = 2,   // departure of a whole-day absence (number 2), class '-'
    DOCTOR = 3,    // departure, class 'Z' (excused, credited)
    EARLY = 4,     // departure, class 'S' (early leave)
    LEAVE = 5,     // ordinary departure, class '-'
    PRIVATE = 6,   // departure, class '-' (private errand)
    WORKED16 = 16, // departure whose slot holds the worked total
};

constexpr int hm(int h, int m) { return h * 60 + m; }

// One passage of a hand-built month.
struct P {
    int day, hour, minute, code;
};

// The expected evaluated fields of one record.
struct Want {
    int shift, evaluated_time, worked, excused, balance;
    char mark;
};

inline void set_code(int code, char kind, char cls, int number, const char* full_name) {
    code_entry& e = code_table_copy[code - 1];
    e = code_entry{};
    e.number = static_cast<std::int16_t>(number);
    e.kind = kind;
    e.excuse_class = cls;
    e.repeat = '-';
    std::strncpy(e.full_name, full_name, sizeof e.full_name - 1);
}

// A single-shift worker: shift 1 from 6:00 to 14:00, 480 minutes, arrivals
// rounded up and departures down in steps of 15, no overtime, no weekend work.
inline settings_entry single_shift_settings() {
    settings_entry s;
    s.close_flag = 'N';
    s.set_kind = 'R';
    s.month_fund = 0;
    s.shift_len1 = 480;
    s.start_fixed1 = hm(6, 0);
    s.end_fixed1 = hm(14, 0);
    s.start_now = 'N';
    s.end_now = 'N';
    s.start_step = 15;
    s.end_step = 15;
    s.fund_type = 1;
    s.arrival_overtime = 'N';
    s.departure_overtime = 'N';
    s.shift_work = '-';
    s.allow_weekend = '-';
    s.zero_balance = 'N';
    return s;
}

// Three shifts of 480 minutes: 6:00-14:00, 14:00-22:00, 22:00-6:00.
inline settings_entry three_shift_settings() {
    settings_entry s = single_shift_settings();
    s.shift_len2 = 480;
    s.shift_len3 = 480;
    s.start_fixed2 = hm(14, 0);
    s.end_fixed2 = hm(22, 0);
    s.start_fixed3 = hm(22, 0);
    s.end_fixed3 = hm(6, 0);
    return s;
}

// Times taken as recorded and nothing cut off: evaluated time = raw time.
inline void take_raw_times(settings_entry& s) {
    s.start_now = 'A';
    s.end_now = 'A';
    s.arrival_overtime = 'A';
    s.departure_overtime = 'A';
}

// A running FNV-1a hash of what the engine leaves behind: the low two bytes
// of each value, so any changed minute, mark or sum changes it. records()
// takes the results of every month record, sums(w) worker w's sums with the
// code sums, the month accumulators and the shift bounds.
struct Checksum {
    std::uint64_t h = 1469598103934665603ull;
    void add(int v) {
        for (int k = 0; k < 2; ++k) h = (h ^ static_cast<std::uint8_t>(v >> (8 * k))) * 1099511628211ull;
    }
    void records() {
        for (const sx_entry& r : month_records) {
            add(r.shift), add(r.evaluated_time), add(r.worked), add(r.excused), add(r.balance), add(r.error_mark);
        }
    }
    void sums(std::int16_t w) {
        const sums_entry& s = worker_sums[w];
        add(s.worked), add(s.excused), add(s.balance), add(s.worked_days);
        for (std::int16_t c : code_sums) add(c);
        add(month_acc.aw), add(month_acc.ax), add(month_acc.ab);
        for (std::int16_t b : shift_bounds) add(b);
        add(first_record_night_minutes);
    }
};

class EvalTest : public ::testing::Test {
protected:
    static constexpr std::int16_t W = 0;

    void SetUp() override {
        for (auto& r : month_records) r = blank();
        for (auto& c : code_table_copy) c = code_entry{};
        set_code(ARR, 'P', '-', 1, "Prichod");
        set_code(DAY_OFF, 'O', '-', 2, "Dovolena");
        set_code(DOCTOR, 'O', 'Z', 3, "Lekar");
        set_code(EARLY, 'O', 'S', 4, "Predcasny odchod");
        set_code(LEAVE, 'O', '-', 5, "Odchod");
        set_code(PRIVATE, 'O', '-', 6, "Soukrome");
        set_code(WORKED16, 'O', '-', 16, "Odpracovano");
        worker_settings[W] = single_shift_settings();
        worker_sums[W] = sums_entry{};
        for (auto& c : code_sums) c = 0;

        select_period(2026, 3, current_centre);
        fund_calendar = fund_calendar_record{};
        fund_calendar.first_weekday = 4;  // 1 January 2026 is a Thursday
        std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays);
        ASSERT_EQ(get_day_of_week(1), 0) << "1 March 2026 is a Sunday";
    }

    // A record as the loader leaves the rest of the block.
    static sx_entry blank() {
        sx_entry r;
        r.error_mark = 'N';
        r.worked_lock = ' ';
        r.excused_lock = ' ';
        r.shift = 1;
        r.split_mark = ' ';
        return r;
    }

    settings_entry& settings() { return worker_settings[W]; }

    void lay(const std::vector<P>& passages) {
        for (std::size_t i = 0; i < passages.size(); ++i) {
            sx_entry& r = month_records[i];
            r = blank();
            r.day = static_cast<std::uint8_t>(passages[i].day);
            r.hour = static_cast<std::uint8_t>(passages[i].hour);
            r.minute = static_cast<std::uint8_t>(passages[i].minute);
            r.code = static_cast<std::uint8_t>(passages[i].code);
            r.shift = 0;
        }
    }

    static void holiday(int day) { fund_calendar.holidays[2][day - 1] = 'x'; }

    void evaluate() { evaluate_worker_month(W); }

    // Compares the evaluated fields of records 0 .. want.size() - 1.
    static void expect_records(const std::vector<Want>& want, bool check_marks = true) {
        for (std::size_t i = 0; i < want.size(); ++i) {
            const sx_entry& r = month_records[i];
            const Want& w = want[i];
            SCOPED_TRACE("record " + std::to_string(i));
            EXPECT_EQ(r.shift, w.shift);
            EXPECT_EQ(r.evaluated_time, w.evaluated_time);
            EXPECT_EQ(r.worked, w.worked);
            EXPECT_EQ(r.excused, w.excused);
            EXPECT_EQ(r.balance, w.balance);
            if (check_marks) {
                EXPECT_EQ(r.error_mark, w.mark);
            }
        }
    }
};

}  // namespace eval_test
