// The grid cutter on a 1600 x 1200 picture: the whole cutting step of a game start (piece
// table, cut, published cut picture) for each grid shape style, at the smallest pieces
// (level 0, 3888 pieces) and at level 6.
#include "cut/tab_sheet.h"
#include "game/player_ui.h"
#include "start/cut_game.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>

using namespace quorl;
using quorl::TSilentUi;

namespace {

const TTabSheet& Sheet() {
    static const TTabSheet sheet = [] {
        TResultOf<TTabSheet> s =
            LoadTabSheetFile(std::string(QUORL_DATA_DIR) + "/" + TAB_SHEET_FILE);
        if (!s) {
            std::cerr << s.message << '\n';
            std::exit(1);
        }
        return std::move(*s);
    }();
    return sheet;
}

void BM_CutGrid(benchmark::State& state) {
    const auto shape = static_cast<uint8_t>(state.range(0));
    const auto level = static_cast<int32_t>(state.range(1));
    TGameState g;
    TSilentUi ui;
    SetUpCutRecord(g.params.Cur, 1600, 1200, {level, shape, 0, 0});
    const JIG_P setUp = g.params.Cur;
    int32_t seed = 1;
    for (auto _ : state) {
        g.params.Cur = setUp;
        if (const TResult cut = CutGame(g, ui, seed++, Sheet()); !cut) {
            state.SkipWithError(cut.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(g.draw.CutPic[0].bits());
    }
    state.counters["pieces"] = g.params.Cur.TotalTileNum;
}

} // namespace

BENCHMARK(BM_CutGrid)
    ->ArgNames({"shape", "level"})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Args({6, 0})
    ->Args({4, 6})
    ->Args({5, 6})
    ->Args({6, 6})
    ->Unit(benchmark::kMillisecond);
