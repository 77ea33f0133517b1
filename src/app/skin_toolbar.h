// The main window's toolbar drawn from the skin: a strip and 23 picture buttons cut from the
// button sheet. A button clicks its menu command when the mouse button is released.
#pragma once

#include "shell/commands.h"
#include "shell/layout.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QMenu;

namespace quorl {

class SkinButton;
class OverflowButton;

// A command's shortcut as the player reads it, the key names (Ctrl, Shift, Alt, Space) in the
// language in force; empty without a shortcut.
QString ShownShortcut(const TMenuItem& item);
// A toolbar button's hint for a command: its caption without dots and its shortcut, as a
// tooltip that shows the caption exactly as written.
QString ButtonHint(const QString& caption, const TMenuItem& item);

class SkinToolbar : public QWidget {
    Q_OBJECT
public:
    explicit SkinToolbar(QWidget* parent = nullptr);

    // Loads the button sheet ("skin/toolbar.bmp") and the skin ("skin/skin.png") from the
    // data folder; false when either is missing or has the wrong size.
    bool LoadSkin(const QString& dataDir);
    // The strip for a screen of `screenWidth` and every button's picture.
    void BuildSkin(int screenWidth);
    [[nodiscard]] int StripWidth() const { return strip_.width(); }
    void LayoutToolbar(int width, bool fullScreen);

    void SetButtonEnabled(int index, bool on);
    void SetButtonChecked(int index, bool on);
    // Takes the buttons' enabled and checked flags from the command state.
    void ApplyState(const TCommandState& s);
    // Tooltips: the caption of each button's command (from the language in force), with its
    // shortcut.
    void SetHints(const std::function<QString(const TMenuItem&)>& caption);

    [[nodiscard]] QWidget* Button(int index) const;
    // The button that lists the buttons a narrow window has no room for (hidden while all
    // fit), its hint in the language in force, and its menu, filled as it opens.
    [[nodiscard]] QWidget* Overflow() const;
    [[nodiscard]] QMenu* OverflowMenu() const { return overflowMenu_; }
    [[nodiscard]] const std::vector<TButton>& Overflowed() const { return overflowed_; }
    void SetOverflowHint(const QString& hint);
    void OpenOverflowMenu();
    [[nodiscard]] int Hot() const { return hot_; }
    [[nodiscard]] bool ButtonEnabled(int i) const { return enabled_[i]; }
    [[nodiscard]] bool ButtonChecked(int i) const { return checked_[i]; }
    [[nodiscard]] const QImage& Sheet() const { return sheet_; }
    [[nodiscard]] const QImage& Skin() const { return skin_; }

signals:
    void commandClicked(quorl::TCmd cmd);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class SkinButton;
    friend class OverflowButton;
    void FillOverflowMenu();
    void Paint(int index, bool highlighted);
    void MoveOver(int index);
    void Press(int index);
    void Release();
    void LeaveHot();
    bool InCloseCorner(QPoint p) const;

    QImage sheet_; // 661 x 91: pictures at x = n * 30 + 1, rows normal / highlighted / disabled
    QImage skin_;  // colour only, no alpha
    QPixmap strip_;
    std::array<SkinButton*, TOOL_BUTTON_COUNT> buttons_{};
    OverflowButton* overflow_ = nullptr;
    QMenu* overflowMenu_ = nullptr;
    std::vector<TButton> overflowed_;
    std::array<bool, TOOL_BUTTON_COUNT> enabled_{};
    std::array<bool, TOOL_BUTTON_COUNT> checked_{};
    int hot_ = -1;
    bool fullScreen_ = false;
};

} // namespace quorl
