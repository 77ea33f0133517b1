// The game's main window: the play area below the skinned toolbar.
#pragma once

#include "cut/tab_sheet.h"
#include "download/download_options.h"
#include "figures/figures.h"
#include "game/file_names.h"
#include "game/game_state.h"
#include "game/player_ui.h"
#include "lang/lang.h"
#include "lang/qt/captions.h"
#include "lang/qt/qt_texts.h"
#include "play/play_controller.h"
#include "saves/auto_save.h"
#include "saves/saved_play.h"
#include "settings/backgrounds.h"
#include "settings/options_record.h"
#include "settings/settings.h"
#include "settings/table_hooks.h"
#include "start/game_start.h"
#include "stats/game_records.h"

#include <QMainWindow>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorl {

class PlayField;
class QtPlayerUi;
class TF_ColorPicker;
class TF_Options;
class TF_Help;
class TF_Info;
class TF_Download;
struct TDownloadFolders;
class TCommandShell;
class TScreenFollower;
class TPlayTimeFeed;
enum class TCmd : uint8_t;

class TF_Main : public QMainWindow {
    Q_OBJECT
public:
    // Computes every file name from the platform's folders and copies the shipped jigsaws into
    // the player's folders, then loads the cutting engine's shipped artwork.
    explicit TF_Main(const TPlatformFolders& folders, QWidget* parent = nullptr);
    ~TF_Main() override;

    [[nodiscard]] PlayField* Field() const { return field_; }
    [[nodiscard]] TGameState& Game() { return game_; }
    [[nodiscard]] TAppFlags& Flags() { return flags_; }
    [[nodiscard]] const FILE_NAMES& FileNames() const { return fileNames_; }
    [[nodiscard]] IPlayerUi& Ui();
    [[nodiscard]] TPlayController& Play() { return *play_; }

    // The Open command: asks to save, then the open dialog.
    void CmdOpen();
    // The start-up hand-off once the splash is gone: the open dialog with the newest recent
    // file preselected (nothing preselected without one), then the quick help beside the
    // window when the player wants it at start. A `file` from the command line is opened
    // instead (OpenFromCommandLine); when it cannot be, the player is told and the open dialog
    // follows as without it.
    void StartUpHandOff(const std::string& file = {});
    // A file named outside the game (the command line, a later start): a jigsaw opens at the
    // level page, a saved game on the table; one that cannot be opened is told. While a file
    // operation, a long operation or a dialog is under way it waits (the open dialog gives way
    // to it). False when it was told it cannot be opened.
    bool OpenFromCommandLine(const std::string& path);
    // A later start on this home asked for the game: the window (and its dialog) comes to the
    // front, then `path` opens when one is given.
    void Summon(const std::string& path);
    // Logout or shutdown: the game goes to the auto-save file and the settings are written,
    // without a question, and the program ends, every open dialog with it.
    void CloseForLogout();
    // Image info for the game on the table; does nothing without a game.
    void ShowGameInfo();
    // The playing time and the player's records (the statistics file of the data folder).
    [[nodiscard]] TGameRecords& Records() { return *records_; }
    // The statistics window.
    void ShowStatistics();
    // Starts `path` through the same road as Open (for the start-up hand-off and tests), with
    // the default cutting choices unless others are given.
    bool StartPath(const std::string& path, const TLevelChoices* choices = nullptr);
    // The options command: fills the dialog from the settings, shows it and applies it after OK.
    void RunOptions();
    // Applies what the dialog holds (after OK): the settings, the effects of the game in play
    // (with the progress panel), the mouse scheme, the language when another was chosen.
    void ApplyOptionsRecord(const TOptionsRecord& r);
    // The background commands: every table window, or the current one. Each choice shows on
    // the table at once; Cancel restores the backgrounds as they were.
    void RunBackgroundPicker(bool allWindows);

    // The play controller plugs in here; nullptr: no game (the hooks do nothing).
    void SetTableHooks(ITableHooks* hooks) { hooks_ = hooks; }
    [[nodiscard]] TBackgroundState& Backgrounds() { return backgrounds_; }
    [[nodiscard]] TTextureStore& Textures() { return textures_; }
    [[nodiscard]] TF_Options& Options() { return *options_; }
    // The toolbar, the command menu, the shortcuts and the progress panel.
    [[nodiscard]] TCommandShell& Commands() { return *shell_; }
    // The screen, the play area of the window mode and the rescale after a full-screen switch.
    [[nodiscard]] TScreenFollower& Screens() { return *follower_; }
    // A game was opened or closed: the game commands and the recent files follow.
    void GameChanged();
    // How the modal dialogs are run (exec by default; tests drive them instead).
    std::function<int(TF_Options&)> runOptions;
    std::function<int(TF_ColorPicker&)> runPicker;
    [[nodiscard]] TSettings& Settings() { return settings_; }
    [[nodiscard]] LANG_P& Lang() { return lang_; }
    // Every window registers its captions here; a language is applied to all of them.
    [[nodiscard]] TCaptionRegistry& Captions() { return captions_; }

    // Reads the settings file and applies the stored language; called once the window is
    // shown. From then on closing the window writes the settings back.
    void ReadAllSettings();
    // Writes the settings file; the player is told when it cannot be written (unless `tell` is
    // off: nobody is there to read it at logout).
    bool WriteAllSettings(bool tell = true);
    // Makes language `name` the one in force and re-captions every window; false (the player
    // warned, nothing changed) when its file is missing.
    bool ApplyLanguage(const std::string& name);

    // Saved games (main_window_saves.cpp). Save: to the game's own file, or asks a name.
    bool CmdSave();
    // Save As: a file dialog in the Saved Games folder.
    bool CmdSaveAs();
    // Saves the game to `path` (an auto-save when `autoSave`); false when it failed (the
    // player was told).
    bool SaveGameTo(const std::string& path, bool autoSave = false);
    // Whether a saved game's header can be read (the player told when not); the whole game
    // onto the table.
    bool ReadSavedHeader(const std::string& path);
    bool LoadSavedGame(const std::string& path);
    void TellSavedGameRefused(const std::string& path, const std::string& why);
    // Starts `path` (a jigsaw or a saved game) after asking to save changes, as Open does.
    void OpenPath(const std::string& path);
    // The auto-save timer's tick; true when it saved.
    bool AutoSaveTick();
    // How the save dialog is run (a file dialog by default; tests answer it).
    std::function<std::string()> runSaveDialog;

    // The download command (main_window_download.cpp): the dialog, then the offer to open the
    // first jigsaw it installed through the Open road.
    void CmdDownload();
    // The download dialog itself, without the offer to open what it installed (the open
    // dialog's Extra Jigsaws button selects that itself).
    void RunDownloadDialog();
    [[nodiscard]] TF_Download& Download();
    // What the dialog reads and changes (the source it falls back to).
    [[nodiscard]] TDownloadOptions& DownloadOptions() { return downloadOptions_; }
    // How the download dialog is opened (Open by default; tests drive it instead).
    std::function<void(TF_Download&, const TDownloadFolders&)> runDownload;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class GameFiles;
    TStartJob Job();
    // The Open command's dialogs and saves.
    IGameFiles& Files();
    // Effects and table colour from the settings in force.
    void ApplyPlaySettings();
    void AddHelpMenu();
    ITableHooks& Hooks() { return hooks_ ? *hooks_ : noHooks_; }
    void SetUpSavedGames(QMenu* menu);
    class TableHooks;
    void SetUpTableHooks();
    void SetUpDownload(QMenu* menu);
    // The play engine's copy of the effects and single-window settings.
    void SyncPlayParams();
    // A loaded game's window backgrounds become the ones in force (its texture loaded).
    void TakeSavedBackgrounds();
    std::string AskSavePath();
    // The file from outside first in line, once the game is free.
    void OpenNextOutsideFile();
    // OpenFromCommandLine without the wait.
    bool OpenOutsideFile(const std::string& path);
    std::string AskSolvedImagePath();
    // Puts `path` first in the recent files; the menu's items follow at once.
    void AddRecent(const std::string& path);
    TSaveSettings SaveSettingsNow() const;
    void ApplyBackgroundChoice(int32_t target, int32_t value);
    void TellTextureFailure(int32_t texture);
    void BuildCommands();
    void BindGameCommands();
    void RecaptionCommands();
    // The maker's web pages of a Help command, in the player's browser.
    void OpenWebPages(TCmd c);
    // After a full-screen switch, once the new size is in: the table for the new mode, every
    // piece window's groups moved to the same relative places and back into reach.
    void RescaleAfterSwitch(int oldW, int oldH);
    // Arrange enabled and Weight checked (with its caption) as the table has them.
    void ShowTableCommands(const TPlayController::TTableCommands& c);
    void ShowProgress(const TProgress& p);
    // A command-menu text of the language in force; `fallback` when the language lacks it.
    QString MenuText(const std::string& key, std::string_view fallback) const;

    FILE_NAMES fileNames_;
    TGameState game_;
    TAppFlags flags_;        // the files the game came from, its change flags and the busy guards
    TTabSheet tabSheet_;     // loaded once at start; every cut reads it
    TFigureLibrary figures_; // the figure pieces of shape style 3
    PlayField* field_ = nullptr;
    std::unique_ptr<QtPlayerUi> ui_;
    // Before the controller, which reports to it, so it outlives the controller.
    std::unique_ptr<TGameRecords> records_;
    std::unique_ptr<TPlayTimeFeed> timeFeed_; // gone before the records
    std::unique_ptr<TPlayController> play_;
    std::unique_ptr<GameFiles> files_;
    TSettings settings_;
    LANG_P lang_;
    TQtTexts qtTexts_{lang_.Texts}; // Qt's own buttons and dialogs in the language in force
    TCaptionRegistry captions_;
    TBackgroundState backgrounds_;
    TTextureStore textures_;
    ITableHooks noHooks_;
    ITableHooks* hooks_ = nullptr;
    std::unique_ptr<ITableHooks> ownHooks_; // the hooks over the play controller
    TDownloadOptions downloadOptions_;      // the download dialog keeps a reference to it
    std::unique_ptr<TF_Download> download_; // made at the first Download command
    TF_Options* options_ = nullptr;         // made once, kept with the window
    bool settingsRead_ = false;             // never write defaults over a file that was not read
    // Why the game's data is incomplete; shown once a language's texts are loaded.
    std::optional<std::string> dataError_;
    TAutoSaver autoSaver_;
    QTimer autoSaveTimer_;
    TCommandShell* shell_ = nullptr;
    TScreenFollower* follower_ = nullptr;
    TF_Help* quickHelp_ = nullptr;
    TF_Info* info_ = nullptr;
    bool openAtLevelPage_ = false; // the next open dialog shows its jigsaw on the level page
    // Files from outside waiting for the game to be free, oldest first; the first one stays
    // here while it is being opened.
    std::deque<std::string> outsideQueue_;
    bool outsideOpening_ = false; // a file from outside is being opened (with its dialogs)
    bool loggingOut_ = false;
};

} // namespace quorl
