/*
 * Shows the download dialog: a grid of thumbnails, a preview, a mode box and a progress bar. Open
 * sets the texts, hands the settings to run_, rebuilds the list if the thumbnail folder has
 * changed and runs the dialog modally. StartRun plans a batch and gives entries_ to run_, whose
 * signals then drive the selection, title, progress and installed marks. The run keeps a pointer
 * to entries_, so SetBusy locks the list and mode until finished arrives. The Close button, Escape
 * and the window's own closing all go through RequestClose, which ends the run first.
 */
#include "download/qt/download_quorl.h"

#include "download/catalogue.h"
#include "game/jigsaw_writer.h"
#include "lang/qt/plain_text.h"
#include "lang/text_format.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSslSocket>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <filesystem>

namespace quorl {

namespace {

constexpr int kCellW = LIST_THUMB_W, kCellH = LIST_THUMB_H;
constexpr int kSpacingW = 196, kSpacingH = 151;
// Each list item stores its entry's index in entries_ under this role; the delegate looks up
// everything it paints through it.
constexpr int kIndexRole = Qt::UserRole + 1;

// Cell 0: white with a one-pixel black frame.
QImage EmptyCell() {
    QImage cell(kCellW, kCellH, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter p(&cell);
    p.setPen(Qt::black);
    // A one-pixel pen draws on the right and bottom edges beyond the given size, so one is taken
    // off to keep the frame inside the image.
    p.drawRect(0, 0, kCellW - 1, kCellH - 1);
    return cell;
}

// A thumbnail at its own size when it fits, else scaled to the cell's height (or, when still
// too wide, to its width), keeping its proportions.
QImage ThumbCell(const QImage& thumb) {
    if (thumb.width() <= kCellW && thumb.height() <= kCellH) return thumb;
    // If the cell were 160 by 120, a 400 by 200 picture would become 240 by 120 here and, still
    // too wide, 160 by 80 in the next step. The second scaling starts from the original, so the
    // picture is smoothed only once.
    QImage scaled = thumb.scaledToHeight(kCellH, Qt::SmoothTransformation);
    if (scaled.width() > kCellW) scaled = thumb.scaledToWidth(kCellW, Qt::SmoothTransformation);
    return scaled;
}

// A thumbnail file, refused from its header when it declares more pixels than any thumbnail
// needs: the thumbnail folder can be set to any folder.
QImage ReadThumb(const QString& path) {
    // The limit is 16777216 pixels, and a picture of exactly that many is still read. The product
    // is made in 64 bits because a header may declare sides whose product overflows an int.
    constexpr qint64 kMaxThumbPixels = qint64{4096} * 4096;
    QImageReader reader(path);
    // size() asks the format's header without decoding the picture. A file whose format gives no
    // size is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxThumbPixels) return {};
    return reader.read();
}

// Until the drawn mark arrives from the artwork: a green tick on a white disc.
QImage DrawnTick() {
    QImage tick(24, 24, QImage::Format_ARGB32_Premultiplied);
    tick.fill(Qt::transparent);
    QPainter p(&tick);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1, 1, 22, 22));
    QPainterPath path;
    path.moveTo(6, 12.5);
    path.lineTo(10, 17);
    path.lineTo(18, 7);
    p.setPen(QPen(QColor(0, 150, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return tick;
}

// Paints an entry straight from the dialog's entries, cells and tick mark, not from item data. A
// change such as a new `installed` flag therefore needs only a repaint of the viewport, and the
// list must be rebuilt together with entries_. The dialog is held by reference and has to be alive
// whenever the list paints.
class EntryDelegate : public QStyledItemDelegate {
public:
    explicit EntryDelegate(const TF_Download& dialog) : QStyledItemDelegate(nullptr), d_(dialog) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Four pixels narrower than the grid step, which leaves a gap between neighbours; the
        // height leaves room for one caption line in the application's font.
        return {kSpacingW - 4, kCellH + 10 + QFontMetrics(QApplication::font()).height()};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int i = index.data(kIndexRole).toInt();
        // An index that no longer matches an entry is left unpainted instead of reading past the
        // list.
        if (i < 0 || i >= int(d_.Entries().size())) return;
        const TDownloadEntry& e = d_.Entries()[size_t(i)];
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(r, option.palette.base());
        if (selected) {
            p->setPen(QPen(QColor(0, 128, 255), 2));
            p->drawRect(QRectF(r).adjusted(3, 3, -3, -3));
        }
        const QImage& cell = d_.Cell(e.cell);
        const int textH = option.fontMetrics.height();
        // Picture, gap and caption are centred as one block: in a height of 170, a picture of 120
        // and a caption of 15 make 140, so the block starts 15 below the top.
        const int top = r.top() + (r.height() - (cell.height() + 5 + textH)) / 2;
        const QPoint at(r.left() + (r.width() - cell.width()) / 2, top);
        p->drawImage(at, cell);
        // The mark goes over the picture's top left corner, at the same point as the picture
        // itself, so it follows smaller thumbnails inwards.
        if (e.installed) p->drawImage(at, d_.Tick());
        // A name that is too long ends in an ellipsis, and the caption keeps 6 pixels free on
        // either side.
        const QString caption = option.fontMetrics.elidedText(QString::fromStdString(e.name),
                                                              Qt::ElideRight, r.width() - 12);
        const QRect textRect(r.left() + 6, at.y() + cell.height() + 6, r.width() - 12, textH);
        p->setPen(option.palette.color(QPalette::Text));
        p->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
        p->restore();
    }

private:
    const TF_Download& d_;
};

} // namespace

TF_Download::TF_Download(IPlayerUi& ui, TDownloadOptions& options, Lookup lookup, QWidget* parent)
    : QDialog(parent), ui_(ui), options_(options), lookup_(std::move(lookup)), tick_(DrawnTick()),
      run_(ui, options) {
    setModal(true);
    list_ = new QListWidget(this);
    list_->setObjectName("LV_Downs");
    list_->setViewMode(QListView::IconMode);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    // Tall enough for a full cell and its caption line, which 151 pixels are not.
    list_->setGridSize({kSpacingW, std::max(kSpacingH, kCellH + 14 + fontMetrics().height())});
    list_->setMinimumWidth(200);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new EntryDelegate(*this));
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    list_->itemDelegate()->setParent(list_);

    previewBox_ = new QGroupBox(this);
    previewBox_->setObjectName("GB_DownThumb");
    preview_ = new QLabel(previewBox_);
    preview_->setObjectName("I_DownThumb");
    preview_->setFixedSize(256, 192);
    preview_->setAlignment(Qt::AlignCenter);
    auto* previewLayout = new QVBoxLayout(previewBox_);
    previewLayout->addWidget(preview_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("PB_DownProgress");
    progress_->setRange(0, 1000); // per mille: sizes are 64-bit, the bar's values are not
    progress_->setTextVisible(false);
    modeLabel_ = new QLabel(this);
    modeLabel_->setTextFormat(Qt::PlainText);
    modeLabel_->setObjectName("L_DownMode");
    mode_ = new QComboBox(this);
    mode_->setObjectName("CB_DownMode");
    modeLabel_->setBuddy(mode_);
    download_ = new QPushButton(this);
    download_->setObjectName("B_Download");
    stop_ = new QPushButton(this);
    stop_->setObjectName("B_Stop");
    ok_ = new QPushButton(this);
    ok_->setObjectName("B_Ok");
    help_ = new QPushButton(this);
    help_->setObjectName("B_Help");
    // With auto-default off for these three, ok_ is the only push button that Enter can trigger
    // from elsewhere in the dialog, so Enter does not start or stop a download.
    download_->setAutoDefault(false);
    stop_->setAutoDefault(false);
    help_->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(previewBox_);
    side->addWidget(modeLabel_);
    side->addWidget(mode_);
    side->addStretch();
    side->addWidget(download_);
    side->addWidget(stop_);
    side->addWidget(ok_);
    side->addWidget(help_);
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(side);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(progress_);
    resize(720, 480);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
    connect(download_, &QPushButton::clicked, this, &TF_Download::StartRun);
    connect(stop_, &QPushButton::clicked, this, [this] { run_.Stop(); });
    connect(ok_, &QPushButton::clicked, this, [this] { RequestClose(QDialog::Accepted); });
    connect(help_, &QPushButton::clicked, this, [this] { emit helpRequested("download.htm"); });
    connect(&run_, &TDownloadRun::status, this, &TF_Download::SetStatus);
    // 512 of 2048 bytes gives 250 per mille. The value is capped at 1000, and a total of -1 (not
    // announced) or 0 leaves the bar empty, which also avoids a division by zero.
    connect(&run_, &TDownloadRun::progress, this, [this](qint64 received, qint64 total) {
        if (total > 0)
            progress_->setValue(int(std::min<qint64>(1000, received * 1000 / total)));
        else
            progress_->setValue(0);
    });
    // The run's index serves as the row, because BuildList adds one item per entry in the same
    // order. ShowSelection is called directly as well, since currentRowChanged stays silent when
    // the row was already current.
    connect(&run_, &TDownloadRun::entryStarted, this, [this](int i) {
        list_->setCurrentRow(i);
        list_->scrollToItem(list_->item(i));
        ShowSelection();
    });
    // The run has set `installed` in entries_ without the list knowing, so a repaint is asked for
    // to show the mark.
    connect(&run_, &TDownloadRun::entryDone, this, [this] { list_->viewport()->update(); });
    connect(&run_, &TDownloadRun::finished, this, [this] {
        SetBusy(false);
        list_->viewport()->update();
        // When the dialog closes during a transfer, this runs from inside RequestClose; closing_
        // is already set there and keeps the summary away. A run in Selected mode gets no summary
        // either.
        if (!closing_ && mode_->currentIndex() != int(TDownloadMode::Selected))
            TellFailures(run_.Failed());
    });
}

TF_Download::~TF_Download() = default;

// On failure the current mark stays in place, so the drawn tick serves when the sheet is missing
// or too small.
bool TF_Download::LoadTickMark(const QString& sheetPath) {
    const QImage sheet = QImage(sheetPath).convertToFormat(QImage::Format_RGB32);
    // The picture takes columns 0 to 23 and the mask 25 to 48, with one column between them, hence
    // 49 columns and 24 rows. An unreadable file gives a null image of width 0 and fails here too.
    if (sheet.width() < 49 || sheet.height() < 24) return false;
    // Painted over the cell with alpha, OR of the picture and AND of the mask come out alike:
    // black mask pixels show the picture, white ones the cell.
    QImage tick(24, 24, QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const QRgb mark = sheet.pixel(x, y);
            const int alpha = 255 - qGray(sheet.pixel(25 + x, y));
            tick.setPixel(x, y, qRgba(qRed(mark), qGreen(mark), qBlue(mark), alpha));
        }
    tick_ = tick;
    return true;
}

QString TF_Download::Text(const char* group, const char* key) const {
    const TUiText t{group, key, {}};
    // Without a lookup function the key itself is shown, so the dialog still works, with bare keys
    // for texts.
    return lookup_ ? lookup_(t) : QString::fromLatin1(key);
}

// The looked-up text used as a format: its placeholder takes `arg`.
QString TF_Download::TextWith(const char* key, const std::string& arg) const {
    const std::string args[] = {arg};
    return QString::fromStdString(
        FormatText(Text("Download", key).toStdString(), std::span<const std::string>(args)));
}

// Rebuilds items, entries and pictures together, since items refer to entries by index and entries
// refer to cells_ by `cell`. A list file that cannot be opened counts as empty text.
void TF_Download::BuildList() {
    list_->clear();
    entries_.clear();
    // Slot 0 is the empty frame, used by entries that have no thumbnail.
    cells_.assign(1, EmptyCell());
    QFile file(QString::fromStdString(folders_.thumbFolder + "/jiglist.txt"));
    // Read at most a few pages: the list is ours, but a damaged file must not eat memory.
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
    const TJigList jigList = ParseJigList(std::string_view(text.constData(), size_t(text.size())));
    entries_ = BuildDownloadList(jigList, folders_.thumbFolder, folders_.jigsawFolder,
                                 folders_.shippedJigsaws);
    // The refused names get no row in the list, but they are kept so that TellFailures can report
    // them after a batch.
    refused_ = jigList.refused;
    // One slot per line of the list file plus the empty frame: 3 lines make 4 slots, numbered 0 to
    // 3. The resize keeps slot 0 as it is.
    cells_.resize(size_t(jigList.lines) + 1);
    for (size_t i = 0; i < entries_.size(); ++i) {
        TDownloadEntry& e = entries_[i];
        if (e.cell > 0) {
            const QImage thumb =
                ReadThumb(QString::fromStdString(folders_.thumbFolder + "/" + e.name + ".jpg"));
            // An unreadable or oversized thumbnail sends its entry back to slot 0, so the delegate
            // draws the frame instead of a null image.
            if (thumb.isNull())
                e.cell = 0;
            else
                cells_[size_t(e.cell)] = ThumbCell(thumb);
        }
        auto* item = new QListWidgetItem(list_);
        item->setData(kIndexRole, int(i));
        item->setToolTip(PlainToolTip(QString::fromStdString(e.name))); // a catalogue's name
    }
    builtThumbFolder_ = folders_.thumbFolder;
}

// Prepares the dialog for one showing and returns the result of exec(). The same object can be
// opened again: texts, folders and run settings are set anew each time, while window size, mode
// and an unchanged list carry over.
int TF_Download::Open(const TDownloadFolders& folders) {
    folders_ = folders;
    setWindowTitle(Text("Download", "FormCaption"));
    modeLabel_->setText(Text("Download", "L_DownMode"));
    download_->setText(Text("Download", "B_Download"));
    stop_->setText(Text("Download", "B_Stop"));
    ok_->setText(Text("All", "B_Close"));
    help_->setText(Text("All", "B_Help"));
    // Refilling the combo box with the current texts loses its index, so the index is saved first.
    // On an empty box it is -1, and New is chosen.
    const int keepMode = mode_->currentIndex();
    mode_->clear();
    for (const char* key : {"DownMode0", "DownMode1", "DownMode2"})
        mode_->addItem(Text("Download", key));
    mode_->setCurrentIndex(keepMode >= 0 ? keepMode : int(TDownloadMode::New));
    if (!opened_) {
        opened_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Only the first opening sizes the window, to at least four fifths of the free screen:
            // 1920 by 1080 gives 1536 by 864. Later ones keep what the player has set.
            resize(std::max(width(), area.width() * 4 / 5),
                   std::max(height(), area.height() * 4 / 5));
            move(area.center() - rect().center());
        }
        mode_->setCurrentIndex(int(TDownloadMode::New));
    }
    // This must be cleared before ShowSelection below, which does nothing while the dialog counts
    // as closing. NewOpening clears the run's own flag and makes it fetch the catalogue again.
    closing_ = false;
    run_.NewOpening();
    // A fresh setup leaves the pause and the install limits at their defaults; only the folders
    // and the transfer settings come from here.
    TRunSetup setup;
    setup.jigsawFolder = folders_.jigsawFolder;
    setup.tempFolder = folders_.tempFolder;
    setup.transfer = transfer_;
    setup.transfer.secureMethod = ValidSecureMethod(options_.secureMethod);
    run_.SetUp(setup);
    SetBusy(false);
    download_->setEnabled(false);
    previewBox_->hide();
    // The thumbnails are read again only when the folder differs, ignoring case; otherwise the
    // list from the last opening is kept.
    if (builtThumbFolder_.empty() || QString::fromStdString(builtThumbFolder_).toLower() !=
                                         QString::fromStdString(folders_.thumbFolder).toLower())
        BuildList();
    // Needed even when the list was kept, since jigsaws may have been added or deleted since the
    // last opening.
    RefreshInstalled(entries_, folders_.jigsawFolder);
    if (!entries_.empty()) {
        if (list_->currentRow() < 0) list_->setCurrentRow(0);
        // The preview was hidden above, and an unchanged row emits no signal, so it is brought
        // back explicitly.
        ShowSelection();
    }
    list_->setFocus();
    if (options_.secure && !QSslSocket::supportsSsl())
        ui_.MessageBox({"Download", "MS_TcpNotInstalled", {}}, TMsgIcon::Warning, TMsgButtons::Ok);
    return exec();
}

void TF_Download::ShowSelection() {
    if (closing_) return;
    // Hiding the box first means that an entry without a readable thumbnail shows no preview, not
    // the previous entry's.
    previewBox_->hide();
    previewBox_->setTitle({});
    const int row = list_->currentRow();
    if (row < 0 || row >= int(entries_.size())) return;
    const QString name = QString::fromStdString(entries_[size_t(row)].name);
    // The file is read again because cells_ may hold only a reduced copy.
    const QImage thumb =
        ReadThumb(QString::fromStdString(folders_.thumbFolder) + "/" + name + ".jpg");
    if (!thumb.isNull()) {
        preview_->setPixmap(QPixmap::fromImage(thumb)); // unscaled, centred
        previewBox_->setTitle(name);
        previewBox_->show();
    }
    // The run moves the selection itself and thereby comes through here, so Download is enabled
    // only when no run is busy.
    if (!run_.Busy()) download_->setEnabled(true);
    setWindowTitle(Text("Download", "FormCaption"));
}

// Switches the controls between idle and running. Locking the list keeps the player from moving
// the selection while the run sets it; Download also needs a selected row.
void TF_Download::SetBusy(bool busy) {
    download_->setEnabled(!busy && list_->currentRow() >= 0);
    mode_->setEnabled(!busy);
    list_->setEnabled(!busy);
    stop_->setEnabled(busy);
    progress_->setVisible(busy);
    progress_->setValue(0);
}

void TF_Download::SetStatus(const QString& key) {
    const QString title = Text("Download", "FormCaption");
    // The key is looked up and set behind the caption; the empty key that ends a step restores the
    // caption alone.
    setWindowTitle(key.isEmpty() ? title
                                 : title + " - " + Text("Download", key.toLatin1().constData()));
}

void TF_Download::StartRun() {
    if (run_.Busy() || closing_) return;
    // The clamp keeps the cast within the three modes, so an empty combo box with index -1 counts
    // as 0.
    const auto mode = TDownloadMode(std::clamp(mode_->currentIndex(), 0, 2));
    const TRunPlan plan = PlanRun(mode, entries_, list_->currentRow());
    // Nothing to fetch, but the list's refused names are this batch's failures all the same.
    if (!plan.warningKey.empty() && mode != TDownloadMode::Selected && !refused_.empty())
        return TellFailures({});
    if (!plan.warningKey.empty()) {
        ui_.MessageBox({"Download", plan.warningKey, {}}, TMsgIcon::Warning, TMsgButtons::Ok);
        return;
    }
    // The question names the first planned entry, so a plan that sets askOverwrite has to hold at
    // least one index.
    if (plan.askOverwrite &&
        ui_.MessageBox(
            {"Load/Save Form", "Q_OverwriteFile", {entries_[size_t(plan.indices[0])].name}},
            TMsgIcon::Question, TMsgButtons::OkCancel) != TMsgAnswer::Ok)
        return;
    // The controls are locked before Start, because the run can emit its first status signal
    // before Start returns.
    SetBusy(true);
    run_.Start(entries_, plan);
}

// Reports the run's failures followed by the names refused while reading the list, which count as
// failed in every summary. With neither, nothing is shown.
void TF_Download::TellFailures(std::span<const TFailedEntry> runFailed) {
    std::vector<TFailedEntry> failed(runFailed.begin(), runFailed.end());
    const std::string refusedWhy = Text("Download", "MS_NameRefused").toStdString();
    for (const TJigListLine& line : refused_)
        failed.push_back({line.name, refusedWhy});
    if (failed.empty()) return;
    std::string text = TextWith("MS_SomeFailed", std::to_string(failed.size())).toStdString();
    constexpr size_t kNamed = 12; // the box stays within the screen
    for (size_t i = 0; i < failed.size() && i < kNamed; ++i)
        text += "\n" + failed[i].name + ": " + failed[i].reason;
    // With 15 failures, 12 are named and the last line speaks of the 3 that remain.
    if (failed.size() > kNamed)
        text +=
            "\n" + TextWith("MS_MoreFailed", std::to_string(failed.size() - kNamed)).toStdString();
    ui_.PlainMessage(text);
}

void TF_Download::DeleteCatalogueFiles() const {
    std::error_code ec;
    // Without a data folder the names would be relative and could match files in the working
    // directory, so nothing is removed. Errors go into `ec` and are ignored, as a missing file is
    // normal.
    for (const char* name : {"_thumb.jpg", "_jigsaws.txt"})
        if (!folders_.dataFolder.empty())
            std::filesystem::remove(std::filesystem::path(folders_.dataFolder) / name, ec);
}

// Closing ends the transfer at once: nothing waits for a server.
void TF_Download::RequestClose(int result) {
    if (closing_) return;
    // Set before run_.Close(), whose abort can bring the run's finished signal straight back into
    // this dialog. It also makes a second request, such as a close event after the button, do
    // nothing.
    closing_ = true;
    run_.Close();
    DeleteCatalogueFiles();
    done(result);
}

// QDialog calls this for Escape. Going through RequestClose ends the transfer, which the inherited
// version would leave running.
void TF_Download::reject() {
    RequestClose(QDialog::Rejected);
}

void TF_Download::closeEvent(QCloseEvent* event) {
    RequestClose(QDialog::Rejected);
    event->accept();
}

void TF_Download::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested("download.htm");
        return;
    }
    // Other keys must still reach QDialog, which handles Escape and Enter.
    QDialog::keyPressEvent(event);
}

} // namespace quorl
