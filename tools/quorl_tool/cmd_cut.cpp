// quorl-tool cut PICTURE --shape S --level L [--border 0|1] [--seed N] [--out CUT.png]
//                [--pieces VIEW.png] [--emboss 0..3] [--wood 0..2] [--wood-color RRGGBB]
//                [--rotate 0..3] [--render OUT.png]
// Cuts a picture exactly as the game does for that seed and reports the piece count and the
// time the cut took (with shape style 3 also the figure pieces, from the program folder's
// figure library); optionally writes the cut picture, an exploded view of the pieces and the
// assembled picture, both with the surface effects in orientation --rotate.
#include "args.h"
#include "commands.h"
#include "console_ui.h"
#include "cut/levels.h"
#include "cut/tab_sheet.h"
#include "effects/effects.h"
#include "effects/piece_pixels.h"
#include "figures/figures.h"
#include "game/file_names.h"
#include "game/shape_styles.h"
#include "help_text.h"
#include "raster/compositing.h"
#include "raster/image_io.h"
#include "start/cut_game.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>

namespace quorl::tool {

namespace {

// A colour written RRGGBB, as colour pickers show it.
std::optional<TColor> ParseRgb(std::string_view text) {
    if (text.size() != 6) return std::nullopt;
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + 6, v, 16);
    if (ec != std::errc() || end != text.data() + 6) return std::nullopt;
    return MakeColor(static_cast<int32_t>(v >> 16), static_cast<int32_t>(v >> 8 & 255),
                     static_cast<int32_t>(v & 255));
}

// Every piece of orientation r drawn with its effects, each grid cell moved `gap` pixels
// further from its neighbours, on the table's grey; the frame is split at the jigsaw
// rectangle's right and bottom edges and its parts moved out with the cells.
TResultOf<TMyBitmap> ExplodedView(const TGameState& g, const TJigPaint& paint, int32_t r) {
    const JIG_P& p = g.params.Cur;
    const bool odd = (r & 1) != 0;
    const int32_t cols = odd ? p.TilePY : p.TilePX, rows = odd ? p.TilePX : p.TilePY;
    const int32_t w = odd ? p.ImageH : p.ImageW, h = odd ? p.ImageW : p.ImageH;
    const int32_t gap = 2 * p.TabS + std::max(6, p.TileS / 4);
    const int32_t edge = g.IsFramed() ? gap : 0;
    const int32_t growW = (std::max(cols, 1) - 1) * gap + 2 * edge;
    const int32_t growH = (std::max(rows, 1) - 1) * gap + 2 * edge;
    const int32_t reach = JigReach(paint);
    TMyBitmap view;
    QUORL_TRY(view.Create24(w + growW + reach, h + growH + reach));
    FillBox(view, 0, 0, view.Width(), view.Height(), 0x989898);
    TMyRect all;
    all.InitSize(0, 0, view.Width(), view.Height());
    const int32_t cells = p.TilePX * p.TilePY;
    for (int32_t i = 0; i < p.TotalTileNum; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (i >= cells) {                                            // the frame, in four parts
            const int32_t right = w - p.JigsL, bottom = h - p.JigsT; // first column/row moved
            const TJigSurfaces src = SurfacesOf(g.draw, j.Rot);
            const int32_t xs[3] = {0, right, w + reach}, ys[3] = {0, bottom, h + reach};
            for (int32_t qy = 0; qy < 2; ++qy)
                for (int32_t qx = 0; qx < 2; ++qx)
                    DrawJigPixels(view, all,
                                  {xs[qx] + qx * growW, ys[qy] + qy * growH, xs[qx + 1] - xs[qx],
                                   ys[qy + 1] - ys[qy], xs[qx], ys[qy]},
                                  src, j, paint);
            continue;
        }
        const int32_t col = i % p.TilePX, row = i / p.TilePX;
        const int32_t tc[4] = {col, p.TilePY - 1 - row, p.TilePX - 1 - col, row};
        const int32_t tr[4] = {row, col, p.TilePY - 1 - row, p.TilePX - 1 - col};
        DrawJigAt(view, all, g, i, paint, j.SrcX + tc[r & 3] * gap + edge,
                  j.SrcY + tr[r & 3] * gap + edge);
    }
    return view;
}

// The assembled picture of orientation r as the solved image shows it: every piece at its own
// place, one pixel in from the corner, on black.
TResultOf<TMyBitmap> AssembledView(const TGameState& g, const TJigPaint& paint, int32_t r) {
    const TMyBitmap& pic = g.draw.Picture[static_cast<size_t>(r)];
    TMyBitmap view;
    QUORL_TRY(view.Create24(pic.Width() + 2, pic.Height() + 2));
    DrawAssembled(view, g, paint, 1, 1);
    return view;
}

// What the command line asks for.
struct TCutArgs {
    std::string picturePath;
    int32_t shape = -1, level = -1, border = 0, emboss = 0, wood = 0, rotate = 0;
    std::optional<int32_t> seed;
    TColor woodColor = DEFAULT_WOOD_COLOR;
    std::string outPath, piecesPath, renderPath;
};

// What the arguments ask for, or which argument was wrong.
TResultOf<TCutArgs> ParseCutArgs(std::span<const std::string_view> args) {
    if (args.empty() || args[0].starts_with("--"))
        return TResult::Failure("the first argument must be the PICTURE");
    TCutArgs a;
    a.picturePath = args[0];
    struct TIntOption {
        std::string_view name;
        int32_t* slot;
        int32_t lo, hi;
    };
    const TIntOption ints[] = {
        {"--shape", &a.shape, 0, MAX_SHAPE_STYLE},
        {"--level", &a.level, 0, LEVEL_COUNT - 1},
        {"--border", &a.border, 0, 1},
        {"--emboss", &a.emboss, 0, 3},
        {"--wood", &a.wood, 0, 2},
        {"--rotate", &a.rotate, 0, 3},
    };
    for (size_t i = 1; i < args.size(); i += 2) {
        const std::string_view name = args[i];
        if (i + 1 >= args.size()) return TResult::Failure(std::string(name) + " needs a value");
        const std::string_view v = args[i + 1];
        bool known = false;
        for (const TIntOption& o : ints) {
            if (o.name != name) continue;
            *o.slot = QUORL_TRY(ParseIntArg(o.name, v, o.lo, o.hi));
            known = true;
        }
        if (known) continue;
        if (name == "--seed") {
            a.seed = ParseInt<int32_t>(v);
            if (!a.seed)
                return TResult::Failure("--seed must be a whole number (32 bits), not '" +
                                        std::string(v) + "'");
        } else if (name == "--wood-color") {
            const std::optional<TColor> color = ParseRgb(v);
            if (!color)
                return TResult::Failure("--wood-color must be six hex digits RRGGBB, not '" +
                                        std::string(v) + "'");
            a.woodColor = *color;
        } else if (name == "--out") {
            a.outPath = v;
        } else if (name == "--pieces") {
            a.piecesPath = v;
        } else if (name == "--render") {
            a.renderPath = v;
        } else {
            return TResult::Failure("unknown option '" + std::string(name) + "'");
        }
    }
    if (a.shape < 0 || a.level < 0)
        return TResult::Failure(a.shape < 0 ? "--shape is missing" : "--level is missing");
    return a;
}

// Writes one picture; false after telling why (the error names the file).
bool SaveView(const TMyBitmap& view, const std::string& path) {
    std::string error;
    if (Succeeded(SavePng(view, path), error)) return true;
    std::cerr << "quorl-tool cut: " << error << '\n';
    return false;
}

bool SaveView(const TResultOf<TMyBitmap>& view, const std::string& path) {
    if (view) return SaveView(*view, path);
    std::cerr << "quorl-tool cut: " << view.message << '\n';
    return false;
}

// What a cut reads: the picture, the tab sheet and with shape style 3 the figures of the
// program's library.
struct TCutInputs {
    TMyBitmap picture;
    TTabSheet sheet;
    TFigureLibrary figures;
};

// False after telling why.
bool LoadCutInputs(const TCutArgs& a, IPlayerUi& ui, TCutInputs& in) {
    const std::string program = RunningProgramFolder();
    TResultOf<TMyBitmap> picture = LoadPictureFile(a.picturePath);
    TResultOf<TTabSheet> sheet =
        picture ? LoadTabSheet(program) : TResult::Failure(picture.message);
    TResultOf<TFigureLibrary> figures = !sheet                ? TResult::Failure(sheet.message)
                                        : HasFigures(a.shape) ? LoadFigures(program, ui)
                                                              : TFigureLibrary();
    if (!figures) {
        std::cerr << "quorl-tool cut: " << figures.message << '\n';
        return false;
    }
    in.picture = std::move(*picture);
    in.sheet = std::move(*sheet);
    in.figures = std::move(*figures);
    return true;
}

// Sets up the cut record for the picture; false after telling why the level cannot be cut.
bool SetUpCut(const TCutArgs& a, const TMyBitmap& picture, TGameState& g) {
    const TLevelChoices choices{.Level = a.level,
                                .ShapeStyle = static_cast<uint8_t>(a.shape),
                                .BorderStyle = static_cast<uint8_t>(a.border),
                                .Rotate = static_cast<uint8_t>(a.rotate != 0 ? 1 : 0)};
    const bool allowed = SetUpCutRecord(g.params.Cur, picture.Width(), picture.Height(), choices);
    if (g.params.Cur.TileNum <= 0) {
        std::cerr << "quorl-tool cut: " << CUT_NO_PIECES_TEXT << " (level " << a.level << " of a "
                  << picture.Width() << " x " << picture.Height() << " picture)\n";
        return false;
    }
    if (!allowed) {
        std::cerr << "quorl-tool cut: level " << a.level << " gives " << g.params.Cur.TotalTileNum
                  << " pieces, more than " << MAX_PIECES << '\n';
        return false;
    }
    return true;
}

int32_t ClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int32_t>(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

} // namespace

int CmdCut(std::span<const std::string_view> args) {
    const TResultOf<TCutArgs> parsed = ParseCutArgs(args);
    if (!parsed) return UsageError("cut", parsed.message, CommandUsage("cut"));
    const TCutArgs& a = *parsed;

    ConsoleUi ui;
    TCutInputs in;
    if (!LoadCutInputs(a, ui, in)) return 1;
    const TMyBitmap& picture = in.picture;
    TGameState g;
    if (!SetUpCut(a, picture, g)) return 1;
    const int32_t seed = a.seed.value_or(ClockSeed());

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const TResult cut = CutGame(g, ui, seed, TCutAssets{&in.sheet, &in.figures});
    const auto elapsed = Clock::now() - start;
    if (!cut) {
        std::cerr << "quorl-tool cut: " << cut.message << '\n';
        return 1;
    }
    if (!a.outPath.empty() && !SaveView(g.draw.CutPic[0], a.outPath)) return 1;

    // As a game start goes on: the turned copies, every piece loose in orientation --rotate,
    // then the effects (for all four orientations when turned pieces are on).
    g.draw.Picture[0].CopyFromBitmap(picture);
    int32_t step = 0;
    SetUpCutPieces(g, ui, step, static_cast<uint8_t>(a.rotate));
    const TEffectOptions effects{static_cast<uint8_t>(a.emboss), static_cast<uint8_t>(a.wood),
                                 a.woodColor};
    const auto effectsStart = Clock::now();
    ApplyEffects(g, effects, ui, step);
    const auto effectsTime = Clock::now() - effectsStart;
    const TJigPaint paint = MakeJigPaint(effects, g.draw.WoodDepth);
    if (!a.piecesPath.empty() && !SaveView(ExplodedView(g, paint, a.rotate), a.piecesPath))
        return 1;
    if (!a.renderPath.empty()) {
        // Solved: one group, so joined pieces cast no shadow on each other.
        for (JIG_ITEM& j : g.table.aJigs)
            j.Group = 0;
        ApplyEffects(g, effects, ui, step);
        if (!SaveView(AssembledView(g, paint, a.rotate), a.renderPath)) return 1;
    }
    using std::chrono::milliseconds;
    std::cout << "pieces=" << g.params.Cur.TotalTileNum << " seed=" << g.params.Cur.GameSeed
              << " ms=" << std::chrono::duration_cast<milliseconds>(elapsed).count()
              << " effects_ms=" << std::chrono::duration_cast<milliseconds>(effectsTime).count();
    if (HasFigures(a.shape)) {
        int32_t figures = 0;
        for (int32_t i = 0; i < g.params.Cur.TileNum; ++i)
            figures += g.table.aJigs[static_cast<size_t>(i)].IsFigure;
        std::cout << " figures=" << figures;
    }
    std::cout << '\n';
    return 0;
}

} // namespace quorl::tool
