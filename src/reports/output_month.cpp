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

output_month_scope::output_month_scope(std::int16_t w) : w_(w) {
    if (w < 0 || w >= kSumsWorkers) return;
    if (worker_settings[w].close_flag == 'A' || centre_is_closed(current_centre)) return;
    if (!month_never_evaluated()) return;
    std::copy(std::begin(month_records), std::end(month_records), records_);
    std::copy(std::begin(code_sums), std::end(code_sums), code_sums_);
    sums_ = worker_sums[w];
    // The engine alone: the output runs over whatever screen opened it, where
    // the record editor's sums line is not drawn, and nothing is written but
    // the output.
    evaluate_worker_month(w);
    evaluated_ = true;
}

output_month_scope::~output_month_scope() {
    if (!evaluated_) return;
    std::copy(std::begin(records_), std::end(records_), month_records);
    std::copy(std::begin(code_sums_), std::end(code_sums_), code_sums);
    worker_sums[w_] = sums_;
}
