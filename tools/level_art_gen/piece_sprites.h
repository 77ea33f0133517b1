// Real pieces for our pictures: a photo cut by the game's own cutters, each piece lifted out as
// a small picture with alpha (its pixels where the cut picture carries its key).
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

namespace quorl::art {

struct TPieceSprite {
    QImage image; // the piece's box, transparent outside the piece
    QRect box;    // where the box lies in the picture
    QRect cell;   // the piece's grid cell in the picture
    int32_t col = 0, row = 0;
    bool figure = false; // a figure piece (shape style 3)
    bool frame = false;  // the frame piece
};

struct TCutJob {
    const QImage* picture = nullptr;  // 24-bit or 32-bit, no alpha used
    int32_t shape = 0;                // shape style 0..6
    int32_t border = 0;               // 0 none, 1 a frame
    int32_t minCols = 3, minRows = 3; // the largest pieces that still give this grid
    int32_t seed = 1;
    std::string programFolder; // tab sheet and figure library
};

struct TCutResult {
    std::vector<TPieceSprite> pieces;
    int32_t cols = 0, rows = 0, cellSize = 0;
    std::string error; // empty on success
};

TCutResult CutIntoSprites(const TCutJob& job);

// A dark outline one pixel wide around the piece, for small drawings where pieces must read.
QImage Outlined(const QImage& sprite, QColor colour);

} // namespace quorl::art
