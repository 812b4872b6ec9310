// The worksheets of a whole centre (the demo's plant, centre 3, close to 499
// workers) printed into one job file by the print run, through the print
// dialog, against reading the centre's record file and writing the same
// number of bytes into a new file with the platform's calls, flushed like
// the job file. The counter "x_floor" is the ratio; the target is at most 5.
// "crc" is the CRC-32 of the sheets, so that a change that alters them shows.
//
// The same sheets to a queue of a print service of the bench's own (the
// queue named by DOCHAZKA_BENCH_QUEUE on the service of CUPS_SERVER, a raw
// queue whose device throws the bytes away; bench/run.sh sets it up), timed
// until the dialog returns, against `lp` handing the same text to the same
// queue in the same run: "x_lp", the target at most 3.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "demogen/demogen.h"
#include "demo_month.h"
#include "file_floor.h"
#include "month/centre_records.h"
#include "month/closing_state.h"
#include "month/sums.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/printer.h"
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
        if (!open_demo_month("dochazka-print-bench", kYear, kMonth, kCentre, dir)) return;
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
    std::vector<std::uint8_t> text;
    plat::read_whole_file(sheets, text);
    state.counters["workers"] = worker_count;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["crc"] = static_cast<double>(::crc32(0L, text.data(), static_cast<uInt>(text.size())));
    state.counters["x_floor"] = total / floor;
}
BENCHMARK(BM_CentreWorksheetsToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

extern "C" char** environ;

// `lp` of a file to the queue, with the pitch the program asks for; true
// when it handed the job over.
bool lp(const std::string& queue, const std::string& file) {
    const std::string dest = "-d" + queue;
    const char* argv[] = {"lp", "-s", dest.c_str(), "-o", "cpi=17", "-o", "lpi=8", file.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "lp", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CentreWorksheetsToQueue(benchmark::State& state) {
    Fixture& f = fixture();
    const char* queue = std::getenv("DOCHAZKA_BENCH_QUEUE");
    if (queue == nullptr || std::getenv("CUPS_SERVER") == nullptr) {
        state.SkipWithError("no print service of the bench (bench/run.sh starts one)");
        return;
    }
    if (!f.ok) {
        state.SkipWithError("no demo centre");
        return;
    }
    // The text of the run, as the queue is sent it, for lp.
    plat::start_headless("wait 100\nclick 370 277\nkey 0x1F53\nwait 2000\n", f.dir);
    tlactab(0, 0, 0);
    plat::stop_backend();
    const std::string sheets = f.dir + "/" + std::to_string(kYear) + "/" + std::to_string(kMonth) + "/ts3.txt";
    plat::printer_use_queue(queue);
    double total = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // "Vsechno", the name emptied (a blank, then Enter), then START.
        plat::start_headless("wait 100\nclick 370 277\nclick 400 305\nkey 0x3920\nkey enter\nkey 0x1F53\nwait 2000\n",
                             f.dir);
        state.ResumeTiming();
        total += seconds([] { tlactab(0, 0, 0); });
        state.PauseTiming();
        plat::stop_backend();
        if (!plat::printer_error().empty()) state.SkipWithError(plat::printer_error().c_str());
        bool handed = false;
        floor += seconds([&] { handed = lp(queue, sheets); });
        if (!handed) state.SkipWithError("lp failed");
        state.ResumeTiming();
    }
    plat::printer_use_device("");
    state.counters["workers"] = worker_count;
    state.counters["x_lp"] = total / floor;
}
BENCHMARK(BM_CentreWorksheetsToQueue)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
