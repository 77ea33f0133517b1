/*
 * Adds up playing time in stretches: total_ holds the time counted up to mark_, and CountedUntil
 * adds the open stretch, limited by idleness. Stop, Activity and the two setters settle the total
 * before they change state, so the time behind them is judged by the old state.
 */
#include "stats/play_timer.h"

#include <algorithm>
#include <chrono>

namespace quorl {

int64_t SteadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t TPlayTimer::CountedUntil(int64_t now) const {
    if (!running_ || minimised_ || modal_) return total_;
    // A lull counts up to the idle limit; the rest of it does not.
    const int64_t end = std::min(now, lastActivity_ + IDLE_PAUSE_MS);
    // With mark_ 0, activity at 60000 and now 500000, the stretch ends at 360000. Once mark_ is
    // 500000 the difference is negative, and the max keeps the total from shrinking.
    return total_ + std::max<int64_t>(0, end - mark_);
}

void TPlayTimer::Settle() {
    const int64_t now = clock_();
    total_ = CountedUntil(now);
    mark_ = std::max(mark_, now);
}

void TPlayTimer::Start(int64_t elapsedMs) {
    const int64_t now = clock_();
    running_ = true;
    total_ = std::max<int64_t>(0, elapsedMs);
    mark_ = lastActivity_ = now;
}

void TPlayTimer::Stop() {
    Settle();
    running_ = false;
}

void TPlayTimer::Activity() {
    // Must come before lastActivity_ moves, or a long lull would count in full.
    Settle();
    lastActivity_ = clock_();
}

void TPlayTimer::SetMinimised(bool on) {
    if (on == minimised_) return;
    Settle();
    minimised_ = on;
    // Coming back is the player's doing: the idle wait starts again.
    if (!on) lastActivity_ = clock_();
}

void TPlayTimer::SetModal(bool on) {
    if (on == modal_) return;
    Settle();
    modal_ = on;
    if (!on) lastActivity_ = clock_();
}

int64_t TPlayTimer::ElapsedMs() const {
    return CountedUntil(clock_());
}

bool TPlayTimer::Counting() const {
    return running_ && !minimised_ && !modal_ && clock_() < lastActivity_ + IDLE_PAUSE_MS;
}

} // namespace quorl
