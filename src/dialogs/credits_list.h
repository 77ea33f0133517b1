// The credits dialog's list of people thanked, taken from the credits file we ship in the
// source (CREDITS.md): per "## " section its heading, then each author named in the section's
// tables (the "Author" column, each name once), then an empty line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorl {

std::vector<std::string> CreditsListOf(std::string_view markdown);

} // namespace quorl
