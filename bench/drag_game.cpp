// drag_game OUT.sv1 [WxH]: writes the saved game that bench/drag_cpu.sh drags in the real game.
// The big benchmark game (3888 pieces, rotation, Fat Card and shadows) started onto a play area
// of WxH (default 1920x1045: a 1920x1080 screen below the toolbar), with the picture's top 500
// pieces joined into one group in the upper part of the table and one loose piece on top of
// everything in the lower middle. Prints the play-area points that pick each of them up:
//   group X Y
//   piece X Y
#include "big_game.h"
#include "saves/save_game.h"
#include "saves/saved_play.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>

using namespace quorl;
using namespace quorl::bench;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: drag_game OUT.sv1 [WxH]\n";
        return 2;
    }
    int32_t w = kFieldW, h = kFieldH - 35;
    if (argc == 3) {
        const std::string_view v = argv[2];
        const size_t x = v.find('x');
        if (x == std::string_view::npos ||
            std::from_chars(v.data(), v.data() + x, w).ec != std::errc() ||
            std::from_chars(v.data() + x + 1, v.data() + v.size(), h).ec != std::errc() ||
            w < 1800 || h < 900) {
            std::cerr << "drag_game: the play area must be at least 1800x900\n";
            return 2;
        }
    }
    TPlayParams params;
    params.StarDelayMs = 0;
    TBigTable t(params, w, h);
    if (!t.Start()) return 1;
    TGameState& g = t.g;
    const std::vector<int32_t> members = TopRowPieces(g, 500);
    const int32_t n = g.params.Cur.TotalTileNum;
    AssembleGroup(g, members, 0, 150, 200, n + 1);
    // The last piece is in the bottom row, never in the group.
    const int32_t loose = n - 1;
    JIG_ITEM& p = g.table.aJigs[static_cast<size_t>(loose)];
    p.X = w / 2;
    p.Y = h - 200;
    p.Win = MW_SIDE0;
    p.Group = n + 2;
    RenumberGroups(g);
    t.play.AdoptPieces();
    t.play.RequestFull();
    t.play.Redraw();
    int32_t gx = -1, gy = -1, px = -1, py = -1;
    if (!t.play.PressPointOf(members[250], gx, gy) || !t.play.PressPointOf(loose, px, py)) {
        std::cerr << "drag_game: the group or the piece cannot be picked up\n";
        return 1;
    }
    TSaveSettings settings;
    const TSavedExtras extras = SavedExtrasOf(g.table, settings);
    TSaveContext cx{g, t.flags, extras, t.ui, BenchTemp(".svt"), "", {}};
    if (!SaveGame(cx, argv[1], false)) {
        std::cerr << "drag_game: " << argv[1] << ": not saved\n";
        return 1;
    }
    std::remove(BenchTemp(".svt").c_str());
    std::cout << "group " << gx << ' ' << gy << "\npiece " << px << ' ' << py << '\n';
    return 0;
}
