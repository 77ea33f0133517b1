// The playing time of one game. Time runs while a game is on the table and stops while the
// window is minimised, while a modal window covers the game, and once nothing has happened for
// five minutes (the first five minutes of such a lull still count: the player may be studying
// the table). The clock is injected, so tests drive it.
#pragma once

#include <cstdint>
#include <functional>

namespace quorl {

// Milliseconds of a clock that never goes back.
using TSteadyClock = std::function<int64_t()>;
// The real one (std::chrono::steady_clock).
int64_t SteadyNowMs();

inline constexpr int64_t IDLE_PAUSE_MS = 5 * 60 * 1000;

class TPlayTimer {
public:
    explicit TPlayTimer(TSteadyClock clock = SteadyNowMs) : clock_(std::move(clock)) {}

    // A game starts (or goes on) with `elapsedMs` already played; the time runs from now.
    void Start(int64_t elapsedMs);
    // The game ended (solved, or left for another); the time stands still until the next Start.
    void Stop();
    void Activity();
    void SetMinimised(bool on);
    void SetModal(bool on);

    [[nodiscard]] int64_t ElapsedMs() const;
    [[nodiscard]] bool Running() const { return running_; }
    // The time is counting at this moment (running, shown, uncovered, not idle).
    [[nodiscard]] bool Counting() const;

private:
    // Adds the counted time up to now to the total.
    void Settle();
    [[nodiscard]] int64_t CountedUntil(int64_t now) const;

    TSteadyClock clock_;
    bool running_ = false, minimised_ = false, modal_ = false;
    int64_t total_ = 0;        // counted up to `mark_`
    int64_t mark_ = 0;         // when the total was last brought up to date
    int64_t lastActivity_ = 0; // the last thing the player did (or the start, or a resume)
};

} // namespace quorl
