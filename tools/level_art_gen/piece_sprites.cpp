/*
 * Cuts a picture with the game's own cutter and lifts every piece out as a separate image. The
 * job's shape decides which assets are loaded, a search over the levels settles the grid, and the
 * cut then leaves a map of piece ids the size of the picture, by which the colours are picked from
 * the original. A failure on the way returns early with the error text set and no pieces. The
 * outline helper works on any finished sprite and makes it larger.
 */
#include "piece_sprites.h"

#include "art_common/art_canvas.h"
#include "cut/levels.h"
#include "cut/tab_sheet.h"
#include "figures/figures.h"
#include "game/game_state.h"
#include "game/player_ui.h"
#include "game/shape_styles.h"
#include "start/cut_game.h"

#include <QPainter>

namespace quorl::art {

TCutResult CutIntoSprites(const TCutJob& job) {
    TCutResult result;
    TSilentUi ui;
    const std::string folder = job.programFolder + "/";
    TTabSheet sheet;
    TFigureLibrary figures;
    if (UsesGridCutter(job.shape)) {
        TResultOf<TTabSheet> loaded = LoadTabSheet(folder);
        if (!loaded) {
            result.error = loaded.message;
            return result;
        }
        sheet = std::move(*loaded);
    }
    if (HasFigures(job.shape)) {
        TResultOf<TFigureLibrary> loaded = LoadFigures(folder, ui);
        if (!loaded) {
            result.error = loaded.message;
            return result;
        }
        figures = std::move(*loaded);
    }
    const QImage rgb = job.picture->convertToFormat(QImage::Format_RGB32);
    const TMyBitmap picture = ToSurface24(rgb);

    // The largest pieces (highest level) that still give the wanted grid.
    TGameState g;
    bool found = false;
    // The loop stops at the first level that fits and leaves g set up for it, ready for the cut;
    // each try starts from a fresh state.
    for (int32_t level = LEVEL_COUNT - 1; level >= 0 && !found; --level) {
        const TLevelChoices choices{.Level = level,
                                    .ShapeStyle = static_cast<uint8_t>(job.shape),
                                    .BorderStyle = static_cast<uint8_t>(job.border)};
        g = TGameState();
        found = SetUpCutRecord(g.params.Cur, picture.Width(), picture.Height(), choices) &&
                g.params.Cur.TilePX >= job.minCols && g.params.Cur.TilePY >= job.minRows;
    }
    if (!found) {
        result.error = "no level gives the wanted grid";
        return result;
    }
    if (TResult cut = CutGame(g, ui, job.seed, TCutAssets{&sheet, &figures}); !cut) {
        result.error = std::move(cut.message);
        return result;
    }
    result.cols = g.params.Cur.TilePX;
    result.rows = g.params.Cur.TilePY;
    result.cellSize = g.params.Cur.TileS;
    const TMyBitmap& cut = g.draw.CutPic[0];
    const int32_t cells = g.params.Cur.TilePX * g.params.Cur.TilePY;
    // Items below cells are grid pieces in row order, the rest are frame: with 5 columns, item 7
    // is column 2, row 1.
    for (int32_t i = 0; i < g.params.Cur.TotalTileNum; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        TPieceSprite s;
        s.frame = i >= cells;
        s.box = s.frame ? QRect(0, 0, picture.Width(), picture.Height())
                        : QRect(j.BoxX, j.BoxY, j.BoxW, j.BoxH);
        s.cell = QRect(j.CellX, j.CellY, j.CellW, j.CellH);
        s.col = s.frame ? -1 : i % g.params.Cur.TilePX;
        s.row = s.frame ? -1 : i / g.params.Cur.TilePX;
        s.figure = j.IsFigure != 0;
        const uint8_t key = s.frame ? FRAME_MASK_ID : j.MaskId;
        s.image = NewCanvas(s.box.width(), s.box.height());
        for (int y = 0; y < s.box.height(); ++y) {
            const int py = s.box.y() + y;
            // A box may reach past the picture; those pixels are skipped, which keeps the reads
            // from both images in range.
            if (py < 0 || py >= picture.Height()) continue;
            auto* out = reinterpret_cast<QRgb*>(s.image.scanLine(y));
            const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(py));
            for (int x = 0; x < s.box.width(); ++x) {
                const int px = s.box.x() + x;
                if (px < 0 || px >= picture.Width()) continue;
                const uint8_t* m = cut.PixelPtr(px, py);
                // Neighbouring boxes can overlap, so the id decides which pixels belong to this
                // piece; the rest stay as the new canvas had them.
                if (m[0] == key && m[1] == 0) out[x] = in[px] | 0xff000000u;
            }
        }
        result.pieces.push_back(std::move(s));
    }
    return result;
}

// The result is one pixel larger on each side, 40 x 30 becoming 42 x 32, so a caller keeps the
// sprite in place by drawing it at -1, -1.
QImage Outlined(const QImage& sprite, QColor colour) {
    QImage out = NewCanvas(sprite.width() + 2, sprite.height() + 2);
    QImage ring = NewCanvas(sprite.width() + 2, sprite.height() + 2);
    {
        // The outline: the sprite's shape, stamped at the eight neighbouring offsets.
        QImage shape = sprite;
        QPainter s(&shape);
        // SourceIn keeps the sprite's alpha and replaces its colours.
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        s.fillRect(shape.rect(), colour);
        s.end();
        QPainter r(&ring);
        // The sprite's own place is offset 1, 1, so 0 to 2 means one pixel either way.
        for (int dy = 0; dy <= 2; ++dy)
            for (int dx = 0; dx <= 2; ++dx)
                if (dx != 1 || dy != 1) r.drawImage(dx, dy, shape);
    }
    QPainter p(&out);
    p.drawImage(0, 0, ring);
    p.drawImage(1, 1, sprite);
    return out;
}

} // namespace quorl::art
