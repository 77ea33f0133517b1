// The pixel tab sheet: hand-tuned pixel outlines of the six grid tabs for every side length
// 20..48, copied instead of drawn so that small pieces keep clean outlines.
//
// Layout (palette indices, 1015 x 132): band J (rows 22J .. 22J + 21) holds grid template J;
// in it block n starts at column SheetBlockX(n) and is n + 1 columns wide, its last column a
// separator. A block shows the tab for a side of n pixels with the knob pointing up, twice:
// an outer outline that meets the block's first and last columns on row 22J + s(n), and one
// pixel inside the knob an inner outline that meets them on row 22J + s(n) + 1. Below the tab
// a row starting with the stop colour ends the block. The four colours are whatever the
// pixels (4, 5) background, (4, 6) outer, (4, 7) inner and (4, 8) stop hold.
#pragma once

#include "raster/image_io.h"
#include "raster/my_bitmap.h"

#include <array>
#include <cstdint>
#include <string>

namespace quorl {

inline constexpr int32_t TAB_SHEET_W = 1015;
inline constexpr int32_t TAB_SHEET_H = 132;
inline constexpr int32_t TAB_BAND_H = 22;
inline constexpr int32_t TAB_SHEET_BANDS = 6;
inline constexpr int32_t SHEET_MIN_SIDE = 20;
inline constexpr int32_t SHEET_MAX_SIDE = 48;
inline constexpr int32_t SHEET_SIDES = SHEET_MAX_SIDE - SHEET_MIN_SIDE + 1;
// The sheet's file in the program folder.
inline constexpr const char* TAB_SHEET_FILE = "tabsheet.bmp";

// First column of block n: the blocks before it are k + 1 wide for k = 20 .. n - 1.
constexpr int32_t SheetBlockX(int32_t n) {
    return n * (n + 1) / 2 - 210;
}
// Row (within a band) where the outer outline meets a block's ends.
constexpr int32_t SheetStartRow(int32_t n) {
    return (n + 1) / 4 - 1;
}

// Where the four colours are read from.
inline constexpr int32_t SHEET_KEY_X = 4;
inline constexpr int32_t SHEET_KEY_Y_BACKGROUND = 5;
inline constexpr int32_t SHEET_KEY_Y_OUTER = 6;
inline constexpr int32_t SHEET_KEY_Y_INNER = 7;
inline constexpr int32_t SHEET_KEY_Y_STOP = 8;

struct TTabSheet {
    TMyBitmap pixels; // 8-bit palette indices
    TPalette palette{};
    [[nodiscard]] bool Loaded() const { return pixels.Width() > 0; }
    [[nodiscard]] uint8_t At(int32_t x, int32_t y) const { return *pixels.PixelPtr(x, y); }
};

// What the grid cutter measures from the sheet when it starts: the four colours and, for each
// side length, the first row of the block's first column (in band 0) that is not background.
struct TSheetKeys {
    uint8_t background = 0, outer = 0, inner = 0, stop = 0;
    std::array<int32_t, SHEET_SIDES> start{};
    [[nodiscard]] int32_t Start(int32_t n) const {
        return start[static_cast<size_t>(n - SHEET_MIN_SIDE)];
    }
};
TSheetKeys MeasureSheet(const TTabSheet& sheet);

// Reads an 8-bit palettized BMP of the sheet's size; a failure with a reason otherwise.
TResultOf<TTabSheet> LoadTabSheetFile(const std::string& path);

// The program's sheet from the program folder, loaded once at start by the game or the tool
// and passed to the cut.
TResultOf<TTabSheet> LoadTabSheet(const std::string& programFolder);

} // namespace quorl
