/*
 * Renders a group of pieces once into a 32-bit surface of their own, then composites that surface
 * wherever it is wanted. Build measures the parts, draws them and cuts each row into runs; Draw
 * and DrawOver clip the area and hand it to Put, which visits only those runs. The fourth byte of
 * a sprite pixel is its tag: 0 for nothing, OPAQUE for a colour, another value for a table in the
 * shadow chains. Pixels, chains and runs therefore belong together and are replaced together.
 */
#include "play/drag_sprite.h"

#include "play/play_render.h"

#include <algorithm>
#include <cstring>

namespace quorl {

namespace {

// Larger sprites (a selection spread over a huge table) are drawn piece by piece instead.
constexpr int64_t MAX_SPRITE_PIXELS = int64_t{16} << 20;

} // namespace

// The anchor offsets and the paint keep their old values, so they may be read only after Empty()
// has been tested.
void TDragSprite::Release() {
    pixels_.Release();
    chains_.reset();
    runs_.clear();
    rowRuns_.clear();
    held_.clear();
    anchor_ = -1;
}

// Runs JigParts twice for each piece, first to find the common box and then to draw relative to
// it. The piece indices and the anchor are used unchecked, so they must be valid in aJigs.
bool TDragSprite::Build(const TGameState& g, const TJigPaint& paint, int32_t anchor,
                        std::vector<THeldPiece> held) {
    Release();
    TMyRect box;
    for (const THeldPiece& p : held) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(p.index)];
        const TJigParts parts = JigParts(g, p.index, paint, j.X, j.Y);
        for (int32_t k = 0; k < parts.count; ++k) {
            const TJigBlit& b = parts.at[static_cast<size_t>(k)];
            // The box has inclusive edges: a part at 10 with width 5 reaches 14.
            if (b.w > 0 && b.h > 0) box.Include(b.dx, b.dy, b.dx + b.w - 1, b.dy + b.h - 1);
        }
    }
    // The product is taken in 64 bits because two large sides would overflow 32. A 4096 x 4096 box
    // is exactly at the limit and still passes.
    if (box.IsEmpty() || int64_t{box.Width} * box.Height > MAX_SPRITE_PIXELS) return false;
    pixels_.Create32(box.Width, box.Height);
    chains_.emplace(paint);
    TMyRect all;
    all.InitSize(0, 0, box.Width, box.Height);
    for (const THeldPiece& p : held) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(p.index)];
        const TJigParts parts = JigParts(g, p.index, paint, j.X - box.Left, j.Y - box.Top);
        const TJigSurfaces src = SurfacesOf(g.draw, parts.rot);
        for (int32_t k = 0; k < parts.count; ++k)
            if (!DrawJigSprite(pixels_, all, parts.at[static_cast<size_t>(k)], src, j, paint,
                               *chains_)) {
                // A half-drawn surface has a width, so Empty() would report a usable sprite if it
                // were kept.
                Release();
                return false;
            }
    }
    // Each row as stretches of colours and of shadows; what holds nothing is skipped.
    rowRuns_.reserve(static_cast<size_t>(box.Height) + 1);
    // Neighbouring shadow pixels share a run even when their tags differ, since Put looks up the
    // table per pixel. Two empty pixels, three opaque and two shadowed give the runs {2, 3, true}
    // and {5, 2, false}.
    for (int32_t y = 0; y < box.Height; ++y) {
        rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
        const uint8_t* row = pixels_.RowPtr(y);
        for (int32_t x = 0; x < box.Width;) {
            const uint8_t tag = row[x * 4 + 3];
            int32_t e = x + 1;
            if (tag == 0) {
                while (e < box.Width && row[e * 4 + 3] == 0)
                    ++e;
            } else {
                const bool opaque = tag == TShadowChains::OPAQUE;
                while (e < box.Width && row[e * 4 + 3] != 0 &&
                       (row[e * 4 + 3] == TShadowChains::OPAQUE) == opaque)
                    ++e;
                runs_.push_back({x, e - x, opaque});
            }
            x = e;
        }
    }
    // One entry past the last row, so that the last row's runs have an end too.
    rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
    const JIG_ITEM& a = g.table.aJigs[static_cast<size_t>(anchor)];
    anchor_ = anchor;
    // With the anchor at 120 and the box starting at 95 this is 25, and Box(300, y) then starts at
    // 275.
    anchorX_ = a.X - box.Left;
    anchorY_ = a.Y - box.Top;
    paint_ = paint;
    held_ = std::move(held);
    return true;
}

// The screen position is not compared: offsets in held are relative to the anchor, so moving the
// whole group keeps the sprite valid. A changed drawing order does not.
bool TDragSprite::Shows(int32_t anchor, const TJigPaint& paint,
                        const std::vector<THeldPiece>& held) const {
    return !Empty() && anchor == anchor_ && paint == paint_ && held == held_;
}

TMyRect TDragSprite::Box(int32_t x, int32_t y) const {
    TMyRect r;
    if (!Empty()) r.InitSize(x - anchorX_, y - anchorY_, pixels_.Width(), pixels_.Height());
    return r;
}

void TDragSprite::Draw(TMyBitmap& target, const TMyRect& clip, int32_t x, int32_t y) const {
    TMyRect surf, area;
    surf.InitSize(0, 0, target.Width(), target.Height());
    if (!Empty() && target.bytesPerPixel() == 4 && Box(x, y).Intersect(surf, &area))
        Put(target, target, area, clip, x, y);
}

// Put uses the same row and column in both surfaces, hence the equal sizes. The clip limits only
// the sprite; the surface below is copied across the whole area.
void TDragSprite::DrawOver(TMyBitmap& target, const TMyBitmap& below, const TMyRect& area,
                           const TMyRect& clip, int32_t x, int32_t y) const {
    TMyRect surf, a;
    surf.InitSize(0, 0, target.Width(), target.Height());
    if (Empty() || target.bytesPerPixel() != 4 || below.bytesPerPixel() != 4 ||
        below.Width() != target.Width() || below.Height() != target.Height() || !area.Intersect(surf, &a))
        return;
    Put(target, below, a, clip, x, y);
}

void TDragSprite::Put(TMyBitmap& target, const TMyBitmap& below, const TMyRect& area,
                      const TMyRect& clip, int32_t x, int32_t y) const {
    // One pass per row: what lies below (when it is another surface) up to each stretch of the
    // sprite, the stretch over it, what lies below after the last one.
    const bool copyBelow = &below != &target;
    const TMyRect box = Box(x, y);
    TMyRect shown;
    const bool any = box.Intersect(clip, &shown) && shown.Intersect(area);
    const int32_t ox = box.Left, oy = box.Top;
    for (int32_t ty = area.Top; ty <= area.Bottom; ++ty) {
        uint8_t* const row = target.RowPtr(ty);
        const uint8_t* const under = below.RowPtr(ty);
        int32_t done = area.Left; // columns before it are filled
        const auto fill = [&](int32_t to) {
            if (copyBelow && to > done)
                std::memcpy(row + static_cast<ptrdiff_t>(done) * 4,
                            under + static_cast<ptrdiff_t>(done) * 4,
                            static_cast<size_t>(to - done) * 4);
        };
        if (any && ty >= shown.Top && ty <= shown.Bottom) {
            const int32_t sy = ty - oy;
            const uint8_t* s = pixels_.RowPtr(sy);
            // From here the right end is exclusive. A run at 5 of length 4 with ox 100 spans 105
            // to 109; if lo is 107, two pixels are drawn, starting at sprite column 7.
            const int32_t lo = std::max(shown.Left, area.Left),
                          hi = std::min(shown.Right, area.Right) + 1;
            for (uint32_t k = rowRuns_[static_cast<size_t>(sy)];
                 k < rowRuns_[static_cast<size_t>(sy) + 1]; ++k) {
                const TRun& run = runs_[k];
                const int32_t x0 = std::max(run.x + ox, lo), x1 = std::min(run.x + run.n + ox, hi);
                // A run outside the limits leaves done alone, so the next fill still covers its
                // columns.
                if (x0 >= x1) continue;
                fill(x0);
                uint8_t* t = row + static_cast<ptrdiff_t>(x0) * 4;
                const uint8_t* b = under + static_cast<ptrdiff_t>(x0) * 4;
                const uint8_t* from = s + static_cast<ptrdiff_t>(x0 - ox) * 4;
                const int32_t n = x1 - x0;
                if (run.opaque) {
                    // The colour bytes; the fourth byte stays as it lies below.
                    for (int32_t i = 0; i < n; ++i, t += 4, b += 4, from += 4) {
                        uint32_t bv = 0, sv = 0;
                        std::memcpy(&bv, b, 4);
                        std::memcpy(&sv, from, 4);
                        // Keeps the sprite's tag out of the target.
                        bv = (bv & 0xFF000000u) | (sv & 0x00FFFFFFu);
                        std::memcpy(t, &bv, 4);
                    }
                } else {
                    for (int32_t i = 0; i < n; ++i, t += 4, b += 4, from += 4) {
                        const std::array<uint8_t, 256>& f = chains_->Table(from[3]);
                        t[0] = f[b[0]];
                        t[1] = f[b[1]];
                        t[2] = f[b[2]];
                        t[3] = b[3];
                    }
                }
                done = x1;
            }
        }
        // In a row the sprite does not touch, done is still area.Left and this copies the full
        // width.
        fill(area.Right + 1);
    }
}

} // namespace quorl
