// The playing time of the game on the table and the player's records around it: it follows
// the table (IPlayObserver), keeps the time with an injected clock and writes the statistics
// file of the data folder, merging with what other instances wrote.
#pragma once

#include "game/play_observer.h"
#include "game/player_ui.h"
#include "stats/play_timer.h"
#include "stats/stats_book.h"

#include <functional>
#include <optional>
#include <string>

namespace quorl {

struct TRecordsClock {
    TSteadyClock steady = SteadyNowMs;
    std::function<int64_t()> wallSeconds = WallNowSeconds; // for dropping old games first
    static int64_t WallNowSeconds();
};

// The times the finish window shows.
struct TFinishTimes {
    int64_t ms = -1;             // this game's time
    int64_t previousBestMs = -1; // the best before it (-1: none)
    bool newBest = false;
};

// How often the time of a game in play is written without another reason.
inline constexpr int64_t STATS_FLUSH_MS = 60 * 1000;

class TGameRecords : public IPlayObserver {
public:
    // `path` empty: the records live in memory only.
    TGameRecords(std::string path, IPlayerUi& ui, TRecordsClock clock = {});

    void GameShown(const JIG_P& cur, const std::string& jigsawName, bool fromSave,
                   bool solved) override;
    void Activity() override { timer_.Activity(); }
    void Solved() override;
    // "playtime": the message with the time; "stats": the statistics window (`showStats`), or
    // without one a plain message with the records as text.
    bool Command(std::string_view name) override;

    void SetMinimised(bool on) { timer_.SetMinimised(on); }
    void SetModal(bool on) { timer_.SetModal(on); }
    // Writes what changed: at once with `force`, else when the last write is a minute old.
    void Flush(bool force);
    // Re-reads the file (another instance may have written it).
    void Reload();

    [[nodiscard]] int64_t PlayingMs() const { return timer_.ElapsedMs(); }
    [[nodiscard]] const TPlayTimer& Timer() const { return timer_; }
    [[nodiscard]] const TFinishTimes& LastFinish() const { return finish_; }
    // What the file holds with this instance's changes and the game in play.
    [[nodiscard]] TStatsBook View() const;
    [[nodiscard]] const std::string& Path() const { return path_; }

    std::function<void()> showStats;

private:
    // The game in play's time into the changes.
    void RecordCurrent();
    void TellOnce(const TUiText& text, bool& told);

    std::string path_;
    IPlayerUi& ui_;
    TRecordsClock clock_;
    TPlayTimer timer_;
    TStatsBook disk_;       // the file as last read or written
    TStatsChanges changes_; // not yet written
    bool read_ = false;
    std::optional<TGameIdentity> current_;
    bool solvedCounted_ = false;
    TFinishTimes finish_;
    int64_t recordedMs_ = -1; // the game's time as last put into the changes
    int64_t lastWrite_ = 0;
    bool toldDamaged_ = false, toldWrite_ = false;
};

} // namespace quorl
