// Drawing the play area: window frames and backgrounds, the pieces with their effects clipped
// to their window, the selection rectangle, the thumbnail, and the layers a drag moves over a
// cached scene.
#pragma once

#include "effects/piece_pixels.h"
#include "game/game_state.h"
#include "play/ghost.h"
#include "play/glass.h"
#include "play/skins.h"
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <array>
#include <cstdint>

namespace quorl {

enum TComposeKind : int32_t {
    CK_ALL = 0,
    CK_NO_DRAGGED = 1,
    CK_DRAGGED = 2,
    CK_NO_CURRENT = 3,
    CK_CURRENT = 4,
    CK_NO_SELRECT = 5,
    CK_SELRECT = 6,
    CK_CACHE = 100,
};

// Everything a composition reads; the whole game, as the windows, the draw order, the pieces and
// the surfaces are all drawn.
struct TRenderScene {
    const TGameState& g;
    const GLASS_P& glass;
    const TSkins& skins;
    const TMyBitmap& thumb;      // the picture at the thumbnail window's client size
    const TMyBitmap& cache;      // the cached scene
    const TMyBitmap* bkgPicture; // the table's background picture, or null
    TJigPaint paint;
    int32_t dragGroup = -1; // group being dragged, -1 none
    int32_t dragWin = -1;   // window of the dragged piece
    TMyRect selRect;        // selection rectangle, table coordinates of the current window
    bool loaded = false;    // a game is on the table: its pieces are drawn
    bool selecting = false; // the rubber band is being drawn
    TGhostPlace ghost = {}; // the picture behind the pieces of the shown side (not shown: none)
    int32_t ghostOpacity = GHOST_DEFAULT_OPACITY;
};

void Compose(TMyBitmap& target, const TMyRect& rect, TComposeKind kind, const TRenderScene& s);
// One window's frame, decorations and background.
void DrawWinFrame(TMyBitmap& target, const TMyRect& rect, const TMyWin& w, const TRenderScene& s);
// What draws piece i with its box corner at (ox, oy): its box, or the frame's four strips, from
// the surfaces of orientation `rot` (the whole game, to tell the frame by the cutting choices).
struct TJigParts {
    std::array<TJigBlit, 4> at{};
    int32_t count = 0;
    int32_t rot = 0;
};
TJigParts JigParts(const TGameState& g, int32_t i, const TJigPaint& paint, int32_t ox, int32_t oy);
// Piece i of window `w`, clipped to the window's client and to `rect`; the whole game, as JigParts.
void DrawJig(TMyBitmap& target, const TMyRect& rect, const TMyWin& w, const TGameState& g,
             int32_t i, const TJigPaint& paint);
// Moves every pixel of the (normalised) table rectangle of `w` half-way toward 0xF0F0F0,
// clipped to the client, `rect` and the target.
void TintSelection(TMyBitmap& target, const TMyRect& rect, const TMyWin& w, const TMyRect& sel);
// The picture scaled to the client size of the thumbnail window `w`, at most half the game's
// picture size.
void RenderThumb(TMyBitmap& thumb, const TMyBitmap& pic, const TMyWin& w, const JIG_P& cur);

} // namespace quorl
