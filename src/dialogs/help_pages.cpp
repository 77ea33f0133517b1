/*
 * Turns a page name into a path in two independent steps, choosing the folder by language and the
 * file by page, and joins the two.
 */
#include "dialogs/help_pages.h"

#include "lang/lang.h"

namespace quorl {

std::string HelpFileOfPage(std::string_view page) {
    // The first name is skipped on purpose and falls through to the contents page.
    for (const char* name : HELP_PAGE_NAMES)
        if (page == name && page != HELP_PAGE_NAMES[0]) return std::string(page) + "l";
    return "index.html";
}

std::string HelpFolderInForce(const std::string& languageDir, std::string_view language) {
    std::string folder = FindHelpFolder(languageDir, language);
    if (folder.empty()) folder = FindHelpFolder(languageDir, DEFAULT_LANGUAGE);
    return folder;
}

std::string HelpPagePath(const std::string& languageDir, std::string_view language,
                         std::string_view page) {
    const std::string folder = HelpFolderInForce(languageDir, language);
    // Joined without a separator, so the folder must end in "/".
    return folder.empty() ? std::string() : folder + HelpFileOfPage(page);
}

} // namespace quorl
