// The main window's commands: what each item of the command menu and each toolbar button
// does, and the start-up chores around them.
#include "app/command_shell.h"
#include "app/main_window.h"
#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "app/screen_follower.h"
#include "dialogs/version.h"
#include "game/file_names.h"
#include "lang/text_format.h"
#include "saves/save_game.h"
#include "shell/web_pages.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorl {

// Connects the window's commands to the play controller, the settings and the dialogs through
// handlers kept in `shell_`. BuildCommands makes the shell, registers the handlers, then makes the
// screen follower, whose callbacks also use the shell. A table command runs on `play_` and then
// has `field_` show what changed. State flows back the other way: GameChanged and
// ShowTableCommands set what is enabled, checked and captioned, and ShowProgress writes the
// progress line. Those paths can run before the shell exists, so they test `shell_` first.
void TF_Main::BuildCommands() {
    shell_ = new TCommandShell(*this, *field_, QString::fromStdString(fileNames_.sProgramDir));
    ui_->SetProgressPanel(&shell_->Progress());
    shell_->busy = [this] { return flags_.bBusy || flags_.iFileOpDepth > 0; };

    // Wraps a table command: nothing happens while busy, otherwise `fn` gets the controller and
    // the field shows the result. `fn` is captured by value because the handler outlives this
    // function.
    auto table = [this](TCmd c, auto fn) {
        shell_->On(c, [this, fn] {
            if (flags_.bBusy) return;
            fn(*play_);
            field_->ShowChanges();
        });
    };
    shell_->On(TCmd::FileOpen, [this] { CmdOpen(); });
    shell_->On(TCmd::GameBkgAll, [this] { RunBackgroundPicker(true); });
    shell_->On(TCmd::GameBkgCur, [this] { RunBackgroundPicker(false); });
    shell_->On(TCmd::Options, [this] {
        if (flags_.bBusy) return;
        TBusyGuard busy(flags_);
        RunOptions();
    });
    table(TCmd::GameWin1, [](TPlayController& p) { p.CmdShowSide(0); });
    table(TCmd::GameWin2, [](TPlayController& p) { p.CmdShowSide(1); });
    table(TCmd::GameThumb, [](TPlayController& p) { p.CmdToggleThumb(); });
    table(TCmd::GameGlass, [](TPlayController& p) { p.CmdToggleGlass(); });
    table(TCmd::GameGhost, [this](TPlayController& p) {
        p.CmdToggleGhost();
        // Read back after the toggle, since the controller decides the new state; reading it
        // earlier would store the old one.
        settings_.bGhost = p.Params().Ghost;
    });
    table(TCmd::GameUndo, [](TPlayController& p) { p.CmdUndo(); });
    table(TCmd::GameRedo, [](TPlayController& p) { p.CmdRedo(); });
    // Relies on the four pocket commands and the four pocket windows each being numbered in a row:
    // k = 2 pairs PocketsPocket3 with MW_POCKET3. The handler captures k by value, as the loop is
    // long over when the command runs.
    for (int32_t k = 0; k < 4; ++k)
        table(TCmd(Idx(TCmd::PocketsPocket1) + k), [k](TPlayController& p) {
            const int32_t win = MW_POCKET1 + k;
            p.ShowPocket(win, !p.Wins()[win].Visible);
        });
    shell_->onSwitchWindow = [this] {
        if (flags_.bBusy) return;
        // The play engine switches sides itself, taking pieces in hand along.
        play_->KeyUp(GAME_KEY_SPACE);
        field_->ShowChanges();
    };
    shell_->onOpenRecent = [this](int i) {
        if (flags_.bBusy || i >= settings_.Recent.LastFileNum) return;
        // A copy, because loading a game calls AddRecent, which changes the list this entry comes
        // from.
        const std::string path = settings_.Recent.aLast[i].sPath;
        const bool saved = path.ends_with(fileNames_.sSolveExt);
        TBusyGuard busy(flags_);
        // Input stays off for the whole opening and comes back before the field and the menus are
        // brought up to date with the new game.
        play_->SetInputEnabled(false);
        TStartJob job = Job();
        OpenGame(job, Files(), path, saved);
        play_->SetInputEnabled(true);
        field_->ShowChanges();
        GameChanged();
    };
    shell_->On(TCmd::HelpHomePage, [this] { OpenWebPages(TCmd::HelpHomePage); });
    shell_->On(TCmd::HelpProductHomePage, [this] { OpenWebPages(TCmd::HelpProductHomePage); });

    follower_ = new TScreenFollower(*this, *field_, [this] { return shell_->FullScreen(); });
    follower_->onPlayArea = [this](const TPlayArea& area, const TScreenMetrics& m) {
        // The parameters are read whole and written back with only the table minimum changed, so
        // the other play settings survive a change of screen.
        TPlayParams params = play_->Params();
        params.TableMinW = area.tableMinW;
        params.TableMinH = area.tableMinH;
        play_->SetParams(params);
        // A wider screen needs a longer toolbar strip.
        if (m.screenW > shell_->Toolbar().StripWidth()) shell_->Toolbar().BuildSkin(m.screenW);
    };
    follower_->onRescale = [this](int oldW, int oldH) { RescaleAfterSwitch(oldW, oldH); };
    shell_->onFullScreen = [this](bool on, int oldW, int oldH) {
        // Leaving puts the window back on the work area, whatever size it had before.
        if (!on) {
            const TClientRect r = WindowedClientRect(follower_->Metrics());
            setGeometry(r.x, r.y, r.width, r.height);
        }
        follower_->Switched(QSize(oldW, oldH));
        // The progress line moves between the caption and the play area with the mode, so it is
        // shown again after each switch.
        ShowProgress(play_->TableCommands().progress);
    };

    // The built-in captions come first; RecaptionCommands later replaces those the language file
    // translates.
    shell_->Recaption([](const TMenuItem& item) {
        return QString::fromUtf8(item.caption.data(), qsizetype(item.caption.size()));
    });
}

void TF_Main::GameChanged() {
    if (!shell_) return;
    shell_->EnableGameCommands(flags_.bGameLoaded, play_->Params().SingleWin);
    shell_->SetSolved(flags_.bSolved);
    // A game with a saved file is listed under that file, any other under its jigsaw.
    if (flags_.bGameLoaded) AddRecent(flags_.sSolve.empty() ? flags_.sJig : flags_.sSolve);
    shell_->SetRecent(settings_.Recent);
}

// Lookup can answer with an empty text or with the key itself; both count as untranslated and give
// the fallback.
QString TF_Main::MenuText(const std::string& key, std::string_view fallback) const {
    std::string text = lang_.Texts.Lookup(LG_MAIN_FORM, key);
    if (text.empty() || text == key) text = fallback;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void TF_Main::ShowTableCommands(const TPlayController::TTableCommands& c) {
    // Comes before the shell test because the window caption needs no shell.
    ShowProgress(c.progress);
    if (!shell_) return;
    shell_->SetArrangeEnabled(c.arrange);
    shell_->SetEnabled(TCmd::GameUndo, c.undo);
    shell_->SetEnabled(TCmd::GameRedo, c.redo);
    shell_->SetSolved(c.solved);
    // `shown` holds one bit per window, at the window's own number: a value of 5 means windows 0
    // and 2 are visible.
    auto shown = [&c](int32_t win) { return (c.shown >> win & 1) != 0; };
    shell_->SetChecked({{TCmd::GameWeight, c.weight},
                        {TCmd::GameWin1, shown(MW_SIDE0)},
                        {TCmd::GameWin2, shown(MW_SIDE1)},
                        {TCmd::GameThumb, shown(MW_THUMB)},
                        {TCmd::GameGlass, c.glass},
                        {TCmd::GameGhost, c.ghost},
                        {TCmd::PocketsPocket1, shown(MW_POCKET1)},
                        {TCmd::PocketsPocket2, shown(MW_POCKET2)},
                        {TCmd::PocketsPocket3, shown(MW_POCKET3)},
                        {TCmd::PocketsPocket4, shown(MW_POCKET4)}});
    // The current-window commands name their window: "Bkg for Pocket 2", "Select All on
    // Second Win".
    const bool pocket = c.current >= MW_POCKET1 && c.current <= MW_POCKET4;
    // Numbers in the text keys start at 1. MW_POCKET3 gives "Pocket" and 3, so the key is
    // MI_GameBkgPocket3; window 0 gives MI_GameBkgWin1.
    const std::string n = std::to_string(pocket ? c.current - MW_POCKET1 + 1 : c.current + 1);
    const std::string kind = pocket ? "Pocket" : "Win";
    shell_->SetCaption(TCmd::GameBkgCur,
                       MenuText("MI_GameBkg" + kind + n, ItemOf(TCmd::GameBkgCur).caption));
    shell_->SetCaption(TCmd::GameSelectAll, MenuText("MI_GameSelectAll" + kind + n,
                                                     ItemOf(TCmd::GameSelectAll).caption));
    if (!flags_.bGameLoaded) return;
    // "Remove Weight" while a weight lies on the table.
    shell_->SetCaption(TCmd::GameWeight, c.weight ? MenuText("MI_GameWeightOn", "Remove Weight")
                                                  : MenuText("MI_GameWeightOff", "Weight"));
}

// The progress stays in sight in the window's caption while a game is on the table: "Placed
// 12 of 300 (4 %)" (the platform adds the program's name). Full screen has no caption: there
// the play area shows the line at its top.
void TF_Main::ShowProgress(const TProgress& p) {
    // The product title stands alone unless a loaded game has pieces to count.
    std::string title(PRODUCT_TITLE);
    const bool placed = flags_.bGameLoaded && p.pieces > 0;
    if (placed) {
        const TUiText text{"Main Form",
                           "L_Placed",
                           {std::to_string(p.placed), std::to_string(p.pieces),
                            std::to_string(p.percent)}};
        title = lang_.Texts.TextOf(text, false);
        if (title.empty() || title == text.key)
            title = FormatText("Placed %d of %d (%d %%)", text.args);
    }
    const QString caption = QString::fromUtf8(title.data(), qsizetype(title.size()));
    if (windowTitle() != caption) setWindowTitle(caption);
    // An empty note takes the line off the play area when full screen ends or no game is loaded.
    if (field_) field_->SetNote(placed && shell_ && shell_->FullScreen() ? caption : QString());
}

void TF_Main::RecaptionCommands() {
    if (!shell_) return;
    shell_->Recaption([this](const TMenuItem& item) {
        const std::string text = lang_.Texts.Lookup(LG_MAIN_FORM, item.name);
        return text.empty() || text == item.name
                   ? QString::fromUtf8(item.caption.data(), qsizetype(item.caption.size()))
                   : QString::fromUtf8(text.data(), qsizetype(text.size()));
    });
    // Must follow Recaption, which gives every item its plain caption and so overwrites those that
    // depend on the current window or the weight.
    ShowTableCommands(play_->TableCommands());
    const std::string more = lang_.Texts.Lookup(LG_MAIN_FORM, "BI_Overflow");
    if (more != "BI_Overflow") shell_->Toolbar().SetOverflowHint(QString::fromStdString(more));
}

// Opens the pages in order and stops at the first one that fails, naming it in the warning; pages
// opened before it stay open.
void TF_Main::OpenWebPages(TCmd c) {
    const std::string_view sites[] = {QUORL_WEB_TEXT, QUORL_WEB_MIRROR_TEXT};
    for (const std::string& page : WebPagesOf(c, sites)) {
        if (QDesktopServices::openUrl(QUrl(QString::fromStdString(page)))) continue;
        ui_->MessageBox({"Main Form", "MS_CantOpenWebPage", {page}}, TMsgIcon::Warning,
                        TMsgButtons::Ok);
        return;
    }
}

void TF_Main::RescaleAfterSwitch(int oldW, int oldH) {
    // The field took its new size already (the play engine follows every resize); the table
    // follows the new mode's minimum and the groups keep their relative places.
    if (flags_.bGameLoaded) {
        // The table gets its new size first, because the groups are then rescaled and pulled back
        // window by window against it.
        play_->SetUpTable(game_.params.Cur.ImageW, game_.params.Cur.ImageH);
        for (int32_t w = MW_SIDE0; w <= MW_POCKET4; ++w) {
            play_->RescaleGroups(w, oldW, oldH);
            play_->PullBack(w, true);
        }
    }
    // Runs without a game too, so an empty play area also follows the new size.
    play_->Resize(field_->width(), field_->height());
    field_->ShowChanges();
}

} // namespace quorl
