/*
 * Paints the play area into a bitmap, limited to the rectangle the caller wants redrawn. Compose
 * picks a layer by its kind: the whole scene, the scene without some part, that part alone, or a
 * plain copy of the cached scene. For a scene it walks the windows in stacking order and draws
 * each frame and background first, then the ghost, the pieces and the selection tint, each over
 * the last. The game is only read here. RenderThumb works apart from this: it prepares the scaled
 * picture that Compose later copies into the thumbnail window.
 */
#include "play/play_render.h"

#include "raster/compositing.h"

#include <algorithm>

namespace quorl {

namespace {

// Callers compute middle slices by subtraction and rely on this check: a thumb 8 wide with two
// 5-pixel ends gives a middle of -2, which is skipped.
void Blend(TMyBitmap& t, const TMyRect& clip, int32_t dx, int32_t dy, int32_t w, int32_t h,
           const TMyBitmap& skin, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
    if (w <= 0 || h <= 0) return;
    BlendBlit(t, dx, dy, w, h, skin, sx, sy, sw, sh, clip);
}

void DrawButton(TMyBitmap& t, const TMyRect& clip, const TMyButton& b, const TMyBitmap& skin) {
    if (!b.Visible || b.Rect.IsEmpty() || b.W == 0) return;
    // The hot look must directly follow its base look in the numbering, for the active and the
    // inactive set alike. Pressed replaces whichever was chosen.
    int32_t look = b.WinActive ? LOOK_ACTIVE : LOOK_INACTIVE;
    if (b.Hot) ++look;
    if (b.Pressed) look = LOOK_PRESSED;
    const TMyRect& src = b.Src[static_cast<size_t>(look)];
    const TMyRect& r = b.Rect;
    constexpr int32_t e = 5; // end slices of a thumb
    // The ends keep their size and one source column is stretched between them. For a thumb 30
    // wide at Left 0, the ends cover 0-4 and 25-29 and the middle covers 20 pixels from 5. Right
    // is inclusive, hence the + 1. At the natural size the plain copy below is enough.
    if (b.Slice3H && r.Width != src.Width) {
        Blend(t, clip, r.Left, r.Top, e, r.Height, skin, src.Left, src.Top, e, src.Height);
        Blend(t, clip, r.Left + e, r.Top, r.Width - 2 * e, r.Height, skin, src.Left + e, src.Top, 1,
              src.Height);
        Blend(t, clip, r.Right - e + 1, r.Top, e, r.Height, skin, src.Right - e + 1, src.Top, e,
              src.Height);
    } else if (b.Slice3V && r.Height != src.Height) {
        // The same upright: a single source row fills the space between the two ends.
        Blend(t, clip, r.Left, r.Top, r.Width, e, skin, src.Left, src.Top, src.Width, e);
        Blend(t, clip, r.Left, r.Top + e, r.Width, r.Height - 2 * e, skin, src.Left, src.Top + e,
              src.Width, 1);
        Blend(t, clip, r.Left, r.Bottom - e + 1, r.Width, e, skin, src.Left, src.Bottom - e + 1,
              src.Width, e);
    } else {
        Blend(t, clip, r.Left, r.Top, r.Width, r.Height, skin, src.Left, src.Top, src.Width,
              src.Height);
    }
}

void FillBackground(TMyBitmap& t, const TMyRect& clip, const TMyWin& w, const TRenderScene& s) {
    TMyRect inClip, area;
    if (!w.Client.Intersect(clip, &inClip)) return;
    TMyRect surf;
    surf.InitSize(0, 0, t.Width(), t.Height());
    if (!inClip.Intersect(surf, &area)) return;
    const TMyBitmap* pic = s.bkgPicture;
    if (w.BkgIsPicture && pic && pic->Width() > 0) {
        // The picture scrolls with the table: tiled from the view origin.
        for (int32_t y = area.Top; y <= area.Bottom; ++y) {
            // The remainder of a negative number is negative in C++, so the height is added and
            // the remainder taken again. With a picture 100 high, -30 gives -30, then 70, a valid
            // row.
            const int32_t py =
                ((y - w.Client.Top + w.ViewY) % pic->Height() + pic->Height()) % pic->Height();
            int32_t x = area.Left;
            while (x <= area.Right) {
                const int32_t px =
                    ((x - w.Client.Left + w.ViewX) % pic->Width() + pic->Width()) % pic->Width();
                // Copies up to the picture's right edge or the end of the area, whichever is
                // nearer. With a picture 100 wide and px 70, the first run is 30 pixels and the
                // next starts at px 0.
                const int32_t n = MinOf(pic->Width() - px, area.Right - x + 1);
                CopyBlock(t, x, y, n, 1, *pic, px, py);
                x += n;
            }
        }
        return;
    }
    // Also reached when the window wants a picture but none is there; it then gets the default
    // colour, not its own.
    FillBox(t, area.Left, area.Top, area.Width, area.Height,
            w.BkgIsPicture ? DEFAULT_WIN_BKG : w.Bkg);
}

// The test for dragGroup >= 0 keeps -1, meaning no drag, from matching a piece whose group number
// is -1.
bool IsDragged(const JIG_ITEM& j, const TRenderScene& s) {
    return j.Selected || (s.dragGroup >= 0 && j.Group == s.dragGroup);
}

void DrawPieces(TMyBitmap& t, const TMyRect& rect, const TMyWin& w, const TRenderScene& s,
                TComposeKind kind) {
    const TGameState& g = s.g;
    TMyRect clip;
    if (!w.Client.Intersect(rect, &clip)) return;
    // Later entries paint over earlier ones, so aOrder runs from the lowest piece to the topmost.
    // Kinds other than the two tested below draw every piece of the window.
    for (const ORDER_ITEM& o : g.draw.aOrder) {
        if (o.Index < 0 || o.Index >= g.params.Cur.TotalTileNum) continue;
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(o.Index)];
        if (j.Win != w.Index) continue;
        const bool dragged = IsDragged(j, s);
        if (kind == CK_NO_DRAGGED && dragged) continue;
        if (kind == CK_DRAGGED && !dragged) continue;
        DrawJig(t, clip, w, g, o.Index, s.paint);
    }
}

} // namespace

void DrawWinFrame(TMyBitmap& t, const TMyRect& rect, const TMyWin& w, const TRenderScene& s) {
    const TMyRect& f = w.Frame;
    if (w.Kind == WK_GLASS) {
        for (size_t k = 0; k < 4; ++k)
            Blend(t, rect, w.GlassDst[k].Left, w.GlassDst[k].Top, w.GlassDst[k].Width,
                  w.GlassDst[k].Height, s.skins.Glass, w.GlassSrc[k].Left, w.GlassSrc[k].Top,
                  w.GlassSrc[k].Width, w.GlassSrc[k].Height);
        for (const TMyButton& b : w.Buttons)
            DrawButton(t, rect, b, s.skins.Glass);
        return;
    }
    const TMyBitmap& skin = s.skins.Window;
    // The skin holds the active and inactive frames side by side, 102 pixels apart with the same
    // layout, so every frame offset below is added to sx.
    const int32_t sx = w.Active ? 103 : 1;
    const int32_t b = w.Border, cap = w.CaptionH;
    if (cap > 0) {
        const int32_t hb = b + cap;
        Blend(t, rect, f.Left, f.Top, 6, hb, skin, sx, 1, 6, hb);
        Blend(t, rect, f.Left + 6, f.Top, f.Width - 12, hb, skin, sx + 6, 1, 6, hb);
        Blend(t, rect, f.Right - 5, f.Top, 6, hb, skin, sx + 94, 1, 6, hb);
        const TMyBitmap& cp = w.CaptionPic;
        if (cp.Width() > 0 && !w.CaptionTextBox.IsEmpty() && !w.CaptionRect.IsEmpty()) {
            const int32_t tw = MinOf(w.CaptionTextBox.Width, w.CaptionRect.Width);
            const int32_t th = MinOf(w.CaptionTextBox.Height, w.CaptionRect.Height);
            // The title is centred on the whole frame, not on the caption area, but never starts
            // left of that area. In a frame 200 wide at Left 0, a title 60 wide starts at 70, or
            // at 80 if the caption area begins there.
            const int32_t x = MaxOf(f.Left + (f.Width - tw) / 2, w.CaptionRect.Left);
            const int32_t y = w.CaptionRect.Top + (w.CaptionRect.Height - th) / 2 + 1;
            Blend(t, rect, x, y, tw, th, cp, w.CaptionTextBox.Left, w.CaptionTextBox.Top, tw, th);
        }
    }
    if (b > 0) {
        const int32_t by = f.Bottom - b + 1;
        Blend(t, rect, f.Left, by, 10, b, skin, sx, 97, 10, b);
        Blend(t, rect, f.Left + 10, by, f.Width - 20, b, skin, sx + 10, 97, 50, b);
        Blend(t, rect, f.Right - 9, by, 10, b, skin, sx + 90, 97, 10, b);
        // The sides fill what the top and bottom bands leave. With a frame 200 high, a caption of
        // 20 and a border of 4, they start at row 24 and run 172 rows to 195, just above the
        // bottom band at 196.
        const int32_t top = f.Top + cap + b, height = f.Height - cap - 2 * b;
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t x = side == 0 ? f.Left : f.Right - b + 1;
            const int32_t ssx = side == 0 ? sx : sx + 96;
            // The first five rows are copied unscaled and the rest is stretched from 50 source
            // rows. In a window too low for that, the second height is zero or negative and Blend
            // skips it.
            Blend(t, rect, x, top, b, MinOf(5, height), skin, ssx, 23, b, MinOf(5, height));
            Blend(t, rect, x, top + 5, b, height - 5, skin, ssx, 31, b, 50);
        }
    }
    if (w.VBar)
        Blend(t, rect, w.VTrack.Left, w.VTrack.Top, w.VTrack.Width, w.VTrack.Height, skin, 276, 21,
              SCROLL_BAR, 3);
    if (w.HBar)
        Blend(t, rect, w.HTrack.Left, w.HTrack.Top, w.HTrack.Width, w.HTrack.Height, skin, 296, 1,
              3, SCROLL_BAR);
    if (!w.Grip.IsEmpty())
        Blend(t, rect, w.Grip.Left, w.Grip.Top, SCROLL_BAR, SCROLL_BAR, skin, 276, 1, SCROLL_BAR,
              SCROLL_BAR);
    if (w.DrawsBkg) FillBackground(t, rect, w, s);
    // Buttons come last so that the tracks and the background cannot cover them.
    for (const TMyButton& btn : w.Buttons)
        DrawButton(t, rect, btn, skin);
}

TJigParts JigParts(const TGameState& g, int32_t i, const TJigPaint& paint, int32_t ox,
                   int32_t oy) {
    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
    // The reach is added to the width and height only, so the extra pixels lie to the right of and
    // below the box.
    const int32_t d = JigReach(paint);
    TJigParts parts;
    if (g.IsFramed() && i == g.params.Cur.TotalTileNum - 1) {
        // The frame is drawn as its four strips only: the middle is where the pieces go.
        const int32_t iw = g.params.Cur.ImageW, ih = g.params.Cur.ImageH;
        // The side strips start below the top strip and stop where the bottom one begins, so no
        // pixel is blended twice. For a 400 by 300 picture and d = 4, the top covers rows 0-23,
        // the sides 24-279 and the bottom 280-303.
        const int32_t strips[4][4] = {{0, 0, iw + d, 20 + d},
                                      {0, ih - 20, iw + d, 20 + d},
                                      {0, 20 + d, 20 + d, ih - 40 - d},
                                      {iw - 20, 20 + d, 20 + d, ih - 40 - d}};
        for (const auto& st : strips)
            parts.at[parts.count++] = {ox + st[0], oy + st[1], st[2], st[3], st[0], st[1]};
        // The strips' source positions are offsets in the unturned picture, so orientation 0 goes
        // with them whatever the piece record says.
        parts.rot = 0;
        return parts;
    }
    parts.at[parts.count++] = {ox, oy, j.RotW + d, j.RotH + d, j.SrcX, j.SrcY};
    parts.rot = j.Rot;
    return parts;
}

void DrawJig(TMyBitmap& t, const TMyRect& rect, const TMyWin& w, const TGameState& g, int32_t i,
             const TJigPaint& paint) {
    TMyRect clip;
    if (!w.Client.Intersect(rect, &clip)) return;
    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
    // Table to bitmap coordinates: with the client at 10, a piece at X 500 and the view scrolled
    // to 450, the box lands at 60.
    const TJigParts parts =
        JigParts(g, i, paint, w.Client.Left + j.X - w.ViewX, w.Client.Top + j.Y - w.ViewY);
    // Takes the orientation from the parts and not from the piece, because the two can differ for
    // the frame.
    const TJigSurfaces src = SurfacesOf(g.draw, parts.rot);
    for (int32_t k = 0; k < parts.count; ++k)
        DrawJigPixels(t, clip, parts.at[static_cast<size_t>(k)], src, j, paint);
}

void TintSelection(TMyBitmap& t, const TMyRect& rect, const TMyWin& w, const TMyRect& sel) {
    TMyRect r;
    // The rectangle may have been dragged up or to the left, which leaves its corners swapped.
    r.Init(MinOf(sel.Left, sel.Right), MinOf(sel.Top, sel.Bottom), MaxOf(sel.Left, sel.Right),
           MaxOf(sel.Top, sel.Bottom));
    r.Adjust(w.Client.Left - w.ViewX, w.Client.Top - w.ViewY, w.Client.Left - w.ViewX,
             w.Client.Top - w.ViewY);
    TMyRect surf;
    surf.InitSize(0, 0, t.Width(), t.Height());
    TMyRect a, b;
    // The last intersection writes back into r, so the loop below, which writes through raw
    // pointers, stays inside the bitmap.
    if (!r.Intersect(w.Client, &a) || !a.Intersect(rect, &b) || !b.Intersect(surf, &r)) return;
    const int32_t pb = t.bytesPerPixel();
    for (int32_t y = r.Top; y <= r.Bottom; ++y) {
        uint8_t* p = t.PixelPtr(r.Left, y);
        // Signed arithmetic moves bright values down as well as dark ones up: 100 becomes 170 and
        // 255 becomes 248. Only the first three bytes of a pixel change.
        for (int32_t x = 0; x < r.Width; ++x, p += pb)
            for (int32_t k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(p[k] + (240 - p[k]) * 128 / 256);
    }
}

void Compose(TMyBitmap& t, const TMyRect& rect, TComposeKind kind, const TRenderScene& s) {
    if (t.Width() == 0) return;
    if (kind == CK_CACHE) {
        TMyRect r;
        TMyRect surf;
        surf.InitSize(0, 0, t.Width(), t.Height());
        if (!rect.Intersect(surf, &r)) return;
        CopyBlock(t, r.Left, r.Top, r.Width, r.Height, s.cache, r.Left, r.Top);
        return;
    }
    const TWinTable& wins = s.g.table.Wins;
    // Current is checked before use because it serves as an index into the windows below.
    const bool selecting = s.selecting && wins.Current >= 0 && wins.Current < PIECE_WIN_COUNT;
    if (kind == CK_DRAGGED) {
        // Only the pieces are drawn, with no frame or background, so the scene beneath must
        // already be in the target.
        if (!s.loaded || s.dragWin < 0 || s.dragWin >= PIECE_WIN_COUNT) return;
        DrawPieces(t, rect, wins[s.dragWin], s, kind);
        return;
    }
    if (kind == CK_SELRECT) {
        if (selecting) TintSelection(t, rect, wins[wins.Current], s.selRect);
        return;
    }
    for (int32_t k = 0; k < WIN_COUNT; ++k) {
        const TMyWin& w = wins[wins.Stack[static_cast<size_t>(k)]];
        if (!w.Visible || !w.Frame.Intersect(rect)) continue;
        if (kind == CK_NO_CURRENT && w.Index == wins.Current) continue;
        if (kind == CK_CURRENT && w.Index != wins.Current) continue;
        DrawWinFrame(t, rect, w, s);
        if (!s.loaded) continue;
        if (w.IsPieceWin()) {
            DrawGhost(t, rect, w, s.g.draw, s.ghost, s.ghostOpacity);
            DrawPieces(t, rect, w, s, kind);
            // The tint is not repeatable: applied twice, a 0 becomes 120 and then 180. A scene
            // that gets CK_SELRECT on top should therefore be made with CK_NO_SELRECT.
            if (selecting && wins.Current == w.Index && kind != CK_NO_SELRECT)
                TintSelection(t, rect, w, s.selRect);
        } else if (w.Kind == WK_THUMB && s.thumb.Width() > 0) {
            int32_t dx = w.Client.Left, dy = w.Client.Top;
            // These limits match those in RenderThumb, so only the part of the bitmap it filled is
            // copied.
            int32_t cw = MinOf(w.Client.Width, s.thumb.Width()),
                    ch = MinOf(w.Client.Height, s.thumb.Height());
            int32_t sx = 0, sy = 0;
            if (ClipToRect(rect, dx, dy, cw, ch, sx, sy))
                CopyBlock(t, dx, dy, cw, ch, s.thumb, sx, sy);
        }
    }
    // The glass window (when the current window) is drawn by the caller with its lens.
    if (kind == CK_CURRENT && wins.Current == WIN_GLASS && s.glass.Win.Visible)
        DrawWinFrame(t, rect, s.glass.Win, s);
}

void RenderThumb(TMyBitmap& thumb, const TMyBitmap& pic, const TMyWin& w, const JIG_P& cur) {
    if (pic.Width() == 0 || w.Client.Width <= 0 || w.Client.Height <= 0) {
        // An empty bitmap has width 0, which makes Compose leave the thumbnail out.
        thumb.Release();
        return;
    }
    // At least 1 each way, so a picture size of 0 or 1 does not ask for an empty bitmap.
    const int32_t maxW = MaxOf(cur.ImageW / 2, 1), maxH = MaxOf(cur.ImageH / 2, 1);
    if ((thumb.Width() != maxW || thumb.Height() != maxH) && !thumb.Create24(maxW, maxH)) return;
    // The bitmap keeps its largest size and only its top left part is filled, so resizing the
    // window needs a new scaling but no new allocation. With a picture 1000 wide and a client 300
    // wide, the bitmap is 500 wide and 300 columns are used.
    const int32_t cw = MinOf(w.Client.Width, maxW), ch = MinOf(w.Client.Height, maxH);
    ScaleRegion(thumb, cw, ch, pic, pic.Width(), pic.Height());
}

} // namespace quorl
