// The core's one door to the player: everything the game engine shows or asks goes through
// this interface. The Qt front end implements it; tests plug in a recording double.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorl {

// A text from the language file: looked up by group and key, then formatted with `args` by
// FormatText (lang/text_format.h): each "%s" or "%d" of the text takes the next argument, "%%"
// is "%", anything else shows as it stands; the text is never used as a printf format. A
// missing key shows the key itself. Integers are passed as their decimal text.
struct TUiText {
    std::string group;
    std::string key;
    std::vector<std::string> args;
};

enum class TMsgIcon { None, Information, Warning, Error, Question };
// YesNoDefaultNo: a question whose Yes destroys something; Return answers No.
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class TMsgAnswer { Ok, Cancel, Yes, No };

class IPlayerUi {
public:
    virtual ~IPlayerUi() = default;

    // Message box captioned with the product title; every "$D" in the text becomes a line break.
    virtual TMsgAnswer MessageBox(const TUiText& text, TMsgIcon icon, TMsgButtons buttons) = 0;
    // A plain message box whose text is shown exactly as given (not looked up).
    virtual void PlainMessage(std::string_view text) = 0;

    // The progress panel: shown with a text and a number of steps, advanced to `step`, hidden.
    virtual void ShowProgress(const TUiText& text, int steps) = 0;
    virtual void StepProgress(int step) = 0;
    virtual void HideProgress() = 0;

    // Plays a shipped sound file ("set.wav", "win.wav") without waiting; silent without a device.
    virtual void PlaySound(std::string_view fileName) = 0;

    // The text the player would see for `text` (looked up and formatted), to go inside another
    // message; without a language, the key itself.
    virtual std::string LookUp(const TUiText& text) { return text.key; }

    // Convenience for the common yes/no/cancel question.
    TMsgAnswer Ask(const TUiText& text, TMsgButtons buttons = TMsgButtons::YesNoCancel) {
        return MessageBox(text, TMsgIcon::Question, buttons);
    }
};

// Shows nothing, answers every message Ok and plays nothing: the player UI of runs without a
// player (generators, benchmarks, tests), and the base of those that show a part of it.
class TSilentUi : public IPlayerUi {
public:
    TMsgAnswer MessageBox(const TUiText&, TMsgIcon, TMsgButtons) override { return TMsgAnswer::Ok; }
    void PlainMessage(std::string_view) override {}
    void ShowProgress(const TUiText&, int) override {}
    void StepProgress(int) override {}
    void HideProgress() override {}
    void PlaySound(std::string_view) override {}
};

// Replaces every "$D" by a line break, as message boxes show language texts.
inline std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == 'D') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace quorl
