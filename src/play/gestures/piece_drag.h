// Picking up, dragging and dropping pieces.
// Trigger: a left press without modifiers on a piece picks up its group, or the selection when
// the piece is selected; moves drag what is held, into another window when the pointer goes
// over one; the left release drops it, joins a group to its neighbours (joining.cpp), tests
// completion and pulls the window's pieces back within reach. A dropped selection does not join.
#pragma once

#include "play/drag_sprite.h"
#include "play/gestures/pointer_hold.h"
#include "raster/my_bitmap.h"
#include "raster/my_rect.h"

#include <cstdint>
#include <vector>

namespace quorl {

class TPlayController;

class TPieceDrag {
public:
    explicit TPieceDrag(TPlayController& c) : c_(c) {}
    // iCurJig is the piece under the pointer.
    void PickUp(TPointerHold& h, int32_t x, int32_t y, bool withSelection);
    void Move(TPointerHold& h, int32_t x, int32_t y);
    // Moves what is held; `target` >= 0 moves it into that window. `draw` false leaves the
    // drawing to the caller.
    void DragTo(TPointerHold& h, int32_t x, int32_t y, int32_t target, bool withSelection,
                bool draw = true);
    void Drop(TPointerHold& h, int32_t x, int32_t y, int32_t cur);
    // The held pieces' play-area rectangle, clipped to their window's client.
    [[nodiscard]] TMyRect DraggedRect() const;
    // Puts the cached scene back over `before` and the held pieces' new place and draws them.
    void RedrawDragged(const TMyRect& before);
    // Caches the scene without the held pieces (after they changed window or side).
    void LayerDrag(TPointerHold& h);
    // Draws the held pieces (what composing CK_DRAGGED draws) into the play area within `area`,
    // from the sprite, over `below` (the cached scene, put back there first) when given; false
    // (and nothing done) when they must be composed piece by piece.
    bool DrawHeld(TMyBitmap& play, const TMyRect& area, const TMyBitmap* below = nullptr,
                  bool surveyed = false);
    // The sprite is drawn again at the next DrawHeld (the scene was layered anew, or the drag
    // ended).
    void Forget() { sprite_.Release(); }

private:
    // One walk over the drawing order: the union of the held pieces' play-area boxes (with
    // their reach, not clipped) and, into `drawn`, what the dragged layer draws.
    TMyRect HeldBoxes(std::vector<THeldPiece>* drawn) const;
    // `r` clipped to the held pieces' window's client.
    [[nodiscard]] TMyRect InClient(const TMyRect& r) const;
    // RedrawDragged; without `before`, the held pieces were moved by (dx, dy) since they were
    // last drawn.
    void Repaint(const TMyRect* before, int32_t dx, int32_t dy);
    TPlayController& c_;
    TDragSprite sprite_;
    std::vector<THeldPiece> held_; // what the last DrawHeld found held
};

} // namespace quorl
