#include "reports/output_month.h"

#include <algorithm>

#include "evaluation/evaluation.h"
#include "month/closing_state.h"
#include "settings/idsety.h"
#include "ui/state.h"

bool month_never_evaluated() {
    return std::any_of(std::begin(month_records), std::end(month_records),
                       [](const sx_entry& r) { return r.error_mark == 'N'; });
}

output_month_scope::output_month_scope(std::int16_t w, bool vema_file) : w_(w) {
    if (w < 0 || w >= kSumsWorkers) return;
    if (worker_settings[w].close_flag == 'A' || centre_is_closed(current_centre)) return;
    if (!month_never_evaluated()) return;
    std::copy(std::begin(month_records), std::end(month_records), records_);
    std::copy(std::begin(code_sums), std::end(code_sums), code_sums_);
    sums_ = worker_sums[w];
    // The output runs over whatever screen opened it: the record editor's
    // sums line is not drawn there; and nothing is written but the output.
    void (*const view)(std::int16_t) = month_sums_view_hook;
    void (*const vema)(std::int16_t) = vema_worker_file_hook;
    month_sums_view_hook = nullptr;
    if (!vema_file) vema_worker_file_hook = nullptr;
    evaluate_worker_month(w);
    month_sums_view_hook = view;
    vema_worker_file_hook = vema;
    evaluated_ = true;
}

output_month_scope::~output_month_scope() {
    if (!evaluated_) return;
    std::copy(std::begin(records_), std::end(records_), month_records);
    std::copy(std::begin(code_sums_), std::end(code_sums_), code_sums);
    worker_sums[w_] = sums_;
}
