// The main window's saved games: Save and Save As, loading a saved game onto the table, and the
// auto-save timer. Kept apart from main_window.cpp so the window's other parts change freely.
#include "app/command_shell.h"
#include "app/main_window.h"
#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "base/text_and_files.h"
#include "effects/effects.h"
#include "effects/emboss.h"
#include "game/rotated_copies.h"
#include "saves/leftovers.h"
#include "saves/saved_game_file.h"

#include <QAction>
#include <QMenu>

namespace quorl {

void TF_Main::SetUpSavedGames(QMenu* menu) {
    QAction* save = menu->addAction("Save", this, [this] { CmdSave(); });
    save->setObjectName("MI_FileSave");
    QAction* saveAs = menu->addAction("Save As", this, [this] { CmdSaveAs(); });
    saveAs->setObjectName("MI_FileSaveAs");

    // A save cut short by a crash is finished or dropped before anything reads a saved game,
    // and what other interrupted work left behind goes (the game runs alone on this home).
    SweepLeftovers(fileNames_);
    autoSaveTimer_.setInterval(static_cast<int>(AUTO_SAVE_TICK.count()));
    connect(&autoSaveTimer_, &QTimer::timeout, this, [this] {
        AutoSaveTick();
        records_->Flush(false); // the playing time, once a minute at most
    });
    autoSaveTimer_.start();
}

// Gathers the settings stored with a game from their present values, for manual saves and
// auto-saves alike.
TSaveSettings TF_Main::SaveSettingsNow() const {
    TSaveSettings s;
    s.BkgSettings = {backgrounds_.iCommon, textures_.Tag()};
    s.PlayP = settings_.Play.ToBytes();
    s.WeightPiece = play_->WeightJig();
    return s;
}

bool TF_Main::SaveGameTo(const std::string& path, bool autoSave) {
    if (!flags_.bGameLoaded || path.empty()) return false;
    const TSavedExtras extras = SavedExtrasOf(game_.table, SaveSettingsNow());
    TSaveContext cx = TSaveContext::For(game_, flags_, extras, *ui_, fileNames_);
    if (!SaveGame(cx, path, autoSave)) return false;
    if (!autoSave) {
        flags_.sSolve = path;
        AddRecent(path);
        autoSaver_.Restart(TAutoSaveClock::now());
    }
    return true;
}

void TF_Main::AddRecent(const std::string& path) {
    settings_.Recent.Add(path);
    if (shell_) shell_->SetRecent(settings_.Recent);
}

bool TF_Main::CmdSave() {
    if (!flags_.bGameLoaded || flags_.bBusy) return false;
    // The auto-save file is no name of the game's own.
    if (flags_.sSolve.empty() || EqualsNoCase(flags_.sSolve, fileNames_.sAutoSaveFile))
        return CmdSaveAs();
    return SaveGameTo(flags_.sSolve);
}

bool TF_Main::CmdSaveAs() {
    if (!flags_.bGameLoaded || flags_.bBusy) return false;
    const std::string path = AskSavePath();
    if (path.empty()) return false;
    if (EqualsNoCase(path, fileNames_.sAutoSaveFile)) {
        ui_->MessageBox({"Main Form", "MS_NameKeptForAutoSave", {}}, TMsgIcon::Warning,
                        TMsgButtons::Ok);
        return false;
    }
    return SaveGameTo(path);
}

void TF_Main::TellSavedGameRefused(const std::string& path, const std::string& why) {
    // The reader's words are for the terminal; the player gets the reason in their language.
    // A system error (a file that cannot be read) keeps the system's own text.
    std::string reason = why;
    if (why.starts_with(SAVED_DAMAGED_PREFIX))
        reason = ui_->LookUp({"Main Form", "MS_DamagedSavedGame", {}});
    else if (why == SAVED_NOT_A_GAME)
        reason = ui_->LookUp({"Main Form", "MS_NotASavedGame", {}});
    ui_->MessageBox({"Main Form", "MS_CantOpenFile", {path, reason}}, TMsgIcon::Warning,
                    TMsgButtons::Ok);
}

bool TF_Main::ReadSavedHeader(const std::string& path) {
    // Only a check: the game is loaded whole later.
    const TResultOf<TSavedHeader, TReadFailure> r = ReadSavedGameHeader(path);
    if (!r) TellSavedGameRefused(path, r.message);
    return static_cast<bool>(r);
}

bool TF_Main::LoadSavedGame(const std::string& path) {
    TSavedExtras x;
    const TResultOf<TSavedRead, TReadFailure> r = ReadSavedGame(game_, path, x);
    if (!r) {
        TellSavedGameRefused(path, r.message);
        return false;
    }
    flags_.SavedGameLoaded(path, game_.table.sJigName);
    // The file holds the pieces as they lay; the table, the turned copies and the effects are
    // made again for them.
    const TEffectOptions effects = play_->Params().Effects;
    const bool withEffects = effects.EmbossStyle != 0 || effects.WoodStyle != 0;
    const int32_t steps =
        (game_.params.Cur.Rotate ? 3 : 0) + (withEffects ? (game_.params.Cur.Rotate ? 4 : 1) : 0);
    ui_->ShowProgress({"Main Form", "Prog_OpenJig", {}}, steps > 0 ? steps : 1);
    int32_t step = 0;
    try {
        play_->SetUpTable(game_.params.Cur.ImageW, game_.params.Cur.ImageH);
        play_->SetUpThumbWin(game_.params.Cur.ImageW, game_.params.Cur.ImageH);
        ClearEmboss(game_.draw.CutPic[0]);
        MakeRotatedCopies(game_.draw, game_.params.Cur.Rotate != 0, *ui_, step);
        ApplyEffects(game_, effects, *ui_, step);
    } catch (const std::exception& e) {
        ui_->HideProgress();
        flags_.bGameLoaded = false;
        ui_->PlainMessage(path + ": " + e.what());
        return false;
    }
    ui_->HideProgress();
    RestoreSavedWindows(game_.table, x);
    TakeSavedBackgrounds();
    play_->AfterSavedLoad(x.Play.WeightPiece);
    if (!EqualsNoCase(path, fileNames_.sAutoSaveFile)) AddRecent(path);
    autoSaver_.Restart(TAutoSaveClock::now());
    return true;
}

void TF_Main::OpenPath(const std::string& path) {
    if (flags_.bBusy) return;
    TBusyGuard busy(flags_);
    play_->SetInputEnabled(false);
    TStartJob job = Job();
    OpenGame(job, Files(), path, true);
    play_->SetInputEnabled(true);
    field_->ShowChanges();
}

bool TF_Main::AutoSaveTick() {
    TAutoSaveSettings s;
    s.bEnabled = settings_.AutoSave.bEnabled;
    s.iIntervalMin = settings_.AutoSave.iIntervalMin;
    const TSavedExtras extras = SavedExtrasOf(game_.table, SaveSettingsNow());
    TSaveContext cx = TSaveContext::For(game_, flags_, extras, *ui_, fileNames_);
    return autoSaver_.Tick(cx, s, TAutoSaveClock::now());
}

} // namespace quorl
