// The statistics file in the game's data folder: UTF-8 text, one record a line, replaced whole
// or not at all. It is read with suspicion (any size, any bytes): a file that is not wholly
// ours is moved aside under a name of its own, what could be read of it is kept, and it is
// never written over.
#pragma once

#include "base/result.h"
#include "stats/stats_book.h"

#include <string>
#include <string_view>

namespace quorl {

inline constexpr std::string_view STATS_FILE_NAME = "quorl-stats.txt";
// Far above what the caps of a book write; a bigger file is not ours.
inline constexpr size_t MAX_STATS_FILE_BYTES = 4u << 20;

std::string FormatStats(const TStatsBook& book);

struct TParsedStats {
    TStatsBook book; // every record that could be read
    bool damaged = false;
    std::string reason; // the first fault, for the damaged file's notice
};
TParsedStats ParseStats(std::string_view text);

struct TStatsRead {
    TStatsBook book;
    bool damaged = false;
    std::string reason;
    std::string keptAs; // where a damaged file was moved (empty: left in place)
    // False when a damaged file could not be moved aside: it must not be written over.
    bool writable = true;
};
// A missing file is an empty book. With `setAside` a damaged file is moved to the first free
// name of PATH.damaged, PATH.damaged-2 .. PATH.damaged-9.
TStatsRead ReadStatsFile(const std::string& path, bool setAside);

struct TStatsWrite {
    TResult result;
    TStatsBook book; // the file's records with the changes applied (also after a failure)
    std::string damagedReason, keptAs; // a damaged file met on the way
};
// Re-reads the file under a lock the other instances take too, applies `changes` and writes it
// back atomically, so records written by another instance meanwhile are kept.
TStatsWrite MergeIntoStatsFile(const std::string& path, const TStatsChanges& changes);

} // namespace quorl
