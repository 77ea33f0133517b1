/*
 * Works out the game's data folder and language file for the command-line tool, and turns message
 * ids into text for ConsoleUi.
 */
#include "console_ui.h"

#include "game/file_names.h"
#include "settings/ini_lines.h"

#include <cstdlib>

namespace quorl {

std::string ToolDataFolder() {
    TPlatformFolders f;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative or empty XDG_DATA_HOME is passed over, as the XDG rules ask; "data" falls through
    // to HOME.
    if (data && *data == '/')
        f.localData = data;
    else
        f.localData = std::string(home && *home ? home : ".") + "/.local/share";
    return DataFolderOf(f);
}

std::string ToolLanguageFile() {
    std::string lang(DEFAULT_LANGUAGE);
    TIniLines ini;
    if (ini.Load(ToolDataFolder() + "quorl.ini")) {
        const std::string chosen = ini.ReadString("Lang", "Lang", "", lang);
        // The name comes from a file: it must not lead out of the language folder.
        if (IsSafeLanguageName(chosen)) lang = chosen;
    }
    return RunningProgramFolder() + "/language/" + lang + ".lng";
}

std::string ConsoleUi::TextOf(const TUiText& text) {
    if (!loaded_) {
        // Set before the load, so a failed load is not tried again at each message.
        loaded_ = true;
        const std::string english = RunningProgramFolder() + "/language/english.lng";
        const std::string chosen = ToolLanguageFile();
        if (!texts_.LoadFile(chosen) && chosen != english) (void)texts_.LoadFile(english);
    }
    std::string out = texts_.TextOf(text, true);
    // Getting the key itself back means no text was found to place the values in.
    if (texts_.Lookup(std::string_view(text.group), text.key) == text.key)
        for (const std::string& a : text.args)
            out += ' ' + a;
    return out;
}

} // namespace quorl
