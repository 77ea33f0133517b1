#include "app/main_window.h"

#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "cut/tab_sheet.h"
#include "figures/figures.h"
#include "settings/qt/color_picker.h"
#include "settings/qt/options_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

namespace quorl {

TF_Main::TF_Main(const TPlatformFolders& folders, QWidget* parent) : QMainWindow(parent) {
    InitFileNames(fileNames_, folders);
    setWindowTitle(QString::fromUtf8(PRODUCT_TITLE.data(), PRODUCT_TITLE.size()));
    setObjectName("TF_Main");
    field_ = new PlayField(this);
    field_->setObjectName("P_Field");
    setCentralWidget(field_);

    QMenu* game = menuBar()->addMenu("Game");
    game->setObjectName("MI_Game");
    QAction* bkgAll =
        game->addAction("Bkg for All Wins...", this, [this] { RunBackgroundPicker(true); });
    bkgAll->setObjectName("MI_GameBkgAll");
    QAction* bkgCur =
        game->addAction("Bkg for Cur Win...", this, [this] { RunBackgroundPicker(false); });
    bkgCur->setObjectName("MI_GameBkgCur");
    QAction* options = game->addAction("Options...", this, &TF_Main::RunOptions);
    options->setObjectName("MI_Options");
    QAction* quit = game->addAction("Exit", this, &QWidget::close);
    quit->setObjectName("MI_Exit");
    quit->setShortcut(QKeySequence::Quit);
    captions_.Register(this, TCaptionTable(LG_MAIN_FORM).AddMenuBar(menuBar()));

    ui_ = std::make_unique<QtPlayerUi>(
        this, QString::fromStdString(fileNames_.sProgramDir), [this](const TUiText& t) {
            const std::string text = lang_.Texts.Lookup(std::string_view(t.group), t.key);
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        });
    resize(1280, 800);

    textures_.SetFolder(fileNames_.sBkgPicsDir);
    textures_.LoadTextureButtons();
    options_ = new TF_Options(settings_, *ui_, lang_, this);
    captions_.Register(options_, options_->CaptionTable());

    std::string error;
    if (!LoadTabSheet(fileNames_.sProgramDir, &error))
        ui_->PlainMessage("The game's data is incomplete (" + error + "); please reinstall.");
}

TF_Main::~TF_Main() {
    DoneFileNames(fileNames_);
}

IPlayerUi& TF_Main::Ui() {
    return *ui_;
}

void TF_Main::ReadAllSettings() {
    std::string error;
    if (!ReadSettings(SettingsPathsOf(fileNames_), settings_, &error))
        ui_->PlainMessage("The settings could not be read (" + error + "); the defaults apply.");
    // The level page starts from the stored cutting choices.
    game_.Defaults = settings_.DefJig;
    fileNames_.sHelpFile =
        ApplyStartLanguage(lang_, fileNames_.sLanguageDir, settings_.sCurLang, *ui_);
    captions_.ApplyAll(lang_.Texts);
    if (settings_.bFullScreen != isFullScreen())
        setWindowState(windowState() ^ Qt::WindowFullScreen);
    settingsRead_ = true;
}

bool TF_Main::WriteAllSettings() {
    const JIG_P& d = game_.Defaults;
    JIG_P& stored = settings_.DefJig;
    stored.Level = d.Level;
    stored.Rotate = d.Rotate;
    stored.BorderStyle = d.BorderStyle;
    stored.ShapeStyle = d.ShapeStyle;
    stored.SpreadOut = d.SpreadOut;
    stored.FitToScreen = d.FitToScreen;
    settings_.sCurLang = lang_.sCurLang;
    settings_.bFullScreen = isFullScreen();
    std::string error;
    if (WriteSettings(fileNames_.sIniFile, settings_, &error)) return true;
    ui_->PlainMessage("The settings could not be saved (" + error + ").");
    return false;
}

bool TF_Main::ApplyLanguage(const std::string& name) {
    if (!LoadLanguageTexts(lang_, fileNames_.sLanguageDir, name, *ui_)) return false;
    lang_.sCurLang = name;
    std::string help = FindHelpFolder(fileNames_.sLanguageDir, name);
    fileNames_.sHelpFile =
        help.empty() ? FindHelpFolder(fileNames_.sLanguageDir, DEFAULT_LANGUAGE) : help;
    captions_.ApplyAll(lang_.Texts);
    return true;
}

void TF_Main::RunOptions() {
    options_->Fill(FillOptions(settings_));
    options_->Activate(fileNames_.sLanguageDir, lang_.sCurLang);
    const int result = runOptions ? runOptions(*options_) : options_->exec();
    if (result == QDialog::Accepted) ApplyOptionsRecord(options_->Record());
}

void TF_Main::ApplyOptionsRecord(const TOptionsRecord& r) {
    ITableHooks& h = Hooks();
    const bool loaded = h.GameLoaded();
    if (loaded) h.ClearSelection();
    const TOptionsApplied a = ApplyOptions(r, settings_);
    if (a.bSingleWinTurnedOn && loaded) h.GatherIntoFirstWindow();
    if (a.bEffectsChanged && loaded) {
        const int steps = a.bNewEffectOn ? (h.GameRotates() ? 5 : 2) : 1;
        ui_->ShowProgress({"Main Form", "Prog_ChangeEmboss", {}}, steps);
        if (a.bEmbossChanged) h.RecomputeEmboss();
        ui_->StepProgress(steps > 1 ? steps - 1 : 1);
        h.RecomputeWoodEdges();
        ui_->StepProgress(steps);
        ui_->HideProgress();
    }
    // Only a language the player changed is applied: the one in force is already in place.
    if (a.bLanguageChanged) ApplyLanguage(r.sLang);
    settings_.sCurLang = lang_.sCurLang;
    if (loaded) h.RedrawTable();
}

void TF_Main::TellTextureFailure(int32_t texture) {
    if (texture == 0 || !textures_.TakeFirstFailure(texture)) return;
    ui_->MessageBox({"Color Picker", "MS_CantLoadTexture", {TTextureStore::TextureFile(texture)}},
                    TMsgIcon::Warning, TMsgButtons::Ok);
}

void TF_Main::ApplyBackgroundChoice(int32_t target, int32_t value) {
    ITableHooks& h = Hooks();
    TBackgroundJob job{textures_};
    h.LargestTableArea(job.areaWidth, job.areaHeight);
    ApplyPickedBackground(backgrounds_, job, target, value);
    h.BackgroundsChanged(backgrounds_, textures_.Picture());
    h.RedrawTable();
    TellTextureFailure(job.failedTexture);
}

void TF_Main::RunBackgroundPicker(bool allWindows) {
    ITableHooks& h = Hooks();
    h.ClearSelection();
    const int32_t target =
        allWindows ? PICK_ALL_WINDOWS : ClampRange(h.CurrentWindow(), 0, GAME_WINDOW_COUNT - 1);
    const TBackgroundState before = backgrounds_;
    TPickerInputs in;
    in.value = allWindows ? backgrounds_.iCommon : backgrounds_.aWin[target];
    in.form = CHART_SQUARE;
    in.defaults = {DEFAULT_BACKGROUND};
    in.target = target;
    in.bTextures = allWindows;
    TF_ColorPicker picker(in, lang_.Texts, &textures_.Buttons(), this);
    // The caption is the command's own, without its dots.
    if (auto* action = findChild<QAction*>(allWindows ? "MI_GameBkgAll" : "MI_GameBkgCur")) {
        QString caption = action->text();
        caption.remove(caption.indexOf("..."), caption.contains("...") ? 3 : 0);
        caption.remove(caption.indexOf(QChar(0x2026)), caption.contains(QChar(0x2026)) ? 1 : 0);
        picker.setWindowTitle(caption.remove('&'));
    }
    picker.onApply = [this, target](int32_t v) { ApplyBackgroundChoice(target, v); };
    const int result = runPicker ? runPicker(picker) : picker.exec();
    if (result == QDialog::Accepted) {
        h.BackgroundsAccepted();
    } else {
        backgrounds_ = before;
        TBackgroundJob job{textures_};
        h.LargestTableArea(job.areaWidth, job.areaHeight);
        ApplyAllBackgrounds(backgrounds_, job);
        h.BackgroundsChanged(backgrounds_, textures_.Picture());
        TellTextureFailure(job.failedTexture);
    }
    h.RedrawTable();
}

void TF_Main::closeEvent(QCloseEvent* event) {
    if (settingsRead_) WriteAllSettings();
    event->accept();
}

} // namespace quorl
