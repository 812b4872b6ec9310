// A full redraw of the main screen (desktop, logos, panels, clock, icon bar
// read from their files, period box and bar) in the headless backend,
// against one plain fill of the whole frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demogen/demogen.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/main_screen.h"

namespace {

// Holds a generated demo directory as the working directory, with the headless backend running,
// for as long as one benchmark needs it; the destructor undoes this in reverse.
struct BenchDir {
    std::string old_cwd;
    std::string path;
    BenchDir() {
        old_cwd = std::filesystem::current_path().string();
        path = (std::filesystem::temp_directory_path() / "dochazka-bench-main-screen").string();
        // A run that was killed never reaches the destructor, so its leftovers go first.
        std::filesystem::remove_all(path);
        demogen::generate(path);
        std::filesystem::current_path(path);
        // With a fixed clock every redraw has the same time and date to draw.
        plat::set_virtual_clock(plat::DateTime{2026, 12, 27, 10, 0, 0, 0, 0});
        plat::start_headless("");
        init_graphics();
        set_palette();
    }
    ~BenchDir() {
        plat::stop_backend();
        // Step out of the directory before deleting it.
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(path);
    }
};

// Mean wall time of n calls in seconds; n must be above 0.
template <typename F>
double seconds_per_call(F f, int n) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void plain_fill() {
    gfx::set_fill_style(gfx::SOLID_FILL, 3);
    gfx::bar(0, 0, gfx::kWidth - 1, gfx::kHeight - 1);
}

void BM_MainScreenRedraw(benchmark::State& state) {
    BenchDir dir;
    for (auto _ : state) {
        draw_main_screen();
        benchmark::DoNotOptimize(gfx::frame()[0]);
    }
    // Timed apart from the loop above, while dir still lives, so one run yields both figures:
    // 0.002 s against 0.0001 s gives a ratio of 20.
    double redraw = seconds_per_call(draw_main_screen, 50);
    double fill = seconds_per_call(plain_fill, 500);
    state.counters["redraw_us"] = redraw * 1e6;
    state.counters["fill_us"] = fill * 1e6;
    state.counters["ratio_to_fill"] = fill > 0 ? redraw / fill : 0;
}
BENCHMARK(BM_MainScreenRedraw)->Unit(benchmark::kMicrosecond);

// The same fill under the library's own timing, a cross-check for fill_us.
void BM_PlainFill(benchmark::State& state) {
    for (auto _ : state) {
        plain_fill();
        benchmark::DoNotOptimize(gfx::frame()[0]);
    }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMicrosecond);

}  // namespace
