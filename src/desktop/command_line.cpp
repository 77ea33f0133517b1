/*
 * Turns the program's arguments into one action with at most one file, and supplies the texts for
 * the terminal. ParseCommandLine looks only at the words and never at the disk; WhyNotAGameFile
 * tests the named file afterwards and answers with a message key. ReasonForTerminal puts those
 * keys into plain words, so a key added to one needs a line in the other.
 */
#include "desktop/command_line.h"

#include "base/text_and_files.h"
#include "dialogs/version.h"
#include "game/file_names.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quorl {
namespace {

// Qt's options that take a value in the next argument, and those that stand alone.
constexpr std::array<std::string_view, 15> QT_OPTIONS_WITH_VALUE = {
    "-platform",        "-platformpluginpath",
    "-platformtheme",   "-plugin",
    "-qwindowgeometry", "-geometry",
    "-qwindowtitle",    "-title",
    "-qwindowicon",     "-icon",
    "-display",         "-name",
    "-style",           "-stylesheet",
    "-session"};
constexpr std::array<std::string_view, 7> QT_FLAGS = {
    "-reverse", "-nograb", "-dograb", "-sync", "-widgetcount", "-testability", "-qmljsdebugger"};

// Compares only the part before '='. "-style" takes the next argument as its value, while
// "-style=x" carries its own and leaves takesValue false.
bool IsQtOption(std::string_view arg, bool& takesValue) {
    const std::string_view name = arg.substr(0, arg.find('='));
    const bool inline_value = name.size() != arg.size();
    auto named = [&](std::string_view o) { return o == name; };
    if (std::any_of(QT_OPTIONS_WITH_VALUE.begin(), QT_OPTIONS_WITH_VALUE.end(), named)) {
        takesValue = !inline_value;
        return true;
    }
    takesValue = false;
    return std::any_of(QT_FLAGS.begin(), QT_FLAGS.end(), named);
}

} // namespace

// The arguments must come without the program's own name, which would be taken for the FILE. The
// first help, version or error ends the parse, and a file named before --help stays in c.file, so
// callers have to go by the action.
TCommandLine ParseCommandLine(std::span<const std::string> args) {
    TCommandLine c;
    auto fail = [&c](std::string why) {
        c.action = TCommandLine::TAction::Error;
        c.file.clear();
        c.error = std::move(why);
        return c;
    };
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options && a == "--") {
            options = false;
            continue;
        }
        // A lone "-" is too short to be an option and counts as a file name.
        if (options && a.size() > 1 && a.front() == '-') {
            bool takesValue = false;
            if (a == "-h" || a == "--help") {
                c.action = TCommandLine::TAction::Help;
                return c;
            }
            if (a == "-v" || a == "--version") {
                c.action = TCommandLine::TAction::Version;
                return c;
            }
            if (IsQtOption(a, takesValue)) {
                // The value is skipped unread, so in "-title --help" the second word is a title
                // and shows no help.
                if (takesValue && ++i >= args.size())
                    return fail("option '" + a + "' needs a value");
                continue;
            }
            return fail("unknown option '" + a + "'");
        }
        // An empty c.file means that none was given yet, so an empty name would otherwise pass
        // unnoticed.
        if (a.empty()) return fail("an empty file name");
        if (!c.file.empty()) return fail("only one file can be opened at a time");
        c.file = a;
    }
    return c;
}

std::string VersionLine() {
    std::string_view v = QUORL_VERSION_TEXT;
    if (v.starts_with("Version ")) v.remove_prefix(8);
    return "quorl (" + std::string(PRODUCT_TITLE) + ") " + std::string(v) + "\n";
}

// The list is written by hand; an option added to ParseCommandLine has to be added here too.
std::string CommandLineHelp() {
    return "Usage: quorl [FILE]\n"
           "       quorl --help | --version\n"
           "\n" +
           std::string(PRODUCT_TITLE) +
           ", a jigsaw puzzle game.\n"
           "\n"
           "FILE is a jigsaw (.qrl), which opens at the page of cutting choices, or a saved\n"
           "game (.sv1), which goes straight onto the table. When the game already runs for\n"
           "this user, the file opens in the running game and this command ends; without a\n"
           "FILE the running game comes to the front.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "  --             what follows is the FILE, even when it starts with '-'\n"
           "Qt's own options (such as -platform, -display, -style) are passed on to Qt.\n"
           "\n"
           "Files:\n"
           "  $XDG_DATA_HOME/" +
           std::string(PRODUCT_TITLE) +
           "/quorl.ini\n"
           "      the settings (XDG_DATA_HOME defaults to ~/.local/share)\n"
           "  <Documents>/Vantor/" +
           std::string(PRODUCT_TITLE) +
           "/Jigsaws, .../Saved Games\n"
           "      the player's jigsaws and saved games (<Documents> is XDG_DOCUMENTS_DIR,\n"
           "      by default ~/Documents); \"autosaved.sv1\" there is the auto-save\n"
           "\n"
           "Exit status: 0 when the game ran or the file went to the running game, 1 when the\n"
           "running game could not be reached, 2 for a wrong command line.\n";
}

std::string CommandLineErrorText(const TCommandLine& c) {
    return "quorl: " + c.error + "\nTry 'quorl --help' for more information.\n";
}

// The tests run from the most basic reason to the most specific, so a folder called "x.qrl" is
// reported as a folder. No reason means only that the file can be opened; its contents are not
// looked at.
std::optional<TUiText> WhyNotAGameFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR comes up when a file stands where the path needs a folder, as in "a.qrl/b.qrl".
        if (errno == ENOENT || errno == ENOTDIR) return TUiText{"Main Form", "MS_ArgNoFile", {}};
        return TUiText{"Main Form", "MS_ErrSystem", {std::strerror(errno)}};
    }
    if (S_ISDIR(st.st_mode)) return TUiText{"Main Form", "MS_ArgIsFolder", {}};
    // Anything but a regular file is turned away before the open below, which would wait for a
    // writer on a named pipe.
    if (!S_ISREG(st.st_mode) || !(EndsWithNoCase(path, ".qrl") || EndsWithNoCase(path, ".sv1")))
        return TUiText{"Main Form", "MS_ArgNotGameFile", {}};
    // Opening the file asks the system itself whether reading is allowed, which the mode bits
    // alone do not settle. The descriptor is closed again at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM) return TUiText{"Main Form", "MS_ArgNoRead", {}};
        return TUiText{"Main Form", "MS_ErrSystem", {std::strerror(errno)}};
    }
    ::close(fd);
    return std::nullopt;
}

std::string ReasonForTerminal(const TUiText& why) {
    if (why.key == "MS_ArgNoFile") return "there is no such file";
    if (why.key == "MS_ArgIsFolder") return "it is a folder, not a file";
    if (why.key == "MS_ArgNoRead") return "you are not allowed to read it";
    if (why.key == "MS_ArgNotGameFile")
        return "it is neither a jigsaw (.qrl) nor a saved game (.sv1)";
    // For MS_ErrSystem the first argument is the system's own error text; a key without arguments
    // is shown as it is.
    return why.args.empty() ? why.key : why.args.front();
}

} // namespace quorl
