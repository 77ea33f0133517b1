/*
 * Finds where the whole picture would lie if one placed part of it is taken as the reference, and
 * blends it there. GhostPlaceOf picks the reference on the shown table side, the frame first and
 * otherwise the largest group, and returns a plain value; DrawGhost turns that value into
 * play-area coordinates and mixes the pixels. The group search relies on the order list being
 * sorted by group already, since it takes the game as const and cannot sort it.
 */
#include "play/ghost.h"

namespace quorl {

TGhostPlace GhostPlaceOf(const TGameState& g) {
    const int32_t n = g.params.Cur.TotalTileNum;
    if (n <= 0 || static_cast<int32_t>(g.table.aJigs.size()) < n) return {};
    const int32_t side = g.table.Wins.Side == 1 ? MW_SIDE1 : MW_SIDE0;
    auto placeBy = [&](int32_t i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (j.Rot > 3 || g.draw.Picture[j.Rot].Width() == 0) return TGhostPlace{};
        // The piece's offset inside the turned picture is taken off its place: a piece at X 500
        // with SrcX 120 puts the picture's left edge at 380.
        return TGhostPlace{true, side, j.Rot, j.X - j.SrcX, j.Y - j.SrcY};
    };
    const int32_t frame = g.IsFramed() ? n - 1 : -1;
    if (frame >= 0 && g.table.aJigs[static_cast<size_t>(frame)].Win == side) {
        // The frame never turns and covers the whole picture.
        const JIG_ITEM& f = g.table.aJigs[static_cast<size_t>(frame)];
        return TGhostPlace{true, side, 0, f.X, f.Y};
    }
    // The order list runs by group, ties by piece index: a run is a group, its first entry
    // its lowest piece.
    int32_t best = -1, bestSize = 1;
    const size_t m = g.draw.aOrder.size();
    for (size_t k = 0; k < m;) {
        size_t e = k + 1;
        while (e < m && g.draw.aOrder[e].Group == g.draw.aOrder[k].Group)
            ++e;
        const int32_t first = g.draw.aOrder[k].Index;
        const auto size = static_cast<int32_t>(e - k);
        // With runs of 1, 4 and 4 pieces whose lowest pieces are 7, 12 and 3, piece 12 is taken
        // first and then 3, which wins the tie by its lower index.
        if (first >= 0 && first < n && first != frame &&
            g.table.aJigs[static_cast<size_t>(first)].Win == side &&
            (size > bestSize || (size == bestSize && best >= 0 && first < best))) {
            best = first;
            bestSize = size;
        }
        k = e;
    }
    return best >= 0 ? placeBy(best) : TGhostPlace{};
}

void DrawGhost(TMyBitmap& t, const TMyRect& rect, const TMyWin& w, const TDrawState& draw,
               const TGhostPlace& place, int32_t opacity) {
    if (!place.shown || place.win != w.Index || place.rot < 0 || place.rot > 3) return;
    const TMyBitmap& pic = draw.Picture[static_cast<size_t>(place.rot)];
    if (pic.Width() == 0 || t.Width() == 0) return;
    const int32_t ox = w.Client.Left + place.x - w.ViewX, oy = w.Client.Top + place.y - w.ViewY;
    TMyRect r, a, b, surf;
    r.InitSize(ox, oy, pic.Width(), pic.Height());
    surf.InitSize(0, 0, t.Width(), t.Height());
    // The result is the part inside the client, the requested area and the bitmap, so the loops
    // below need no bounds checks.
    if (!r.Intersect(w.Client, &a) || !a.Intersect(rect, &b) || !b.Intersect(surf, &r)) return;
    // The percentage becomes a share of 256: 25 gives alpha 64 and keep 192, and 100 gives 256 and
    // 0, an exact copy. The opacity has to lie in 0..100, or one of the shares turns negative.
    const int32_t alpha = (opacity * 256 + 50) / 100, keep = 256 - alpha;
    const int32_t tb = t.bytesPerPixel(), pb = pic.bytesPerPixel();
    for (int32_t y = r.Top; y <= r.Bottom; ++y) {
        uint8_t* d = t.PixelPtr(r.Left, y);
        const uint8_t* s = pic.PixelPtr(r.Left - ox, y - oy);
        // Each bitmap advances by its own pixel size, so 24-bit and 32-bit can be mixed; a fourth
        // byte is left as it is. At 25 per cent, 200 under 100 becomes 175.
        for (int32_t x = 0; x < r.Width; ++x, d += tb, s += pb)
            for (int32_t k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((d[k] * keep + s[k] * alpha) >> 8);
    }
}

} // namespace quorl
