/*
 * Turns a playing time and the statistics book into text. StatsListing writes two totals, a
 * heading and one tab-separated row per entry of `best`, each row ending in a time from
 * FormatPlayTime.
 */
#include "stats/stats_text.h"

#include <cstdio>

namespace quorl {

std::string FormatPlayTime(int64_t ms) {
    if (ms < 0) return "-";
    // Drops the fraction of a second: 3909999 ms gives 3909 s, shown as 1:05:09.
    const int64_t s = ms / 1000;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buf;
}

namespace {

// A name as one field of a line: its control characters show as '?'.
std::string Printable(std::string name) {
    // Tabs and newlines would break the row layout. The cast keeps UTF-8 bytes from counting as
    // negative where char is signed.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return name;
}

} // namespace

std::string StatsListing(const TStatsBook& book) {
    std::string out = "games started\t" + std::to_string(book.Started()) + "\n";
    out += "games solved\t" + std::to_string(book.Solved()) + "\n";
    out += "jigsaw\tpieces\tshape\trotation\tstarted\tsolved\tbest time\n";
    for (const auto& [k, r] : book.best)
        out += Printable(k.jigsaw) + '\t' + std::to_string(k.pieces) + '\t' +
               std::to_string(k.shape) + '\t' + (k.rotation ? "yes" : "no") + '\t' +
               std::to_string(r.started) + '\t' + std::to_string(r.solved) + '\t' +
               FormatPlayTime(r.bestMs) + '\n';
    return out;
}

} // namespace quorl
