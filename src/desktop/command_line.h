// The game's command line: one file to open, or --help / --version. The help text lives here
// so that everything that describes the command (the manual page among them) can reuse it.
#pragma once

#include "game/player_ui.h"

#include <optional>
#include <span>
#include <string>

namespace quorl {

struct TCommandLine {
    enum class TAction { Play, Help, Version, Error };
    TAction action = TAction::Play;
    std::string file;  // the file to open, as given; empty when none
    std::string error; // for Error: what is wrong, one line without the program's name
};

// Reads the arguments after the program's name. Qt's own options (-platform, -display,
// -style and the like, with their values) are passed over: Qt takes them itself.
TCommandLine ParseCommandLine(std::span<const std::string> args);

// `quorl --help`: the usage, the options and the files the game keeps, ending in a line break.
std::string CommandLineHelp();
// `quorl --version`: "quorl (Quorl Jigsaw Zubrina) <version>" and a line break.
std::string VersionLine();
// What the program prints before it exits on a wrong command line.
std::string CommandLineErrorText(const TCommandLine& c);

// Why `path` cannot be opened as a game file (no such file, a folder, not readable, neither
// ".qrl" nor ".sv1"), as a text of the "Main Form" group; nothing when it can be tried. What the
// file holds is checked later, by the reader of its kind.
std::optional<TUiText> WhyNotAGameFile(const std::string& path);
// The same reason in English, for the terminal: "there is no such file".
std::string ReasonForTerminal(const TUiText& why);

} // namespace quorl
