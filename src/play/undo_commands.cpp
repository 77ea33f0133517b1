// Undo and Redo: the history puts the pieces back, the controller shows them.
#include "play/play_controller.h"

#include <algorithm>

namespace quorl {

bool TPlayController::CmdUndo() {
    if (!flags_.bGameLoaded || Holding() || !history_.Undo(g_, flags_.bSolved)) return false;
    AfterHistoryStep();
    return true;
}

bool TPlayController::CmdRedo() {
    if (!flags_.bGameLoaded || Holding() || !history_.Redo(g_, flags_.bSolved)) return false;
    AfterHistoryStep();
    return true;
}

void TPlayController::AfterHistoryStep() {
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
