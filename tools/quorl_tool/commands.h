// quorl-tool's subcommands. Each lives in its own cmd_<name>.cpp and is listed in main.cpp.
#pragma once

#include <span>
#include <string_view>

namespace quorl::tool {

// Arguments after the subcommand name. Returns the process exit code: 0 success, 1 failure of
// the work itself (reported on stderr), 2 bad arguments (usage on stderr).
using CommandFn = int (*)(std::span<const std::string_view> args);

struct Command {
    std::string_view name;
    CommandFn run;
};

int CmdLevels(std::span<const std::string_view> args);
int CmdCut(std::span<const std::string_view> args);
int CmdMakeJigsaw(std::span<const std::string_view> args);
int CmdInfo(std::span<const std::string_view> args);
int CmdNewGame(std::span<const std::string_view> args);
int CmdSettings(std::span<const std::string_view> args);
int CmdLang(std::span<const std::string_view> args);
int CmdPlay(std::span<const std::string_view> args);
int CmdAutoplay(std::span<const std::string_view> args);
int CmdMakeCatalogue(std::span<const std::string_view> args);
#ifdef QUORL_TOOL_DOWNLOAD
int CmdDownload(std::span<const std::string_view> args);
#endif
int CmdReport(std::span<const std::string_view> args);
int CmdStats(std::span<const std::string_view> args);

} // namespace quorl::tool
