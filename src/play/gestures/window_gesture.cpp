/*
 * Carries a press on a window element through its moves to the release. Start and StartPan record
 * in the hold which element was pressed and how far the pointer was from the edge or thumb it
 * drags; Move turns each new pointer position into a frame or a scroll position with those
 * offsets; Release and EndPan clear the record. Moving or resizing a window other than a table is
 * drawn over a scene cached without it, while scrolling redraws in full.
 */
#include "play/gestures/window_gesture.h"

#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

namespace quorl {

namespace {

bool MovesOrSizes(THitCode code) {
    return code == HT_CAPTION || (code >= HT_LEFT && code <= HT_BOTTOMRIGHT);
}

void AfterTableScroll(TWinTable& wins, int32_t win) {
    // The table geometry is carried over for the two table sides; other windows scroll on their
    // own.
    if (win == MW_SIDE0 || win == MW_SIDE1) CopyTableGeometry(wins, win);
}

} // namespace

void TWindowGesture::Start(TPointerHold& h, int32_t win, THitCode code, int32_t x, int32_t y) {
    TPlayController& c = c_;
    TMyWin& w = c.WinRef(win);
    TWinDrag& d = h.window;
    d.win = win;
    d.code = code;
    d.hotButton = w.HotButton;
    // ResizeTo computes from this copy at every move, so rounding and size limits do not add up
    // over a drag.
    d.startFrame = w.Frame;
    const TMyRect& f = w.Frame;
    switch (code) {
    case HT_CAPTION:
    case HT_LEFT:
    case HT_TOP:
    case HT_TOPLEFT:
        // The offset keeps the grabbed edge at a constant distance from the pointer. Left and top
        // edges store pointer minus edge, right and bottom edges store edge minus pointer, and
        // ResizeTo undoes each with the matching sign: Right 299 grabbed at 296 stores 3, and a
        // move to 320 gives 323.
        d.grabX = x - f.Left;
        d.grabY = y - f.Top;
        break;
    case HT_RIGHT:
    case HT_BOTTOM:
    case HT_BOTTOMRIGHT:
        d.grabX = f.Right - x;
        d.grabY = f.Bottom - y;
        break;
    case HT_BOTTOMLEFT:
        d.grabX = x - f.Left;
        d.grabY = f.Bottom - y;
        break;
    case HT_HTHUMB:
        d.grabX = x - w.Buttons[BTN_HTHUMB].Rect.Left;
        break;
    case HT_VTHUMB:
        d.grabY = y - w.Buttons[BTN_VTHUMB].Rect.Top;
        break;
    case HT_LEFTARROW:
    case HT_RIGHTARROW:
    case HT_UPARROW:
    case HT_DOWNARROW:
        // An arrow scrolls one step at the press itself; Move has no case for arrows.
        ScrollStep(w, code);
        AfterTableScroll(c.g_.table.Wins, win);
        break;
    default:
        break;
    }
    c.SetPointerFor(code);
    // Start sets layered but does not reset it, so it relies on the record having been cleared by
    // Release or EndPan. The cache leaves out the current window, which Move then composes on top.
    if (MovesOrSizes(code) && w.Kind != WK_TABLE) {
        c.Layer(CK_NO_CURRENT);
        d.layered = true;
    } else {
        c.RequestFull();
    }
    c.Redraw();
}

void TWindowGesture::StartPan(TPointerHold& h, int32_t x, int32_t y) {
    const int32_t win = CurrentPlayWin(c_.g_.table.Wins);
    TMyWin& w = c_.g_.table.Wins[win];
    TWinDrag& d = h.window;
    d = {};
    d.win = win;
    d.code = HT_PAN;
    // The sum is what stays constant while thumb and pointer move in opposite directions: a thumb
    // at 40 with the pointer at 300 gives 340, and so does a thumb at 30 with the pointer at 310.
    d.grabX = w.Buttons[BTN_HTHUMB].Rect.Left + x;
    d.grabY = w.Buttons[BTN_VTHUMB].Rect.Top + y;
    c_.pointer_ = PTR_HAND;
}

void TWindowGesture::ResizeTo(const TWinDrag& d, TMyWin& w, int32_t x, int32_t y) {
    const TMyRect f = d.startFrame;
    int32_t left = f.Left, top = f.Top, right = f.Right, bottom = f.Bottom;
    switch (d.code) {
    case HT_LEFT:
        left = x - d.grabX;
        break;
    case HT_TOP:
        top = y - d.grabY;
        break;
    case HT_TOPLEFT:
        left = x - d.grabX;
        top = y - d.grabY;
        break;
    case HT_RIGHT:
        right = x + d.grabX;
        break;
    case HT_BOTTOM:
        bottom = y + d.grabY;
        break;
    case HT_BOTTOMRIGHT:
        right = x + d.grabX;
        bottom = y + d.grabY;
        break;
    case HT_BOTTOMLEFT:
        left = x - d.grabX;
        bottom = y + d.grabY;
        break;
    default:
        return;
    }
    // Edges are inclusive, hence the + 1; DecoH and DecoV are the part of the frame size that is
    // not client.
    int32_t cw = right - left + 1 - w.DecoH, ch = bottom - top + 1 - w.DecoV;
    if (d.code == HT_TOP || d.code == HT_BOTTOM) cw = f.Width - w.DecoH;
    // MaxCH is the divisor below, so it must not be zero.
    if (w.KeepAspect && (d.code == HT_TOP || d.code == HT_BOTTOM) && w.MaxCH > 0)
        cw = ch * w.MaxCW / w.MaxCH; // height leads when only the height is dragged
    w.Frame.InitSize(left, top, f.Width, f.Height);
    LayoutWin(w, true, cw, ch);
    // The opposite edges stay where they were.
    const bool movesLeft = d.code == HT_LEFT || d.code == HT_TOPLEFT || d.code == HT_BOTTOMLEFT;
    const bool movesTop = d.code == HT_TOP || d.code == HT_TOPLEFT;
    // LayoutWin decides the final size, which may differ from the one asked for, so the corner is
    // worked out again from the fixed edge. With a start frame of 100..299 and a resulting width
    // of 240, dragging the left edge gives 299 - 240 + 1 = 60, and the right edge stays at 299.
    const int32_t nl = movesLeft ? f.Right - w.Frame.Width + 1 : f.Left;
    const int32_t nt = movesTop ? f.Bottom - w.Frame.Height + 1 : f.Top;
    w.Frame.InitSize(nl, nt, w.Frame.Width, w.Frame.Height);
    // The frame may have shifted since LayoutWin, so the parts are laid out again before anything
    // reads the client.
    LayoutParts(w);
    if (w.Kind == WK_THUMB) c_.RenderThumbnail();
    // The lens radii and mask depend on the client size.
    if (w.Kind == WK_GLASS) RebuildLens(c_.glass_);
}

void TWindowGesture::Move(TPointerHold& h, int32_t x, int32_t y) {
    TPlayController& c = c_;
    const TWinDrag& d = h.window;
    TMyWin& w = c.WinRef(d.win);
    switch (d.code) {
    case HT_CAPTION:
        w.Frame.InitSize(x - d.grabX, y - d.grabY, w.Frame.Width, w.Frame.Height);
        LayoutParts(w);
        break;
    case HT_HTHUMB:
        DragThumb(w, HT_HTHUMB, x - d.grabX);
        AfterTableScroll(c.g_.table.Wins, d.win);
        c.RequestFull();
        break;
    case HT_VTHUMB:
        DragThumb(w, HT_VTHUMB, y - d.grabY);
        AfterTableScroll(c.g_.table.Wins, d.win);
        c.RequestFull();
        break;
    case HT_PAN:
        Pan(w, d.grabX, d.grabY, x, y);
        AfterTableScroll(c.g_.table.Wins, d.win);
        c.RequestFull();
        break;
    default:
        if (d.code >= HT_LEFT && d.code <= HT_BOTTOMRIGHT) {
            if (w.Kind == WK_TABLE) return; // the grip of a side resizes the main window
            ResizeTo(d, w, x, y);
        } else {
            return;
        }
    }
    if (d.layered) {
        // The moving window over the scene cached without it.
        TMyBitmap& play = c.play_;
        TMyRect all;
        all.InitSize(0, 0, play.Width(), play.Height());
        const TRenderScene s = c.Scene();
        // Restoring the whole cached scene wipes the window from its previous place.
        CopyBlock(play, 0, 0, play.Width(), play.Height(), c.cache_, 0, 0);
        Compose(play, all, CK_CURRENT, s);
        // The play area already holds the finished scene at this point, which Redraw has to know.
        c.redraw_.MarkComposed();
    }
    c.Redraw();
}

void TWindowGesture::EndPan(TPointerHold& h) {
    h.window = {};
    c_.pointer_ = PTR_ARROW;
    c_.RequestFull();
    c_.Redraw();
}

void TWindowGesture::Release(TPointerHold& h, TMouseButton button, int32_t x, int32_t y) {
    TPlayController& c = c_;
    const TWinDrag d = h.window;
    // The record is cleared before any return, so a release with another button ends the gesture
    // as well; the work below uses the copy.
    h.window = {};
    if (button != MB_LEFT) return;
    TMyWin& w = c.WinRef(d.win);
    // A button acts if the release hits the element that was pressed, so sliding off it cancels
    // the click.
    const bool stillOn = HitWinElement(w, x, y, false) == d.code;
    for (TMyButton& b : w.Buttons)
        b.Pressed = false;
    switch (d.code) {
    case HT_CLOSE:
        if (!stillOn) break;
        if (w.Kind == WK_POCKET) {
            c.ShowPocket(d.win, false);
            return;
        }
        ShowWin(c.g_.table.Wins, c.glass_.Win, d.win, false);
        break;
    case HT_ZOOM3:
    case HT_ZOOM2:
        if (stillOn) quorl::SetGlassZoom(c.glass_, d.code == HT_ZOOM3 ? 3 : 2);
        break;
    case HT_CAPTION:
        // The window was free to leave the play area while it followed the pointer; it is brought
        // back once, at the end.
        c.ClampWindows();
        break;
    default:
        break;
    }
    c.pointer_ = PTR_ARROW;
    c.RequestFull();
    c.Redraw();
}

} // namespace quorl
