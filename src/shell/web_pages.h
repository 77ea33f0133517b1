// The maker's web pages the Help menu opens in the player's browser.
#pragma once

#include "shell/commands.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// The product's own page at each site of the maker.
inline constexpr std::string_view PRODUCT_PAGE = "quorl-zub.htm";

// The addresses `c` opens, one per site in the order given: each site's home page for
// HelpHomePage, the product page for HelpProductHomePage, nothing for any other command.
// Empty sites are skipped; a site's trailing "/" is not doubled.
std::vector<std::string> WebPagesOf(TCmd c, std::span<const std::string_view> sites);

} // namespace quorl
