// The program's one random generator: every random choice of the cutters, the orientations and
// the scattering comes from it, so a seed reproduces a game on every machine.
#pragma once

#include <chrono>
#include <cstdint>

namespace quorl {

class TRandom {
public:
    explicit TRandom(uint32_t seed = 0) : state_(seed) {}

    void Seed(uint32_t seed) { state_ = seed; }
    [[nodiscard]] uint32_t State() const { return state_; }

    // A number in 0 .. n - 1 (0 for n = 0); every call advances the state, Random(1) too.
    uint32_t Random(uint32_t n) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<uint32_t>((static_cast<uint64_t>(state_) * n) >> 32);
    }
    int32_t Random(int32_t n) { return static_cast<int32_t>(Random(static_cast<uint32_t>(n))); }

private:
    uint32_t state_;
};

// A seed from the clock, so that every launch starts from another state.
inline uint32_t ClockSeed() {
    const auto t =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(t ^ (t >> 32));
}

} // namespace quorl
