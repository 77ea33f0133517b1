// quorl-tool levels W H SHAPE BORDER: the level table for a picture of W x H.
#include "args.h"
#include "commands.h"
#include "cut/levels.h"
#include "game/shape_styles.h"
#include "help_text.h"

#include <iostream>

namespace quorl::tool {

// Checks the arguments from left to right and stops at the first bad one, so a single reason is
// reported even when several are wrong.
int CmdLevels(std::span<const std::string_view> args) {
    const auto usage = [](const std::string& why) {
        return UsageError("levels", why, CommandUsage("levels"));
    };
    // Must come before the parsing, which indexes args[0] to args[3] unchecked.
    if (args.size() != 4) return usage("expected 4 arguments, got " + std::to_string(args.size()));
    const TResultOf<int32_t> w = ParseIntArg("W", args[0], 4, 32767);
    if (!w) return usage(w.message);
    const TResultOf<int32_t> h = ParseIntArg("H", args[1], 4, 32767);
    if (!h) return usage(h.message);
    const TResultOf<int32_t> shape = ParseIntArg("SHAPE", args[2], 0, MAX_SHAPE_STYLE);
    if (!shape) return usage(shape.message);
    const TResultOf<int32_t> border = ParseIntArg("BORDER", args[3], 0, 1);
    if (!border) return usage(border.message);

    // From here the four values are known to be in range, so each result can be dereferenced.
    TLevelTable levels{};
    BuildLevels(levels, *w, *h, *shape, *border);
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        // The row's position in the table is its level number. The values are printed without
        // names, so their order is what a reader of the output relies on.
        const LEVEL_ROW& r = levels[static_cast<size_t>(i)];
        std::cout << "level " << i << ' ' << r.TileS << ' ' << r.MaskS << ' ' << r.TabS << ' '
                  << r.TilePX << ' ' << r.TilePY << ' ' << r.TotalTileNum << '\n';
    }
    return 0;
}

} // namespace quorl::tool
