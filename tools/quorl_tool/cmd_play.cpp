// quorl-tool play JIGSAW.qrl [new-game options] [--field WxH] --events FILE [--table OUT.png]
//                 [--solved OUT.bmp] [--save OUT.sv1]
// quorl-tool play GAME.sv1 [--field WxH] [--emboss..] --events FILE [...]
// quorl-tool autoplay JIGSAW.qrl|GAME.sv1 [new-game options]
// Starts a game as new-game does (or loads a saved game as the game's Open does), then feeds
// input to the game controller exactly as the play field would: `play` from an events file,
// `autoplay` by solving the puzzle with presses, moves, releases and wheel steps only. --save
// writes the game as it stands after the events, as the game's Save does.
#include "args.h"
#include "base/text_and_files.h"
#include "commands.h"
#include "console_ui.h"
#include "cut/tab_sheet.h"
#include "effects/effects.h"
#include "effects/emboss.h"
#include "figures/figures.h"
#include "game/file_names.h"
#include "game/rotated_copies.h"
#include "game/shape_styles.h"
#include "help_text.h"
#include "play/event_script.h"
#include "play/play_controller.h"
#include "play/skins.h"
#include "raster/image_io.h"
#include "saves/leftovers.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"
#include "saves/saved_play.h"
#include "start/game_start.h"
#include "stats/game_records.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorl::tool {

namespace {

// Every question is answered Yes; the sounds played are kept for the report.
class ScriptUi : public ConsoleUi {
public:
    ScriptUi() : ConsoleUi(TMsgAnswer::Yes) {}
    std::vector<std::string> sounds;
    void PlaySound(std::string_view name) override { sounds.emplace_back(name); }
};

struct TPlayArgs {
    std::string jigsaw, events, tablePath, solvedPath, savePath, statsPath;
    bool savedSource = false; // the source is a saved game, which carries its own level
    // Shape, level and seed have no default. ParseArgs insists on the first two for a new game,
    // while an empty seed is passed on as none given.
    std::optional<int32_t> shape, level, seed, border = 0, rotate = 0, spread = 1, fit = 1,
                                               emboss = 0, wood = 0, snap = 12;
    int32_t fieldW = 1600, fieldH = 900;
};

// Splits at the first x, so "1600x900" gives 1600 and 900. Both must lie in 64..8192; otherwise w
// and h keep what they had.
bool ParseField(std::string_view v, int32_t& w, int32_t& h) {
    const size_t x = v.find('x');
    if (x == std::string_view::npos) return false;
    const auto a = ParseInt<int32_t>(v.substr(0, x)), b = ParseInt<int32_t>(v.substr(x + 1));
    if (!a || !b || *a < 64 || *b < 64 || *a > 8192 || *b > 8192) return false;
    w = *a;
    h = *b;
    return true;
}

bool ParseArgs(std::span<const std::string_view> args, bool withEvents, TPlayArgs& p) {
    if (args.empty()) return false;
    p.jigsaw = args[0];
    p.savedSource = LowerExtension(std::string(p.jigsaw)) == ".sv1";
    bool gameOption = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (i + 1 >= args.size()) return false;
        const std::string_view v = args[++i];
        auto num = [&](std::optional<int32_t>& o) {
            o = ParseInt<int32_t>(v);
            return o.has_value();
        };
        bool ok = true;
        if (a == "--shape" || a == "--level" || a == "--seed" || a == "--border" ||
            a == "--rotate" || a == "--spread" || a == "--fit")
            gameOption = true;
        if (a == "--shape")
            ok = num(p.shape);
        else if (a == "--level")
            ok = num(p.level);
        else if (a == "--seed")
            ok = num(p.seed);
        else if (a == "--border")
            ok = num(p.border);
        else if (a == "--rotate")
            ok = num(p.rotate);
        else if (a == "--spread")
            ok = num(p.spread);
        else if (a == "--fit")
            ok = num(p.fit);
        else if (a == "--emboss")
            ok = num(p.emboss);
        else if (a == "--wood")
            ok = num(p.wood);
        else if (a == "--snap")
            ok = num(p.snap);
        else if (a == "--field")
            ok = ParseField(v, p.fieldW, p.fieldH);
        else if (withEvents && a == "--events")
            p.events = v;
        else if (withEvents && a == "--table")
            p.tablePath = v;
        else if (withEvents && a == "--solved")
            p.solvedPath = v;
        else if (withEvents && a == "--save")
            p.savePath = v;
        else if (withEvents && a == "--stats")
            p.statsPath = v;
        else
            ok = false;
        if (!ok) return false;
    }
    auto in = [](const std::optional<int32_t>& v, int32_t lo, int32_t hi) {
        return v && *v >= lo && *v <= hi;
    };
    const bool common = in(p.emboss, 0, 3) && in(p.wood, 0, 2) && in(p.snap, 10, 30) &&
                        (!withEvents || !p.events.empty());
    if (p.savedSource) return !gameOption && common;
    return in(p.shape, 0, MAX_SHAPE_STYLE) && in(p.level, 0, 13) && in(p.border, 0, 1) &&
           in(p.rotate, 0, 1) && in(p.spread, 0, 1) && in(p.fit, 0, 1) && common;
}

// A started game with its controller.
struct TToolGame {
    TGameState g;
    TAppFlags flags;
    TTabSheet sheet; // what the cut reads
    TFigureLibrary figures;
    ScriptUi ui;
    TPlayController play{g, flags, ui};
    std::string solvedPath;
    TSavedPlay loaded; // what a loaded saved game carried beyond the game state
    // The playing time and records: in the --stats file, else in memory only.
    std::optional<TGameRecords> records;
};

// Loads a saved game onto the table as the game's Open does: the file is read (and checked)
// whole, then the table, the turned copies and the effects are made again for its pieces.
bool LoadSavedOnto(TToolGame& t, const std::string& path) {
    TSavedExtras x;
    const TResultOf<TSavedRead, TReadFailure> r = ReadSavedGame(t.g, path, x);
    if (!r) {
        t.ui.PlainMessage(path + ": " + r.message);
        return false;
    }
    t.flags.SavedGameLoaded(path, t.g.table.sJigName);
    int32_t step = 0;
    try {
        t.play.SetUpTable(t.g.params.Cur.ImageW, t.g.params.Cur.ImageH);
        t.play.SetUpThumbWin(t.g.params.Cur.ImageW, t.g.params.Cur.ImageH);
        ClearEmboss(t.g.draw.CutPic[0]);
        MakeRotatedCopies(t.g.draw, t.g.params.Cur.Rotate != 0, t.ui, step);
        ApplyEffects(t.g, t.play.Params().Effects, t.ui, step);
    } catch (const std::exception& e) {
        t.flags.bGameLoaded = false;
        t.ui.PlainMessage(path + ": " + e.what());
        return false;
    }
    RestoreSavedWindows(t.g.table, x);
    t.play.AfterSavedLoad(x.Play.WeightPiece);
    t.loaded = x.Play;
    return true;
}

bool StartGameFor(TToolGame& t, const TPlayArgs& p) {
    const std::string dir = RunningProgramFolder();
    std::string error;
    if (!p.savedSource && UsesGridCutter(*p.shape)) {
        TResultOf<TTabSheet> sheet = LoadTabSheet(dir);
        if (!sheet) {
            std::cerr << "quorl-tool: " << sheet.message << '\n';
            return false;
        }
        t.sheet = std::move(*sheet);
    }
    if (!p.savedSource && HasFigures(*p.shape)) {
        TResultOf<TFigureLibrary> figures = LoadFigures(dir, t.ui);
        if (!figures) {
            std::cerr << "quorl-tool: " << figures.message << '\n';
            return false;
        }
        t.figures = std::move(*figures);
    }
    TSkins skins;
    LoadSkins(skins, dir);
    t.play.SetSkins(std::move(skins));
    TPlayParams params;
    params.Effects = {static_cast<uint8_t>(*p.emboss), static_cast<uint8_t>(*p.wood),
                      DEFAULT_WOOD_COLOR};
    params.StuckKoef = *p.snap;
    params.StarDelayMs = 0;
    t.play.SetParams(params);
    t.play.Resize(p.fieldW, p.fieldH);
    TFinishHooks hooks;
    hooks.finishDialog = [&t] { return !t.solvedPath.empty(); };
    hooks.saveDialog = [&t] { return t.solvedPath; };
    t.play.SetFinishHooks(std::move(hooks));
    t.records.emplace(p.statsPath, t.ui);
    t.play.SetPlayObserver(&*t.records);
    if (p.savedSource) {
        TStartJob job{t.g,
                      t.flags,
                      t.ui,
                      t.play,
                      {params.Effects, {}, {}},
                      {},
                      [&t](const std::string& path) { return LoadSavedOnto(t, path); }};
        if (!StartGame(job, RequestFor(p.jigsaw))) {
            std::cerr << "quorl-tool: " << p.jigsaw << ": the saved game was not loaded\n";
            return false;
        }
        return true;
    }
    const std::string temp = (std::filesystem::temp_directory_path() /
                              ("quorl-tool-" + std::to_string(::getpid()) + ".tmp"))
                                 .string();
    TStartJob job{t.g, t.flags, t.ui, t.play, {params.Effects, temp, {}}, {&t.sheet, &t.figures},
                  {}};
    const TLevelChoices choices{*p.level,
                                static_cast<uint8_t>(*p.shape),
                                static_cast<uint8_t>(*p.border),
                                static_cast<uint8_t>(*p.rotate),
                                static_cast<uint8_t>(*p.spread),
                                static_cast<uint8_t>(*p.fit)};
    // The open dialog's part, done here: the header read, the choices and the seed box.
    TResultOf<TStartRequest> request = PrepareJigsaw(temp, p.jigsaw, choices, p.fieldW, p.fieldH);
    bool ok = static_cast<bool>(request);
    if (ok) {
        request->seed = p.seed;
        ok = StartGame(job, *request);
    } else {
        error = request.message;
    }
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    if (!ok) {
        std::cerr << "quorl-tool: " << p.jigsaw << ": "
                  << (error.empty() ? "the game did not start" : error) << '\n';
        return false;
    }
    return true;
}

int CountGroups(const TGameState& g) {
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i)
        seen.push_back(g.table.aJigs[static_cast<size_t>(i)].Group);
    std::sort(seen.begin(), seen.end());
    return static_cast<int>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

void PrintTable(TToolGame& t) {
    const TGameState& g = t.g;
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        int32_t ax = -1, ay = -1;
        t.play.PressPointOf(i, ax, ay);
        std::cout << "piece " << i << " x=" << j.X << " y=" << j.Y << " box=" << j.BoxX << ','
                  << j.BoxY << " group=" << j.Group << " win=" << int{j.Win}
                  << " rot=" << int{j.Rot} << " sel=" << int{j.Selected} << " home=" << j.CellX
                  << ',' << j.CellY << " at=" << ax << ',' << ay << '\n';
    }
    std::cout << "solved=" << (t.flags.bSolved ? 1 : 0) << " groups=" << CountGroups(g) << '\n';
}

} // namespace

int CmdPlay(std::span<const std::string_view> args) {
    TPlayArgs p;
    if (!ParseArgs(args, true, p)) {
        std::cerr << CommandUsage("play");
        return 2;
    }
    std::ifstream events(p.events);
    if (!events) {
        std::cerr << "quorl-tool: " << p.events << ": cannot be read\n";
        return 1;
    }
    TToolGame t;
    t.solvedPath = p.solvedPath;
    if (!StartGameFor(t, p)) return 1;
    std::string line;
    for (int32_t n = 1; std::getline(events, line); ++n)
        if (!FeedEventLine(t.play, line)) {
            std::cerr << "quorl-tool: " << p.events << ":" << n << ": malformed event\n";
            return 2;
        }
    t.records->Flush(true);
    PrintTable(t);
    if (!p.savePath.empty()) {
        // The temporary file sits beside the output under a name of this process's own: never
        // the game's quorl.svt, which a running game may be writing.
        const std::filesystem::path out(p.savePath);
        const std::string folder = out.has_parent_path() ? out.parent_path().string() : ".";
        SweepToolSaveTemps(folder);
        const std::string tempSave = MakeToolSaveTemp(folder);
        if (tempSave.empty()) {
            std::cerr << "quorl-tool: " << p.savePath
                      << ": cannot create a temporary file beside it\n";
            return 1;
        }
        TSaveSettings settings;
        if (p.savedSource) {
            settings.BkgSettings = t.loaded.BkgSettings;
            settings.PlayP = t.loaded.PlayP;
        }
        settings.WeightPiece = t.play.WeightJig();
        const TSavedExtras extras = SavedExtrasOf(t.g.table, settings);
        TSaveContext cx{t.g, t.flags, extras, t.ui, tempSave, "", {}};
        const bool saved = SaveGame(cx, p.savePath, false);
        ::unlink(tempSave.c_str()); // still there when the fast path wrote the tail in place
        if (!saved) {
            std::cerr << "quorl-tool: " << p.savePath << ": the game was not saved\n";
            return 1;
        }
    }
    std::string error;
    if (!p.tablePath.empty()) {
        TMyBitmap shot;
        shot.CopyFromBitmap(t.play.Surface());
        if (!Succeeded(SavePng(shot, p.tablePath), error)) {
            std::cerr << "quorl-tool: " << p.tablePath << ": " << error << '\n';
            return 1;
        }
    }
    if (!p.solvedPath.empty() && !std::filesystem::exists(p.solvedPath)) {
        const TResultOf<TMyBitmap> img = t.play.BuildSolvedImage();
        if (!img) error = img.message;
        if (!img || !Succeeded(SaveBmp24(*img, p.solvedPath), error)) {
            std::cerr << "quorl-tool: " << p.solvedPath << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

namespace {

// Solves the game with the mouse: every piece is turned upright with wheel steps and dragged to
// its place beside the growing anchor group, where the controller's own joining takes it.
class TAutoPlayer {
public:
    explicit TAutoPlayer(TToolGame& t) : t_(t), g_(t.g) {}

    bool Run(int32_t& moves) {
        const int32_t n = g_.params.Cur.TotalTileNum;
        const int32_t anchor = g_.IsFramed() ? n - 1 : 0;
        const TMyWin& w = g_.table.Wins[g_.table.Wins.Current];
        // Upright first, then the anchor to the top-left corner of the view.
        for (int32_t i = 0; i < n; ++i) {
            if (g_.table.aJigs[static_cast<size_t>(i)].Rot == 0) continue;
            int32_t x = 0, y = 0;
            if (!t_.play.PressPointOf(i, x, y)) continue;
            t_.play.MouseWheel(g_.table.aJigs[static_cast<size_t>(i)].Rot, x, y);
            ++moves;
        }
        for (int32_t pass = 0; pass < 50 && !t_.flags.bSolved; ++pass) {
            bool progress = false;
            // The anchor group back to the top-left corner of the view.
            const JIG_ITEM& a0 = g_.table.aJigs[static_cast<size_t>(anchor)];
            MoveGroupBy(a0.Group, w.ViewX + 4 - a0.X, w.ViewY + 4 - a0.Y, moves);
            for (int32_t i = 0; i < n && !t_.flags.bSolved; ++i) {
                const JIG_ITEM& a = g_.table.aJigs[static_cast<size_t>(anchor)];
                const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
                if (j.Group == a.Group) continue;
                if (j.Rot != 0) {
                    int32_t x = 0, y = 0;
                    if (t_.play.PressPointOf(i, x, y)) {
                        t_.play.MouseWheel(j.Rot, x, y);
                        ++moves;
                    }
                    continue;
                }
                // In place relative to the anchor: the box offsets of the picture.
                const int32_t dx = a.X + (j.BoxX - a.BoxX) - j.X;
                const int32_t dy = a.Y + (j.BoxY - a.BoxY) - j.Y;
                if (dx == 0 && dy == 0) continue;
                if (MoveBy(i, dx, dy, moves)) {
                    progress = true;
                } else {
                    // Covered by the group: the group goes onto the piece instead.
                    int32_t x = 0, y = 0;
                    if (!t_.play.PressPointOf(i, x, y) && MoveGroupBy(a.Group, -dx, -dy, moves))
                        progress = true;
                }
            }
            if (!progress) break;
        }
        return t_.flags.bSolved;
    }

private:
    // Drags piece i by (dx, dy) when it can be picked and the drop point lies in the view.
    bool MoveBy(int32_t i, int32_t dx, int32_t dy, int32_t& moves) {
        int32_t x = 0, y = 0;
        if (!t_.play.PressPointOf(i, x, y)) return false;
        const TMyWin& w = g_.table.Wins[g_.table.aJigs[static_cast<size_t>(i)].Win];
        if (!w.Client.Contains(x + dx, y + dy)) return false;
        t_.play.MouseDown(MB_LEFT, 0, x, y);
        t_.play.MouseMove(0, x + dx / 2, y + dy / 2);
        t_.play.MouseMove(0, x + dx, y + dy);
        t_.play.MouseUp(MB_LEFT, 0, x + dx, y + dy);
        ++moves;
        return true;
    }

    // Drags group `group` by (dx, dy) through any piece of it that can be picked.
    bool MoveGroupBy(int32_t group, int32_t dx, int32_t dy, int32_t& moves) {
        if (dx == 0 && dy == 0) return false;
        for (int32_t k = 0; k < g_.params.Cur.TotalTileNum; ++k)
            if (g_.table.aJigs[static_cast<size_t>(k)].Group == group && MoveBy(k, dx, dy, moves))
                return true;
        return false;
    }

    TToolGame& t_;
    // A shortcut to t_.g. Both are references, so the game must outlive the player.
    TGameState& g_;
};

} // namespace

int CmdAutoplay(std::span<const std::string_view> args) {
    TPlayArgs p;
    if (!ParseArgs(args, false, p)) {
        std::cerr << CommandUsage("autoplay");
        return 2;
    }
    TToolGame t;
    if (!StartGameFor(t, p)) return 1;
    const auto start = std::chrono::steady_clock::now();
    int32_t moves = 0;
    TAutoPlayer player(t);
    const bool solved = player.Run(moves);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::cout << "moves=" << moves << " joins=" << t.play.Joins() << " solved=" << (solved ? 1 : 0)
              << " ms=" << ms << '\n';
    if (!solved) {
        PrintTable(t); // what was left, for a look
        // The picture is assembled in the view of the first side, so it must fit there.
        const TMyWin& side = t.g.table.Wins[MW_SIDE0];
        if (t.g.params.Cur.ImageW > side.Client.Width || t.g.params.Cur.ImageH > side.Client.Height)
            std::cerr << "quorl-tool: the " << t.g.params.Cur.ImageW << " x "
                      << t.g.params.Cur.ImageH << " picture does not fit the " << side.Client.Width
                      << " x " << side.Client.Height
                      << " view; a larger --field (or --fit 1) lets it\n";
    }
    return solved ? 0 : 1;
}

} // namespace quorl::tool
