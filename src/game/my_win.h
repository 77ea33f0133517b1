// The game windows drawn inside the play area: the two table sides, four pockets, the
// thumbnail window and the magnifying glass. The records live with the game state; the play
// engine (src/play) lays them out, hit-tests and draws them.
#pragma once

#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorl {

// Window table indices.
enum TWinIndex : uint8_t {
    MW_SIDE0 = 0,
    MW_SIDE1 = 1,
    MW_POCKET1 = 2,
    MW_POCKET2 = 3,
    MW_POCKET3 = 4,
    MW_POCKET4 = 5,
    MW_THUMB = 6,
};
inline constexpr int32_t WIN_COUNT = 7;
// Windows that can hold pieces: the two sides and the four pockets.
inline constexpr int32_t PIECE_WIN_COUNT = 6;
// The glass as the current window (it is not in the table).
inline constexpr int32_t WIN_GLASS = 7;

enum TWinKind : uint8_t { WK_TABLE = 0, WK_POCKET = 1, WK_THUMB = 2, WK_GLASS = 3 };

// Hit codes of window elements (0: nothing, 1: caption or a dragging part).
enum THitCode : int32_t {
    HT_NONE = 0,
    HT_CAPTION = 1,
    HT_LEFT = 10,
    HT_TOP = 11,
    HT_RIGHT = 12,
    HT_BOTTOM = 13,
    HT_TOPLEFT = 14,
    HT_TOPRIGHT = 15,
    HT_BOTTOMLEFT = 16,
    HT_BOTTOMRIGHT = 17,
    HT_HTHUMB = 20,
    HT_LEFTARROW = 21,
    HT_RIGHTARROW = 22,
    HT_VTHUMB = 23,
    HT_UPARROW = 24,
    HT_DOWNARROW = 25,
    HT_CLOSE = 26,
    HT_ZOOM3 = 27,
    HT_ZOOM2 = 28,
    HT_PAN = 29,
};

// Button slots, fixed order.
enum TButtonSlot : int32_t {
    BTN_CLOSE = 0,
    BTN_ZOOM3 = 1,
    BTN_ZOOM2 = 2,
    BTN_LEFT = 3,
    BTN_RIGHT = 4,
    BTN_HTHUMB = 5,
    BTN_UP = 6,
    BTN_DOWN = 7,
    BTN_VTHUMB = 8,
};
inline constexpr int32_t BUTTON_COUNT = 9;
inline constexpr int32_t NO_ANCHOR = -10000;
inline constexpr int32_t SCROLL_BAR = 17; // width of a scroll bar and side of the grip square

// The five looks of a button, as source rectangles in its skin.
enum TButtonLook : int32_t {
    LOOK_INACTIVE = 0,
    LOOK_INACTIVE_HOT = 1,
    LOOK_ACTIVE = 2,
    LOOK_ACTIVE_HOT = 3,
    LOOK_PRESSED = 4,
};

struct TMyButton {
    int32_t Slot = 0;
    int32_t W = 0, H = 0;
    TMyRect Rect;
    std::array<TMyRect, 5> Src; // by TButtonLook
    // Distances from the frame's left, top, right, bottom edge; NO_ANCHOR where not anchored.
    int32_t AnchorL = NO_ANCHOR, AnchorT = NO_ANCHOR, AnchorR = NO_ANCHOR, AnchorB = NO_ANCHOR;
    bool Visible = false;
    bool WinActive = false;
    bool Hot = false;
    bool Pressed = false;
    bool Slice3H = false; // drawn in three slices to any width
    bool Slice3V = false; // drawn in three slices to any height
    bool FourImages = false;
    THitCode HitCode = HT_NONE;
};

// Resize zones, in hit-testing order after the grip.
enum TZone : int32_t {
    ZONE_GRIP = 0,
    ZONE_LEFT = 1,
    ZONE_TOP = 2,
    ZONE_RIGHT = 3,
    ZONE_BOTTOM = 4,
    ZONE_TOPLEFT = 5,
    ZONE_BOTTOMLEFT = 6,
    ZONE_BOTTOMRIGHT = 7,
};
inline constexpr int32_t ZONE_COUNT = 8;

// A window background: a colour, or a background picture (its tag, see the colour picker).
inline constexpr TColor DEFAULT_WIN_BKG = 0x989898;

struct TMyWin {
    uint8_t Index = 0;
    uint8_t Kind = WK_TABLE;
    TMyRect Frame;
    TMyRect Client;
    int32_t CaptionH = 0;
    int32_t Border = 0;
    int32_t MinCW = 20, MinCH = 20; // client limits
    int32_t MaxCW = 0, MaxCH = 0;   // 0: no limit
    int32_t MinFW = 0, MinFH = 0;   // frame limits, kept in step with the client limits
    int32_t MaxFW = 0, MaxFH = 0;
    int32_t DecoH = 0; // 2 x border
    int32_t DecoV = 0; // 2 x border + caption
    bool Scrollable = false;
    int32_t ViewX = 0, ViewY = 0;       // table coordinate at the client's top-left corner
    int32_t ContentW = 0, ContentH = 0; // 0 width: nothing to scroll
    TMyRect HTrack, VTrack, Grip;
    std::array<TMyRect, ZONE_COUNT> Zones;
    bool HBar = false, VBar = false;
    TMyRect CaptionRect;
    // The glass only.
    int32_t GlassCorner = 93;
    int32_t GlassMargin = 38;
    std::array<TMyRect, 4> GlassSrc, GlassDst;
    std::array<TMyButton, BUTTON_COUNT> Buttons;
    int32_t HotButton = -1; // slot under the pointer, -1 none
    bool Visible = false;
    bool Active = false;
    bool Framed = false;
    bool DragByClient = false;
    bool Resizable = false;
    std::string Caption; // UTF-8
    std::string Name;
    // The caption text rendered white with alpha, 300 wide, as high as the caption bar, and the
    // text's bounding box inside it.
    TMyBitmap CaptionPic;
    TMyRect CaptionTextBox;
    bool DrawsBkg = false;
    bool BkgIsPicture = false;    // the background is a background-picture tag
    TColor Bkg = DEFAULT_WIN_BKG; // colour value, or the picture tag when BkgIsPicture
    int32_t StackPos = 0;
    int32_t ToolButton = -1;
    int32_t GroupCount = 0;
    bool KeepAspect = false;

    [[nodiscard]] bool IsPieceWin() const { return Kind == WK_TABLE || Kind == WK_POCKET; }
};

// The seven windows and their stacking list (bottom first; entries 0 and 1 are always the two
// table windows). The glass is not in the list; it is always on top.
struct TWinTable {
    std::array<TMyWin, WIN_COUNT> Wins;
    std::array<int32_t, WIN_COUNT> Stack{0, 1, 2, 3, 4, 5, 6};
    int32_t Current = -1; // the active window (pCurWin): 0..6, WIN_GLASS, -1 none
    int32_t Side = 0;     // the table side shown

    TMyWin& operator[](int32_t i) { return Wins[static_cast<size_t>(i)]; }
    const TMyWin& operator[](int32_t i) const { return Wins[static_cast<size_t>(i)]; }
};

} // namespace quorl
