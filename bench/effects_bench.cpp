// The surface effects of a 1600 x 1200 picture cut at level 0 (about 3900 pieces): building
// the emboss offsets and the wood edge map of one orientation, and drawing every piece once
// with its relief and shadow into a 1920 x 1080 play area (beside plain block copies of the
// same boxes, the floor for that).
//
// Shape style 0 is the irregular cutter, 4 the grid cutter.
#include "cut/tab_sheet.h"
#include "effects/effects.h"
#include "effects/emboss.h"
#include "effects/piece_pixels.h"
#include "game/player_ui.h"
#include "game/rotated_copies.h"
#include "raster/compositing.h"
#include "start/cut_game.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>

using namespace quorl;
using quorl::TSilentUi;

namespace {

struct TBenchGame {
    TGameState g;
    std::string cutter;
};

// The level-0 cut of a patterned 1600 x 1200 picture in a shape style, made once; with
// `rotate`, the game has its turned copies.
TBenchGame& Game(int64_t shape, bool rotate = false) {
    static std::map<int64_t, std::unique_ptr<TBenchGame>> games;
    std::unique_ptr<TBenchGame>& game = games[shape * 2 + (rotate ? 1 : 0)];
    if (game) return *game;
    game = std::make_unique<TBenchGame>();
    TBenchGame& b = *game;
    TResultOf<TTabSheet> read =
        LoadTabSheetFile(std::string(QUORL_DATA_DIR) + "/" + TAB_SHEET_FILE);
    if (!read) {
        std::cerr << read.message << '\n';
        std::exit(1);
    }
    const TTabSheet sheet = std::move(*read);
    TSilentUi ui;
    b.cutter = "shape " + std::to_string(shape);
    SetUpCutRecord(b.g.params.Cur, 1600, 1200,
                   {0, static_cast<uint8_t>(shape), 0, static_cast<uint8_t>(rotate ? 1 : 0)});
    if (const TResult cut = CutGame(b.g, ui, 1, sheet); !cut) {
        std::cerr << cut.message << '\n';
        std::exit(1);
    }
    TMyBitmap& pic = b.g.draw.Picture[0];
    if (!pic.Create24(1600, 1200)) std::exit(1);
    for (int32_t y = 0; y < 1200; ++y) {
        uint8_t* p = pic.RowPtr(y);
        for (int32_t x = 0; x < 1600; ++x, p += 3) {
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(x ^ y);
            p[2] = static_cast<uint8_t>(y * 3);
        }
    }
    int32_t step = 0;
    MakeRotatedCopies(b.g.draw, b.g.params.Cur.Rotate != 0, ui, step);
    for (int32_t i = 0; i < b.g.PieceCount(); ++i) {
        b.g.table.aJigs[static_cast<size_t>(i)].Group = i;
        b.g.UpdateJigGeometry(i);
    }
    return b;
}

// What ApplyEffects does for one orientation: release the map, build map and offsets.
void BM_BuildEffects(benchmark::State& state) {
    TBenchGame& b = Game(state.range(0));
    const TEffectOptions options{static_cast<uint8_t>(state.range(1)),
                                 static_cast<uint8_t>(state.range(2)), DEFAULT_WOOD_COLOR};
    for (auto _ : state) {
        b.g.draw.WoodMap[0].Release();
        BuildEffects(b.g, options, 0);
        benchmark::DoNotOptimize(b.g.draw.CutPic[0].bits());
    }
    state.SetLabel(b.cutter);
    state.counters["pieces"] = b.g.PieceCount();
}

// What the options dialog's OK does with new effects on the level-0 game with rotation: clear
// the offsets of all four orientations and apply the effects again.
void BM_ApplyEffectsRotated(benchmark::State& state) {
    TGameState& g = Game(0, true).g;
    const TEffectOptions options{static_cast<uint8_t>(state.range(0)),
                                 static_cast<uint8_t>(state.range(1)), DEFAULT_WOOD_COLOR};
    TSilentUi ui;
    for (auto _ : state) {
        for (TMyBitmap& cut : g.draw.CutPic)
            ClearEmboss(cut);
        int32_t step = 0;
        ApplyEffects(g, options, ui, step);
        benchmark::DoNotOptimize(g.draw.CutPic[3].bits());
    }
    state.counters["pieces"] = g.PieceCount();
}

// Every piece once, spread over a play area the size of a full-HD screen.
void BM_DrawAllPieces(benchmark::State& state) {
    TBenchGame& b = Game(state.range(0));
    b.g.draw.WoodMap[0].Release();
    const TEffectOptions options{static_cast<uint8_t>(state.range(1)),
                                 static_cast<uint8_t>(state.range(2)), DEFAULT_WOOD_COLOR};
    BuildEffects(b.g, options, 0);
    b.g.draw.WoodDepth = WoodDepthFor(options.WoodStyle);
    const TJigPaint paint = MakeJigPaint(options, b.g.draw.WoodDepth);
    b.g.table.aJigs[7].Selected = 1;
    TMyBitmap target;
    if (!target.Create24(1920, 1080)) std::exit(1);
    FillBox(target, 0, 0, 1920, 1080, 0x989898);
    TMyRect all;
    all.InitSize(0, 0, 1920, 1080);
    int64_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (int32_t i = 0; i < b.g.PieceCount(); ++i) {
            const JIG_ITEM& j = b.g.table.aJigs[static_cast<size_t>(i)];
            const int32_t x = (i * 37) % (1920 - 80), y = (i * 53) % (1080 - 80);
            DrawJigAt(target, all, b.g, i, paint, x, y);
            pixels += int64_t{j.RotW + 5} * (j.RotH + 5);
        }
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(b.cutter);
    state.counters["pieces"] = b.g.PieceCount();
    state.counters["pixels"] = static_cast<double>(pixels);
}

// The floor: the same boxes copied as plain rows, no keys and no effects.
void BM_CopyAllBoxes(benchmark::State& state) {
    TBenchGame& b = Game(state.range(0));
    TMyBitmap target;
    if (!target.Create24(1920, 1080)) std::exit(1);
    for (auto _ : state) {
        for (int32_t i = 0; i < b.g.PieceCount(); ++i) {
            const JIG_ITEM& j = b.g.table.aJigs[static_cast<size_t>(i)];
            const int32_t x = (i * 37) % (1920 - 80), y = (i * 53) % (1080 - 80);
            CopyBlock(target, x, y, std::min(j.RotW + 5, 1600 - j.SrcX),
                      std::min(j.RotH + 5, 1200 - j.SrcY), b.g.draw.Picture[0], j.SrcX, j.SrcY);
        }
        benchmark::DoNotOptimize(target.bits());
    }
}

} // namespace

BENCHMARK(BM_BuildEffects)
    ->ArgNames({"shape", "emboss", "wood"})
    ->Args({0, 3, 2})
    ->Args({0, 3, 0})
    ->Args({0, 0, 2})
    ->Args({0, 1, 1})
    ->Args({4, 3, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAllPieces)
    ->ArgNames({"shape", "emboss", "wood"})
    ->Args({0, 3, 2})
    ->Args({0, 3, 1})
    ->Args({0, 0, 0})
    ->Args({4, 3, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyEffectsRotated)
    ->ArgNames({"emboss", "wood"})
    ->Args({3, 2})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CopyAllBoxes)->ArgName("shape")->Arg(0)->Unit(benchmark::kMillisecond);
