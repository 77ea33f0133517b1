/*
 * Shows a card with a text and a bar over the play field while long work keeps the normal event
 * loop from running. The caller brackets the work with ShowProgress and HideProgress and calls
 * StepProgress in between; all three end in Pump, which gives Qt the chance to paint. BuildSkin
 * prepares the pictures once a skin is there; until then paintEvent draws plain rectangles.
 */
#include "app/progress_panel.h"

#include "shell/layout.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace quorl {

namespace {

constexpr int kBarX = 35, kBarY = 56, kBarH = 20;
// Leaves the same 35 pixels to the right of the bar as to its left.
constexpr int kBarW = PROGRESS_W - 70;

// A three-slice picture: left end, 10-pixel middle tiles, right end.
QPixmap Slices(const QImage& skin, int w, int h, QRect left, QRect mid, QRect right) {
    QImage out(w, h, QImage::Format_RGB32);
    QPainter p(&out);
    p.drawImage(0, 0, skin, left.x(), left.y(), left.width(), left.height());
    for (int x = 10; x < w - 10; x += 10)
        p.drawImage(x, 0, skin, mid.x(), mid.y(), mid.width(), mid.height());
    // Drawn last, so it covers part of the final tile when w is no multiple of 10: for w = 45 the
    // tile at 30 reaches 39 and the end starts at 35.
    p.drawImage(w - 10, 0, skin, right.x(), right.y(), right.width(), right.height());
    return QPixmap::fromImage(out);
}

} // namespace

ProgressPanel::ProgressPanel(QWidget* field) : QWidget(field), label_(new QLabel(this)) {
    setObjectName("P_Progress");
    setFixedSize(PROGRESS_W, PROGRESS_H);
    label_->setObjectName("L_Progress");
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignCenter);
    label_->setGeometry(10, 16, PROGRESS_W - 20, 34);
    label_->setStyleSheet("color: #202020; background: transparent;");
    // Hidden explicitly, otherwise the panel would appear together with its parent.
    hide();
}

void ProgressPanel::BuildSkin(const QImage& skin) {
    if (skin.isNull()) return;
    bkg_ = Slices(skin, PROGRESS_W, PROGRESS_H, {308, 1, 10, 100}, {318, 1, 10, 100},
                  {328, 1, 10, 100});
    empty_ = Slices(skin, kBarW, kBarH, {340, 22, 10, 20}, {350, 22, 10, 20}, {360, 22, 10, 20});
    full_ = Slices(skin, kBarW, kBarH, {340, 1, 10, 20}, {350, 1, 10, 20}, {360, 1, 10, 20});
}

QString ProgressPanel::Text() const {
    return label_->text();
}

void ProgressPanel::ShowProgress(const QString& text, int total) {
    // Centred anew at each show, since the field may have changed size.
    if (QWidget* field = parentWidget())
        move((field->width() - width()) / 2, (field->height() - height()) / 2);
    step_ = 0;
    fill_ = 0;
    total_ = total;
    label_->setText(text);
    raise();
    show();
    shown_ = true;
    if (onEnableCommands) onEnableCommands(false);
    Pump();
}

void ProgressPanel::StepProgress(int step) {
    step_ = step;
    fill_ = ProgressFill(step, total_, kBarW);
    update(kBarX, kBarY, kBarW, kBarH);
    Pump();
}

void ProgressPanel::HideProgress() {
    hide();
    shown_ = false;
    if (onEnableCommands) onEnableCommands(true);
    Pump();
}

// Paints the panel, but lets no click or key in: nothing may start a second operation or
// close the window while this one runs.
void ProgressPanel::Pump() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // BuildSkin sets all three pictures together, so a null background means there is no skin at
    // all.
    if (bkg_.isNull()) {
        p.fillRect(rect(), QColor(0xf0, 0xf0, 0xf0));
        p.fillRect(kBarX, kBarY, kBarW, kBarH, QColor(0xc8, 0xc8, 0xc8));
        p.fillRect(kBarX, kBarY, fill_, kBarH, QColor(0x30, 0x70, 0xc0));
        return;
    }
    p.drawPixmap(0, 0, bkg_);
    p.drawPixmap(kBarX, kBarY, empty_);
    p.drawPixmap(kBarX, kBarY, full_, 0, 0, fill_, kBarH);
}

} // namespace quorl
