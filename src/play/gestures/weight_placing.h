// Placing the weight.
// Trigger: the Weight command while no weight lies and nothing is held. The weight picture
// follows the pointer and makes the piece window under it current; the next left release puts
// the weight on the piece under the pointer (none: no weight), and the Weight command again
// stops placing.
#pragma once

#include "raster/my_rect.h"

#include <cstdint>

namespace quorl {

class TPlayController;

class TWeightPlacing {
public:
    explicit TWeightPlacing(TPlayController& c) : c_(c) {}
    // Starts at the pointer (x, y); a negative coordinate keeps the weight out of sight.
    void Begin(int32_t x, int32_t y);
    [[nodiscard]] bool Active() const { return active_; }
    void Follow(int32_t x, int32_t y);
    void Place(int32_t x, int32_t y);
    void End();
    // Drawn over the composed scene.
    void Draw();
    [[nodiscard]] TMyRect Rect() const;

private:
    TPlayController& c_;
    bool active_ = false;
    int32_t x_ = -100, y_ = -100;
};

} // namespace quorl
