// quorl-tool levels W H SHAPE BORDER: the level table for a picture of W x H.
#include "args.h"
#include "commands.h"
#include "cut/levels.h"

#include <iostream>

namespace quorl::tool {

int CmdLevels(std::span<const std::string_view> args) {
    auto usage = [] {
        std::cerr << "usage: quorl-tool levels W H SHAPE BORDER"
                     "  (W, H 4..32767; SHAPE 0..6; BORDER 0..1)\n";
        return 2;
    };
    if (args.size() != 4) return usage();
    const auto w = ParseInt(args[0]), h = ParseInt(args[1]);
    const auto shape = ParseInt(args[2]), border = ParseInt(args[3]);
    if (!w || !h || !shape || !border || *w < 4 || *h < 4 || *w > 32767 || *h > 32767 ||
        *shape < 0 || *shape > 6 || *border < 0 || *border > 1)
        return usage();

    TLevelTable levels{};
    BuildLevels(levels, *w, *h, *shape, *border);
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        const LEVEL_ROW& r = levels[static_cast<size_t>(i)];
        std::cout << "level " << i << ' ' << r.TileS << ' ' << r.MaskS << ' ' << r.TabS << ' '
                  << r.TilePX << ' ' << r.TilePY << ' ' << r.TotalTileNum << '\n';
    }
    return 0;
}

} // namespace quorl::tool
