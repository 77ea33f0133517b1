#include "effects/piece_pixels.h"

#include "raster/compositing.h"

#include <algorithm>
#include <array>

namespace quorl {
namespace {

// Cuts the source area back to the cut picture, moving the destination along.
bool ClipToSource(const TCutView& cut, int32_t& dx, int32_t& dy, int32_t& w, int32_t& h,
                  int32_t& sx, int32_t& sy) {
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, cut.Width() - sx);
    h = std::min(h, cut.Height() - sy);
    return w > 0 && h > 0;
}

// A channel plus an emboss offset, clamped, at [value + offset + 128]; the second table gives
// the inverted result for selected pieces.
struct TOwnTables {
    std::array<uint8_t, 512> plain{}, inverted{};
    constexpr TOwnTables() {
        for (int32_t v = 0; v < 512; ++v) {
            plain[static_cast<size_t>(v)] = static_cast<uint8_t>(ClampByte(v - 128));
            inverted[static_cast<size_t>(v)] = static_cast<uint8_t>(255 - ClampByte(v - 128));
        }
    }
};
constexpr TOwnTables kOwn;

// Everything the pixel loops need, pointers at the first pixel of the clipped area's top row.
struct TPieceJob {
    const uint8_t* m;        // cut picture, 3 bytes a pixel (orientation 0 only)
    const uint8_t* p;        // picture (null when no row of the area lies in it)
    ptrdiff_t pColumn, pRow; // steps in the picture to the next pixel right and below
    // A turned orientation: its keys read in place (with the picture's rows), its offsets in
    // its plane, and for the pixels past the picture the whole view.
    const uint8_t* k;
    ptrdiff_t kColumn, kRow;
    const uint8_t* rl;
    ptrdiff_t rlStride;
    const TCutView* cut;
    int32_t sx, sy;
    const uint8_t* e;        // wood edge map cells (null without wood)
    const uint32_t* palette; // the map's words by number, null when its cells hold words
    uint8_t* t;              // target
    ptrdiff_t mStride, pStride, eStride, tStride;
    int32_t w, h;
    int32_t ownCols; // columns left of the picture's right edge
    int32_t picRows; // rows above the picture's bottom edge
    uint8_t key;
    int32_t embossMask; // -1 with emboss: the offset is taken, 0 without
    const uint8_t* own; // kOwn table shifted so that own[value + offset] is the result
    int32_t woodShift;
    const std::array<std::array<uint8_t, 3>, 8>* face;
    const std::array<int32_t, 8>* keep;
    TShadowChains* chains; // a drawing for many places: shadows over what lies below are kept
};

inline void Prefetch(const uint8_t* from, int32_t bytes) {
    for (int32_t k = 0; k < bytes; k += 64)
        __builtin_prefetch(from + k);
    __builtin_prefetch(from + bytes - 1);
}

// The pixel rules over the whole clipped area. Every field the loops read is copied to a local
// first: the target's bytes could alias anything, and the compiler would reload them otherwise.
// A sprite (32 bits) marks each pixel in its fourth byte: TShadowChains::OPAQUE for a colour,
// 0 for nothing drawn, else the chain of shadows that falls on what lies below.
// A turned piece reads the picture across its rows (Turned), with the steps of the job. The
// wood map's cells hold palette numbers (Cb 2) or words (Cb 4).
template <bool WithWood, bool Faces, int32_t Tb, int32_t Pb, bool Sprite = false,
          bool Turned = false, int32_t Cb = 2>
void DrawPiece(const TPieceJob& job) {
    static_assert(!Sprite || Tb == 4);
    static_assert(Cb == 2 || Cb == 4);
    const ptrdiff_t pColumn = Turned ? job.pColumn : Pb;
    const ptrdiff_t pNextRow = Turned ? job.pRow : -job.pStride;
    const uint8_t key = job.key;
    const int32_t embossMask = job.embossMask;
    const uint8_t* const ownTable = job.own;
    const int32_t woodShift = job.woodShift;
    const auto face = *job.face;
    const auto keep = *job.keep;
    TShadowChains* const chains = job.chains;
    const int32_t w = job.w, h = job.h;
    const uint8_t* mRow = job.m;
    const uint8_t* pRow = job.p;
    const uint8_t* kRow = job.k;
    const uint8_t* rlRow = job.rl;
    const uint8_t* eRow = job.e;
    uint8_t* tRow = job.t;

    const uint32_t* const palette = job.palette;
    const ptrdiff_t kColumn = job.kColumn, kNextRow = job.kRow;
    // A quarter-turned piece walks a column of the picture and of the keys along each of its
    // rows: every pixel lies in its own cache line, which then serves the next 16 rows or more
    // (a line holds at least 16 pixels). Fetching the lines 16 rows ahead, every 16 rows,
    // keeps them coming without a wait. A half turn walks the rows backwards.
    const bool acrossLines = Turned && (job.pColumn > 4 || job.pColumn < -4);
    constexpr int32_t kAhead = 16;
    const auto prefetchColumns = [&](int32_t ahead) {
        const uint8_t* p = pRow + ahead * pNextRow;
        const uint8_t* k = kRow + ahead * kNextRow;
        for (int32_t i = 0; i < job.ownCols; ++i, p += pColumn, k += kColumn) {
            __builtin_prefetch(p);
            __builtin_prefetch(k);
        }
    };
    if (acrossLines && job.picRows > 0) prefetchColumns(0);
    // The side face or shadow at one target pixel, when the map has one there.
    const auto wood = [&](const uint8_t* f, uint8_t* t) {
        uint32_t word;
        if constexpr (Cb == 2)
            word = palette[TWoodMap::Load16(f)];
        else
            word = TWoodMap::Load32(f);
        const uint32_t k = (word >> woodShift) & 7;
        if (k == 0 || k == WOOD_ABSENT) return;
        if constexpr (Faces) {
            t[0] = face[k][0];
            t[1] = face[k][1];
            t[2] = face[k][2];
            if constexpr (Sprite) t[3] = TShadowChains::OPAQUE;
        } else {
            if constexpr (Sprite) {
                if (t[3] != TShadowChains::OPAQUE) {
                    t[3] = chains->Then(t[3], k);
                    return;
                }
            }
            t[0] = static_cast<uint8_t>(t[0] * keep[k] >> 8);
            t[1] = static_cast<uint8_t>(t[1] * keep[k] >> 8);
            t[2] = static_cast<uint8_t>(t[2] * keep[k] >> 8);
        }
    };

    for (int32_t r = 0; r < h; ++r) {
        const bool inPicture = r < job.picRows;
        // The rows of a piece lie a stride apart in four surfaces; fetching the next row's
        // memory while this one is drawn hides most of the waiting.
        if (r + 1 < h) {
            if constexpr (Turned)
                Prefetch(rlRow - job.rlStride, w);
            else
                Prefetch(mRow - job.mStride, w * 3);
            Prefetch(tRow - job.tStride, w * Tb);
            if constexpr (WithWood) Prefetch(eRow - job.eStride, w * Cb);
            if (!acrossLines && r + 1 < job.picRows) {
                // Upright or half turned: the next row lies a stride away, read forwards or
                // backwards.
                const int32_t span = (job.ownCols - 1) * Pb;
                if (!Turned || pColumn > 0)
                    Prefetch(pRow + pNextRow, job.ownCols * Pb);
                else
                    Prefetch(pRow + pNextRow - span, job.ownCols * Pb);
                if constexpr (Turned)
                    Prefetch(kRow + kNextRow - (job.ownCols - 1) * 3, job.ownCols * 3);
            }
        }
        if (acrossLines && r % kAhead == 0 && r + kAhead < job.picRows) prefetchColumns(kAhead);
        const uint8_t* m = mRow;
        const uint8_t* e = eRow;
        uint8_t* t = tRow;
        int32_t i = 0;
        if (inPicture) {
            const uint8_t* p = pRow;
            const uint8_t* kp = kRow;
            const int32_t ownCols = job.ownCols;
            for (; i < ownCols; ++i, p += pColumn, t += Tb) {
                const bool mine = Turned ? *kp == key : m[0] == key;
                if (mine) {
                    const uint8_t relief = Turned ? rlRow[i] : m[2];
                    const uint8_t* own = ownTable + ((relief - 128) & embossMask);
                    t[0] = own[p[0]];
                    t[1] = own[p[1]];
                    t[2] = own[p[2]];
                    if constexpr (Sprite) t[3] = TShadowChains::OPAQUE;
                } else if constexpr (WithWood) {
                    wood(e + i * Cb, t);
                }
                if constexpr (Turned)
                    kp += kColumn;
                else
                    m += 3;
            }
        }
        // Beyond the picture (the cut picture's margin) only side faces and shadows.
        if constexpr (WithWood && Turned) {
            for (; i < w; ++i, t += Tb)
                if (job.cut->KeyAt(job.sx + i, job.sy + r) != key) wood(e + i * Cb, t);
        } else if constexpr (WithWood) {
            for (; i < w; ++i, m += 3, t += Tb)
                if (m[0] != key) wood(e + i * Cb, t);
        }
        if constexpr (Turned) {
            rlRow -= job.rlStride;
            if (r + 1 < job.picRows) kRow += kNextRow;
        } else {
            mRow -= job.mStride;
        }
        tRow -= job.tStride;
        if constexpr (WithWood) eRow -= job.eStride;
        if (r + 1 < job.picRows) pRow += pNextRow;
    }
}

using TPieceFn = void (*)(const TPieceJob&);

template <bool WithWood, bool Faces, bool Turned, int32_t Cb>
TPieceFn PickPieceAs(int32_t tb, int32_t pb, bool sprite) {
    if (sprite)
        return pb == 4 ? DrawPiece<WithWood, Faces, 4, 4, true, Turned, Cb>
                       : DrawPiece<WithWood, Faces, 4, 3, true, Turned, Cb>;
    if (tb == 4)
        return pb == 4 ? DrawPiece<WithWood, Faces, 4, 4, false, Turned, Cb>
                       : DrawPiece<WithWood, Faces, 4, 3, false, Turned, Cb>;
    return pb == 4 ? DrawPiece<WithWood, Faces, 3, 4, false, Turned, Cb>
                   : DrawPiece<WithWood, Faces, 3, 3, false, Turned, Cb>;
}

template <bool WithWood, bool Faces, bool Turned>
TPieceFn PickPieceCells(int32_t tb, int32_t pb, bool sprite, int32_t cellBytes) {
    if constexpr (WithWood)
        if (cellBytes == 4) return PickPieceAs<WithWood, Faces, Turned, 4>(tb, pb, sprite);
    return PickPieceAs<WithWood, Faces, Turned, 2>(tb, pb, sprite);
}

template <bool WithWood, bool Faces>
TPieceFn PickPiece(int32_t tb, int32_t pb, bool sprite, bool turned, int32_t cellBytes) {
    return turned ? PickPieceCells<WithWood, Faces, true>(tb, pb, sprite, cellBytes)
                  : PickPieceCells<WithWood, Faces, false>(tb, pb, sprite, cellBytes);
}

} // namespace

std::array<int32_t, 8> ShadowKeep(const TJigPaint& paint) {
    std::array<int32_t, 8> keep{};
    const int32_t fade = paint.WoodDepth > 1 ? 112 / (paint.WoodDepth - 1) : 0;
    for (int32_t k = 1; k < 8; ++k)
        keep[static_cast<size_t>(k)] = 256 - std::clamp(128 - (k - 1) * fade, 0, 256);
    return keep;
}

TShadowChains::TShadowChains(const TJigPaint& paint) : keep_(ShadowKeep(paint)) {
    // Chain 0 is no shadow at all: every value stays.
    tables_.emplace_back();
    for (size_t v = 0; v < 256; ++v)
        tables_[0][v] = static_cast<uint8_t>(v);
}

uint8_t TShadowChains::Add(uint8_t tag, uint32_t k) {
    if (tables_.size() >= OPAQUE) {
        overflowed_ = true;
        return 0;
    }
    std::array<uint8_t, 256> t{};
    for (size_t v = 0; v < 256; ++v)
        t[v] = static_cast<uint8_t>(tables_[tag][v] * keep_[k] >> 8);
    tables_.push_back(t);
    const auto id = static_cast<uint8_t>(tables_.size() - 1);
    next_[tag][k] = id;
    return id;
}

namespace {

void DrawJigPixelsAs(TMyBitmap& target, const TMyRect& clip, TJigBlit at, const TJigSurfaces& src,
                     const JIG_ITEM& jig, const TJigPaint& paint, TShadowChains* chains) {
    auto& [dx, dy, w, h, sx, sy] = at; // clipping moves them
    const TCutView& cut = src.CutPic;
    const TTurnedView& pic = src.Picture;
    if (target.Width() == 0 || cut.Width() == 0) return;
    const bool turned = cut.Turns() != 0;
    if (turned != (pic.Turns() != 0)) return; // surfaces of two orientations
    if (!ClipToRect(clip, dx, dy, w, h, sx, sy)) return;
    int32_t sw = w, sh = h;
    if (!ClipBlit(target, dx, dy, w, h, sx, sy, sw, sh)) return;
    if (!ClipToSource(cut, dx, dy, w, h, sx, sy)) return;

    const TWoodMap& map = src.WoodMap;
    const bool wood = paint.WoodStyle != WOOD_NONE && !map.Empty() && map.Width == cut.Width() &&
                      map.Height == cut.Height();
    const bool faces = paint.WoodStyle == WOOD_WOOD;

    // What each depth k (1..7) paints: the wood colour darkened by 10 per level, or the
    // factor (256 - a_k) / 256 of a soft shadow.
    std::array<std::array<uint8_t, 3>, 8> face{}; // blue, green, red
    const TRgb wc = SplitColor(paint.WoodColor);
    for (int32_t k = 1; k < 8; ++k) {
        const int32_t dark = 10 * (k - 1);
        face[k] = {static_cast<uint8_t>(std::max(wc.b - dark, 0)),
                   static_cast<uint8_t>(std::max(wc.g - dark, 0)),
                   static_cast<uint8_t>(std::max(wc.r - dark, 0))};
    }
    const std::array<int32_t, 8> keep = ShadowKeep(paint);

    const int32_t tb = target.bytesPerPixel(), pb = pic.bytesPerPixel();
    // Picture columns and rows exist only left of and above the picture's edges (the cut
    // picture is 5 larger); a pixel beyond them can never be the piece's own.
    // A turned orientation reads its keys in place, which exist only there as well.
    const TTurnedView& keys = cut.Keys();
    const int32_t ownW = turned ? std::min(pic.Width(), keys.Width()) : pic.Width();
    const int32_t ownH = turned ? std::min(pic.Height(), keys.Height()) : pic.Height();
    const int32_t ownCols = std::clamp(ownW - sx, 0, w);
    const int32_t picRows = ownCols > 0 ? std::clamp(ownH - sy, 0, h) : 0;
    const TMyBitmap* relief = cut.Relief();
    const TPieceJob job{
        turned ? nullptr : cut.Cut().RowPtr(sy) + static_cast<ptrdiff_t>(sx) * 3,
        picRows > 0 ? pic.PixelPtr(sx, sy) : nullptr,
        picRows > 0 ? pic.ColumnStep() : 0,
        picRows > 0 ? pic.RowStep() : 0,
        turned && picRows > 0 ? keys.PixelPtr(sx, sy) : nullptr,
        turned && picRows > 0 ? keys.ColumnStep() : 0,
        turned && picRows > 0 ? keys.RowStep() : 0,
        turned ? relief->PixelPtr(sx, sy) : nullptr,
        turned ? relief->stride() : 0,
        &cut,
        sx,
        sy,
        wood ? map.RowPtr(sy) + static_cast<ptrdiff_t>(sx) * map.CellBytes() : nullptr,
        wood ? map.Palette() : nullptr,
        target.RowPtr(dy) + static_cast<ptrdiff_t>(dx) * tb,
        cut.Cut().stride(),
        picRows > 0 ? -pic.RowStep() : 0,
        map.stride,
        target.stride(),
        w,
        h,
        ownCols,
        picRows,
        jig.MaskId,
        paint.EmbossStyle != EMBOSS_NONE ? -1 : 0,
        (jig.Selected ? kOwn.inverted.data() : kOwn.plain.data()) + 128,
        3 * std::clamp(jig.WoodClass, 0, WOOD_CLASSES - 1),
        &face,
        &keep,
        chains,
    };
    const bool sprite = chains != nullptr;
    const int32_t cells = map.CellBytes();
    const TPieceFn draw = wood ? (faces ? PickPiece<true, true>(tb, pb, sprite, turned, cells)
                                        : PickPiece<true, false>(tb, pb, sprite, turned, cells))
                               : PickPiece<false, false>(tb, pb, sprite, turned, cells);
    draw(job);
}

} // namespace

void DrawJigPixels(TMyBitmap& target, const TMyRect& clip, TJigBlit at, const TJigSurfaces& src,
                   const JIG_ITEM& jig, const TJigPaint& paint) {
    DrawJigPixelsAs(target, clip, at, src, jig, paint, nullptr);
}

bool DrawJigSprite(TMyBitmap& sprite, const TMyRect& clip, TJigBlit at, const TJigSurfaces& src,
                   const JIG_ITEM& jig, const TJigPaint& paint, TShadowChains& chains) {
    if (sprite.bytesPerPixel() != 4) return false;
    DrawJigPixelsAs(sprite, clip, at, src, jig, paint, &chains);
    return !chains.Overflowed();
}

void DrawJigAt(TMyBitmap& target, const TMyRect& clip, const TGameState& g, int32_t i,
               const TJigPaint& paint, int32_t x, int32_t y) {
    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
    const int32_t reach = JigReach(paint);
    DrawJigPixels(target, clip, {x, y, j.RotW + reach, j.RotH + reach, j.SrcX, j.SrcY},
                  SurfacesOf(g.draw, j.Rot), j, paint);
}

void DrawAssembled(TMyBitmap& target, const TGameState& g, const TJigPaint& paint, int32_t ox,
                   int32_t oy) {
    TMyRect all;
    all.InitSize(0, 0, target.Width(), target.Height());
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        DrawJigAt(target, all, g, i, paint, j.SrcX + ox, j.SrcY + oy);
    }
}

} // namespace quorl
