// The main window's download command: the download dialog, made at its first use and kept,
// and the offer to open the first jigsaw it installed. Kept apart from main_window.cpp so the
// window's other parts change freely.
#include "app/main_window.h"
#include "app/qt_player_ui.h"
#include "dialogs/qt/help.h"
#include "download/download_settings.h"
#include "download/qt/download_quorl.h"

#include <QAction>
#include <QMenu>

namespace quorl {

void TF_Main::SetUpDownload(QMenu* menu) {
    QAction* download = menu->addAction("Download Jigsaws", this, [this] { CmdDownload(); });
    download->setObjectName("MI_FileDownload");
}

TF_Download& TF_Main::Download() {
    if (!download_) {
        download_ = std::make_unique<TF_Download>(
            *ui_, downloadOptions_,
            [this](const TUiText& t) {
                const std::string text = lang_.Texts.Lookup(std::string_view(t.group), t.key);
                return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            },
            this);
        download_->LoadTickMark(
            QString::fromStdString(fileNames_.sProgramDir + "pictures/tick_mark.bmp"));
        connect(download_.get(), &TF_Download::helpRequested, this,
                [this](const QString& page) { ShowHelpPage(page.toStdString(), download_.get()); });
    }
    return *download_;
}

void TF_Main::CmdDownload() {
    if (flags_.bBusy) return;
    RunDownloadDialog();
    OfferFirstDownloaded(*ui_, Download().FirstInstalled(),
                         [this](const std::string& path) { OpenPath(path); });
}

void TF_Main::RunDownloadDialog() {
    TF_Download& dlg = Download();
    // The options dialog may have changed the source or the secure method since the last time.
    downloadOptions_ = DownloadOptionsOf(settings_.Opt);
    const TDownloadFolders folders{fileNames_.sThumbDir, fileNames_.sPlayerJigDir,
                                   fileNames_.sDataDir, PrivateDownloadFolder(fileNames_.sDataDir),
                                   fileNames_.aShippedList};
    if (runDownload)
        runDownload(dlg, folders);
    else
        dlg.Open(folders);
    // A fallback to the other source during the run is kept in the settings.
    StoreDownloadOptions(downloadOptions_, settings_.Opt);
}

} // namespace quorl
