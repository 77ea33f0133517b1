// The help call: every window's Help button and F1 show a page of the help pages of the
// current language (English when the language has none) in one help window of our own, which
// is reused for every call.
#pragma once

#include "dialogs/dialog_texts.h"

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

class QPushButton;
class QTextBrowser;
class QToolButton;

namespace quorl {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    // Shows the file (an absolute path) in front of `owner` (the window that asked; none: a
    // window of its own) and brings it to the front. Owned by the asking window, it stays
    // usable while that window is a modal dialog.
    void ShowFile(const QString& path, QWidget* owner);
    void SetCloseText(const QString& text);
    [[nodiscard]] QTextBrowser* Browser() const { return browser_; }
    [[nodiscard]] QPushButton* CloseButton() const { return close_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetOwner(QWidget* owner);
    void PlaceOver(const QWidget* owner);

    QTextBrowser* browser_;
    QToolButton *back_, *forward_, *home_;
    QPushButton* close_;
    QString home_path_;
};

// Where the help pages are and which language is in force; the language and options code
// calls it whenever the language changes.
void SetHelpLanguage(std::string languageDir, std::string language);
// The help window's own texts (its Close button) in the language in force.
void SetHelpTexts(const TDialogTexts& texts);
// Shows a page by its name ("cont-zub.htm", "open.htm", ...) in front of `asker`'s window;
// without an asker, in front of the modal dialog or the window that is active. Without any
// help pages it does nothing and returns false.
bool ShowHelpPage(std::string_view page, QWidget* asker = nullptr);
// The help window if it has been created (for tests), and its release at program end.
THelpWindow* ExistingHelpWindow();
void CloseHelpWindow();

} // namespace quorl
