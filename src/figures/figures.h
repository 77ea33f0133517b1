// The figure library: silhouettes (Enhanced Metafile drawings) that shape style 3 sets into the
// irregular cut as pieces of their own, and the changes a drawing goes through before it is
// played back: one colour, mirrored, turned.
//
// File layout (little-endian): the signature "BJ61DAT ", the figure count n (i32), n 40-byte
// FIG_REC entries, then the drawings at the offsets the entries give.
#pragma once

#include "game/player_ui.h"
#include "metafile/emf_render.h"
#include "raster/my_bitmap.h"
#include "raster/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorl {

// The library's file in the program folder.
inline constexpr const char* FIGURE_FILE = "pic_quorl.dat";
inline constexpr char FIGURE_SIGNATURE[] = "BJ61DAT ";
inline constexpr size_t FIGURE_SIGNATURE_SIZE = 8;
inline constexpr size_t FIG_REC_SIZE = 40;
inline constexpr size_t FIGURE_TABLE = 12; // where the entries start
inline constexpr const char* INVALID_FIGURES_TEXT = "Invalid DAT file!";

// Limits beyond which an entry is not taken: no silhouette is that large.
inline constexpr int32_t MAX_FIGURE_SIDE = 4096;
inline constexpr uint32_t MAX_FIGURE_DRAWING = 1u << 20;
inline constexpr size_t MAX_FIGURE_FILE = size_t{64} << 20;

// One entry of the table (40 bytes on file; the bytes at 16..31 and 34..39 are not read).
struct FIG_REC {
    uint32_t DataPos = 0;  // file offset of the drawing
    uint32_t DataSize = 0; // its size in bytes
    int32_t FigW = 0;      // the figure's size in pixels
    int32_t FigH = 0;
    uint8_t FlipV = 0; // 1: may be mirrored top to bottom
    uint8_t FlipH = 0; // 1: may be mirrored left to right
};

struct TFigure {
    FIG_REC rec;
    std::vector<uint8_t> drawing;
};

struct TFigureLibrary {
    std::vector<TFigure> figures;
    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(figures.size()); }
};

// Why a library could not be loaded.
enum class TFigureLoad {
    ReadError, // the file could not be read
    Invalid,   // wrong signature, a table that does not fit, or no usable figure
};

// A library as read, with the entries that could not be used left out.
struct TFigureLoaded {
    TFigureLibrary library;
    int32_t skipped = 0; // entries left out
};

// Reads a library from its bytes. An entry is left out when its drawing lies outside the file
// or is larger than MAX_FIGURE_DRAWING, when its size is not 1..MAX_FIGURE_SIDE, or when its
// drawing has no valid header (signature, bounds of 1..32767 pixels) or a record whose length
// runs past the drawing.
TResultOf<TFigureLoaded, TFigureLoad> ParseFigureLibrary(std::span<const uint8_t> bytes);
TResultOf<TFigureLoaded, TFigureLoad> LoadFigureFile(const std::string& path);

// The program's library from the program folder, read once at start by the game or the tool
// and passed to the cut. An invalid file shows the message "Invalid DAT file!" and gives an
// empty library (cuts go on without figures); a failure only when the file could not be read.
TResultOf<TFigureLibrary> LoadFigures(const std::string& programFolder, IPlayerUi& ui);
// An empty library: cuts without figures.
const TFigureLibrary& NoFigures();

// Every colour of the drawing's set-pixel, text and background colour, pen, brush, flood-fill
// and extended pen records becomes c.
void Recolor(std::span<uint8_t> drawing, TColor c);
// Mirrors every point of the point records (polyline, polygon, Bézier and Bézier-to, 32-bit
// and 16-bit; move-to, line-to) within the drawing's w x h: x to w - x - 1 (left-right), y to
// h - y - 1 (top-bottom). False for a drawing without a valid header.
bool Mirror(std::span<uint8_t> drawing, bool leftRight, bool topBottom);
// Turns the drawing's points by `degrees` (clockwise on screen) about its middle and enlarges
// its bounds and frame to hold the turned box. False for a drawing without a valid header.
bool Turn(std::span<uint8_t> drawing, int32_t degrees);

// Makes a played-back figure one solid piece: only its largest 4-connected part stays (the
// first in scan order among equals), and uncovered pockets that do not reach the mask's border
// are covered. A drawing thinned out by a small scale can otherwise fall apart into bits that
// no piece owns, or enclose pockets that no fill reaches.
void MakeSolid(TEmfMask& m);

// The size w x h of a drawing turned by `degrees`: the extent of its turned corners plus one.
void TurnedSize(int32_t w, int32_t h, int32_t degrees, int32_t& turnedW, int32_t& turnedH);

} // namespace quorl
