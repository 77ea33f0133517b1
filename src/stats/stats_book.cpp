/*
 * Derives the keys that records are filed under and merges one instance's changes into a book.
 * ApplyChanges adds counts, keeps the lower best time, takes over the game times and prunes last,
 * so the merged book ends within its caps.
 */
#include "stats/stats_book.h"

#include <algorithm>
#include <vector>

namespace quorl {

TGameIdentity GameKeyOf(const JIG_P& cur, const std::string& jigsawName) {
    // Filled by position, so the order must follow the fields of TGameIdentity; swapped integers
    // would still compile. Rotate is reduced to 0 or 1, the range the file reader accepts.
    return {jigsawName,      cur.GameSeed,    cur.Level,     cur.TotalTileNum, cur.ShapeStyle,
            cur.BorderStyle, cur.Rotate != 0, cur.SpreadOut, cur.FitToScreen};
}

TBestKey BestKeyOf(const TGameIdentity& game) {
    return {game.jigsaw, game.pieces, game.shape, game.rotate != 0};
}

TBestKey BestKeyOf(const JIG_P& cur, const std::string& jigsawName) {
    return BestKeyOf(GameKeyOf(cur, jigsawName));
}

int64_t TStatsBook::Started() const {
    int64_t n = 0;
    for (const auto& [key, r] : best)
        n += r.started;
    return n;
}

int64_t TStatsBook::Solved() const {
    int64_t n = 0;
    for (const auto& [key, r] : best)
        n += r.solved;
    return n;
}

namespace {

// Removes the entries that rank lowest by `less` until `map` holds `cap`.
template <typename Map, typename Less>
void KeepBest(Map& map, size_t cap, Less less) {
    if (map.size() <= cap) return;
    std::vector<typename Map::const_iterator> all;
    all.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        all.push_back(it);
    // A partial sort is enough: with 503 entries and a cap of 500, the three lowest land in front,
    // in no set order.
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(map.size() - cap),
                     all.end(), [&](auto a, auto b) { return less(a->second, b->second); });
    // Keys are copied out before erasing, because the loop bound depends on map.size().
    std::vector<typename Map::key_type> drop;
    for (size_t k = 0; k < map.size() - cap; ++k)
        drop.push_back(all[k]->first);
    for (const auto& key : drop)
        map.erase(key);
}

} // namespace

void TStatsBook::Prune() {
    KeepBest(games, MAX_GAME_RECORDS,
             [](const TGameTime& a, const TGameTime& b) { return a.lastPlayed < b.lastPlayed; });
    KeepBest(best, MAX_BEST_RECORDS, [](const TBestRecord& a, const TBestRecord& b) {
        // Solves outrank starts: a record with 0 solved and 9 started goes before one with 1 and
        // 1.
        return std::pair(a.solved, a.started) < std::pair(b.solved, b.started);
    });
}

void ApplyChanges(TStatsBook& book, const TStatsChanges& changes) {
    for (const auto& [key, c] : changes.best) {
        TBestRecord& r = book.best[key];
        r.started += c.started;
        r.solved += c.solved;
        // -1 stands for no time on both sides, so a plain minimum would let it win.
        if (c.bestMs >= 0 && (r.bestMs < 0 || c.bestMs < r.bestMs)) r.bestMs = c.bestMs;
    }
    for (const auto& [key, c] : changes.games) {
        auto [it, added] = book.games.try_emplace(key, c.time);
        if (added || c.fresh)
            it->second = c.time;
        else // a solve counted by either instance stays counted
            it->second = {c.time.ms, c.time.solved || it->second.solved, c.time.lastPlayed};
    }
    book.Prune();
}

} // namespace quorl
