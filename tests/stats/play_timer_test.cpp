/*
 * Checks that playing time follows the clock except while the window is minimised, a modal window
 * is up, the timer is stopped or five minutes have gone by without activity. A table of scripted
 * cases drives a fresh clock and timer from zero, and a second test covers starting from an
 * earlier time and starting while minimised. Time moves only through Advance, so the expected
 * values are exact to the millisecond.
 */
#include "fake_clock.h"
#include "stats/play_timer.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorl::test {
namespace {

struct TTimerCase {
    std::string name;
    std::function<void(TPlayTimer&, TFakeClock&)> run;
    int64_t expected;
};

// Each case starts a game at 0 and acts; the expected time is what the player played.
TEST(PlayTimer, PausesAndResumes) {
    const std::vector<TTimerCase> cases{
        {"runs while played",
         [](TPlayTimer& t, TFakeClock& c) {
             for (int k = 0; k < 10; ++k) {
                 c.Advance(30 * SEC);
                 t.Activity();
             }
         },
         5 * MIN},
        {"minimised stands still",
         [](TPlayTimer& t, TFakeClock& c) {
             c.Advance(2 * MIN);
             t.SetMinimised(true);
             c.Advance(40 * MIN);
             t.SetMinimised(false);
             c.Advance(1 * MIN);
         },
         3 * MIN},
        {"a modal window stands still",
         [](TPlayTimer& t, TFakeClock& c) {
             c.Advance(1 * MIN);
             t.SetModal(true);
             c.Advance(10 * MIN);
             t.SetModal(true); // told twice: still one pause
             c.Advance(10 * MIN);
             t.SetModal(false);
             c.Advance(30 * SEC);
         },
         90 * SEC},
        {"a lull counts five minutes, no more",
         [](TPlayTimer& t, TFakeClock& c) {
             c.Advance(1 * MIN);
             t.Activity();
             // The limit runs from the Activity at minute 1: 1 + 5 = 6, and the other 55 minutes
             // are dropped.
             c.Advance(60 * MIN);
         },
         6 * MIN},
        {"activity after a lull starts counting again",
         [](TPlayTimer& t, TFakeClock& c) {
             // Start opens the first lull itself, so 5 of these 20 minutes count; the 2 after
             // Activity make 7.
             c.Advance(20 * MIN);
             t.Activity();
             c.Advance(2 * MIN);
         },
         7 * MIN},
        {"a lull of just under five minutes counts whole",
         [](TPlayTimer& t, TFakeClock& c) {
             c.Advance(5 * MIN - 1);
             t.Activity();
             c.Advance(1);
         },
         5 * MIN},
        {"restoring the window is activity",
         [](TPlayTimer& t, TFakeClock& c) {
             c.Advance(4 * MIN);
             t.SetMinimised(true);
             c.Advance(60 * MIN);
             t.SetMinimised(false);
             // Were the restore not activity, the 4 minutes before minimising would leave just 1
             // of the five here, giving 5 instead of 8.
             c.Advance(4 * MIN);
         },
         8 * MIN},
        {"minimised during a lull",
         [](TPlayTimer& t, TFakeClock& c) {
             c.Advance(3 * MIN);
             t.SetMinimised(true); // 3 minutes of the lull counted
             c.Advance(1 * MIN);
             t.SetMinimised(false);
             c.Advance(10 * MIN); // a new lull: 5 more
         },
         8 * MIN},
        {"stopped stands still",
         [](TPlayTimer& t, TFakeClock& c) {
             c.Advance(2 * MIN);
             t.Stop();
             c.Advance(2 * MIN);
             // Neither activity nor a restore revives a stopped timer.
             t.Activity();
             t.SetMinimised(true);
             t.SetMinimised(false);
             c.Advance(2 * MIN);
         },
         2 * MIN},
    };
    for (const TTimerCase& k : cases) {
        // Declared before the timer, and so destroyed after it, because the timer's time source
        // points into this clock.
        TFakeClock clock;
        TPlayTimer timer(clock.Steady());
        timer.Start(0);
        k.run(timer, clock);
        EXPECT_EQ(timer.ElapsedMs(), k.expected) << k.name;
    }
}

TEST(PlayTimer, GoesOnFromAnEarlierTime) {
    TFakeClock clock;
    TPlayTimer timer(clock.Steady());
    EXPECT_EQ(timer.ElapsedMs(), 0); // not started: nothing counts
    clock.Advance(MIN);
    EXPECT_EQ(timer.ElapsedMs(), 0);
    timer.Start(42 * MIN);
    EXPECT_TRUE(timer.Counting());
    clock.Advance(MIN);
    EXPECT_EQ(timer.ElapsedMs(), 43 * MIN);
    // A new game starts from its own time, the pause state kept.
    timer.SetMinimised(true);
    timer.Start(0);
    clock.Advance(MIN);
    EXPECT_FALSE(timer.Counting());
    EXPECT_EQ(timer.ElapsedMs(), 0);
    timer.SetMinimised(false);
    clock.Advance(MIN);
    EXPECT_EQ(timer.ElapsedMs(), MIN);
    // The restore one minute earlier was the last activity, so this step ends a minute past the
    // limit.
    clock.Advance(IDLE_PAUSE_MS);
    EXPECT_FALSE(timer.Counting());
}

} // namespace
} // namespace quorl::test
