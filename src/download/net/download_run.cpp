/*
 * Works through a batch of downloads as a chain of callbacks. Start fetches the catalogue unless
 * its archive extension is already known; then NextEntry, OnArchive, the installer thread,
 * OnInstalled and EndEntry take one entry through and schedule the next. Only InstallArchive and
 * the posting of its report run on the worker thread, so the members are used without locks.
 * closing_, stop_ and transferOk_ are tested between steps, and a run that must end goes to
 * Finish, which emits finished once per run.
 */
#include "download/net/download_run.h"

#include "download/catalogue.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace quorl {

QString PrivateDownloadFolder(const std::string& dataFolder) {
    const QString path = QDir(QString::fromStdString(dataFolder)).filePath("downloads");
    // mkpath also succeeds when the folder already exists, so an old folder goes through the
    // permission steps below as well.
    if (!QDir().mkpath(path)) return {};
    QFile folder(path);
    constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The permissions are read back and compared exactly, so a group or other bit that is still
    // set refuses the folder. Qt reports the current user's own access in the User bits beside the
    // Owner bits, which is why both sets are expected.
    if (!folder.setPermissions(kOwnerOnly) ||
        folder.permissions() != (kOwnerOnly | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        return {};
    return path;
}

TDownloadRun::TDownloadRun(IPlayerUi& ui, TDownloadOptions& options, QObject* parent)
    : QObject(parent), ui_(ui), options_(options) {
    connect(&transfer_, &TTransfer::connecting, this, [this] { emit status("ProcConnect"); });
    connect(&transfer_, &TTransfer::receiving, this, [this](qint64 received, qint64 total) {
        emit status("ProcReceivingData");
        emit progress(received, total);
    });
}

// closing_ is set first because Abort can run the handlers from inside this call, and they must
// show nothing. The join is needed since destroying a joinable std::thread ends the program, and
// the worker still uses `this` to post its report.
TDownloadRun::~TDownloadRun() {
    closing_ = true;
    transfer_.Abort();
    if (installer_.joinable()) installer_.join();
}

QUrl TDownloadRun::Address(const std::string& file) const {
    return QUrl(QString::fromStdString(ServerAddress(options_, file)));
}

QString TDownloadRun::ReasonText(const TTransferResult& r) const {
    return QString::fromStdString(ui_.LookUp(r.reason));
}

void TDownloadRun::Warn(const std::string& key, std::vector<std::string> args) {
    if (closing_) return;
    ui_.MessageBox({"Download", key, std::move(args)}, TMsgIcon::Warning, TMsgButtons::Ok);
}

// A call during a run is ignored. Counters and flags start afresh, but catalogueExt_ and
// firstInstalled_ last until NewOpening, so a second batch in the same opening goes straight to
// its archives.
void TDownloadRun::Start(std::vector<TDownloadEntry>& entries, const TRunPlan& plan) {
    if (busy_) return;
    entries_ = &entries;
    plan_ = plan;
    next_ = 0;
    failures_ = 0;
    failed_.clear();
    stop_ = false;
    transferOk_ = true;
    busy_ = true;
    // The first entry waits for the event loop, so on this branch Start returns before any signal
    // of the run is emitted.
    if (!catalogueExt_.empty())
        QTimer::singleShot(0, this, &TDownloadRun::NextEntry);
    else
        FetchCatalogue();
}

// stop_ must be set before Abort, which can deliver the transfer's finished from inside the call;
// EndEntry then sees the flag and ends the run. During a pause or an install there is no transfer
// to abort, and the next NextEntry or EndEntry ends it.
void TDownloadRun::Stop() {
    stop_ = true;
    transfer_.Abort();
}

void TDownloadRun::Close() {
    closing_ = true;
    transferOk_ = false;
    stop_ = true;
    transfer_.Abort();
}

void TDownloadRun::FetchCatalogue() {
    if (closing_ || stop_) return Finish();
    address_ = Address("info.dat").toString();
    transfer_.SetUp(setup_.transfer);
    // Catalogue and archives share transfer_, so each request connects its own handler for one
    // finished signal only. A lasting connection would send an archive's result to OnCatalogue
    // too.
    connect(&transfer_, &TTransfer::finished, this, &TDownloadRun::OnCatalogue,
            Qt::SingleShotConnection);
    transfer_.GetToMemory(Address("info.dat"), MAX_CATALOGUE_BYTES);
}

// An abort is the player's own doing and is not reported. A 404 names the address that was asked
// for; other failures show the reason the transfer recorded.
void TDownloadRun::ReportTransferError(const TTransferResult& r, const QString& address) {
    if (closing_ || r.error == TTransferError::Aborted) return;
    if (r.error == TTransferError::HttpStatus && r.status == 404)
        Warn("MS_FileNotFound", {address.toStdString()});
    else
        ui_.MessageBox(r.reason, TMsgIcon::Warning, TMsgButtons::Ok);
}

std::optional<std::string> TDownloadRun::ErrorPageTitleOf(const QByteArray& page) const {
    return ErrorPageTitle(std::string_view(page.constData(), size_t(page.size())));
}

void TDownloadRun::OnCatalogue(const TTransferResult& r) {
    emit status("ProcDisconnect");
    emit progress(0, -1);
    bool loaded = false;
    if (!r.Ok()) {
        ReportTransferError(r, address_);
    } else if (IsErrorPage(r.body)) {
        const auto title = ErrorPageTitleOf(r.body);
        // A titled page that is not a "not found" page is shown by its title, as the server's own
        // words say more than a missing file would.
        if (title && !IsNotFoundTitle(*title)) {
            if (!closing_) ui_.PlainMessage(*title);
        } else {
            Warn("MS_FileNotFound", {address_.toStdString()}); // an untitled page is reported too
        }
    } else if (const auto ext =
                   ParseCatalogue(std::string_view(r.body.constData(), size_t(r.body.size())))) {
        catalogueExt_ = *ext;
        loaded = true;
    } else if (!closing_) {
        Warn("MS_NoArchiveExt", {address_.toStdString()});
    }
    emit status("");
    if (loaded) return NextEntry();
    // An aborted catalogue ends here, before the player is asked about another source. Declining
    // that question also ends the run, with no failure counted, since no entry was tried.
    if (closing_ || stop_) return Finish();
    const std::string other = OtherSource(options_.source);
    if (ui_.MessageBox({"Download", "Q_TryAnotherDnSrc", {options_.source, other}},
                       TMsgIcon::Question, TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return Finish();
    // The new source is written to the caller's options, so the archives of this run and later
    // runs use it too. A further failure asks again, with the sources exchanged.
    options_.source = other;
    FetchCatalogue();
}

void TDownloadRun::NextEntry() {
    if (closing_ || stop_ || !transferOk_ || next_ >= plan_.indices.size()) return Finish();
    // next_ moves on before the entry is tried, so EndEntry can compare it with the plan's size to
    // see whether anything is left.
    current_ = plan_.indices[next_++];
    // An index outside the list is passed over without signals or a failure: with 5 entries, a
    // plan of 0, 7, 2 handles 0 and 2.
    if (current_ < 0 || current_ >= int(entries_->size())) return NextEntry();
    emit entryStarted(current_);
    const std::string archiveName = (*entries_)[size_t(current_)].name + catalogueExt_;
    // QTemporaryFile replaces XXXXXX with a unique part and keeps the extension behind it. The
    // file is deleted when archive_ is reset.
    archive_ = std::make_unique<QTemporaryFile>(setup_.tempFolder + "/XXXXXX" +
                                                QString::fromStdString(catalogueExt_));
    if (!archive_->open()) {
        const std::string message = "Failed create file " + archive_->fileTemplate().toStdString() +
                                    "! " + archive_->errorString().toStdString();
        if (plan_.showErrors && !closing_) ui_.PlainMessage(message);
        return EndEntry(false, QString::fromStdString(message), true);
    }
    address_ = Address(archiveName).toString();
    transfer_.SetUp(setup_.transfer);
    connect(&transfer_, &TTransfer::finished, this, &TDownloadRun::OnArchive,
            Qt::SingleShotConnection);
    transfer_.GetToFile(Address(archiveName), archive_.get(), MAX_ARCHIVE_BYTES);
}

// A missing archive (a 4xx answer, or an error page titled 404) fails only its own entry: the
// batch goes on and counts it. Anything else means trouble with the server itself, and the
// batch ends after this entry.
void TDownloadRun::OnArchive(const TTransferResult& r) {
    emit status("ProcDisconnect");
    if (r.error == TTransferError::Aborted) // stopped or closed by the player
        return EndEntry(false, ReasonText(r), false);
    if (!r.Ok()) {
        const bool missing =
            r.error == TTransferError::HttpStatus && r.status >= 400 && r.status < 500;
        if (!missing) transferOk_ = false;
        if (!missing || plan_.showErrors) ReportTransferError(r, address_);
        return EndEntry(false, ReasonText(r), true);
    }
    // Flushing brings out write errors still held in the buffer before the file is judged; seeking
    // back lets the head be read from the start.
    if (!archive_->flush() || !archive_->seek(0)) {
        return EndEntry(false, archive_->errorString(), true);
    }
    // The first 255 bytes are enough to tell an error page from an archive, so an archive is not
    // read into memory here.
    const QByteArray head = archive_->read(255);
    if (IsErrorPage(head)) {
        archive_->seek(0);
        const auto title = ErrorPageTitleOf(archive_->read(MAX_CATALOGUE_BYTES));
        if (title && !IsNotFoundTitle(*title)) {
            transferOk_ = false; // the server is in trouble: the batch ends here
            if (!closing_) ui_.PlainMessage(*title);
        } else if (plan_.showErrors) {
            Warn("MS_FileNotFound", {address_.toStdString()});
        }
        return EndEntry(false, QString::fromStdString(ui_.LookUp({"Download", "MS_ErrorPage", {}})),
                        true);
    }
    // Closing keeps the file on disk under its name, for the installer to open by path, until
    // EndEntry resets archive_.
    archive_->close();
    const std::string path = archive_->fileName().toStdString();
    const std::string folder = setup_.jigsawFolder;
    const std::string name = (*entries_)[size_t(current_)].name;
    const TInstallLimits limits = setup_.limits;
    // Assigning to a std::thread that is still joinable would end the program. The lambda takes
    // copies of path, folder, name and limits, so the worker reads no members that this thread may
    // change.
    if (installer_.joinable()) installer_.join();
    installer_ = std::thread([this, path, folder, name, limits] {
        TInstallReport report = InstallArchive(path, folder, name, limits);
        // Queued: handled on the window's thread; the destructor joins this thread first, so
        // `this` is alive here.
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)] { OnInstalled(report); },
            Qt::QueuedConnection);
    });
}

void TDownloadRun::OnInstalled(const TInstallReport& report) {
    // The worker posts its report as its last act, so this join hardly waits. current_ still names
    // the entry being installed, because only EndEntry lets the next one start.
    if (installer_.joinable()) installer_.join();
    TDownloadEntry& entry = (*entries_)[size_t(current_)];
    if (report.Ok()) {
        entry.installed = true;
        if (firstInstalled_.empty()) {
            std::string folder = setup_.jigsawFolder;
            // A separator is added only where one is lacking: "/jigs" and "cat.qrl" give
            // "/jigs/cat.qrl", and so does "/jigs/".
            if (!folder.empty() && folder.back() != '/') folder += '/';
            firstInstalled_ = folder + report.installed;
        }
        return EndEntry(true, {}, false);
    }
    const std::string reason = ui_.LookUp(report.Reason());
    if (plan_.showErrors && !closing_) ui_.PlainMessage(entry.name + ": " + reason);
    EndEntry(false, QString::fromStdString(reason), true);
}

// The common end of an entry that was started, whatever its outcome. `counted` is false for an
// abort, so stopping a batch does not add the interrupted jigsaw to its failures.
void TDownloadRun::EndEntry(bool ok, const QString& reason, bool counted) {
    archive_.reset(); // the archive in transit is always removed
    if (!ok && counted) {
        ++failures_;
        failed_.push_back({(*entries_)[size_t(current_)].name, reason.toStdString()});
    }
    emit progress(0, -1);
    emit entryDone(current_, ok, reason);
    emit status("");
    // The last entry finishes without a pause: with 3 indices next_ is 3 by now. Otherwise
    // NextEntry repeats these tests after the pause, as Stop or Close may come meanwhile.
    if (next_ >= plan_.indices.size() || closing_ || stop_ || !transferOk_) return Finish();
    QTimer::singleShot(setup_.pauseMs, this, &TDownloadRun::NextEntry);
}

void TDownloadRun::Finish() {
    // A run can reach its end by more than one path; the second call does nothing. busy_ is
    // cleared before the signal so that a slot may call Start again.
    if (!busy_) return;
    busy_ = false;
    emit finished(failures_);
}

} // namespace quorl
