// start_digest JIGSAW SHAPE LEVEL BORDER ROTATE SPREAD FIT EMBOSS WOOD SEED EMBOSS2 WOOD2
// Starts the jigsaw through the game's own start on a 1600 x 900 play area and prints a digest
// of everything the start built: the pictures, cut pictures and wood edge maps of every
// orientation and the piece table. Then applies the second effect styles as the options
// dialog's OK does and prints the digests again. Two builds that print the same lines built
// the same game byte for byte, so a speed-up can be checked against the code before it.
#include "cut/tab_sheet.h"
#include "effects/effects.h"
#include "effects/emboss.h"
#include "figures/figures.h"
#include "game/player_ui.h"
#include "play/play_controller.h"
#include "start/game_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

namespace {

using namespace quorl;

// 64-bit FNV-1a.
struct TDigest {
    uint64_t h = 1469598103934665603ull;
    void Add(std::span<const uint8_t> bytes) {
        for (const uint8_t b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    }
};

template <class TSurface>
uint64_t RowsDigest(const TSurface& s, int32_t height, int32_t rowBytes) {
    TDigest d;
    for (int32_t y = 0; y < height; ++y)
        d.Add({s.RowPtr(y), static_cast<size_t>(rowBytes)});
    return d.h;
}

void Print(const TGameState& g, const char* when) {
    for (size_t r = 0; r < 4; ++r) {
        const TMyBitmap& p = g.draw.Picture[r];
        const TMyBitmap& c = g.draw.CutPic[r];
        const TWoodMap& m = g.draw.WoodMap[r];
        std::printf("%s r%zu picture %dx%d %016llx\n", when, r, p.Width(), p.Height(),
                    static_cast<unsigned long long>(
                        RowsDigest(p, p.Height(), p.Width() * p.bytesPerPixel())));
        std::printf("%s r%zu cut %dx%d %016llx\n", when, r, c.Width(), c.Height(),
                    static_cast<unsigned long long>(
                        RowsDigest(c, c.Height(), c.Width() * c.bytesPerPixel())));
        std::printf(
            "%s r%zu wood %dx%d %016llx\n", when, r, m.Width, m.Height,
            static_cast<unsigned long long>(RowsDigest(m, m.Height, m.Width * WOOD_PIXEL_BYTES)));
    }
    TDigest d;
    for (const JIG_ITEM& j : g.table.aJigs) {
        // Field by field through a copy with the padding cleared, whatever the layout.
        JIG_ITEM copy{};
        std::memset(static_cast<void*>(&copy), 0, sizeof copy);
        copy = j;
        d.Add({reinterpret_cast<const uint8_t*>(&copy), sizeof copy});
    }
    std::printf("%s pieces %d %016llx\n", when, g.PieceCount(),
                static_cast<unsigned long long>(d.h));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 13) {
        std::fprintf(stderr, "usage: start_digest JIGSAW SHAPE LEVEL BORDER ROTATE SPREAD FIT "
                             "EMBOSS WOOD SEED EMBOSS2 WOOD2\n");
        return 2;
    }
    const auto arg = [&](int i) { return std::atoi(argv[i]); };
    const std::string dir = QUORL_DATA_DIR;
    TSilentUi ui;
    TResultOf<TTabSheet> sheet = LoadTabSheet(dir);
    TResultOf<TFigureLibrary> figures =
        sheet ? LoadFigures(dir, ui) : TResult::Failure(sheet.message);
    if (!figures) {
        std::fprintf(stderr, "%s\n", figures.message.c_str());
        return 1;
    }
    TGameState g;
    TAppFlags flags;
    TPlayController table(g, flags, ui);
    TPlayParams params;
    params.Effects = {static_cast<uint8_t>(arg(8)), static_cast<uint8_t>(arg(9)),
                      DEFAULT_WOOD_COLOR};
    table.SetParams(params);
    table.Resize(1600, 900);
    const std::string temp = (std::filesystem::temp_directory_path() /
                              ("start_digest-" + std::to_string(::getpid()) + ".tmp"))
                                 .string();
    TStartJob job{g, flags, ui, table, {params.Effects, temp, {}}, {&*sheet, &*figures}, {}};
    const TLevelChoices choices{arg(3),
                                static_cast<uint8_t>(arg(2)),
                                static_cast<uint8_t>(arg(4)),
                                static_cast<uint8_t>(arg(5)),
                                static_cast<uint8_t>(arg(6)),
                                static_cast<uint8_t>(arg(7))};
    TResultOf<TStartRequest> request = PrepareJigsaw(temp, argv[1], choices, 1600, 900);
    std::string error;
    bool ok = static_cast<bool>(request);
    if (ok) {
        request->seed = arg(10);
        ok = StartGame(job, *request);
    } else {
        error = request.message;
    }
    std::filesystem::remove(temp);
    if (!ok) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        return 1;
    }
    Print(g, "start");
    for (TMyBitmap& cut : g.draw.CutPic)
        if (cut.Width() > 0) ClearEmboss(cut);
    int32_t step = 0;
    ApplyEffects(g,
                 {static_cast<uint8_t>(arg(11)), static_cast<uint8_t>(arg(12)), DEFAULT_WOOD_COLOR},
                 ui, step);
    Print(g, "options");
    return 0;
}
