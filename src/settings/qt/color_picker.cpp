/*
 * Runs a modal dialog in which a press on the palette, a default colour, the chart or a texture
 * button picks one value. Each press handler turns panel coordinates into an index or a colour and
 * passes it to Select, which stores it in selected_, redraws the panels and the chart, and calls
 * onApply. Drawing goes into member bitmaps that the TSurfaceView widgets then show. Moving over
 * the chart only changes the point colour box, and moving elsewhere in the dialog hides it. The
 * default and texture panels are optional, so their pointers may be null.
 */
#include "settings/qt/color_picker.h"

#include "lang/qt/captions.h"
#include "settings/qt/surface_view.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace quorl {

namespace {

QColor QColorOf(TColor c) {
    const TRgb rgb = SplitColor(c);
    return {rgb.r, rgb.g, rgb.b};
}

void Fill(QFrame* box, TColor c) {
    QPalette p = box->palette();
    p.setColor(QPalette::Window, QColorOf(c));
    box->setPalette(p);
}

// A small picture of the chart form for its button.
QIcon FormIcon(bool circle) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Each icon pixel stands for 18.75 chart pixels. The circle is sampled about half a
            // step in, so x = 15 reads 281 + 9 = 290; the square is sampled from the edge, so x =
            // 0 reads column 0.
            const TColor c = circle ? CircleChartColor(x * 300 / 16 + 9, y * 300 / 16 + 9)
                                    : SquareChartColor(x * 300 / 16, y * 300 / 16);
            if (c != NO_PIXEL) img.setPixelColor(x, y, QColorOf(c));
        }
    return QIcon(QPixmap::fromImage(img));
}

} // namespace

TF_ColorPicker::TF_ColorPicker(const TPickerInputs& in, const TLangTexts& texts,
                               const std::array<TMyBitmap, TEXTURE_COUNT>* buttons, QWidget* parent)
    : QDialog(parent), in_(in), buttons_(buttons), selected_(in.value), form_(in.form) {
    setObjectName("TF_ColorPicker");
    setModal(true);
    setMouseTracking(true);
    // Caps the list at eight, the most the inputs allow for.
    if (in_.defaults.size() > 8) in_.defaults.resize(8);
    // Without pictures the texture panel is never built, which keeps RedrawPanels from
    // dereferencing a null buttons_.
    if (buttons_ == nullptr) in_.bTextures = false;
    const QColor face = palette().color(QPalette::Button);
    face_ = MakeColor(face.red(), face.green(), face.blue());

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    palCap_ = label("L_PalCap");
    gammaCap_ = label("L_GammaCap");
    selCap_ = label("L_SelColCap");
    pal_ = new TSurfaceView(this);
    pal_->setObjectName("I_Pal");
    pal_->onPress = [this](int x, int y) { PressPalette(x, y); };
    // The cell is tested again before accepting, so a double click between the cells leaves the
    // dialog open.
    pal_->onDoubleClick = [this](int x, int y) {
        PressPalette(x, y);
        if (PaletteIndexAt(x, y) >= 0) accept();
    };
    pal_->onHover = [this](int, int) { HidePointColour(); };
    gamma_ = new TSurfaceView(this);
    gamma_->setObjectName("I_Gamma");
    gamma_->onPress = [this](int x, int y) { PressChart(x, y); };
    gamma_->onHover = [this](int x, int y) { HoverChart(x, y); };
    circle_ = new QPushButton(FormIcon(true), QString(), this);
    circle_->setObjectName("B_GammaCircle");
    square_ = new QPushButton(FormIcon(false), QString(), this);
    square_->setObjectName("B_GammaSquare");
    for (QPushButton* b : {circle_, square_}) {
        b->setCheckable(true);
        b->setFixedSize(24, 22);
    }
    connect(circle_, &QPushButton::clicked, this, [this] { SetForm(CHART_CIRCLE); });
    connect(square_, &QPushButton::clicked, this, [this] { SetForm(CHART_SQUARE); });
    if (!in_.defaults.empty()) {
        defCap_ = label("L_DefColCap");
        def_ = new TSurfaceView(this);
        def_->setObjectName("I_DefCol");
        def_->onPress = [this](int x, int y) { PressDefault(x, y); };
        def_->onHover = [this](int, int) { HidePointColour(); };
    }
    selCol_ = new QFrame(this);
    // With tracking on, moves over this box reach the dialog's mouseMoveEvent even with no button
    // held, and so hide the point colour.
    selCol_->setMouseTracking(true);
    selCol_->setObjectName("I_SelCol");
    pointCol_ = new QFrame(this);
    pointCol_->setObjectName("I_PointColor");
    // Fill only changes the palette; the frames paint that colour because they fill their own
    // background.
    for (QFrame* f : {selCol_, pointCol_}) {
        f->setAutoFillBackground(true);
        f->setFrameShape(QFrame::Box);
    }
    pointCol_->hide();
    if (in_.bTextures) {
        bkgCap_ = label("L_BkgPicsCap");
        bkg_ = new TSurfaceView(this);
        bkg_->setObjectName("I_BkgPics");
        bkg_->onPress = [this](int x, int y) { PressTexture(x, y); };
        bkg_->onDoubleClick = [this](int x, int y) {
            PressTexture(x, y);
            if (TextureIndexAt(x, y) >= 0) accept();
        };
        bkg_->onHover = [this](int, int) { HidePointColour(); };
    }
    ok_ = new QPushButton(this);
    ok_->setObjectName("B_OK");
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName("B_Cancel");
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    TCaptionTable table(LG_COLOR_PICKER);
    table.Add("L_PalCap", palCap_).Add("L_GammaCap", gammaCap_).Add("L_SelColCap", selCap_);
    if (defCap_) table.Add("L_DefColCap", defCap_);
    if (bkgCap_) table.Add("L_BkgPicsCap", bkgCap_);
    table.Add(LG_ALL, "B_Ok", ok_).Add(LG_ALL, "B_Cancel", cancel_);
    table.Apply(texts);
    // These labels sit in no layout, so nothing else resizes them to their new captions.
    for (QLabel* l : {palCap_, gammaCap_, selCap_, defCap_, bkgCap_})
        if (l) l->adjustSize();

    // Layout comes last because it places the widgets by their current sizes. A texture value has
    // no single colour, so the selected-colour box is hidden for it.
    RedrawChart();
    RedrawPanels();
    if (!IsTexture(selected_)) Fill(selCol_, selected_);
    selCol_->setVisible(!IsTexture(selected_));
    Layout();
}

TF_ColorPicker::~TF_ColorPicker() = default;

// Places everything by hand: palette on the left, chart to its right, default colours and colour
// boxes below the palette, textures across the bottom. The running y moves down only past panels
// that exist.
void TF_ColorPicker::Layout() {
    const int lh = palCap_->sizeHint().height();
    palCap_->move(16, 12);
    const int palTop = 12 + lh + 8;
    pal_->move(16, palTop);
    const int palRight = 16 + PALETTE_PANEL_W;
    const int chartLeft = palRight + 16;
    gamma_->move(chartLeft, palTop);
    gammaCap_->move(chartLeft, 12);
    const int chartRight = chartLeft + CHART_SIZE;
    const int chartBottom = palTop + CHART_SIZE;
    square_->move(chartRight - square_->width(), palTop - 4 - square_->height());
    circle_->move(square_->x() - 4 - circle_->width(), square_->y());
    int y = palTop + PALETTE_PANEL_H + 16;
    if (def_) {
        defCap_->move(16, y);
        def_->move(palRight - def_->width(), y);
        y += def_->height() + 16;
    }
    selCap_->move(16, y);
    y += lh + 4;
    // The colour boxes stretch down to the chart's lower edge but stay at least 24 high, even when
    // the default panel has used up that space.
    const int boxH = std::max(24, chartBottom - y);
    selCol_->setGeometry(16, y, 112, boxH);
    pointCol_->setGeometry(palRight - 112, y, 112, boxH);
    int bottom = std::max(chartBottom, y + boxH);
    int widest = chartRight;
    if (bkg_) {
        bkgCap_->move(16, bottom + 16);
        bkg_->move(16, bottom + 16 + lh + 4);
        bottom = bkg_->y() + bkg_->height();
        widest = std::max(widest, 16 + TEXTURE_PANEL_W);
    }
    for (QPushButton* b : {ok_, cancel_})
        b->adjustSize();
    // OK and Cancel are placed from the right edge of the widest panel inwards, after adjustSize
    // has fitted them to their captions.
    cancel_->move(widest - cancel_->width(), bottom + 24);
    ok_->move(cancel_->x() - 16 - ok_->width(), bottom + 24);
    setFixedSize(widest + 16, cancel_->y() + cancel_->height() + 12);
}

void TF_ColorPicker::RedrawPanels() {
    const auto& pal = PICKER_PALETTE;
    // An index of -1 means that the selected value is not in this panel. If a default colour
    // occurs twice, the first one is marked.
    const auto palIt = std::find(pal.begin(), pal.end(), selected_);
    DrawPalettePanel(palette_, palIt == pal.end() ? -1 : int32_t(palIt - pal.begin()), face_);
    pal_->Show(palette_);
    if (def_) {
        const auto it = std::find(in_.defaults.begin(), in_.defaults.end(), selected_);
        DrawDefaultPanel(defaults_, in_.defaults,
                         it == in_.defaults.end() ? -1 : int32_t(it - in_.defaults.begin()), face_);
        def_->Show(defaults_);
    }
    if (bkg_) {
        DrawTexturePanel(textures_, *buttons_,
                         IsTexture(selected_) ? selected_ - FIRST_TEXTURE : -1, face_);
        bkg_->Show(textures_);
    }
}

void TF_ColorPicker::RedrawChart() {
    // The chart without a marker is kept in clean_ and redrawn only at first use or after a change
    // of form. The marker is inverted into a copy, so old markers do not pile up and FindOnChart
    // searches unmarked pixels.
    if (clean_.Width() == 0 || cleanForm_ != form_) {
        DrawChart(clean_, form_, face_);
        cleanForm_ = form_;
    }
    chart_.CopyFromBitmap(clean_);
    if (const auto p = FindOnChart(clean_, form_, selected_)) InvertMarker(chart_, *p);
    gamma_->Show(chart_);
    // The two buttons are checkable but not exclusive, so a click on the checked one would uncheck
    // it; setting both from form_ corrects that. setChecked raises no clicked signal, so SetForm
    // is not entered again.
    circle_->setChecked(form_ == CHART_CIRCLE);
    square_->setChecked(form_ == CHART_SQUARE);
}

void TF_ColorPicker::Select(int32_t value) {
    selected_ = value;
    RedrawPanels();
    selCol_->setVisible(!IsTexture(value));
    if (!IsTexture(value)) Fill(selCol_, value);
    RedrawChart();
    // Called last, when selected_ and the display already agree with the new value.
    if (onApply) onApply(value);
}

void TF_ColorPicker::PressPalette(int x, int y) {
    const int32_t i = PaletteIndexAt(x, y);
    if (i >= 0 && PICKER_PALETTE[i] != selected_) Select(PICKER_PALETTE[i]);
}

void TF_ColorPicker::PressDefault(int x, int y) {
    const int32_t i = DefaultIndexAt(x, y, static_cast<int32_t>(in_.defaults.size()));
    if (i >= 0 && in_.defaults[i] != selected_) Select(in_.defaults[i]);
}

void TF_ColorPicker::PressTexture(int x, int y) {
    if (!in_.bTextures) return;
    const int32_t i = TextureIndexAt(x, y);
    if (i >= 0 && FIRST_TEXTURE + i != selected_) Select(FIRST_TEXTURE + i);
}

void TF_ColorPicker::PressChart(int x, int y) {
    const TColor c = ChartColor(form_, x, y);
    if (c == NO_PIXEL) return;
    // The box shows the exact colour under the mouse, while the selection takes what PickableColor
    // makes of it. Unlike the other press handlers, this one selects even when the value is
    // unchanged.
    Fill(pointCol_, c);
    Select(PickableColor(c));
}

void TF_ColorPicker::HoverChart(int x, int y) {
    const TColor c = ChartColor(form_, x, y);
    // Off the chart's coloured area the box keeps the last colour it showed.
    if (c == NO_PIXEL) return;
    Fill(pointCol_, c);
    pointCol_->show();
}

void TF_ColorPicker::mouseMoveEvent(QMouseEvent* event) {
    HidePointColour();
    QDialog::mouseMoveEvent(event);
}

void TF_ColorPicker::HidePointColour() {
    pointCol_->hide();
}

bool TF_ColorPicker::PointColourVisible() const {
    // isHidden looks at the box's own flag, so the answer does not depend on the dialog itself
    // being on screen.
    return !pointCol_->isHidden();
}

void TF_ColorPicker::SetForm(TChartForm form) {
    form_ = form;
    RedrawChart();
}

} // namespace quorl
