// A texture click in the colour picker: the texture read and scaled to the table's size, then
// given to every window; and drawing the picker's chart.
#include "settings/backgrounds.h"
#include "settings/color_chart.h"

#include <benchmark/benchmark.h>

namespace quorl {
namespace {

void BM_TextureClick(benchmark::State& state) {
    TTextureStore store(std::string(QUORL_DATA_DIR) + "/bkg-pics/");
    TBackgroundState st;
    TBackgroundJob job{store, 1920, 1080};
    int32_t v = FIRST_TEXTURE;
    for (auto _ : state) {
        v = v == FIRST_TEXTURE ? FIRST_TEXTURE + 3 : FIRST_TEXTURE; // a new picture every time
        ApplyPickedBackground(st, job, -1, v);
        if (job.failedTexture != 0) state.SkipWithError("texture missing");
        benchmark::DoNotOptimize(store.Picture().bits());
    }
}
BENCHMARK(BM_TextureClick)->Unit(benchmark::kMillisecond);

void BM_DrawChart(benchmark::State& state) {
    TMyBitmap chart;
    const auto form = static_cast<TChartForm>(state.range(0));
    for (auto _ : state) {
        DrawChart(chart, form, 0xF0F0F0);
        benchmark::DoNotOptimize(FindOnChart(chart, form, 0x49687A));
    }
}
BENCHMARK(BM_DrawChart)->Arg(CHART_CIRCLE)->Arg(CHART_SQUARE)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorl
