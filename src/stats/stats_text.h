// The records as text: a playing time for a player ("1:05:09") and the listing of
// `quorl-tool stats`.
#pragma once

#include "stats/stats_book.h"

#include <cstdint>
#include <string>

namespace quorl {

// Hours (as many as there are), minutes and seconds: "0:07:05"; "-" for no time.
std::string FormatPlayTime(int64_t ms);
// Totals, then one line per jigsaw and size, tab-separated, sorted by jigsaw name.
std::string StatsListing(const TStatsBook& book);

} // namespace quorl
