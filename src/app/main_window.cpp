#include "app/main_window.h"

#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "cut/tab_sheet.h"
#include "figures/figures.h"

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

void TF_Main::closeEvent(QCloseEvent* event) {
    if (settingsRead_) WriteAllSettings();
    event->accept();
}

} // namespace quorl
