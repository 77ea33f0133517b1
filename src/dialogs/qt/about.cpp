/*
 * Builds one window that serves either as the modal about dialog or as the borderless splash; the
 * mode given at construction decides its flags, its frame and how it answers input. Everything is
 * placed at fixed coordinates worked out from the picture's size, without a layout. Clicks reach
 * the dialog through an event filter set on the labels. A splash made by ShowSplash is meant to be
 * handed to CloseSplashWhenDue, which handles events itself until the minimum time is over.
 */
#include "dialogs/qt/about.h"

#include "dialogs/version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>

namespace quorl {

TF_AboutQuorlZub::TF_AboutQuorlZub(TAboutMode mode, const QPixmap& picture, QWidget* parent)
    : QDialog(parent), mode_(mode) {
    setObjectName("TF_AboutQuorlZub");
    if (mode == TAboutMode::Splash)
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    else
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle("About");

    const QPixmap pm = picture.isNull() ? PlainAboutPicture() : picture;
    I_Bkg = new QLabel(this);
    I_Bkg->setObjectName("I_Bkg");
    I_Bkg->setPixmap(pm);
    I_Bkg->setGeometry(0, 0, pm.width(), pm.height());
    I_Bkg->installEventFilter(this);

    // The texts are measured up from the bottom edge: on the plain picture, 260 high, the version
    // lands at y 128 and the date at y 224. A picture lower than 132 pixels would push the version
    // above the window.
    const int left = 22;
    const int bottom = pm.height();
    ShadowedLabel("L_Version", QUORL_VERSION_TEXT, left, bottom - 132, true);
    ShadowedLabel("L_Author", QUORL_AUTHOR_TEXT, left, bottom - 104, false);
    ShadowedLabel("L_Web", QUORL_WEB_TEXT, left, bottom - 84, false);
    ShadowedLabel("L_Mail", QUORL_MAIL_TEXT, left, bottom - 64, false);
    ShadowedLabel("L_Date", QUORL_RELEASE_DATE_TEXT, left, bottom - 36, false);

    B_Frame = new QFrame(this);
    B_Frame->setObjectName("B_Frame");
    B_Frame->setFrameShape(QFrame::Box);
    B_Frame->setLineWidth(1);
    B_Frame->setGeometry(0, 0, pm.width(), pm.height());
    // The frame is created last and so lies over the labels; mouse events have to pass through it.
    B_Frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    B_Frame->setVisible(mode == TAboutMode::Splash);
    setFixedSize(pm.size());
}

// Siblings stack in the order they are created, so the shadow has to be made first. Only the black
// label bears the plain name, which is how Label() finds it and not its shadow.
QLabel* TF_AboutQuorlZub::ShadowedLabel(const char* name, const QString& text, int x, int y,
                                        bool bold) {
    // The white copy lies one pixel right and below, under the black label.
    auto make = [&](const QString& objectName, const QColor& colour, int dx) {
        auto* l = new QLabel(text, this);
        l->setObjectName(objectName);
        l->setTextFormat(Qt::PlainText);
        QFont f = l->font();
        f.setBold(bold);
        f.setPointSizeF(f.pointSizeF() * (bold ? 1.25 : 0.92));
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
        l->adjustSize();
        l->move(x + dx, y + dx);
        // The texts are siblings of the picture, not its children, so each needs the filter too
        // for a click on it to close the dialog.
        l->installEventFilter(this);
        return l;
    };
    make(QString(name) + "Shadow", Qt::white, 1);
    return make(name, Qt::black, 0);
}

void TF_AboutQuorlZub::ApplyTexts(const TDialogTexts& t) {
    if (mode_ == TAboutMode::Dialog && t.lookup)
        setWindowTitle(QString::fromStdString(t.Text("About", "FormCaption")));
}

QLabel* TF_AboutQuorlZub::Label(const char* name) const {
    return findChild<QLabel*>(name);
}

bool TF_AboutQuorlZub::eventFilter(QObject* watched, QEvent* event) {
    // A click anywhere closes the about dialog; the splash stays until the program is ready.
    if (event->type() == QEvent::MouseButtonPress && mode_ == TAboutMode::Dialog &&
        qobject_cast<QLabel*>(watched)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The splash swallows every key; otherwise QDialog would let Escape close it during the start.
void TF_AboutQuorlZub::keyPressEvent(QKeyEvent* e) {
    if (mode_ == TAboutMode::Splash) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        accept();
    else if (e->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(e);
}

void TF_AboutQuorlZub::showEvent(QShowEvent* e) {
    setFixedSize(I_Bkg->pixmap().size());
    QDialog::showEvent(e);
}

void ShowAbout(const TDialogTexts& texts, QWidget* parent, const QPixmap& picture) {
    TF_AboutQuorlZub about(TAboutMode::Dialog, picture, parent);
    about.ApplyTexts(texts);
    about.exec();
}

std::unique_ptr<TF_AboutQuorlZub> ShowSplash(const QPixmap& picture) {
    auto splash = std::make_unique<TF_AboutQuorlZub>(TAboutMode::Splash, picture);
    splash->show();
    // show() alone may leave the painting to a later event; repaint() and processEvents() bring
    // the picture up before the caller goes on with its work.
    splash->repaint();
    QApplication::processEvents();
    return splash;
}

// With 500 ms elapsed and a minimum of 2000, this goes on for about 1500 ms more. An empty pointer
// or a timer that was never started skips the wait. The short sleep keeps the loop from taking a
// whole processor core.
void CloseSplashWhenDue(std::unique_ptr<TF_AboutQuorlZub>& splash, const QElapsedTimer& since,
                        int minimumMs) {
    while (splash && since.isValid() && since.elapsed() < minimumMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    splash.reset();
}

} // namespace quorl
