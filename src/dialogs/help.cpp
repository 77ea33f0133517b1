/*
 * Shows help pages in a single window that is created at the first successful call and kept for
 * later ones. SetHelpLanguage stores where to look; ShowHelpPage resolves the page name to a path
 * with those values, creates the window if needed and hands it the path. The shared state lives in
 * one function-local static. Everything here belongs on the GUI thread, as it works with widgets.
 */
#include "dialogs/help.h"

#include "dialogs/help_pages.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quorl {
namespace {

struct THelpState {
    std::string languageDir;
    std::string language = "english";
    // Does not own the window; it turns null by itself when the window is deleted, so the next
    // help call creates a new one.
    QPointer<THelpWindow> window;
};

THelpState& State() {
    static THelpState state;
    return state;
}

} // namespace

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("THelpWindow");
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    // Links to the web go to the player's browser; our own pages open here.
    browser_->setOpenExternalLinks(true);

    back_ = new QToolButton(this);
    forward_ = new QToolButton(this);
    home_ = new QToolButton(this);
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    home_->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    // Both start disabled because there is no history yet; from then on the browser's availability
    // signals switch them.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(home_, &QToolButton::clicked, this, [this] {
        // The path is empty until the first ShowFile, and the button does nothing until then.
        if (!home_path_.isEmpty()) browser_->setSource(QUrl::fromLocalFile(home_path_));
    });
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(home_);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(browser_);
    resize(720, 640);
}

// The home page follows the folder of the shown file: ".../english/open.html" gives
// ".../english/index.html".
void THelpWindow::ShowFile(const QString& path) {
    // The contents page of the same folder is the home button's page.
    home_path_ = path.left(path.lastIndexOf('/') + 1) + "index.html";
    browser_->setSource(QUrl::fromLocalFile(path));
    setWindowTitle(browser_->documentTitle());
    // A plain show would leave a minimised window minimised.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

// Takes effect at the next ShowHelpPage; a page already on display stays as it is.
void SetHelpLanguage(std::string languageDir, std::string language) {
    State().languageDir = std::move(languageDir);
    State().language = std::move(language);
}

bool ShowHelpPage(std::string_view page) {
    THelpState& s = State();
    const std::string path = HelpPagePath(s.languageDir, s.language, page);
    // Checked before the window is made, so a call without help pages leaves no empty window
    // behind.
    if (path.empty()) return false;
    if (!s.window) {
        s.window = new THelpWindow;
        // Closing only hides the window, which keeps its history and lets the next call reuse it.
        s.window->setAttribute(Qt::WA_DeleteOnClose, false);
        // A window without a parent: released with the application.
        static const bool releaseAtQuit = [] {
            // The static initialiser runs once, so a window created again after CloseHelpWindow
            // adds no second connection.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { CloseHelpWindow(); });
            return true;
        }();
        (void)releaseAtQuit;
    }
    s.window->ShowFile(QString::fromStdString(path));
    return true;
}

THelpWindow* ExistingHelpWindow() {
    return State().window;
}

void CloseHelpWindow() {
    // Deleting null does nothing, so this may be called without a window or twice.
    delete State().window.data();
}

} // namespace quorl
