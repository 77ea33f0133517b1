/*
 * Builds the six-page options dialog, fills its controls from a TOptionsRecord, reads them back
 * with Record, and keeps the dialog open on OK until CheckOptions accepts. Fill sets the controls,
 * Activate loads the language list, and CaptionTable hands out the texts to be translated. While
 * filling_ is set, the handlers for the play controls and the preview do nothing, so they run once
 * on a complete state instead of on each half-set one. The sound and join switches write to the
 * settings at once; the other controls are only read into the record, and storing that is left to
 * the caller.
 */
#include "settings/qt/options_dialog.h"

#include "base/text_and_files.h"
#include "effects/effects_preview.h"
#include "settings/qt/color_picker.h"
#include "settings/qt/surface_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace quorl {

namespace {

constexpr int32_t PREVIEW_SIZE = 150;
// The position in this list is the method index that the record carries and the settings store, so
// reordering the names would change what a stored number means.
constexpr std::array<const char*, 7> SECURE_METHOD_NAMES = {
    "SSL v2", "SSL v23", "SSL v3", "TLS v1", "TLS v1_1", "TLS v1_2", "TLS v1_3"};
// Indexed by tab number, as HELP_CONTEXTS is, so both must keep the order in which the constructor
// adds the pages.
constexpr std::array<const char*, 6> HELP_PAGES = {"save.htm",    "sound.htm",    "play-mode.htm",
                                                   "effects.htm", "language.htm", "options.htm"};
constexpr std::array<int32_t, 6> HELP_CONTEXTS = {180, 80, 170, 190, 90, 160};

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A jigsaw piece with two knobs out and two in, drawn into the effect mask (0: the piece).
void MakeSampleMask(TMyBitmap& mask) {
    if (!mask.Create24(PREVIEW_SIZE, PREVIEW_SIZE)) return;
    // The body covers 35 to 115 in both directions. Knob and hole centres are shifted by 4 so that
    // the circles cross the edge: the top knob is centred at 35 - 15 + 4 = 24 and reaches down to
    // 39, and the left hole at 46 reaches out to 31.
    const double lo = 35, hi = 115, mid = 75, r = 15;
    auto inside = [&](double x, double y) {
        const bool body = x >= lo && x < hi && y >= lo && y < hi;
        const bool knobTop = std::hypot(x - mid, y - (lo - r + 4)) < r;
        const bool knobRight = std::hypot(x - (hi + r - 4), y - mid) < r;
        const bool holeLeft = std::hypot(x - (lo + r - 4), y - mid) < r;
        const bool holeBottom = std::hypot(x - mid, y - (hi - r + 4)) < r;
        return (body && !holeLeft && !holeBottom) || knobTop || knobRight;
    };
    // The added half tests each pixel at its centre, not at its corner.
    for (int32_t y = 0; y < PREVIEW_SIZE; ++y)
        for (int32_t x = 0; x < PREVIEW_SIZE; ++x)
            mask.SetPixel(x, y, inside(x + 0.5, y + 0.5) ? 0 : 0xFFFFFF);
}

// A small landscape: sky over a meadow with a sun, so the relief has something to light.
void MakeSamplePicture(TMyBitmap& pic) {
    if (!pic.Create24(PREVIEW_SIZE, PREVIEW_SIZE)) return;
    for (int32_t y = 0; y < PREVIEW_SIZE; ++y)
        for (int32_t x = 0; x < PREVIEW_SIZE; ++x) {
            TColor c;
            // The sun is tested first because it lies wholly within the sky, from row 41 to row
            // 69.
            if (std::hypot(x - 95.0, y - 55.0) < 14)
                c = MakeColor(250, 210, 60);
            else if (y < 80)
                c = MakeColor(90 + y, 150 + y / 2, 235);
            else
                c = MakeColor(60 + (x * 7 + y * 3) % 40, 140 + (y - 80), 50);
            pic.SetPixel(x, y, c);
        }
}

// The flag every language without a picture of its own shows: a plain pennant.
QPixmap CustomFlag() {
    // The same 60 by 40 as FlagPicture's result and the list's icon size, so mixed entries line
    // up.
    QPixmap pm(60, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(4, 4, 51, 31);
    p.setBrush(QColor(110, 140, 190));
    p.drawRect(4, 4, 17, 31);
    return pm;
}

QPixmap FlagPicture(const std::string& file) {
    QImage img(Q(file));
    // An empty pixmap tells Activate to use the plain pennant instead.
    if (img.isNull()) return {};
    QPixmap pm = QPixmap::fromImage(img.scaled(60, 40));
    // Pure magenta in the file becomes transparent. The scaling above uses Qt's default fast mode,
    // which does not blend neighbouring pixels, so the colour still matches exactly.
    pm.setMask(pm.createMaskFromColor(QColor(255, 0, 255)));
    return pm;
}

// Puts the value in for "%d" and turns "%%" into "%". The doubled sign is first parked as
// character 1: without that, "%%d" with 12 would become "%12" instead of "%d".
QString Formatted(const QString& format, int value) {
    QString out = format;
    out.replace("%%", QChar(1));
    out.replace("%d", QString::number(value));
    out.replace(QChar(1), "%");
    return out;
}

QSlider* Slider(QWidget* parent, const char* name, int lo, int hi) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    // Setting the range may already move the value from 0 up to lo. The callers connect
    // valueChanged only afterwards, so UpdateLabels does not run before its labels exist.
    s->setRange(lo, hi);
    s->setPageStep(5);
    return s;
}

} // namespace

TF_Options::TF_Options(TSettings& settings, IPlayerUi& ui, const LANG_P& lang, QWidget* parent)
    : QDialog(parent), settings_(settings), ui_(ui), lang_(lang) {
    setObjectName("TF_Options");
    setModal(true);
    MakeSampleMask(mask_);
    MakeSamplePicture(picture_);
    static_cast<void>(preview_.Create24(PREVIEW_SIZE, PREVIEW_SIZE)); // small: always fits

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PC_Options");
    // Every tab shows in full: the dialog grows to the tab row in every language instead of
    // scrolling it.
    pages_->setUsesScrollButtons(false);
    // The braces evaluate the page makers from left to right, and this order fixes the tab numbers
    // that the help tables rely on. The pages start without a parent; addTab gives them to the tab
    // widget.
    const std::pair<QWidget*, const char*> pages[] = {
        {MakeAutoSavePage(), "TS_AutoSave"}, {MakeSoundPage(), "TS_Sound"},
        {MakePlayPage(), "TS_Play"},         {MakeVisualPage(), "TS_Visual"},
        {MakeLangPage(), "TS_Lang"},         {MakeDnPage(), "TS_Dn"}};
    for (const auto& [page, name] : pages) {
        page->setObjectName(name);
        pages_->addTab(page, name);
        // Every name in captioned_ is both the object name and the key CaptionTable looks the text
        // up by.
        captioned_.emplace_back(name, page);
    }

    testPanel_ = new QWidget(this);
    testPanel_->setObjectName("P_Test");
    auto* testForm = new QFormLayout(testPanel_);
    testThumbPath_ = new QLineEdit(testPanel_);
    testThumbPath_->setObjectName("E_TestThumbPath");
    testSiteDir_ = new QLineEdit(testPanel_);
    testSiteDir_->setObjectName("E_TestSiteJigsawsDir");
    testForm->addRow("ThumbPath", testThumbPath_);
    testForm->addRow("SiteJigsawsDir", testSiteDir_);
    testPanel_->hide();

    ok_ = new QPushButton(this);
    ok_->setObjectName("B_Ok");
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName("B_Cancel");
    help_ = new QPushButton("?", this);
    help_->setObjectName("B_Help");
    connect(ok_, &QPushButton::clicked, this, &TF_Options::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (onHelp) onHelp(HelpPage());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);

    auto* main = new QVBoxLayout(this);
    main->addWidget(pages_);
    main->addLayout(buttons);
    main->addWidget(testPanel_);
    // Ties the dialog to its layout's size hint, so longer captions or the test panel make it grow
    // and the player cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Download lists: the two sources and the TLS methods, first source and "TLS v1_2".
    for (std::string_view src : DN_SOURCES)
        dnSrc_->addItem(QString::fromUtf8(src.data(), static_cast<qsizetype>(src.size())));
    for (const char* m : SECURE_METHOD_NAMES)
        secureMethod_->addItem(m);
    dnSrc_->setCurrentIndex(0);
    // Remembers how many entries are built in, so that Fill can remove the hosts it added earlier
    // and keep these.
    placeholderSources_ = dnSrc_->count();
    secureMethod_->setCurrentIndex(DEFAULT_SECURE_METHOD_IND);
    pages_->setCurrentIndex(0);
    // Language texts, language names and authors from any file in the folder: never markup.
    for (QLabel* l : findChildren<QLabel*>())
        l->setTextFormat(Qt::PlainText);
    // The captions are not in yet, so the formats are still as constructed; CaptionTable's
    // callbacks build the labels again when the texts arrive.
    UpdateLabels();
}

TF_Options::~TF_Options() = default;

QWidget* TF_Options::MakeAutoSavePage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    autoSave_ = new QCheckBox(page);
    autoSave_->setObjectName("CB_AutoSave");
    autoInterval_ = new QLabel(page);
    autoInterval_->setObjectName("L_AutoInterval");
    autoChange_ = Slider(page, "SB_AutoChange", 1, 60);
    connect(autoChange_, &QSlider::valueChanged, this, [this] { UpdateLabels(); });
    // The interval only counts while auto-save is on.
    connect(autoSave_, &QCheckBox::toggled, this, [this](bool on) {
        autoInterval_->setEnabled(on);
        autoChange_->setEnabled(on);
    });
    l->addWidget(autoSave_);
    l->addWidget(autoInterval_);
    l->addWidget(autoChange_);
    l->addStretch();
    // Only the check box goes on the caption list. The interval label's text is a format with a
    // number in it, so CaptionTable handles it through a callback.
    captioned_.emplace_back("CB_AutoSave", autoSave_);
    return page;
}

QWidget* TF_Options::MakeSoundPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    soundPlay_ = new QCheckBox(page);
    soundPlay_->setObjectName("CB_SoundPlay");
    // Writes to the settings on the toggle itself, without waiting for OK. Nothing in this class
    // puts the old value back on Cancel.
    connect(soundPlay_, &QCheckBox::toggled, this, [this](bool on) { settings_.bSoundPlay = on; });
    l->addWidget(soundPlay_);
    l->addStretch();
    captioned_.emplace_back("CB_SoundPlay", soundPlay_);
    return page;
}

QWidget* TF_Options::MakePlayPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    auto label = [&](const char* name) {
        auto* lab = new QLabel(page);
        lab->setObjectName(name);
        captioned_.emplace_back(name, lab);
        return lab;
    };
    auto combo = [&](const char* name, int items) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        // The items start empty and get their texts from CaptionTable. Adding the first one
        // selects index 0 and raises a signal, which is why the lists are connected only at the
        // end of the page.
        for (int i = 0; i < items; ++i)
            c->addItem(QString());
        return c;
    };
    playModes_ = combo("CB_PlayModes", 3);
    rotCW_ = combo("CB_PlayRotCW", 7);
    rotCCW_ = combo("CB_PlayRotCCW", 7);
    moveOW_ = combo("CB_PlayMoveOW", 7);
    form->addRow(label("L_PlayModes"), playModes_);
    form->addRow(label("L_PlayRotCW"), rotCW_);
    form->addRow(label("L_PlayRotCCW"), rotCCW_);
    moveOWLabel_ = label("L_PlayMoveOW");
    form->addRow(moveOWLabel_, moveOW_);
    singleWin_ = new QCheckBox(page);
    singleWin_->setObjectName("CB_PlaySingleWin");
    clickToDrag_ = new QCheckBox(page);
    clickToDrag_->setObjectName("CB_PlayClickToDrag");
    captioned_.emplace_back("CB_PlaySingleWin", singleWin_);
    captioned_.emplace_back("CB_PlayClickToDrag", clickToDrag_);
    form->addRow(singleWin_);
    form->addRow(clickToDrag_);
    stuckLabel_ = new QLabel(page);
    stuckLabel_->setObjectName("L_StuckKoef");
    stuckKoef_ = Slider(page, "SB_StuckKoef", 10, 30);
    form->addRow(stuckLabel_);
    form->addRow(stuckKoef_);
    connect(stuckKoef_, &QSlider::valueChanged, this, [this] { UpdateLabels(); });
    // activated is raised only by the player's own choice, so PlayChanged can set this list
    // without ending up in SchemeChosen. The signals connected below also come from program
    // changes, and filling_ has to hold those back.
    connect(playModes_, &QComboBox::activated, this, &TF_Options::SchemeChosen);
    for (QComboBox* c : {rotCW_, rotCCW_, moveOW_})
        connect(c, &QComboBox::currentIndexChanged, this, &TF_Options::PlayChanged);
    for (QCheckBox* b : {singleWin_, clickToDrag_})
        connect(b, &QCheckBox::toggled, this, &TF_Options::PlayChanged);
    return page;
}

QWidget* TF_Options::MakeVisualPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    embossBox_ = new QGroupBox(page);
    embossBox_->setObjectName("GB_VisualEmboss");
    captioned_.emplace_back("GB_VisualEmboss", embossBox_);
    auto* el = new QVBoxLayout(embossBox_);
    for (int i = 0; i < 4; ++i) {
        emboss_[i] = new QRadioButton(embossBox_);
        const std::string name = "RB_VisualEmboss" + std::to_string(i);
        emboss_[i]->setObjectName(Q(name));
        captioned_.emplace_back(name, emboss_[i]);
        el->addWidget(emboss_[i]);
        // One choice toggles two buttons, the new one on and the old one off, so the preview may
        // be drawn twice. That does not matter, because RedrawPreview reads the checked buttons
        // afresh.
        connect(emboss_[i], &QRadioButton::toggled, this, [this] { RedrawPreview(); });
    }
    woodBox_ = new QGroupBox(page);
    woodBox_->setObjectName("GB_VisualWood");
    captioned_.emplace_back("GB_VisualWood", woodBox_);
    auto* wl = new QGridLayout(woodBox_);
    for (int i = 0; i < 3; ++i) {
        wood_[i] = new QRadioButton(woodBox_);
        const std::string name = "RB_VisualWood" + std::to_string(i);
        wood_[i]->setObjectName(Q(name));
        captioned_.emplace_back(name, wood_[i]);
        wl->addWidget(wood_[i], i, 0);
        connect(wood_[i], &QRadioButton::toggled, this, [this] { RedrawPreview(); });
    }
    woodSwatch_ = new QToolButton(woodBox_);
    woodSwatch_->setObjectName("S_ViewWoodColor");
    woodSwatch_->setFixedSize(40, 20);
    // Row 1 puts the swatch beside the second wood button.
    wl->addWidget(woodSwatch_, 1, 1);
    connect(woodSwatch_, &QToolButton::clicked, this, &TF_Options::PickWoodColour);
    showJoin_ = new QCheckBox(page);
    showJoin_->setObjectName("CB_VisualShowJoin");
    captioned_.emplace_back("CB_VisualShowJoin", showJoin_);
    // Another live switch: the setting changes with the toggle, whether or not the player ends
    // with OK.
    connect(showJoin_, &QCheckBox::toggled, this,
            [this](bool on) { settings_.bVisualShowJoin = on; });
    left->addWidget(embossBox_);
    left->addWidget(woodBox_);
    left->addWidget(showJoin_);
    // The ghost picture behind the pieces and how strongly it shows.
    auto* ghostRow = new QHBoxLayout;
    ghost_ = new QCheckBox(page);
    ghost_->setObjectName("CB_VisualGhost");
    captioned_.emplace_back("CB_VisualGhost", ghost_);
    ghostOpacity_ = new QSpinBox(page);
    ghostOpacity_->setObjectName("E_VisualGhostOpacity");
    ghostOpacity_->setRange(GHOST_MIN_OPACITY, GHOST_MAX_OPACITY);
    ghostOpacity_->setSuffix(" %");
    connect(ghost_, &QCheckBox::toggled, ghostOpacity_, &QSpinBox::setEnabled);
    ghostRow->addWidget(ghost_);
    ghostRow->addWidget(ghostOpacity_);
    ghostRow->addStretch();
    left->addLayout(ghostRow);
    left->addStretch();
    row->addLayout(left);
    // Created after the radio buttons are connected, which is why RedrawPreview tests this pointer
    // for null.
    previewView_ = new TSurfaceView(page);
    previewView_->setObjectName("I_ViewEmboss");
    row->addWidget(previewView_, 0, Qt::AlignTop);
    return page;
}

QWidget* TF_Options::MakeLangPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* cap = new QLabel(page);
    cap->setObjectName("L_LangListCap");
    captioned_.emplace_back("L_LangListCap", cap);
    langList_ = new QListWidget(page);
    langList_->setObjectName("LV_LangList");
    langList_->setViewMode(QListView::IconMode);
    langList_->setIconSize(QSize(60, 40));
    langList_->setGridSize(QSize(110, 70));
    langList_->setMovement(QListView::Static);
    langList_->setResizeMode(QListView::Adjust);
    langList_->setMinimumSize(400, 160);
    // Raised for program changes too, so Activate blocks the list's signals while it fills it.
    connect(langList_, &QListWidget::currentRowChanged, this, &TF_Options::LanguageChosen);
    langName_ = new QLabel(page);
    langName_->setObjectName("L_LangName");
    QFont f = langName_->font();
    f.setBold(true);
    langName_->setFont(f);
    langAuthor_ = new QLabel(page);
    langAuthor_->setObjectName("L_LangAuthor");
    langNoHelp_ = new QLabel(page);
    langNoHelp_->setObjectName("L_LangNoHelp");
    langNoHelp_->setWordWrap(true);
    l->addWidget(cap);
    l->addWidget(langList_);
    l->addSpacing(16);
    l->addWidget(langName_);
    l->addWidget(langAuthor_);
    l->addWidget(langNoHelp_);
    return page;
}

QWidget* TF_Options::MakeDnPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* srcCap = new QLabel(page);
    srcCap->setObjectName("L_DnSrcCap");
    captioned_.emplace_back("L_DnSrcCap", srcCap);
    // The player's own host is typed here (the two entries are placeholders); the host in use
    // is offered in the list beside them.
    dnSrc_ = new QComboBox(page);
    dnSrc_->setObjectName("CB_DnSrc");
    dnSrc_->setEditable(true);
    // Pressing Enter in the box must not add the typed text as a list entry; Fill alone adds
    // hosts.
    dnSrc_->setInsertPolicy(QComboBox::NoInsert);
    dnSrc_->setMinimumContentsLength(28);
    useSecure_ = new QCheckBox(page);
    useSecure_->setObjectName("CB_UseSecure");
    captioned_.emplace_back("CB_UseSecure", useSecure_);
    auto* methodCap = new QLabel(page);
    methodCap->setObjectName("L_SecureMethodCap");
    captioned_.emplace_back("L_SecureMethodCap", methodCap);
    secureMethod_ = new QComboBox(page);
    secureMethod_->setObjectName("CB_SecureMethod");
    // Follows the check box only when it changes; Fill sets the starting state itself.
    connect(useSecure_, &QCheckBox::toggled, secureMethod_, &QWidget::setEnabled);
    l->addWidget(srcCap);
    l->addWidget(dnSrc_);
    l->addWidget(useSecure_);
    l->addWidget(methodCap);
    l->addWidget(secureMethod_);
    l->addStretch();
    return page;
}

// Collects every text to be translated, with the control or callback that receives it. The
// callbacks capture this dialog, so the table must not be applied after the dialog is gone.
TCaptionTable TF_Options::CaptionTable() {
    TCaptionTable t(LG_OPTIONS);
    t.Add("FormCaption", this);
    for (const auto& [key, control] : captioned_)
        t.Add(key, control);
    t.Add(LG_ALL, "B_Ok", ok_).Add(LG_ALL, "B_Cancel", cancel_).Add(LG_ALL, "B_Help", help_);
    for (int i = 0; i < 3; ++i)
        t.AddCustom(LG_OPTIONS, "CB_PlayModes" + std::to_string(i),
                    [this, i](const QString& s) { playModes_->setItemText(i, s); });
    // The three combination lists share one set of texts, so each key text goes to the same
    // position in all of them.
    for (int i = 0; i < 7; ++i)
        t.AddCustom(LG_OPTIONS, "Key" + std::to_string(i), [this, i](const QString& s) {
            for (QComboBox* c : {rotCW_, rotCCW_, moveOW_})
                c->setItemText(i, s);
        });
    // The text is kept as a format, because the label must be built again each time the slider
    // moves.
    t.AddCustom(LG_OPTIONS, "L_AutoInterval", [this](const QString& s) {
        intervalFormat_ = s;
        UpdateLabels();
    });
    t.AddCustom(LG_OPTIONS, "L_StuckKoef", [this](const QString& s) {
        stuckFormat_ = s;
        UpdateLabels();
    });
    return t;
}

void TF_Options::UpdateLabels() {
    autoInterval_->setText(Formatted(intervalFormat_, autoChange_->value()));
    stuckLabel_->setText(Formatted(stuckFormat_, stuckKoef_->value()));
}

void TF_Options::SetWoodColour(TColor c) {
    woodColour_ = c;
    const TRgb rgb = SplitColor(c);
    QPixmap swatch(36, 16);
    swatch.fill(QColor(rgb.r, rgb.g, rgb.b));
    woodSwatch_->setIcon(QIcon(swatch));
    woodSwatch_->setIconSize(swatch.size());
    // Does nothing while filling_ is set, so Fill calls this method only after clearing the flag.
    RedrawPreview();
}

// Sets every control from the record except two parts: the chosen language, which comes from
// Activate, and the visibility of the test panel. It can be called more than once.
void TF_Options::Fill(const TOptionsRecord& r) {
    filling_ = true;
    autoChange_->setValue(r.iAutoInterval);
    autoSave_->setChecked(r.bAutoSave);
    // toggled is raised only on a change: a box that is already off and stays off sends nothing,
    // so the enabled state is set here as well.
    autoInterval_->setEnabled(r.bAutoSave);
    autoChange_->setEnabled(r.bAutoSave);
    soundPlay_->setChecked(r.bSoundPlay);
    // An index of -1 clears the selection, and Record reads it back as -1.
    rotCW_->setCurrentIndex(r.iRotCW);
    rotCCW_->setCurrentIndex(r.iRotCCW);
    moveOW_->setCurrentIndex(r.iMoveOW);
    singleWin_->setChecked(r.bSingleWin);
    clickToDrag_->setChecked(r.bClickToDrag);
    stuckKoef_->setValue(r.iStuckKoef);
    emboss_[ClampRange(r.iEmboss, 0, 3)]->setChecked(true);
    wood_[ClampRange(r.iWood, 0, 2)]->setChecked(true);
    showJoin_->setChecked(r.bShowJoin);
    ghost_->setChecked(r.bGhost);
    ghostOpacity_->setValue(r.iGhostOpacity);
    ghostOpacity_->setEnabled(r.bGhost);
    const QString source = QString::fromStdString(r.sDnSrc);
    // Drops the host that an earlier call added, so the list does not grow with each Fill.
    while (dnSrc_->count() > placeholderSources_)
        dnSrc_->removeItem(dnSrc_->count() - 1);
    // MatchFixedString ignores letter case, so a host that differs from an entry only in case is
    // not added a second time.
    if (!source.isEmpty() && dnSrc_->findText(source, Qt::MatchFixedString) < 0)
        dnSrc_->addItem(source);
    const int known = dnSrc_->findText(source, Qt::MatchFixedString);
    if (known >= 0) dnSrc_->setCurrentIndex(known);
    dnSrc_->setEditText(source); // as it stands, whatever the letter case of the list entry
    useSecure_->setChecked(r.bUseSecure);
    secureMethod_->setCurrentIndex(ClampRange(r.iSecureMethod, 0, SECURE_METHOD_COUNT - 1));
    secureMethod_->setEnabled(r.bUseSecure);
    testThumbPath_->setText(Q(r.sThumbPath));
    testSiteDir_->setText(Q(r.sSiteJigsawsDir));
    // Cleared before the three calls below, since two of them return early or skip the preview
    // while it is set.
    filling_ = false;
    SetWoodColour(r.WoodColor);
    PlayChanged();
    UpdateLabels();
}

// Records the language in force and rebuilds the language list from the folder. It must run before
// OK can be checked properly, because accept compares against curLang_ and looks in langDir_.
void TF_Options::Activate(const std::string& langDir, const std::string& curLang) {
    langDir_ = langDir;
    curLang_ = curLang;
    chosenLang_ = curLang;
    RedrawPreview();
    PlayChanged();

    // The language list: every language with its flag, the current one chosen.
    langs_ = BuildLanguageList(langDir);
    // Clearing the list and setting its row would otherwise call LanguageChosen, which overwrites
    // chosenLang_ even when the row is only a stand-by for a language without a file.
    const QSignalBlocker block(langList_);
    langList_->clear();
    const QPixmap custom = CustomFlag();
    int current = -1;
    for (size_t i = 0; i < langs_.size(); ++i) {
        const LANG_INFO& info = langs_[i];
        // The caption is the first name that is not empty: local, then English, then the file's
        // own name. LanguageChosen uses the same order.
        const std::string caption = !info.localname.empty() ? info.localname
                                    : !info.engname.empty() ? info.engname
                                                            : info.name;
        QPixmap flag = info.sFlagFile.empty() ? QPixmap() : FlagPicture(info.sFlagFile);
        // The flag keeps its colours when its entry is selected.
        QIcon icon(flag.isNull() ? custom : flag);
        icon.addPixmap(flag.isNull() ? custom : flag, QIcon::Selected);
        auto* item = new QListWidgetItem(icon, Q(caption));
        langList_->addItem(item);
        // The first entry that matches, ignoring case, is the current one; later duplicates are
        // listed but not selected.
        if (current < 0 && EqualsNoCase(info.name, curLang)) current = static_cast<int>(i);
    }
    langName_->clear();
    langAuthor_->clear();
    langNoHelp_->hide();
    if (!langs_.empty()) {
        langList_->setCurrentRow(current >= 0 ? current : 0);
        // The list shows the first language when the current one has no file; the choice
        // stays the current language until the player picks another.
        if (current >= 0) LanguageChosen();
    }
    chosenLang_ = curLang;
    // Takes the spelling used in the list, which may differ from curLang in case; the comparisons
    // in CheckOptions and ApplyOptions ignore that difference.
    if (current >= 0) chosenLang_ = langs_[current].name;
}

void TF_Options::LanguageChosen() {
    const int row = langList_->currentRow();
    // The row is -1 when nothing is selected, so this test also guards the index into langs_.
    if (row < 0 || row >= static_cast<int>(langs_.size())) return;
    const LANG_INFO& info = langs_[row];
    const std::string name = !info.localname.empty() ? info.localname
                             : !info.engname.empty() ? info.engname
                                                     : info.name;
    langName_->setText(Q(name));
    langAuthor_->setText(Q(info.author));
    langNoHelp_->setText(Q(info.l_onlyinterface));
    // The note about missing help shows only for a language that has none.
    langNoHelp_->setVisible(!info.bHelp);
    chosenLang_ = info.name;
}

// Reads the controls as they stand, without checking them. The wood colour and the language have
// no control that holds their value, so they come from woodColour_ and chosenLang_.
TOptionsRecord TF_Options::Record() const {
    TOptionsRecord r;
    r.bAutoSave = autoSave_->isChecked();
    r.iAutoInterval = autoChange_->value();
    r.bSoundPlay = soundPlay_->isChecked();
    r.iRotCW = rotCW_->currentIndex();
    r.iRotCCW = rotCCW_->currentIndex();
    r.iMoveOW = moveOW_->currentIndex();
    r.bSingleWin = singleWin_->isChecked();
    r.bClickToDrag = clickToDrag_->isChecked();
    r.iStuckKoef = stuckKoef_->value();
    // If no button is checked, the record keeps its own default style.
    for (int i = 0; i < 4; ++i)
        if (emboss_[i]->isChecked()) r.iEmboss = i;
    for (int i = 0; i < 3; ++i)
        if (wood_[i]->isChecked()) r.iWood = i;
    r.WoodColor = woodColour_;
    r.bShowJoin = showJoin_->isChecked();
    r.bGhost = ghost_->isChecked();
    r.iGhostOpacity = ghostOpacity_->value();
    r.sLang = chosenLang_;
    // In an editable box this is the text in the edit field, so a typed host counts without being
    // a list entry.
    r.sDnSrc = dnSrc_->currentText().toStdString();
    r.bUseSecure = useSecure_->isChecked();
    r.iSecureMethod = secureMethod_->currentIndex();
    // isHidden tells whether the panel itself was hidden. isVisible would also turn false once the
    // dialog closes, and ApplyOptions would then drop the panel's edits.
    r.bTestPanel = !testPanel_->isHidden();
    r.sThumbPath = testThumbPath_->text().toStdString();
    r.sSiteJigsawsDir = testSiteDir_->text().toStdString();
    return r;
}

void TF_Options::SchemeChosen(int index) {
    // "Other" stands for no particular scheme, so choosing it leaves the controls as they are.
    if (index != SCHEME_STANDARD && index != SCHEME_SIMPLE) return;
    TOptionsRecord r = Record();
    SelectScheme(r, index == SCHEME_STANDARD ? PLAY_STANDARD : PLAY_SIMPLE);
    // Without the flag, the first changed list would run PlayChanged on a mixture of old and new
    // values and could switch the scheme list to "Other" halfway.
    filling_ = true;
    rotCW_->setCurrentIndex(r.iRotCW);
    rotCCW_->setCurrentIndex(r.iRotCCW);
    moveOW_->setCurrentIndex(r.iMoveOW);
    singleWin_->setChecked(r.bSingleWin);
    clickToDrag_->setChecked(r.bClickToDrag);
    filling_ = false;
    PlayChanged();
}

void TF_Options::PlayChanged() {
    if (filling_) return;
    // With a single window the move action is only greyed out: its selection is kept and still
    // counts in the scheme name and in the check on OK.
    moveOWLabel_->setEnabled(!singleWin_->isChecked());
    moveOW_->setEnabled(!singleWin_->isChecked());
    // The enum values equal the positions in the scheme list, so the result serves directly as the
    // index.
    playModes_->setCurrentIndex(SchemeNameOf(Record()));
}

void TF_Options::RedrawPreview() {
    // Two cases return early: Fill is still setting controls, or the page is still being built and
    // has no preview widget.
    if (filling_ || previewView_ == nullptr) return;
    int32_t emboss = 0, wood = 0;
    for (int i = 0; i < 4; ++i)
        if (emboss_[i]->isChecked()) emboss = i;
    for (int i = 0; i < 3; ++i)
        if (wood_[i]->isChecked()) wood = i;
    // The swatch is of use only for the style that takes a colour.
    woodSwatch_->setVisible(wood == WOOD_WOOD);
    PreviewEffects(preview_, mask_, picture_, woodColour_, static_cast<uint8_t>(wood),
                   static_cast<uint8_t>(emboss));
    previewView_->Show(preview_);
}

void TF_Options::PickWoodColour() {
    TPickerInputs in;
    in.value = woodColour_;
    in.form = CHART_SQUARE;
    in.defaults = {DEFAULT_WOOD_COLOR, 0x92ADBE};
    in.target = PICK_WOOD_COLOUR;
    in.bTextures = false;
    // The picker changes the colour live through onApply, so the old one is kept for putting back
    // when the player cancels.
    const TColor before = woodColour_;
    // Passing no texture pictures is allowed because in.bTextures is false. The picker lives on
    // the stack, so onPickerShown must be finished with it when it returns.
    TF_ColorPicker picker(in, lang_.Texts, nullptr, this);
    picker.setWindowTitle(Q(lang_.Texts.Lookup(LG_OPTIONS, "GB_VisualWoodColor")));
    picker.onApply = [this](int32_t v) { SetWoodColour(v); };
    // When the hook is set, it replaces exec. The result is then read from the picker, which
    // starts as rejected, so a hook that does not accept it gets the old colour back.
    if (onPickerShown) {
        onPickerShown(picker);
    } else if (picker.exec() != QDialog::Accepted) {
        SetWoodColour(before);
        return;
    }
    if (picker.result() != QDialog::Accepted) SetWoodColour(before);
}

void TF_Options::accept() {
    std::string path;
    // Each failure shows its message and returns without calling the base class, so the dialog
    // stays open with the player's entries.
    switch (CheckOptions(Record(), curLang_, langDir_, &path)) {
    case TOptionsCheck::KeysMustDiffer:
        // The mouse settings in view behind the warning.
        pages_->setCurrentIndex(OP_PLAY);
        ui_.MessageBox({"Options", "MS_KeysMustBeDiff", {}}, TMsgIcon::Warning, TMsgButtons::Ok);
        return;
    case TOptionsCheck::LanguageMissing:
        ui_.MessageBox({"Options", "MS_CantFindLangFile", {path}}, TMsgIcon::Warning,
                       TMsgButtons::Ok);
        return;
    case TOptionsCheck::BadDownloadSource:
        // Shows the text as typed, not the cleaned form, which is empty here.
        ui_.MessageBox({"Options", "MS_BadDnSrc", {dnSrc_->currentText().toStdString()}},
                       TMsgIcon::Warning, TMsgButtons::Ok);
        // The page and the focus are set after the message box has closed, so the player lands in
        // the field to correct.
        pages_->setCurrentIndex(OP_DN);
        dnSrc_->setFocus();
        return;
    case TOptionsCheck::Ok:
        break;
    }
    QDialog::accept();
}

std::string TF_Options::HelpPage() const {
    // A current index of -1, meaning no page, is clamped to the first entry.
    return HELP_PAGES[ClampRange(pages_->currentIndex(), 0, 5)];
}

int32_t TF_Options::HelpContext() const {
    return HELP_CONTEXTS[ClampRange(pages_->currentIndex(), 0, 5)];
}

void TF_Options::ToggleTestPanel() {
    // Record reads this same hidden state, so hiding the panel again also makes its edits stop
    // counting.
    testPanel_->setVisible(testPanel_->isHidden());
    adjustSize();
}

void TF_Options::mousePressEvent(QMouseEvent* event) {
    // Both keys must be held, and further modifiers such as Alt do not prevent it. Only presses
    // that no child widget has taken arrive here.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) ==
        (Qt::ControlModifier | Qt::ShiftModifier))
        ToggleTestPanel();
    QDialog::mousePressEvent(event);
}

void TF_Options::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (onHelp) onHelp(HelpPage());
        // F1 ends here even when no help handler is set; other keys go on to QDialog, which
        // handles Enter and Escape.
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorl
