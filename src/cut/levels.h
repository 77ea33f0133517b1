// Piece sizes (the fourteen levels) and the cutting grid every cutter starts from.
#pragma once

#include "cut/cut_job.h"
#include "game/game_state.h"

#include <array>
#include <cstdint>

namespace quorl {

// The grid one cell size gives for the current picture.
struct LEVEL_ROW {
    int32_t MaskS = 0;
    int32_t TileS = 0;
    int32_t TabS = 0;
    int32_t TilePX = 0;
    int32_t TilePY = 0;
    int32_t TileNum = 0;
    int32_t PicPX = 0;
    int32_t PicPY = 0;
    int32_t PicNum = 0;
    int32_t TotalTileNum = 0;
    int32_t SnapS = 0;
    friend bool operator==(const LEVEL_ROW&, const LEVEL_ROW&) = default;
};

inline constexpr int LEVEL_COUNT = 14;
using TLevelTable = std::array<LEVEL_ROW, LEVEL_COUNT>;

LEVEL_ROW MakeLevelRow(int32_t w, int32_t h, int32_t shapeStyle, int32_t borderStyle, int32_t e);
// Fills the table for a w x h picture; leaves it alone when w or h is 0. Pictures smaller than
// 4 pixels in either direction are treated as if level 13 had a 1-pixel cell.
void BuildLevels(TLevelTable& aLevels, int32_t w, int32_t h, int32_t shapeStyle,
                 int32_t borderStyle);
// Sets the grid fields of `p` from row p.Level for a w x h picture; true when the piece count
// is allowed (at most MAX_PIECES).
bool ApplyLevel(const TLevelTable& aLevels, JIG_P& p, int32_t w, int32_t h);
// FitW, FitH: the picture scaled into the available table area (only ever made smaller).
void FitPicture(JIG_P& p, int32_t availW, int32_t availH);
// The jigsaw rectangle of the current record: inside a 20-pixel frame when there is one.
void SetJigsRect(JIG_P& p);
// Cells, boxes, keys and figure marks of pieces 0 .. TileNum - 1.
void LayoutCells(TCutPieces g);

// The key a piece's pixels carry in the cut picture: red 128, green 0, blue = key.
constexpr TColor CutColor(uint8_t key) {
    return 128 + 65536 * key;
}

// The 3 x 3 key pattern: any two cells at most two rows and two columns apart differ.
uint8_t CellMaskId(int32_t row, int32_t col);

} // namespace quorl
