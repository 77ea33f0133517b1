// quorl-tool lang FILE GROUP KEY [ARG...]: the text the game shows for GROUP/KEY with FILE as its
// language, formatted with the arguments ("$D" line breaks are printed as they stand).
#include "commands.h"
#include "game/player_ui.h"
#include "help_text.h"
#include "lang/lang.h"

#include <iostream>
#include <string>

namespace quorl::tool {

int CmdLang(std::span<const std::string_view> args) {
    if (args.size() < 3) {
        std::cerr << CommandUsage("lang");
        return 2;
    }
    if (LangGroupOf(args[1]) < 0) {
        std::cerr << "quorl-tool lang: unknown group '" << args[1] << "'; the groups are:";
        for (std::string_view g : LANG_GROUP_NAMES)
            std::cerr << " \"" << g << '"';
        std::cerr << '\n';
        return 2;
    }
    TLangTexts texts;
    std::string error;
    if (!Succeeded(texts.LoadFile(std::string(args[0])), error)) {
        std::cerr << "quorl-tool lang: " << error << '\n'; // the reason names the file
        return 1;
    }
    TUiText text{std::string(args[1]), std::string(args[2]), {}};
    for (size_t i = 3; i < args.size(); ++i)
        text.args.emplace_back(args[i]);
    std::cout << texts.TextOf(text, false) << '\n';
    return 0;
}

} // namespace quorl::tool
