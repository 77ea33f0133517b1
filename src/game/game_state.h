// The one game in progress, split by what each part is for: the cutting choices, the table a
// saved game keeps, and what is drawn from them. The main window owns the single instance; the
// engines take the record they work on by reference. The play interface's own state lives in the
// play controller and the application's flags in the main window (game/app_flags.h).
#pragma once

#include "game/cut_view.h"
#include "game/jig_records.h"
#include "game/my_win.h"
#include "game/piece_box.h"
#include "game/random.h"
#include "game/wood_edge_map.h"
#include "raster/my_bitmap.h"
#include "raster/turned_view.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorl {

// The frame piece's key in the cut picture.
inline constexpr uint8_t FRAME_MASK_ID = 5;
// The level page refuses piece counts above this.
inline constexpr int32_t MAX_PIECES = 4000;

// The cutting choices.
struct TGameParams {
    JIG_P Defaults; // from the settings file
    JIG_P Pending;  // being set up in the open dialog
    JIG_P Cur;      // the game on the table
};

// The table as a saved game keeps it: the pieces, the windows and the generator, the jigsaw's
// preview and text, and the sizes the table was laid out for.
struct TSavedTable {
    std::vector<JIG_ITEM> aJigs; // TotalTileNum pieces, the frame piece last

    // The game windows, built once and kept for the program's lifetime.
    TWinTable Wins;
    TRandom Rng;

    // The jigsaw's name, its preview kept as the game's thumbnail, and its info text: all three
    // are written into saved games.
    std::string sJigName;
    TMyBitmap StoredThumb;
    std::string InfoText;

    int32_t FieldW = 0, FieldH = 0; // the play area
    int32_t TableW = 0, TableH = 0; // the scrollable table
};

// What is built from the jigsaw and the table and drawn from: never saved on its own.
struct TDrawState {
    std::vector<ORDER_ITEM> aOrder; // one entry per piece, sorted by group

    // The picture, kept once: a turned piece is drawn from it in place (PictureIn).
    TMyBitmap Picture;
    // The cut picture of orientation 0 (keys, its emboss offsets, the margin) and, with Rotate
    // on, the emboss offsets of orientations 1..3 (8-bit surfaces of the turned size; the keys
    // of a turned orientation are read from CutPic in place, CutIn).
    TMyBitmap CutPic;
    std::array<TMyBitmap, 3> TurnedRelief;
    // The wood edge maps per orientation (built by the effects, not saved) and the side-face or
    // shadow depth they were built for: 0 without a wood style, 3 for wood, 5 for shadows.
    std::array<TWoodMap, 4> WoodMap;
    int32_t WoodDepth = 0;

    // Whether orientation r is made: 0 once there is a cut, 1..3 with Rotate on.
    [[nodiscard]] bool HasOrientation(int32_t r) const {
        return (r & 3) == 0 ? CutPic.Width() != 0 : ReliefIn(r).Width() != 0;
    }
    // The picture as orientation r shows it; empty for an orientation the game does not have.
    [[nodiscard]] TTurnedView PictureIn(int32_t r) const {
        if (!HasOrientation(r)) return {};
        return {Picture, r};
    }
    // The cut picture as orientation r shows it; empty for an orientation the game does not have.
    [[nodiscard]] TCutView CutIn(int32_t r) const {
        if (!HasOrientation(r)) return {};
        return {CutPic, (r & 3) != 0 ? &ReliefIn(r) : nullptr, r};
    }
    // The offsets of turned orientation r (1..3).
    [[nodiscard]] const TMyBitmap& ReliefIn(int32_t r) const {
        return TurnedRelief[static_cast<size_t>((r & 3) - 1)];
    }
    [[nodiscard]] TMyBitmap& ReliefIn(int32_t r) {
        return TurnedRelief[static_cast<size_t>((r & 3) - 1)];
    }
};

// The draw order of the first n pieces: ascending by group, ties by piece index.
std::vector<ORDER_ITEM> SortedOrder(std::span<const JIG_ITEM> jigs, int32_t n);

struct TGameState {
    TGameParams params;
    TSavedTable table;
    TDrawState draw;

    // Room for n pieces and n order entries (callers pass TotalTileNum + 1 so the frame piece
    // fits); the pieces start as default records.
    void AllocJigs(int32_t n);
    void FreeJigs();
    // SrcX, SrcY, RotW, RotH of piece i from its box and Rot.
    void UpdateJigGeometry(int32_t i);
    [[nodiscard]] bool IsFramed() const { return params.Cur.BorderStyle == 1; }
    // Pieces of the current game (not the reserved extra entry).
    [[nodiscard]] int32_t PieceCount() const { return params.Cur.TotalTileNum; }
    // Rebuilds the draw-order list from the pieces' groups, ascending (ties by piece index).
    void SortOrder();
    // Unsolved groups and percentage solved (100 once `solved`); false (and -1, -1) when no
    // game is `loaded`.
    bool CountSolved(bool loaded, bool solved, int32_t& unsolved, int32_t& percent) const;
    // The completion rule on the pieces as they lie: every piece in piece 0's group and
    // upright (piece 0 turns with its group).
    [[nodiscard]] bool PiecesAssembled() const;
    // Groups lying in window `win`, counting each group once.
    [[nodiscard]] int32_t CountJigsIn(int32_t win) const;
};

// Rounds to the nearest integer, halves to even: the rounding of every real-to-integer
// conversion in the game.
int32_t RoundHalfEven(double v);

} // namespace quorl
