// Undo and Redo: the history puts the pieces back, the controller shows them.
#include "play/play_controller.h"

#include <algorithm>

namespace quorl {

bool TPlayController::CmdUndo() {
    if (!g_.bGameLoaded || Holding() || !history_.Undo(g_)) return false;
    AfterHistoryStep();
    return true;
}

bool TPlayController::CmdRedo() {
    if (!g_.bGameLoaded || Holding() || !history_.Redo(g_)) return false;
    AfterHistoryStep();
    return true;
}

void TPlayController::AfterHistoryStep() {
    g_.iCurJig = -1;
    g_.SortOrder();
    g_.bSelection = std::any_of(g_.aJigs.begin(), g_.aJigs.end(),
                                [](const JIG_ITEM& j) { return j.Selected != 0; });
    RefreshWeight();
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p) {
        FitContent(p);
        UpdatePocketCount(p);
    }
    g_.bModified = g_.bAutoDirty = true;
    RequestFull();
    Redraw();
}

} // namespace quorl
