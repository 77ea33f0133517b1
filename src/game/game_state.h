// The one game in progress: its records, piece table, draw order, pictures and flags. The main
// window owns the single instance; the engines take it by reference.
#pragma once

#include "game/jig_records.h"
#include "game/my_win.h"
#include "game/piece_box.h"
#include "game/random.h"
#include "game/wood_edge_map.h"
#include "raster/my_bitmap.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorl {

// The frame piece's key in the cut picture.
inline constexpr uint8_t FRAME_MASK_ID = 5;
// The level page refuses piece counts above this.
inline constexpr int32_t MAX_PIECES = 4000;

// What the pointer holds: nothing, pieces, or the corner of a selection rectangle.
enum TDragMode : uint8_t { DM_NONE = 0, DM_PIECES = 1, DM_RUBBER_BAND = 2 };

struct TGameState {
    JIG_P Defaults; // from the settings file
    JIG_P Pending;  // being set up in the open dialog
    JIG_P Cur;      // the game on the table

    std::vector<JIG_ITEM> aJigs;    // TotalTileNum pieces, the frame piece last
    std::vector<ORDER_ITEM> aOrder; // one entry per piece, sorted by group

    // The picture and its cut picture, per orientation 0..3 (1..3 only with Rotate on).
    std::array<TMyBitmap, 4> Picture;
    std::array<TMyBitmap, 4> CutPic;
    // The wood edge maps per orientation (built by the effects, not saved) and the side-face or
    // shadow depth they were built for: 0 without a wood style, 3 for wood, 5 for shadows.
    std::array<TWoodMap, 4> WoodMap;
    int32_t WoodDepth = 0;

    // The game windows, built once and kept for the program's lifetime.
    TWinTable Wins;
    // The jigsaw's preview, kept as the game's thumbnail (written into saved games), and the
    // info text of the jigsaw.
    TMyBitmap StoredThumb;
    std::string InfoText;

    std::string sJig;
    std::string sSolve;
    std::string sJigName;
    bool bGameLoaded = false;
    bool bModified = false;
    bool bAutoDirty = false;
    bool bBusy = false;
    // Nesting depth of the busy sections (TBusyGuard); bBusy mirrors depth > 0, so an inner
    // section ending never clears the outer one's guard.
    int32_t iBusyDepth = 0;
    // Saves and loads under way: a second one refuses to start while this is not 0.
    int32_t iFileOpDepth = 0;
    bool bSolved = false;
    bool bInputOn = false;
    bool bSelection = false;
    int32_t iCurJig = -1;
    uint8_t iDragMode = DM_NONE;

    int32_t FieldW = 0, FieldH = 0; // the play area
    int32_t TableW = 0, TableH = 0; // the scrollable table

    TRandom Rng;

    // Room for n pieces and n order entries (callers pass TotalTileNum + 1 so the frame piece
    // fits); the pieces start as default records.
    void AllocJigs(int32_t n);
    void FreeJigs();
    // SrcX, SrcY, RotW, RotH of piece i from its box and Rot.
    void UpdateJigGeometry(int32_t i);
    [[nodiscard]] bool IsFramed() const { return Cur.BorderStyle == 1; }
    // Pieces of the current game (not the reserved extra entry).
    [[nodiscard]] int32_t PieceCount() const { return Cur.TotalTileNum; }
    // Rebuilds the draw-order list from the pieces' groups, ascending (ties by piece index).
    void SortOrder();
    // Unsolved groups and percentage solved; false (and -1, -1) when no game is loaded.
    bool CountSolved(int32_t& unsolved, int32_t& percent);
    // The completion rule on the pieces as they lie: every piece in piece 0's group and
    // upright (piece 0 turns with its group).
    [[nodiscard]] bool PiecesAssembled() const;
    // Groups lying in window `win`, counting each group once.
    int32_t CountJigsIn(int32_t win);
};

// Rounds to the nearest integer, halves to even: the rounding of every real-to-integer
// conversion in the game.
int32_t RoundHalfEven(double v);

} // namespace quorl
