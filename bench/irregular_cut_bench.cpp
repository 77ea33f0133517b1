// The irregular cutter on a 1600 x 1200 picture: sites, cells, relaxation, painting and the
// published cut picture, for shape styles 0..2 at the smallest pieces (level 0, about 3900
// pieces) and at level 6. The stages are measured on their own too.
#include "cut/levels.h"
#include "irregular/irregular_cut_internal.h"
#include "irregular/voronoi.h"
#include "start/cut_game.h"

#include <benchmark/benchmark.h>

using namespace quorl;

namespace {

void SetUpGame(TGameState& g, int32_t level, uint8_t shape, uint32_t seed) {
    g.params.Cur = JIG_P{};
    SetUpCutRecord(g.params.Cur, 1600, 1200, {level, shape, 0, 0});
    g.table.Rng.Seed(seed);
    g.AllocJigs(g.params.Cur.TotalTileNum + 1);
}

void BM_CutIrregular(benchmark::State& state) {
    const auto shape = static_cast<uint8_t>(state.range(0));
    const auto level = static_cast<int32_t>(state.range(1));
    TGameState g;
    uint32_t seed = 1;
    for (auto _ : state) {
        SetUpGame(g, level, shape, seed++);
        TCutJob cx{g, nullptr, {}, {}};
        CutIrregular(cx);
        PublishCut(cx, g.draw);
        benchmark::DoNotOptimize(g.draw.CutPic.bits());
    }
    state.counters["pieces"] = g.params.Cur.TotalTileNum;
}

// A cut that paints again to part pieces with the same key: the first such seed from 1.
void BM_CutRepainted(benchmark::State& state) {
    const auto shape = static_cast<uint8_t>(state.range(0));
    TGameState g;
    const auto cut = [&](uint32_t seed) {
        SetUpGame(g, 0, shape, seed);
        TCutJob cx{g, nullptr, {}, {}};
        TIrregularCutter cutter(cx);
        cutter.Run();
        PublishCut(cx, g.draw);
        return cutter.repaints;
    };
    uint32_t seed = 1;
    while (cut(seed) == 0 && seed < 100)
        ++seed;
    for (auto _ : state) {
        cut(seed);
        benchmark::DoNotOptimize(g.draw.CutPic.bits());
    }
    state.counters["seed"] = seed;
    state.counters["repaints"] = cut(seed);
}

// The sites and cells alone: placing, three Voronoi builds, the backup.
void BM_RelaxAndBuild(benchmark::State& state) {
    TGameState g;
    TCellTable cells;
    TCellBackup backup;
    uint32_t seed = 1;
    for (auto _ : state) {
        SetUpGame(g, static_cast<int32_t>(state.range(0)), 0, seed++);
        SetJigsRect(g.params.Cur);
        LayoutCells(g);
        RelaxAndBuild(g, cells, backup);
        benchmark::DoNotOptimize(backup.edges.data());
    }
}

// One painting attempt after the cells are built.
void BM_PaintAttempt(benchmark::State& state) {
    TGameState g;
    SetUpGame(g, static_cast<int32_t>(state.range(1)), static_cast<uint8_t>(state.range(0)), 7);
    TCutJob cx{g, nullptr, {}, {}};
    TIrregularCutter cutter(cx);
    cutter.Start();
    for (auto _ : state)
        benchmark::DoNotOptimize(cutter.PaintAttempt());
}

} // namespace

BENCHMARK(BM_CutIrregular)
    ->ArgNames({"shape", "level"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 6})
    ->Args({1, 6})
    ->Args({2, 6})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutRepainted)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxAndBuild)->ArgName("level")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAttempt)
    ->ArgNames({"shape", "level"})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);
