// The player UI of the game: message boxes, the progress panel and sounds, in Qt.
#pragma once

#include "game/player_ui.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class QWidget;
class QProgressDialog;
class QSoundEffect;

namespace quorl {

class ProgressPanel;

class QtPlayerUi : public IPlayerUi {
public:
    // `lookup` turns a language group/key into the text of the language in force (the key
    // itself without one); the arguments are put in by FormatText, never by the text itself.
    using Lookup = std::function<QString(const TUiText&)>;
    QtPlayerUi(QWidget* owner, QString soundFolder, Lookup lookup = {});
    ~QtPlayerUi() override;

    TMsgAnswer MessageBox(const TUiText& text, TMsgIcon icon, TMsgButtons buttons) override;
    void PlainMessage(std::string_view text) override;
    void ShowProgress(const TUiText& text, int steps) override;
    void StepProgress(int step) override;
    void HideProgress() override;
    void PlaySound(std::string_view fileName) override;
    std::string LookUp(const TUiText& text) override;

    // Long work shows on the main window's skinned panel once it exists (a plain dialog
    // until then).
    void SetProgressPanel(ProgressPanel* panel) { panel_ = panel; }
    // True while a long operation shows its progress (and pumps the event loop).
    [[nodiscard]] bool ProgressShown() const;

private:
    QString TextOf(const TUiText& text, bool lineBreaks) const;

    QWidget* owner_;
    QString soundFolder_;
    Lookup lookup_;
    std::unique_ptr<QProgressDialog> progress_;
    // The shipped sounds, loaded once (owned by `owner_`); empty without an audio output.
    std::map<QString, QSoundEffect*> sounds_;
    ProgressPanel* panel_ = nullptr;
};

} // namespace quorl
