// Evaluating every worker of a full centre: 499 workers, each with a block
// of 620 records, as the closing screen and the exports do it. Reported as
// the share of one 50 ms poll tick ("of_tick"); the whole centre should take
// less than a tenth of a tick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "demogen/demogen.h"
#include "evaluation/evaluation.h"
#include "evaluation/record_terms.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "registers/codes.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "ui/period.h"
#include "ui/state.h"

namespace {

constexpr int kWorkers = 499;

void set_code(int code, char kind, char cls) {
    code_entry& e = code_table_copy[code - 1];
    e = code_entry{};
    e.number = static_cast<std::int16_t>(code);
    e.kind = kind;
    e.excuse_class = cls;
    e.repeat = '-';
}

settings_entry worker_rules(int w) {
    settings_entry s;
    s.shift_len1 = 480;
    s.start_fixed1 = 360;
    s.end_fixed1 = 840;
    s.start_step = 15;
    s.end_step = 15;
    s.start_now = s.end_now = 'N';
    s.arrival_overtime = 'N';
    s.departure_overtime = (w % 3 == 0) ? 'A' : 'N';
    s.allow_weekend = '-';
    s.month_fund = 168 * 60;
    if (w % 2 == 1) {  // three shifts
        s.shift_len2 = s.shift_len3 = 480;
        s.start_fixed2 = 840;
        s.end_fixed2 = 1320;
        s.start_fixed3 = 1320;
        s.end_fixed3 = 360;
        s.start_flex1 = 375;
    }
    return s;
}

sx_entry passage(int day, int minutes, int code) {
    sx_entry r;
    r.error_mark = 'N';
    r.day = static_cast<std::uint8_t>(day);
    r.hour = static_cast<std::uint8_t>(minutes / 60);
    r.minute = static_cast<std::uint8_t>(minutes % 60);
    r.code = static_cast<std::uint8_t>(code);
    r.shift = 0;
    return r;
}

// A worker's month of March 2026: working days with a morning, afternoon
// or night shift, now and then a doctor's visit or a private errand, a few
// whole-day absences; full = every one of the 620 records in use.
std::vector<sx_entry> month_block(int w, bool full, demogen::Rng& rng) {
    std::vector<sx_entry> block;
    for (int day = 1; day <= 31 && block.size() < 620; ++day) {
        const int weekday = (day - 1) % 7;  // 1 March is a Sunday
        if (!full && (weekday == 0 || weekday == 6) && rng.range(0, 9) > 0) continue;
        const int passes = full ? 10 : 1;
        for (int p = 0; p < passes && block.size() + 4 <= 620; ++p) {
            const int start = (w % 2 == 1 ? (day % 3) * 480 + 360 : 360) % 1440 + rng.range(-20, 10) + p * 60;
            if (!full && rng.range(0, 30) == 0) {
                block.push_back(passage(day, start, 1));
                block.push_back(passage(day, start + 5, 2));
                continue;
            }
            block.push_back(passage(day, start, 1));
            if (!full && rng.range(0, 6) == 0) {
                block.push_back(passage(day, start + 120, rng.range(0, 1) ? 3 : 6));
                block.push_back(passage(day, start + 180, 1));
            }
            const int end = start + (full ? 30 : 480 + rng.range(-30, 40));
            block.push_back(passage(end >= 1440 ? day + 1 : day, end % 1440, 5));
        }
    }
    block.resize(620, passage(0, 0, 0));
    for (auto& r : block) r.error_mark = 'N';
    return block;
}

struct Centre {
    std::vector<std::vector<sx_entry>> blocks;
};

Centre make_centre(bool full) {
    for (auto& c : code_table_copy) c = code_entry{};
    set_code(1, 'P', '-');
    set_code(2, 'O', '-');
    set_code(3, 'O', 'Z');
    set_code(4, 'O', 'S');
    set_code(5, 'O', '-');
    set_code(6, 'O', '-');
    select_period(2026, 3, current_centre);
    fund_calendar = fund_calendar_record{};
    fund_calendar.first_weekday = 4;
    std::memset(fund_calendar.holidays, ' ', sizeof fund_calendar.holidays);
    fund_calendar.holidays[2][19] = 'x';

    Centre c;
    demogen::Rng rng(2026);
    for (int w = 0; w < kWorkers; ++w) {
        worker_settings[w] = worker_rules(w);
        worker_sums[w] = sums_entry{};
        c.blocks.push_back(month_block(w, full, rng));
    }
    return c;
}

void evaluate_centre(benchmark::State& state, bool full) {
    const Centre centre = make_centre(full);
    for (auto _ : state) {
        for (int w = 0; w < kWorkers; ++w) {
            std::memcpy(month_records, centre.blocks[w].data(), sizeof month_records);
            evaluate_worker_month(static_cast<std::int16_t>(w));
        }
        benchmark::DoNotOptimize(worker_sums);
        benchmark::ClobberMemory();
    }
    // Seconds per centre divided by one 50 ms tick.
    state.counters["of_tick"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 20.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EvaluateCentre(benchmark::State& state) { evaluate_centre(state, false); }
void BM_EvaluateCentreFullBlocks(benchmark::State& state) { evaluate_centre(state, true); }

// Where the time of the full blocks goes: the driver's stages in its order,
// the first K of them for each worker (0 the copy of the block alone, 1 with
// the record view, 2 with the pairs, then the excused time, the day
// balances, the late arrivals, the month sums). The difference of two
// neighbouring rows is the time of one stage.
void BM_EvaluateCentreFullBlocksStages(benchmark::State& state) {
    const Centre centre = make_centre(true);
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int w = 0; w < kWorkers; ++w) {
            std::memcpy(month_records, centre.blocks[w].data(), sizeof month_records);
            if (k == 0) continue;
            const auto wi = static_cast<std::int16_t>(w);
            eval_terms::view_scope scope;
            if (k >= 2) evaluate_pairs(wi);
            if (k >= 3) compute_absence_adjustments(wi);
            if (k >= 4) eval_terms::daily_balances_without_sums(wi);
            if (k >= 5) mark_late_arrivals(wi);
            if (k >= 6) compute_month_sums(wi);
        }
        benchmark::DoNotOptimize(worker_sums);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_EvaluateCentre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateCentreFullBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateCentreFullBlocksStages)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
