// The list of downloadable jigsaws and which of them a download run fetches.
#pragma once

#include "download/catalogue.h"

#include <span>
#include <string>
#include <vector>

namespace quorl {

struct TDownloadEntry {
    std::string name;       // also the thumbnail's, the archive's and the jigsaw file's base name
    int cell = 0;           // thumbnail cell: the list line's position, 0 without a thumbnail
    bool installed = false; // name ".qrl" is in the player's jigsaw folder
    // The game ships it (name ".qrl" is on its distjiglist.txt): the start copies it back from
    // the program folder and the browser never deletes it, so no download writes over it.
    bool shipped = false;
};

enum class TDownloadMode : int { Selected = 0, New = 1, All = 2 };

// Entries of `list`; a thumbnail counts when name ".jpg" exists in `thumbFolder`. `shipped`
// holds the lines of the game's distjiglist.txt (file names, letter case aside).
std::vector<TDownloadEntry> BuildDownloadList(const TJigList& list, const std::string& thumbFolder,
                                              const std::string& jigsawFolder,
                                              std::span<const std::string> shipped = {});
// Refreshes every entry's installed mark from the jigsaw folder.
void RefreshInstalled(std::vector<TDownloadEntry>& entries, const std::string& jigsawFolder);

struct TRunPlan {
    std::string warningKey;    // group Download; set when the run cannot start
    std::vector<int> indices;  // entries to fetch, in order
    bool askOverwrite = false; // the selected jigsaw is installed already
    bool showErrors = false;   // single jigsaw: each failure is shown, not only counted
};

// `selected` is -1 when no entry is selected. Shipped jigsaws are never fetched: a batch leaves
// them out, and asked for alone one gives the warning "MS_ShippedJigsaw".
TRunPlan PlanRun(TDownloadMode mode, const std::vector<TDownloadEntry>& entries, int selected);

} // namespace quorl
