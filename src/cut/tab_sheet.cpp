#include "cut/tab_sheet.h"

#include <vector>

namespace quorl {

namespace {

TTabSheet& ProgramSheet() {
    static TTabSheet sheet;
    return sheet;
}

} // namespace

TSheetKeys MeasureSheet(const TTabSheet& sheet) {
    TSheetKeys k;
    if (!sheet.Loaded()) return k;
    k.background = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_BACKGROUND);
    k.outer = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_OUTER);
    k.inner = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_INNER);
    k.stop = sheet.At(SHEET_KEY_X, SHEET_KEY_Y_STOP);
    for (int32_t n = SHEET_MIN_SIDE; n <= SHEET_MAX_SIDE; ++n) {
        int32_t s = 0;
        for (int32_t y = 0; y < n && y < sheet.pixels.Height; ++y) {
            if (sheet.At(SheetBlockX(n), y) != k.background) {
                s = y;
                break;
            }
        }
        k.start[static_cast<size_t>(n - SHEET_MIN_SIDE)] = s;
    }
    return k;
}

bool LoadTabSheetFile(TTabSheet& sheet, const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    TTabSheet loaded;
    if (!LoadBmp(loaded.pixels, bytes, error, &loaded.palette)) return false;
    if (loaded.pixels.bytesPerPixel != 1 || loaded.pixels.Width != TAB_SHEET_W ||
        loaded.pixels.Height != TAB_SHEET_H) {
        if (error)
            *error = path + ": not a " + std::to_string(TAB_SHEET_W) + " x " +
                     std::to_string(TAB_SHEET_H) + " 8-bit tab sheet";
        return false;
    }
    sheet = std::move(loaded);
    return true;
}

bool LoadTabSheet(const std::string& programFolder, std::string* error) {
    std::string path = programFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += TAB_SHEET_FILE;
    return LoadTabSheetFile(ProgramSheet(), path, error);
}

const TTabSheet& TabSheet() {
    return ProgramSheet();
}

} // namespace quorl
