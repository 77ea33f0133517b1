// The player UI of the tool's commands: messages go to stderr after "quorl-tool: " (or the
// command's own prefix) in the game's own texts, there is no progress display and no sound,
// and every question gets the same answer.
#pragma once

#include "game/player_ui.h"
#include "lang/lang.h"

#include <iostream>
#include <string>

namespace quorl {

// The game's data folder as the game finds it: the XDG data home, else ~/.local/share.
std::string ToolDataFolder();

// The language the player chose in the game (its settings file in the data folder), else
// English; the texts are read at the first message.
std::string ToolLanguageFile();

class ConsoleUi : public TSilentUi {
public:
    explicit ConsoleUi(TMsgAnswer answer = TMsgAnswer::Ok, std::string prefix = "quorl-tool: ")
        : answer_(answer), prefix_(std::move(prefix)) {}
    TMsgAnswer MessageBox(const TUiText& text, TMsgIcon, TMsgButtons) override {
        std::cerr << prefix_ << TextOf(text) << '\n';
        return answer_;
    }
    void PlainMessage(std::string_view text) override { std::cerr << prefix_ << text << '\n'; }
    std::string LookUp(const TUiText& text) override { return TextOf(text); }

protected:
    const std::string& Prefix() const { return prefix_; }
    // The text the game shows; a key no file has shows with its values, so nothing is lost.
    std::string TextOf(const TUiText& text);

private:
    TMsgAnswer answer_;
    std::string prefix_;
    bool loaded_ = false;
    TLangTexts texts_;
};

} // namespace quorl
