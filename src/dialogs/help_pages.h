// Which help page file a window's help call shows. The pages of a language live in
// <language folder>/help/<language name>/, one HTML file per page with "index.html" as the
// contents; a language has help when that contents page exists (the language engine's
// FindHelpFolder), and a language without help shows the English pages.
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

// The help folder in force for a language (languageDir ends in "/"): its own when it has help,
// else the English one; empty when there is no help at all.
std::string HelpFolderInForce(const std::string& languageDir, std::string_view language);
// The full path of a page in the folder in force; empty when there is no help at all.
std::string HelpPagePath(const std::string& languageDir, std::string_view language,
                         std::string_view page);

} // namespace quorl
