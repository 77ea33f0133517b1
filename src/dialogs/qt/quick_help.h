// The quick-help window: a small tool window over the table with the mouse and key hints of the
// mouse scheme in force, which can open at start.
#pragma once

#include "dialogs/dialog_texts.h"
#include "dialogs/qt/dialog_art.h"
#include "settings/settings.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace quorl {

class TF_Help : public QWidget {
    Q_OBJECT
public:
    explicit TF_Help(QWidget* parent = nullptr, const TDialogArt& art = PlainDialogArt());

    // The texts of the language in force; the window then lays itself out for their lengths.
    void ApplyTexts(const TDialogTexts& texts);
    // The mouse pictures and their modifier texts show the buttons of this scheme.
    void SetMouseScheme(const PLAY_P& scheme);
    // The "Show this box at start" switch (ShowQuickHelp of the settings).
    [[nodiscard]] bool ShowAtStart() const;
    void SetShowAtStart(bool on);
    // 10 pixels inside the main window's right edge, centred on it vertically, but not above
    // `tableTop` (the screen row where the table begins) while the window has room below.
    void PlaceBeside(const QRect& mainFrame, int tableTop);
    // Key presses and releases in this window go to the main window's handlers, so the game's
    // keys work while it has the focus.
    std::function<void(QKeyEvent*)> onKeyPress, onKeyRelease;

    [[nodiscard]] QCheckBox* ShowBox() const { return CB_Show; }
    [[nodiscard]] QPushButton* CloseButton() const { return B_Close; }
    [[nodiscard]] QFrame* Panel() const { return P_Frame; }

signals:
    void showAtStartChanged(bool on);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void Relayout();
    void ShowScheme();
    QLabel* Picture(const QPixmap& pm);
    QLabel* Text(const char* name, const char* text);

    QFrame* P_Frame;
    QLabel *L_Click, *L_Contents, *L_Open, *L_Download, *L_Menu, *L_PlayTime;
    QLabel* L_KeyN; // the key's name where the other rows show a picture
    QLabel *L_Ctrl, *L_Ctrl1, *L_RotateCW, *L_RotateCCW, *L_MoveOW, *L_Switch, *L_Spacebar;
    QLabel* L_Tidy;     // the tidying keys
    QLabel* L_History;  // Undo, Redo and the ghost, in one line of text
    QLabel* L_MoveMods; // the modifiers of sending a piece across; hidden without any
    QLabel *I_F1, *I_Open, *I_Download, *I_Menu, *I_Mouse1, *I_Wheel1, *I_Mouse2, *I_Wheel2;
    QLabel *I_MouseMove, *I_Side1, *I_Side2;
    QCheckBox* CB_Show;
    QPushButton* B_Close;
    QPixmap mouseLeft_, mouseRight_;
    TDialogTexts texts_;
    PLAY_P scheme_;
};

} // namespace quorl
