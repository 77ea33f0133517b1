// The open dialog's level page: its controls, the choices shown, the piece-size picture.
#include "browser/qt/dir_view.h"
#include "browser/qt/dir_view_parts.h"
#include "game/shape_styles.h"
#include "raster/image_io.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

namespace quorl {

// A picture that cannot be loaded gives an empty bitmap instead of an error, so callers have to
// cope with having no art. The name is appended as plain text: sProgramDir must end in a
// separator.
TMyBitmap LoadArtBitmap(const FILE_NAMES& fn, const char* name) {
    TResultOf<TMyBitmap> b = LoadPictureFile(fn.sProgramDir + "pictures/" + name);
    return b ? std::move(*b) : TMyBitmap();
}

QImage LoadArt(const FILE_NAMES& fn, const char* name) {
    return ToQImage(LoadArtBitmap(fn, name));
}

namespace {

// The page's fixed geometry: the picture column on the left, the choices on the right. Every
// caption has a fixed width (and a height for its longest text in the language in force), so
// a changed choice never moves the pictures under the mouse.
constexpr int PREVIEW_W = 240;
// With the 240-pixel picture column, the grid's spacing of 12 and its side margins of 4 each this
// makes 722, which fits the 726 of the centre widget.
constexpr int CHOICES_W = 462;
constexpr int SHAPES_W = 176; // two columns of 61-pixel pictures and their caption
// 462 - 176 - 14 = 272, where 14 is the spacing of the `groups` row in BuildLevelPage. Change the
// two together.
constexpr int SIDE_W = CHOICES_W - SHAPES_W - 14;
// (272 - 8) / 2 = 132, where 8 is the horizontal spacing of the toggles grid.
constexpr int TOGGLE_W = (SIDE_W - 8) / 2;

QLabel* Caption(QWidget* parent, int width) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // FitLevelCaptions measures against width(), so the width has to be fixed before it runs.
    l->setFixedWidth(width);
    return l;
}

} // namespace

// The controls keep no state of their own: each handler hands the change to page_ and then calls
// ShowLevelChoices, which sets all of them from pending_. shapeMasks_ must be loaded before this
// runs, or the shape buttons get no pictures.
void TF_DirView::BuildLevelPage(QWidget* page) {
    auto* outer = new QHBoxLayout(page);
    auto* center = new QWidget(page);
    center->setObjectName("P_LevelCenter");
    center->setFixedSize(726, 550);
    outer->addStretch(1);
    outer->addWidget(center);
    outer->addStretch(1);
    auto* grid = new QGridLayout(center);
    grid->setContentsMargins(4, 8, 4, 4);
    grid->setHorizontalSpacing(12);

    previewArea_ = new QWidget(center);
    previewArea_->setFixedWidth(PREVIEW_W);
    auto* pl = new QVBoxLayout(previewArea_);
    pl->setContentsMargins(0, 0, 0, 0);
    iThumb_ = new QLabel(previewArea_);
    iThumb_->setFixedSize(240, 180);
    iThumb_->setAlignment(Qt::AlignCenter);
    lThumb_ = new QLabel(previewArea_);
    lThumb_->setObjectName("L_Thumb");
    lThumb_->setTextFormat(Qt::PlainText);
    lThumb_->setAlignment(Qt::AlignHCenter);
    lThumb_->setFixedWidth(PREVIEW_W);
    iPieceSize_ = new QLabel(previewArea_);
    iPieceSize_->setFixedSize(164, 168);
    iPieceSize_->setAlignment(Qt::AlignCenter);
    pl->addWidget(iThumb_, 0, Qt::AlignHCenter);
    pl->addWidget(lThumb_);
    pl->addWidget(iPieceSize_, 0, Qt::AlignHCenter);
    pl->addStretch(1);
    lComment_ = new QLabel(center);
    lComment_->setTextFormat(Qt::PlainText);
    lComment_->setText(Tx("L_Comment"));
    lComment_->setStyleSheet("color: red; font-weight: bold");
    lComment_->hide();
    grid->addWidget(previewArea_, 0, 0, Qt::AlignTop);
    // It shares the grid cell with the preview area and starts hidden, so the two can take turns
    // without moving the choices beside them.
    grid->addWidget(lComment_, 0, 0, Qt::AlignCenter);

    levelGroups_ = new QWidget(center);
    levelGroups_->setFixedWidth(CHOICES_W);
    auto* gl = new QVBoxLayout(levelGroups_);
    gl->setContentsMargins(0, 0, 0, 0);
    sbPieceSize_ = new QScrollBar(Qt::Horizontal, levelGroups_);
    sbPieceSize_->setRange(0, LEVEL_COUNT - 1);
    // Set before the handler is connected: ShowLevelChoices would otherwise run while the shape
    // buttons and captions it uses are still null.
    sbPieceSize_->setValue(5);
    sbPieceSize_->setPageStep(1);
    lPieceSize_ = Caption(levelGroups_, CHOICES_W);
    lPieceSize_->setObjectName("L_PieceSize");
    gl->addWidget(lPieceSize_);
    gl->addWidget(sbPieceSize_);
    gl->addSpacing(10);
    connect(sbPieceSize_, &QScrollBar::valueChanged, this, [this](int v) {
        EnableOk(page_.SetLevel(v));
        ShowLevelChoices();
    });

    // Creates the button and stores it in the member passed by reference. Without art the icon
    // area still gets 50 by 50 pixels, so the button keeps a usable size.
    auto choice = [&](QToolButton*& b, const QImage& img, const QString& tip) {
        b = new QToolButton(levelGroups_);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(QIcon(QPixmap::fromImage(img)));
        b->setIconSize(img.isNull() ? QSize(50, 50) : img.size());
        b->setToolTip(PlainToolTip(tip));
    };
    auto* groups = new QHBoxLayout;
    groups->setSpacing(14);
    gl->addLayout(groups);
    gl->addStretch(1);

    // The shapes: two columns, 0..3 in the first and 4..6 in the second.
    auto* shapesCol = new QVBoxLayout;
    groups->addLayout(shapesCol);
    lShapes_ = Caption(levelGroups_, SHAPES_W);
    lShapes_->setObjectName("L_Shapes");
    shapesCol->addWidget(lShapes_);
    auto* shapeGrid = new QGridLayout;
    shapeGrid->setSpacing(4);
    shapesCol->addLayout(shapeGrid);
    shapesCol->addStretch(1);
    for (int s = 0; s < SHAPE_STYLE_COUNT; ++s) {
        QImage cell;
        if (!shapeMasks_.isNull()) {
            TMyBitmap out;
            // The cells are 164 wide with one column between them, starting at x = 1: shape 2
            // covers x = 331 to 494 and shape 3 begins at 496.
            cell = shapeMasks_.copy(s * 165 + 1, 0, 164, 168)
                       .scaled(61, 63, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        choice(shapes_[s], cell, Tx(ShapeStyleOf(s).textKey));
        shapeGrid->addWidget(shapes_[s], s % 4, s / 4, Qt::AlignLeft);
        // The signal is clicked, not toggled: ShowLevelChoices calls setChecked, which emits
        // toggled and would bring the handler back in.
        connect(shapes_[s], &QToolButton::clicked, this, [this, s] {
            EnableOk(page_.SetShape(static_cast<uint8_t>(s)));
            // A click flips a checkable button by itself. Setting all of them from the record
            // releases the former shape and keeps the chosen one pressed when it is clicked again.
            ShowLevelChoices();
        });
    }

    // Frame, mixing, rotation and fitting, each caption above or below its pictures.
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    groups->addLayout(side);
    QImage bimg = LoadArt(fn_, "borders.bmp"), mimg = LoadArt(fn_, "mix.bmp");
    lBorders_ = Caption(levelGroups_, SIDE_W);
    lBorders_->setObjectName("L_Borders");
    lMix_ = Caption(levelGroups_, SIDE_W);
    lMix_->setObjectName("L_Mix");
    auto* borderRow = new QHBoxLayout;
    auto* mixRow = new QHBoxLayout;
    for (int n = 0; n < 2; ++n) {
        const std::string bk = "Borders" + std::to_string(n);
        // These cells are 50 wide in steps of 51, so the second one starts at x = 51.
        choice(borders_[n], bimg.isNull() ? QImage() : bimg.copy(n * 51, 0, 50, 50),
               Tx(bk.c_str()));
        choice(mixes_[n], mimg.isNull() ? QImage() : mimg.copy(n * 51, 0, 50, 50),
               Tx(n == 0 ? "Mix_Random" : "Mix_Spreadout"));
        borderRow->addWidget(borders_[n]);
        mixRow->addWidget(mixes_[n]);
        connect(borders_[n], &QToolButton::clicked, this, [this, n] {
            EnableOk(page_.SetBorder(static_cast<uint8_t>(n)));
            ShowLevelChoices();
        });
        connect(mixes_[n], &QToolButton::clicked, this, [this, n] {
            // Mixing, like rotation below, gives no answer for the OK button, which therefore
            // stays as it is.
            page_.SetMix(static_cast<uint8_t>(n));
            ShowLevelChoices();
        });
    }
    borderRow->addStretch(1);
    mixRow->addStretch(1);
    side->addWidget(lBorders_);
    side->addLayout(borderRow);
    side->addSpacing(8);
    side->addWidget(lMix_);
    side->addLayout(mixRow);
    side->addSpacing(8);
    // The toggles get no tooltip, as their captions already name the state in force.
    choice(rotation_, LoadArt(fn_, "rotation.bmp"), {});
    choice(fit_, LoadArt(fn_, "fit.bmp"), {});
    lRotation_ = Caption(levelGroups_, TOGGLE_W);
    lRotation_->setObjectName("L_Rotation");
    lFit_ = Caption(levelGroups_, TOGGLE_W);
    lFit_->setObjectName("L_FitToScreen");
    auto* toggles = new QGridLayout;
    toggles->setHorizontalSpacing(8);
    toggles->addWidget(rotation_, 0, 0, Qt::AlignLeft);
    toggles->addWidget(lRotation_, 1, 0);
    toggles->addWidget(fit_, 0, 1, Qt::AlignLeft);
    toggles->addWidget(lFit_, 1, 1);
    side->addLayout(toggles);
    side->addStretch(1);
    connect(rotation_, &QToolButton::clicked, this, [this] {
        page_.ToggleRotate();
        ShowLevelChoices();
    });
    connect(fit_, &QToolButton::clicked, this, [this] {
        EnableOk(page_.ToggleFit());
        ShowLevelChoices();
    });
    grid->addWidget(levelGroups_, 0, 1, Qt::AlignTop);
    // Needs all the captions to exist, so it comes after the last of them is created.
    FitLevelCaptions();
    // File names and language texts, never markup.
    for (QLabel* l : page->findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
}

void TF_DirView::SetThumbName(const QString& name) {
    // Measured in the label's current font and width, so a change of either needs a new call with
    // the full name. Cutting in the middle keeps the beginning and the end readable.
    lThumb_->setText(lThumb_->fontMetrics().elidedText(name, Qt::ElideMiddle, lThumb_->width()));
}

// Each caption gets the height its longest text needs at its width, in the language and
// font in force: nothing is cut, and a changed choice moves nothing.
void TF_DirView::FitLevelCaptions() {
    // One line is the least height, even for an empty text. The rectangle's 10000 only leaves room
    // downwards, so that the label's width alone decides where the text wraps.
    auto fit = [this](QLabel* l, const std::vector<std::string>& keys) {
        int h = l->fontMetrics().height();
        for (const std::string& k : keys)
            h = std::max(h, l->fontMetrics()
                                .boundingRect(QRect(0, 0, l->width(), 10000),
                                              Qt::AlignLeft | Qt::TextWordWrap, Tx(k.c_str()))
                                .height());
        l->setFixedHeight(h);
    };
    std::vector<std::string> shapeKeys;
    for (const TShapeStyle& style : SHAPE_STYLES)
        shapeKeys.emplace_back(style.textKey);
    // The keys come from the style table, so a style added there is measured too.
    fit(lShapes_, shapeKeys);
    fit(lBorders_, {"Borders0", "Borders1"});
    fit(lMix_, {"Mix_Random", "Mix_Spreadout"});
    // The two toggles stand side by side: one height for both keeps their captions level.
    fit(lRotation_, {"RotateOn", "RotateOff", "FitOn", "FitOff"});
    // Both toggles are measured with all four texts, because each may show the longest one of its
    // own pair.
    fit(lFit_, {"RotateOn", "RotateOff", "FitOn", "FitOff"});
    fit(lPieceSize_, {"L_PieceNum"});
}

// Carries the record to the widgets, never the other way, so it can be called after any change to
// pending_.
void TF_DirView::ShowLevelChoices() {
    const JIG_P& p = pending_;
    // Without the block, setValue would emit valueChanged, whose handler sets the level and calls
    // this method again.
    const QSignalBlocker block(sbPieceSize_);
    sbPieceSize_->setValue(p.Level);
    lPieceSize_->setText(Tx("L_PieceNum").replace("%d", QString::number(page_.PieceCount())));
    for (int s = 0; s < SHAPE_STYLE_COUNT; ++s)
        shapes_[s]->setChecked(p.ShapeStyle == s);
    // A value outside 0 and 1 checks neither button of its pair. The captions below still show a
    // text: a BorderStyle of 3 is shown as Borders1, a SpreadOut of 2 as Mix_Spreadout.
    for (int n = 0; n < 2; ++n) {
        borders_[n]->setChecked(p.BorderStyle == n);
        mixes_[n]->setChecked(p.SpreadOut == n);
    }
    rotation_->setChecked(p.Rotate != 0);
    fit_->setChecked(p.FitToScreen != 0);
    const std::string borderKey = "Borders" + std::to_string(std::min<int>(p.BorderStyle, 1));
    lShapes_->setText(Tx(ShapeStyleOf(std::min<int>(p.ShapeStyle, MAX_SHAPE_STYLE)).textKey));
    lBorders_->setText(Tx(borderKey.c_str()));
    lMix_->setText(Tx(p.SpreadOut ? "Mix_Spreadout" : "Mix_Random"));
    lRotation_->setText(Tx(p.Rotate ? "RotateOn" : "RotateOff"));
    lFit_->setText(Tx(p.FitToScreen ? "FitOn" : "FitOff"));
    UpdatePieceSizePicture();
}

// One piece of the chosen shape at its real size, lit on its upper-left edges.
void TF_DirView::UpdatePieceSizePicture() {
    QImage out(164, 168, QImage::Format_RGB888);
    // The button colour surrounds the piece, and it is all that shows when there is no cell size
    // or no art.
    out.fill(palette().color(QPalette::Button));
    const int32_t e = page_.CellSize();
    const int s = std::min<int>(pending_.ShapeStyle, MAX_SHAPE_STYLE);
    if (e > 0 && !shapeMasks_.isNull() && !shapeBkg_.isNull()) {
        // The art is drawn for a cell of 128, and its 164 by 168 include the room around the cell.
        // A cell of 64 gives 82 by 84.
        int w = e * 164 / 128, h = e * 168 / 128;
        // A larger piece is drawn at the art's full size here and enlarged at the end, so no copy
        // reaches beyond the art.
        if (w > 164 || h > 168) {
            w = 164;
            h = 168;
        }
        // Fast scaling copies pixels without blending. Smooth scaling would make in-between values
        // along the outline, and `inside` takes only a blue of exactly 255.
        const QImage mask = shapeMasks_.copy(s * 165 + 1, 0, 164, 168)
                                .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB888);
        // The texture is cut from the middle and not scaled, so its grain stays the same at every
        // piece size up to 128.
        const QImage bkg = shapeBkg_.copy((164 - w) / 2, (168 - h) / 2, w, h)
                               .convertToFormat(QImage::Format_RGB888);
        auto inside = [&](int x, int y) {
            // The range is tested before the pixel is read, so neighbours beyond the picture
            // simply count as outside the piece.
            return x >= 0 && y >= 0 && x < w && y < h && qBlue(mask.pixel(x, y)) == 255;
        };
        const int ox = (164 - w) / 2, oy = (168 - h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!inside(x, y)) continue;
                int d = 0;
                // The upper and left tests come first and win where edges meet: the pixel at (0, h
                // - 1) becomes lighter, not darker.
                if (x == 0 || y == 0)
                    d = 30;
                else if (x == w - 1 || y == h - 1)
                    d = -30;
                else if (!inside(x, y - 1) || !inside(x - 1, y))
                    d = 30;
                else if (!inside(x, y + 1) || !inside(x + 1, y))
                    d = -30;
                const QRgb c = bkg.pixel(x, y);
                // qRgb keeps only the low eight bits of each part. Unclamped, 240 + 30 = 270 would
                // turn into 14, a dark speck on the light edge.
                out.setPixel(x + ox, y + oy,
                             qRgb(std::clamp(qRed(c) + d, 0, 255),
                                  std::clamp(qGreen(c) + d, 0, 255),
                                  std::clamp(qBlue(c) + d, 0, 255)));
            }
    }
    QPixmap pm = QPixmap::fromImage(out);
    if (e > 128) {
        // A cell of 160 enlarges the whole picture to 205 by 210, and the label grows with it.
        pm = pm.scaled(e * 164 / 128, e * 168 / 128);
        iPieceSize_->setFixedSize(pm.size());
    } else {
        // The label may still have the size of a larger piece shown before, so it is set back.
        iPieceSize_->setFixedSize(164, 168);
    }
    iPieceSize_->setPixmap(pm);
}

} // namespace quorl
