/*
 * Copies window state from a TSavedTable into the record that a saved game carries, and back after
 * a load. The two directions are not mirror images: saving also takes values from the settings,
 * while restoring writes just the thumbnail, the info text, the window backgrounds and the pocket
 * windows. BkgSettings, PlayP, lBkg and WeightPiece stay in the record for the caller.
 */
#include "saves/saved_play.h"

namespace quorl {

TSavedExtras SavedExtrasOf(const TSavedTable& t, const TSaveSettings& s) {
    TSavedExtras x;
    x.Thumb.CopyFromBitmap(t.StoredThumb);
    x.Info = t.InfoText;
    TSavedPlay& p = x.Play;
    p.BkgSettings = s.BkgSettings;
    p.lBkg = static_cast<int32_t>(t.Wins[MW_SIDE0].Bkg);
    for (int32_t w = 0; w < PIECE_WIN_COUNT; ++w)
        p.WinBkg[static_cast<size_t>(w)] = static_cast<int32_t>(t.Wins[w].Bkg);
    p.PlayP = s.PlayP;
    for (int32_t k = 0; k < SAVED_POCKETS; ++k) {
        // Pocket k belongs to window MW_POCKET1 + k; RestoreSavedWindows relies on the same
        // mapping, or a frame would return to another window.
        const TMyWin& win = t.Wins[MW_POCKET1 + k];
        TSavedPocket& pk = p.Pockets[static_cast<size_t>(k)];
        pk.Marker = 0;
        pk.Visible = win.Visible ? 1 : 0;
        pk.FrameL = win.Frame.Left;
        pk.FrameT = win.Frame.Top;
        pk.FrameR = win.Frame.Right;
        pk.FrameB = win.Frame.Bottom;
        pk.OriginX = win.ViewX;
        pk.OriginY = win.ViewY;
    }
    p.WeightPiece = s.WeightPiece;
    return x;
}

void RestoreSavedWindows(TSavedTable& t, const TSavedExtras& x) {
    t.StoredThumb.CopyFromBitmap(x.Thumb);
    t.InfoText = x.Info;
    for (int32_t w = 0; w < PIECE_WIN_COUNT; ++w)
        t.Wins[w].Bkg = static_cast<TColor>(x.Play.WinBkg[static_cast<size_t>(w)]);
    for (int32_t k = 0; k < SAVED_POCKETS; ++k) {
        const TSavedPocket& pk = x.Play.Pockets[static_cast<size_t>(k)];
        TMyWin& win = t.Wins[MW_POCKET1 + k];
        // A value other than 0 counts as visible, though saving writes just 0 or 1.
        win.Visible = pk.Visible != 0;
        win.Frame.Init(pk.FrameL, pk.FrameT, pk.FrameR, pk.FrameB);
        // The reader has already zeroed the origin of a record without the marker.
        win.ViewX = pk.OriginX;
        win.ViewY = pk.OriginY;
    }
}

} // namespace quorl
