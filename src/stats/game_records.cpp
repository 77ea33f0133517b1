/*
 * Follows one game at a time and gathers what it adds to the records in changes_, beside disk_,
 * the book as last read or written. View lays the changes over a copy of disk_, while Flush merges
 * them into the file and clears them once the write succeeds. GameShown opens a game and Solved
 * ends it, and both force a write. Between them Flush(false) saves the running time at intervals.
 */
#include "stats/game_records.h"

#include "stats/stats_file.h"
#include "stats/stats_text.h"

#include <chrono>

namespace quorl {

int64_t TRecordsClock::WallNowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// timer_ copies its clock from clock_.steady, so clock_ must stay declared before timer_ in the
// class.
TGameRecords::TGameRecords(std::string path, IPlayerUi& ui, TRecordsClock clock)
    : path_(std::move(path)), ui_(ui), clock_(std::move(clock)), timer_(clock_.steady) {}

void TGameRecords::TellOnce(const TUiText& text, bool& told) {
    if (told) return;
    // Set before the box opens, so a call that arrives while it is showing does not open a second
    // one.
    told = true;
    ui_.MessageBox(text, TMsgIcon::Warning, TMsgButtons::Ok);
}

void TGameRecords::Reload() {
    read_ = true;
    if (path_.empty()) return;
    TStatsRead r = ReadStatsFile(path_, true);
    disk_ = std::move(r.book);
    if (r.damaged)
        TellOnce({"Main Form", "MS_StatsDamaged", {r.keptAs.empty() ? path_ : r.keptAs}},
                 toldDamaged_);
}

TStatsBook TGameRecords::View() const {
    TStatsBook book = disk_;
    TStatsChanges now = changes_;
    if (current_) {
        // If the game has no pending entry, this creates one in the copy with fresh false, so a
        // solve already marked in disk_ stays marked.
        auto& c = now.games[*current_];
        c.time = {timer_.ElapsedMs(), solvedCounted_, clock_.wallSeconds()};
    }
    ApplyChanges(book, now);
    return book;
}

void TGameRecords::RecordCurrent() {
    if (!current_) return;
    const int64_t ms = timer_.ElapsedMs();
    // Nothing to write while the time stands (minimised, idle).
    if (ms == recordedMs_ && !changes_.games.contains(*current_)) return;
    recordedMs_ = ms;
    // A fresh game's mark stays until it is written.
    changes_.games[*current_].time = {ms, solvedCounted_, clock_.wallSeconds()};
}

void TGameRecords::GameShown(const JIG_P& cur, const std::string& jigsawName, bool fromSave,
                             bool solved) {
    // The game being left is recorded while current_ and timer_ still belong to it. If the same
    // game is then loaded from a save, the View below finds this time.
    RecordCurrent();
    timer_.Stop();
    current_.reset();
    if (!read_ || fromSave) Reload();
    const TGameIdentity key = GameKeyOf(cur, jigsawName);
    finish_ = {};
    int64_t ms = 0;
    if (fromSave) {
        // A saved game goes on with the time it had (this instance's, else the file's).
        const TStatsBook book = View();
        if (const auto it = book.games.find(key); it != book.games.end()) {
            ms = it->second.ms;
            solvedCounted_ = it->second.solved;
        } else {
            // Begun before the records knew of it (another home, a shipped game): it counts as
            // started, so no jigsaw shows more games solved than started.
            changes_.best[BestKeyOf(key)].started += 1;
            changes_.games[key] = {{0, solved, clock_.wallSeconds()}, false};
            solvedCounted_ = false;
        }
        // A save that arrives solved is marked as counted, so a later Solved adds no solve and no
        // best time.
        solvedCounted_ = solvedCounted_ || solved;
    } else {
        changes_.best[BestKeyOf(key)].started += 1;
        // Fresh makes ApplyChanges replace an older entry of the same identity, its solved mark
        // included, so this new game can be counted when solved.
        changes_.games[key] = {{0, false, clock_.wallSeconds()}, true};
        solvedCounted_ = false;
    }
    current_ = key;
    // Matching the start value keeps RecordCurrent from adding an entry for a loaded game whose
    // time has not moved.
    recordedMs_ = ms;
    timer_.Start(ms);
    if (solved) timer_.Stop();
    Flush(true);
}

void TGameRecords::Solved() {
    if (!current_) return;
    const int64_t ms = timer_.ElapsedMs();
    timer_.Stop();
    const TBestKey key = BestKeyOf(*current_);
    // Taken before this solve enters changes_, so `previous` is the best without it. With 90000
    // before and 80000 now, finish_ becomes {80000, 90000, true}; on a first solve previous is -1
    // and newBest is true.
    const TStatsBook book = View();
    const auto it = book.best.find(key);
    const int64_t previous = it == book.best.end() ? -1 : it->second.bestMs;
    finish_ = {ms, previous, false};
    if (!solvedCounted_) {
        auto& c = changes_.best[key];
        c.solved += 1;
        if (c.bestMs < 0 || ms < c.bestMs) c.bestMs = ms;
        finish_.newBest = previous < 0 || ms < previous;
        solvedCounted_ = true;
    }
    changes_.games[*current_].time = {ms, true, clock_.wallSeconds()};
    Flush(true);
}

bool TGameRecords::Command(std::string_view name) {
    if (name == "playtime") {
        ui_.MessageBox({"Main Form", "MS_PlayingTime", {FormatPlayTime(PlayingMs())}},
                       TMsgIcon::Information, TMsgButtons::Ok);
        return true;
    }
    if (name == "stats") {
        if (!read_) Reload();
        if (showStats)
            showStats();
        else
            ui_.PlainMessage(StatsListing(View()));
        return true;
    }
    return false;
}

void TGameRecords::Flush(bool force) {
    RecordCurrent();
    // With an empty path the changes are not cleared, so they hold the records for the whole
    // session.
    if (changes_.Empty() || path_.empty()) return;
    const int64_t now = clock_.steady();
    if (!force && now - lastWrite_ < STATS_FLUSH_MS) return;
    // Noted before the outcome is known, so a failed write also waits out the interval unless the
    // next call is forced.
    lastWrite_ = now;
    TStatsWrite w = MergeIntoStatsFile(path_, changes_);
    disk_ = std::move(w.book);
    if (!w.damagedReason.empty())
        TellOnce({"Main Form", "MS_StatsDamaged", {w.keptAs.empty() ? path_ : w.keptAs}},
                 toldDamaged_);
    if (!w.result) {
        // The changes stay for the next try; the merged view is already in disk_, so they must
        // not show twice.
        TStatsBook file = ReadStatsFile(path_, false).book;
        disk_ = std::move(file);
        TellOnce({"Main Form", "MS_CantWriteStats", {w.result.message}}, toldWrite_);
        return;
    }
    changes_.Clear();
}

} // namespace quorl
