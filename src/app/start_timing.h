// A timing hook for measuring a start from outside: with QUORL_START_TIMING set in the
// environment, the time from the open dialog's OK to the table painted after the start goes to
// stderr as "start-timing: N ms", once per start. Without it nothing is measured or printed.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace quorl {

class TStartTiming {
public:
    // The open dialog has returned a file to start.
    void Chosen() {
        if (on_) chosen_ = std::chrono::steady_clock::now();
    }
    // The play area is painted: after a start, its time is printed.
    void Painted() {
        if (!chosen_) return;
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - *chosen_;
        chosen_.reset();
        std::fprintf(stderr, "start-timing: %.1f ms\n", took.count());
    }

private:
    bool on_ = std::getenv("QUORL_START_TIMING") != nullptr;
    std::optional<std::chrono::steady_clock::time_point> chosen_;
};

} // namespace quorl
