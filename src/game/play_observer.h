// What the table reports about the game being played, for whoever keeps its playing time and
// the player's records. The play controller calls it; nothing of it changes the table.
#pragma once

#include "game/jig_records.h"

#include <string>
#include <string_view>

namespace quorl {

class IPlayObserver {
public:
    virtual ~IPlayObserver() = default;
    // A game came to the table: a new cut, or a saved game (`fromSave`) that goes on, which
    // may hold a finished puzzle (`solved`).
    virtual void GameShown(const JIG_P& cur, const std::string& jigsawName, bool fromSave,
                           bool solved) = 0;
    // The player did something on the table (a press, a move, a key, a command).
    virtual void Activity() = 0;
    // The puzzle on the table was just completed, before the finish window shows.
    virtual void Solved() = 0;
    // A game command the observer answers ("playtime", "stats"); false for any other name.
    virtual bool Command(std::string_view name) = 0;
};

} // namespace quorl
