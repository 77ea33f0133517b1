// The application's own state around the game: which files it came from, whether it changed
// since the last save, and the guards that keep timers and commands out of a running operation.
// The main window owns the one instance and passes it to the code that reads or sets it.
#pragma once

#include <cstdint>
#include <string>

namespace quorl {

struct TAppFlags {
    std::string sJig;   // the jigsaw file on the table
    std::string sSolve; // the saved game it was loaded from or last saved to
    bool bGameLoaded = false;
    bool bSolved = false;
    // Changed since the last save the player asked for / since any save (the auto-save's cue).
    bool bModified = false;
    bool bAutoDirty = false;
    bool bBusy = false;
    // Nesting depth of the busy sections (TBusyGuard); bBusy mirrors depth > 0, so an inner
    // section ending never clears the outer one's guard.
    int32_t iBusyDepth = 0;
    // Saves and loads under way: a second one refuses to start while this is not 0.
    int32_t iFileOpDepth = 0;

    // A change the player made: both saves are due.
    void MarkChanged() { bModified = bAutoDirty = true; }
    // The saved game `path` of the jigsaw `jig` is on the table, as it was stored.
    void SavedGameLoaded(const std::string& path, const std::string& jig) {
        sJig = jig;
        sSolve = path;
        bModified = bAutoDirty = bSolved = false;
        bGameLoaded = true;
    }
};

} // namespace quorl
