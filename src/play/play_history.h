// The player's last steps on the table (moves, turns, sends to the other side, joins and the
// commands that lay pieces out), kept as what changed so that each can be taken back and given
// again. Lives only as long as the game on the table: a new or loaded game starts without one.
#pragma once

#include "game/game_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace quorl {

class TPlayHistory {
public:
    static constexpr size_t kDepth = 100; // steps that can be taken back

    // What a saved game holds of a pocket window; steps that lay pieces out in a pocket show
    // it, place it and scroll it, and taking them back must put that back too.
    struct TPocketWin {
        bool visible = false;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        int32_t viewX = 0, viewY = 0;
        friend bool operator==(const TPocketWin&, const TPocketWin&) = default;
    };
    // By pocket from MW_POCKET1; empty for a pocket the step left as it was.
    using TPocketChanges = std::array<std::optional<TPocketWin>, 4>;

    // A step begins with the table as it stands; steps opened inside an open one join it, and
    // a step stays open across input events while pieces are held.
    // `solved` is whether the puzzle counts as solved, kept with each step.
    void Open(const TSavedTable& table, bool solved);
    // Ends one Open; the step closes once the outermost ends with nothing held. A closed step
    // is kept only when a piece moved, turned, changed window or joined: a selection or a
    // raise alone is not a step of its own.
    void Leave(const TSavedTable& table, bool solved, bool holding);
    [[nodiscard]] bool IsOpen() const { return open_; }

    // A wood edge pixel a join rewrites while a step is open (offset in bytes from the map's
    // first byte in memory).
    void NoteWood(int32_t rot, size_t offset, uint32_t before, uint32_t after) {
        if (open_ && before != after)
            wood_.push_back({static_cast<uint8_t>(rot), offset, before, after});
    }

    // Put the pieces back as they were before the last step / as it left them, and give the
    // pocket windows the step changed as they were then (the caller shows and lays them
    // out). False when there is nothing to take back or give again, or a step is open. Both take
    // the whole game: the pieces are the table's, the wood edge pixels the draw state's.
    bool Undo(TGameState& g, bool& solved, TPocketChanges& pockets);
    bool Redo(TGameState& g, bool& solved, TPocketChanges& pockets);
    [[nodiscard]] size_t UndoCount() const { return done_.size(); }
    [[nodiscard]] size_t RedoCount() const { return undone_.size(); }
    void Clear();

private:
    struct TPieceChange {
        int32_t index;
        JIG_ITEM before, after;
    };
    struct TWoodChange {
        uint8_t rot;
        size_t offset;
        uint32_t before, after;
    };
    struct TStep {
        // Group numbers are the stacking order too, so every piece's is kept, not only those
        // of the pieces that changed.
        std::vector<int32_t> groupsBefore, groupsAfter;
        std::vector<TPieceChange> pieces;
        std::vector<TWoodChange> wood;
        std::array<TPocketWin, 4> pocketsBefore, pocketsAfter;
        bool solvedBefore = false, solvedAfter = false;
    };
    void Close(const TSavedTable& table, bool solved);
    static void Apply(TGameState& g, const TStep& s, bool forward, bool& solved,
                      TPocketChanges& pockets);

    std::deque<TStep> done_, undone_;
    std::vector<JIG_ITEM> before_; // the table when the open step began
    std::vector<TWoodChange> wood_;
    std::array<TPocketWin, 4> pocketsBefore_;
    bool solvedBefore_ = false;
    bool open_ = false;
    int32_t depth_ = 0;
};

} // namespace quorl
