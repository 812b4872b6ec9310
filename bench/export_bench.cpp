// The DBF export of the demo's month (December 2025) as the monthly closing
// screen runs it: all centres (every worker of the demo, 500) and the plant
// alone (centre 3, close to 499 workers), each against its floor measured in
// the same run: reading once every file the export reads (the worker file,
// the centre's settings, sums, worked days and record files, the month's
// field configuration) and writing the file's bytes into a new file,
// flushed and renamed like the export file. The counter "x_floor" is the
// ratio; the target is at most 5. "crc" is the CRC-32 of the written file,
// so that a change that alters the file shows here too.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "demogen/demogen.h"
#include "export/dbf_config.h"
#include "screens/export/export_dialog.h"
#include "demo_month.h"
#include "file_floor.h"
#include "month/centre_records.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/workers.h"
#include "settings/idsety.h"
#include "support/closing_print_load.h"
#include "ui/state.h"
#include "ui/period.h"

namespace {

constexpr int kYear = 2025, kMonth = 12, kPlant = 3;

struct Fixture {
    std::string dir;
    bool ok = false;
    Fixture() {
        if (!open_demo_month("dochazka-export-bench", kYear, kMonth, current_centre, dir)) return;
        // Every centre's month as its closing screen leaves it: settings copy,
        // sums and record file in place, so the runs time the export alone.
        ok = true;
        for (int c = 1; c <= 32 && ok; ++c) {
            current_centre = static_cast<std::int16_t>(c);
            if (rdprac() <= 0) continue;
            ok = testing_support::load_for_centre_print().empty();
        }
        current_centre = kPlant;
        ok = ok && testing_support::load_for_centre_print().empty();
        if (read_dbf_cfg() == -1) vytv_copy_dbfcfg();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

template <class Fn>
double seconds(Fn fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string month_file(const std::string& name) {
    return std::to_string(kYear) + "\\" + std::to_string(kMonth) + "\\" + name;
}

// Each file the export of these centres reads, once.
std::vector<std::string> export_inputs(const std::vector<int>& centres) {
    std::vector<std::string> in{"PRACOV.DAT", month_file("DBF.CFG")};
    const std::int16_t own = current_centre;
    for (int c : centres) {
        current_centre = static_cast<std::int16_t>(c);
        for (const std::string& p : {month_idsety_path(), month_sums_path(), worked_days_path(),
                                     centre_record_path(kYear, kMonth, c)})
            if (plat::file_exists(p)) in.push_back(p);
    }
    current_centre = own;
    return in;
}

double floor_seconds(const std::vector<std::string>& in, long out_bytes) {
    static std::vector<std::uint8_t> buf;
    return seconds([&] {
        for (std::size_t i = 0; i + 1 < in.size(); ++i) bench_floor::read_whole(in[i], buf);
        bench_floor::read_and_write(in.back(), out_bytes, "floor.tmp", true, buf);
        plat::file_rename("floor.tmp", "floor.dbf");
        plat::file_delete("floor.dbf");
    });
}

std::uint32_t crc_of(const std::string& path) {
    std::vector<std::uint8_t> b;
    if (!plat::read_whole_file(path, b)) return 0;
    return static_cast<std::uint32_t>(::crc32(0L, b.data(), static_cast<uInt>(b.size())));
}

void run_export(benchmark::State& state, std::int16_t scope, const std::string& name) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no demo month");
        return;
    }
    std::vector<int> centres;
    int workers = 0;
    for (int c = 1; c <= 32; ++c) {
        if (scope == 0 && c != kPlant) continue;
        current_centre = static_cast<std::int16_t>(c);
        const int n = rdprac();
        if (n <= 0) continue;
        centres.push_back(c);
        workers += n;
    }
    current_centre = kPlant;
    reload_export_centre_tables();
    const std::vector<std::string> inputs = export_inputs(centres);
    const std::string out = month_file(name);
    double total = 0, floor = 0;
    long bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The end of the export may show a box (numbers too wide for their
        // fields); a key takes it away.
        plat::start_headless("key esc\nkey esc\nkey esc\n", f.dir);
        state.ResumeTiming();
        total += seconds([&] { (void)run_dbf_export(scope, name); });
        state.PauseTiming();
        plat::stop_backend();
        bytes = plat::file_size(out);
        if (bytes <= 0) state.SkipWithError("no file written");
        floor += floor_seconds(inputs, bytes);
        state.ResumeTiming();
    }
    state.counters["workers"] = workers;
    state.counters["crc"] = crc_of(out);
    state.counters["x_floor"] = total / floor;
}

void BM_DbfExportAllCentres(benchmark::State& state) { run_export(state, 99, "dbfxx.dbf"); }
BENCHMARK(BM_DbfExportAllCentres)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DbfExportOneCentre(benchmark::State& state) { run_export(state, 0, "dbf3.dbf"); }
BENCHMARK(BM_DbfExportOneCentre)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
