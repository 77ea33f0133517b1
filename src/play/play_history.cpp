/*
 * Turns changes to the table into steps that can be undone and redone. The outermost Open copies
 * the pieces and pocket windows; once the last Leave comes with nothing held, Close compares that
 * copy with the table and stores a step if something worth keeping changed. Undo and Redo hand a
 * step to Apply, which writes one side of it into the game, and then move it between the two
 * stacks.
 */
#include "play/play_history.h"

#include <unordered_map>

namespace quorl {

namespace {

// The same piece record apart from its stacking number and its selection mark.
bool SameLayout(JIG_ITEM a, const JIG_ITEM& b) {
    a.Group = b.Group;
    a.Selected = b.Selected;
    return a == b;
}

// Whether the pieces fall into the same groups (whatever the groups' numbers are).
bool SamePartition(const std::vector<JIG_ITEM>& a, const std::vector<JIG_ITEM>& b) {
    // One map is not enough: groups {1,2} becoming {5,5} agree from a to b, and only the reverse
    // map, where 5 already stands for 1, shows the join. Both lists must be equally long, which
    // Close checks first.
    std::unordered_map<int32_t, int32_t> ab, ba;
    ab.reserve(a.size());
    ba.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const auto [x, newX] = ab.try_emplace(a[i].Group, b[i].Group);
        const auto [y, newY] = ba.try_emplace(b[i].Group, a[i].Group);
        if (x->second != b[i].Group || y->second != a[i].Group) return false;
    }
    return true;
}

std::array<TPlayHistory::TPocketWin, 4> PocketWinsOf(const TSavedTable& table) {
    std::array<TPlayHistory::TPocketWin, 4> out;
    for (size_t k = 0; k < out.size(); ++k) {
        const TMyWin& w = table.Wins[MW_POCKET1 + static_cast<int32_t>(k)];
        out[k] = {w.Visible,      w.Frame.Left, w.Frame.Top, w.Frame.Right,
                  w.Frame.Bottom, w.ViewX,      w.ViewY};
    }
    return out;
}

} // namespace

void TPlayHistory::Open(const TSavedTable& table, bool solved) {
    if (!open_) {
        before_ = table.aJigs;
        solvedBefore_ = solved;
        pocketsBefore_ = PocketWinsOf(table);
        wood_.clear();
        open_ = true;
    }
    ++depth_;
}

void TPlayHistory::Leave(const TSavedTable& table, bool solved, bool holding) {
    // Clear may have zeroed the depth while an Open was pending, so a late Leave must not take it
    // below zero.
    if (depth_ > 0) --depth_;
    // With pieces held the step stays open at depth 0, and the next Open then keeps the old
    // snapshot.
    if (depth_ == 0 && open_ && !holding) Close(table, solved);
}

void TPlayHistory::Close(const TSavedTable& table, bool solved) {
    open_ = false;
    if (before_.size() != table.aJigs.size()) return; // another game came to the table
    TStep s;
    bool moved = !wood_.empty();
    for (size_t i = 0; i < before_.size(); ++i) {
        const JIG_ITEM& a = before_[i];
        const JIG_ITEM& b = table.aJigs[i];
        if (a == b) continue;
        JIG_ITEM an = a, bn = b;
        an.Group = bn.Group = 0;
        if (an == bn) continue; // only restacked: the group columns carry it
        // A piece whose selection alone changed is still recorded, so a kept step restores it, but
        // it does not make the step worth keeping.
        moved = moved || !SameLayout(a, b);
        s.pieces.push_back({static_cast<int32_t>(i), a, b});
    }
    // Groups {1,2} to {3,2} are only a raise and are dropped; {1,2} to {2,2} is a join and is kept
    // even if no piece shifted.
    if (!moved && !SamePartition(before_, table.aJigs)) moved = true;
    if (!moved) return;
    s.groupsBefore.reserve(before_.size());
    s.groupsAfter.reserve(before_.size());
    for (size_t i = 0; i < before_.size(); ++i) {
        s.groupsBefore.push_back(before_[i].Group);
        s.groupsAfter.push_back(table.aJigs[i].Group);
    }
    s.wood = std::move(wood_);
    wood_.clear();
    s.pocketsBefore = pocketsBefore_;
    s.pocketsAfter = PocketWinsOf(table);
    s.solvedBefore = solvedBefore_;
    s.solvedAfter = solved;
    done_.push_back(std::move(s));
    if (done_.size() > kDepth) done_.pop_front();
    // The undone steps start from a table that this new step has replaced.
    undone_.clear();
}

void TPlayHistory::Apply(TGameState& g, const TStep& s, bool forward, bool& solved,
                         TPocketChanges& pockets) {
    const std::vector<int32_t>& groups = forward ? s.groupsAfter : s.groupsBefore;
    if (groups.size() != g.table.aJigs.size()) return;
    for (const TPieceChange& c : s.pieces)
        g.table.aJigs[static_cast<size_t>(c.index)] = forward ? c.after : c.before;
    for (size_t i = 0; i < groups.size(); ++i)
        g.table.aJigs[i].Group = groups[i];
    // Later writes of a step may cover earlier ones: forward in order, back in reverse.
    auto put = [&g](const TWoodChange& c, uint32_t word) {
        const TWoodMap& map = g.draw.WoodMap[c.rot];
        if (map.Empty() ||
            c.offset + WOOD_PIXEL_BYTES > static_cast<size_t>(map.stride) * map.Height)
            return;
        SetWoodWord(map.RowPtr(map.Height - 1) + c.offset, word);
    };
    // If a pixel went from A to B and then B to C, going back in reverse writes B, then A; in
    // forward order it would end at B.
    if (forward)
        for (const TWoodChange& c : s.wood)
            put(c, c.after);
    else
        for (auto it = s.wood.rbegin(); it != s.wood.rend(); ++it)
            put(*it, it->before);
    solved = forward ? s.solvedAfter : s.solvedBefore;
    for (size_t k = 0; k < pockets.size(); ++k) {
        pockets[k].reset();
        if (s.pocketsBefore[k] != s.pocketsAfter[k])
            pockets[k] = forward ? s.pocketsAfter[k] : s.pocketsBefore[k];
    }
}

// Refused while a step is open, since its snapshot would no longer match the table.
bool TPlayHistory::Undo(TGameState& g, bool& solved, TPocketChanges& pockets) {
    if (open_ || done_.empty()) return false;
    Apply(g, done_.back(), false, solved, pockets);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool TPlayHistory::Redo(TGameState& g, bool& solved, TPocketChanges& pockets) {
    if (open_ || undone_.empty()) return false;
    Apply(g, undone_.back(), true, solved, pockets);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

// The pocket and solved snapshots can stay, as the next Open overwrites them.
void TPlayHistory::Clear() {
    done_.clear();
    undone_.clear();
    before_.clear();
    wood_.clear();
    open_ = false;
    depth_ = 0;
}

} // namespace quorl
