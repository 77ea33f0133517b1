// quorl-tool: the game's command line for people and scripts.
#include "commands.h"
#include "help_text.h"

#include <array>
#include <exception>
#include <iostream>
#include <new>
#include <vector>

using namespace quorl::tool;

namespace {

// What each command runs; its usage and description are in help_text.cpp.
constexpr std::array kCommands{
    Command{"levels", CmdLevels},
    Command{"cut", CmdCut},
    Command{"make-jigsaw", CmdMakeJigsaw},
    Command{"info", CmdInfo},
    Command{"new-game", CmdNewGame},
    Command{"settings", CmdSettings},
    Command{"lang", CmdLang},
    Command{"play", CmdPlay},
    Command{"autoplay", CmdAutoplay},
    Command{"make-catalogue", CmdMakeCatalogue},
#ifdef QUORL_TOOL_DOWNLOAD
    Command{"download", CmdDownload},
#endif
    Command{"report", CmdReport},
    Command{"stats", CmdStats},
};

int Usage() {
    PrintToolHelp(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        PrintToolHelp(std::cout);
        return 0;
    }
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        // Whatever a file or argument holds, the tool ends with a message, never an abort.
        try {
            return c.run(args);
        } catch (const std::bad_alloc&) {
            std::cerr << "quorl-tool " << name << ": out of memory\n";
        } catch (const std::exception& e) {
            std::cerr << "quorl-tool " << name << ": " << e.what() << '\n';
        }
        return 1;
    }
    std::cerr << "quorl-tool: unknown command '" << name << "'\n";
    return Usage();
}
