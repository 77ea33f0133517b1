// The big benchmark game: the 1600 x 1200 photograph cut at level 0 (3888 pieces, shape 0,
// rotation, Fat Card and shadows) and started through the game's own start onto a 1920 x 1080
// play area (or one of another size). Shared by the benchmarks that play on it.
#pragma once

#include "base/text_and_files.h"
#include "cut/tab_sheet.h"
#include "game/jigsaw_writer.h"
#include "game/player_ui.h"
#include "play/play_controller.h"
#include "raster/image_io.h"
#include "start/game_start.h"

#include <algorithm>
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
        const std::string photo =
            std::string(QUORL_SOURCE_DIR) + "/data/photos/picos-de-europa.jpg";
        TResultOf<std::vector<uint8_t>> bytes = ReadFileBytes(photo);
        const TResultOf<TJigsawParts> parts =
            bytes ? MakeJigsawParts(*bytes, "", "bench") : TResult::Failure(bytes.message);
        std::string error = parts.message;
        if (!parts || !Succeeded(WriteJigsawFile(BenchTemp(".qrl"), *parts), error)) {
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
        TResultOf<TTabSheet> s = LoadTabSheet(QUORL_DATA_DIR);
        if (!s) std::cerr << s.message << '\n';
        return s ? std::move(*s) : TTabSheet();
    }();
    return sheet;
}

// A play engine on the play area, ready for Start().
struct TBigTable {
    TGameState g;
    TAppFlags flags;
    TSilentUi ui;
    TPlayController play{g, flags, ui};

    int32_t fieldW, fieldH;

    explicit TBigTable(TPlayParams params = {}, int32_t w = kFieldW, int32_t h = kFieldH)
        : fieldW(w), fieldH(h) {
        params.Effects = kEffects;
        play.SetParams(params);
        play.Resize(fieldW, fieldH);
    }
    bool Start() {
        TStartJob job{
            g, flags, ui, play, {kEffects, BenchTemp(".tmp"), {}}, {&BenchTabSheet(), nullptr}, {}};
        TResultOf<TStartRequest> prepared =
            PrepareJigsaw(job.options.TempFile, BigJigsaw(), kChoices, fieldW, fieldH);
        if (!prepared) {
            std::cerr << prepared.message << '\n';
            return false;
        }
        TStartRequest request = std::move(*prepared);
        request.seed = 1;
        const bool started = StartGame(job, request);
        std::filesystem::remove(job.options.TempFile);
        return started;
    }
};

// Step k of a drag as a mouse reports it: 6 pixels at a time round a small octagon, back at the
// start after every 8 steps.
inline void NextDragStep(size_t k, int32_t& x, int32_t& y) {
    static constexpr int32_t step[8][2] = {{6, 0},  {4, 4},   {0, 6},  {-4, 4},
                                           {-6, 0}, {-4, -4}, {0, -6}, {4, -4}};
    x += step[k % 8][0];
    y += step[k % 8][1];
}

// Group numbers 0, 1, 2, ... in drawing order, as the game keeps them.
inline void RenumberGroups(TGameState& g) {
    g.SortOrder();
    int32_t next = -1, last = 0;
    for (size_t k = 0; k < g.draw.aOrder.size(); ++k) {
        if (k == 0 || g.draw.aOrder[k].Group != last) ++next;
        last = g.draw.aOrder[k].Group;
        g.table.aJigs[static_cast<size_t>(g.draw.aOrder[k].Index)].Group = next;
    }
    g.SortOrder();
}

// Pieces `members` become one group in orientation `rot`, lying as in the picture with the
// group's top-left corner at (x, y) of the first table window.
inline void AssembleGroup(TGameState& g, const std::vector<int32_t>& members, int32_t rot,
                          int32_t x, int32_t y, int32_t group) {
    auto J = [&g](int32_t i) -> JIG_ITEM& { return g.table.aJigs[static_cast<size_t>(i)]; };
    for (int32_t i : members) {
        JIG_ITEM& j = J(i);
        j.Rot = 0;
        g.UpdateJigGeometry(i);
        j.X = j.BoxX;
        j.Y = j.BoxY;
        j.Win = MW_SIDE0;
        j.Group = group;
    }
    // Turned clockwise as the game turns a group (about a fixed pivot), so that pieces in place
    // stay in place.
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

// The first `n` pieces of the picture's top rows, row by row.
inline std::vector<int32_t> TopRowPieces(const TGameState& g, size_t n) {
    std::vector<int32_t> members;
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i)
        members.push_back(i);
    std::sort(members.begin(), members.end(), [&](int32_t a, int32_t b) {
        const JIG_ITEM &ja = g.table.aJigs[static_cast<size_t>(a)], &jb = g.table.aJigs[static_cast<size_t>(b)];
        return ja.CellY != jb.CellY ? ja.CellY < jb.CellY : ja.CellX < jb.CellX;
    });
    members.resize(std::min(n, members.size()));
    return members;
}

} // namespace quorl::bench
