// Text output speed: a full page of the record editor is 23 rows of the small
// font; the editor redraws it on every key.
#include <benchmark/benchmark.h>

#include "platform/gfx.h"

static void BM_SmallFontEditorPage(benchmark::State& state) {
    gfx::init_graphics();
    gfx::set_color(0);
    gfx::set_text_style(gfx::SMALL_FONT, gfx::HORIZ_DIR, 4);
    const std::string row = "27.12.   7:30    1-Prichod            12   8:30   0: 0    0:15      E";
    for (auto _ : state) {
        for (int j = 0; j < 23; ++j) gfx::out_text_xy(25, 132 + 13 * j, row);
        benchmark::DoNotOptimize(gfx::frame()[132 * gfx::kWidth + 30]);
    }
}
BENCHMARK(BM_SmallFontEditorPage);

static void BM_BitmapFontLine(benchmark::State& state) {
    gfx::init_graphics();
    gfx::set_text_style(gfx::DEFAULT_FONT, gfx::HORIZ_DIR, 1);
    const std::string line = "Seznam pracovniku - 499  RIZENI TISKU  ZAKLADNI SOUCTY";
    for (auto _ : state) {
        gfx::out_text_xy(20, 100, line);
        benchmark::DoNotOptimize(gfx::frame()[100 * gfx::kWidth + 30]);
    }
}
BENCHMARK(BM_BitmapFontLine);
