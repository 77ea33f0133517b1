// Saving and loading the 1600 x 1200 picture cut at level 0 (about 3900 pieces): a whole save
// (written, flushed to disk and renamed), the in-place tail update of a second save, and a load
// up to the table's pictures: the file read and checked, the emboss cleared, the turned copies
// and the effects made (without rotation and effects; with rotation, Fat Card and shadows).
//
// The files go to QUORL_BENCH_DIR when set, else to the system's temporary folder: the flush
// costs what that disk costs.
#include "cut/tab_sheet.h"
#include "effects/effects.h"
#include "game/player_ui.h"
#include "game/rotated_copies.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"
#include "start/cut_game.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace quorl;
using quorl::TSilentUi;

namespace {

struct TBenchGame {
    TGameState g;
    TAppFlags flags;
    TSavedExtras x;
};

std::string BenchDir() {
    const char* env = std::getenv("QUORL_BENCH_DIR");
    const std::filesystem::path base = env ? env : std::filesystem::temp_directory_path();
    const std::filesystem::path dir = base / ("quorl-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

const std::string& Dir() {
    static const std::string dir = BenchDir();
    return dir;
}

// The level-0 grid cut of a patterned 1600 x 1200 picture, with or without rotation.
TBenchGame& Game(bool rotate) {
    static std::map<bool, std::unique_ptr<TBenchGame>> games;
    std::unique_ptr<TBenchGame>& game = games[rotate];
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
    SetUpCutRecord(b.g.params.Cur, 1600, 1200, {0, 4, 0, static_cast<uint8_t>(rotate ? 1 : 0)});
    if (!CutGame(b.g, ui, 1, sheet)) std::exit(1);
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
    SetUpCutPieces(b.g, ui, step, std::nullopt);
    b.g.table.sJigName = "Bench";
    b.flags.bGameLoaded = true;
    if (!b.x.Thumb.Create24(180, 135)) std::exit(1);
    b.x.Info = "A patterned picture for the benchmark.";
    return b;
}

void Move(TGameState& g, int32_t by) {
    for (int32_t i = 0; i < g.PieceCount(); ++i)
        g.table.aJigs[static_cast<size_t>(i)].X += by;
}

void BM_WholeSave(benchmark::State& state) {
    TBenchGame& b = Game(false);
    TSilentUi ui;
    TSaveContext cx{b.g, b.flags, b.x, ui, Dir() + "/quorl.svt", "", {}};
    const std::string path = Dir() + "/whole.sv1";
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path); // no file of the same game: the whole file is written
        state.ResumeTiming();
        if (!SaveGame(cx, path, true)) state.SkipWithError("save failed");
    }
    bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.counters["pieces"] = b.g.PieceCount();
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_TailUpdate(benchmark::State& state) {
    TBenchGame& b = Game(false);
    TSilentUi ui;
    TSaveContext cx{b.g, b.flags, b.x, ui, Dir() + "/quorl.svt", "", {}};
    const std::string path = Dir() + "/tail.sv1";
    if (!SaveGame(cx, path, true)) state.SkipWithError("save failed");
    const auto size = std::filesystem::file_size(path);
    for (auto _ : state) {
        Move(b.g, 1);
        if (!SaveGame(cx, path, true)) state.SkipWithError("save failed");
    }
    if (std::filesystem::file_size(path) != size) state.SkipWithError("not updated in place");
    state.counters["pieces"] = b.g.PieceCount();
    state.counters["tail_KB"] = static_cast<double>(SavedTailBytes(b.g.PieceCount())) / 1e3;
}

// range(0): rotation; range(1), range(2): emboss and wood styles.
void BM_LoadToTable(benchmark::State& state) {
    const bool rotate = state.range(0) != 0;
    TBenchGame& b = Game(rotate);
    TSilentUi ui;
    TSaveContext cx{b.g, b.flags, b.x, ui, Dir() + "/quorl.svt", "", {}};
    const std::string path = Dir() + (rotate ? "/load_rot.sv1" : "/load.sv1");
    if (!SaveGame(cx, path, true)) state.SkipWithError("save failed");
    const TEffectOptions options{static_cast<uint8_t>(state.range(1)),
                                 static_cast<uint8_t>(state.range(2)), DEFAULT_WOOD_COLOR};
    for (auto _ : state) {
        TGameState g;
        TSavedExtras x;
        if (!ReadSavedGame(g, path, x)) state.SkipWithError("load failed");
        ClearEmboss(g.draw.CutPic[0]);
        int32_t step = 0;
        MakeRotatedCopies(g.draw, g.params.Cur.Rotate != 0, ui, step);
        ApplyEffects(g, options, ui, step);
        benchmark::DoNotOptimize(g.draw.CutPic[0].bits());
    }
    state.counters["pieces"] = b.g.PieceCount();
}

} // namespace

BENCHMARK(BM_WholeSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TailUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadToTable)
    ->ArgNames({"rotate", "emboss", "wood"})
    ->Args({0, 0, 0})
    ->Args({1, 3, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Dir(), ec);
    return 0;
}
