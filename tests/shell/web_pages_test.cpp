/*
 * Checks how a help command and a list of sites become page addresses, including the joining slash
 * and the sites left out.
 */
#include "shell/web_pages.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

using Pages = std::vector<std::string>;

TEST(WebPages, EachSiteInOrderWithItsPage) {
    const std::string_view sites[] = {"https://a.example.org", "https://b.example.org/", ""};
    EXPECT_EQ(WebPagesOf(TCmd::HelpHomePage, sites),
              (Pages{"https://a.example.org/", "https://b.example.org/"}));
    EXPECT_EQ(
        WebPagesOf(TCmd::HelpProductHomePage, sites),
        (Pages{"https://a.example.org/quorl-zub.htm", "https://b.example.org/quorl-zub.htm"}));
    EXPECT_TRUE(WebPagesOf(TCmd::HelpAbout, sites).empty());
    // A lone slash counts as no site, just like the empty string, so nothing is left to open.
    const std::string_view none[] = {"", "/"};
    EXPECT_TRUE(WebPagesOf(TCmd::HelpHomePage, none).empty());
}

} // namespace
} // namespace quorl
