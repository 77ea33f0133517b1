// Installing a downloaded archive into the player's jigsaw folder. Nothing the archive says about
// paths is trusted: only regular-file entries named by one plain component ending in ".qrl" are
// taken, written by our own code to a temporary file in the jigsaw folder, checked as a jigsaw
// and only then renamed over the target. A jigsaw already installed survives every failure.
#pragma once

#include "download/core/download_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorl {

struct TInstallLimits {
    int64_t maxUnpacked = MAX_UNPACKED_BYTES; // all entries together
    bool checkFreeSpace = true;               // also stay within the folder's free space
};

struct TInstallReport {
    std::vector<std::string> installed; // file names written into the folder
    std::vector<std::string> failures;  // one reason per refused or failed entry
    int skipped = 0;                    // plain files that are not jigsaws (a readme)
    int64_t unpackedBytes = 0;

    // Success means at least one jigsaw and no failure at all.
    bool Ok() const { return failures.empty() && !installed.empty(); }
    std::string Reason() const; // the first failure, or why nothing was installed
};

// `jigsawFolder` must exist; it may end in "/" or not. RAR (v4 and v5) and ZIP are read.
TInstallReport InstallArchive(const std::string& archivePath, const std::string& jigsawFolder,
                              const TInstallLimits& limits = {});

// Names an archive entry may install under: one plain jigsaw name ending in ".qrl".
bool IsInstallableEntryName(const std::string& name);

} // namespace quorl
