/*
 * Builds the addresses for the two home page commands, ending each site in exactly one slash.
 */
#include "shell/web_pages.h"

namespace quorl {

std::vector<std::string> WebPagesOf(TCmd c, std::span<const std::string_view> sites) {
    std::vector<std::string> pages;
    if (c != TCmd::HelpHomePage && c != TCmd::HelpProductHomePage) return pages;
    for (std::string_view site : sites) {
        // Strips every trailing slash, so a site made of slashes alone becomes empty and is
        // skipped.
        while (site.ends_with('/'))
            site.remove_suffix(1);
        if (site.empty()) continue;
        std::string page(site);
        page += '/';
        if (c == TCmd::HelpProductHomePage) page += PRODUCT_PAGE;
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace quorl
