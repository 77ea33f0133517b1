// The big benchmark game: the 1600 x 1200 photograph cut at level 0 (3888 pieces, shape 0,
// rotation, Fat Card and shadows) and started through the game's own start onto a 1920 x 1080
// play area. Shared by the benchmarks that play on it.
#pragma once

#include "base/text_and_files.h"
#include "cut/tab_sheet.h"
#include "game/jigsaw_writer.h"
#include "game/player_ui.h"
#include "play/play_controller.h"
#include "raster/image_io.h"
#include "start/game_start.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorl::bench {

inline constexpr int32_t kFieldW = 1920, kFieldH = 1080;
inline constexpr TEffectOptions kEffects{EMBOSS_FAT_CARD, WOOD_SHADOWS, DEFAULT_WOOD_COLOR};
// Level 0, shape 0, rotation, spread, no fit.
inline constexpr TLevelChoices kChoices{0, 0, 0, 1, 1, 0};

inline std::string BenchTemp(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("quorl_bench_" + std::to_string(::getpid()) + name))
        .string();
}

// The jigsaw file, made once from the photograph.
inline const std::string& BigJigsaw() {
    static const std::string path = [] {
        std::vector<uint8_t> bytes;
        std::string error;
        TJigsawParts parts;
        const std::string photo =
            std::string(QUORL_SOURCE_DIR) + "/data/photos/picos-de-europa.jpg";
        if (!Succeeded(ReadFileBytes(photo, bytes), error) ||
            !Succeeded(MakeJigsawParts(bytes, "", "bench", parts), error) ||
            !Succeeded(WriteJigsawFile(BenchTemp(".qrl"), parts), error)) {
            std::cerr << error << '\n';
            std::exit(1);
        }
        std::atexit([] { std::filesystem::remove(BenchTemp(".qrl")); });
        return BenchTemp(".qrl");
    }();
    return path;
}

inline const TTabSheet& BenchTabSheet() {
    static const TTabSheet sheet = [] {
        TTabSheet s;
        if (TResult r = LoadTabSheet(QUORL_DATA_DIR, s); !r) std::cerr << r.message << '\n';
        return s;
    }();
    return sheet;
}

// A play engine on the play area, ready for Start().
struct TBigTable {
    TGameState g;
    TAppFlags flags;
    TSilentUi ui;
    TPlayController play{g, flags, ui};

    explicit TBigTable(TPlayParams params = {}) {
        params.Effects = kEffects;
        play.SetParams(params);
        play.Resize(kFieldW, kFieldH);
    }
    bool Start() {
        TStartJob job{
            g, flags, ui, play, {kEffects, BenchTemp(".tmp"), {}}, {&BenchTabSheet(), nullptr}, {}};
        std::string error;
        TStartRequest request;
        if (!PrepareJigsaw(request, job.options.TempFile, BigJigsaw(), kChoices, kFieldW, kFieldH,
                           error)) {
            std::cerr << error << '\n';
            return false;
        }
        request.seed = 1;
        const bool started = StartGame(job, request);
        std::filesystem::remove(job.options.TempFile);
        return started;
    }
};

} // namespace quorl::bench
