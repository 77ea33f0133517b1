// The player UI of the tool's commands: messages go to stderr after "quorl-tool: " (or the
// command's own prefix), there is no progress display and no sound. A message names its
// language key (and its values), and every question gets the same answer.
#pragma once

#include "game/player_ui.h"

#include <iostream>
#include <string>

namespace quorl {

class ConsoleUi : public TSilentUi {
public:
    explicit ConsoleUi(TMsgAnswer answer = TMsgAnswer::Ok, std::string prefix = "quorl-tool: ")
        : answer_(answer), prefix_(std::move(prefix)) {}
    TMsgAnswer MessageBox(const TUiText& text, TMsgIcon, TMsgButtons) override {
        std::cerr << prefix_ << "[" << text.group << "/" << text.key << "]";
        for (const std::string& arg : text.args)
            std::cerr << ' ' << arg;
        std::cerr << '\n';
        return answer_;
    }
    void PlainMessage(std::string_view text) override { std::cerr << prefix_ << text << '\n'; }

protected:
    const std::string& Prefix() const { return prefix_; }

private:
    TMsgAnswer answer_;
    std::string prefix_;
};

} // namespace quorl
