// A player UI that shows nothing, for benchmarks.
#pragma once

#include "game/player_ui.h"

namespace quorl::bench {

class SilentUi : public IPlayerUi {
public:
    TMsgAnswer MessageBox(const TUiText&, TMsgIcon, TMsgButtons) override { return TMsgAnswer::Ok; }
    void PlainMessage(std::string_view) override {}
    void ShowProgress(const TUiText&, int) override {}
    void StepProgress(int) override {}
    void HideProgress() override {}
    void PlaySound(std::string_view) override {}
};

} // namespace quorl::bench
