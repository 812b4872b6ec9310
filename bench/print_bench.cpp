// The worksheets of a whole centre (the demo's plant, centre 3, close to 499
// workers) printed into one job file by the print run, through the print
// dialog, against reading the centre's record file and writing the same
// number of bytes into a new file with the platform's calls, flushed like
// the job file. The counter "x_floor" is the ratio; the target is at most 20.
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
#include "month/closing_state.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "registers/codes.h"
#include "registers/workers.h"
#include "reports/output_job.h"
#include "screens/reports/print_control.h"
#include "settings/fund.h"
#include "settings/idsety.h"
#include "settings/settings_record.h"
#include "support/closing_print_load.h"
#include "ui/messages.h"
#include "ui/period.h"
#include "ui/state.h"

namespace {

constexpr int kYear = 2025, kMonth = 12, kCentre = 3;

struct Fixture {
    std::string dir;
    bool ok = false;
    Fixture() {
        char tmpl[] = "/tmp/dochazka-print-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        demogen::Options o;
        if (!demogen::generate(dir, o) || ::chdir(dir.c_str()) != 0) return;
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        if (gfx::init_graphics() != 0) return;
        select_period(kYear, kMonth, kCentre);
        month_scope = 'U';
        data_source = kSourceClosing;
        // What the monthly closing screen loads before its print icon is used.
        ok = testing_support::load_for_centre_print().empty();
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

// Reading `in` whole and writing `out_bytes` bytes into a new file.
double floor_seconds(const std::string& in, long out_bytes) {
    static std::vector<std::uint8_t> buf;
    return seconds([&] {
        bench_floor::read_and_write(in, out_bytes, "floor.tmp", true, buf);
        plat::file_delete("floor.tmp");
    });
}

// Each iteration times the run and the floor back to back, so both see the
// same load of the machine.
void BM_CentreWorksheetsToFile(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.ok) {
        state.SkipWithError("no demo centre");
        return;
    }
    const std::string sheets = std::to_string(kYear) + "\\" + std::to_string(kMonth) + "\\ts3.txt";
    double total = 0, floor = 0;
    long bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // "Vsechno", then START; the dialog first waits for the button that
        // opened it to be released.
        plat::start_headless("wait 100\nclick 370 277\nkey 0x1F53\nwait 2000\n", f.dir);
        state.ResumeTiming();
        total += seconds([] { tlactab(0, 0, 0); });
        state.PauseTiming();
        plat::stop_backend();
        bytes = plat::file_exists(sheets) ? static_cast<long>(plat::file_size(sheets)) : 0;
        if (bytes == 0) state.SkipWithError("no sheets written");
        floor += floor_seconds(centre_record_path(kYear, kMonth, kCentre), bytes);
        state.ResumeTiming();
    }
    state.counters["workers"] = worker_count;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["x_floor"] = total / floor;
}
BENCHMARK(BM_CentreWorksheetsToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
