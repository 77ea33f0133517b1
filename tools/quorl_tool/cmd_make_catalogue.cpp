// quorl-tool make-catalogue JIGSAW_FOLDER OUT_FOLDER [--site-dir DIR]: a download catalogue of
// one's own, ready for any static web server (see README).
#include "commands.h"
#include "download/catalogue_writer.h"
#include "download/download_options.h"
#include "help_text.h"

#include <iostream>
#include <string>

namespace quorl::tool {

int CmdMakeCatalogue(std::span<const std::string_view> args) {
    const auto usage = [] {
        std::cerr << CommandUsage("make-catalogue");
        return 2;
    };
    std::vector<std::string> positional;
    std::string siteDir(DEFAULT_SITE_DIR);
    for (size_t i = 0; i < args.size(); ++i) {
        // A --site-dir with nothing after it fails the second test and drops to the next branch,
        // which answers with the usage text. When it is given twice the last one counts.
        if (args[i] == "--site-dir" && i + 1 < args.size()) {
            siteDir = std::string(args[++i]);
            // A folder gets its closing slash here, so "puzzles" becomes "puzzles/"; an empty
            // value stays empty.
            if (!siteDir.empty() && siteDir.back() != '/') siteDir += '/';
            // The folder must be relative, and two dots are refused anywhere in it, even inside a
            // name such as "a..b".
            if (siteDir.starts_with("/") || siteDir.find("..") != std::string::npos) return usage();
        } else if (args[i].starts_with("--")) {
            return usage();
        } else {
            positional.emplace_back(args[i]);
        }
    }
    if (positional.size() != 2) return usage();
    TCatalogueReport report;
    const TResult made = MakeCatalogue(positional[0], positional[1], siteDir, report);
    // Reported before the result is tested, so the skipped files are listed when the catalogue
    // fails too. On their own they do not change the exit code.
    for (const std::string& s : report.skipped)
        std::cerr << "quorl-tool make-catalogue: skipped " << s << '\n';
    if (!made) {
        std::cerr << "quorl-tool make-catalogue: " << made.message << '\n';
        return 1;
    }
    std::cout << report.names.size() << " jigsaws in the catalogue\n";
    return 0;
}

} // namespace quorl::tool
