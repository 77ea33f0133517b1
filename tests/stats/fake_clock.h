// A clock the test moves by hand.
#pragma once

#include "stats/game_records.h"

#include <cstdint>

namespace quorl::test {

struct TFakeClock {
    int64_t ms = 1'000'000;
    int64_t wall = 1'767'000'000;
    void Advance(int64_t step) {
        ms += step;
        // Whole seconds only: a step of 999 leaves wall as it was.
        wall += step / 1000;
    }
    // The closure keeps this object's address, so the clock must outlive its users.
    TSteadyClock Steady() {
        return [this] { return ms; };
    }
    TRecordsClock Records() {
        return {Steady(), [this] { return wall; }};
    }
};

constexpr int64_t SEC = 1000, MIN = 60 * SEC;

} // namespace quorl::test
