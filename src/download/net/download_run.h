// A download run: the catalogue (with the fallback to the other source), then one archive after
// another with a short pause between them, each installed by the safe installer on a worker
// thread so the window keeps answering. Used by the download dialog and by quorl-tool.
#pragma once

#include "download/download_list.h"
#include "download/download_options.h"
#include "download/installer.h"
#include "download/net/transfer.h"
#include "game/player_ui.h"

#include <QObject>
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <optional>
#include <thread>

namespace quorl {

struct TRunSetup {
    std::string jigsawFolder; // the player's jigsaw folder
    QString tempFolder;       // a private folder of ours (0700) for the archives in transit
    TTransferSetup transfer;  // TLS method, extra trusted certificates, timeout
    int pauseMs = 200;        // between the entries of a batch
    TInstallLimits limits;
};

// The game's own folder for archives in transit: `dataFolder` + "downloads", created when
// missing and kept private (0700) so no other user can see or swap what is being installed.
// Empty when it cannot be made so.
QString PrivateDownloadFolder(const std::string& dataFolder);

// A jigsaw of a batch that could not be installed, and why (as the run reported it).
struct TFailedEntry {
    std::string name;
    std::string reason;
};

class TDownloadRun : public QObject {
    Q_OBJECT
public:
    // `options` may change during a run: the fallback to the other source is kept there.
    TDownloadRun(IPlayerUi& ui, TDownloadOptions& options, QObject* parent = nullptr);
    ~TDownloadRun() override; // waits for an install in progress (bounded by the size limits)

    void SetUp(const TRunSetup& setup) { setup_ = setup; }
    // Fetches `plan.indices` of `entries` (the list must stay alive while the run is busy).
    void Start(std::vector<TDownloadEntry>& entries, const TRunPlan& plan);
    // Ends the run at once: the transfer in progress is aborted (an install in progress, bounded
    // by the size limits, still finishes) and no further entry is started.
    void Stop();
    // Ends the run at once: the transfer is aborted and nothing more is shown.
    void Close();
    void NewOpening() {
        catalogueExt_.clear();
        firstInstalled_.clear();
        closing_ = false;
    }

    bool Busy() const { return busy_; }
    int Failures() const { return failures_; }
    // The failures counted since Start, in order.
    const std::vector<TFailedEntry>& Failed() const { return failed_; }
    // The first jigsaw installed since NewOpening(), for the offer to open it; empty if none.
    const std::string& FirstInstalled() const { return firstInstalled_; }

signals:
    void status(const QString& key); // "ProcConnect", "ProcReceivingData", "ProcDisconnect", ""
    void progress(qint64 received, qint64 total);
    void entryStarted(int index);
    void entryDone(int index, bool ok, const QString& reason);
    void finished(int failures);

private:
    void FetchCatalogue();
    void OnCatalogue(const TTransferResult& r);
    void NextEntry();
    void OnArchive(const TTransferResult& r);
    void OnInstalled(const TInstallReport& report);
    void EndEntry(bool ok, const QString& reason, bool counted);
    void Finish();
    void Warn(const std::string& key, std::vector<std::string> args = {});
    void ReportTransferError(const TTransferResult& r, const QString& address);
    // Why a transfer failed, in the language in force.
    QString ReasonText(const TTransferResult& r) const;
    // The title of an error page, if it has one.
    std::optional<std::string> ErrorPageTitleOf(const QByteArray& page) const;
    QUrl Address(const std::string& file) const;

    IPlayerUi& ui_;
    TDownloadOptions& options_;
    TRunSetup setup_;
    TTransfer transfer_;
    std::vector<TDownloadEntry>* entries_ = nullptr;
    TRunPlan plan_;
    size_t next_ = 0;
    int current_ = -1;
    std::unique_ptr<QTemporaryFile> archive_;
    std::thread installer_;
    std::string catalogueExt_;
    std::string firstInstalled_;
    QString address_;
    int failures_ = 0;
    std::vector<TFailedEntry> failed_;
    bool busy_ = false, stop_ = false, closing_ = false, transferOk_ = true;
};

} // namespace quorl
