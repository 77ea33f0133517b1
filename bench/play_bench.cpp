// A game on the table: the whole start of a 1600 x 1200 jigsaw at level 0 (shape 0, rotation,
// Fat Card and shadows) onto a 1920 x 1080 play area, a full redraw of that table and of the same
// game on a 3840 x 2160 play area (a 4K screen), the magnifying glass, the Qt paint of a full
// frame, and drag steps as the play field shows them: the controller's step and the Qt paint of
// the rectangle it changed.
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
#include <vector>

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

// The same game started onto a 4K play area: the pieces are scattered over all of it.
void BM_FullRedraw4K(benchmark::State& state) {
    static std::unique_ptr<TBigTable> t = [] {
        auto b = std::make_unique<TBigTable>(TPlayParams{}, 3840, 2160);
        if (!b->Start()) std::exit(1);
        return b;
    }();
    for (auto _ : state) {
        t->play.RequestFull();
        t->play.Redraw();
    }
    state.counters["pieces"] = t->g.params.Cur.TotalTileNum;
}
// Wall time is the frame time: the redraw is composed as two bands on two threads.
BENCHMARK(BM_FullRedraw4K)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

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
            if (cut.Width() > 0) ClearEmboss(cut);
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

// One drag step as the play field makes it: the move through the controller, then the Qt paint
// of the changed rectangle. Argument 500: the picture's top 500 pieces joined into a group;
// 1: a single loose piece on top of everything.
void BM_DragStepPainted(benchmark::State& state) {
    TBigTable& t = Started();
    TGameState& g = t.g;
    const std::vector<JIG_ITEM> scattered(g.table.aJigs.begin(), g.table.aJigs.begin() + g.params.Cur.TotalTileNum);
    const int32_t n = g.params.Cur.TotalTileNum;
    int32_t held = n - 1; // in the bottom row: never one of the group's
    if (state.range(0) > 1) {
        const std::vector<int32_t> members = TopRowPieces(g, static_cast<size_t>(state.range(0)));
        AssembleGroup(g, members, 0, 150, 200, n + 1);
        held = members[members.size() / 2];
    } else {
        JIG_ITEM& p = g.table.aJigs[static_cast<size_t>(held)];
        p.X = kFieldW / 2;
        p.Y = kFieldH - 200;
        p.Group = n + 2;
    }
    RenumberGroups(g);
    t.play.AdoptPieces();
    t.play.RequestFull();
    t.play.Redraw();
    int32_t x = 0, y = 0;
    if (!t.play.PressPointOf(held, x, y)) {
        state.SkipWithError("the held piece cannot be pressed");
        return;
    }
    t.play.MouseDown(MB_LEFT, 0, x, y);
    t.play.TakeChanged();
    QImage target(kFieldW, kFieldH, QImage::Format_RGB32);
    size_t k = 0;
    for (auto _ : state) {
        NextDragStep(k++, x, y);
        t.play.MouseMove(0, x, y);
        const TMyRect r = t.play.TakeChanged();
        QPainter painter(&target);
        PaintSurface(painter, t.play.Surface(), QRect(r.Left, r.Top, r.Width, r.Height));
    }
    t.play.MouseUp(MB_LEFT, 0, x, y);
    std::copy(scattered.begin(), scattered.end(), g.table.aJigs.begin());
    RenumberGroups(g);
    t.play.AdoptPieces();
}
BENCHMARK(BM_DragStepPainted)
    ->Arg(1)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
