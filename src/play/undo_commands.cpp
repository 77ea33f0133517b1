// Undo and Redo: the history puts the pieces back, the controller shows them.
#include "play/play_controller.h"
#include "play/win_layout.h"

#include <algorithm>
#include <array>

namespace quorl {

namespace {

std::array<int32_t, 4> PocketCounts(const TSavedTable& table) {
    std::array<int32_t, 4> n{};
    for (const JIG_ITEM& j : table.aJigs)
        if (j.Win >= MW_POCKET1 && j.Win <= MW_POCKET4)
            ++n[static_cast<size_t>(j.Win - MW_POCKET1)];
    return n;
}

} // namespace

bool TPlayController::CmdUndo() {
    if (!flags_.bGameLoaded || Holding()) return false;
    const auto pocketsBefore = PocketCounts(g_.table);
    TPlayHistory::TPocketChanges windows;
    if (!history_.Undo(g_, flags_.bSolved, windows)) return false;
    AfterHistoryStep(pocketsBefore, windows);
    return true;
}

bool TPlayController::CmdRedo() {
    if (!flags_.bGameLoaded || Holding()) return false;
    const auto pocketsBefore = PocketCounts(g_.table);
    TPlayHistory::TPocketChanges windows;
    if (!history_.Redo(g_, flags_.bSolved, windows)) return false;
    AfterHistoryStep(pocketsBefore, windows);
    return true;
}

void TPlayController::AfterHistoryStep(const std::array<int32_t, 4>& pocketsBefore,
                                       const TPlayHistory::TPocketChanges& windows) {
    auto putBack = [this, &windows](int32_t p, bool show) {
        const auto& w = windows[static_cast<size_t>(p - MW_POCKET1)];
        if (!w) return;
        TMyWin& win = g_.table.Wins[p];
        if (show) {
            if (win.Visible != w->visible) ShowWin(g_.table.Wins, glass_.Win, p, w->visible);
            if (w->visible) BringToFront(g_.table.Wins, glass_.Win, p);
            win.Frame.Init(w->left, w->top, w->right, w->bottom);
        }
        win.ViewX = w->viewX;
        win.ViewY = w->viewY;
    };
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p)
        putBack(p, true);
    // Pieces that come back into a hidden pocket the step did not hide (the player closed it
    // since) should not vanish from sight: the pocket opens where it was.
    const auto pocketsAfter = PocketCounts(g_.table);
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        const auto k = static_cast<size_t>(p - MW_POCKET1);
        if (pocketsAfter[k] > pocketsBefore[k] && !g_.table.Wins[p].Visible) {
            ShowWin(g_.table.Wins, glass_.Win, p, true);
            BringToFront(g_.table.Wins, glass_.Win, p);
        }
    }
    hold_.iCurJig = -1;
    g_.SortOrder();
    SelectionFromPieces();
    RefreshWeight();
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        FitContent(p);
        // The refit may have reset the view while the scroll bars changed; with them settled
        // the view the step left goes back.
        if (windows[static_cast<size_t>(p - MW_POCKET1)]) {
            putBack(p, false);
            FitContent(p);
        }
        UpdatePocketCount(p);
    }
    flags_.MarkChanged();
    RequestFull();
    Redraw();
}

} // namespace quorl
