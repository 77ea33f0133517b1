// The player's records: for every jigsaw at one size (piece count, shape, rotation) the games
// started and solved and the best time; and the playing time of every game played lately, by
// the game's identity, so a saved game goes on with its time without the saved-game file
// carrying it.
#pragma once

#include "game/jig_records.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quorl {

// What makes best times comparable.
struct TBestKey {
    std::string jigsaw; // the jigsaw's name
    int32_t pieces = 0;
    int32_t shape = 0;
    bool rotation = false;
    auto operator<=>(const TBestKey&) const = default;
};

struct TBestRecord {
    int64_t started = 0, solved = 0;
    int64_t bestMs = -1; // -1: never solved
    friend bool operator==(const TBestRecord&, const TBestRecord&) = default;
};

// One game: the jigsaw, its seed and the cutting choices reproduce it (and a saved game holds
// them all).
struct TGameIdentity {
    std::string jigsaw;
    int32_t seed = 0, level = 0, pieces = 0, shape = 0, border = 0, rotate = 0, spread = 0, fit = 0;
    auto operator<=>(const TGameIdentity&) const = default;
};

struct TGameTime {
    int64_t ms = 0;
    bool solved = false;    // its solve has been counted
    int64_t lastPlayed = 0; // seconds since 1970; the oldest games are dropped first
    friend bool operator==(const TGameTime&, const TGameTime&) = default;
};

TBestKey BestKeyOf(const JIG_P& cur, const std::string& jigsawName);
TGameIdentity GameKeyOf(const JIG_P& cur, const std::string& jigsawName);
TBestKey BestKeyOf(const TGameIdentity& game);

// How many records a book keeps: the file never grows past them.
inline constexpr size_t MAX_BEST_RECORDS = 5000;
inline constexpr size_t MAX_GAME_RECORDS = 500;

struct TStatsBook {
    std::map<TBestKey, TBestRecord> best;
    std::map<TGameIdentity, TGameTime> games;

    [[nodiscard]] int64_t Started() const;
    [[nodiscard]] int64_t Solved() const;
    // Drops the games played longest ago and the records with the fewest games beyond the caps.
    void Prune();
    friend bool operator==(const TStatsBook&, const TStatsBook&) = default;
};

// What this instance changed since it last wrote the file: counts to add, best times to offer
// and the games it played (its own times win). Applied to whatever the file holds by then, so
// two instances do not lose each other's records.
struct TStatsChanges {
    struct TBestChange {
        int64_t started = 0, solved = 0;
        int64_t bestMs = -1;
    };
    struct TGameChange {
        TGameTime time;
        bool fresh = false; // a new cut: whatever the file holds of the same game is replaced
    };
    std::map<TBestKey, TBestChange> best;
    std::map<TGameIdentity, TGameChange> games;

    [[nodiscard]] bool Empty() const { return best.empty() && games.empty(); }
    void Clear() { *this = {}; }
};

void ApplyChanges(TStatsBook& book, const TStatsChanges& changes);

} // namespace quorl
