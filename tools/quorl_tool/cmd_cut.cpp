// quorl-tool cut PICTURE --shape S --level L [--border 0|1] [--seed N] [--out CUT.png]
//                [--pieces VIEW.png] [--emboss 0..3] [--wood 0..2] [--wood-color RRGGBB]
//                [--rotate 0..3] [--render OUT.png]
// Cuts a picture exactly as the game does for that seed and reports the piece count and the
// time the cut took (with shape style 3 also the figure pieces, from the program folder's
// figure library); optionally writes the cut picture, an exploded view of the pieces and the
// assembled picture, both with the surface effects in orientation --rotate.
#include "args.h"
#include "commands.h"
#include "cut/cut_game.h"
#include "cut/levels.h"
#include "cut/tab_sheet.h"
#include "effects/effects.h"
#include "effects/piece_pixels.h"
#include "figures/figures.h"
#include "raster/compositing.h"
#include "raster/image_io.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace quorl::tool {

namespace {

constexpr const char* kUsage =
    "usage: quorl-tool cut PICTURE --shape S --level L [--border 0|1] [--seed N]"
    " [--out CUT.png] [--pieces VIEW.png]\n"
    "       [--emboss 0..3] [--wood 0..2] [--wood-color RRGGBB] [--rotate 0..3]"
    " [--render OUT.png]\n"
    "  S 0..6; L 0..13\n"
    "  emboss: none, paper, cardboard, fat card; wood: none, wood, shadows\n";

// A UI that prints what the cutter would tell the player.
class ConsoleUi : public IPlayerUi {
public:
    TMsgAnswer MessageBox(const TUiText& text, TMsgIcon, TMsgButtons) override {
        std::cerr << "quorl-tool: [" << text.group << "/" << text.key << "]\n";
        return TMsgAnswer::Ok;
    }
    void PlainMessage(std::string_view text) override {
        std::cerr << "quorl-tool: " << text << '\n';
    }
    void ShowProgress(const TUiText&, int) override {}
    void StepProgress(int) override {}
    void HideProgress() override {}
    void PlaySound(std::string_view) override {}
};

// The installed data folder beside this program: <exe dir>/../share/quorl.
std::string ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) return "share/quorl";
    return (exe.parent_path().parent_path() / "share" / "quorl").string();
}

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
TMyBitmap ExplodedView(const TGameState& g, const TJigPaint& paint, int32_t r) {
    const JIG_P& p = g.Cur;
    const bool odd = (r & 1) != 0;
    const int32_t cols = odd ? p.TilePY : p.TilePX, rows = odd ? p.TilePX : p.TilePY;
    const int32_t w = odd ? p.ImageH : p.ImageW, h = odd ? p.ImageW : p.ImageH;
    const int32_t gap = 2 * p.TabS + std::max(6, p.TileS / 4);
    const int32_t edge = g.IsFramed() ? gap : 0;
    const int32_t growW = (std::max(cols, 1) - 1) * gap + 2 * edge;
    const int32_t growH = (std::max(rows, 1) - 1) * gap + 2 * edge;
    const int32_t reach = JigReach(paint);
    TMyBitmap view;
    view.Create24(w + growW + reach, h + growH + reach);
    FillBox(view, 0, 0, view.Width, view.Height, 0x989898);
    TMyRect all;
    all.InitSize(0, 0, view.Width, view.Height);
    const int32_t cells = p.TilePX * p.TilePY;
    for (int32_t i = 0; i < p.TotalTileNum; ++i) {
        const JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
        if (i >= cells) {                                            // the frame, in four parts
            const int32_t right = w - p.JigsL, bottom = h - p.JigsT; // first column/row moved
            const TJigSurfaces src = SurfacesOf(g, j.Rot);
            const int32_t xs[3] = {0, right, w + reach}, ys[3] = {0, bottom, h + reach};
            for (int32_t qy = 0; qy < 2; ++qy)
                for (int32_t qx = 0; qx < 2; ++qx)
                    DrawJigPixels(view, all, xs[qx] + qx * growW, ys[qy] + qy * growH,
                                  xs[qx + 1] - xs[qx], ys[qy + 1] - ys[qy], src, xs[qx], ys[qy], j,
                                  paint);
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
TMyBitmap AssembledView(const TGameState& g, const TJigPaint& paint, int32_t r) {
    const TMyBitmap& pic = g.Picture[static_cast<size_t>(r)];
    TMyBitmap view;
    view.Create24(pic.Width + 2, pic.Height + 2);
    DrawAssembled(view, g, paint, 1, 1);
    return view;
}

} // namespace

int CmdCut(std::span<const std::string_view> args) {
    auto usage = [] {
        std::cerr << kUsage;
        return 2;
    };
    if (args.empty()) return usage();
    const std::string picturePath(args[0]);
    std::optional<int32_t> shape, level, border = 0, seed, emboss = 0, wood = 0, rotate = 0;
    std::optional<TColor> woodColor = DEFAULT_WOOD_COLOR;
    std::string outPath, piecesPath, renderPath;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (i + 1 >= args.size()) return usage();
        const std::string_view v = args[++i];
        if (a == "--shape")
            shape = ParseInt<int32_t>(v);
        else if (a == "--level")
            level = ParseInt<int32_t>(v);
        else if (a == "--border")
            border = ParseInt<int32_t>(v);
        else if (a == "--seed") {
            seed = ParseInt<int32_t>(v);
            if (!seed) return usage();
        } else if (a == "--out")
            outPath = v;
        else if (a == "--pieces")
            piecesPath = v;
        else if (a == "--emboss")
            emboss = ParseInt<int32_t>(v);
        else if (a == "--wood")
            wood = ParseInt<int32_t>(v);
        else if (a == "--wood-color")
            woodColor = ParseRgb(v);
        else if (a == "--rotate")
            rotate = ParseInt<int32_t>(v);
        else if (a == "--render")
            renderPath = v;
        else
            return usage();
    }
    if (!emboss || !wood || !woodColor || !rotate || *emboss < 0 || *emboss > 3 || *wood < 0 ||
        *wood > 2 || *rotate < 0 || *rotate > 3)
        return usage();
    if (!shape || !level || !border || *shape < 0 || *shape > 6 || *level < 0 ||
        *level >= LEVEL_COUNT || *border < 0 || *border > 1)
        return usage();

    std::string error;
    TMyBitmap picture;
    if (!LoadPictureFile(picture, picturePath, &error)) {
        std::cerr << "quorl-tool: " << picturePath << ": " << error << '\n';
        return 1;
    }
    if (!LoadTabSheet(ProgramFolder(), &error)) {
        std::cerr << "quorl-tool: " << error << '\n';
        return 1;
    }
    ConsoleUi ui;
    // Shape style 3 sets the figures of the program's library into the cut.
    if (*shape == 3 && !LoadFigures(ProgramFolder(), ui, &error)) {
        std::cerr << "quorl-tool: " << error << '\n';
        return 1;
    }

    TGameState g;
    const TCutChoices choices{*level, static_cast<uint8_t>(*shape), static_cast<uint8_t>(*border),
                              static_cast<uint8_t>(*rotate != 0 ? 1 : 0)};
    if (!SetUpCutRecord(g.Cur, picture.Width, picture.Height, choices)) {
        std::cerr << "quorl-tool: level " << *level << " gives " << g.Cur.TotalTileNum
                  << " pieces, more than " << MAX_PIECES << '\n';
        return 1;
    }
    if (g.Cur.TileNum == 0) {
        std::cerr << "quorl-tool: the picture is too small for level " << *level << '\n';
        return 1;
    }
    if (!seed) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        seed = static_cast<int32_t>(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    }

    const auto start = std::chrono::steady_clock::now();
    const TCutStatus status = CutGame(g, ui, seed);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (status != TCutStatus::Ok) {
        std::cerr << "quorl-tool: " << CutStatusText(status) << '\n';
        return 1;
    }
    if (!outPath.empty() && !SavePng(g.CutPic[0], outPath, &error)) {
        std::cerr << "quorl-tool: " << outPath << ": " << error << '\n';
        return 1;
    }

    // As a game start goes on: the turned copies, every piece loose in orientation --rotate,
    // then the effects (for all four orientations when turned pieces are on).
    g.Picture[0].CopyFromBitmap(picture);
    int32_t step = 0;
    SetUpCutPieces(g, ui, step, static_cast<uint8_t>(*rotate));
    const TEffectOptions effects{static_cast<uint8_t>(*emboss), static_cast<uint8_t>(*wood),
                                 *woodColor};
    const auto effectsStart = std::chrono::steady_clock::now();
    ApplyEffects(g, effects, ui, step);
    const auto effectsTime = std::chrono::steady_clock::now() - effectsStart;
    const TJigPaint paint = MakeJigPaint(effects, g.WoodDepth);
    if (!piecesPath.empty() && !SavePng(ExplodedView(g, paint, *rotate), piecesPath, &error)) {
        std::cerr << "quorl-tool: " << piecesPath << ": " << error << '\n';
        return 1;
    }
    if (!renderPath.empty()) {
        // Solved: one group, so joined pieces cast no shadow on each other.
        for (JIG_ITEM& j : g.aJigs)
            j.Group = 0;
        ApplyEffects(g, effects, ui, step);
        if (!SavePng(AssembledView(g, paint, *rotate), renderPath, &error)) {
            std::cerr << "quorl-tool: " << renderPath << ": " << error << '\n';
            return 1;
        }
    }
    using std::chrono::milliseconds;
    std::cout << "pieces=" << g.Cur.TotalTileNum << " seed=" << g.Cur.GameSeed
              << " ms=" << std::chrono::duration_cast<milliseconds>(elapsed).count()
              << " effects_ms=" << std::chrono::duration_cast<milliseconds>(effectsTime).count();
    if (*shape == 3) {
        int32_t figures = 0;
        for (int32_t i = 0; i < g.Cur.TileNum; ++i)
            figures += g.aJigs[static_cast<size_t>(i)].IsFigure;
        std::cout << " figures=" << figures;
    }
    std::cout << '\n';
    return 0;
}

} // namespace quorl::tool
