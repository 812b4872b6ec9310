// A hand-built month for the worksheet tests: March 2026 (1 March is a
// Sunday) with its month directory, one worker at list position 0, a few
// attendance codes with abbreviations, and the sheet read back from its job
// file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/dosfs.h"
#include "platform/printer.h"
#include "registers/centres.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "reports/printer_channel.h"
#include "reports/worksheet.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "support/test_support.h"
#include "ui/period.h"
#include "ui/state.h"

namespace sheet_test {

enum : int {
    ARR = 1,     // "Prich", arrival
    DAY_OFF = 2, // "Dovol", departure counted in days, class 'Z'
    DOCTOR = 3,  // "Lekar", departure, class 'Z'
    ERRAND = 4,  // "Sluz", departure, class 'S' (short abbreviation)
    LEAVE = 5,   // "Odcho", departure
    INFO = 6,    // "Info", not evaluated
};

constexpr int hm(int h, int m) { return h * 60 + m; }

inline void set_code(int code, char kind, char cls, const char* abbrev) {
    code_entry& e = code_table_copy[code - 1];
    e = code_entry{};
    e.number = static_cast<std::int16_t>(code);
    e.kind = kind;
    e.excuse_class = cls;
    e.repeat = '-';
    std::memcpy(e.abbrev, abbrev, strnlen(abbrev, 5));  // e was cleared above
}

// One record of the sheet: day, time, code and the values the evaluation
// would have left on it.
struct R {
    int day, hour, minute, code;
    int worked = 0, excused = 0, balance = 0;
    char mark = ' ';
    int evaluated = -1;  // -1: the raw time
    int shift = 1;
};

class SheetTest : public testing_support::ProgramDirTest {
protected:
    static constexpr std::int16_t W = 0;

    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_EQ(plat::make_directory("2026"), 0);
        ASSERT_EQ(plat::make_directory("2026\\03"), 0);
        select_period(2026, 3, 3);
        data_source = kSourceClosing;
        fund_calendar = fund_calendar_record{};
        fund_calendar.first_weekday = 4;  // 1 January 2026 is a Thursday
        std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays);

        for (auto& c : code_table_copy) c = code_entry{};
        set_code(ARR, 'P', '-', "Prich");
        set_code(DAY_OFF, 'O', 'Z', "Dovol");
        set_code(DOCTOR, 'O', 'Z', "Lekar");
        set_code(ERRAND, 'O', 'S', "Sluz");
        set_code(LEAVE, 'O', '-', "Odcho");
        set_code(INFO, '-', '-', "Info");

        worker_entry& w = worker_table[W];
        w = worker_entry{};
        std::strcpy(w.first_name, "Jan");
        std::strcpy(w.surname, "Novak");
        w.personal_number = 1234;
        w.ordinal_number = 7;
        worker_count = 1;
        settings_entry s;
        s.set_kind = 'R';
        s.shift_len1 = 480;
        s.start_fixed1 = hm(6, 0);
        s.end_fixed1 = hm(14, 30);
        s.start_step = 15;
        s.end_step = 15;
        s.month_fund = 9600;
        s.allow_weekend = '-';
        worker_settings[W] = s;
        worker_sums[W] = sums_entry{};
        for (auto& c : code_sums) c = 0;
        clear_records();

        // The centre names come from the month's register.
        centre_entry centres[kCentreCount];
        std::strcpy(centres[2].name, "Dilna");
        centres[2].existence = 'Z';
        testing_support::write_bytes(path("2026/03/STREDIS.DAT"), encode_stredis_file(centres));

        output_column = 0;
        output_control = output_job{};
        output_control.fd = -1;
        plat::printer_stop_simulation();
        plat::printer_use_device("");
    }
    void TearDown() override {
        start_output_job();
        output_control = output_job{};
        plat::printer_stop_simulation();
        ProgramDirTest::TearDown();
    }

    static void clear_records() {
        for (auto& r : month_records) r = empty_sx_entry();
    }
    static void holiday(int day) { fund_calendar.holidays[2][day - 1] = 'x'; }
    static settings_entry& settings() { return worker_settings[W]; }
    static void multi_shift() {
        settings_entry& s = settings();
        s.shift_len1 = s.shift_len2 = s.shift_len3 = 480;
        s.start_fixed1 = hm(6, 0), s.end_fixed1 = hm(14, 0);
        s.start_fixed2 = hm(14, 0), s.end_fixed2 = hm(22, 0);
        s.start_fixed3 = hm(22, 0), s.end_fixed3 = hm(6, 0);
    }

    static void lay(const std::vector<R>& records) {
        clear_records();
        for (std::size_t i = 0; i < records.size(); ++i) {
            const R& in = records[i];
            sx_entry& r = month_records[i];
            r.day = static_cast<std::uint8_t>(in.day);
            r.hour = static_cast<std::uint8_t>(in.hour);
            r.minute = static_cast<std::uint8_t>(in.minute);
            r.code = static_cast<std::uint8_t>(in.code);
            r.worked = static_cast<std::int16_t>(in.worked);
            r.excused = static_cast<std::int16_t>(in.excused);
            r.balance = static_cast<std::int16_t>(in.balance);
            r.error_mark = in.mark;
            r.evaluated_time = static_cast<std::int16_t>(in.evaluated >= 0 ? in.evaluated : in.hour * 60 + in.minute);
            r.shift = static_cast<std::int16_t>(in.shift);
        }
    }

    // Prints the sheet into its job file and returns the file's bytes.
    std::string sheet() {
        start_output_job();
        std::strcpy(output_control.file_name, "t.txt");
        EXPECT_EQ(print_worksheet(W), 1);
        EXPECT_EQ(close_output_job_file(true), 1);
        std::vector<std::uint8_t> bytes = testing_support::read_bytes(path("2026/03/t.txt"));
        return std::string(bytes.begin(), bytes.end());
    }
    // The lines of a text, each without its CR LF.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t from = 0;
        for (;;) {
            std::size_t at = text.find("\r\n", from);
            if (at == std::string::npos) {
                if (from < text.size()) out.push_back(text.substr(from));
                return out;
            }
            out.push_back(text.substr(from, at - from));
            from = at + 2;
        }
    }
    // The day lines of a sheet: between the day table's rule and the '=' rule.
    std::vector<std::string> day_lines() {
        std::vector<std::string> all = lines(sheet());
        std::vector<std::string> out;
        for (std::size_t i = 8; i < all.size() && all[i].find(std::string(125, '=')) == std::string::npos; ++i)
            out.push_back(all[i]);
        return out;
    }
};

inline std::string blanks(int n) { return std::string(n, ' '); }

}  // namespace sheet_test
