// The shipped tab sheet, as the build drew it, against the layout the grid cutter relies on.
#include "cut/pixel_sets.h"
#include "cut/shipped_sheet.h"
#include "cut/tab_sheet.h"
#include "raster/image_io.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace quorl;

namespace {

using TPixels = test::TPixelSet;

// The block's pixels of colour c, in block coordinates.
TPixels BlockPixels(int32_t band, int32_t n, uint8_t c) {
    TPixels out;
    for (int32_t y = 0; y < TAB_BAND_H; ++y)
        for (int32_t x = 0; x < n; ++x)
            if (test::ShippedSheet().At(SheetBlockX(n) + x, TAB_BAND_H * band + y) == c)
                out.insert({x, y});
    return out;
}

// True when no 4-connected path leads from the block's first copied row to its stop row
// without crossing `line`: the line cuts the block in two, as a cut line must.
bool Separates(const TPixels& line, int32_t n, int32_t fromRow, int32_t stopRow) {
    TPixels seen;
    std::vector<std::pair<int32_t, int32_t>> todo;
    for (int32_t x = 0; x < n; ++x)
        todo.push_back({x, fromRow});
    while (!todo.empty()) {
        const auto p = todo.back();
        todo.pop_back();
        const auto [x, y] = p;
        if (x < 0 || x >= n || y < fromRow || y > stopRow || line.count(p) ||
            !seen.insert(p).second)
            continue;
        if (y == stopRow) return false;
        todo.push_back({x - 1, y});
        todo.push_back({x + 1, y});
        todo.push_back({x, y - 1});
        todo.push_back({x, y + 1});
    }
    return true;
}

} // namespace

TEST(TabSheet, BlockColumnsAndStartRows) {
    EXPECT_EQ(SheetBlockX(20), 0);
    EXPECT_EQ(SheetBlockX(21), 21);
    EXPECT_EQ(SheetBlockX(48), 966);
    EXPECT_EQ(SheetBlockX(48) + 48, TAB_SHEET_W - 1);
    EXPECT_EQ(SheetStartRow(20), 4);
    EXPECT_EQ(SheetStartRow(47), 11);
    EXPECT_EQ(SheetStartRow(48), 11);
}

TEST(TabSheet, ShippedSheetFollowsTheLayout) {
    const TTabSheet& sheet = test::ShippedSheet();
    ASSERT_TRUE(sheet.Loaded());
    ASSERT_EQ(sheet.pixels.bytesPerPixel(), 1);
    const TSheetKeys k = MeasureSheet(sheet);
    EXPECT_EQ(std::set<uint8_t>({k.background, k.outer, k.inner, k.stop}).size(), 4u);

    for (int32_t n = SHEET_MIN_SIDE; n <= SHEET_MAX_SIDE; ++n) {
        const int32_t s = SheetStartRow(n), x0 = SheetBlockX(n);
        EXPECT_EQ(k.Start(n), s) << n;
        for (int32_t band = 0; band < TAB_SHEET_BANDS; ++band) {
            SCOPED_TRACE(testing::Message() << "band " << band << ", side " << n);
            const int32_t y0 = TAB_BAND_H * band;
            for (int32_t y = 0; y < TAB_BAND_H; ++y)
                ASSERT_EQ(sheet.At(x0 + n, y0 + y), k.background) << "separator row " << y;
            // Both ends: background above, outer on row s, inner on row s + 1.
            for (const int32_t x : {0, n - 1}) {
                for (int32_t y = 0; y < s; ++y)
                    ASSERT_EQ(sheet.At(x0 + x, y0 + y), k.background);
                ASSERT_EQ(sheet.At(x0 + x, y0 + s), k.outer) << x;
                ASSERT_EQ(sheet.At(x0 + x, y0 + s + 1), k.inner) << x;
            }
            // The stop row, in both copy directions, within the rows the cutter may copy.
            int32_t stop = -1;
            for (int32_t y = s + 2; y < TAB_BAND_H && stop < 0; ++y)
                if (sheet.At(x0, y0 + y) == k.stop) stop = y;
            ASSERT_GT(stop, 0);
            ASSERT_EQ(sheet.At(x0 + n - 1, y0 + stop), k.stop);
            ASSERT_LE(stop, n / 2 + s);
            const TPixels outer = BlockPixels(band, n, k.outer);
            const TPixels inner = BlockPixels(band, n, k.inner);
            for (const auto& [x, y] : outer)
                ASSERT_LT(y, stop);
            for (const auto& [x, y] : inner)
                ASSERT_LT(y, stop);
            EXPECT_TRUE(test::EightConnected(outer));
            EXPECT_TRUE(test::EightConnected(inner));
            EXPECT_TRUE(Separates(outer, n, 0, stop));
            EXPECT_TRUE(Separates(inner, n, 1, stop));
            // Nothing else is drawn.
            EXPECT_EQ(BlockPixels(band, n, k.background).size() + outer.size() + inner.size() +
                          BlockPixels(band, n, k.stop).size(),
                      static_cast<size_t>(n * TAB_BAND_H));
        }
    }
}

// A sheet of another size or depth, a file that is no picture and a missing file are refused
// with a reason; the cut never sees a sheet it could read past.
TEST(TabSheet, SheetFilesOfTheWrongShapeAreRefused) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorl_sheet_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TMyBitmap small, wide;
    ASSERT_TRUE(small.CreateIndexed8(TAB_SHEET_W, TAB_SHEET_H - 1));
    ASSERT_TRUE(wide.Create24(TAB_SHEET_W, TAB_SHEET_H));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"small.bmp", EncodeBmp8(small, test::ShippedSheet().palette), "8-bit tab sheet"},
        {"deep.bmp", EncodeBmp24(wide), "8-bit tab sheet"},
        {"text.bmp", {'B', 'M', 'x'}, "BMP: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        ASSERT_TRUE(WriteFileAtomic(path, c.bytes));
        const TResultOf<TTabSheet> sheet = LoadTabSheetFile(path);
        EXPECT_FALSE(sheet);
        EXPECT_NE(sheet.message.find(c.reason), std::string::npos) << sheet.message;
    }
    const TResultOf<TTabSheet> missing = LoadTabSheet((dir / "nowhere").string());
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message.find(TAB_SHEET_FILE), std::string::npos) << missing.message;
    std::filesystem::remove_all(dir);
}
