// quorl-tool levels W H SHAPE BORDER: the level table for a picture of W x H.
#include "args.h"
#include "commands.h"
#include "cut/levels.h"
#include "game/shape_styles.h"
#include "help_text.h"

#include <iostream>

namespace quorl::tool {

int CmdLevels(std::span<const std::string_view> args) {
    std::string why;
    auto usage = [&] { return UsageError("levels", why, CommandUsage("levels")); };
    if (args.size() != 4) {
        why = "expected 4 arguments, got " + std::to_string(args.size());
        return usage();
    }
    const auto w = ParseIntArg("W", args[0], 4, 32767, why);
    if (!w) return usage();
    const auto h = ParseIntArg("H", args[1], 4, 32767, why);
    if (!h) return usage();
    const auto shape = ParseIntArg("SHAPE", args[2], 0, MAX_SHAPE_STYLE, why);
    if (!shape) return usage();
    const auto border = ParseIntArg("BORDER", args[3], 0, 1, why);
    if (!border) return usage();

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
