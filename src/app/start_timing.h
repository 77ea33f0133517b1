// Timing hooks for measuring from outside how long the player waits: with QUORL_START_TIMING
// set in the environment, the time from the open dialog's OK to the table painted after the
// start goes to stderr as "start-timing: N ms", once per start, and the time from the release
// of the options dialog's OK to the table painted with the new options as "options-timing: N
// ms". Without it nothing is measured or printed.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace quorl {

class TStartTiming {
public:
    // `label` names the figure in the printed line.
    explicit TStartTiming(const char* label = "start-timing") : label_(label) {}

    // The player has confirmed what is to be done (a file to start, options to apply).
    void Chosen() {
        if (on_) chosen_ = std::chrono::steady_clock::now();
    }
    // What was confirmed was taken back (the dialog was cancelled after all).
    void Forget() { chosen_.reset(); }
    // The play area is painted: after a confirmation, its time is printed.
    void Painted() {
        if (!chosen_) return;
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - *chosen_;
        chosen_.reset();
        std::fprintf(stderr, "%s: %.1f ms\n", label_, took.count());
    }

private:
    const char* label_;
    bool on_ = std::getenv("QUORL_START_TIMING") != nullptr;
    std::optional<std::chrono::steady_clock::time_point> chosen_;
};

} // namespace quorl
