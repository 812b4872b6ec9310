// Demo months as the operator left them: the two months before the running
// one were evaluated by the program's own work, the earlier first so that
// the later carries its balances. Each centre with workers: the centre record
// file built from the passage file, the leave days given their shift as
// credited time (the record editor's Tab dialog, which the operator uses so
// that the month's fund holds), every worker evaluated and his block, sums
// and worked days saved at his slot. A centre that "SPRAC.DAT" shows closed
// has its workers closed in the month's individual settings and their VEMA
// files written; the plant of last month is left open for the operator to
// close, its VEMA files to come with his evaluation.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demogen/demogen.h"
#include "evaluation/evaluation.h"
#include "export/vema.h"
#include "export/dbf_config.h"
#include "month/centre_records.h"
#include "month/closing_state.h"
#include "month/passages.h"
#include "month/sums.h"
#include "month/worker_block.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "ui/messages.h"
#include "screens/ui/period_bar.h"
#include "ui/period.h"
#include "ui/state.h"
#include "screens/ui/screen_state.h"

namespace {

// The switches of the operator's session that the step sets, given back
// when it ends.
struct SessionState {
    std::int16_t years[kMaxYears];
    std::int16_t year_n, months[12], month_n, year_i, month_i, centre, source, list_mode;
    char scope;
    SessionState() {
        std::copy(std::begin(year_list), std::end(year_list), years);
        std::copy(std::begin(month_list), std::end(month_list), months);
        year_n = year_count, month_n = month_count, year_i = selected_year_index, month_i = selected_month_index;
        centre = current_centre, source = data_source, list_mode = screen_ctx.worker_list_mode, scope = month_scope;
    }
    ~SessionState() {
        std::copy(std::begin(years), std::end(years), year_list);
        std::copy(std::begin(months), std::end(months), month_list);
        year_count = year_n, month_count = month_n, selected_year_index = year_i, selected_month_index = month_i;
        current_centre = centre, data_source = source, screen_ctx.worker_list_mode = list_mode, month_scope = scope;
    }
};

// The months the demo has evaluated: the month before the running one and
// the one before that (earlier months were delivered only).
bool is_evaluated_month(const demogen::Options& o, int year, int month) {
    const int key = year * 12 + month - 1, today = o.today_year * 12 + o.today_month - 1;
    return key == today - 1 || key == today - 2;
}

// The leave days of the worker's month credited with the length of their
// shift, typed as the record editor's Tab dialog types them.
void credit_leave_days(std::int16_t w) {
    const settings_entry& s = worker_settings[w];
    for (int k = 0; k + 1 < kMonthRecords; ++k) {
        sx_entry& a = month_records[k];
        if (a.day == 0) break;
        if (code_of(a.code).kind != 'P' || month_records[k + 1].code != 2) continue;
        a.excused = s.shift_len1;
        a.excused_lock = '*';
    }
}

// Patches a file's bytes at an offset (the file made long enough).
void put(std::vector<std::uint8_t>& file, long offset, const std::vector<std::uint8_t>& bytes) {
    if (file.size() < static_cast<std::size_t>(offset) + bytes.size()) file.resize(static_cast<std::size_t>(offset) + bytes.size());
    std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
}

bool rewrite(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    plat::ReplaceWriter out;
    return out.open(path, plat::ATTR_HIDDEN) && out.write(bytes) && out.commit_rebuilt();
}

// Builds, evaluates and saves the selected month of current_centre as the
// record editor saves each worker (his block, sums record and worked days at
// his slot); closes every worker when close is set. The files are written
// whole once, not forced to the disk record by record: the directory is new.
// false after a failure.
bool evaluate_centre_month(bool close) {
    if (load_fund_files() == -1 || load_holiday_file() == -1) return false;
    if (read_global_file() == -1) {
        data_source = kSourceProgramDir;
        read_global_file();
        data_source = kSourceMonth;
        if (write_global_file() != 1) return false;
    }
    load_codes();
    if (rdprac() <= 0) return true;  // no workers, nothing to close
    if (!load_month_settings()) return false;
    if (read_dbf_cfg() == -1) vytv_copy_dbfcfg();
    load_month_sums();
    if (vytv_copy_sx() != 1) return false;
    const std::string sx_path = centre_record_path(selected_year(), selected_month(), current_centre);
    std::vector<std::uint8_t> sx_file, sums_file, days_file;
    if (!plat::read_whole_file(sx_path, sx_file) || !plat::read_whole_file(month_sums_path(), sums_file)) return false;
    plat::read_whole_file(worked_days_path(), days_file);
    const int sx = plat::file_open(sx_path, plat::OpenMode::read);
    if (sx < 0) return false;
    const auto month = static_cast<std::uint8_t>(selected_month());
    const auto year = static_cast<std::uint8_t>(selected_year() % 100);
    for (std::int16_t w = 0; w < worker_count; ++w) {
        const std::int16_t slot = worker_slot(w);
        if (slot < 0) continue;
        load_worker_records(static_cast<std::int16_t>(sx), w);
        credit_leave_days(w);
        evaluate_worker_month(w);
        // A closed centre's VEMA files are written with its evaluation; an
        // open centre's come with the operator's.
        if (close) write_vema_worker_file(w);
        std::vector<std::uint8_t> block, sums, days;
        codec::Writer bw(block), sw(sums), dw(days);
        for (sx_entry& e : month_records) {
            e.ordinal_number = static_cast<std::uint16_t>(worker_table[w].ordinal_number);
            encode_sx_rec(sx_rec_from_entry(e, month, year), bw);
        }
        encode_suma_rec(suma_rec_of(worker_sums[w], code_sums), sw);
        od_rec od;
        od.worked_days = worker_sums[w].worked_days;
        encode_od_rec(od, dw);
        put(sx_file, static_cast<long>(slot) * kSxBlockSize, block);
        put(sums_file, sums_record_offset(slot), sums);
        put(days_file, worked_days_offset(slot), days);
        if (close) worker_settings[w].close_flag = 'A';
    }
    plat::file_close(sx);
    if (!rewrite(sx_path, sx_file) || !rewrite(month_sums_path(), sums_file) || !rewrite(worked_days_path(), days_file))
        return false;
    return !close || write_idsety_file() == 1;
}

}  // namespace

using demogen::Options;

DEMO_STEP(75, "sums") {
    const int prev_year = options.today_month == 1 ? options.today_year - 1 : options.today_year;
    const int prev_month = options.today_month == 1 ? 12 : options.today_month - 1;
    char here[4096];
    if (!::getcwd(here, sizeof here) || ::chdir(dir.c_str()) != 0) {
        demogen::note_failure();
        return;
    }
    const SessionState session;
    const bool was_virtual = plat::clock_is_virtual();
    const plat::DateTime clock = plat::now();
    plat::DateTime today{};
    today.year = options.today_year, today.month = options.today_month, today.day = options.today_day;
    today.hour = 12;
    plat::set_virtual_clock(today);
    const auto observer = error_box_observer();
    bool failed = false;
    set_error_box_observer([&failed](const ErrorBoxShown&) { failed = true; });
    data_source = kSourceMonth;
    month_scope = 'U';
    screen_ctx.worker_list_mode = 0;
    for (int year : options.years) {
        if (year > prev_year) continue;
        const int last = year < prev_year ? 12 : prev_month;
        for (int m = 1; m <= last && !failed; ++m) {
            if (!is_evaluated_month(options, year, m)) continue;
            if (!plat::file_exists(mz_file_path(year, m, false))) continue;
            select_period(year, m, current_centre);
            read_sprac_file();
            const std::vector<char> states(std::begin(closing_states), std::end(closing_states));
            // The month's build and files as the running month's: made anew
            // from the passage file and not forced to the disk one by one.
            plat::DateTime in_month = today;
            in_month.year = year, in_month.month = m, in_month.day = 1;
            plat::set_virtual_clock(in_month);
            for (int centre = 1; centre <= 3 && !failed; ++centre) {
                const bool closed = states[static_cast<std::size_t>(centre - 1)] == 'A';
                if (!closed && !(year == prev_year && m == prev_month)) continue;
                current_centre = static_cast<std::int16_t>(centre);
                if (!evaluate_centre_month(closed)) failed = true;
            }
        }
    }

    set_error_box_observer(observer);
    if (was_virtual) plat::set_virtual_clock(clock);
    else plat::set_real_clock();
    if (::chdir(here) != 0 || failed) demogen::note_failure();
}
