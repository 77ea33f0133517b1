// The auto-save: the main window's timer calls Tick every few seconds, and the game is saved
// to the auto-save file once the configured interval has passed since the last save and the
// game has changed.
#pragma once

#include "saves/save_game.h"

#include <chrono>
#include <cstdint>

namespace quorl {

using TAutoSaveClock = std::chrono::steady_clock;
// How often the main window's timer ticks.
inline constexpr std::chrono::milliseconds AUTO_SAVE_TICK{5000};

// The auto-save record of the settings.
struct TAutoSaveSettings {
    bool bEnabled = true;
    int32_t iIntervalMin = 5;
};

class TAutoSaver {
public:
    // Starting or loading a game counts as a save (and so does a save of the player's).
    void Restart(TAutoSaveClock::time_point now) {
        lastSave_ = now;
        told_ = false;
    }
    // Saves to the auto-save file when a game is loaded, auto-save is on, the game changed since
    // the last save, no file operation, dialog or table input is under way, the interval has
    // passed and no save is in progress (the temporary save file is absent). True when it saved.
    // A failure is told once; later ones wait quietly for the next interval until a save works.
    bool Tick(TSaveContext& cx, const TAutoSaveSettings& settings, TAutoSaveClock::time_point now);
    [[nodiscard]] TAutoSaveClock::time_point LastSave() const { return lastSave_; }

private:
    TAutoSaveClock::time_point lastSave_{};
    bool told_ = false; // a failure was told and no save has worked since
};

// At start-up: a save interrupted by a crash is finished or dropped and the temporary save file
// removed (RecoverInterruptedSave).
void DeleteLeftoverTempSave(const FILE_NAMES& fn);

} // namespace quorl
