#include "game/rotated_copies.h"

#include "raster/compositing.h"

#include <exception>
#include <thread>

namespace quorl {

void MakeRotatedCopies(TDrawState& d, bool rotate, IPlayerUi& ui, int32_t& step) {
    if (!rotate) {
        for (size_t r = 1; r < 4; ++r) {
            d.Picture[r].Release();
            d.CutPic[r].Release();
        }
        return;
    }
    const auto turnCuts = [&d] {
        for (size_t r = 1; r < 4; ++r)
            RotateCWMargin(d.CutPic[r], d.CutPic[r - 1], CUT_MARGIN);
    };
    // The picture's turns and the cut picture's touch nothing in common: with a second core
    // a helper thread turns the cut pictures meanwhile. The progress is told once both are
    // done, since telling it runs the event loop, which may draw from these surfaces.
    std::exception_ptr helpers;
    std::thread helper;
    if (std::thread::hardware_concurrency() > 1) {
        helper = std::thread([&] {
            try {
                turnCuts();
            } catch (...) {
                helpers = std::current_exception();
            }
        });
    }
    try {
        for (size_t r = 1; r < 4; ++r)
            RotateCW(d.Picture[r], d.Picture[r - 1]);
    } catch (...) {
        if (helper.joinable()) helper.join();
        throw;
    }
    if (helper.joinable())
        helper.join();
    else
        turnCuts();
    if (helpers) std::rethrow_exception(helpers);
    for (int32_t k = 0; k < 6; ++k)
        ui.StepProgress(++step);
}

} // namespace quorl
