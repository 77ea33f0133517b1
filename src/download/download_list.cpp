#include "download/download_list.h"

#include <filesystem>

namespace quorl {

namespace {

bool Exists(const std::string& folder, const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / file, ec);
}

} // namespace

std::vector<TDownloadEntry> BuildDownloadList(const TJigList& list, const std::string& thumbFolder,
                                              const std::string& jigsawFolder) {
    std::vector<TDownloadEntry> entries;
    for (const TJigListLine& line : list.entries)
        entries.push_back({line.name, Exists(thumbFolder, line.name + ".jpg") ? line.position : 0,
                           Exists(jigsawFolder, line.name + ".qrl")});
    return entries;
}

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
        if (selected < 0 || selected >= int(entries.size())) {
            plan.warningKey = "MS_SelJigsaw";
            return plan;
        }
        plan.indices = {selected};
        plan.askOverwrite = entries[size_t(selected)].installed;
        plan.showErrors = true;
        return plan;
    }
    for (int i = 0; i < int(entries.size()); ++i)
        if (mode == TDownloadMode::All || !entries[size_t(i)].installed) plan.indices.push_back(i);
    if (plan.indices.empty()) plan.warningKey = "MS_NoNewJigs";
    return plan;
}

} // namespace quorl
