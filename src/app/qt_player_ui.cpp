/*
 * Turns the game's requests for messages, progress and sound into Qt widgets and effects. Message
 * and progress texts given as keys pass through TextOf, which looks up the format and then fills
 * in the arguments, while PlainMessage shows its text as it comes. Message boxes block until
 * answered. Progress runs as show, step, hide, on the skinned panel if one is set and otherwise on
 * a dialog that exists only between show and hide.
 */
#include "app/qt_player_ui.h"

#include "app/progress_panel.h"
#include "game/file_names.h"
#include "lang/text_format.h"

#include <QApplication>
#include <QAudioDevice>
#include <QLabel>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSoundEffect>
#include <QUrl>

namespace quorl {

namespace {

// Every message box carries the product title as its caption.
const QString kProductTitle = QString::fromUtf8(PRODUCT_TITLE.data(), PRODUCT_TITLE.size());

} // namespace

QtPlayerUi::QtPlayerUi(QWidget* owner, QString soundFolder, Lookup lookup)
    : owner_(owner), soundFolder_(std::move(soundFolder)), lookup_(std::move(lookup)) {}

// Defined here because the header only forward-declares QProgressDialog, and unique_ptr needs the
// complete type to delete it.
QtPlayerUi::~QtPlayerUi() = default;

QString QtPlayerUi::TextOf(const TUiText& text, bool lineBreaks) const {
    std::string format = lookup_ ? lookup_(text).toStdString() : text.key;
    // Breaks are expanded before the arguments go in, so a file name that happens to contain the
    // break marker stays as it is.
    if (lineBreaks) format = ExpandLineBreaks(format);
    const std::string shown = FormatText(format, text.args);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

TMsgAnswer QtPlayerUi::MessageBox(const TUiText& text, TMsgIcon icon, TMsgButtons buttons) {
    // The active window comes first as parent, so a message raised from an open dialog appears
    // over that dialog and not behind it.
    QMessageBox box(QApplication::activeWindow() ? QApplication::activeWindow() : owner_);
    box.setWindowTitle(kProductTitle);
    box.setTextFormat(Qt::PlainText); // language texts and file names are never markup
    box.setText(TextOf(text, true));
    switch (icon) {
    case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case TMsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case TMsgIcon::None:
        break;
    }
    switch (buttons) {
    case TMsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter then answers No, so a hasty key press does not confirm.
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TMsgAnswer::Yes;
    case QMessageBox::No:
        return TMsgAnswer::No;
    case QMessageBox::Ok:
        return TMsgAnswer::Ok;
    default:
        return TMsgAnswer::Cancel;
    }
}

std::string QtPlayerUi::LookUp(const TUiText& text) {
    return TextOf(text, true).toStdString();
}

void QtPlayerUi::PlainMessage(std::string_view text) {
    QMessageBox box(QMessageBox::Information, kProductTitle,
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok,
                    QApplication::activeWindow() ? QApplication::activeWindow() : owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Calling this again without HideProgress replaces the earlier dialog. The null button text leaves
// the dialog without a cancel button.
void QtPlayerUi::ShowProgress(const TUiText& text, int steps) {
    if (panel_) return panel_->ShowProgress(TextOf(text, false), steps);
    progress_ = std::make_unique<QProgressDialog>(QString(), QString(), 0, steps, owner_);
    auto* label = new QLabel(progress_.get());
    label->setTextFormat(Qt::PlainText);
    progress_->setLabel(label);
    progress_->setLabelText(TextOf(text, false));
    progress_->setWindowTitle(kProductTitle);
    progress_->setWindowModality(Qt::WindowModal);
    // Qt otherwise holds the dialog back for some seconds; with 0 it comes up at once.
    progress_->setMinimumDuration(0);
    progress_->setValue(0);
    QApplication::processEvents();
}

bool QtPlayerUi::ProgressShown() const {
    return panel_ ? panel_->Shown() : progress_ != nullptr;
}

void QtPlayerUi::StepProgress(int step) {
    if (panel_) return panel_->StepProgress(step);
    if (!progress_) return;
    // On reaching the maximum Qt resets and hides the dialog by itself: with 10 steps,
    // StepProgress(10) makes it vanish, yet ProgressShown stays true until HideProgress.
    progress_->setValue(step);
    // Keeps the window painted during long work, but also runs other event handlers, so callers
    // must expect re-entry.
    QApplication::processEvents();
}

void QtPlayerUi::HideProgress() {
    if (panel_) {
        // Hiding without a preceding show does nothing.
        if (panel_->Shown()) panel_->HideProgress();
        return;
    }
    progress_.reset();
    QApplication::processEvents();
}

void QtPlayerUi::PlaySound(std::string_view fileName) {
    // Without an output device Qt would report the effect as playing forever: stay silent.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    if (sounds_.empty()) {
        // Both sounds are loaded once, so a join plays at once.
        for (const char* name : {"set.wav", "win.wav"}) {
            // The owner deletes the effects; the map holds plain pointers, so no sound may be
            // played after the owner is gone.
            auto* effect = new QSoundEffect(owner_);
            effect->setSource(QUrl::fromLocalFile(soundFolder_ + "/" + name));
            sounds_[QString::fromLatin1(name)] = effect;
        }
    }
    const auto it =
        sounds_.find(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())));
    // Names must match a loaded file exactly, "set.wav" for example; others are silently ignored.
    if (it == sounds_.end()) return;
    // A sound still playing is not started again.
    if (!it->second->isPlaying()) it->second->play();
}

} // namespace quorl
