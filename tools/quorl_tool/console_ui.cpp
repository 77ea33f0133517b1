#include "console_ui.h"

#include "game/file_names.h"
#include "settings/ini_lines.h"

#include <cstdlib>

namespace quorl {

std::string ToolLanguageFile() {
    const std::string languages = RunningProgramFolder() + "/language/";
    std::string dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dataHome = std::string(home) + "/.local/share";
    std::string lang(DEFAULT_LANGUAGE);
    TIniLines ini;
    if (!dataHome.empty() && ini.Load(dataHome + '/' + std::string(PRODUCT_TITLE) + "/quorl.ini")) {
        const std::string chosen = ini.ReadString("Lang", "Lang", "", lang);
        // The name comes from a file: it must not lead out of the language folder.
        if (IsSafeLanguageName(chosen)) lang = chosen;
    }
    return languages + lang + ".lng";
}

std::string ConsoleUi::TextOf(const TUiText& text) {
    if (!loaded_) {
        loaded_ = true;
        const std::string english = RunningProgramFolder() + "/language/english.lng";
        const std::string chosen = ToolLanguageFile();
        if (!texts_.LoadFile(chosen) && chosen != english) (void)texts_.LoadFile(english);
    }
    std::string out = texts_.TextOf(text, true);
    if (texts_.Lookup(std::string_view(text.group), text.key) == text.key)
        for (const std::string& a : text.args)
            out += ' ' + a;
    return out;
}

} // namespace quorl
