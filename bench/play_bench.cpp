// A game on the table: the whole start of a 1600 x 1200 jigsaw at level 0 (shape 0, rotation,
// Fat Card and shadows) onto a 1920 x 1080 play area, a full redraw of that table, the
// magnifying glass, and the Qt paint of a full frame.
#include "app/play_field.h"
#include "big_game.h"
#include "effects/effects.h"
#include "effects/emboss.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <memory>

using namespace quorl;
using namespace quorl::bench;

namespace {

TBigTable& Started() {
    static std::unique_ptr<TBigTable> t = [] {
        auto b = std::make_unique<TBigTable>();
        if (!b->Start()) std::exit(1);
        return b;
    }();
    return *t;
}

void BM_WholeStart(benchmark::State& state) {
    BigJigsaw();
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<TBigTable>();
        state.ResumeTiming();
        if (!t->Start()) state.SkipWithError("start failed");
        state.counters["pieces"] = t->g.params.Cur.TotalTileNum;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
// The effects and large redraws use both cores: CPU is the whole process's.
BENCHMARK(BM_WholeStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_FullRedraw(benchmark::State& state) {
    TBigTable& t = Started();
    for (auto _ : state) {
        t.play.RequestFull();
        t.play.Redraw();
    }
    state.counters["pieces"] = t.g.params.Cur.TotalTileNum;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same with the ghost on: two pieces joined in their places put the picture's corner at
// the table's, so the ghost covers the whole play area.
void BM_FullRedrawGhost(benchmark::State& state) {
    TBigTable& t = Started();
    const int32_t a = 0, b = t.g.table.aJigs[0].Near[0] >= 0 ? t.g.table.aJigs[0].Near[0] : 1;
    for (const int32_t i : {a, b}) {
        JIG_ITEM& j = t.g.table.aJigs[static_cast<size_t>(i)];
        j.Rot = 0;
        t.g.UpdateJigGeometry(i);
        j.X = j.BoxX;
        j.Y = j.BoxY;
        j.Win = MW_SIDE0;
        j.Group = t.g.params.Cur.TotalTileNum + 1;
    }
    t.g.SortOrder();
    TPlayParams params = t.play.Params();
    params.Ghost = true;
    t.play.SetParams(params);
    t.play.Redraw();
    if (!t.play.Ghost().shown) state.SkipWithError("no ghost");
    for (auto _ : state) {
        t.play.RequestFull();
        t.play.Redraw();
    }
    params.Ghost = false;
    t.play.SetParams(params);
    state.counters["pieces"] = t.g.params.Cur.TotalTileNum;
}
BENCHMARK(BM_FullRedrawGhost)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// OK in the options dialog with new effects for the game in play: the emboss offsets of all
// four orientations cleared, the effects built anew, the table drawn again.
void BM_NewEffects(benchmark::State& state) {
    TBigTable& t = Started();
    const TEffectOptions styles[2] = {{EMBOSS_CARDBOARD, WOOD_WOOD, DEFAULT_WOOD_COLOR}, kEffects};
    int n = 0;
    for (auto _ : state) {
        for (TMyBitmap& cut : t.g.draw.CutPic)
            if (cut.Width > 0) ClearEmboss(cut);
        int32_t step = 0;
        const TEffectOptions& e = styles[n++ % 2];
        ApplyEffects(t.g, e, t.ui, step);
        TPlayParams p = t.play.Params();
        p.Effects = e;
        t.play.SetParams(p);
        t.play.RequestFull();
        t.play.Redraw();
    }
    state.counters["pieces"] = t.g.params.Cur.TotalTileNum;
}
BENCHMARK(BM_NewEffects)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The lens alone (the frame's corners are four small blends), at the smallest and largest glass.
void BM_Glass(benchmark::State& state) {
    TBigTable& t = Started();
    GLASS_P glass;
    CreateGlass(glass);
    glass.Win.Visible = true;
    const auto side = static_cast<int32_t>(state.range(0));
    glass.Win.Frame.InitSize(600, 300, side, side);
    LayoutWin(glass.Win);
    RebuildLens(glass);
    TMyBitmap play;
    if (!play.Create32(kFieldW, kFieldH)) std::exit(1);
    CopyBlock(play, 0, 0, kFieldW, kFieldH, t.play.Surface(), 0, 0);
    for (auto _ : state)
        DrawLens(play, glass);
}
BENCHMARK(BM_Glass)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond);

// What the play field does for a full frame: the 32-bit surface painted upright from memory.
void BM_QtPaintFullFrame(benchmark::State& state) {
    TBigTable& t = Started();
    QImage target(kFieldW, kFieldH, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        PaintSurface(painter, t.play.Surface(), QRect(0, 0, kFieldW, kFieldH));
    }
}
BENCHMARK(BM_QtPaintFullFrame)->Unit(benchmark::kMillisecond);

} // namespace
