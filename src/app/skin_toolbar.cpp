/*
 * Draws a toolbar from two skin images and turns mouse events on its picture buttons into command
 * signals. LoadSkin must succeed before BuildSkin has anything to draw; BuildSkin makes the
 * background strip and cuts each button's picture. The buttons pass moves, presses and releases to
 * the toolbar, which keeps one hot index, -1 for none, beside the enabled and checked flags. A
 * command goes out when the hot button is released or an item of the overflow menu is chosen.
 */
#include "app/skin_toolbar.h"

#include "lang/lang.h"
#include "lang/qt/plain_text.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace quorl {

QString ShownShortcut(const TMenuItem& item) {
    // Without a shortcut the split leaves no parts and the join gives an empty text. A part
    // without a translation comes back unchanged, like the "O" of "Ctrl+O".
    QStringList parts = QString::fromStdString(ShortcutText(item)).split('+', Qt::SkipEmptyParts);
    // The key names are Qt's own, translated like Qt's other texts.
    for (QString& p : parts)
        p = QCoreApplication::translate("QShortcut", p.toLatin1().constData());
    return parts.join('+');
}

QString ButtonHint(const QString& caption, const TMenuItem& item) {
    return PlainToolTip(QString::fromStdString(
        ToolbarHint(caption.toStdString(), ShownShortcut(item).toStdString())));
}

// One picture button; its mouse events go to the toolbar, which keeps the hot button.
class SkinButton : public QWidget {
public:
    SkinButton(SkinToolbar* bar, int index) : QWidget(bar), bar_(bar), index_(index) {
        setObjectName(QString::fromLatin1(ButtonDefs()[index].name.data(),
                                          qsizetype(ButtonDefs()[index].name.size())));
        setMouseTracking(true);
        setGeometry(0, 0, 29, 29);
    }
    QPixmap picture;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, picture);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // While a mouse button is held the hot button must not change: Release acts on whatever is
        // hot.
        if (e->buttons() == Qt::NoButton) bar_->MoveOver(index_);
    }
    void mousePressEvent(QMouseEvent*) override { bar_->Press(index_); }
    void mouseReleaseEvent(QMouseEvent*) override { bar_->Release(); }
    void leaveEvent(QEvent*) override {
        // Another button may already have become hot; that one must keep its highlight.
        if (bar_->hot_ == index_) bar_->LeaveHot();
    }

private:
    SkinToolbar* bar_;
    int index_;
};

// The button at the end of a row that is too long for the window: a double chevron on the
// strip, framed like the skin's buttons while the pointer is over it; a click lists the
// buttons that did not fit.
class OverflowButton : public QWidget {
public:
    explicit OverflowButton(SkinToolbar* bar) : QWidget(bar), bar_(bar) {
        setObjectName("BI_Overflow");
        setGeometry(0, 2, OVERFLOW_BUTTON_W, 29);
        setToolTip("More buttons");
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // x() and y() are the button's place on the toolbar, so the piece copied continues the
        // strip around it.
        if (!bar_->strip_.isNull()) p.drawPixmap(0, 0, bar_->strip_, x(), y(), width(), height());
        p.setRenderHint(QPainter::Antialiasing);
        if (hot_) {
            // The highlighted buttons' blue frame round a lighter face.
            p.setPen(QPen(QColor(0x6C, 0x9D, 0xD8), 1.5));
            p.setBrush(QColor(255, 255, 255, 40));
            p.drawRoundedRect(QRectF(1.5, 1.5, width() - 3, height() - 3), 4, 4);
        }
        // The glyphs' light grey.
        p.setPen(QPen(QColor(0xD4, 0xD9, 0xDF), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const qreal dx : {0.0, 6.0}) {
            const QPointF chevron[] = {{9 + dx, 9}, {14.5 + dx, 14.5}, {9 + dx, 20}};
            p.drawPolyline(chevron, 3);
        }
    }
    void enterEvent(QEnterEvent*) override {
        hot_ = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        hot_ = false;
        update();
    }
    void mousePressEvent(QMouseEvent*) override { bar_->OpenOverflowMenu(); }

private:
    SkinToolbar* bar_;
    bool hot_ = false;
};

namespace {

constexpr int kSheetW = 661, kSheetH = 91;
constexpr int kSkinW = 390, kSkinH = 170;

} // namespace

SkinToolbar::SkinToolbar(QWidget* parent) : QWidget(parent) {
    setObjectName("P_Toolbar");
    setFixedHeight(TOOLBAR_H);
    setMouseTracking(true);
    enabled_.fill(true);
    // Added in table order, except that Close comes before FullScreen.
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i) {
        const int index = i == BI_FullScreen ? BI_Close : i == BI_Close ? BI_FullScreen : i;
        buttons_[index] = new SkinButton(this, index);
    }
    overflow_ = new OverflowButton(this);
    overflowMenu_ = new QMenu(this);
    overflowMenu_->setObjectName("PM_Overflow");
}

bool SkinToolbar::LoadSkin(const QString& dataDir) {
    QImage sheet(dataDir + "/skin/toolbar.bmp");
    QImage skin(dataDir + "/skin/skin.png");
    // A file that cannot be read gives a null image of size 0 x 0, so this one test covers missing
    // and wrong files. Neither member is set until both have passed.
    if (sheet.size() != QSize(kSheetW, kSheetH) || skin.size() != QSize(kSkinW, kSkinH))
        return false;
    sheet_ = sheet.convertToFormat(QImage::Format_RGB32);
    // Only the colours of the skin are used; its alpha is dropped, not applied.
    skin_ = skin.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
    return true;
}

void SkinToolbar::BuildSkin(int screenWidth) {
    if (skin_.isNull()) return;
    QImage strip(std::max(screenWidth, 20), TOOLBAR_H, QImage::Format_RGB32);
    QPainter p(&strip);
    // One tile more than fits whole: a width of 1920 gives i from 0 to 38, so 39 tiles cover 1950
    // pixels and the image clips the rest. The end pieces are drawn afterwards, over the tiles.
    for (int i = 0; i <= screenWidth / 50; ++i)
        p.drawImage(i * 50, 0, skin_, 318, 115, 50, 35);
    p.drawImage(0, 0, skin_, 308, 115, 10, 35);
    p.drawImage(strip.width() - 10, 0, skin_, 368, 115, 10, 35);
    p.end();
    strip_ = QPixmap::fromImage(strip);
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
        Paint(i, false);
    update();
}

// Cuts the picture for the button's present flags, so callers set enabled_ and checked_ first.
// Before a skin is loaded it does nothing; BuildSkin paints every button later.
void SkinToolbar::Paint(int i, bool highlighted) {
    if (sheet_.isNull()) return;
    const int x = ButtonSheetX(ButtonDefs()[i].picture);
    const int y = ButtonSheetY(enabled_[i], highlighted, checked_[i]);
    buttons_[i]->picture = QPixmap::fromImage(sheet_.copy(x, y, 29, 29));
    buttons_[i]->update();
}

void SkinToolbar::LayoutToolbar(int width, bool fullScreen) {
    fullScreen_ = fullScreen;
    // The qualified name calls the free function; unqualified it would find this method.
    auto places = quorl::LayoutToolbar(width, fullScreen);
    const TToolbarOverflow o = FitToolbar(places, width, fullScreen);
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i) {
        const TButtonPlace& pl = places[i];
        buttons_[i]->setGeometry(pl.left, pl.top, pl.width, pl.height);
        buttons_[i]->setVisible(pl.visible);
    }
    // A hidden button is never hot: its picture would stay highlighted.
    if (hot_ >= 0 && !places[hot_].visible) LeaveHot();
    overflowed_ = o.buttons;
    overflow_->setGeometry(o.place.left, o.place.top, o.place.width, o.place.height);
    overflow_->setVisible(!overflowed_.empty());
}

QWidget* SkinToolbar::Overflow() const {
    return overflow_;
}

void SkinToolbar::SetOverflowHint(const QString& hint) {
    overflow_->setToolTip(PlainToolTip(hint));
}

// The hidden buttons as menu items: their pictures, their hints (the commands' captions in the
// language in force), enabled and checked as the buttons are.
void SkinToolbar::FillOverflowMenu() {
    overflowMenu_->clear();
    for (const TButton b : overflowed_) {
        const QImage picture = sheet_.isNull()
                                   ? QImage()
                                   : sheet_.copy(ButtonSheetX(ButtonDefs()[b].picture),
                                                 ButtonSheetY(true, false, false), 29, 29);
        QString text = buttons_[b]->toolTip();
        // A single & would mark the next letter as a mnemonic: "A & B" is passed as "A && B" to
        // show one.
        QAction* a =
            overflowMenu_->addAction(QIcon(QPixmap::fromImage(picture)), text.replace('&', "&&"));
        a->setObjectName(buttons_[b]->objectName());
        a->setEnabled(enabled_[b]);
        a->setCheckable(checked_[b]);
        a->setChecked(checked_[b]);
        const TCmd cmd = ButtonDefs()[b].cmd;
        connect(a, &QAction::triggered, this, [this, cmd] { emit commandClicked(cmd); });
    }
}

// The menu is rebuilt at every opening, so it shows the flags and hints of that moment.
void SkinToolbar::OpenOverflowMenu() {
    FillOverflowMenu();
    overflowMenu_->popup(overflow_->mapToGlobal(QPoint(0, overflow_->height())));
}

void SkinToolbar::SetButtonEnabled(int i, bool on) {
    // Cleared before the repaint, so the button is drawn without highlight and Release, which
    // needs a hot button, sends nothing.
    if (!on && hot_ == i) hot_ = -1;
    enabled_[i] = on;
    Paint(i, hot_ == i);
}

void SkinToolbar::SetButtonChecked(int i, bool on) {
    checked_[i] = on;
    Paint(i, hot_ == i);
}

void SkinToolbar::ApplyState(const TCommandState& s) {
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i) {
        const bool checked = s.buttonChecked[i] || s.checked[Idx(ButtonDefs()[i].cmd)];
        if (enabled_[i] != s.buttonEnabled[i] || checked_[i] != checked) {
            // Stored directly, because SetButtonEnabled repaints with both flags; that saves a
            // second repaint.
            checked_[i] = checked;
            SetButtonEnabled(i, s.buttonEnabled[i]);
        }
    }
}

void SkinToolbar::SetHints(const std::function<QString(const TMenuItem&)>& caption) {
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i) {
        const TMenuItem& item = ItemOf(ButtonDefs()[i].cmd);
        buttons_[i]->setToolTip(ButtonHint(caption(item), item));
    }
}

QWidget* SkinToolbar::Button(int index) const {
    return buttons_[index];
}

// Forgets the hot button. One that is checked is not repainted and keeps the picture it shows.
void SkinToolbar::LeaveHot() {
    if (hot_ >= 0 && !checked_[hot_]) Paint(hot_, false);
    hot_ = -1;
}

// Makes a button hot after taking the highlight from the one before. Moves within the same button
// end at the first test, without a repaint.
void SkinToolbar::MoveOver(int i) {
    if (hot_ == i) return;
    LeaveHot();
    if (!enabled_[i]) return; // a disabled button never becomes hot, so never clicks
    hot_ = i;
    Paint(i, true);
}

// A press counts only while some button is hot; Close alone is also taken without a hover before
// it. If MoveOver finds the button disabled, nothing is hot and the press ends.
void SkinToolbar::Press(int i) {
    if (hot_ < 0 && i != BI_Close) return;
    MoveOver(i);
    if (hot_ < 0) return;
    buttons_[hot_]->move(buttons_[hot_]->pos() + QPoint(1, 1)); // pressed look
}

// Takes back the one pixel shift of Press. hot_ stays set, so a second click without moving the
// mouse is still taken. The signal goes last, when the button is back in its place.
void SkinToolbar::Release() {
    if (hot_ < 0) return;
    const int i = hot_;
    if (!checked_[i]) Paint(i, false);
    buttons_[i]->move(buttons_[i]->pos() - QPoint(1, 1));
    emit commandClicked(ButtonDefs()[i].cmd);
}

// Open to the top and the right: with Close at (1880, 2) and 29 high, the point (1919, 0) counts,
// as 1919 >= 1880 and 0 < 31.
bool SkinToolbar::InCloseCorner(QPoint p) const {
    const QWidget* close = buttons_[BI_Close];
    return fullScreen_ && p.x() >= close->x() && p.y() < close->y() + close->height();
}

void SkinToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!strip_.isNull()) p.drawPixmap(0, 0, strip_);
}

void SkinToolbar::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() == Qt::NoButton) LeaveHot();
}

// In full screen the screen's top-right corner closes like the Close button (a mouse thrown
// into the corner finds it).
void SkinToolbar::mousePressEvent(QMouseEvent* e) {
    if (!InCloseCorner(e->position().toPoint())) return;
    // Close may still be hot from an earlier click that took its highlight away; with hot_
    // cleared, MoveOver does not return early and paints it again.
    hot_ = -1;
    MoveOver(BI_Close);
    Press(BI_Close);
}

void SkinToolbar::mouseReleaseEvent(QMouseEvent* e) {
    // Release clicks whatever is hot, so that must be Close, with the pointer still in the corner.
    if (InCloseCorner(e->position().toPoint()) && hot_ == BI_Close) Release();
}

} // namespace quorl
