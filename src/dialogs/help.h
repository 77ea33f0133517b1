// The help call: every window's Help button and F1 show a page of the help pages of the
// current language (English when the language has none) in one help window of our own, which
// is reused for every call.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

class QTextBrowser;
class QToolButton;

namespace quorl {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    // Shows the file (an absolute path) and brings the window to the front.
    void ShowFile(const QString& path);
    [[nodiscard]] QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    QToolButton *back_, *forward_, *home_;
    QString home_path_;
};

// Where the help pages are and which language is in force; the language and options code
// calls it whenever the language changes.
void SetHelpLanguage(std::string languageDir, std::string language);
// Shows a page by its name ("cont-zub.htm", "open.htm", ...). Without any help pages it does
// nothing and returns false.
bool ShowHelpPage(std::string_view page);
// The help window if it has been created (for tests), and its release at program end.
THelpWindow* ExistingHelpWindow();
void CloseHelpWindow();

} // namespace quorl
