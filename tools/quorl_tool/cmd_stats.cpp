// quorl-tool stats [FILE]: the player's statistics as the game keeps them (FILE: the
// statistics file of the game's data folder by default): the games started and solved, then
// one line per jigsaw and size with its best time. The file is only read, even when damaged.
#include "commands.h"
#include "console_ui.h"
#include "game/file_names.h"
#include "help_text.h"
#include "stats/stats_file.h"
#include "stats/stats_text.h"

#include <iostream>
#include <string>

namespace quorl::tool {

int CmdStats(std::span<const std::string_view> args) {
    if (args.size() > 1 || (!args.empty() && args[0].starts_with("-"))) {
        std::cerr << CommandUsage("stats");
        return 2;
    }
    const std::string path =
        args.empty() ? ToolDataFolder() + std::string(STATS_FILE_NAME) : std::string(args[0]);
    const TStatsRead r = ReadStatsFile(path, false);
    std::cout << StatsListing(r.book);
    if (r.damaged) {
        std::cerr << "quorl-tool stats: " << path << ": damaged (" << r.reason
                  << "); shown is what could be read\n";
        return 1;
    }
    return 0;
}

} // namespace quorl::tool
