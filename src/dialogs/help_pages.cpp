#include "dialogs/help_pages.h"

#include <filesystem>
#include <system_error>

namespace quorl {
namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

std::string HelpFileOfPage(std::string_view page) {
    for (const char* name : HELP_PAGE_NAMES)
        if (page == name && page != HELP_PAGE_NAMES[0]) return std::string(page) + "l";
    return "index.html";
}

std::string HelpFolderOf(const std::string& languageDir, std::string_view language) {
    std::string name(language);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return languageDir + "help/" + name + "/";
}

bool HelpExists(const std::string& languageDir, std::string_view language) {
    // A name with a path in it (from a hand-edited settings file) names no help of ours.
    if (language.empty() || language.find('/') != std::string_view::npos || language == "." ||
        language == "..")
        return false;
    return FileExists(HelpFolderOf(languageDir, language) + "index.html");
}

std::string HelpFolderInForce(const std::string& languageDir, std::string_view language) {
    if (HelpExists(languageDir, language)) return HelpFolderOf(languageDir, language);
    if (HelpExists(languageDir, "english")) return HelpFolderOf(languageDir, "english");
    return {};
}

std::string HelpPagePath(const std::string& languageDir, std::string_view language,
                         std::string_view page) {
    const std::string folder = HelpFolderInForce(languageDir, language);
    return folder.empty() ? std::string() : folder + HelpFileOfPage(page);
}

} // namespace quorl
