#include "dialogs/qt/help.h"

#include "dialogs/help_pages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace quorl {
namespace {

struct THelpState {
    std::string languageDir;
    std::string language = "english";
    QString closeText = "Close";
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
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    connect(home_, &QToolButton::clicked, this, [this] {
        if (!home_path_.isEmpty()) browser_->setSource(QUrl::fromLocalFile(home_path_));
    });
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });
    close_ = new QPushButton(State().closeText, this);
    close_->setObjectName("B_Close");
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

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
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    resize(720, 640);
}

void THelpWindow::ShowFile(const QString& path, QWidget* owner) {
    // The contents page of the same folder is the home button's page.
    home_path_ = path.left(path.lastIndexOf('/') + 1) + "index.html";
    browser_->setSource(QUrl::fromLocalFile(path));
    setWindowTitle(browser_->documentTitle());
    if (owner == this) owner = parentWidget();
    const bool reparent = owner != parentWidget();
    if (reparent) SetOwner(owner);
    if (reparent || !isVisible()) PlaceOver(owner);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

// A window of the asking window's own: the window manager keeps it in front of that window
// (a window of the dialog type is one the window manager ties to its owner), and a modal
// dialog does not block the windows it owns.
void THelpWindow::SetOwner(QWidget* owner) {
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    setParent(owner, owner ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                           : Qt::Window);
    if (owner) owner->installEventFilter(this);
}

// When the dialog that owns the open help closes, the help goes on in front of the window
// under that dialog; left with the dialog it would sit hidden behind the main window.
bool THelpWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Hide && watched == parentWidget() && !parentWidget()->isVisible() &&
        isVisible()) {
        const QWidget* under = parentWidget()->parentWidget();
        QWidget* next = under ? under->window() : nullptr;
        if (next && next->isVisible()) {
            const QRect place = geometry();
            SetOwner(next);
            setGeometry(place);
            show();
        } else {
            hide();
        }
    }
    return QWidget::eventFilter(watched, e);
}

void THelpWindow::SetCloseText(const QString& text) {
    close_->setText(text);
}

// Centred on the asking window, inside its screen (without a window manager nobody else
// places it).
void THelpWindow::PlaceOver(const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    QRect r(QPoint(0, 0), size().boundedTo(avail.size()));
    r.moveCenter(owner ? owner->frameGeometry().center() : avail.center());
    r.moveLeft(std::clamp(r.left(), avail.left(), avail.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), avail.top(), avail.bottom() + 1 - r.height()));
    setGeometry(r);
}

void THelpWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void SetHelpLanguage(std::string languageDir, std::string language) {
    State().languageDir = std::move(languageDir);
    State().language = std::move(language);
}

void SetHelpTexts(const TDialogTexts& texts) {
    State().closeText = QString::fromStdString(texts.Text("All", "B_Close"));
    if (State().window) State().window->SetCloseText(State().closeText);
}

bool ShowHelpPage(std::string_view page, QWidget* asker) {
    THelpState& s = State();
    const std::string path = HelpPagePath(s.languageDir, s.language, page);
    if (path.empty()) return false;
    if (!s.window) {
        s.window = new THelpWindow;
        s.window->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window that owns it may end before the application: released at the latest
        // with the application.
        static const bool releaseAtQuit = [] {
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { CloseHelpWindow(); });
            return true;
        }();
        (void)releaseAtQuit;
    }
    QWidget* owner = asker ? asker->window() : QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    s.window->ShowFile(QString::fromStdString(path), owner);
    return true;
}

THelpWindow* ExistingHelpWindow() {
    return State().window;
}

void CloseHelpWindow() {
    delete State().window.data();
}

} // namespace quorl
