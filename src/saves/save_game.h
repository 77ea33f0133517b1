// Saving the game in progress: the full write through the temporary save file, the fast
// in-place update of the tail, the question whether to save changes, and the busy guard that
// keeps timers and commands away while a file operation runs.
#pragma once

#include "game/app_flags.h"
#include "game/file_names.h"
#include "game/game_state.h"
#include "game/player_ui.h"
#include "saves/saved_game_file.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorl {

// Marks the game busy for its lifetime. Sections nest: the state stays busy until the outermost
// guard ends.
class TBusyGuard {
public:
    explicit TBusyGuard(TAppFlags& flags) : flags_(flags) {
        ++flags_.iBusyDepth;
        flags_.bBusy = true;
    }
    ~TBusyGuard() {
        --flags_.iBusyDepth;
        flags_.bBusy = flags_.iBusyDepth > 0;
    }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    TAppFlags& flags_;
};

// What a save needs besides its target: the game (all of it, as the file holds it), the flags it
// clears, what the file carries beyond the game, the player and the two fixed files of the Saved
// Games folder.
struct TSaveContext {
    const TGameState& g;
    TAppFlags& flags;
    const TSavedExtras& extras;
    IPlayerUi& ui;
    std::string tempFile;     // "quorl.svt": receives every full write
    std::string autoSaveFile; // "autosaved.sv1"
    // The open dialog's thumbnail list refreshes the entry of a file just written (may be empty).
    std::function<void(const std::string& path)> refreshThumb;

    static TSaveContext For(const TGameState& g, TAppFlags& flags, const TSavedExtras& extras,
                            IPlayerUi& ui, const FILE_NAMES& fn) {
        return {g, flags, extras, ui, fn.sTempSaveFile, fn.sAutoSaveFile, {}};
    }
};

// Why a save failed: the file it was meant for and the system's error number.
struct TSaveFailure {
    std::string path; // empty: nothing failed (or the save was refused before it began)
    int err = 0;
};

// The system's reason for `err` in the player's language: a text of its own for the failures a
// player can act on (a full disk, no permission, ...), the system's wording for the rest.
TUiText SystemReasonText(int err);
// The one message of a failed save: the game's own "could not be saved" text (or the auto-save's)
// with the file and the reason.
void ReportSaveFailure(IPlayerUi& ui, const TSaveFailure& f, bool autoSave);

// Saves the game to `path` (an auto-save when `autoSave`). The tail of a file that holds the
// same game is rewritten in place; otherwise the whole file goes to the temporary file, is
// flushed to disk and renamed over `path`, so a crash at any moment leaves the old file or the
// new one. A user save also keeps the auto-save file current. Success clears bAutoDirty (and
// bModified for a user save). Failure leaves no temporary file and keeps both flags; the result
// is false. It is told to the player in one message unless `failure` is given, which then
// receives it for the caller to report. A fast path that fails and is made good by the whole
// write is no failure. A save while another save or load runs is refused.
bool SaveGame(TSaveContext& cx, const std::string& path, bool autoSave,
              TSaveFailure* failure = nullptr);

enum class TTailFailure {
    OtherGame, // the file is missing or holds another game (or not this layout): write it all
    Failed,    // an input/output error after the file was found to match
};
// The fast path: rewrites the tail of `path` in place when the file holds this very game (same
// name and parameters apart from the file bookkeeping, the very header and streams this game
// writes, tail right after them and reaching exactly to the end of the file). The new tail is
// first written and flushed to `journal` (the temporary save file), which is removed once the
// tail is on disk. Success: the tail was rewritten in place. Takes the whole game: the file is
// matched by the cutting choices, the name and the head's pictures.
TResultOf<void, TTailFailure> UpdateTail(const TGameState& g, const TSavedExtras& x,
                                         const std::string& path, const std::string& journal);

// At start-up, before anything reads a saved game: a tail journal left by a crash is written
// into its saved game (true) when it is whole and the game beside it still has the size and
// tail position it names; whatever is at `journal` is removed in any case (also a temporary file
// of an interrupted whole write, whose target was never touched).
bool RecoverInterruptedSave(const std::string& journal);
// The journal of a tail about to be written at `tailPos` of the `size`-byte file `path`.
std::vector<uint8_t> BuildTailJournal(const std::string& path, int64_t size, int64_t tailPos,
                                      std::span<const uint8_t> tail);

} // namespace quorl
