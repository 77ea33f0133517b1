/*
 * Computes window, toolbar and progress bar positions from plain numbers and keeps no state
 * between calls. The toolbar takes two passes: LayoutToolbar places the whole row however narrow
 * the window, then FitToolbar hides what runs past the end and places the overflow button. Both
 * derive their gaps from ToolbarGaps, so they must be given the same width and mode.
 */
#include "shell/layout.h"

#include <algorithm>

namespace quorl {

TPlayArea ComputePlayArea(const TScreenMetrics& m, TWindowMode mode, int32_t windowW,
                          int32_t windowH) {
    TPlayArea p;
    if (mode == TWindowMode::FullScreen) {
        p.fieldW = windowW;
        p.fieldH = windowH - TOOLBAR_H;
        p.largestW = p.fieldW + 2 * m.frameX;
        p.largestH = p.fieldH + 2 * m.frameY;
    } else {
        if (mode == TWindowMode::Maximised) {
            p.fieldW = m.workW;
            p.fieldH = m.workH - m.captionH - TOOLBAR_H;
        } else {
            p.fieldW = m.workW - 2 * m.frameX;
            p.fieldH = m.workH - 2 * m.frameY - m.captionH - TOOLBAR_H;
        }
        // The side frames are not taken off here, so a windowed field is narrower than the largest
        // client size: with workW 1920 and frameX 4 they are 1912 and 1920.
        p.largestW = m.workW;
        p.largestH = m.workH - m.captionH - TOOLBAR_H;
        p.maxW = m.workW;
        p.maxH = m.workH;
    }
    p.tableMinW = p.fieldW;
    p.tableMinH = p.fieldH;
    return p;
}

TClientRect WindowedClientRect(const TScreenMetrics& m) {
    // The height still includes the toolbar: it is ComputePlayArea's windowed fieldH plus
    // TOOLBAR_H, so the two formulas must change together.
    return {m.workX + m.frameX, m.workY + m.captionH + m.frameY, m.workW - 2 * m.frameX,
            m.workH - 2 * m.frameY - m.captionH};
}

TGaps ToolbarGaps(int32_t w, bool fullScreen) {
    if (w <= 640) return {10, 1};
    if (w <= 800) return {fullScreen ? 8 : 12, 2};
    if (w <= 1024) return {fullScreen ? 20 : 24, 8};
    return {26, 10};
}

namespace {

// The row after App, each button with whether a group gap comes before it.
struct TRowStep {
    TButton b;
    bool group;
};
constexpr std::array<TRowStep, 20> ROW_ORDER{{
    {BI_Open, true},     {BI_Save, false},      {BI_Download, true}, {BI_BkgAll, true},
    {BI_BkgCur, false},  {BI_Thumb, true},      {BI_Info, true},     {BI_Win1, true},
    {BI_Win2, false},    {BI_Pocket1, true},    {BI_Pocket2, false}, {BI_Pocket3, false},
    {BI_Pocket4, false}, {BI_SelectAll, true},  {BI_Arrange, false}, {BI_Glass, true},
    {BI_Weight, true},   {BI_FullScreen, true}, {BI_Options, true},  {BI_Help, true},
}};

} // namespace

std::array<TButtonPlace, TOOL_BUTTON_COUNT> LayoutToolbar(int32_t w, bool fullScreen) {
    std::array<TButtonPlace, TOOL_BUTTON_COUNT> p{};
    p[BI_Min].width = p[BI_Close].width = 25;
    const TGaps g = ToolbarGaps(w, fullScreen);
    p[BI_App].left = 4;
    TButton prev = BI_App;
    for (const TRowStep& s : ROW_ORDER) {
        // Each place builds on the one before, so the order of ROW_ORDER matters. With gaps {24,
        // 8}, Open starts at 4 + 29 + 24 = 57 and Save at 57 + 29 + 8 = 94.
        p[s.b].left = p[prev].left + p[prev].width + (s.group ? g.a : g.b);
        prev = s.b;
    }
    p[BI_Close].left = w - 30;
    p[BI_Min].left = p[BI_Close].left - g.b - 25;
    p[BI_Close].visible = p[BI_Min].visible = fullScreen;
    return p;
}

TToolbarOverflow FitToolbar(std::array<TButtonPlace, TOOL_BUTTON_COUNT>& p, int32_t w,
                            bool fullScreen) {
    const TGaps g = ToolbarGaps(w, fullScreen);
    // The row ends 4 pixels inside the window, as it starts, or a group gap before Min.
    const int32_t end = fullScreen ? p[BI_Min].left - g.a : w - 4;
    auto right = [&p](TButton b) { return p[b].left + p[b].width; };
    TToolbarOverflow o;
    if (right(ROW_ORDER.back().b) <= end) return o;
    size_t kept = ROW_ORDER.size();
    // Room for the overflow button counts too. In a 640 wide window the end is 636 and Glass ends
    // at 594; 594 + 10 + 29 = 633 fits, so Weight and what follows it are hidden.
    while (kept > 0 && right(ROW_ORDER[kept - 1].b) + g.a + OVERFLOW_BUTTON_W > end)
        --kept;
    for (size_t i = kept; i < ROW_ORDER.size(); ++i) {
        p[ROW_ORDER[i].b].visible = false;
        o.buttons.push_back(ROW_ORDER[i].b);
    }
    o.place.left = (kept > 0 ? right(ROW_ORDER[kept - 1].b) : right(BI_App)) + g.a;
    o.place.width = OVERFLOW_BUTTON_W;
    return o;
}

int32_t ButtonSheetY(bool enabled, bool highlighted, bool checked) {
    if (!enabled) return 61;
    return highlighted || checked ? 31 : 1;
}

int32_t ProgressFill(int32_t step, int32_t total, int32_t barWidth) {
    if (total <= 0) return 0;
    // Widened to 64 bits before multiplying; the division rounds down, so step 5 of 13 fills 88 of
    // 230 pixels.
    return std::clamp<int64_t>(int64_t(step) * barWidth / total, 0, barWidth);
}

} // namespace quorl
