// A catalogue of one's own: what a static web server needs to offer a folder of jigsaws for
// download, and what the players need to see them in the download list.
#pragma once

#include "base/result.h"

#include <string>
#include <vector>

namespace quorl {

struct TCatalogueReport {
    std::vector<std::string> names;   // jigsaws put in the catalogue, in list order
    std::vector<std::string> skipped; // files left out, each with the reason
};

// For each "<name>.qrl" of `jigsawFolder` (sorted by name; names must be plain jigsaw names and
// the file a readable jigsaw) writes
//   OUT/server/<siteDir>info.dat      "ext: zip"
//   OUT/server/<siteDir><name>.zip    the jigsaw file alone, stored
//   OUT/thumb/jiglist.txt             one name per line
//   OUT/thumb/<name>.jpg              a 180 x 135 thumbnail from the jigsaw's preview
// Fails when nothing could be written or no jigsaw was found; `report` holds what was done.
TResult MakeCatalogue(const std::string& jigsawFolder, const std::string& outFolder,
                      const std::string& siteDir, TCatalogueReport& report);

// A ZIP archive holding the given files under their base names, stored without compression.
TResult WriteStoredZip(const std::string& zipPath, const std::vector<std::string>& files);

} // namespace quorl
