// A player UI for tests: records what the core shows and answers questions from a script.
#pragma once

#include "game/player_ui.h"

#include <deque>
#include <string>
#include <vector>

namespace quorl::test {

class RecordingUi : public IPlayerUi {
public:
    struct Shown {
        std::string group, key; // empty for plain messages
        std::string text;       // the plain message's text
        TMsgIcon icon = TMsgIcon::None;
        TMsgButtons buttons = TMsgButtons::Ok;
        std::vector<std::string> args; // the looked-up message's arguments
    };

    std::vector<Shown> messages;
    std::vector<std::string> sounds;
    std::vector<std::string> events; // "show:<key>:<steps>", "step:<n>", "hide"
    std::deque<TMsgAnswer> answers;  // answers to hand out; Ok/Yes when empty

    TMsgAnswer MessageBox(const TUiText& t, TMsgIcon icon, TMsgButtons buttons) override {
        messages.push_back({t.group, t.key, {}, icon, buttons, t.args});
        if (!answers.empty()) {
            const TMsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == TMsgButtons::Ok || buttons == TMsgButtons::OkCancel ? TMsgAnswer::Ok
                                                                              : TMsgAnswer::Yes;
    }
    void PlainMessage(std::string_view text) override {
        messages.push_back({{}, {}, std::string(text), TMsgIcon::None, TMsgButtons::Ok, {}});
    }
    void ShowProgress(const TUiText& t, int steps) override {
        events.push_back("show:" + t.key + ":" + std::to_string(steps));
    }
    void StepProgress(int step) override { events.push_back("step:" + std::to_string(step)); }
    void HideProgress() override { events.emplace_back("hide"); }
    void PlaySound(std::string_view fileName) override { sounds.emplace_back(fileName); }
};

} // namespace quorl::test
