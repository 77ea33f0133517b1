/*
 * Runs the modal dialog that opens a jigsaw or saved game, or picks the name to save under. Run
 * sets the mode, fills the lists and blocks in exec; a selection goes through ItemChosen to
 * PreviewFile, which loads pending_ and lets page_ decide about OK, and Accept leaves the outcome
 * in chosen_ and request_. Thumbnails travel apart from that: PostThumbJobs hands files to the
 * worker, and FillLists and a timer move finished ones into thumbs_. The models refer to those
 * pictures by index, and index 0 is the placeholder, so entries are added or replaced but not
 * removed.
 */
#include "browser/qt/dir_view.h"

#include "browser/dialog_place.h"
#include "browser/qt/dir_view_parts.h"
#include "game/jigsaw_writer.h"
#include "game/shape_styles.h"
#include "lang/qt/captions.h"
#include "lang/qt/plain_text.h"
#include "raster/image_io.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace quorl {

QImage ToQImage(const TMyBitmap& b) {
    // An empty bitmap becomes a null QImage, which callers can test with isNull.
    if (b.Width() <= 0 || b.Height() <= 0 || b.bits() == nullptr) return {};
    QImage img(b.Width(), b.Height(), QImage::Format_RGB888);
    for (int32_t y = 0; y < b.Height(); ++y) {
        const uint8_t* s = b.RowPtr(y);
        uchar* d = img.scanLine(y);
        // Bytes 0 and 2 change places because RGB888 stores red first. The source steps by its own
        // pixel size, so a fourth byte is skipped, while the target moves by three. Rows are
        // fetched through scanLine because QImage pads them: 181 pixels are 543 bytes but take
        // 544.
        for (int32_t x = 0; x < b.Width(); ++x, s += b.bytesPerPixel(), d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return img;
}

namespace {

constexpr int CELL_W = 196;
constexpr int CELL_H = 151;

// The cell is 196 x 151 for a small caption font; a larger font makes it taller rather than
// cutting the caption off below the thumbnail.
int CellHeight(const QFontMetrics& fm) {
    return std::max(CELL_H, THUMB_H + 6 + fm.height() + 4);
}
const QColor SEL_COLOR(0, 128, 255);

QImage Placeholder() {
    QImage out(THUMB_W, THUMB_H, QImage::Format_RGB888);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setPen(QColor(0, 0, 128));
    // A one-pixel pen draws one pixel past the given width and height, so the frame covers columns
    // 2 to 178 and rows 2 to 133.
    p.drawRect(2, 2, 176, 131);
    return out;
}

} // namespace

namespace {

// Draws a cell: two selection frames, the thumbnail, the caption below it, elided.
class TThumbDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the vector, not a copy: pictures adopted later are found by index
    // without telling the delegate. The vector must therefore exist for as long as cells are
    // painted.
    explicit TThumbDelegate(const std::vector<QImage>& thumbs, QObject* parent)
        : QStyledItemDelegate(parent), thumbs_(thumbs) {}
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex&) const override {
        return {CELL_W, CellHeight(opt.fontMetrics)};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opt,
               const QModelIndex& idx) const override {
        const QRect r = opt.rect;
        if (opt.state & QStyle::State_Selected) {
            p->setPen(SEL_COLOR);
            // drawRect reaches one pixel past its size, hence the -1: in a cell 196 wide the outer
            // frame fills columns 0 and 195, the inner one columns 1 and 194. Without it the right
            // and bottom edges would fall into the next cell.
            p->drawRect(r.adjusted(0, 0, -1, -1));
            p->drawRect(r.adjusted(1, 1, -2, -2));
        }
        const int textH = opt.fontMetrics.height();
        // Thumbnail and caption are centred as one block, so height added for a larger font is
        // shared above and below.
        const int top = r.top() + (r.height() - (THUMB_H + 5 + textH)) / 2;
        const auto n = static_cast<size_t>(std::max(0, idx.data(Qt::UserRole).toInt()));
        // A negative or too large image number falls back to picture 0, the placeholder, instead
        // of reading outside the vector.
        const QImage& img = thumbs_[n < thumbs_.size() ? n : 0];
        p->drawImage(r.left() + (r.width() - THUMB_W) / 2, top, img);
        const QString text =
            opt.fontMetrics.elidedText(idx.data().toString(), Qt::ElideRight, r.width() - 12);
        p->setPen(opt.palette.color(QPalette::Text));
        p->drawText(QRect(r.left() + 6, top + THUMB_H + 6, r.width() - 12, textH),
                    Qt::AlignHCenter | Qt::AlignTop, text);
    }

private:
    const std::vector<QImage>& thumbs_;
};

// A list that takes dropped picture files.
class TDropList : public QListView {
public:
    // Empty for a list that takes no files; the three handlers below then leave the event to
    // QListView. BuildUi sets it for the jigsaw list alone.
    std::function<void(const QString&)> dropped;
    using QListView::QListView;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (dropped && e->mimeData()->hasUrls())
            e->acceptProposedAction();
        else
            QListView::dragEnterEvent(e);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (dropped && e->mimeData()->hasUrls())
            e->acceptProposedAction();
        else
            QListView::dragMoveEvent(e);
    }
    void dropEvent(QDropEvent* e) override {
        if (!dropped || !e->mimeData()->hasUrls()) return QListView::dropEvent(e);
        // Several files dropped together are handled one call after another; URLs that are not
        // local files are passed over.
        for (const QUrl& u : e->mimeData()->urls())
            if (u.isLocalFile()) dropped(u.toLocalFile());
        e->acceptProposedAction();
    }
};

QListView* MakeList(QWidget* parent, const std::vector<QImage>& thumbs) {
    auto* lv = new TDropList(parent);
    lv->setViewMode(QListView::IconMode);
    lv->setResizeMode(QListView::Adjust);
    lv->setMovement(QListView::Static);
    // Lets the view measure one cell for the whole list. It holds because CellHeight depends on
    // the font and not on the item.
    lv->setUniformItemSizes(true);
    lv->setGridSize({CELL_W, CellHeight(lv->fontMetrics())});
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setItemDelegate(new TThumbDelegate(thumbs, lv));
    lv->setContextMenuPolicy(Qt::CustomContextMenu);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return lv;
}

} // namespace

TF_DirView::TF_DirView(TDirViewContext ctx, QWidget* parent)
    : QDialog(parent), g_(ctx.g), fn_(ctx.fn), texts_(ctx.texts), ctx_(std::move(ctx)),
      page_(pending_, remembered_) {
    // Has to be the first entry: 0 stands for "no thumbnail yet" in the models, in index_ and in
    // the delegate's fallback.
    thumbs_.push_back(Placeholder());
    saveIconBmp_ = LoadArtBitmap(fn_, "save_icon.bmp");
    saveIcon_ = ToQImage(saveIconBmp_);
    TThumbSources sources{fn_.sThumbDir, fn_.sTempPicFile + ".thumb", {}, {}};
    // Wrapped only when the context has a reader, so that sources.readSaved otherwise stays empty.
    // The lambda holds its own copy of the function and does not reach back into the dialog; the
    // null says that no header is wanted.
    if (ctx_.readSaved)
        sources.readSaved = [read = ctx_.readSaved](const std::string& path, TMyBitmap& thumb) {
            return read(path, thumb, nullptr);
        };
    sources.saveIcon.CopyFromBitmap(saveIconBmp_);
    // Two decoders keep 500 thumbnails within a few seconds; the window's thread stays free.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 2);
    worker_ = std::make_unique<TThumbWorker>(std::move(sources), threads);
    shapeMasks_ = LoadArt(fn_, "shape_masks.bmp");
    shapeBkg_ = LoadArt(fn_, "shape_bkg.bmp");
    // Both models must exist before BuildUi, which attaches them to the lists and connects to the
    // selection models that result.
    models_[0] = std::make_unique<TFileListModel>();
    models_[1] = std::make_unique<TFileListModel>();
    BuildUi();
    timer_ = new QTimer(this);
    // Single shot, so ticks cannot pile up: ThumbTick starts the timer again itself while the
    // worker still has something to do.
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &TF_DirView::ThumbTick);
}

TF_DirView::~TF_DirView() {
    timer_->stop();
    worker_->Cancel();
}

QString TF_DirView::Tx(const char* key) const {
    return QString::fromStdString(texts_.LookupLines(LG_LOAD_SAVE_FORM, key));
}

TFileListModel* TF_DirView::Model(int list) const {
    return models_[list].get();
}

int TF_DirView::SelectedRow(int list) const {
    const QListView* lv = list == 0 ? lvJigs_ : lvGames_;
    // The lists allow a single selection, so the first index is the whole answer; -1 tells callers
    // that nothing is selected.
    const QModelIndexList sel = lv->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void TF_DirView::BuildUi() {
    setObjectName("TF_DirView");
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setMinimumSize(734, 584);
    top->addWidget(tabs_, 1);

    for (int list = 0; list < 2; ++list) {
        auto* tab = new QWidget;
        auto* lay = new QVBoxLayout(tab);
        lay->setContentsMargins(0, 0, 0, 0); // the lists fill their tabs
        QListView* lv = MakeList(tab, thumbs_);
        lv->setModel(Model(list));
        lay->addWidget(lv);
        (list == 0 ? lvJigs_ : lvGames_) = lv;
        (list == 0 ? tsJigs_ : tsGames_) = tab;
        // Arrow keys are reported by currentChanged. A click on the row that is already current is
        // not, yet it matters after a choice in the other list cleared this one's selection, so
        // clicked is connected too.
        connect(lv, &QListView::clicked, this, [this, list] { ItemChosen(list, false); });
        connect(lv, &QListView::doubleClicked, this, [this, list] { ItemChosen(list, true); });
        connect(lv->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, list] { ItemChosen(list, false); });
        connect(lv, &QListView::customContextMenuRequested, this,
                [this, list, lv](const QPoint& at) {
                    ShowMenu(list, lv->viewport()->mapToGlobal(at));
                });
        lv->installEventFilter(this);
    }
    static_cast<TDropList*>(lvJigs_)->dropped = [this](const QString& file) {
        QString title;
        if (!AskTitle(file, title)) return;
        // The path is turned into file system bytes with encodeName, while the title is text and
        // goes on as UTF-8 without outer blanks.
        const TResult made = MakeJigsawFromPicture(QFile::encodeName(file).toStdString(),
                                                   title.trimmed().toStdString(), {});
        if (!made)
            PlainMessageBox(this, QMessageBox::Warning, windowTitle(),
                            QString::fromStdString(made.message));
    };
    // Drag events arrive at the viewport, so it has to accept drops as well as the view. DropOnly
    // keeps the list's own items from being dragged, and there is no drop indicator because the
    // position of a drop has no meaning here.
    lvJigs_->setAcceptDrops(true);
    lvJigs_->viewport()->setAcceptDrops(true);
    lvJigs_->setDropIndicatorShown(false);
    lvJigs_->setDragDropMode(QAbstractItemView::DropOnly);

    tsLevel_ = new QWidget;
    BuildLevelPage(tsLevel_);
    tabs_->addTab(tsJigs_, Tx("TS_Jigs"));
    tabs_->addTab(tsGames_, Tx("TS_Games"));
    tabs_->addTab(tsLevel_, Tx("TS_Level"));
    // Connected after the three tabs are in: adding the first one already changes the current tab,
    // and TabChanged writes to bOk_, which is created further down.
    connect(tabs_, &QTabWidget::currentChanged, this, &TF_DirView::TabChanged);

    pFileName_ = new QWidget(this);
    auto* fl = new QHBoxLayout(pFileName_);
    fl->setContentsMargins(0, 0, 0, 0);
    lFileNameCap_ = new QLabel(pFileName_);
    lFileNameCap_->setTextFormat(Qt::PlainText);
    lFileNameCap_->setText(Tx("L_FileNameCap"));
    eFileName_ = new QLineEdit(pFileName_);
    fl->addWidget(lFileNameCap_);
    fl->addWidget(eFileName_, 1);
    top->addWidget(pFileName_);
    // Enter in the name goes to the default button, OK: connecting returnPressed as well
    // would run OK twice (and ask the overwrite question twice).

    auto* bar = new QHBoxLayout;
    bExtra_ = new QPushButton(Tx("B_Extra"), this); // two lines, as after a language switch
    bNew_ = new QPushButton(Tx("B_NewJigsaw"), this);
    bNew_->setObjectName("B_NewJigsaw");
    pSeed_ = new QWidget(this);
    auto* sl = new QHBoxLayout(pSeed_);
    sl->setContentsMargins(0, 0, 0, 0);
    lSeed_ = new QLabel(pSeed_);
    lSeed_->setTextFormat(Qt::PlainText);
    lSeed_->setText(Tx("L_Seed"));
    eSeed_ = new QLineEdit(pSeed_);
    eSeed_->setObjectName("E_Seed");
    sl->addWidget(lSeed_);
    sl->addWidget(eSeed_);
    pSeed_->hide();
    bOk_ = new QPushButton(Tx("B_Open"), this);
    bCancel_ = new QPushButton(QString::fromStdString(texts_.Lookup(LG_ALL, "B_Cancel")), this);
    bHelp_ = new QPushButton(QString::fromStdString(texts_.Lookup(LG_ALL, "B_Help")), this);
    bHelp_->setObjectName("B_Help");
    bOk_->setDefault(true);
    bar->addWidget(bExtra_);
    bar->addWidget(bNew_);
    bar->addWidget(pSeed_);
    bar->addStretch(1);
    bar->addWidget(bOk_);
    bar->addWidget(bCancel_);
    bar->addWidget(bHelp_);
    top->addLayout(bar);
    connect(bOk_, &QPushButton::clicked, this, &TF_DirView::Accept);
    connect(bCancel_, &QPushButton::clicked, this, &TF_DirView::reject);
    connect(bExtra_, &QPushButton::clicked, this, &TF_DirView::Extra);
    connect(bNew_, &QPushButton::clicked, this, &TF_DirView::NewJigsaw);
    connect(bHelp_, &QPushButton::clicked, this, [this] {
        if (onHelp) onHelp(HelpPage());
    });

    pmJigs_ = new QMenu(this);
    pmGames_ = new QMenu(this);
}

void TF_DirView::RegisterCaptions(TCaptionRegistry& registry) {
    TCaptionTable t(LG_LOAD_SAVE_FORM);
    t.Add("TS_Jigs", tsJigs_).Add("TS_Games", tsGames_).Add("TS_Level", tsLevel_);
    t.Add("L_FileNameCap", lFileNameCap_).AddWithLineBreaks("B_Extra", bExtra_);
    t.Add("B_NewJigsaw", bNew_).Add("L_Seed", lSeed_).Add("L_Comment", lComment_);
    t.Add(LG_ALL, "B_Cancel", bCancel_);
    t.Add(LG_ALL, "B_Help", bHelp_);
    for (int s = 0; s < SHAPE_STYLE_COUNT; ++s)
        t.AddToolTip(ShapeStyleOf(s).textKey, shapes_[s]);
    t.AddToolTip("Borders0", borders_[0]).AddToolTip("Borders1", borders_[1]);
    t.AddToolTip("Mix_Random", mixes_[0]).AddToolTip("Mix_Spreadout", mixes_[1]);
    // The window title and the OK button depend on the mode and the tab, so no fixed key fits
    // them. OK is therefore missing from the table above, and this entry has TabChanged set its
    // caption again after a language switch.
    t.AddCustom(LG_LOAD_SAVE_FORM, "Cap_Load", [this](const QString&) {
        setWindowTitle(Tx(mode_ == MODE_SAVE ? "Cap_Save" : "Cap_Load"));
        TabChanged();
        FitLevelCaptions();
        ShowLevelChoices();
    });
    registry.Register(this, std::move(t));
}

// Prepares one showing, then blocks in exec until Accept or reject ends it. The mode is stored
// first because FillLists, ItemChosen and TabChanged branch on it. The result is the chosen path,
// or an empty string when the dialog was cancelled.
std::string TF_DirView::Run(TMode mode, const std::string& preselect, bool levelPage) {
    mode_ = mode;
    chosen_.clear();
    request_.reset();
    std::error_code ec;
    std::string pre = preselect;
    // A file that has gone since counts as no preselection, and in open mode FillLists then takes
    // the first jigsaw. The error_code overload reports trouble as false instead of throwing.
    if (!pre.empty() && !std::filesystem::is_regular_file(pre, ec)) pre.clear();
    page_.ShowRecord(TPreviewKind::None, remembered_);
    const bool open = mode == MODE_OPEN;
    // Only real changes: setting a tab's visibility as it already is drops the new layout a
    // language switch asked for while the dialog was hidden, and the tabs keep their old widths.
    for (int tab : {0, 2})
        if (tabs_->isTabVisible(tab) != open) tabs_->setTabVisible(tab, open);
    bExtra_->setVisible(open && ctx_.extraJigsaws != nullptr);
    bNew_->setVisible(open);
    pFileName_->setVisible(!open);
    setWindowTitle(Tx(open ? "Cap_Load" : "Cap_Save"));
    previewPath_.clear();
    FillLists(pre);
    if (open) {
        const bool isGame = pre.ends_with(".sv1");
        if (!pre.empty() && !isGame && (levelPage || !g_.table.aJigs.empty())) {
            // OK takes the previewed file when the name box names it.
            eFileName_->setText(QFileInfo(FromBytes(pre)).fileName());
            PreviewFile(pre);
            tabs_->setCurrentWidget(tsLevel_);
        } else if (isGame) {
            tabs_->setCurrentWidget(tsGames_);
        }
    } else {
        // Has to follow FillLists, since selecting a row there writes the name box. The name
        // offered comes from the saved game, or from the jigsaw if there is none: "/s/cat.sv1"
        // gives "cat".
        tabs_->setCurrentWidget(tsGames_);
        const std::string& base = ctx_.flags.sSolve.empty() ? ctx_.flags.sJig : ctx_.flags.sSolve;
        eFileName_->setText(base.empty() ? QString()
                                         : QFileInfo(FromBytes(base)).completeBaseName());
        page_.ShowRecord(TPreviewKind::None, remembered_);
        // Reads the name box for the caption under the picture, so the text must be set before it.
        ShowSaveModePicture();
        eFileName_->setFocus();
        eFileName_->selectAll();
        EnableOk(true);
    }
    // Open mode leaves a strip below the saved games.
    tsGames_->layout()->setContentsMargins(0, 0, 0, open ? 20 : 0);
    TabChanged();
    if (!shown_) FirstLayout();
    const bool ok = exec() == QDialog::Accepted;
    // The dialog is kept for the next time, but its window and screen-sized buffer are not:
    // they come back on the next show, in the same place.
    destroy(true, true);
    // Accept fills request_ before it closes the dialog; a cancelled run must not leave a request
    // for Open to find.
    if (!ok) request_.reset();
    return ok ? chosen_ : std::string();
}

std::optional<TStartRequest> TF_DirView::Open(const std::string& preselect, bool levelPage) {
    if (Run(MODE_OPEN, preselect, levelPage).empty()) return std::nullopt;
    // Moves the request out and leaves the member empty, so its preview bitmap is not held until
    // the next showing.
    return std::exchange(request_, std::nullopt);
}

// PreviewFile passes these sizes to FitPicture, so they count from the next jigsaw previewed; a
// record already pending is not changed.
void TF_DirView::SetFitArea(int32_t w, int32_t h) {
    ctx_.availW = w;
    ctx_.availH = h;
}

// The first showing sizes the dialog from the screen; later showings keep what the player made
// of it.
void TF_DirView::FirstLayout() {
    // Set before anything else, so the early return for a missing screen counts as the first
    // showing too.
    shown_ = true;
    resize(905, 534);
    adjustSize(); // grows to what the tabs need at least
    // adjustSize can shrink the dialog as well as grow it, so the least size is applied again: 760
    // x 640 becomes 905 x 640.
    resize(std::max(width(), 905), std::max(height(), 534));
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen) return;
    const QRect wa = screen->availableGeometry();
    const TPlaceRect r =
        FirstPlacement({wa.x(), wa.y(), wa.width(), wa.height()}, width(), height());
    resize(r.w, r.h);
    move(r.x, r.y);
}

// Save mode: the game being saved, its stored thumbnail with the save icon and its piece count.
void TF_DirView::ShowSaveModePicture() {
    if (g_.table.StoredThumb.Width() <= 0) {
        iThumb_->clear();
    } else {
        // The backdrop is packed with red in the lowest byte and blue in the third: red 0x10,
        // green 0x20 and blue 0x30 give 0x302010.
        const QColor face = palette().color(QPalette::Button);
        TMyBitmap fitted;
        FitThumb(fitted, 240, 180, &saveIconBmp_, nullptr,
                 face.red() | face.green() << 8 | face.blue() << 16, true, g_.table.StoredThumb);
        iThumb_->setPixmap(QPixmap::fromImage(ToQImage(fitted)));
    }
    SetThumbName(eFileName_->text());
    lComment_->hide();
    previewArea_->show();
    levelGroups_->setEnabled(false);
    lPieceSize_->setText(Tx("L_PieceNum").replace("%d", QString::number(g_.PieceCount())));
}

void TF_DirView::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
}

// Lists both folders again, gives the rows the thumbnails already cached, selects a file and sends
// the rest to the worker. The timer and the worker are stopped first, so no tick works on the
// models while they are replaced.
void TF_DirView::FillLists(const std::string& preselectPath) {
    timer_->stop();
    worker_->Cancel();
    // Digits compare as numbers, so "cat 2" comes before "cat 10". The comparison refers to this
    // local collator and must not be kept beyond the call.
    QCollator coll;
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    coll.setNumericMode(true);
    const TCaptionLess less = [&coll](const std::string& a, const std::string& b) {
        return coll.compare(FromBytes(a), FromBytes(b)) < 0;
    };
    const bool open = mode_ == MODE_OPEN;
    // Save mode leaves the jigsaw list empty, and a folder that cannot be read shows as an empty
    // list rather than an error.
    Model(0)->Reset(open ? ListFiles(JigDir(), ".qrl", less).value_or(std::vector<TListedFile>{})
                         : std::vector<TListedFile>{});
    Model(1)->Reset(ListFiles(SolveDir(), ".sv1", less).value_or(std::vector<TListedFile>{}));
    for (int list = 0; list < 2; ++list) {
        TFileListModel* m = Model(list);
        for (size_t i = 0; i < m->files.size(); ++i)
            m->image[i] = index_.Find(m->files[i].path, m->files[i].stamp);
    }
    bool found = false;
    if (!preselectPath.empty()) {
        const int list = preselectPath.ends_with(".sv1") ? 1 : 0;
        if (Model(list)->RowOf(preselectPath) >= 0) {
            SelectPath(list, preselectPath);
            found = true;
        }
    }
    // Thumbnails finished while the dialog was away join the cache before the rest is posted.
    for (auto& r : worker_->Take(SIZE_MAX))
        Adopt(r);
    // Comes after Adopt, so rows just filled no longer read 0 and are not decoded twice, and after
    // the preselection, because the jobs start near the selected row. The default selection below
    // can wait: it is row 0, where an unselected list starts anyway.
    PostThumbJobs();
    if (open && !found) {
        tabs_->setCurrentWidget(tsJigs_);
        if (!Model(0)->files.empty())
            SelectPath(0, Model(0)->files[0].path);
        else {
            // With no jigsaw to select, the empty path resets the preview to no kind at all, which
            // also turns OK off.
            eFileName_->clear();
            PreviewFile({});
        }
    }
    timer_->start();
}

void TF_DirView::SelectPath(int list, const std::string& path) {
    const int row = Model(list)->RowOf(path);
    if (row < 0) return;
    QListView* lv = list == 0 ? lvJigs_ : lvGames_;
    const QModelIndex idx = Model(list)->index(row);
    lv->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    lv->scrollTo(idx);
    // Called directly because currentChanged stays silent when the row was current already.
    ItemChosen(list, false);
}

// Sets the OK caption to match what Accept will do: on the jigsaw tab, OK with a jigsaw named
// turns to the level page, so it reads B_Next. Callers that change the name box run it again, as
// the caption depends on the extension typed there.
void TF_DirView::TabChanged() {
    QWidget* w = tabs_->currentWidget();
    if (mode_ == MODE_SAVE)
        bOk_->setText(Tx("B_Save"));
    else if (w == tsJigs_ && !eFileName_->text().trimmed().endsWith(".sv1"))
        bOk_->setText(Tx("B_Next"));
    else
        bOk_->setText(Tx("B_Open"));
    if (w == tsLevel_) ShowLevelChoices();
}

void TF_DirView::ItemChosen(int list, bool confirm) {
    const int row = SelectedRow(list);
    if (row < 0) return;
    const TListedFile& f = Model(list)->files[static_cast<size_t>(row)];
    eFileName_->setText(FromBytes(f.caption) + EXT[list]);
    QListView* other = list == 0 ? lvGames_ : lvJigs_;
    // One file is chosen across both lists. Clearing the selection leaves the other list's current
    // row alone, so it sends no currentChanged and does not lead back here.
    other->selectionModel()->clearSelection();
    if (mode_ == MODE_OPEN) PreviewFile(f.path);
    TabChanged();
    // Confirming follows the same rules as the OK button: a double click on a saved game opens it,
    // on a jigsaw it turns to the level page.
    if (confirm) Accept();
}

// Reads one file into pending_ and preview_, has page_ count its pieces and shows the outcome. An
// empty path, a missing file or a failed read ends with kind None, for which Recount returns
// false, so OK goes off in open mode.
void TF_DirView::PreviewFile(const std::string& path) {
    previewPath_ = path;
    preview_.Release();
    bool valid = false;
    bool exists = false;
    TPreviewKind kind = TPreviewKind::None;
    if (!path.empty()) {
        std::error_code ec;
        exists = std::filesystem::is_regular_file(path, ec);
        // Each file is read into a record of its own: nothing of an earlier one stays.
        JIG_P header{};
        if (exists && path.ends_with(".sv1")) {
            if (ctx_.readSaved && ctx_.readSaved(path, preview_, &header)) {
                pending_ = header;
                valid = true;
                kind = TPreviewKind::SavedGame;
            }
        } else if (exists) {
            if (auto read = ReadJigsawHeader(fn_.sTempPicFile, path)) {
                SetJigsawHeader(header, *read);
                FitPicture(header, ctx_.availW, ctx_.availH);
                pending_ = header;
                preview_ = std::move(read->preview);
                valid = true;
                kind = TPreviewKind::Jigsaw;
            }
        }
    }
    // Must follow the assignment to pending_: for a jigsaw, ShowRecord lays the remembered choices
    // over the record but keeps the picture size just read.
    page_.ShowRecord(kind, kind == TPreviewKind::Jigsaw ? remembered_ : pending_);
    const bool ok = page_.Recount();
    // The note is for a file that is there but could not be read; a missing file or an empty path
    // shows neither note nor picture.
    lComment_->setVisible(exists && !valid);
    previewArea_->setVisible(valid);
    levelGroups_->setEnabled(kind == TPreviewKind::Jigsaw);
    if (valid) {
        QImage pic = ToQImage(preview_);
        // Pictures are scaled down, not up: 480 x 200 becomes 240 x 100, while 200 x 150 stays as
        // it is.
        QImage shown = pic.width() > 240 || pic.height() > 180
                           ? pic.scaled(240, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : pic;
        if (kind == TPreviewKind::SavedGame && !saveIcon_.isNull()) {
            QPainter p(&shown);
            p.drawImage(0, 0, saveIcon_);
        }
        iThumb_->setPixmap(QPixmap::fromImage(shown));
        SetThumbName(QFileInfo(FromBytes(path)).completeBaseName());
    } else {
        iThumb_->clear();
        lThumb_->clear();
    }
    ShowLevelChoices();
    if (mode_ == MODE_OPEN) EnableOk(ok);
}

void TF_DirView::EnableOk(bool on) {
    // Saving depends on the typed name, which Accept checks, and not on a level, so OK stays on in
    // save mode.
    bOk_->setEnabled(on || mode_ == MODE_SAVE);
}

// Ends the dialog in one of two ways: in save mode with a path alone, in open mode with a path and
// a start request. Each early return leaves the dialog open.
void TF_DirView::Accept() {
    const QString typed = eFileName_->text().trimmed();
    // From either list, a name that is no saved game leads to the level page first; a second OK
    // there starts the jigsaw.
    if (mode_ == MODE_OPEN && tabs_->currentWidget() != tsLevel_ && !typed.endsWith(".sv1")) {
        if (!typed.isEmpty()) tabs_->setCurrentWidget(tsLevel_);
        return;
    }
    if (typed.isEmpty() && mode_ == MODE_OPEN) return;
    if (mode_ == MODE_SAVE) {
        // Gets the text as typed, not the trimmed copy, so the check sees blanks at the ends too.
        const TSaveName name = CheckSaveName(QFile::encodeName(eFileName_->text()).toStdString());
        if (!name.errorKey.empty()) {
            PlainMessageBox(this, QMessageBox::Warning, windowTitle(), Tx(name.errorKey.c_str()));
            return;
        }
        // The parts are joined without a separator, so SolveDir() has to end with one: "/s/" and
        // "cat" give "/s/cat.sv1".
        const std::string path = SolveDir() + name.name + ".sv1";
        std::error_code ec;
        // Cancel is the preset answer, so a hasty Enter keeps the existing file and returns to the
        // dialog.
        if (std::filesystem::exists(path, ec) &&
            PlainMessageBox(this, QMessageBox::Question, windowTitle(),
                            Tx("Q_OverwriteFile").replace("%s", FromBytes(name.name)),
                            QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        // Nothing is written here; the path goes back to the caller of Run, and request_ stays
        // empty.
        chosen_ = path;
        timer_->stop();
        worker_->Cancel();
        accept();
        return;
    }
    // The file is the one previewed; its folder follows from its extension. Another name typed
    // is previewed first; the previewed one is not read again.
    std::string path = previewPath_;
    const std::string typedBytes = QFile::encodeName(typed).toStdString();
    // The slash makes the whole file name match: with "/j/bigcat.qrl" previewed, typing "cat.qrl"
    // must not count as the same file.
    if (path.empty() || !path.ends_with("/" + typedBytes))
        path = FolderForFile(typedBytes, JigDir(), SolveDir()) + typedBytes;
    // Previewing refills pending_ and sets the OK button, so the check on the next line judges the
    // typed file and not the one shown before.
    if (path != previewPath_) PreviewFile(path);
    if (!bOk_->isEnabled()) return;
    std::error_code ec;
    // The disk is asked again because a previewed file may have been removed since it was read.
    if (!std::filesystem::is_regular_file(path, ec)) {
        PlainMessageBox(this, QMessageBox::Warning, windowTitle(),
                        Tx("MS_CantFindFile").replace("%s", typed));
        return;
    }
    eSeed_->setText(eSeed_->text().trimmed());
    TStartRequest request;
    request.path = path;
    // A saved game is passed on by its path alone; the choices, the preview and the seed belong to
    // a new jigsaw. A seed left in a hidden box is not used.
    if (page_.Kind() == TPreviewKind::Jigsaw) {
        request.jigsaw = pending_;
        if (preview_.Width() > 0) request.preview.CopyFromBitmap(preview_);
        if (pSeed_->isVisible()) request.seed = SeedFromText(eSeed_->text().toStdString());
    }
    request_ = std::move(request);
    chosen_ = path;
    timer_->stop();
    worker_->Cancel();
    accept();
}

// The Cancel button, Escape and closing the window come through here, so thumbnail work stops on
// these ways out as it does in Accept.
void TF_DirView::reject() {
    timer_->stop();
    worker_->Cancel();
    QDialog::reject();
}

// Presses on the buttons themselves are handled by the buttons, so the space around them is what
// reacts.
void TF_DirView::mousePressEvent(QMouseEvent* e) {
    // Ctrl with a click on the button bar shows the seed box.
    if (e->modifiers() & Qt::ControlModifier && e->position().y() > tabs_->geometry().bottom())
        pSeed_->setVisible(!pSeed_->isVisible());
    QDialog::mousePressEvent(e);
}

std::string TF_DirView::HelpPage() const {
    return mode_ == MODE_SAVE ? "save.htm" : "open.htm";
}

void TF_DirView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        if (onHelp) onHelp(HelpPage());
        return;
    }
    QDialog::keyPressEvent(e);
}

// Keys in a list: Enter confirms, Delete deletes the focused list's item.
bool TF_DirView::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (watched == lvJigs_ || watched == lvGames_)) {
        const int list = watched == lvJigs_ ? 0 : 1;
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Returning true ends the key here. Passed on, Enter would also reach the dialog's default
        // button and run Accept a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ItemChosen(list, true);
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteSelected(list);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TF_DirView::ThumbTick() {
    timer_->stop();
    // The worker decodes; a tick only takes its results over, within a fixed budget, so a tick
    // stays short whatever the folder holds.
    constexpr auto BUDGET = std::chrono::milliseconds(20);
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    // The time is checked after each result, so a tick takes at least one if any is ready and can
    // overrun by the last one: at 6 ms each it takes four and ends after 24 ms.
    while (now - start < BUDGET) {
        auto done = worker_->Take(1);
        if (done.empty()) break;
        Adopt(done.front());
        now = std::chrono::steady_clock::now();
    }
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
    longestTickUs_ = std::max<int64_t>(longestTickUs_, us);
    if (!worker_->Idle()) timer_->start();
}

// The items still on the placeholder, jigsaws first, go to the worker. A list with a selection
// starts a little before the selected item, which is the part in view.
void TF_DirView::PostThumbJobs() {
    std::vector<TThumbJob> jobs;
    for (int list = 0; list < 2; ++list) {
        const TFileListModel* m = Model(list);
        const size_t n = m->files.size();
        // With row 40 of 100 selected, the order is 28 to 99, then 0 to 27. With nothing selected,
        // -1 - 12 is raised to 0. An empty list skips the loop, so the modulo does not see a zero.
        const size_t from = static_cast<size_t>(std::max(0, SelectedRow(list) - 12));
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (from + k) % n;
            if (m->image[i] == 0) jobs.push_back({list, m->files[i].path, m->files[i].caption});
        }
    }
    worker_->Post(std::move(jobs));
}

// A finished thumbnail joins the cache, unless its file left the list meanwhile. A changed
// file's new thumbnail takes its old one's place.
void TF_DirView::Adopt(TThumbResult& r) {
    TFileListModel* m = Model(r.list);
    const int row = m->RowOf(r.path);
    // A result without a picture leaves its row on the placeholder.
    if (row < 0 || r.thumb.Width() <= 0) return;
    // Asks by path alone, without the stamp, so a changed file gets its old place back and thumbs_
    // does not grow with each change; 0 means the path has no place yet.
    int32_t img = index_.Slot(r.path);
    if (img == 0) {
        thumbs_.push_back(ToQImage(r.thumb));
        img = static_cast<int32_t>(thumbs_.size() - 1);
    } else {
        thumbs_[static_cast<size_t>(img)] = ToQImage(r.thumb);
    }
    index_.Add(r.path, img, m->files[static_cast<size_t>(row)].stamp);
    // Comes last, once the picture is in thumbs_, because the delegate looks it up there by this
    // number.
    m->SetImage(row, img);
}

// Replaces a saved game's list picture from a bitmap at hand, without reading the file. A path
// with no cached picture is left alone, as PostThumbJobs sends out rows still at 0. The picture is
// replaced even when the game is not listed at the moment.
void TF_DirView::RefreshThumb(const std::string& path, const TMyBitmap& thumb) {
    const int32_t img = index_.Slot(path);
    if (img == 0) return;
    TMyBitmap list;
    FitThumb(list, THUMB_W, THUMB_H, &saveIconBmp_, nullptr, 0xFFFFFF, true, thumb);
    thumbs_[static_cast<size_t>(img)] = ToQImage(list);
    const int row = Model(1)->RowOf(path);
    if (row >= 0) Model(1)->SetImage(row, img);
}

size_t TF_DirView::ThumbBytes() const {
    size_t n = 0;
    for (const QImage& i : thumbs_)
        n += static_cast<size_t>(i.sizeInBytes());
    return n;
}

} // namespace quorl
