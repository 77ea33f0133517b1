// quorl-tool new-game JIGSAW.qrl --shape S --level L [--seed N] [--border 0|1] [--rotate 0|1]
//                     [--spread 0|1] [--fit 0|1] [--field WxH] [--emboss 0..3] [--wood 0..2]
//                     [--table OUT.png] [--save OUT.sv1]
// Runs the game's own start on a headless play area: the jigsaw is read, fitted, cut, its
// pieces turned and scattered, the effects computed and the table drawn. Prints the piece
// count, the seed and the time of the whole start; --table writes the play area as the player
// sees it right after; --save writes the game as the game's Save does (a file of the same game
// gets its tail rewritten in place).
#include "args.h"
#include "commands.h"
#include "console_ui.h"
#include "cut/tab_sheet.h"
#include "figures/figures.h"
#include "game/file_names.h"
#include "game/shape_styles.h"
#include "help_text.h"
#include "play/play_controller.h"
#include "play/skins.h"
#include "raster/image_io.h"
#include "saves/leftovers.h"
#include "saves/save_game.h"
#include "saves/saved_play.h"
#include "start/game_start.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace quorl::tool {

namespace {

// Reads sizes such as "800x600": the x at index 3 splits it into 800 and 600. Both sides must lie
// in 64..8192, and w and h are written only when both do, so a refused value leaves the defaults
// alone.
bool ParseSize(std::string_view v, int32_t& w, int32_t& h) {
    const size_t x = v.find('x');
    if (x == std::string_view::npos) return false;
    const auto a = ParseInt<int32_t>(v.substr(0, x)), b = ParseInt<int32_t>(v.substr(x + 1));
    if (!a || !b || *a < 64 || *b < 64 || *a > 8192 || *b > 8192) return false;
    w = *a;
    h = *b;
    return true;
}

} // namespace

int CmdNewGame(std::span<const std::string_view> args) {
    auto usage = [] {
        std::cerr << CommandUsage("new-game");
        return 2;
    };
    if (args.empty()) return usage();
    const std::string path(args[0]);
    std::optional<int32_t> shape, level, seed, border = 0, rotate = 0, spread = 1, fit = 1,
                                               emboss = 0, wood = 0;
    int32_t fieldW = 1600, fieldH = 900;
    std::string tablePath;
    std::string savePath;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (i + 1 >= args.size()) return usage();
        const std::string_view v = args[++i];
        if (a == "--shape")
            shape = ParseInt<int32_t>(v);
        else if (a == "--level")
            level = ParseInt<int32_t>(v);
        else if (a == "--seed") {
            seed = ParseInt<int32_t>(v);
            if (!seed) return usage();
        } else if (a == "--border")
            border = ParseInt<int32_t>(v);
        else if (a == "--rotate")
            rotate = ParseInt<int32_t>(v);
        else if (a == "--spread")
            spread = ParseInt<int32_t>(v);
        else if (a == "--fit")
            fit = ParseInt<int32_t>(v);
        else if (a == "--emboss")
            emboss = ParseInt<int32_t>(v);
        else if (a == "--wood")
            wood = ParseInt<int32_t>(v);
        else if (a == "--field") {
            if (!ParseSize(v, fieldW, fieldH)) return usage();
        } else if (a == "--save")
            savePath = v;
        else if (a == "--table")
            tablePath = v;
        else
            return usage();
    }
    auto in = [](const std::optional<int32_t>& v, int32_t lo, int32_t hi) {
        return v && *v >= lo && *v <= hi;
    };
    if (!in(shape, 0, MAX_SHAPE_STYLE) || !in(level, 0, 13) || !in(border, 0, 1) ||
        !in(rotate, 0, 1) || !in(spread, 0, 1) || !in(fit, 0, 1) || !in(emboss, 0, 3) ||
        !in(wood, 0, 2))
        return usage();

    const std::string dir = RunningProgramFolder();
    std::string error;
    ConsoleUi ui;
    TTabSheet sheet;
    TFigureLibrary figures;
    if (UsesGridCutter(*shape)) {
        TResultOf<TTabSheet> loaded = LoadTabSheet(dir);
        if (!loaded) {
            std::cerr << "quorl-tool: " << loaded.message << '\n';
            return 1;
        }
        sheet = std::move(*loaded);
    }
    if (HasFigures(*shape)) {
        TResultOf<TFigureLibrary> loaded = LoadFigures(dir, ui);
        if (!loaded) {
            std::cerr << "quorl-tool: " << loaded.message << '\n';
            return 1;
        }
        figures = std::move(*loaded);
    }

    TGameState g;
    TAppFlags flags;
    TPlayController table(g, flags, ui);
    TSkins skins;
    LoadSkins(skins, dir);
    table.SetSkins(std::move(skins));
    TPlayParams params;
    params.Effects = {static_cast<uint8_t>(*emboss), static_cast<uint8_t>(*wood),
                      DEFAULT_WOOD_COLOR};
    table.SetParams(params);
    table.Resize(fieldW, fieldH);

    const std::string temp = (std::filesystem::temp_directory_path() /
                              ("quorl-tool-" + std::to_string(::getpid()) + ".tmp"))
                                 .string();
    TStartJob job{g, flags, ui, table, {params.Effects, temp, {}}, {&sheet, &figures}, {}};
    const TLevelChoices choices{*level,
                                static_cast<uint8_t>(*shape),
                                static_cast<uint8_t>(*border),
                                static_cast<uint8_t>(*rotate),
                                static_cast<uint8_t>(*spread),
                                static_cast<uint8_t>(*fit)};
    const auto start = std::chrono::steady_clock::now();
    // The open dialog's part is done before the start: the header read, the choices, the seed.
    TResultOf<TStartRequest> request = PrepareJigsaw(temp, path, choices, fieldW, fieldH);
    if (!request) {
        std::filesystem::remove(temp);
        std::cerr << "quorl-tool: " << path << ": " << request.message << '\n';
        return 1;
    }
    request->seed = seed;
    const bool started = StartGame(job, *request);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (!started) {
        std::cerr << "quorl-tool: " << path << ": the game did not start\n";
        return 1;
    }
    std::cout << "pieces=" << g.params.Cur.TotalTileNum << " seed=" << g.params.Cur.GameSeed
              << " ms=" << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
              << '\n';
    if (!savePath.empty()) {
        // The temporary file sits beside the output under a name of this process's own: never
        // the game's quorl.svt, which a running game may be writing.
        const std::filesystem::path out(savePath);
        const std::string folder = out.has_parent_path() ? out.parent_path().string() : ".";
        SweepToolSaveTemps(folder);
        const std::string tempSave = MakeToolSaveTemp(folder);
        if (tempSave.empty()) {
            std::cerr << "quorl-tool: " << savePath
                      << ": cannot create a temporary file beside it\n";
            return 1;
        }
        const TSavedExtras extras = SavedExtrasOf(g.table, {});
        TSaveContext cx{g, flags, extras, ui, tempSave, "", {}};
        const bool saved = SaveGame(cx, savePath, false);
        ::unlink(tempSave.c_str()); // still there when the fast path wrote the tail in place
        if (!saved) {
            std::cerr << "quorl-tool: " << savePath << ": the game was not saved\n";
            return 1;
        }
    }
    if (!tablePath.empty()) {
        TMyBitmap shot;
        shot.CopyFromBitmap(table.Surface());
        if (!Succeeded(SavePng(shot, tablePath), error)) {
            std::cerr << "quorl-tool: " << tablePath << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace quorl::tool
