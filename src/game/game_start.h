// The road from a chosen file to a game on the table: the question whether to save changes,
// the hand-off to the open dialog, the seed, fitting the picture, the cut, the pieces'
// orientations and scatter, the effects, and the reset of the table.
#pragma once

#include "cut/cut_game.h"
#include "effects/effect_options.h"
#include "game/app_flags.h"
#include "game/game_state.h"
#include "game/game_table.h"
#include "game/player_ui.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorl {

// The open dialog and the saved-game files, as a start sees them.
class IGameFiles {
public:
    virtual ~IGameFiles() = default;
    // Shows the open dialog with `preselect` chosen; the path it returns, empty on Cancel. The
    // dialog reads the chosen file's header into the pending record (and sets up its grid).
    virtual std::string OpenDialog(const std::string& preselect) = 0;
    // The open dialog in save mode: the chosen path, empty on Cancel.
    virtual std::string SaveDialog() = 0;
    // A save the player asked for; false when it failed (the player was told).
    virtual bool SaveGame(const std::string& path) = 0;
    // The saved game's header (into the pending record), and the whole game.
    virtual bool ReadSavedHeader(const std::string& path) = 0;
    virtual bool LoadSavedGame(const std::string& path) = 0;
    // The open dialog's preview of the chosen jigsaw.
    virtual const TMyBitmap& Preview() = 0;
    // The seed box's text; false when the seed panel is hidden.
    virtual bool SeedText(std::string& text) = 0;
};

// The files of a start without the open dialog (quorl-tool, benchmarks): the file is chosen
// beforehand, nothing is asked, saved or loaded, and the preview and the seed box are given.
class TNoDialogFiles : public IGameFiles {
public:
    TMyBitmap preview;
    std::optional<int32_t> seed; // the seed box's number; none: the seed panel is hidden
    std::string OpenDialog(const std::string&) override { return {}; }
    std::string SaveDialog() override { return {}; }
    bool SaveGame(const std::string&) override { return false; }
    bool ReadSavedHeader(const std::string&) override { return false; }
    bool LoadSavedGame(const std::string&) override { return false; }
    const TMyBitmap& Preview() override { return preview; }
    bool SeedText(std::string& text) override {
        if (!seed) return false;
        text = std::to_string(*seed);
        return true;
    }
};

// What a start reads of the settings and the folders.
struct TStartOptions {
    TEffectOptions Effects;
    std::string TempFile;     // the temporary picture file streams pass through
    std::string AutoSaveFile; // the auto-save file's full path
};

// One start: the game and the application's flags, the player, the table, the files, the
// options and what the cut reads.
struct TStartJob {
    TGameState& g;
    TAppFlags& flags;
    IPlayerUi& ui;
    IGameTable& table;
    IGameFiles& files;
    TStartOptions options;
    TCutAssets assets;
};

// False when the player cancels; a Yes saves (asking for a name when the game has none).
bool AskSaveChanges(TStartJob& job);
// The Open command: ask to save, then start `path` directly (a recent saved game) or through
// the open dialog.
void OpenGame(TStartJob& job, const std::string& path, bool direct);
// Opens the jigsaw (".qrl") or saved game (".sv1") at `path` as the current game. False when
// nothing was started; the table and the commands stay usable.
bool StartGame(TStartJob& job, const std::string& path);
// Scales `picture` to the fit size when fit to screen is on and the sizes differ, and makes the
// fit size the picture size of the current record.
TResult ApplyFit(JIG_P& cur, TMyBitmap& picture);
// Lays out the loose pieces (alone in their group, not the frame piece) of window `win`: a
// shuffled grid with `spread`, random places otherwise.
void ScatterPieces(TGameState& g, int32_t win, bool spread);

// What the open dialog does with a chosen jigsaw before the game starts: its header into the
// pending record, the fit size for the available area, the choices and the grid of their
// level. Gives the jigsaw's preview; fails when the file is not a readable jigsaw or the level
// has too many pieces.
TResultOf<TMyBitmap> PrepareJigsaw(TGameState& g, const std::string& tempFile,
                                   const std::string& path, const TLevelChoices& choices,
                                   int32_t availW, int32_t availH);

} // namespace quorl
