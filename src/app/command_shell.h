// The main window's command shell: the skinned toolbar, the command menu it opens, the
// one-key shortcuts, the progress panel and full screen. The window registers what each
// command does; the shell decides when a command may run.
#pragma once

#include "app/progress_panel.h"
#include "app/skin_toolbar.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/layout.h"

#include <QObject>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QMainWindow;
class QMenu;

namespace quorl {

class TCommandShell : public QObject {
    Q_OBJECT
public:
    // Puts the toolbar on top of `window` and the progress panel over `field`; the skin
    // comes from `dataDir`.
    TCommandShell(QMainWindow& window, QWidget& field, const QString& dataDir);

    [[nodiscard]] SkinToolbar& Toolbar() { return *toolbar_; }
    [[nodiscard]] ProgressPanel& Progress() { return *progress_; }
    [[nodiscard]] QMenu& Menu() { return *menu_; }
    [[nodiscard]] QAction* Action(TCmd c) const { return actions_[Idx(c)]; }
    [[nodiscard]] const TCommandState& State() const { return state_; }

    // What a command does. Menu, FullScreen, Min and Exit have their own.
    void On(TCmd c, std::function<void()> run) { handlers_[Idx(c)] = std::move(run); }
    // Space: switch to the other table window.
    std::function<void()> onSwitchWindow;
    // Recent item n was chosen.
    std::function<void(int)> onOpenRecent;
    // Full screen was entered or left; the play area of the old mode is passed for rescaling.
    std::function<void(bool fullScreen, int oldFieldW, int oldFieldH)> onFullScreen;
    // True while a command that pumps messages runs: no second command, no closing.
    std::function<bool()> busy;

    // Runs a command the way a click on its item does (nothing when it is disabled).
    void Run(TCmd c);

    void EnableGameCommands(bool on, bool singleWindow);
    void EnableCommands(bool on);
    void SetSolved(bool solved);
    void SetRecent(const TRecentFiles& recent);
    void SetChecked(TCmd c, bool on);
    // Several checks at once (the items and their toolbar buttons), refreshed once.
    void SetChecked(std::initializer_list<std::pair<TCmd, bool>> checks);
    // The Arrange item and its button, enabled while pieces are selected.
    void SetArrangeEnabled(bool on);
    // A command that depends on the table alone (Undo, Redo), without a toolbar button.
    void SetEnabled(TCmd c, bool on);
    // One item's text in the language in force (its shortcut shows after a tab), and the
    // hint of its toolbar button.
    void SetCaption(TCmd c, const QString& caption);
    // Menu captions and toolbar hints in the language in force (`caption` gives an item's
    // text by its language key); the shortcut shows after a tab.
    void Recaption(const std::function<QString(const TMenuItem&)>& caption);

    void ToggleFullScreen();
    [[nodiscard]] bool FullScreen() const { return fullScreen_; }
    [[nodiscard]] TKey RememberedKey() const { return keys_.Remembered(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void Layout();
    bool OwnKeyEvent(QObject* watched) const;

    QMainWindow& window_;
    QWidget& field_;
    SkinToolbar* toolbar_;
    ProgressPanel* progress_;
    QMenu* menu_;
    std::array<QAction*, CMD_COUNT> actions_{};
    std::array<std::function<void()>, CMD_COUNT> handlers_{};
    TCommandState state_ = TCommandState::AtStart();
    TKeyDispatch keys_;
    bool gameOn_ = false, singleWindow_ = false, solved_ = false;
    int recentCount_ = 0;
    bool fullScreen_ = false;
    bool switching_ = false;
};

} // namespace quorl
