// quorl-tool: the game's command line for people and scripts.
#include "commands.h"

#include <array>
#include <exception>
#include <iostream>
#include <new>
#include <vector>

using namespace quorl::tool;

namespace {

// The array size is deduced, so a new entry needs no count to update. Entry order is also the
// order of the printed help.
constexpr std::array kCommands{
    Command{"levels", "levels W H SHAPE BORDER", CmdLevels},
    Command{"cut",
            "cut PICTURE --shape S --level L [--border 0|1] [--seed N] [--out CUT.png] "
            "[--pieces VIEW.png] [--emboss 0..3] [--wood 0..2] [--wood-color RRGGBB] "
            "[--rotate 0..3] [--render OUT.png]",
            CmdCut},
    Command{"make-jigsaw",
            "make-jigsaw PICTURE OUT.qrl [--info TEXT | --info-file FILE] [--short TEXT] "
            "[--thumb THUMB.jpg]",
            CmdMakeJigsaw},
    Command{"info", "info FILE", CmdInfo},
    Command{"new-game",
            "new-game JIGSAW.qrl --shape S --level L [--seed N] [--border 0|1] [--rotate 0|1] "
            "[--spread 0|1] [--fit 0|1] [--field WxH] [--emboss 0..3] [--wood 0..2] "
            "[--table OUT.png]",
            CmdNewGame},
    Command{"settings", "settings [FILE] [--jigsaws DIR] [--saved DIR] | settings --write OUT",
            CmdSettings},
    Command{"lang", "lang FILE GROUP KEY [ARG...]", CmdLang},
    Command{"make-catalogue", "make-catalogue JIGSAW_FOLDER OUT_FOLDER [--site-dir DIR]",
            CmdMakeCatalogue},
#ifdef QUORL_TOOL_DOWNLOAD
    Command{"download",
            "download --source URL [--ca CERT.pem] [--mode new|all|NAME] [--dest FOLDER] "
            "[--list JIGLIST.txt]",
            CmdDownload},
#endif
    Command{"report", "report [--out FILE]", CmdReport},
};

// Returns 2, the bad-arguments code, so a caller can print the list and exit in one statement; the
// help branch drops that value and returns 0.
int Usage() {
    std::cerr << "usage: quorl-tool <command> [arguments]\ncommands:\n";
    for (const Command& c : kCommands)
        std::cerr << "  quorl-tool " << c.usage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view name = argv[1];
    // Tested before the table is searched, so a command given one of these names could not be
    // reached.
    if (name == "help" || name == "--help" || name == "-h") {
        Usage();
        return 0;
    }
    // For "quorl-tool info a.qrl" argc is 3 and args holds just "a.qrl"; with argc 2 the range is
    // empty. The views point into argv, which outlives the call.
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        // Whatever a file or argument holds, the tool ends with a message, never an abort.
        try {
            // The command's own 0, 1 or 2 becomes the exit code unchanged.
            return c.run(args);
        } catch (const std::bad_alloc&) {
            // bad_alloc derives from std::exception, so this handler has to stand before the
            // general one or it would never run.
            std::cerr << "quorl-tool " << name << ": out of memory\n";
        } catch (const std::exception& e) {
            std::cerr << "quorl-tool " << name << ": " << e.what() << '\n';
        }
        // Reached only after a caught exception, which counts as failed work.
        return 1;
    }
    std::cerr << "quorl-tool: unknown command '" << name << "'\n";
    return Usage();
}
