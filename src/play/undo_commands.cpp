// Undo and Redo: the history puts the pieces back, the controller shows them.
#include "play/play_controller.h"
#include "play/win_layout.h"

#include <algorithm>
#include <array>

namespace quorl {

namespace {

std::array<int32_t, 4> PocketCounts(const TGameState& g) {
    std::array<int32_t, 4> n{};
    for (const JIG_ITEM& j : g.table.aJigs)
        if (j.Win >= MW_POCKET1 && j.Win <= MW_POCKET4)
            ++n[static_cast<size_t>(j.Win - MW_POCKET1)];
    return n;
}

} // namespace

bool TPlayController::CmdUndo() {
    if (!flags_.bGameLoaded || Holding()) return false;
    const auto pocketsBefore = PocketCounts(g_);
    if (!history_.Undo(g_, flags_.bSolved)) return false;
    AfterHistoryStep(pocketsBefore);
    return true;
}

bool TPlayController::CmdRedo() {
    if (!flags_.bGameLoaded || Holding()) return false;
    const auto pocketsBefore = PocketCounts(g_);
    if (!history_.Redo(g_, flags_.bSolved)) return false;
    AfterHistoryStep(pocketsBefore);
    return true;
}

void TPlayController::AfterHistoryStep(const std::array<int32_t, 4>& pocketsBefore) {
    // Pieces that come back into a hidden pocket (undoing Gather hid it) should not vanish
    // from sight: the pocket opens where it was.
    const auto pocketsAfter = PocketCounts(g_);
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        const auto k = static_cast<size_t>(p - MW_POCKET1);
        if (pocketsAfter[k] > pocketsBefore[k] && !g_.table.Wins[p].Visible) {
            ShowWin(g_.table.Wins, glass_.Win, p, true);
            BringToFront(g_.table.Wins, glass_.Win, p);
        }
    }
    hold_.iCurJig = -1;
    g_.SortOrder();
    bSelection = std::any_of(g_.table.aJigs.begin(), g_.table.aJigs.end(),
                             [](const JIG_ITEM& j) { return j.Selected != 0; });
    RefreshWeight();
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        FitContent(p);
        UpdatePocketCount(p);
    }
    flags_.MarkChanged();
    RequestFull();
    Redraw();
}

} // namespace quorl
