/*
 * Works out where the parts of a play window lie and what a point in it hits. LayoutWin settles
 * size and scroll bars, LayoutParts derives client area, buttons, tracks and zones from the frame,
 * and PlaceThumbs places the thumbs from the view. Code that changes frame, content or view must
 * rerun the matching step, or HitWinElement and WinAt test old rectangles. Rectangles include
 * their Right and Bottom pixels, hence the many + 1 and - 1. The glass is not in the window table
 * and is passed in beside it.
 */
#include "play/win_layout.h"

namespace quorl {

namespace {

struct TButtonSpec {
    int32_t x, y, w, h;
};

// Resets the whole button, so anchors and visibility have to be set after this call. With
// fourImages each of the five looks has its own column in the skin; otherwise they share three:
// plain, hot, pressed. For {211, 21, 17, 17} the pressed look is cut at x = 211 + 2 * 20 = 251.
void SetButton(TMyButton& b, int32_t slot, THitCode code, TButtonSpec s, bool fourImages) {
    b = TMyButton{};
    b.Slot = slot;
    b.HitCode = code;
    b.W = s.w;
    b.H = s.h;
    b.FourImages = fourImages;
    const int32_t pitch = s.w + 3;
    for (int32_t k = 0; k < 5; ++k) {
        int32_t col = k;
        if (!fourImages)
            col = k == LOOK_PRESSED ? 2 : (k == LOOK_INACTIVE_HOT || k == LOOK_ACTIVE_HOT);
        b.Src[static_cast<size_t>(k)].InitSize(s.x + col * pitch, s.y, s.w, s.h);
    }
}

// An anchor is the gap in pixels to that frame edge; left and top win over right and bottom. With
// Right at 99, a width of 20 and AnchorR 0 the button covers 80 to 99. LayoutParts checks for a
// horizontal anchor, and a vertical one must be set along with it.
void PlaceButton(TMyButton& b, const TMyRect& f) {
    const int32_t x = b.AnchorL != NO_ANCHOR ? f.Left + b.AnchorL : f.Right - b.W - b.AnchorR + 1;
    const int32_t y = b.AnchorT != NO_ANCHOR ? f.Top + b.AnchorT : f.Bottom - b.H - b.AnchorB + 1;
    b.Rect.InitSize(x, y, b.W, b.H);
}

TMyButton& Btn(TMyWin& w, int32_t slot) {
    return w.Buttons[static_cast<size_t>(slot)];
}

} // namespace

// Needs DecoH and DecoV to be set already. A maximum of 0 means no limit and stays 0 for the frame
// too.
void SetClientLimits(TMyWin& w, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH) {
    w.MinCW = minW;
    w.MinCH = minH;
    w.MaxCW = maxW;
    w.MaxCH = maxH;
    w.MinFW = minW + w.DecoH;
    w.MinFH = minH + w.DecoV;
    w.MaxFW = maxW ? maxW + w.DecoH : 0;
    w.MaxFH = maxH ? maxH + w.DecoV : 0;
}

// The decoration is set first because SetClientLimits adds it, then the buttons with their
// anchors, and LayoutParts runs last because it reads them all. For a pocket DecoH is 8 and DecoV
// is 26.
void InitWin(TMyWin& w, uint8_t index, uint8_t kind) {
    w.Index = index;
    w.Kind = kind;
    w.CaptionH = (kind == WK_POCKET || kind == WK_THUMB) ? 18 : 0;
    w.Border = (kind == WK_POCKET || kind == WK_THUMB) ? 4 : 0;
    w.DecoH = 2 * w.Border;
    w.DecoV = 2 * w.Border + w.CaptionH;
    w.Scrollable = kind == WK_TABLE || kind == WK_POCKET;
    w.Framed = kind != WK_TABLE;
    w.DragByClient = kind == WK_THUMB;
    w.Resizable = kind == WK_POCKET || kind == WK_THUMB;
    w.KeepAspect = kind == WK_THUMB;
    w.DrawsBkg = kind == WK_TABLE || kind == WK_POCKET;
    w.Bkg = DEFAULT_WIN_BKG;
    w.BkgIsPicture = false;
    w.Visible = false;
    w.Active = false;
    w.ViewX = w.ViewY = 0;
    w.ContentW = w.ContentH = 0;
    w.HBar = w.VBar = false;
    w.HotButton = -1;
    const int32_t lim = w.Scrollable ? 78 : 20;
    SetClientLimits(w, lim, lim, 0, 0);

    const int32_t b = w.Border, cap = w.CaptionH;
    for (int32_t s = 0; s < BUTTON_COUNT; ++s)
        w.Buttons[static_cast<size_t>(s)] = TMyButton{};
    if (kind == WK_GLASS) {
        SetButton(Btn(w, BTN_CLOSE), BTN_CLOSE, HT_CLOSE, {196, 2, 14, 14}, false);
        Btn(w, BTN_CLOSE).AnchorR = 16;
        Btn(w, BTN_CLOSE).AnchorT = 15;
        SetButton(Btn(w, BTN_ZOOM3), BTN_ZOOM3, HT_ZOOM3, {196, 25, 27, 27}, false);
        SetButton(Btn(w, BTN_ZOOM2), BTN_ZOOM2, HT_ZOOM2, {196, 55, 27, 27}, false);
        for (int32_t s : {BTN_ZOOM3, BTN_ZOOM2}) {
            Btn(w, s).AnchorL = 9;
            Btn(w, s).AnchorT = 8;
        }
        Btn(w, BTN_CLOSE).Visible = true;
        Btn(w, BTN_ZOOM3).Visible = true; // the zoom starts at 2
    } else if (kind != WK_TABLE) {
        SetButton(Btn(w, BTN_CLOSE), BTN_CLOSE, HT_CLOSE, {2, 110, 20, 20}, true);
        Btn(w, BTN_CLOSE).AnchorR = 0;
        Btn(w, BTN_CLOSE).AnchorT = 0;
        Btn(w, BTN_CLOSE).Visible = true;
    }
    if (w.Scrollable) {
        SetButton(Btn(w, BTN_LEFT), BTN_LEFT, HT_LEFTARROW, {211, 1, 17, 17}, false);
        SetButton(Btn(w, BTN_RIGHT), BTN_RIGHT, HT_RIGHTARROW, {211, 21, 17, 17}, false);
        SetButton(Btn(w, BTN_HTHUMB), BTN_HTHUMB, HT_HTHUMB, {211, 41, 17, 17}, false);
        SetButton(Btn(w, BTN_UP), BTN_UP, HT_UPARROW, {211, 61, 17, 17}, false);
        SetButton(Btn(w, BTN_DOWN), BTN_DOWN, HT_DOWNARROW, {211, 81, 17, 17}, false);
        SetButton(Btn(w, BTN_VTHUMB), BTN_VTHUMB, HT_VTHUMB, {211, 101, 17, 17}, false);
        // The thumbs get no anchors, since PlaceThumbs sets their rectangles. The extra SCROLL_BAR
        // in the right and down arrows' anchors keeps the corner free for the grip.
        Btn(w, BTN_HTHUMB).Slice3H = true;
        Btn(w, BTN_VTHUMB).Slice3V = true;
        Btn(w, BTN_LEFT).AnchorL = b;
        Btn(w, BTN_LEFT).AnchorB = b;
        Btn(w, BTN_RIGHT).AnchorR = b + SCROLL_BAR;
        Btn(w, BTN_RIGHT).AnchorB = b;
        Btn(w, BTN_UP).AnchorR = b;
        Btn(w, BTN_UP).AnchorT = b + cap;
        Btn(w, BTN_DOWN).AnchorR = b;
        Btn(w, BTN_DOWN).AnchorB = b + SCROLL_BAR;
    }
    w.Frame.InitSize(0, 0, 100, 100);
    LayoutParts(w);
}

void CreateWindows(TWinTable& t) {
    static const char* const names[2] = {"First Side", "Second Side"};
    for (int32_t i = 0; i < WIN_COUNT; ++i) {
        TMyWin& w = t[i];
        const uint8_t kind = i < 2 ? WK_TABLE : (i < MW_THUMB ? WK_POCKET : WK_THUMB);
        InitWin(w, static_cast<uint8_t>(i), kind);
        if (i < 2) {
            w.Visible = true;
            w.Name = names[i];
            w.Caption = names[i];
            w.ToolButton = 5 + i;
            w.Frame.InitSize(0, 0, 100, 100);
        } else if (i < MW_THUMB) {
            w.ToolButton = i + 7;
            // Pockets step down diagonally by 50, starting at 0, 0. LayoutWin below raises their
            // height to 104: 100 - 26 leaves 74, and the client minimum is 78.
            w.Frame.InitSize(50 * i - 100, 50 * i - 100, 100, 100);
        } else {
            w.Caption = "Thumbnail";
            w.ToolButton = 7;
        }
        w.GroupCount = 0;
        LayoutWin(w);
        t.Stack[static_cast<size_t>(i)] = i;
        w.StackPos = i;
    }
    t.Current = -1;
    t.Side = 0;
}

// A thumb is to its track as the client is to the content: with track 100, client 200 and content
// 1000 it is 20 long, and view 500 puts it 50 along. The tracks must be up to date.
void PlaceThumbs(TMyWin& w) {
    TMyButton& ht = Btn(w, BTN_HTHUMB);
    if (w.HBar && w.ContentW > 0) {
        const int32_t tw = w.HTrack.Width;
        const int32_t width = MaxOf(tw * w.Client.Width / w.ContentW, 12);
        int32_t left = tw * w.ViewX / w.ContentW + w.HTrack.Left;
        // A thumb held at the minimum of 12 can stick out past the end: client 200 of content 4000
        // at view 3800 puts it at 95 of 100, so it moves back to 88.
        if (left + width > w.HTrack.Right + 1) left = w.HTrack.Right + 1 - width;
        ht.Rect.InitSize(left, w.HTrack.Top, width, SCROLL_BAR);
    } else {
        ht.Rect.Clear();
    }
    TMyButton& vt = Btn(w, BTN_VTHUMB);
    if (w.VBar && w.ContentH > 0) {
        const int32_t th = w.VTrack.Height;
        const int32_t height = MaxOf(th * w.Client.Height / w.ContentH, 12);
        int32_t top = th * w.ViewY / w.ContentH + w.VTrack.Top;
        if (top + height > w.VTrack.Bottom + 1) top = w.VTrack.Bottom + 1 - height;
        vt.Rect.InitSize(w.VTrack.Left, top, SCROLL_BAR, height);
    } else {
        vt.Rect.Clear();
    }
}

// Leaves frame, view and bar flags as they are. Buttons are placed first, since caption, tracks
// and resize zones are measured from them, and the tracks must be set before PlaceThumbs runs.
void LayoutParts(TMyWin& w) {
    const TMyRect f = w.Frame;
    const int32_t b = w.Border, cap = w.CaptionH;
    w.Client.Init(f.Left + b, f.Top + b + cap, f.Right - b - (w.VBar ? SCROLL_BAR : 0),
                  f.Bottom - b - (w.HBar ? SCROLL_BAR : 0));
    for (TMyButton& btn : w.Buttons)
        if (btn.W > 0 && !btn.Slice3H && !btn.Slice3V &&
            (btn.AnchorL != NO_ANCHOR || btn.AnchorR != NO_ANCHOR))
            PlaceButton(btn, f);
    const TMyButton& close = Btn(w, BTN_CLOSE);
    if (cap > 0)
        w.CaptionRect.Init(f.Left + b + 8, f.Top, f.Right - close.H - 7, f.Top + b + cap - 1);
    else
        w.CaptionRect.Clear();

    if (w.HBar) {
        const TMyRect& l = Btn(w, BTN_LEFT).Rect;
        const TMyRect& r = Btn(w, BTN_RIGHT).Rect;
        w.HTrack.Init(l.Right + 1, l.Top, r.Left - 1, l.Bottom);
    } else {
        // The anchors have already placed these arrows above; without a bar they are emptied again
        // so that no hit test finds them.
        for (int32_t s : {BTN_LEFT, BTN_RIGHT, BTN_HTHUMB})
            Btn(w, s).Rect.Clear();
        w.HTrack.Clear();
    }
    if (w.VBar) {
        const TMyRect& u = Btn(w, BTN_UP).Rect;
        const TMyRect& d = Btn(w, BTN_DOWN).Rect;
        w.VTrack.Init(u.Left, u.Bottom + 1, u.Right, d.Top - 1);
    } else {
        for (int32_t s : {BTN_UP, BTN_DOWN, BTN_VTHUMB})
            Btn(w, s).Rect.Clear();
        w.VTrack.Clear();
    }
    PlaceThumbs(w);
    if (w.HBar || w.VBar)
        w.Grip.InitSize(f.Right - b - 16, f.Bottom - b - 16, SCROLL_BAR, SCROLL_BAR);
    else
        w.Grip.Clear();

    for (TMyRect& z : w.Zones)
        z.Clear();
    if (w.Resizable) {
        // The grip reaches past the border into the client area, so HitWinElement makes an
        // exception for it there. The top and right zones stop at the close button, which takes
        // the top right corner; that corner has no zone.
        w.Zones[ZONE_GRIP].Init(f.Right - b - 16, f.Bottom - b - 16, f.Right, f.Bottom);
        w.Zones[ZONE_LEFT].Init(f.Left, f.Top + b, f.Left + b - 1, f.Bottom - b);
        w.Zones[ZONE_TOP].Init(f.Left + b, f.Top, close.Rect.Left - 1, f.Top + b - 1);
        w.Zones[ZONE_RIGHT].Init(f.Right - b + 1, close.Rect.Bottom + 1, f.Right, f.Bottom - b);
        w.Zones[ZONE_BOTTOM].Init(f.Left + b, f.Bottom - b + 1, f.Right - b, f.Bottom);
        w.Zones[ZONE_TOPLEFT].InitSize(f.Left, f.Top, b, b);
        w.Zones[ZONE_BOTTOMLEFT].InitSize(f.Left, f.Bottom - b + 1, b, b);
        w.Zones[ZONE_BOTTOMRIGHT].InitSize(f.Right - b + 1, f.Bottom - b + 1, b, b);
    }
    if (w.Kind == WK_GLASS) {
        const int32_t c = w.GlassCorner;
        const int32_t sx[4] = {0, 96, 0, 96}, sy[4] = {0, 0, 96, 96};
        const int32_t dx[4] = {f.Left, f.Right - c + 1, f.Left, f.Right - c + 1};
        const int32_t dy[4] = {f.Top, f.Top, f.Bottom - c + 1, f.Bottom - c + 1};
        for (size_t k = 0; k < 4; ++k) {
            w.GlassSrc[k].InitSize(sx[k], sy[k], c, c);
            w.GlassDst[k].InitSize(dx[k], dy[k], c, c);
        }
        w.Zones[ZONE_GRIP].InitSize(f.Right - 25, f.Bottom - 24, 21, 21);
    }
}

// cw and ch are the client size before scroll bars are taken off; without sizeGiven they come from
// the frame. The aspect is applied before the limits, so a limit can still override it. The frame
// keeps its top left corner.
void LayoutWin(TMyWin& w, bool sizeGiven, int32_t cw, int32_t ch) {
    if (!sizeGiven) {
        cw = w.Frame.Width - w.DecoH;
        ch = w.Frame.Height - w.DecoV;
    }
    if (w.KeepAspect && w.MaxCW > 0) ch = cw * w.MaxCH / w.MaxCW;
    cw = MaxOf(cw, w.MinCW);
    ch = MaxOf(ch, w.MinCH);
    if (w.MaxCW) cw = MinOf(cw, w.MaxCW);
    if (w.MaxCH) ch = MinOf(ch, w.MaxCH);

    const bool oldH = w.HBar, oldV = w.VBar;
    int32_t clientW = cw, clientH = ch;
    if (w.Scrollable && w.ContentW != 0) {
        // Each bar is decided from the size before either takes its strip, so one bar does not
        // bring in the other. The strips come out of cw and ch, which leaves the frame's size the
        // same with or without bars.
        w.HBar = cw < w.ContentW;
        w.VBar = ch < w.ContentH;
        if (w.HBar) clientH = ch - SCROLL_BAR;
        if (w.VBar) clientW = cw - SCROLL_BAR;
    } else {
        w.HBar = w.VBar = false;
        w.ViewX = w.ViewY = 0;
    }
    w.Frame.InitSize(w.Frame.Left, w.Frame.Top, clientW + w.DecoH + (w.VBar ? SCROLL_BAR : 0),
                     clientH + w.DecoV + (w.HBar ? SCROLL_BAR : 0));
    // A bar that appears or goes resets the view on its axis. A caller that wants the old view
    // must set it again afterwards, as AfterHistoryStep does.
    if (w.HBar != oldH) w.ViewX = 0;
    if (w.VBar != oldV) w.ViewY = 0;
    // Pulls the view back to the end of the content: content 1000, client 300 and view 800 give
    // 700. Content smaller than the client gives a negative view, which is then raised to 0.
    if (w.ViewX > 0 && w.ContentW < clientW + w.ViewX) w.ViewX = w.ContentW - clientW;
    if (w.ViewY > 0 && w.ContentH < clientH + w.ViewY) w.ViewY = w.ContentH - clientH;
    if (w.ViewX < 0) w.ViewX = 0;
    if (w.ViewY < 0) w.ViewY = 0;
    for (int32_t s : {BTN_LEFT, BTN_RIGHT, BTN_HTHUMB})
        Btn(w, s).Visible = w.Scrollable && w.HBar;
    for (int32_t s : {BTN_UP, BTN_DOWN, BTN_VTHUMB})
        Btn(w, s).Visible = w.Scrollable && w.VBar;
    LayoutParts(w);
}

void PlaceWin(TMyWin& w, int32_t x, int32_t y, int32_t cw, int32_t ch) {
    w.Frame.InitSize(x, y, cw + w.DecoH, ch + w.DecoV);
    LayoutWin(w, true, cw, ch);
}

// Tests against the ellipse that fills the client area, rim included. For a client of 200 by 100
// at 0, 0 the point 170, 85 gives 0.98 and is in; 172, 86 gives 1.04 and is out.
bool InLens(const TMyWin& g, int32_t x, int32_t y) {
    const TMyRect& c = g.Client;
    if (c.Width <= 0 || c.Height <= 0) return false;
    const double rx = c.Width / 2.0, ry = c.Height / 2.0;
    const double dx = x - c.Left - rx, dy = y - c.Top - ry;
    return dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0;
}

// Clears the hover state before any test, so a point outside the window also switches off the old
// hot button. Where parts overlap the order decides: resize zones come before tracks, and tracks
// before buttons.
THitCode HitWinElement(TMyWin& w, int32_t x, int32_t y, bool pressed) {
    for (TMyButton& b : w.Buttons)
        b.Hot = b.Pressed = false;
    w.HotButton = -1;
    if (!w.Visible || !w.Frame.Contains(x, y)) return HT_NONE;
    if (w.Kind != WK_GLASS && w.Client.Contains(x, y) &&
        !(w.Resizable && w.Zones[ZONE_GRIP].Contains(x, y)))
        return HT_NONE;

    if (w.Resizable) {
        static constexpr std::pair<int32_t, THitCode> order[] = {{ZONE_LEFT, HT_LEFT},
                                                                 {ZONE_RIGHT, HT_RIGHT},
                                                                 {ZONE_TOP, HT_TOP},
                                                                 {ZONE_BOTTOM, HT_BOTTOM},
                                                                 {ZONE_TOPLEFT, HT_TOPLEFT},
                                                                 {ZONE_BOTTOMLEFT, HT_BOTTOMLEFT},
                                                                 {ZONE_BOTTOMRIGHT, HT_BOTTOMRIGHT},
                                                                 {ZONE_GRIP, HT_BOTTOMRIGHT}};
        for (auto [zone, code] : order)
            if (w.Zones[static_cast<size_t>(zone)].Contains(x, y)) return code;
    } else if (w.Kind == WK_GLASS) {
        const TMyRect& z = w.Zones[ZONE_GRIP];
        // Just the lower right half of the square counts: in a zone 21 wide, offsets 11, 10 hit
        // and 10, 10 do not.
        if (z.Contains(x, y) && x + y - z.Left - z.Top >= z.Width) return HT_BOTTOMRIGHT;
    } else if (w.Kind == WK_TABLE && (w.HBar || w.VBar) && w.Grip.Contains(x, y)) {
        return HT_BOTTOMRIGHT;
    }

    // The track beside the thumb answers like the arrow at that end. On the thumb itself neither
    // test holds, and the button loop below finds it.
    if (w.HBar && w.HTrack.Contains(x, y)) {
        const TMyRect& t = Btn(w, BTN_HTHUMB).Rect;
        if (x > t.Right) return HT_RIGHTARROW;
        if (x < t.Left) return HT_LEFTARROW;
    }
    if (w.VBar && w.VTrack.Contains(x, y)) {
        const TMyRect& t = Btn(w, BTN_VTHUMB).Rect;
        if (y > t.Bottom) return HT_DOWNARROW;
        if (y < t.Top) return HT_UPARROW;
    }
    for (TMyButton& b : w.Buttons)
        if (b.Visible && !b.Rect.IsEmpty() && b.Rect.Contains(x, y)) {
            b.Hot = true;
            b.Pressed = pressed;
            w.HotButton = b.Slot;
            return b.HitCode;
        }
    return HT_NONE;
}

bool IsOnFrame(const TMyWin& w, int32_t x, int32_t y) {
    return w.Frame.Contains(x, y) && !w.Client.Contains(x, y);
}

// One step is a tenth of the content, held inside it: content 1000, client 300 and view 650 go to
// 700, not 750. The outer MaxOf covers content smaller than the client. Placing the thumbs is
// enough, as the rest of the layout does not depend on the view.
void ScrollStep(TMyWin& w, THitCode code) {
    switch (code) {
    case HT_LEFTARROW:
        w.ViewX = MaxOf(w.ViewX - w.ContentW / 10, 0);
        break;
    case HT_RIGHTARROW:
        w.ViewX = MaxOf(MinOf(w.ViewX + w.ContentW / 10, w.ContentW - w.Client.Width), 0);
        break;
    case HT_UPARROW:
        w.ViewY = MaxOf(w.ViewY - w.ContentH / 10, 0);
        break;
    case HT_DOWNARROW:
        w.ViewY = MaxOf(MinOf(w.ViewY + w.ContentH / 10, w.ContentH - w.Client.Height), 0);
        break;
    default:
        return;
    }
    PlaceThumbs(w);
}

// pos is the wanted left or top edge of the thumb, clamped so that it stays on the track. The view
// follows by inverting PlaceThumbs: 50 along a track of 100 with content 1000 gives 500. The thumb
// is put at the clamped position itself, because recomputing it from the rounded view could shift
// it.
void DragThumb(TMyWin& w, THitCode code, int32_t pos) {
    if (code == HT_HTHUMB && w.HBar && w.ContentW > 0 && w.HTrack.Width > 0) {
        const int32_t width = Btn(w, BTN_HTHUMB).Rect.Width;
        const int32_t left = ClampRange(pos, w.HTrack.Left, w.HTrack.Right - width + 1);
        w.ViewX = (left - w.HTrack.Left) * w.ContentW / w.HTrack.Width;
        if (w.ViewX > 0 && w.ViewX + w.Client.Width > w.ContentW)
            w.ViewX = w.ContentW - w.Client.Width;
        w.ViewX = MaxOf(w.ViewX, 0);
        Btn(w, BTN_HTHUMB).Rect.InitSize(left, w.HTrack.Top, width, SCROLL_BAR);
    } else if (code == HT_VTHUMB && w.VBar && w.ContentH > 0 && w.VTrack.Height > 0) {
        const int32_t height = Btn(w, BTN_VTHUMB).Rect.Height;
        const int32_t top = ClampRange(pos, w.VTrack.Top, w.VTrack.Bottom - height + 1);
        w.ViewY = (top - w.VTrack.Top) * w.ContentH / w.VTrack.Height;
        if (w.ViewY > 0 && w.ViewY + w.Client.Height > w.ContentH)
            w.ViewY = w.ContentH - w.Client.Height;
        w.ViewY = MaxOf(w.ViewY, 0);
        Btn(w, BTN_VTHUMB).Rect.InitSize(w.VTrack.Left, top, SCROLL_BAR, height);
    }
}

// Subtracting the pointer makes the content move with it. For no jump at the start, grabX must be
// the thumb's left edge plus the pointer's x, say 40 + 300 = 340; moving the pointer to 310 then
// asks for 30.
void Pan(TMyWin& w, int32_t grabX, int32_t grabY, int32_t x, int32_t y) {
    if (w.HBar) DragThumb(w, HT_HTHUMB, grabX - x);
    if (w.VBar) DragThumb(w, HT_VTHUMB, grabY - y);
}

void CopyTableGeometry(TWinTable& t, int32_t from) {
    TMyWin& a = t[from];
    TMyWin& b = t[from == MW_SIDE0 ? MW_SIDE1 : MW_SIDE0];
    b.Frame = a.Frame;
    b.ContentW = a.ContentW;
    b.ContentH = a.ContentH;
    b.HBar = a.HBar;
    b.VBar = a.VBar;
    b.ViewX = a.ViewX;
    b.ViewY = a.ViewY;
    b.MinCW = a.MinCW;
    b.MinCH = a.MinCH;
    for (int32_t s : {BTN_LEFT, BTN_RIGHT, BTN_HTHUMB, BTN_UP, BTN_DOWN, BTN_VTHUMB})
        Btn(b, s).Visible = Btn(a, s).Visible;
    LayoutParts(b);
    // The thumbs exactly where the player left them, not recomputed from the view.
    Btn(b, BTN_HTHUMB).Rect = Btn(a, BTN_HTHUMB).Rect;
    Btn(b, BTN_VTHUMB).Rect = Btn(a, BTN_VTHUMB).Rect;
}

// Moves a window back without resizing it. The glass keeps GlassMargin pixels in the field. A
// captioned window keeps twice its border plus caption across, 44 pixels for a pocket, and its top
// edge stays within the field so that the caption can be reached.
void ClampWin(TMyWin& w, int32_t fieldW, int32_t fieldH) {
    if (w.Kind == WK_GLASS) {
        const int32_t m = w.GlassMargin;
        TMyRect& f = w.Frame;
        if (m >= f.Right) f.InitSize(m - 1 - f.Width + 1, f.Top, f.Width, f.Height);
        if (f.Left >= fieldW - m) f.InitSize(fieldW - m, f.Top, f.Width, f.Height);
        if (m >= f.Bottom) f.InitSize(f.Left, m - 1 - f.Height + 1, f.Width, f.Height);
        if (f.Top >= fieldH - m) f.InitSize(f.Left, fieldH - m, f.Width, f.Height);
        LayoutParts(w);
        return;
    }
    if (!w.Visible || w.CaptionH == 0) return;
    const int32_t k = w.Border + w.CaptionH;
    TMyRect& f = w.Frame;
    if (2 * k >= f.Right) f.InitSize(2 * k - 1 - f.Width + 1, f.Top, f.Width, f.Height);
    if (f.Left >= fieldW - 2 * k) f.InitSize(fieldW - 2 * k, f.Top, f.Width, f.Height);
    if (f.Top < 0) f.InitSize(f.Left, 0, f.Width, f.Height);
    if (f.Top >= fieldH - k) f.InitSize(f.Left, fieldH - k, f.Width, f.Height);
    LayoutParts(w);
}

// Clears every flag before setting one, so at most one window is active; a win of -1 leaves none.
// The buttons carry a copy of the flag that must change along with the window's.
void ActivateWin(TWinTable& t, TMyWin& glass, int32_t win) {
    auto setActive = [](TMyWin& w, bool on) {
        w.Active = on;
        for (TMyButton& b : w.Buttons)
            b.WinActive = on;
    };
    for (TMyWin& w : t.Wins)
        setActive(w, false);
    setActive(glass, false);
    t.Current = win;
    if (win == WIN_GLASS)
        setActive(glass, true);
    else if (win >= 0 && win < WIN_COUNT)
        setActive(t[win], true);
}

// The search starts at 2, above the two table windows, so for a table nothing happens, not even
// activation. The others keep their order: 2, 3, 4, 5 with 3 brought forward becomes 2, 4, 5, 3.
void BringToFront(TWinTable& t, TMyWin& glass, int32_t win) {
    for (size_t i = 2; i < WIN_COUNT; ++i) {
        if (t.Stack[i] != win) continue;
        for (size_t j = i; j + 1 < WIN_COUNT; ++j)
            t.Stack[j] = t.Stack[j + 1];
        t.Stack[WIN_COUNT - 1] = win;
        for (size_t j = 0; j < WIN_COUNT; ++j)
            t[t.Stack[j]].StackPos = static_cast<int32_t>(j);
        ActivateWin(t, glass, win);
        return;
    }
}

int32_t CurrentPlayWin(const TWinTable& t) {
    if (t.Current >= 0 && t.Current < PIECE_WIN_COUNT) return t.Current;
    return t[MW_SIDE0].Visible ? MW_SIDE0 : MW_SIDE1;
}

void ShowWin(TWinTable& t, TMyWin& glass, int32_t win, bool visible) {
    TMyWin& w = win == WIN_GLASS ? glass : t[win];
    w.Visible = visible;
    if (!visible && w.Active) {
        w.Active = false;
        // Cleared first, because CurrentPlayWin would otherwise hand back a pocket that has just
        // been hidden.
        t.Current = -1;
        ActivateWin(t, glass, CurrentPlayWin(t));
    }
}

// side must be 0 or 1. Size and scroll position are not carried over here; CopyTableGeometry does
// that.
void ShowSide(TWinTable& t, TMyWin& glass, int32_t side) {
    t[1 - side].Visible = false;
    t[1 - side].Active = false;
    t[side].Visible = true;
    ActivateWin(t, glass, side);
    t.Side = side;
}

// Looks from the top of the stack down for a piece window to switch to. The result is also -1 when
// the point is in the current window, or on a table while a table is current. Windows without
// pieces are passed through, and so is a pocket's caption, so a window below can answer.
int32_t WinAt(const TWinTable& t, int32_t x, int32_t y) {
    int32_t cand = -1;
    for (int32_t i = WIN_COUNT - 1; i >= 0; --i) {
        const TMyWin& w = t[t.Stack[static_cast<size_t>(i)]];
        if (!w.Visible || !w.IsPieceWin()) continue;
        const bool onBars =
            w.Index == t.Current &&
            (w.HTrack.Contains(x, y) || w.VTrack.Contains(x, y) || w.Grip.Contains(x, y));
        if (w.Client.Contains(x, y) || onBars) {
            cand = w.Index;
            break;
        }
    }
    if (cand < 0 || cand == t.Current) return -1;
    if (cand < 2 && t.Current >= 0 && t.Current < 2) return -1;
    return cand;
}

} // namespace quorl
