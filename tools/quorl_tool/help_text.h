// The words quorl-tool and the game say about themselves: `quorl-tool help` prints them, and the
// build writes the manual pages and the bash completion from the same tables, so none of them
// can miss a command or an option the others have.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace quorl::tool {

struct CommandHelp {
    std::string_view name;
    // Each form of the command after "quorl-tool ", one per line.
    std::string_view usage;
    std::string_view summary;
    // For completion: the extensions its file arguments take ("qrl sv1"), "dir" for a folder,
    // "*" for any file, "" for no file argument.
    std::string_view files;
};

// An option as the usage lines write it (name and argument), with what it does.
struct OptionHelp {
    std::string_view name;
    std::string_view argument;
    std::string_view text;
    // For completion, when the argument does not say it: the values offered.
    std::string_view values = {};
};

// Every command in the order `help` lists them, including `help` itself.
std::span<const CommandHelp> ToolCommands();
// Every option any command takes, in alphabetical order.
std::span<const OptionHelp> ToolOptions();
// The text of `quorl-tool help`.
void PrintToolHelp(std::ostream& out);
// What a command says when its arguments are wrong: its usage forms, what it does and its
// options, from the same tables.
std::string CommandUsage(std::string_view name);

// The game's own command line.
struct GameArgumentHelp {
    std::string_view synopsis; // after "quorl "
    std::string_view text;
};
std::span<const GameArgumentHelp> GameArguments();

} // namespace quorl::tool
