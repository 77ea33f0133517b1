/*
 * Holds the help of quorl-tool and of the game as constant tables, and lays the tool's part out as
 * text. CommandUsage gives the block for one command, which the commands print on bad arguments,
 * and PrintToolHelp writes the whole list; both pass their prose through Wrapped. The link between
 * a command and its options is not stored: CommandUsage finds it by searching the command's usage
 * string for option names. The three accessors hand the same tables out as spans, so other users
 * of the help work from the same entries.
 */
#include "help_text.h"

#include <array>
#include <ostream>
#include <sstream>
#include <string>

namespace quorl::tool {
namespace {

// Entries print in this order. The usage string is searched as well as shown: a '\n' in it parts
// two forms of the command, and an option is found when a space or ']' follows its name. A summary
// must hold no '\n', because Wrapped breaks at spaces and would count it as part of a word.
// Neighbouring literals are joined as they stand, so each piece needs its closing space. The last
// string, such as "qrl sv1", is not printed by the functions below; callers reach it through
// ToolCommands.
constexpr std::array kCommandHelp{
    CommandHelp{"levels", "levels W H SHAPE BORDER",
                "Prints the fourteen piece sizes (levels 0 to 13) of a picture of W x H pixels "
                "(4..32767 each) cut in shape style SHAPE (0..6), with a frame when BORDER is 1: "
                "one line per level with its grid and piece count.",
                ""},
    CommandHelp{"cut",
                "cut PICTURE --shape S --level L [--border 0|1] [--seed N] [--out CUT.png] "
                "[--pieces VIEW.png] [--emboss 0..3] [--wood 0..2] [--wood-color RRGGBB] "
                "[--rotate 0..3] [--render OUT.png]",
                "Cuts a picture exactly as the game does for that seed and prints the piece "
                "count and the time the cut took; writes the cut picture, an exploded view of "
                "the pieces and the assembled picture with the surface effects when asked.",
                "jpg jpeg png bmp"},
    CommandHelp{"make-jigsaw",
                "make-jigsaw PICTURE OUT.qrl [--info TEXT | --info-file FILE] [--short TEXT] "
                "[--thumb THUMB.jpg]",
                "Makes a jigsaw file of a picture (JPEG, PNG or BMP), with the info text the game "
                "shows for it and, when asked, the thumbnail of the jigsaw list.",
                "jpg jpeg png bmp qrl"},
    CommandHelp{"info", "info FILE",
                "Prints what a jigsaw file or a saved game holds, one key=value line each. The "
                "whole file is read, so a file that passes is one the game can open.",
                "qrl sv1"},
    CommandHelp{"new-game",
                "new-game JIGSAW.qrl --shape S --level L [--seed N] [--border 0|1] "
                "[--rotate 0|1] [--spread 0|1] [--fit 0|1] [--field WxH] [--emboss 0..3] "
                "[--wood 0..2] [--table OUT.png] [--save OUT.sv1]",
                "Starts a game as the game does on a play area without a window (the jigsaw read, "
                "fitted, cut, its pieces turned and scattered, the effects computed, the table "
                "drawn) and prints the piece count, the seed and the time it took.",
                "qrl"},
    CommandHelp{"settings", "settings [FILE] [--jigsaws DIR] [--saved DIR]\nsettings --write OUT",
                "Prints every setting the game reads from a settings file (the defaults without "
                "one), one line each in writing order; with the two folders, recent files are "
                "moved there as the game does. With --write, writes the file the game writes at "
                "its first exit.",
                "ini"},
    CommandHelp{"lang", "lang FILE GROUP KEY [ARG...]",
                "Prints the text the game shows for GROUP and KEY with FILE as its language, "
                "each ARG filling the next placeholder.",
                "lng"},
    CommandHelp{"play",
                "play JIGSAW.qrl --shape S --level L [--seed N] [--border 0|1] [--rotate 0|1] "
                "[--spread 0|1] [--fit 0|1] [--field WxH] [--emboss 0..3] [--wood 0..2] "
                "[--snap 10..30] --events FILE [--table OUT.png] [--solved OUT.bmp] "
                "[--save OUT.sv1] [--stats FILE]\n"
                "play GAME.sv1 [--field WxH] [--emboss 0..3] [--wood 0..2] [--snap 10..30] "
                "--events FILE [--table OUT.png] [--solved OUT.bmp] [--save OUT.sv1] "
                "[--stats FILE]",
                "Starts a game as new-game does, or loads a saved game, then feeds the lines of "
                "an events file to it as the play field would (down X Y BUTTON, move X Y, up X Y "
                "BUTTON, wheel X Y STEPS, key space, command NAME; # starts a comment) and prints "
                "every piece and whether the puzzle is solved.",
                "qrl sv1"},
    CommandHelp{"autoplay",
                "autoplay JIGSAW.qrl --shape S --level L [--seed N] [--border 0|1] "
                "[--rotate 0|1] [--spread 0|1] [--fit 0|1] [--field WxH] [--emboss 0..3] "
                "[--wood 0..2] [--snap 10..30]\n"
                "autoplay GAME.sv1 [--field WxH] [--emboss 0..3] [--wood 0..2] [--snap 10..30]",
                "Solves a game with mouse presses, moves, releases and wheel steps alone and "
                "prints the moves, the joins, solved=1 when it got there, and the time.",
                "qrl sv1"},
    CommandHelp{
        "make-catalogue", "make-catalogue JIGSAW_FOLDER OUT_FOLDER [--site-dir DIR]",
        "Makes a download catalogue of a folder of jigsaws: OUT_FOLDER/server/DIR (info.dat "
        "and one ZIP archive per jigsaw) for a web server, and OUT_FOLDER/thumb "
        "(jiglist.txt and the thumbnails) for the players.",
        "dir"},
#ifdef QUORL_TOOL_DOWNLOAD
    CommandHelp{"download",
                "download --source URL [--ca CERT.pem] [--mode new|all|NAME] [--dest FOLDER] "
                "[--list JIGLIST.txt] [--timeout SECONDS]",
                "Downloads jigsaws from a catalogue folder on a web server (http or https) and "
                "installs them as the game's download dialog does, without a window.",
                ""},
#endif
    CommandHelp{"report", "report [--out FILE]",
                "Prints the system report of this machine with the default settings and no game, "
                "for a support request; with --out, writes it as the game writes it.",
                ""},
    CommandHelp{"stats", "stats [FILE]",
                "Prints the player's statistics as the game keeps them (FILE: the statistics "
                "file of the game's data folder by default): the games started and solved, then "
                "one line per jigsaw and size (pieces, shape, rotation) with its games and best "
                "time.",
                "txt"},
    CommandHelp{"help", "help",
                "Prints this list of commands and options. --help and -h do the same.", ""},
};

// One entry serves each command that has the option, so a text whose meaning differs names the
// commands, as --out and --rotate do. An option added to a usage string needs an entry here, or
// CommandUsage shows it in the usage line without explaining it. The entries under
// QUORL_TOOL_DOWNLOAD belong to the download command alone; without the guards PrintToolHelp would
// list options that no command in that build takes. The optional fourth string, a space-separated
// list of values, is not printed below.
constexpr std::array kOptionHelp{
    OptionHelp{"--border", "0|1", "1 cuts the picture with a fixed frame piece."},
#ifdef QUORL_TOOL_DOWNLOAD
    OptionHelp{"--ca", "CERT.pem",
               "Trusts this certificate for HTTPS, in addition to the system's."},
#endif
#ifdef QUORL_TOOL_DOWNLOAD
    OptionHelp{"--dest", "FOLDER",
               "The folder the downloaded jigsaws go to (default: the current folder)."},
#endif
    OptionHelp{"--emboss", "0..3", "Emboss style: none, paper, cardboard, fat card."},
    OptionHelp{"--events", "FILE", "The events file to play, one input event per line."},
    OptionHelp{"--field", "WxH",
               "The size of the play area in pixels (64 to 8192 each; default 1600x900)."},
    OptionHelp{"--fit", "0|1", "1 (the default) scales the picture to fit the play area."},
    OptionHelp{"--info", "TEXT", "The jigsaw's info text."},
    OptionHelp{"--info-file", "FILE", "Reads the jigsaw's info text from a file."},
    OptionHelp{"--jigsaws", "DIR", "The player's jigsaw folder, for moving recent jigsaws."},
    OptionHelp{"--level", "L", "The piece size, 0 (most pieces) to 13 (fewest).",
               "0 1 2 3 4 5 6 7 8 9 10 11 12 13"},
#ifdef QUORL_TOOL_DOWNLOAD
    OptionHelp{"--list", "JIGLIST.txt",
               "The list of jigsaw names to offer (default: the game's shipped list)."},
#endif
#ifdef QUORL_TOOL_DOWNLOAD
    OptionHelp{"--mode", "new|all|NAME",
               "Downloads the jigsaws not yet in the destination (the default), all of them, or "
               "the one named."},
#endif
    OptionHelp{"--out", "FILE",
               "cut: writes the cut picture; report: writes the report to this file."},
    OptionHelp{"--pieces", "VIEW.png", "Writes an exploded view of the cut pieces."},
    OptionHelp{"--render", "OUT.png", "Writes the assembled picture with the surface effects."},
    OptionHelp{"--rotate", "0|1",
               "new-game, play, autoplay: 1 turns pieces; cut: the orientation to draw, 0..3 "
               "quarter turns.",
               "0 1 2 3"},
    OptionHelp{"--save", "OUT.sv1", "Saves the game as it stands, as the game's Save does."},
    OptionHelp{"--saved", "DIR", "The player's Saved Games folder, for moving recent games."},
    OptionHelp{"--seed", "N", "The game seed; the same seed gives the same cut and table."},
    OptionHelp{"--shape", "S",
               "Shape style: 0..2 irregular pieces, 3 irregular with figure pieces, 4..6 grid "
               "pieces.",
               "0 1 2 3 4 5 6"},
    OptionHelp{"--short", "TEXT", "The jigsaw's short name, at most 9 bytes."},
    OptionHelp{"--site-dir", "DIR",
               "The catalogue's folder on the server, relative (default quorl/jigsaws_zub/)."},
    OptionHelp{"--snap", "10..30", "Snapping strength (default 12)."},
    OptionHelp{"--solved", "OUT.bmp", "Writes the solved picture when the events solve it."},
#ifdef QUORL_TOOL_DOWNLOAD
    OptionHelp{"--source", "URL", "The catalogue's address (http:// or https://)."},
#endif
    OptionHelp{"--spread", "0|1", "1 (the default) scatters the pieces; 0 lays them in a grid."},
    OptionHelp{"--stats", "FILE",
               "Keeps the game's playing time and records in this statistics file, as the game "
               "does in its own."},
    OptionHelp{"--table", "OUT.png", "Writes the play area as the player sees it."},
    OptionHelp{"--thumb", "THUMB.jpg", "Also writes a 180 x 135 thumbnail for the jigsaw list."},
#ifdef QUORL_TOOL_DOWNLOAD
    OptionHelp{"--timeout", "SECONDS", "The longest one transfer may take (default 600)."},
#endif
    OptionHelp{"--wood", "0..2", "Wood style: none, wood, shadows."},
    OptionHelp{"--wood-color", "RRGGBB", "The wood colour in hexadecimal."},
    OptionHelp{"--write", "OUT", "Writes the settings file of a first exit."},
};

// These are the arguments of the game itself, not of quorl-tool. Neither CommandUsage nor
// PrintToolHelp writes them; GameArguments is the way to them.
constexpr std::array kGameArguments{
    GameArgumentHelp{"[FILE]",
                     "Starts the game. Without FILE the open dialog comes up with the most recent "
                     "file selected; a jigsaw file (.qrl) opens at the level page of the open "
                     "dialog, a saved game (.sv1) on the table. When the game already runs for "
                     "this user, the file goes to the running game, which opens it there."},
    GameArgumentHelp{"-h, --help", "Prints the usage and exits."},
    GameArgumentHelp{"-v, --version", "Prints the version and exits."},
    GameArgumentHelp{"--", "What follows is the FILE, even when it starts with \"-\"."},
};

} // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it.
// Its length follows the build, as the download entry is conditional.
std::span<const CommandHelp> ToolCommands() {
    return kCommandHelp;
}

// The length varies with QUORL_TOOL_DOWNLOAD here too, so look entries up by name and not by a
// fixed index.
std::span<const OptionHelp> ToolOptions() {
    return kOptionHelp;
}

// Unlike the other two tables, this one is the same in every build.
std::span<const GameArgumentHelp> GameArguments() {
    return kGameArguments;
}

namespace {

// `text` in lines of at most 80 characters, each after `indent` spaces.
void Wrapped(std::ostream& out, std::string_view text, size_t indent) {
    // Width used on the current line, indent included and counted in bytes; 0 means that nothing
    // has been written on it yet.
    size_t column = 0;
    while (!text.empty()) {
        const size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The npos test ends the loop: npos + 1 wraps round to 0, so substr would give the last
        // word back for ever.
        text = space == std::string_view::npos ? "" : text.substr(space + 1);
        // The 1 is the space before the word. At column 74 a word of 5 bytes ends at 80 and stays,
        // while one of 6 would reach 81 and moves down. With column at 0 no break is made, so a
        // word too long for a line is written whole and runs past 80 instead of leaving an empty
        // line first.
        if (column > 0 && column + 1 + word.size() > 80) {
            out << '\n';
            column = 0;
        }
        // True for the first word and after a break. The indent is written together with the word,
        // so a finished line has no trailing spaces.
        if (column == 0) {
            out << std::string(indent, ' ') << word;
            column = indent + word.size();
        } else {
            out << ' ' << word;
            column += 1 + word.size();
        }
    }
    // Ends the last line, which the loop leaves open. An empty text therefore still gives one
    // empty line.
    out << '\n';
}

} // namespace

// Returns the text instead of printing it, so the caller picks the stream; CmdReport, CmdSettings
// and CmdStats send it to std::cerr and return 2. A name that is not in the table gives an empty
// string and no error. For "report" the result is the usage line, the summary and then --out.
std::string CommandUsage(std::string_view name) {
    std::ostringstream out;
    for (const CommandHelp& c : kCommandHelp) {
        if (c.name != name) continue;
        std::string_view forms = c.usage;
        bool first = true;
        // One round per form. "settings" has two, so its second round prints "settings --write
        // OUT" on a line of its own. These lines are not wrapped and may be longer than 80.
        while (!forms.empty()) {
            const size_t end = forms.find('\n');
            // Both prefixes are seven characters wide, which lines the forms up under each other.
            // When no '\n' is left, end is npos and substr takes the rest.
            out << (first ? "usage: " : "       ") << "quorl-tool " << forms.substr(0, end) << '\n';
            forms = end == std::string_view::npos ? "" : forms.substr(end + 1);
            first = false;
        }
        Wrapped(out, c.summary, 2);
        // Going through the options rather than the usage string lists an option once even when
        // several forms have it, as --snap in both forms of "play", and in the order of
        // kOptionHelp.
        for (const OptionHelp& o : kOptionHelp) {
            // The character after the name keeps a longer option from matching a shorter one:
            // "--save " is not found in "--saved DIR", nor "--wood " in "--wood-color RRGGBB". The
            // form with ']' is for an option without a value, written as the last thing in its
            // brackets. An option that ends the usage string or stands right before a '\n' would
            // match neither.
            const std::string word = std::string(o.name) + ' ';
            const std::string bracketed = std::string(o.name) + ']';
            // The whole usage string is searched, not one form at a time, so the options of all
            // forms end up in one list.
            if (c.usage.find(word) == std::string_view::npos &&
                c.usage.find(bracketed) == std::string_view::npos)
                continue;
            out << "  " << o.name << ' ' << o.argument << '\n';
            Wrapped(out, o.text, 6);
        }
    }
    return out.str();
}

// Lists everything without matching options to commands; CommandUsage does that for a single
// command.
void PrintToolHelp(std::ostream& out) {
    out << "usage: quorl-tool COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const CommandHelp& c : kCommandHelp) {
        // Each form repeats the program name, and the summary follows once after the last form.
        std::string_view forms = c.usage;
        while (!forms.empty()) {
            const size_t end = forms.find('\n');
            out << "  quorl-tool " << forms.substr(0, end) << '\n';
            forms = end == std::string_view::npos ? "" : forms.substr(end + 1);
        }
        Wrapped(out, c.summary, 6);
    }
    out << "\noptions:\n";
    // The argument and the text are those CommandUsage shows, so an edit to the table changes both
    // outputs.
    for (const OptionHelp& o : kOptionHelp) {
        out << "  " << o.name << ' ' << o.argument << '\n';
        Wrapped(out, o.text, 6);
    }
}

} // namespace quorl::tool
