// The main window and the world outside the game: a file named on the command line or by a
// later start, the call to come to the front, and the end of the session (logout, shutdown).
// Kept apart from main_window.cpp so the window's other parts change freely.
#include "app/main_window.h"
#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "base/text_and_files.h"
#include "browser/qt/dir_view.h"
#include "desktop/command_line.h"
#include "saves/save_game.h"

#include <QApplication>
#include <QTimer>

namespace quorl {

bool TF_Main::OpenFromCommandLine(const std::string& path) {
    const bool busy = flags_.bBusy || flags_.iFileOpDepth > 0 || ui_->ProgressShown();
    if (busy || outsideOpening_ || !outsideQueue_.empty()) {
        // The open dialog the player brought up and has not answered gives way to the file; a
        // file from outside that is still being opened (its level page, its questions, its
        // box) and any other dialog or operation finish first. Files wait in the order they
        // came, so none is lost.
        if (auto* open = qobject_cast<TF_DirView*>(QApplication::activeModalWidget());
            open && !outsideOpening_ && !ui_->ProgressShown())
            open->reject();
        outsideQueue_.push_back(path);
        if (outsideQueue_.size() == 1) QTimer::singleShot(250, this, &TF_Main::OpenNextOutsideFile);
        return true;
    }
    outsideOpening_ = true;
    const bool opened = OpenOutsideFile(path);
    outsideOpening_ = false;
    return opened;
}

void TF_Main::OpenNextOutsideFile() {
    if (loggingOut_ || outsideQueue_.empty()) return;
    if (flags_.bBusy || flags_.iFileOpDepth > 0 || ui_->ProgressShown() || outsideOpening_) {
        QTimer::singleShot(250, this, &TF_Main::OpenNextOutsideFile);
        return;
    }
    const std::string path = outsideQueue_.front();
    outsideOpening_ = true;
    OpenOutsideFile(path);
    outsideOpening_ = false;
    outsideQueue_.pop_front(); // only now: files coming meanwhile queue up behind it
    if (!outsideQueue_.empty()) QTimer::singleShot(250, this, &TF_Main::OpenNextOutsideFile);
}

bool TF_Main::OpenOutsideFile(const std::string& path) {
    if (const auto why = WhyNotAGameFile(path)) {
        ui_->MessageBox({"Main Form", "MS_CantOpenFile", {path, ui_->LookUp(*why)}},
                        TMsgIcon::Warning, TMsgButtons::Ok);
        return false;
    }
    {
        TBusyGuard guard(flags_);
        play_->SetInputEnabled(false);
        TStartJob job = Job();
        if (EndsWithNoCase(path, ".sv1")) {
            OpenGame(job, Files(), path, true);
        } else {
            openAtLevelPage_ = true;
            OpenGame(job, Files(), path, false);
            openAtLevelPage_ = false;
        }
        play_->SetInputEnabled(true);
    }
    field_->ShowChanges();
    GameChanged();
    return true;
}

void TF_Main::Summon(const std::string& path) {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    // Not from inside the socket's handler: the file may open a dialog of its own.
    if (!path.empty()) QTimer::singleShot(0, this, [this, path] { OpenFromCommandLine(path); });
}

void TF_Main::CloseForLogout() {
    if (loggingOut_) return;
    // A save, a load or a cut under way pumps the event loop: it ends first, so the game is
    // saved in one piece.
    if (flags_.iFileOpDepth > 0 || ui_->ProgressShown()) {
        QTimer::singleShot(100, this, &TF_Main::CloseForLogout);
        return;
    }
    loggingOut_ = true;
    autoSaveTimer_.stop();
    if (flags_.bGameLoaded) {
        const TSavedExtras extras = SavedExtrasOf(game_.table, SaveSettingsNow());
        TSaveContext cx = TSaveContext::For(game_, flags_, extras, *ui_, fileNames_);
        TSaveFailure failure; // nobody is there to read a message
        SaveGame(cx, fileNames_.sAutoSaveFile, true, &failure);
    }
    if (settingsRead_) WriteAllSettings(false);
    records_->Flush(true);
    // Every event loop ends, the dialogs' too; the temporary files go with the window.
    QApplication::exit(0);
}

} // namespace quorl
