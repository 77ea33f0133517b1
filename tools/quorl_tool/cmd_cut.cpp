// quorl-tool cut PICTURE --shape S --level L [--border 0|1] [--seed N] [--out CUT.png]
//                [--pieces VIEW.png]
// Cuts a picture exactly as the game does for that seed and reports the piece count and the
// time the cut took; optionally writes the cut picture and an exploded view of the pieces.
#include "args.h"
#include "commands.h"
#include "cut/cut_game.h"
#include "cut/levels.h"
#include "cut/tab_sheet.h"
#include "raster/image_io.h"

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
    "  S 0..6 (only 4..6, the grid cutter, can be cut so far); L 0..13\n";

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

// Every piece drawn from the picture through its key, each grid cell moved `gap` pixels further
// from its neighbours (and the frame's right and bottom strips moved out with them).
TMyBitmap ExplodedView(const TGameState& g, const TMyBitmap& picture) {
    const JIG_P& p = g.Cur;
    const TMyBitmap& cut = g.CutPic[0];
    const int32_t gap = 2 * p.TabS + std::max(6, p.TileS / 4);
    const int32_t edge = g.IsFramed() ? gap : 0;
    const int32_t growW = (std::max(p.TilePX, 1) - 1) * gap + 2 * edge;
    const int32_t growH = (std::max(p.TilePY, 1) - 1) * gap + 2 * edge;
    TMyBitmap view;
    view.Create24(p.ImageW + growW, p.ImageH + growH);
    for (int32_t y = 0; y < view.Height; ++y)
        for (int32_t x = 0; x < view.Width; ++x)
            view.SetPixel(x, y, 0x404040);
    const int32_t cells = p.TilePX * p.TilePY;
    for (int32_t i = 0; i < p.TotalTileNum; ++i) {
        const JIG_ITEM& j = g.aJigs[static_cast<size_t>(i)];
        const TColor key = CutColor(j.MaskId);
        const bool frame = i >= cells;
        const int32_t dx = frame ? 0 : (i % p.TilePX) * gap + edge;
        const int32_t dy = frame ? 0 : (i / p.TilePX) * gap + edge;
        for (int32_t y = j.BoxY; y < j.BoxY + j.BoxH; ++y) {
            for (int32_t x = j.BoxX; x < j.BoxX + j.BoxW; ++x) {
                if (cut.GetPixel(x, y) != key) continue;
                const int32_t vx = x + dx + (frame && x > p.JigsR ? growW : 0);
                const int32_t vy = y + dy + (frame && y > p.JigsB ? growH : 0);
                view.SetPixel(vx, vy, picture.GetPixel(x, y));
            }
        }
    }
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
    std::optional<int32_t> shape, level, border = 0, seed;
    std::string outPath, piecesPath;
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
        else
            return usage();
    }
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

    TGameState g;
    ConsoleUi ui;
    const TCutChoices choices{*level, static_cast<uint8_t>(*shape), static_cast<uint8_t>(*border),
                              0};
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
    if (!piecesPath.empty() && !SavePng(ExplodedView(g, picture), piecesPath, &error)) {
        std::cerr << "quorl-tool: " << piecesPath << ": " << error << '\n';
        return 1;
    }
    std::cout << "pieces=" << g.Cur.TotalTileNum << " seed=" << g.Cur.GameSeed
              << " ms=" << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
              << '\n';
    return 0;
}

} // namespace quorl::tool
