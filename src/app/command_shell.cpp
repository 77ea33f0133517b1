/*
 * Brings menu clicks, toolbar clicks and key releases together in Run, which checks that the
 * command is enabled and then calls its registered handler or a built-in action. What is enabled,
 * visible or checked is written to state_ first, and Refresh copies it to the menu actions and the
 * toolbar. An event filter on the whole application feeds the key tracker, lays the toolbar out
 * again on a resize and refuses to close the window during a running operation. The constructor
 * must fill actions_ before its first Refresh, which uses the pointers unchecked.
 */
#include "app/command_shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>

namespace quorl {

namespace {

// The length is passed along because a string_view need not end in a null byte.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Modifiers are combined as bits, so Ctrl+Shift gives KM_CTRL | KM_SHIFT. Others that Qt reports,
// such as the keypad flag, are dropped.
uint8_t KeyMods(Qt::KeyboardModifiers m) {
    uint8_t r = KM_NONE;
    if (m & Qt::ShiftModifier) r |= KM_SHIFT;
    if (m & Qt::ControlModifier) r |= KM_CTRL;
    if (m & Qt::AltModifier) r |= KM_ALT;
    if (m & Qt::MetaModifier) r |= KM_META;
    return r;
}

QString WithShortcut(const QString& caption, const TMenuItem& item) {
    const QString key = ShownShortcut(item);
    // Shown after a tab, in the menu's shortcut column; never registered as a Qt shortcut,
    // which would fire on press and on every auto-repeat.
    return key.isEmpty() ? caption : caption + '\t' + key;
}

} // namespace

// The shell, toolbar and menu are children of the window and the panel is a child of the field, so
// Qt deletes them and the raw pointers need no cleanup here.
TCommandShell::TCommandShell(QMainWindow& window, QWidget& field, const QString& dataDir)
    : QObject(&window), window_(window), field_(field), toolbar_(new SkinToolbar(&window)),
      progress_(new ProgressPanel(&field)), menu_(new QMenu(&window)) {
    menu_->setObjectName("PM_Menu");
    // If the skin does not load, both build steps are skipped and the shell is still set up.
    // Without a screen a width of 1920 is assumed.
    if (toolbar_->LoadSkin(dataDir)) {
        toolbar_->BuildSkin(std::max(1, window.screen() ? window.screen()->size().width() : 1920));
        progress_->BuildSkin(toolbar_->Skin());
    }
    window.setMenuWidget(toolbar_);
    window.setMinimumSize(MIN_WINDOW_W, MIN_WINDOW_H);

    std::array<QMenu*, CMD_COUNT> submenus{};
    // A submenu's item must come before its children in the table: the parent is looked up in
    // submenus, which holds null until that item has been handled. A parent of TCmd::Count means
    // the top menu.
    for (const TMenuItem& item : MenuItems()) {
        QMenu* parent = item.parent == TCmd::Count ? menu_ : submenus[Idx(item.parent)];
        const bool hasItems = item.cmd == TCmd::File || item.cmd == TCmd::Game ||
                              item.cmd == TCmd::Pockets || item.cmd == TCmd::Help;
        if (item.cmd == TCmd::Options || item.cmd == TCmd::Help || item.cmd == TCmd::FullScreen)
            menu_->addSeparator();
        QAction* a = nullptr;
        if (hasItems) {
            submenus[Idx(item.cmd)] = parent->addMenu(Q(item.caption));
            submenus[Idx(item.cmd)]->setObjectName(Q(item.name));
            a = submenus[Idx(item.cmd)]->menuAction();
        } else if (item.cmd == TCmd::FileLastSep) {
            a = parent->addSeparator();
        } else if (item.cmd == TCmd::Menu) {
            a = new QAction(this); // reached by its key only
        } else {
            // The command is copied so that the lambda does not depend on the loop's reference.
            const TCmd cmd = item.cmd;
            a = parent->addAction(WithShortcut(Q(item.caption), item));
            connect(a, &QAction::triggered, this, [this, cmd] {
                Run(cmd);
                Refresh(); // a checkable item shows what the command made of it, not the click
            });
        }
        a->setObjectName(Q(item.name));
        actions_[Idx(item.cmd)] = a;
    }
    // Checked while on: full screen, the weight, and every window while it is shown.
    for (TCmd c : {TCmd::FullScreen, TCmd::GameWeight, TCmd::GameWin1, TCmd::GameWin2,
                   TCmd::GameThumb, TCmd::GameGlass, TCmd::GameGhost, TCmd::PocketsPocket1,
                   TCmd::PocketsPocket2, TCmd::PocketsPocket3, TCmd::PocketsPocket4})
        actions_[Idx(c)]->setCheckable(true);

    connect(toolbar_, &SkinToolbar::commandClicked, this, &TCommandShell::Run);
    progress_->onEnableCommands = [this](bool on) { EnableCommands(on); };
    // Installed on the application, the filter sees the events of every object in this thread, so
    // each case has to check whom the event is for.
    qApp->installEventFilter(this);
    Refresh();
}

// Menu and the recent files never reach handlers_. Full screen, Min and Exit use their built-in
// action only while no handler is registered, and any other command without a handler does
// nothing.
void TCommandShell::Run(TCmd c) {
    if (!state_.Enabled(c)) return;
    switch (c) {
    case TCmd::Menu: {
        const QWidget* app = toolbar_->Button(BI_App);
        // The button's bottom left corner is mapped to the screen, so the menu opens just below
        // it. popup() returns at once and does not wait for a choice.
        menu_->popup(app->mapToGlobal(QPoint(0, app->height())));
        return;
    }
    case TCmd::FullScreen:
        if (!handlers_[Idx(c)]) return ToggleFullScreen();
        break;
    case TCmd::Min:
        if (!handlers_[Idx(c)]) return window_.showMinimized();
        break;
    case TCmd::Exit:
        if (!handlers_[Idx(c)]) {
            window_.close();
            return;
        }
        break;
    case TCmd::FileLast0:
    case TCmd::FileLast1:
    case TCmd::FileLast2:
    case TCmd::FileLast3:
        // The index is a difference, so FileLast2 gives 2. This needs the recent commands to be
        // consecutive in the enum.
        if (onOpenRecent) onOpenRecent(Idx(c) - Idx(TCmd::FileLast0));
        return;
    default:
        break;
    }
    if (handlers_[Idx(c)]) handlers_[Idx(c)]();
}

void TCommandShell::Refresh() {
    for (const TMenuItem& item : MenuItems()) {
        QAction* a = actions_[Idx(item.cmd)];
        a->setEnabled(state_.enabled[Idx(item.cmd)]);
        if (item.cmd != TCmd::Menu) a->setVisible(state_.visible[Idx(item.cmd)]);
        // setChecked() does not emit triggered, so showing the state here cannot run the command
        // again.
        if (a->isCheckable()) a->setChecked(state_.checked[Idx(item.cmd)]);
    }
    toolbar_->ApplyState(state_);
}

void TCommandShell::EnableGameCommands(bool on, bool singleWindow) {
    // Both values are remembered because EnableCommands passes them on when it works out the
    // states again later.
    gameOn_ = on;
    singleWindow_ = singleWindow;
    state_.EnableGameCommands(on, singleWindow);
    Refresh();
}

void TCommandShell::EnableCommands(bool on) {
    state_.EnableCommands(on, gameOn_, solved_, singleWindow_, recentCount_);
    Refresh();
}

void TCommandShell::SetSolved(bool solved) {
    solved_ = solved;
    // While the progress panel is up the item stays disabled, but solved_ is kept for the next
    // EnableCommands.
    state_.enabled[Idx(TCmd::FileSaveImage)] = solved && !progress_->Shown();
    Refresh();
}

void TCommandShell::SetRecent(const TRecentFiles& recent) {
    recentCount_ = recent.LastFileNum;
    state_.ShowRecent(recentCount_);
    for (int i = 0; i < MAX_LAST_FILES; ++i) {
        const int c = Idx(TCmd::FileLast0) + i;
        // With two recent files and no progress panel, entries 0 and 1 are enabled and get
        // captions. Later entries are disabled and keep their old text.
        state_.enabled[c] = i < recentCount_ && !progress_->Shown();
        if (i < recentCount_) actions_[c]->setText(QString::fromStdString(recent.Caption(i)));
    }
    Refresh();
}

void TCommandShell::SetChecked(TCmd c, bool on) {
    state_.checked[Idx(c)] = on;
    Refresh();
}

void TCommandShell::SetChecked(std::initializer_list<std::pair<TCmd, bool>> checks) {
    for (const auto& [c, on] : checks)
        state_.checked[Idx(c)] = on;
    Refresh();
}

void TCommandShell::SetArrangeEnabled(bool on) {
    state_.enabled[Idx(TCmd::GameArrange)] = on;
    state_.buttonEnabled[BI_Arrange] = on;
    Refresh();
}

void TCommandShell::SetEnabled(TCmd c, bool on) {
    state_.enabled[Idx(c)] = on;
    Refresh();
}

void TCommandShell::SetCaption(TCmd c, const QString& caption) {
    actions_[Idx(c)]->setText(WithShortcut(caption, ItemOf(c)));
    // The search does not stop at the first match, so each button bound to the command gets the
    // hint. A command without a button changes only its menu text.
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
        if (ButtonDefs()[i].cmd == c)
            toolbar_->Button(i)->setToolTip(ButtonHint(caption, ItemOf(c)));
}

void TCommandShell::Recaption(const std::function<QString(const TMenuItem&)>& caption) {
    for (const TMenuItem& item : MenuItems()) {
        // The separator has no caption, and the recent entries show the text SetRecent gave them,
        // which a translated caption would overwrite.
        if (item.cmd == TCmd::FileLastSep ||
            (item.cmd >= TCmd::FileLast0 && item.cmd <= TCmd::FileLast3))
            continue;
        actions_[Idx(item.cmd)]->setText(WithShortcut(caption(item), item));
    }
    toolbar_->SetHints(caption);
}

void TCommandShell::ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    state_.checked[Idx(TCmd::FullScreen)] = fullScreen_;
    Refresh();
    // Taken before the window changes, since the callback at the end needs the play area of the
    // old mode.
    const QSize old = field_.size();
    // Showing the window can deliver resize events at once. The flag keeps the event filter from
    // laying out in the middle of the switch.
    switching_ = true;
    // Lifts any maximum size, which could otherwise keep the window from filling the screen.
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (fullScreen_)
        window_.showFullScreen();
    else
        window_.showNormal();
    switching_ = false;
    // The window manager delivers the new size later; lay out now for the size we have and
    // again when it arrives.
    Layout();
    if (onFullScreen) onFullScreen(fullScreen_, old.width(), old.height());
}

void TCommandShell::Layout() {
    toolbar_->LayoutToolbar(fullScreen_ ? window_.width() : window_.contentsRect().width(),
                            fullScreen_);
}

// Qt also sends key events to the native window object, which is not a widget and fails the cast.
// While a modal dialog or a popup is open, keys belong to it.
bool TCommandShell::OwnKeyEvent(QObject* watched) const {
    const auto* w = qobject_cast<QWidget*>(watched);
    return w && w->window() == &window_ && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

bool TCommandShell::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!OwnKeyEvent(watched)) {
            // A key pressed elsewhere (a dialog) never pairs with a release here.
            if (event->type() == QEvent::KeyPress && watched->isWidgetType())
                keys_.KeyDown(KEY_NONE, KM_NONE, false, {});
            return false;
        }
        const auto* k = static_cast<QKeyEvent*>(event);
        const TKey key = CommandKey(k->key(), k->nativeScanCode());
        // An unset busy callback counts as idle, because the test is true when there is no
        // callback or when it returns false.
        const TKeyDispatch::TWindowState ws{progress_->Shown(), !busy || !busy(), singleWindow_};
        if (event->type() == QEvent::KeyPress) {
            // A press is only recorded and still reaches the focused widget. The command waits for
            // the release, which KeyUp compares with what was recorded.
            keys_.KeyDown(key, KeyMods(k->modifiers()), k->isAutoRepeat(), ws);
            return false;
        }
        const TKeyAction act = keys_.KeyUp(key, k->isAutoRepeat(), ws, state_);
        if (act.kind == TKeyAction::SwitchWindow && onSwitchWindow) onSwitchWindow();
        if (act.kind == TKeyAction::Click) Run(act.cmd);
        // A release that led to an action is swallowed, and any other goes on to the widget.
        return act.kind != TKeyAction::None;
    }
    case QEvent::Resize:
        if (watched == &window_ && !switching_) Layout();
        return false;
    case QEvent::Close:
        // Never close under a running operation: its data would go from under it.
        if (watched == &window_ && (progress_->Shown() || (busy && busy()))) {
            // ignore() tells Qt that the close was refused, and returning true keeps the window's
            // own close handler from seeing the event and accepting it.
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace quorl
