// The road from a chosen file to a game on the table: the question whether to save changes,
// the hand-off to the open dialog, the seed, fitting the picture, the cut, the pieces'
// orientations and scatter, the effects, and the reset of the table.
#pragma once

#include "effects/effect_options.h"
#include "game/app_flags.h"
#include "game/game_state.h"
#include "game/game_table.h"
#include "game/player_ui.h"
#include "game/start_request.h"
#include "start/cut_game.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorl {

// The dialogs and the saves of the Open command: only the player's own start has them. A start
// without the dialog (quorl-tool, the benchmarks) makes its TStartRequest itself.
class IGameFiles {
public:
    virtual ~IGameFiles() = default;
    // Shows the open dialog with `preselect` chosen: what to start, none on Cancel.
    virtual std::optional<TStartRequest> OpenDialog(const std::string& preselect) = 0;
    // The open dialog in save mode: the chosen path, empty on Cancel.
    virtual std::string SaveDialog() = 0;
    // A save the player asked for; false when it failed (the player was told).
    virtual bool SaveGame(const std::string& path) = 0;
    // Whether the saved game's header can be read; the player is told when it cannot.
    virtual bool ReadSavedHeader(const std::string& path) = 0;
};

// What a start reads of the settings and the folders.
struct TStartOptions {
    TEffectOptions Effects;
    std::string TempFile;     // the temporary picture file streams pass through
    std::string AutoSaveFile; // the auto-save file's full path
};

// One start: the game and the application's flags, the player, the table, the options and
// what the cut reads.
struct TStartJob {
    TGameState& g;
    TAppFlags& flags;
    IPlayerUi& ui;
    IGameTable& table;
    TStartOptions options;
    TCutAssets assets;
    // Puts the saved game at the path onto the table; false when it could not (the player was
    // told). Empty: this start takes no saved games.
    std::function<bool(const std::string& path)> loadSaved;
};

// False when the player cancels; a Yes saves (asking for a name when the game has none).
bool AskSaveChanges(TStartJob& job, IGameFiles& files);
// The Open command: ask to save, then start `path` directly (a recent saved game) or through
// the open dialog.
void OpenGame(TStartJob& job, IGameFiles& files, const std::string& path, bool direct);
// Starts the jigsaw (".qrl") or saved game (".sv1") of `request` as the current game. False
// when nothing was started; the table and the commands stay usable.
bool StartGame(TStartJob& job, const TStartRequest& request);
// Scales `picture` to the fit size when fit to screen is on and the sizes differ, and makes the
// fit size the picture size of the current record.
TResult ApplyFit(JIG_P& cur, TMyBitmap& picture);
// Lays out the loose pieces (alone in their group, not the frame piece) of window `win`: a
// shuffled grid with `spread`, random places otherwise. Takes the whole game: the grid and the
// frame from the cutting choices, the pieces, the table's size and the generator.
void ScatterPieces(TGameState& g, int32_t win, bool spread);

// A start request for the jigsaw at `path` without the open dialog: what the dialog reads and
// lays out (the header and preview, the fit size for the available area, the choices and the
// grid of their level). Fails when the file is not a readable jigsaw or the level cannot be
// cut.
TResultOf<TStartRequest> PrepareJigsaw(const std::string& tempFile, const std::string& path,
                                       const TLevelChoices& choices, int32_t availW,
                                       int32_t availH);

} // namespace quorl
