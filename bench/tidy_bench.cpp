// The tidying helpers on the big game (3888 pieces, 1920 x 1080 play area), each from the
// scattered start and with its redraw: Find Loose Pieces, Spread Loose Pieces, Edge Pieces to
// Pocket, Sort by Colour, Colour to Pockets, and the progress count every redraw makes.
#include "big_game.h"
#include "tidy/group_sight.h"
#include "tidy/progress.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace quorl;
using namespace quorl::bench;

namespace {

struct TBigGame : TBigTable {
    std::vector<JIG_ITEM> scattered;

    TBigGame() {
        if (!Start()) {
            std::cerr << "start failed\n";
            std::exit(1);
        }
        scattered.assign(g.table.aJigs.begin(), g.table.aJigs.begin() + g.params.Cur.TotalTileNum);
    }
    void Reset() {
        std::copy(scattered.begin(), scattered.end(), g.table.aJigs.begin());
        play.ResetPockets();
        g.SortOrder();
        play.RequestFull();
        play.Redraw();
    }
};

TBigGame& Game() {
    static TBigGame game;
    return game;
}

void BM_TidyCommand(benchmark::State& state, const char* name) {
    TBigGame& big = Game();
    for (auto _ : state) {
        state.PauseTiming();
        big.Reset();
        state.ResumeTiming();
        if (!big.play.Command(name)) state.SkipWithError("unknown command");
        state.PauseTiming();
        big.play.Tick(TLooseMarks::kShowMs); // the marks end seconds later
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_TidyCommand, findloose, "findloose")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TidyCommand, spreadloose, "spreadloose")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TidyCommand, edgestopocket, "edgestopocket")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TidyCommand, sortcolour, "sortcolour")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TidyCommand, colourtopockets, "colourtopockets")
    ->Unit(benchmark::kMillisecond);

// What Find Loose Pieces costs before it draws: which groups of the side show.
void BM_GroupSights(benchmark::State& state) {
    TBigGame& big = Game();
    big.Reset();
    const TMyWin& w = big.g.table.Wins[0];
    TMyRect view;
    view.InitSize(w.ViewX, w.ViewY, w.Client.Width, w.Client.Height);
    for (auto _ : state)
        benchmark::DoNotOptimize(GroupSights(big.g, 0, view, {}));
}
BENCHMARK(BM_GroupSights)->Unit(benchmark::kMillisecond);

void BM_Progress(benchmark::State& state) {
    TBigGame& big = Game();
    big.Reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgressOf(big.g, true, false));
}
BENCHMARK(BM_Progress)->Unit(benchmark::kMicrosecond);

} // namespace
