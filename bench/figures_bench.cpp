// Shape style 3 on a 1600 x 1200 picture with the figure library the build draws: the whole cut
// at level 0 (about 3200 pieces, 700 of them figures) and level 6, one painting attempt with
// its figure steps, and the playback of every figure of the library.
#include "cut/levels.h"
#include "figures/figures.h"
#include "irregular/irregular_cut_internal.h"
#include "metafile/emf_render.h"
#include "start/cut_game.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace quorl;

namespace {

const TFigureLibrary& Library() {
    static const TFigureLibrary lib = [] {
        TResultOf<TFigureLoaded, TFigureLoad> r =
            LoadFigureFile(std::string(QUORL_DATA_DIR) + "/" + FIGURE_FILE);
        if (!r || r->library.Count() == 0) {
            std::cerr << "no figure library in " << QUORL_DATA_DIR << '\n';
            std::exit(1);
        }
        return std::move(r->library);
    }();
    return lib;
}

void SetUpGame(TGameState& g, int32_t level, uint32_t seed) {
    g.params.Cur = JIG_P{};
    SetUpCutRecord(g.params.Cur, 1600, 1200, {level, 3, 0, 0});
    g.table.Rng.Seed(seed);
    g.AllocJigs(g.params.Cur.TotalTileNum + 1);
}

void BM_CutFigures(benchmark::State& state) {
    const auto level = static_cast<int32_t>(state.range(0));
    TGameState g;
    uint32_t seed = 1;
    int32_t figures = 0;
    for (auto _ : state) {
        SetUpGame(g, level, seed++);
        TCutJob cx{g, nullptr, {}, {}};
        CutIrregular(cx, Library());
        PublishCut(cx, g.draw);
        benchmark::DoNotOptimize(g.draw.CutPic[0].bits());
        figures = 0;
        for (int32_t i = 0; i < g.params.Cur.TileNum; ++i)
            figures += g.table.aJigs[static_cast<size_t>(i)].IsFigure;
    }
    state.counters["pieces"] = g.params.Cur.TotalTileNum;
    state.counters["figures"] = figures;
}

// One painting attempt after the cells are built, figures included.
void BM_PaintAttemptWithFigures(benchmark::State& state) {
    TGameState g;
    SetUpGame(g, static_cast<int32_t>(state.range(0)), 7);
    TCutJob cx{g, nullptr, {}, {}};
    TIrregularCutter cutter(cx, Library());
    cutter.Start();
    for (auto _ : state)
        benchmark::DoNotOptimize(cutter.PaintAttempt());
}

// Every figure mirrored, turned, recoloured and played into a box of the given size.
void BM_PlayFigures(benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        for (const TFigure& f : Library().figures) {
            std::vector<uint8_t> copy = f.drawing;
            Mirror(copy, true, false);
            Turn(copy, 17);
            Recolor(copy, CutColor(125));
            TEmfMask mask;
            PlayEmf(copy, side, side, mask);
            MakeSolid(mask);
            benchmark::DoNotOptimize(mask.cover.data());
        }
    }
    state.counters["figures"] = Library().Count();
}

} // namespace

BENCHMARK(BM_CutFigures)->ArgName("level")->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAttemptWithFigures)->ArgName("level")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFigures)->ArgName("side")->Arg(36)->Arg(300)->Unit(benchmark::kMicrosecond);
