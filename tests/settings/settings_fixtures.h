// Small fixtures of the settings tests: a worker file, a selected period and
// a settings record whose every field has its own recognisable value.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/dosfs.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "ui/period.h"
#include "ui/state.h"

namespace settings_fixtures {

inline worker_entry worker(int ordinal, int centre, const char* first = "JAN", const char* surname = "NOVAK",
                           int personal_number = 1000) {
    worker_entry w = empty_worker_entry(static_cast<std::int16_t>(ordinal));
    std::memset(w.first_name, 0, sizeof w.first_name);
    std::memset(w.surname, 0, sizeof w.surname);
    std::strncpy(w.first_name, first, kFirstNameLen);
    std::strncpy(w.surname, surname, kSurnameLen);
    w.centre = static_cast<std::uint8_t>(centre);
    w.personal_number = personal_number;
    w.status = ' ';
    return w;
}

inline std::vector<std::uint8_t> pracov_file(const std::vector<worker_entry>& workers) {
    std::vector<std::uint8_t> bytes;
    codec::Writer w(bytes);
    for (const worker_entry& e : workers) encode_pracov_rec(e, w);
    return bytes;
}

// A file of `records` records; the given workers stand at their indexes, the
// rest belong to centre 31.
inline std::vector<std::uint8_t> pracov_file_of(int records, const std::vector<std::pair<int, worker_entry>>& at) {
    std::vector<worker_entry> all;
    for (int i = 0; i < records; ++i) all.push_back(worker(i + 1, 31, "OTHER", "WORKER", 50000 + i));
    for (const auto& [index, w] : at) all[static_cast<std::size_t>(index)] = w;
    return pracov_file(all);
}

// Selects year and month as the period selection would, and makes the month
// directory when asked.
inline void select_period(int year, int month, bool make_dirs = true) {
    ::select_period(year, month, current_centre);
    if (make_dirs) {
        plat::make_directory(std::to_string(year));
        plat::make_directory(month_directory_of(year, month));
    }
}

inline void select_no_period() {
    ::select_period(0, 0, current_centre);
}

// Whether this file system keeps the hidden attribute at all.
inline bool hidden_attribute_kept() {
    plat::file_close(plat::file_create("probe.tmp", plat::ATTR_HIDDEN));
    const bool kept = plat::file_attributes("probe.tmp") & plat::ATTR_HIDDEN;
    plat::file_delete("probe.tmp");
    return kept;
}

// The bytes of one settings record as the individual settings file and
// GLOBAL.DAT store it.
inline std::vector<std::uint8_t> idsety_record(const settings_entry& e) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    encode_idsety_rec(e, w);
    return out;
}
inline std::vector<std::uint8_t> global_record(const settings_entry& e) {
    std::vector<std::uint8_t> out;
    codec::Writer w(out);
    encode_global_rec(e, w);
    return out;
}

// Every field distinct, so a field written at the wrong place shows.
inline settings_entry distinct_settings() {
    settings_entry e;
    e.close_flag = 'A';
    e.set_kind = 'R';
    e.month_fund = 0x1234;
    e.month_fund_flag = 'A';
    e.shift_len1 = 510;
    e.shift_len1_flag = 'A';
    e.start_fixed1 = 420;
    e.start_fixed1_flag = 'N';
    e.start_fixed2 = 0x0102;
    e.start_fixed2_flag = 'A';
    e.start_fixed3 = 0x0304;
    e.start_fixed3_flag = 'N';
    e.start_now = 'A';
    e.start_now_flag = 'N';
    e.start_step = 30;
    e.fund_type = 5;
    e.start_step_flag = 'A';
    e.end_fixed1 = 930;
    e.end_fixed1_flag = 'N';
    e.end_fixed2 = 0x0506;
    e.end_fixed2_flag = 'A';
    e.end_fixed3 = 0x0708;
    e.end_fixed3_flag = 'N';
    e.end_now = 'N';
    e.end_now_flag = 'A';
    e.end_step = 15;
    e.end_step_flag = 'N';
    e.arrival_overtime = 'A';
    e.departure_overtime = '-';
    e.shift_len2 = 0x0A0B;
    e.shift_len3 = 0x0C0D;
    e.start_flex1 = 540;
    e.start_flex2 = 0x0E0F;
    e.start_flex3 = -1;
    e.shift_work = 'A';
    e.allow_weekend = 'A';
    e.zero_balance = 'A';
    return e;
}

}  // namespace settings_fixtures
