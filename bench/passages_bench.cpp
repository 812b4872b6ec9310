// Sorting a full month's passage file and building a large centre's record
// file from it, each against copying the same bytes with the platform's file
// calls. The counter "x_copy" is the ratio; the target is at most 3.
//
// Opening a worker in the running month (the record file built again, the
// worker's block loaded): "of_tick" is its share of one 50 ms poll tick, the
// target below 1.
//
// The passage browser's list of a whole month (250k passages, and 1M):
// "x_floor" is its ratio to reading the passage file and writing the list's
// bytes in large pieces in the same run, the target at most 20; "ms" is the
// time of one build, the target for 1M below 100.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "demogen/demogen.h"
#include "file_floor.h"
#include "month/centre_records.h"
#include "screens/month/passage_browser.h"
#include "month/passages.h"
#include "month/worker_block.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "ui/period.h"
#include "ui/state.h"

namespace {

constexpr int kWorkers = 2016, kPerDay = 4, kDays = 31, kCentreWorkers = 499;

struct Fixture {
    std::string dir;
    std::vector<std::uint8_t> unsorted;
    Fixture() {
        char tmpl[] = "/tmp/dochazka-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        if (::chdir(dir.c_str()) != 0) std::abort();
        plat::make_directory("2026");
        plat::make_directory("2026\\12");
        plat::make_directory("2026\\11");
        select_period(2026, 12, current_centre);
        plat::DateTime today;
        today.year = 2026;
        today.month = 12;
        today.day = 31;
        plat::set_virtual_clock(today);
        // The month as the terminals deliver it: day by day, each station's
        // download after the other, a few late passages of November.
        std::vector<mz_entry> all;
        demogen::Rng rng(2026);
        for (int d = 1; d <= kDays; ++d)
            for (int k = 0; k < kPerDay; ++k)
                for (int o = 1; o <= kWorkers; ++o) {
                    mz_entry e;
                    e.station = static_cast<std::uint8_t>(rng.range(0, 6));
                    e.ordinal_number = static_cast<std::uint16_t>(o);
                    e.code = static_cast<std::uint8_t>(k % 2 ? 16 : 15);
                    e.hour = static_cast<std::uint8_t>(5 + 3 * k + rng.range(0, 2));
                    e.minute = static_cast<std::uint8_t>(rng.range(0, 59));
                    e.day = static_cast<std::uint8_t>(d);
                    e.month = (o % 997 == 0 && k == 0) ? 11 : 12;
                    e.year = 26;
                    all.push_back(e);
                }
        std::stable_sort(all.begin(), all.end(), [](const mz_entry& a, const mz_entry& b) {
            return a.day != b.day ? a.day < b.day : a.station < b.station;
        });
        unsorted = encode_mz_records(all);
        for (code_entry& c : code_table_copy) c.kind = 'O';
        code_table_copy[14].kind = 'P';
        worker_count = kCentreWorkers;
        for (int i = 0; i < kCentreWorkers; ++i) worker_table[i].ordinal_number = static_cast<std::int16_t>(1 + i * 4);
    }
    void restore() {
        plat::replace_file(mz_file_path(2026, 12), unsorted, plat::ATTR_NORMAL);
        plat::replace_file(mz_file_path(2026, 11), {}, plat::ATTR_NORMAL);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Reading `in` and writing `out_bytes` bytes to a new file with the
// platform's calls, flushed like every durable write.
double copy_seconds(const std::string& in, long out_bytes, bool flush = true) {
    static std::vector<std::uint8_t> buf;
    auto t0 = std::chrono::steady_clock::now();
    bench_floor::read_and_write(in, out_bytes, "copy.tmp", flush, buf);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    plat::file_delete("copy.tmp");
    return s;
}

template <class Fn>
double seconds(Fn fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration times the operation and the copy back to back, so both see
// the same load of the machine.
void BM_SortMonth(benchmark::State& state) {
    Fixture& f = fixture();
    double total = 0, copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        copy += copy_seconds(mz_file_path(2026, 12), static_cast<long>(f.unsorted.size()));
        state.ResumeTiming();
        total += seconds([] { sortuj(); });
    }
    state.counters["passages"] = static_cast<double>(f.unsorted.size() / kMzRecordSize);
    state.counters["x_copy"] = total / copy;
}
BENCHMARK(BM_SortMonth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BuildCentreRecords(benchmark::State& state) {
    Fixture& f = fixture();
    f.restore();
    sortuj();
    const long out_bytes = static_cast<long>(kCentreWorkers) * kSxBlockSize;
    double total = 0, copy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copy += copy_seconds(mz_file_path(2026, 12), out_bytes);
        state.ResumeTiming();
        total += seconds([&] {
            if (vytv_copy_sx() != 1) state.SkipWithError("build failed");
        });
    }
    state.counters["x_copy"] = total / copy;
}
BENCHMARK(BM_BuildCentreRecords)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The record file built again from the passage file and the worker's block
// read into the editor, as every opening of a worker in the running month.
// range(0): 0 the passage file sorted, 1 as delivered (each worker's
// passages put in time order by the builder).
void BM_OpenWorkerRunningMonth(benchmark::State& state) {
    Fixture& f = fixture();
    f.restore();
    if (state.range(0) == 0) sortuj();
    const std::string sx = centre_record_path(2026, 12, current_centre);
    double total = 0;
    for (auto _ : state) {
        total += seconds([&] {
            if (vytv_copy_sx() != 1) state.SkipWithError("build failed");
            const int h = plat::file_open(sx, plat::OpenMode::read_write);
            load_worker_records(static_cast<std::int16_t>(h), static_cast<std::int16_t>(kCentreWorkers / 2));
            plat::file_close(h);
        });
    }
    state.counters["of_tick"] = total / static_cast<double>(state.iterations()) / 0.05;
}
BENCHMARK(BM_OpenWorkerRunningMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The browser's list with only the centre filter on: the largest list it
// builds. range(0) is the number of passages in the month's file.
void BM_BrowserList(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<std::uint8_t> month;
    while (static_cast<long>(month.size()) < state.range(0) * kMzRecordSize)
        month.insert(month.end(), f.unsorted.begin(), f.unsorted.end());
    month.resize(static_cast<std::size_t>(state.range(0)) * kMzRecordSize);
    plat::replace_file(mz_file_path(2026, 12), month, plat::ATTR_NORMAL);
    browser_filter = browser_filter_state{};
    browser_filter.centre = current_centre;
    double total = 0, floor = 0;
    for (auto _ : state) {
        total += seconds([&] {
            const int mz = open_mz_file(2026, 12);
            const int list = build_filtered_list(mz, mz_record_count);
            if (list < 0) state.SkipWithError("list failed");
            plat::file_close(list);
            plat::file_close(mz);
        });
        state.PauseTiming();
        floor += copy_seconds(mz_file_path(2026, 12), plat::file_size(kBrowserListFile), false);
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(browser_total);
    state.counters["ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["x_floor"] = total / floor;
}
BENCHMARK(BM_BrowserList)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
