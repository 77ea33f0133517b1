#include "app/play_field.h"

#include "play/play_controller.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

namespace quorl {

namespace {

// A colour of the game (0x00BBGGRR) as Qt's.
QColor ColourOf(TColor c) {
    // Red sits in the low byte: 0x00112233 gives red 0x33, green 0x22, blue 0x11.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

TMouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return MB_RIGHT;
    case Qt::MiddleButton:
        return MB_MIDDLE;
    default:
        return MB_LEFT;
    }
}

uint32_t ModsOf(Qt::KeyboardModifiers m) {
    uint32_t out = 0;
    if (m & Qt::ShiftModifier) out |= MOD_SHIFT;
    if (m & Qt::AltModifier) out |= MOD_ALT;
    if (m & Qt::ControlModifier) out |= MOD_CTRL;
    return out;
}

} // namespace

void PaintSurface(QPainter& painter, const TMyBitmap& s, const QRect& r) {
    const QRect area = r.intersected(QRect(0, 0, s.Width(), s.Height()));
    if (area.isEmpty()) return;
    // Format_RGB32 ignores the fourth byte, which the game never writes.
    const QImage::Format format =
        s.bytesPerPixel() == 4 ? QImage::Format_RGB32 : QImage::Format_BGR888;
    const QImage image(static_cast<const uchar*>(s.bits()), s.Width(), s.Height(), s.stride(),
                       format);
    // Rows lie bottom-up in memory. Unscaled, each row is painted upright on its own, a plain
    // copy, where one flipped paint of the whole area steps through every pixel (three times
    // slower); a scaled painter (high-DPI screens) flips the area in one paint.
    if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            painter.drawImage(QPoint(area.left(), y), image,
                              QRect(area.left(), s.Height() - 1 - y, area.width(), 1));
        return;
    }
    painter.save();
    painter.setTransform(QTransform(1, 0, 0, -1, 0, s.Height()), true);
    const QRect source(area.left(), s.Height() - 1 - area.bottom(), area.width(), area.height());
    painter.drawImage(source.topLeft(), image, source);
    painter.restore();
}

PlayField::PlayField(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent has to cover the whole exposed rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must also arrive with no button down: the hover cursor and the lost-release check in
    // mouseMoveEvent depend on them.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // Space switches sides
    setMinimumSize(320, 240);
}

void PlayField::SetController(TPlayController* controller) {
    controller_ = controller;
    if (controller_) controller_->Resize(width(), height());
    update();
}

void PlayField::SetSurface(const TMyBitmap* surface) {
    surface_ = surface;
    update();
}

const TMyBitmap* PlayField::Shown() const {
    return controller_ ? &controller_->Surface() : surface_;
}

void PlayField::ShowChanges() {
    if (!controller_) return;
    const TMyRect r = controller_->TakeChanged();
    if (!r.IsEmpty()) repaint(QRect(r.Left, r.Top, r.Width, r.Height));
}

void PlayField::SetCursorFolder(const QString& programDir) {
    const QPixmap drag(programDir + "/skin/dragaaa.png"), pan(programDir + "/skin/dragbbb.png");
    dragCursor_ = drag.isNull() ? QCursor(Qt::ClosedHandCursor) : QCursor(drag, 16, 16);
    panCursor_ = pan.isNull() ? QCursor(Qt::SizeAllCursor) : QCursor(pan, 16, 16);
    shownPointer_ = -1;
}

void PlayField::FollowPointer() {
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,     Qt::SizeHorCursor,
                                             Qt::SizeVerCursor,   Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::OpenHandCursor};
    // Called after every event: each setCursor is a request to the window system, so the
    // cursor is set only when the pointer's shape changes.
    const TPointer p = controller_->Pointer();
    if (p == shownPointer_) return;
    shownPointer_ = p;
    if (p == PTR_DRAG || p == PTR_PAN) {
        setCursor(p == PTR_DRAG ? dragCursor_ : panCursor_);
        return;
    }
    setCursor(p >= 0 && p < 6 ? shapes[p] : Qt::ArrowCursor);
}

void PlayField::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const TMyBitmap* s = Shown();
    const QRect r = event->rect();
    // An empty table has no surface; anything beyond the surface (only while a resize is on its
    // way) shows the table colour too.
    const QColor table = ColourOf(controller_ ? controller_->Params().TableBkg : DEFAULT_WIN_BKG);
    if (!s || s->Width() == 0) {
        painter.fillRect(r, table);
        return;
    }
    const QRegion outside = QRegion(r) - QRegion(0, 0, s->Width(), s->Height());
    for (const QRect& o : outside)
        painter.fillRect(o, table);
    PaintSurface(painter, *s, r);
    if (const QRect n = NoteRect(); n.intersects(r)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawRoundedRect(n, 5, 5);
        painter.setPen(Qt::white);
        painter.drawText(n, Qt::AlignCenter, note_);
    }
}

QRect PlayField::NoteRect() const {
    if (note_.isEmpty()) return {};
    const QFontMetrics m(font());
    const int w = m.horizontalAdvance(note_) + 16, h = m.height() + 6;
    return {(width() - w) / 2, 4, w, h};
}

void PlayField::SetNote(const QString& text) {
    if (text == note_) return;
    const QRect old = NoteRect();
    note_ = text;
    update(old.united(NoteRect()));
}

void PlayField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (controller_) controller_->Resize(width(), height());
    // Qt repaints the whole widget after a resize, so the changed rectangle is taken and dropped
    // rather than painted a second time.
    if (controller_) controller_->TakeChanged();
}

void PlayField::mousePressEvent(QMouseEvent* event) {
    if (!controller_) return;
    const QPoint p = event->position().toPoint();
    controller_->MouseDown(ButtonOf(event->button()), ModsOf(event->modifiers()), p.x(), p.y());
    FollowPointer();
    ShowChanges();
}

void PlayField::mouseMoveEvent(QMouseEvent* event) {
    if (!controller_) return;
    const QPoint p = event->position().toPoint();
    if (event->buttons() == Qt::NoButton && controller_->HeldByButton()) {
        // The release never arrived (it happened outside, or a grab was lost): a drop.
        controller_->MouseUp(MB_LEFT, ModsOf(event->modifiers()), p.x(), p.y());
    } else {
        controller_->MouseMove(ModsOf(event->modifiers()), p.x(), p.y());
    }
    FollowPointer();
    ShowChanges();
}

void PlayField::mouseReleaseEvent(QMouseEvent* event) {
    if (!controller_) return;
    const QPoint p = event->position().toPoint();
    controller_->MouseUp(ButtonOf(event->button()), ModsOf(event->modifiers()), p.x(), p.y());
    FollowPointer();
    ShowChanges();
}

void PlayField::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void PlayField::wheelEvent(QWheelEvent* event) {
    // Accepted even without a controller, so the wheel does not go on to a parent widget.
    event->accept();
    if (!controller_) return;
    const QPoint p = event->position().toPoint();
    if (!rect().contains(p)) return;
    // High-resolution wheels send fractions of a notch: one turn per whole notch (120).
    wheelSum_ += event->angleDelta().y();
    // Division drops the fraction towards zero and the rest stays for the next event: 300 gives 2
    // steps and leaves 60, -180 gives -1 and leaves -60.
    const int steps = wheelSum_ / 120;
    if (steps == 0) return;
    wheelSum_ -= steps * 120;
    controller_->MouseWheel(steps, p.x(), p.y());
    FollowPointer();
    ShowChanges();
}

void PlayField::keyReleaseEvent(QKeyEvent* event) {
    // A held key can send repeated releases; only the real one counts. Other keys go to the base
    // class.
    if (!controller_ || event->isAutoRepeat() || event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    controller_->KeyUp(GAME_KEY_SPACE);
    FollowPointer();
    ShowChanges();
}

} // namespace quorl
