// The player UI of the tool's game commands: a message names its language key on stderr (or
// shows its plain text there), every question gets the same answer, and there is no progress
// display and no sound.
#pragma once

#include "game/player_ui.h"

#include <iostream>

namespace quorl {

class ConsoleUi : public IPlayerUi {
public:
    explicit ConsoleUi(TMsgAnswer answer = TMsgAnswer::Ok) : answer_(answer) {}
    TMsgAnswer MessageBox(const TUiText& text, TMsgIcon, TMsgButtons) override {
        std::cerr << "quorl-tool: [" << text.group << "/" << text.key << "]";
        for (const std::string& arg : text.args)
            std::cerr << ' ' << arg;
        std::cerr << '\n';
        return answer_;
    }
    void PlainMessage(std::string_view text) override {
        std::cerr << "quorl-tool: " << text << '\n';
    }
    void ShowProgress(const TUiText&, int) override {}
    void StepProgress(int) override {}
    void HideProgress() override {}
    void PlaySound(std::string_view) override {}

private:
    TMsgAnswer answer_;
};

} // namespace quorl
