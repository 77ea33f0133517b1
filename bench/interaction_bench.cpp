// Playing the big game: the 1600 x 1200 jigsaw at level 0 (3888 pieces, shape 0, rotation, Fat
// Card and shadows) scattered over a 1920 x 1080 play area. One drag step of a single piece and
// of a 500-piece group, the hit test, and the drop that joins two halves of the puzzle in each
// orientation, all through the controller's input path.
#include "big_game.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

using namespace quorl;
using namespace quorl::bench;

namespace {

// The started game, shared by all benchmarks; each one arranges the pieces it needs.
struct TBigGame : TBigTable {
    std::vector<JIG_ITEM> scattered; // the pieces as the start left them
    int32_t dropX = 0, dropY = 0;    // where the held pieces wait to be dropped

    TBigGame() : TBigTable(NoStarPauses()) {
        if (!Start()) {
            std::cerr << "start failed\n";
            std::exit(1);
        }
        scattered.assign(g.table.aJigs.begin(), g.table.aJigs.begin() + g.params.Cur.TotalTileNum);
    }
    // The star's pauses are the player's to watch, not work.
    static TPlayParams NoStarPauses() {
        TPlayParams p;
        p.StarDelayMs = 0;
        return p;
    }

    [[nodiscard]] int32_t N() const { return g.params.Cur.TotalTileNum; }
    JIG_ITEM& J(int32_t i) { return g.table.aJigs[static_cast<size_t>(i)]; }

    // Back to the scattered table, nothing held, nothing selected.
    void Reset() {
        std::copy(scattered.begin(), scattered.end(), g.table.aJigs.begin());
        play.AdoptPieces();
        flags.bSolved = false;
        Renumber();
    }

    // Group numbers 0, 1, 2, ... in drawing order, as the game keeps them.
    void Renumber() {
        g.SortOrder();
        int32_t next = -1, last = 0;
        for (size_t k = 0; k < g.draw.aOrder.size(); ++k) {
            if (k == 0 || g.draw.aOrder[k].Group != last) ++next;
            last = g.draw.aOrder[k].Group;
            J(g.draw.aOrder[k].Index).Group = next;
        }
        g.SortOrder();
    }

    // Pieces `members` become one group in orientation `rot`, lying as in the picture with the
    // group's top-left corner at (x, y) of the first table window.
    void Assemble(const std::vector<int32_t>& members, int32_t rot, int32_t x, int32_t y,
                  int32_t group) {
        for (int32_t i : members) {
            JIG_ITEM& j = J(i);
            j.Rot = 0;
            g.UpdateJigGeometry(i);
            j.X = j.BoxX;
            j.Y = j.BoxY;
            j.Win = MW_SIDE0;
            j.Group = group;
        }
        // Turned clockwise as the game turns a group (about a fixed pivot), so that pieces
        // in place stay in place.
        for (int32_t r = 0; r < rot; ++r)
            for (int32_t i : members) {
                JIG_ITEM& j = J(i);
                const int32_t ox = j.X, oy = j.Y;
                j.X = 800 + 600 - oy - j.RotH + 1;
                j.Y = 600 + ox - 800;
                j.Rot = static_cast<uint8_t>(r + 1);
                g.UpdateJigGeometry(i);
            }
        int32_t minX = 1 << 30, minY = 1 << 30;
        for (int32_t i : members) {
            minX = std::min(minX, J(i).X);
            minY = std::min(minY, J(i).Y);
        }
        for (int32_t i : members) {
            J(i).X += x - minX;
            J(i).Y += y - minY;
        }
    }

    // A play-area point on piece i (it must be visible).
    void PointOn(int32_t i, int32_t& x, int32_t& y) {
        if (!play.PressPointOf(i, x, y)) {
            std::cerr << "piece " << i << " cannot be pressed\n";
            std::exit(1);
        }
    }
};

TBigGame& Game() {
    static std::unique_ptr<TBigGame> game = std::make_unique<TBigGame>();
    return *game;
}

// The topmost loose piece at the middle of the table.
int32_t PieceNearMiddle(TBigGame& t) {
    return t.play.HitJig(kFieldW / 2, kFieldH / 2);
}

void BM_HitJig(benchmark::State& state) {
    TBigGame& t = Game();
    t.Reset();
    t.play.RequestFull();
    t.play.Redraw();
    // A grid of points over the whole table: covered spots, transparent corners, empty table.
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t y = 20; y < kFieldH - 20; y += 97)
        for (int32_t x = 20; x < kFieldW - 20; x += 131)
            points.emplace_back(x, y);
    size_t k = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const auto& [x, y] = points[k++ % points.size()];
        const int32_t i = t.play.HitJig(x, y);
        hits += i >= 0;
        benchmark::DoNotOptimize(i);
    }
    state.counters["pieces"] = t.N();
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(k);
}
BENCHMARK(BM_HitJig)->Unit(benchmark::kMicrosecond);

// Drag steps of what is held: the pointer goes round a small circle, one step per move, as a
// mouse reports it.
void DragSteps(benchmark::State& state, TBigGame& t, int32_t piece) {
    int32_t x = 0, y = 0;
    t.PointOn(piece, x, y);
    t.play.MouseDown(MB_LEFT, 0, x, y);
    if (t.play.Hold().iDragMode != DM_PIECES) {
        state.SkipWithError("nothing was picked up");
        return;
    }
    t.play.TakeChanged();
    static constexpr int32_t kStep[8][2] = {{6, 0},  {4, 4},   {0, 6},  {-4, 4},
                                            {-6, 0}, {-4, -4}, {0, -6}, {4, -4}};
    int64_t pixels = 0;
    size_t k = 0;
    for (auto _ : state) {
        x += kStep[k % 8][0];
        y += kStep[k % 8][1];
        ++k;
        t.play.MouseMove(0, x, y);
        const TMyRect r = t.play.TakeChanged();
        pixels += static_cast<int64_t>(r.Width) * r.Height;
    }
    t.play.MouseUp(MB_LEFT, 0, x, y);
    state.counters["changed_px"] = static_cast<double>(pixels) / static_cast<double>(k);
}

void BM_DragStepSinglePiece(benchmark::State& state) {
    TBigGame& t = Game();
    t.Reset();
    t.play.RequestFull();
    t.play.Redraw();
    DragSteps(state, t, PieceNearMiddle(t));
}
BENCHMARK(BM_DragStepSinglePiece)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A press that picks up a single piece: the cached scene for the drag is made from the shown
// one. The release (not measured) drops it where it was.
void BM_PickUpSinglePiece(benchmark::State& state) {
    TBigGame& t = Game();
    t.Reset();
    t.play.RequestFull();
    t.play.Redraw();
    int32_t x = 0, y = 0;
    t.PointOn(PieceNearMiddle(t), x, y);
    for (auto _ : state) {
        t.play.MouseDown(MB_LEFT, 0, x, y);
        state.PauseTiming();
        if (t.play.Hold().iDragMode != DM_PIECES) state.SkipWithError("nothing was picked up");
        t.play.MouseUp(MB_LEFT, 0, x, y);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickUpSinglePiece)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// 500 pieces of the picture's top rows, joined and lying in the upper middle of the table.
void BM_DragStepGroup500(benchmark::State& state) {
    TBigGame& t = Game();
    t.Reset();
    std::vector<int32_t> members;
    for (int32_t i = 0; i < t.N(); ++i)
        members.push_back(i);
    std::sort(members.begin(), members.end(), [&](int32_t a, int32_t b) {
        const JIG_ITEM &ja = t.J(a), &jb = t.J(b);
        return ja.CellY != jb.CellY ? ja.CellY < jb.CellY : ja.CellX < jb.CellX;
    });
    members.resize(500);
    t.Assemble(members, 0, 150, 200, t.N() + 1); // on top of everything
    t.Renumber();
    t.play.RequestFull();
    t.play.Redraw();
    DragSteps(state, t, members[250]);
    state.counters["group"] = static_cast<double>(members.size());
}
BENCHMARK(BM_DragStepGroup500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Two halves of the puzzle (the top and the bottom rows, about 1900 pieces each; the last
// pieces stay loose so the drop does not finish the puzzle) lie in orientation `rot` with the
// lower half a little off its place and picked up. Returns the pieces the drop will join (0 on
// an error, reported to `state`).
int32_t PickUpHalves(benchmark::State& state, TBigGame& t, int32_t rot) {
    t.Reset();
    std::vector<int32_t> top, bottom;
    const int32_t loose = 88;
    const int32_t halfY = t.g.params.Cur.ImageH / 2;
    for (int32_t i = 0; i < t.N() - loose; ++i)
        (t.J(i).CellY + t.J(i).CellH / 2 < halfY ? top : bottom).push_back(i);
    std::vector<int32_t> all = top;
    all.insert(all.end(), bottom.begin(), bottom.end());
    t.Assemble(all, rot, 20, 20, t.N() + 1);
    // Off its place by about half the snapping distance.
    const int32_t off = std::max(t.play.SnapThreshold() / 2, 1);
    for (int32_t i : bottom) {
        t.J(i).Group = t.N() + 2;
        t.J(i).X += off;
        t.J(i).Y -= off;
    }
    t.Renumber();
    t.play.RequestFull();
    t.play.Redraw();
    // Picked up by a piece of the lower half that shows, and dropped where it was.
    int32_t x = -1, y = -1;
    for (auto it = bottom.rbegin(); it != bottom.rend() && x < 0; ++it)
        t.play.PressPointOf(*it, x, y);
    if (x < 0) {
        state.SkipWithError("no piece of the lower half shows");
        return 0;
    }
    t.play.MouseDown(MB_LEFT, 0, x, y);
    t.dropX = x;
    t.dropY = y;
    return static_cast<int32_t>(all.size());
}

// Measured: the release that drops the lower half, joins the halves, pulls back and redraws
// the table.
void BM_JoinHalves(benchmark::State& state) {
    TBigGame& t = Game();
    const auto rot = static_cast<int32_t>(state.range(0));
    int32_t joinedPieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        joinedPieces = PickUpHalves(state, t, rot);
        if (joinedPieces == 0) return;
        const int32_t before = t.play.Joins();
        state.ResumeTiming();
        t.play.MouseUp(MB_LEFT, 0, t.dropX, t.dropY);
        state.PauseTiming();
        if (t.play.Joins() == before) {
            state.SkipWithError("the halves did not join");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["pieces"] = joinedPieces;
}
// CPU time of the whole process: a large redraw is composed as two bands on two threads.
BENCHMARK(BM_JoinHalves)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->MeasureProcessCPUTime();

// Measured: Undo of that join (about 1900 pieces move back, their wood edges are split again)
// with the redraw of the table, and Redo.
void BM_UndoJoinHalves(benchmark::State& state) {
    TBigGame& t = Game();
    const auto rot = static_cast<int32_t>(state.range(0));
    const bool redo = state.range(1) != 0;
    int32_t joinedPieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        joinedPieces = PickUpHalves(state, t, rot);
        if (joinedPieces == 0) return;
        t.play.MouseUp(MB_LEFT, 0, t.dropX, t.dropY);
        if (redo && !t.play.CmdUndo()) {
            state.SkipWithError("nothing to undo");
            return;
        }
        state.ResumeTiming();
        const bool done = redo ? t.play.CmdRedo() : t.play.CmdUndo();
        state.PauseTiming();
        if (!done) {
            state.SkipWithError("the join was not taken back");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["pieces"] = joinedPieces;
}
BENCHMARK(BM_UndoJoinHalves)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->MeasureProcessCPUTime();

} // namespace
