#include "app/main_window.h"

#include "app/command_shell.h"
#include "app/play_field.h"
#include "app/play_time_feed.h"
#include "app/qt_player_ui.h"
#include "app/screen_follower.h"
#include "app/start_timing.h"
#include "browser/qt/dir_view.h"
#include "cut/tab_sheet.h"
#include "dialogs/dialog_sources.h"
#include "dialogs/qt/about.h"
#include "dialogs/qt/credits.h"
#include "dialogs/qt/dialog_art.h"
#include "dialogs/qt/finish.h"
#include "dialogs/qt/help.h"
#include "dialogs/qt/info.h"
#include "dialogs/qt/quick_help.h"
#include "dialogs/qt/report_command.h"
#include "dialogs/qt/stats_window.h"
#include "download/qt/download_quorl.h"
#include "figures/figures.h"
#include "lang/qt/plain_text.h"
#include "play/skins.h"
#include "saves/save_game.h"
#include "saves/saved_game_file.h"
#include "settings/qt/color_picker.h"
#include "settings/qt/options_dialog.h"
#include "settings/settings.h"
#include "stats/stats_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <filesystem>

namespace quorl {

namespace {

// Caption text: white, bold, small, with its alpha equal to its blue byte.
// The solved picture's two text lines, size 10 in the default face: the info text, then the
// summary drawn part by part, the date at the right.
void PaintSolvedText(TMyBitmap& pic, const TSolvedText& text) {
    const int32_t W = pic.Width() - 2, H = pic.Height() - 52;
    QImage img(pic.Width(), pic.Height(), QImage::Format_RGB32);
    // Our colours keep red in the low byte, Qt's keep blue there.
    for (int32_t y = 0; y < pic.Height(); ++y)
        for (int32_t x = 0; x < pic.Width(); ++x) {
            const TColor c = pic.GetPixel(x, y);
            img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    {
        QPainter p(&img);
        QFont regular = QApplication::font();
        regular.setPointSize(10);
        QFont bold = regular;
        bold.setBold(true);
        p.setFont(regular);
        const int32_t ascent = QFontMetrics(regular).ascent();
        p.setPen(Qt::black);
        p.drawText(10, H + 6 + ascent, QString::fromStdString(text.info));
        int32_t x = 10;
        auto part = [&](const QString& s, const QFont& f, const QColor& c) {
            p.setFont(f);
            p.setPen(c);
            p.drawText(x, H + 31 + ascent, s);
            x += QFontMetrics(f).horizontalAdvance(s);
        };
        part("Assembled from  ", regular, Qt::black);
        part(QString::number(text.pieces), bold, Qt::black);
        part("  pieces", regular, Qt::black);
        if (text.border) part("  with border", regular, QColor(0, 128, 128));
        if (text.rotation) part("  with rotation", regular, QColor(0, 0, 255));
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        p.setFont(regular);
        p.setPen(Qt::black);
        p.drawText(W + 2 - 10 - QFontMetrics(regular).horizontalAdvance(date), H + 31 + ascent,
                   date);
    }
    for (int32_t y = H; y < pic.Height(); ++y)
        for (int32_t x = 0; x < pic.Width(); ++x) {
            const QRgb q = img.pixel(x, y);
            pic.SetPixel(x, y,
                         static_cast<TColor>(qRed(q)) | (static_cast<TColor>(qGreen(q)) << 8) |
                             (static_cast<TColor>(qBlue(q)) << 16));
        }
}

void PaintCaption(const std::string& text, int32_t height, TMyBitmap& pic, TMyRect& box) {
    QImage img(pic.Width(), pic.Height(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QFont font("Tahoma");
    font.setPointSize(8);
    font.setBold(true);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::white);
    const QString s = QString::fromStdString(text);
    const QRect r =
        p.boundingRect(QRect(0, 0, pic.Width(), height), Qt::AlignLeft | Qt::AlignVCenter, s);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, s);
    p.end();
    for (int32_t y = 0; y < pic.Height(); ++y) {
        const uchar* src = img.constScanLine(y);
        uint8_t* dst = pic.RowPtr(y);
        for (int32_t x = 0; x < pic.Width(); ++x, src += 4, dst += 4) {
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = src[0]; // white text: the blue byte carries the coverage
        }
    }
    const QRect in = r.intersected(QRect(0, 0, pic.Width(), pic.Height()));
    if (!in.isEmpty()) box.InitSize(in.left(), in.top(), in.width(), in.height());
}

} // namespace

class TF_Main::GameFiles : public IGameFiles {
public:
    explicit GameFiles(TF_Main& main) : main_(main) {}
    // The open dialog, made once and kept: its lists and thumbnails survive between showings.
    TF_DirView& Dialog() {
        if (!dialog_) {
            TDirViewContext ctx{main_.game_,
                                main_.flags_,
                                main_.fileNames_,
                                main_.lang_.Texts,
                                [](const std::string& path, TMyBitmap& thumb, JIG_P* header) {
                                    return ReadSaved(path, thumb, header);
                                },
                                [this] { main_.RunDownloadDialog(); },
                                [this] { return main_.Download().FirstInstalled(); }};
            dialog_ = std::make_unique<TF_DirView>(std::move(ctx), &main_);
            dialog_->RegisterCaptions(main_.captions_);
            dialog_->onHelp = [this](const std::string& page) {
                ShowHelpPage(page, dialog_.get());
            };
        }
        return *dialog_;
    }
    std::optional<TStartRequest> OpenDialog(const std::string& preselect) override {
        TF_DirView& dialog = Dialog();
        const TSavedTable& table = main_.game_.table;
        dialog.SetFitArea(table.FieldW > 0 ? table.FieldW : 1600,
                          table.FieldH > 0 ? table.FieldH : 900);
        dialog.SetRemembered(ChoicesOf(main_.game_.params.Defaults));
        std::optional<TStartRequest> chosen =
            dialog.Open(preselect, std::exchange(main_.openAtLevelPage_, false));
        if (chosen) startTiming.Chosen();
        // The level page's choices are remembered for the next jigsaw, also after Cancel.
        SetChoices(main_.game_.params.Defaults, dialog.Remembered());
        // A new jigsaw's start counts as a save.
        if (chosen && !chosen->path.ends_with(".sv1"))
            main_.autoSaver_.Restart(TAutoSaveClock::now());
        return chosen;
    }
    std::string SaveDialog() override { return Dialog().Run(TF_DirView::MODE_SAVE, {}); }
    bool SaveGame(const std::string& path) override { return main_.SaveGameTo(path); }
    bool ReadSavedHeader(const std::string& path) override { return main_.ReadSavedHeader(path); }

    // Off unless QUORL_START_TIMING is set (see start_timing.h).
    TStartTiming startTiming;

private:
    // Only the header: the game on the table stays as it is.
    static bool ReadSaved(const std::string& path, TMyBitmap& thumb, JIG_P* header) {
        TResultOf<TSavedHeader, TReadFailure> read = ReadSavedGameHeader(path);
        if (!read) return false;
        thumb = std::move(read->Thumb);
        if (header) *header = read->Params;
        return true;
    }

    TF_Main& main_;
    // The window is also the dialog's Qt parent. This pointer deletes it first, since the window's
    // members are destroyed before its base class deletes its children.
    std::unique_ptr<TF_DirView> dialog_;
};

// Save As asks through the game's own file dialog in its save mode.
// The solved picture's name: in the pictures folder, the jigsaw's name with ".bmp" proposed;
// a name typed without ".bmp" or ".png" gets the extension of the chosen type.
std::string TF_Main::AskSolvedImagePath() {
    const QString bmp = "Bitmap (*.bmp)", png = "PNG (*.png)";
    QFileDialog dlg(this, QString::fromStdString(lang_.Texts.Lookup("Main Form", "SD_SaveImage")));
    dlg.setObjectName("SD_SaveImage");
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog: its texts follow the game's language, and the chosen type sets the
    // extension the same way on every desktop.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setNameFilters({bmp, png});
    dlg.setDefaultSuffix("bmp");
    dlg.setDirectory(QFile::decodeName(fileNames_.sPicturesDir.c_str()));
    dlg.selectFile(QFile::decodeName(game_.table.sJigName.c_str()) + ".bmp");
    connect(&dlg, &QFileDialog::filterSelected, &dlg,
            [&dlg, png](const QString& f) { dlg.setDefaultSuffix(f == png ? "png" : "bmp"); });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    QString path = dlg.selectedFiles().first();
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext != "bmp" && ext != "png") path += dlg.selectedNameFilter() == png ? ".png" : ".bmp";
    return QFile::encodeName(path).toStdString();
}

// Save As asks through the game's own file dialog in its save mode.
std::string TF_Main::AskSavePath() {
    // A function set in runSaveDialog takes the place of the dialog.
    if (runSaveDialog) return runSaveDialog();
    return files_->SaveDialog();
}

TF_Main::TF_Main(const TPlatformFolders& folders, QWidget* parent) : QMainWindow(parent) {
    InitFileNames(fileNames_, folders);
    setWindowTitle(QString::fromUtf8(PRODUCT_TITLE.data(), PRODUCT_TITLE.size()));
    setObjectName("TF_Main");
    ui_ = std::make_unique<QtPlayerUi>(
        this, QString::fromStdString(fileNames_.sProgramDir), [this](const TUiText& t) {
            const std::string text = lang_.Texts.Lookup(std::string_view(t.group), t.key);
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        });
    files_ = std::make_unique<GameFiles>(*this);
    game_.params.Defaults = settings_.DefJig;
    // A game started without a typed seed takes the generator's state as its seed.
    game_.table.Rng.Seed(ClockSeed());

    records_ =
        std::make_unique<TGameRecords>(fileNames_.sDataDir + std::string(STATS_FILE_NAME), *ui_);
    records_->showStats = [this] { ShowStatistics(); };
    // The table, with the settings' defaults until the settings file is read.
    play_ = std::make_unique<TPlayController>(game_, flags_, *ui_);
    play_->SetPlayObserver(records_.get());
    timeFeed_ = std::make_unique<TPlayTimeFeed>(*this, *records_);
    ApplyPlaySettings();
    TFinishHooks finish;
    finish.saveDialog = [this] { return AskSolvedImagePath(); };
    finish.finishDialog = [this] {
        return AskSaveFinished(DialogTextsOf(lang_.Texts), this, records_->LastFinish());
    };
    finish.textPainter = PaintSolvedText;
    finish.pause = [this](int32_t ms) {
        field_->ShowChanges();
        QThread::msleep(static_cast<unsigned long>(ms));
    };
    TSkins skins;
    LoadSkins(skins, fileNames_.sProgramDir);
    play_->SetSkins(std::move(skins));
    play_->SetCaptionPainter(PaintCaption);
    play_->SetTextLookup([this](const TUiText& t) { return lang_.Texts.TextOf(t, false); });

    field_ = new PlayField(this);
    field_->setObjectName("P_Field");
    setCentralWidget(field_);
    field_->SetController(play_.get());
    field_->SetCursorFolder(QString::fromStdString(fileNames_.sProgramDir));
    play_->SetFinishHooks(std::move(finish));
    SetUpTableHooks();

    BuildCommands();
    AddHelpMenu();
    BindGameCommands();
    play_->SetTableCommandsHook(
        [this](const TPlayController::TTableCommands& c) { ShowTableCommands(c); });

    // The window starts on the screen's work area (the screen minus its panels).
    // The play area of the window mode follows once the window is shown.
    if (const QScreen* sc = screen()) setGeometry(sc->availableGeometry());

    textures_.SetFolder(fileNames_.sBkgPicsDir);
    textures_.LoadTextureButtons();
    options_ = new TF_Options(settings_, *ui_, lang_, this);
    options_->onHelp = [this](const std::string& page) { ShowHelpPage(page, options_); };
    captions_.Register(options_, options_->CaptionTable());

    // Reported by ReadAllSettings: no language texts are loaded yet.
    TResultOf<TTabSheet> sheet = LoadTabSheet(fileNames_.sProgramDir);
    TResultOf<TFigureLibrary> figures =
        sheet ? LoadFigures(fileNames_.sProgramDir, *ui_) : TResult::Failure(sheet.message);
    if (sheet) tabSheet_ = std::move(*sheet);
    if (figures)
        figures_ = std::move(*figures);
    else
        dataError_ = std::move(figures.message);
}

// Help, the report and the small windows; their texts follow the language in force.
void TF_Main::AddHelpMenu() {
    const TDialogArt art = LoadDialogArt(fileNames_.sProgramDir);
    quickHelp_ = new TF_Help(this, art);
    connect(quickHelp_, &TF_Help::showAtStartChanged, this,
            [this](bool on) { settings_.bShowQuickHelp = on; });
    captions_.Register(quickHelp_,
                       TCaptionTable(LG_QUICK_HELP)
                           .AddCustom(LG_QUICK_HELP, "FormCaption", [this](const QString&) {
                               SetHelpLanguage(fileNames_.sLanguageDir, lang_.sCurLang);
                               SetHelpTexts(DialogTextsOf(lang_.Texts));
                               quickHelp_->ApplyTexts(DialogTextsOf(lang_.Texts));
                           }));
    SetHelpLanguage(fileNames_.sLanguageDir, lang_.sCurLang);

    shell_->On(TCmd::HelpCont, [this] { ShowHelpPage("cont-zub.htm", this); });
    shell_->On(TCmd::HelpQuick, [this] { quickHelp_->show(); });
    shell_->On(TCmd::HelpReport, [this] {
        CreateReportCommand(game_, flags_, ReportSettingsOf(settings_), fileNames_, *ui_);
    });
    shell_->On(TCmd::HelpCredits, [this] { ShowCredits(DialogTextsOf(lang_.Texts), this); });
    info_ = new TF_Info(this);
    shell_->On(TCmd::GameInfo, [this] { ShowGameInfo(); });
    // Through the table's commands, as the event scripts give them.
    for (const auto& [cmd, name] :
         {std::pair(TCmd::GamePlayTime, "playtime"), std::pair(TCmd::GameStats, "stats")})
        shell_->On(cmd, [this, name] {
            if (!flags_.bBusy) play_->Command(name);
        });
    shell_->On(TCmd::HelpAbout,
               [this, about = art.about] { ShowAbout(DialogTextsOf(lang_.Texts), this, about); });
}

// The commands of the saved games, the download and the play engine, bound to the command
// menu and the toolbar. The saved-game and download commands keep their actions (in a menu
// that is never shown) so they can be found and triggered by name.
void TF_Main::BindGameCommands() {
    auto* hidden = new QMenu(this);
    hidden->setObjectName("PM_Hidden");
    SetUpSavedGames(hidden);
    SetUpDownload(hidden);
    shell_->On(TCmd::FileSave, [this] { CmdSave(); });
    shell_->On(TCmd::FileSaveAs, [this] { CmdSaveAs(); });
    shell_->On(TCmd::FileDownload, [this] { CmdDownload(); });
    auto table = [this](TCmd c, auto fn) {
        shell_->On(c, [this, fn] {
            if (flags_.bBusy) return;
            fn(*play_);
            field_->ShowChanges();
        });
    };
    table(TCmd::FileSaveImage, [](TPlayController& p) { p.SaveSolvedImage(); });
    table(TCmd::GameSelectAll, [](TPlayController& p) { p.CmdSelectAll(); });
    table(TCmd::GameArrange, [](TPlayController& p) { p.CmdArrange(); });
    table(TCmd::GameGather, [](TPlayController& p) { p.CmdGather(); });
    // The marks of Find Loose Pieces pulse on the play engine's clock, ticked from here while
    // they show.
    auto* marks = new QTimer(this);
    marks->setInterval(50);
    connect(marks, &QTimer::timeout, this, [this, marks] {
        play_->Tick(static_cast<int32_t>(marks->interval()));
        field_->ShowChanges();
        if (!play_->Animating()) marks->stop();
    });
    table(TCmd::GameFindLoose, [marks](TPlayController& p) {
        p.CmdFindLoose();
        if (p.Animating()) marks->start();
    });
    table(TCmd::GameSpreadLoose, [](TPlayController& p) { p.CmdSpreadLoose(); });
    table(TCmd::GameEdgesToPocket, [](TPlayController& p) { p.CmdEdgesToPocket(); });
    table(TCmd::GameSortColour, [](TPlayController& p) { p.CmdSortColour(); });
    table(TCmd::GameColourToPockets, [](TPlayController& p) { p.CmdColourToPockets(); });
    shell_->On(TCmd::GameWeight, [this] {
        if (flags_.bBusy) return;
        // Placing starts where the pointer is (a toolbar click leaves it above the table).
        const QPoint at = field_->mapFromGlobal(QCursor::pos());
        play_->SetPointerPos(at.x(), at.y());
        play_->CmdWeight();
        field_->ShowChanges();
    });
    table(TCmd::PocketsTile, [](TPlayController& p) { p.CmdTile(); });
    table(TCmd::PocketsCascade, [](TPlayController& p) { p.CmdCascade(); });
}

void TF_Main::ApplyPlaySettings() {
    TPlayParams params = play_->Params();
    params.Effects = EffectOptionsOf(settings_.Opt);
    params.TableBkg = settings_.lBkg;
    params.Play = settings_.Play;
    params.StuckKoef = settings_.Opt.iStuckKoef;
    params.SoundPlay = settings_.bSoundPlay;
    params.ShowJoin = settings_.bVisualShowJoin;
    params.Ghost = settings_.bGhost;
    params.GhostOpacity = settings_.iGhostOpacity;
    play_->SetParams(params);
    if (quickHelp_) quickHelp_->SetMouseScheme(settings_.Play);
}

TStartJob TF_Main::Job() {
    const TPlayParams& params = play_->Params();
    return TStartJob{game_,
                     flags_,
                     *ui_,
                     *play_,
                     {params.Effects, fileNames_.sTempPicFile, fileNames_.sAutoSaveFile},
                     {&tabSheet_, &figures_},
                     [this](const std::string& path) { return LoadSavedGame(path); }};
}

IGameFiles& TF_Main::Files() {
    return *files_;
}

void TF_Main::CmdOpen() {
    if (flags_.bBusy) return;
    TBusyGuard busy(flags_);
    play_->SetInputEnabled(false);
    TStartJob job = Job();
    OpenGame(job, Files(), "", false);
    play_->SetInputEnabled(true);
    field_->ShowChanges();
    files_->startTiming.Painted();
    GameChanged();
}

bool TF_Main::StartPath(const std::string& path, const TLevelChoices* choices) {
    TResultOf<TStartRequest> prepared = PrepareJigsaw(
        fileNames_.sTempPicFile, path, choices ? *choices : ChoicesOf(game_.params.Defaults),
        game_.table.FieldW, game_.table.FieldH);
    if (!prepared) {
        ui_->PlainMessage(path + ": " + prepared.message);
        return false;
    }
    TStartRequest request = std::move(*prepared);
    // A new jigsaw's start counts as a save.
    autoSaver_.Restart(TAutoSaveClock::now());
    TBusyGuard busy(flags_);
    play_->SetInputEnabled(false);
    TStartJob job = Job();
    const bool ok = StartGame(job, request);
    play_->SetInputEnabled(true);
    field_->ShowChanges();
    GameChanged();
    return ok;
}

void TF_Main::StartUpHandOff(const std::string& file) {
    if (flags_.bBusy) return;
    if (file.empty() || !OpenFromCommandLine(file)) {
        TBusyGuard busy(flags_);
        play_->SetInputEnabled(false);
        const TRecentFiles& recent = settings_.Recent;
        TStartJob job = Job();
        OpenGame(job, Files(), recent.LastFileNum > 0 ? recent.aLast[0].sPath : std::string(),
                 false);
        play_->SetInputEnabled(true);
    }
    field_->ShowChanges();
    files_->startTiming.Painted();
    GameChanged();
    // The quick help comes up beside the table once the start-up open dialog has closed;
    // it is placed after showing, when its layout and frame give it its final size.
    quickHelp_->adjustSize();
    if (settings_.bShowQuickHelp) quickHelp_->show();
    quickHelp_->PlaceBeside(frameGeometry(), field_->mapToGlobal(QPoint(0, 0)).y());
}

void TF_Main::ShowStatistics() {
    records_->Reload(); // another instance may have added its games
    quorl::ShowStatistics(records_->View(), DialogTextsOf(lang_.Texts), this);
}

// The picture, its description and how far the game on the table has got.
void TF_Main::ShowGameInfo() {
    if (!flags_.bGameLoaded || flags_.bBusy) return;
    const TDialogTexts texts = DialogTextsOf(lang_.Texts);
    info_->ApplyTexts(texts);
    info_->SetThumb(ToQImage(game_.table.StoredThumb));
    info_->SetInfoText(QString::fromStdString(game_.table.InfoText));
    ShowImageInfo(*info_, InfoSourceOf(game_, flags_), texts);
}

TF_Main::~TF_Main() {
    // Pairs with InitFileNames in the constructor and runs while the members still exist.
    DoneFileNames(fileNames_);
}

IPlayerUi& TF_Main::Ui() {
    return *ui_;
}

void TF_Main::ReadAllSettings() {
    std::string error;
    const bool read = Succeeded(ReadSettings(SettingsPathsOf(fileNames_), settings_), error);
    // The level page starts from the stored cutting choices.
    game_.params.Defaults = settings_.DefJig;
    ApplyPlaySettings();
    quickHelp_->SetShowAtStart(settings_.bShowQuickHelp);
    fileNames_.sHelpFile =
        ApplyStartLanguage(lang_, fileNames_.sLanguageDir, settings_.sCurLang, *ui_);
    qtTexts_.Install(); // before the menus, whose shortcut column names keys through it
    captions_.ApplyAll(lang_.Texts);
    play_->SetTextLookup([this](const TUiText& t) { return lang_.Texts.TextOf(t, false); });
    RecaptionCommands();
    // Shown only now that the language's texts are loaded.
    if (!read)
        ui_->MessageBox({"Main Form", "MS_CantReadSettings", {error}}, TMsgIcon::Warning,
                        TMsgButtons::Ok);
    if (dataError_)
        ui_->MessageBox({"Main Form", "MS_DataIncomplete", {*dataError_}}, TMsgIcon::Error,
                        TMsgButtons::Ok);
    shell_->SetRecent(settings_.Recent);
    if (settings_.bFullScreen != shell_->FullScreen()) shell_->ToggleFullScreen();
    settingsRead_ = true;
}

bool TF_Main::WriteAllSettings(bool tell) {
    SetChoices(settings_.DefJig, ChoicesOf(game_.params.Defaults));
    settings_.sCurLang = lang_.sCurLang;
    settings_.bFullScreen = shell_->FullScreen();
    std::string error;
    if (Succeeded(WriteSettings(fileNames_.sIniFile, settings_), error)) return true;
    if (!tell) return false;
    ui_->MessageBox({"Main Form", "MS_CantSaveSettings", {error}}, TMsgIcon::Warning,
                    TMsgButtons::Ok);
    return false;
}

bool TF_Main::ApplyLanguage(const std::string& name) {
    // When the texts can't be loaded, the current language name, help folder and captions stay as
    // they are.
    if (!LoadLanguageTexts(lang_, fileNames_.sLanguageDir, name, *ui_)) return false;
    lang_.sCurLang = name;
    std::string help = FindHelpFolder(fileNames_.sLanguageDir, name);
    // A language without a help folder gets the one of the default language.
    fileNames_.sHelpFile =
        help.empty() ? FindHelpFolder(fileNames_.sLanguageDir, DEFAULT_LANGUAGE) : help;
    captions_.ApplyAll(lang_.Texts);
    play_->SetTextLookup([this](const TUiText& t) { return lang_.Texts.TextOf(t, false); });
    RecaptionCommands();
    return true;
}

void TF_Main::RunOptions() {
    // The controls are filled from the settings at each showing, so changes dropped by an earlier
    // cancel don't come back.
    options_->Fill(FillOptions(settings_));
    options_->Activate(fileNames_.sLanguageDir, lang_.sCurLang);
    const int result = runOptions ? runOptions(*options_) : options_->exec();
    if (result == QDialog::Accepted) ApplyOptionsRecord(options_->Record());
}

void TF_Main::ApplyOptionsRecord(const TOptionsRecord& r) {
    ITableHooks& h = Hooks();
    const bool loaded = h.GameLoaded();
    // The selection is dropped before windows are merged or piece images rebuilt.
    if (loaded) h.ClearSelection();
    // Writes the record into settings_ and reports what changed; the steps below act on that
    // report alone.
    const TOptionsApplied a = ApplyOptions(r, settings_);
    SyncPlayParams();
    if (a.bSingleWinTurnedOn && loaded) h.GatherIntoFirstWindow();
    if (a.bEffectsChanged && loaded) {
        // With a new effect on and rotating pieces there are 5 steps: the first one, then four for
        // the wood edges. Without rotation there are 2, and 1 when no effect was switched on.
        const int steps = a.bNewEffectOn ? (h.GameRotates() ? 5 : 2) : 1;
        ui_->ShowProgress({"Main Form", "Prog_ChangeEmboss", {}}, steps);
        if (a.bEmbossChanged) h.RecomputeEmboss();
        // The wood edges step on from here, one step per orientation built, so the bar only
        // grows.
        int32_t step = 1;
        ui_->StepProgress(step);
        h.RecomputeWoodEdges(step);
        // Brings the bar to its end even when the wood edges took fewer steps.
        ui_->StepProgress(steps);
        ui_->HideProgress();
    }
    // Only a language the player changed is applied: the one in force is already in place.
    if (a.bLanguageChanged) ApplyLanguage(r.sLang);
    // If the chosen language couldn't be loaded, this puts back the name of the one really in
    // force, so the failed choice is not stored.
    settings_.sCurLang = lang_.sCurLang;
    if (loaded) h.RedrawTable();
}

void TF_Main::TellTextureFailure(int32_t texture) {
    // Texture 0 means that nothing failed. TakeFirstFailure decides whether this texture still
    // needs a message, which keeps repeated picks from repeating it.
    if (texture == 0 || !textures_.TakeFirstFailure(texture)) return;
    ui_->MessageBox({"Color Picker", "MS_CantLoadTexture", {TTextureStore::TextureFile(texture)}},
                    TMsgIcon::Warning, TMsgButtons::Ok);
}

// Runs for every choice applied in the picker, while it is still open. The job needs the largest
// table area before the backgrounds are built, and a texture that failed is reported after the
// redraw.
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
    // The picker pumps events while it is open: nothing else may start a long operation or
    // close the window under it.
    if (flags_.bBusy) return;
    TBusyGuard busy(flags_);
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
    // The caption is the command's own, without its dots and the shortcut after its tab.
    if (auto* action = findChild<QAction*>(allWindows ? "MI_GameBkgAll" : "MI_GameBkgCur")) {
        QString caption = action->text().section('\t', 0, 0);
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
    // The command shell already refuses a close while anything is busy.
    if (flags_.bBusy) {
        event->ignore();
        return;
    }
    TBusyGuard busy(flags_);
    TStartJob job = Job();
    if (!AskSaveChanges(job, Files())) {
        event->ignore();
        return;
    }
    if (settingsRead_) WriteAllSettings();
    records_->Flush(true);
    event->accept();
    // Nothing of ours stays on the screen (and keeps the program running) once the window
    // has gone.
    CloseHelpWindow();
}

} // namespace quorl
