// Installing a downloaded archive into the player's jigsaw folder. The archive of catalogue entry
// NAME installs exactly one jigsaw, "NAME.qrl": the one regular-file entry of that name (letter
// case aside); everything else in the archive is left unwritten. Nothing the archive says about
// paths is trusted: the entry is written by our own code to a temporary file in the jigsaw
// folder, checked as a jigsaw and only then renamed into place, so the install is all or
// nothing and a jigsaw already installed survives every failure.
#pragma once

#include "download/download_options.h"
#include "game/player_ui.h"

#include <cstdint>
#include <string>

namespace quorl {

struct TInstallLimits {
    int64_t maxUnpacked = MAX_UNPACKED_BYTES; // all entries together
    bool checkFreeSpace = true;               // also stay within the folder's free space
};

struct TInstallReport {
    std::string installed; // the file name now in the folder ("name.qrl"); empty when none
    TUiText failure;       // why nothing was installed, for the player (group "Download")
    int skipped = 0;       // entries before the jigsaw that were left alone
    int64_t unpackedBytes = 0;

    bool Ok() const { return failure.key.empty() && !installed.empty(); }
    TUiText Reason() const; // the failure, or why nothing was installed
};

// Installs `name` + ".qrl" (`name` a plain jigsaw name, stored lower-case) from the archive.
// `jigsawFolder` must exist; it may end in "/" or not. RAR (v4 and v5) and ZIP are read. The
// file gets the mode the process's umask gives new files.
TInstallReport InstallArchive(const std::string& archivePath, const std::string& jigsawFolder,
                              const std::string& name, const TInstallLimits& limits = {});

// Names an archive entry may install under: one plain jigsaw name ending in ".qrl".
bool IsInstallableEntryName(const std::string& name);

} // namespace quorl
