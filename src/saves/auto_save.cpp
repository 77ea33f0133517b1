/*
 * Saves the game from a timer: Tick passes its cheap checks first, then calls SaveGame and reports
 * the first failure of a run.
 */
#include "saves/auto_save.h"

#include <filesystem>

namespace quorl {

bool TAutoSaver::Tick(TSaveContext& cx, const TAutoSaveSettings& settings,
                      TAutoSaveClock::time_point now) {
    const TAppFlags& f = cx.flags;
    if (!f.bGameLoaded || !settings.bEnabled || !f.bAutoDirty) return false;
    if (f.bBusy || f.iBusyDepth > 0 || f.iFileOpDepth > 0) return false;
    if (now - lastSave_ < std::chrono::minutes(settings.iIntervalMin)) return false;
    std::error_code ec;
    // An error while looking counts as a file that is there, so no save starts.
    if (std::filesystem::exists(cx.tempFile, ec) || ec) return false;
    // Set before the attempt, so a failed save also waits a whole interval instead of retrying at
    // each tick.
    lastSave_ = now;
    TSaveFailure failure;
    if (SaveGame(cx, cx.autoSaveFile, true, &failure)) {
        told_ = false;
        return true;
    }
    if (!failure.path.empty() && !told_) {
        told_ = true;
        // The message box runs its own loop: no timer tick may save meanwhile.
        TBusyGuard busy(cx.flags);
        ReportSaveFailure(cx.ui, failure, true);
    }
    return false;
}

void DeleteLeftoverTempSave(const FILE_NAMES& fn) {
    if (!fn.sTempSaveFile.empty()) RecoverInterruptedSave(fn.sTempSaveFile);
}

} // namespace quorl
