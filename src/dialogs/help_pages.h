// Where the help pages of a language live: <language folder>/help/<language name in lower
// case>/, one HTML file per page, with "index.html" as the contents. A language "has help" when
// its contents page exists; a language without help falls back to English.
#pragma once

#include <string>
#include <string_view>

namespace quorl {

// The page names the game's windows ask for.
inline constexpr const char* HELP_PAGE_NAMES[] = {"cont-zub.htm",  "open.htm",    "download.htm",
                                                  "options.htm",   "save.htm",    "sound.htm",
                                                  "play-mode.htm", "effects.htm", "language.htm"};

// The file of a page: "cont-zub.htm" is "index.html", the others keep their name with ".html"
// ("open.htm" → "open.html"). Names that are not pages give the contents.
std::string HelpFileOfPage(std::string_view page);

// "<languageDir>help/<lower-case language>/" (languageDir ends in "/").
std::string HelpFolderOf(const std::string& languageDir, std::string_view language);
bool HelpExists(const std::string& languageDir, std::string_view language);
// The help folder in force for a language: its own when it has help, else the English one.
std::string HelpFolderInForce(const std::string& languageDir, std::string_view language);
// The full path of a page in the folder in force; empty when no help exists at all.
std::string HelpPagePath(const std::string& languageDir, std::string_view language,
                         std::string_view page);

} // namespace quorl
