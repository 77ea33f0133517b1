// The download dialog (TF_Download): the list of extra jigsaws with their thumbnails and
// installed marks, the preview, the mode, and the download run with its progress.
#pragma once

#include "download/download_list.h"
#include "download/download_options.h"
#include "download/net/download_run.h"
#include "download/offer_first.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <span>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace quorl {

struct TDownloadFolders {
    std::string thumbFolder;  // "jiglist.txt" and the thumbnails
    std::string jigsawFolder; // the player's jigsaws
    std::string dataFolder;   // per-user data: "_thumb.jpg" and "_jigsaws.txt" go at close
    QString tempFolder;       // private folder for archives in transit
    std::vector<std::string> shippedJigsaws; // the lines of the game's distjiglist.txt
};

class TF_Download : public QDialog {
    Q_OBJECT
public:
    using Lookup = std::function<QString(const TUiText&)>;

    TF_Download(IPlayerUi& ui, TDownloadOptions& options, Lookup lookup, QWidget* parent = nullptr);
    ~TF_Download() override;

    // Prepares an opening (list, states, selection) and shows the dialog modally.
    int Open(const TDownloadFolders& folders);
    // The first jigsaw installed in the last opening; hand it to OfferFirstDownloaded.
    const std::string& FirstInstalled() const { return run_.FirstInstalled(); }
    // The tick mark drawn over installed entries (24 x 24); a simple one is drawn without it.
    void SetTickMark(const QImage& tick) { tick_ = tick; }
    // The shipped mark "pictures/tick_mark.bmp": the picture at x 0, drawn by OR, and its mask
    // at x 25, drawn by AND (white where the cell shows through). False keeps the current mark.
    bool LoadTickMark(const QString& sheetPath);
    // Extra certificates to trust (tests and private catalogues); TLS is verified either way.
    void SetTransfer(const TTransferSetup& transfer) { transfer_ = transfer; }

    // For the tests and the list's drawing.
    const std::vector<TDownloadEntry>& Entries() const { return entries_; }
    const QImage& Cell(int cell) const { return cells_[size_t(cell)]; }
    const QImage& Tick() const { return tick_; }
    QListWidget* List() const { return list_; }
    QPushButton* DownloadButton() const { return download_; }
    QPushButton* StopButton() const { return stop_; }
    QComboBox* ModeBox() const { return mode_; }
    QProgressBar* Progress() const { return progress_; }
    TDownloadRun& Run() { return run_; }

signals:
    void helpRequested(const QString& page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QString Text(const char* group, const char* key) const;
    QString TextWith(const char* key, const std::string& arg) const;
    void BuildList();
    void ShowSelection();
    void SetBusy(bool busy);
    void StartRun();
    // The batch's summary, when anything failed: how many jigsaws could not be installed and
    // which, each with why; the list's refused names are among them.
    void TellFailures(std::span<const TFailedEntry> runFailed);
    void RequestClose(int result);
    void SetStatus(const QString& key);
    void DeleteCatalogueFiles() const;

    IPlayerUi& ui_;
    TDownloadOptions& options_;
    Lookup lookup_;
    TDownloadFolders folders_;
    std::string builtThumbFolder_;
    bool opened_ = false, closing_ = false;
    std::vector<TDownloadEntry> entries_;
    std::vector<TJigListLine> refused_; // list lines that are not plain names
    std::vector<QImage> cells_;
    QImage tick_;
    TTransferSetup transfer_;
    TDownloadRun run_;

    QListWidget* list_;
    QGroupBox* previewBox_;
    QLabel* preview_;
    QProgressBar* progress_;
    QLabel* modeLabel_;
    QComboBox* mode_;
    QPushButton *download_, *stop_, *ok_, *help_;
};

} // namespace quorl
