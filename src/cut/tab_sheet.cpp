/*
 * Loads the tab sheet and reads from it the colours and start rows that a grid cut needs.
 * LoadTabSheet builds the path and LoadTabSheetFile checks the format, which MeasureSheet then
 * relies on for its fixed coordinates.
 */
#include "cut/tab_sheet.h"

#include "base/text_and_files.h"

#include <vector>

namespace quorl {

TSheetKeys MeasureSheet(const TTabSheet& sheet) {
    TSheetKeys k;
    // A sheet that was not loaded gives all-zero keys.
    if (!sheet.Loaded()) return k;
    k.background = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_BACKGROUND);
    k.outer = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_OUTER);
    k.inner = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_INNER);
    k.stop = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_STOP);
    for (int32_t n = SHEET_MIN_SIDE; n <= SHEET_MAX_SIDE; ++n) {
        // Stays 0 when the first n rows of the column are all background.
        int32_t s = 0;
        for (int32_t y = 0; y < n && y < sheet.pixels.Height(); ++y) {
            if (sheet.At(SheetBlockX(n), y) != k.background) {
                s = y;
                break;
            }
        }
        k.start[static_cast<size_t>(n - SHEET_MIN_SIDE)] = s;
    }
    return k;
}

TResultOf<TTabSheet> LoadTabSheetFile(const std::string& path) {
    const std::vector<uint8_t> bytes = QUORL_TRY(ReadFileBytes(path));
    TIndexedBitmap loaded = QUORL_TRY(LoadBmpIndexed(bytes));
    // The blocks reach exactly to the last column: block 48 starts at 966 and is 49 wide, which
    // makes 1015.
    if (loaded.pixels.bytesPerPixel() != 1 || loaded.pixels.Width() != TAB_SHEET_W ||
        loaded.pixels.Height() != TAB_SHEET_H)
        return TResult::Failure(path + ": not a " + std::to_string(TAB_SHEET_W) + " x " +
                                std::to_string(TAB_SHEET_H) + " 8-bit tab sheet");
    TTabSheet sheet;
    sheet.pixels = std::move(loaded.pixels);
    sheet.palette = loaded.palette;
    return sheet;
}

TResultOf<TTabSheet> LoadTabSheet(const std::string& programFolder) {
    std::string path = programFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += TAB_SHEET_FILE;
    return LoadTabSheetFile(path);
}

} // namespace quorl
