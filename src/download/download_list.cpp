/*
 * Joins the catalogue's lines with what is on disk and on the shipped list, then decides which
 * entries a run fetches. PlanRun relies on the marks set by BuildDownloadList, so RefreshInstalled
 * should run first when the folder has changed.
 */
#include "download/download_list.h"

#include "base/text_and_files.h"

#include <algorithm>
#include <filesystem>

namespace quorl {

namespace {

// The error code overload makes a missing or unreadable folder count as false instead of throwing.
bool Exists(const std::string& folder, const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / file, ec);
}

bool IsShipped(std::span<const std::string> shipped, const std::string& file) {
    return std::any_of(shipped.begin(), shipped.end(),
                       [&file](const std::string& line) { return EqualsNoCase(Trim(line), file); });
}

} // namespace

std::vector<TDownloadEntry> BuildDownloadList(const TJigList& list, const std::string& thumbFolder,
                                              const std::string& jigsawFolder,
                                              std::span<const std::string> shipped) {
    std::vector<TDownloadEntry> entries;
    for (const TJigListLine& line : list.entries)
        entries.push_back({line.name, Exists(thumbFolder, line.name + ".jpg") ? line.position : 0,
                           Exists(jigsawFolder, line.name + ".qrl"),
                           IsShipped(shipped, line.name + ".qrl")});
    return entries;
}

// Updates only the installed mark; cell and shipped keep their values from the build.
void RefreshInstalled(std::vector<TDownloadEntry>& entries, const std::string& jigsawFolder) {
    for (TDownloadEntry& e : entries)
        e.installed = Exists(jigsawFolder, e.name + ".qrl");
}

TRunPlan PlanRun(TDownloadMode mode, const std::vector<TDownloadEntry>& entries, int selected) {
    TRunPlan plan;
    if (entries.empty()) {
        plan.warningKey = "MS_ListEmpty";
        return plan;
    }
    if (mode == TDownloadMode::Selected) {
        // Also guards the indexing below, against -1 and against a selection beyond a shortened
        // list.
        if (selected < 0 || selected >= int(entries.size())) {
            plan.warningKey = "MS_SelJigsaw";
            return plan;
        }
        if (entries[size_t(selected)].shipped) {
            plan.warningKey = "MS_ShippedJigsaw";
            return plan;
        }
        plan.indices = {selected};
        plan.askOverwrite = entries[size_t(selected)].installed;
        plan.showErrors = true;
        return plan;
    }
    for (int i = 0; i < int(entries.size()); ++i) {
        const TDownloadEntry& e = entries[size_t(i)];
        // With entry 0 installed, 1 shipped and 2 neither, New gives {2} and All gives {0, 2}.
        if (!e.shipped && (mode == TDownloadMode::All || !e.installed)) plan.indices.push_back(i);
    }
    if (plan.indices.empty()) plan.warningKey = "MS_NoNewJigs";
    return plan;
}

} // namespace quorl
