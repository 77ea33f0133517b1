// quorl-tool settings [FILE] [--jigsaws DIR] [--saved DIR]: every setting the game reads from
// FILE (the defaults without one), one Section.Subsection[.Key]=value line each, in writing
// order. With the two folders, recent jigsaws and saved games are moved there as the game does.
// quorl-tool settings --write OUT: the file the game writes at its first exit.
#include "commands.h"
#include "help_text.h"
#include "settings/ini_lines.h"
#include "settings/settings.h"

#include <iostream>
#include <string>

namespace quorl::tool {
namespace {

int Usage() {
    std::cerr << CommandUsage("settings");
    return 2;
}

std::string WithSlash(std::string_view dir) {
    std::string d(dir);
    if (!d.empty() && !d.ends_with('/')) d += '/';
    return d;
}

} // namespace

int CmdSettings(std::span<const std::string_view> args) {
    if (!args.empty() && args[0] == "--write") {
        if (args.size() != 2) return Usage();
        TIniLines ini;
        WriteSettingsTo(ini, TSettings{});
        std::string error;
        if (!Succeeded(ini.Save(std::string(args[1])), error)) {
            std::cerr << "quorl-tool settings: " << error << '\n';
            return 1;
        }
        return 0;
    }
    TSettingsPaths paths;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--jigsaws" || args[i] == "--saved") {
            if (i + 1 == args.size()) return Usage();
            (args[i] == "--jigsaws" ? paths.sPlayerJigDir : paths.sSolveDir) =
                WithSlash(args[i + 1]);
            ++i;
        } else if (args[i].starts_with("-") || !paths.sIniFile.empty()) {
            return Usage();
        } else {
            paths.sIniFile = std::string(args[i]);
        }
    }
    TSettings s;
    std::string error;
    if (!paths.sIniFile.empty() && !Succeeded(ReadSettings(paths, s), error)) {
        std::cerr << "quorl-tool settings: " << error << '\n';
        return 1;
    }
    for (const auto& [name, value] : ListSettings(s))
        std::cout << name << '=' << value << '\n';
    return 0;
}

} // namespace quorl::tool
