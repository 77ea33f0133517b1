// Where things go in the main window: the play area in each window mode, the toolbar's
// button row and the progress panel's bar. Pure arithmetic, tested without a screen.
#pragma once

#include "shell/commands.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quorl {

inline constexpr int32_t TOOLBAR_H = 35;
inline constexpr int32_t MIN_WINDOW_W = 500;
inline constexpr int32_t MIN_WINDOW_H = 500;

// What the platform tells about the screen.
struct TScreenMetrics {
    int32_t screenW = 0, screenH = 0;
    int32_t workX = 0, workY = 0, workW = 0, workH = 0; // screen minus panels
    int32_t captionH = 0;
    int32_t frameX = 0, frameY = 0; // one side of a sizing frame
};

enum class TWindowMode : uint8_t { Windowed, Maximised, FullScreen };

struct TPlayArea {
    int32_t fieldW = 0, fieldH = 0;     // the part below the toolbar the tables may use
    int32_t largestW = 0, largestH = 0; // the largest client size of this mode
    int32_t tableMinW = 0, tableMinH = 0;
    int32_t maxW = 0, maxH = 0; // the window's maximum size; 0 = none
};

// The largest play area of a mode (`windowW`/`windowH` only count in full screen, where the
// window is the screen).
TPlayArea ComputePlayArea(const TScreenMetrics& m, TWindowMode mode, int32_t windowW,
                          int32_t windowH);

// Where a window leaving full screen goes: its client area inside the work area, framed by
// the window manager's caption and frame.
struct TClientRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TClientRect&) const = default;
};
TClientRect WindowedClientRect(const TScreenMetrics& m);

struct TGaps {
    int32_t a; // between groups
    int32_t b; // within a group
};
// `width`: the window's width in full screen, its client width otherwise.
TGaps ToolbarGaps(int32_t width, bool fullScreen);

struct TButtonPlace {
    int32_t left = 0, top = 2, width = 29, height = 29;
    bool visible = true;
};
std::array<TButtonPlace, TOOL_BUTTON_COUNT> LayoutToolbar(int32_t width, bool fullScreen);

// The buttons at the end of the row that do not fit the width (in full screen: the room before
// Min) are hidden and listed, in row order, by one more button after the last that fits.
struct TToolbarOverflow {
    std::vector<TButton> buttons; // empty: everything fits, no overflow button
    TButtonPlace place;
};
inline constexpr int32_t OVERFLOW_BUTTON_W = 29;
TToolbarOverflow FitToolbar(std::array<TButtonPlace, TOOL_BUTTON_COUNT>& places, int32_t width,
                            bool fullScreen);

// The sheet row of a button's picture: normal, highlighted (hot, pressed or checked) or
// disabled.
int32_t ButtonSheetY(bool enabled, bool highlighted, bool checked);
inline int32_t ButtonSheetX(int32_t picture) {
    return picture * 30 + 1;
}

// The progress panel (300 x 100): its bar starts at (35, 56) and is the panel's width - 70.
inline constexpr int32_t PROGRESS_W = 300;
inline constexpr int32_t PROGRESS_H = 100;
int32_t ProgressFill(int32_t step, int32_t total, int32_t barWidth);

} // namespace quorl
