// Geometry of the game windows: creation, layout of frames, bars, buttons and resize zones,
// hit-testing, scrolling and keeping windows reachable.
#pragma once

#include "game/my_win.h"

#include <cstdint>

namespace quorl {

// Sets up window `w` of `kind` with its index, decorations, flags and buttons (hidden, 100 x 100
// at the origin); the caller places it.
void InitWin(TMyWin& w, uint8_t index, uint8_t kind);
// The seven windows as the main window creates them (sides visible, the rest hidden).
void CreateWindows(TWinTable& t);
// Client limits and the frame limits kept in step with them.
void SetClientLimits(TMyWin& w, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH);

// Recomputes the frame and everything inside it. Without `sizeGiven` the client size (with any
// scroll bars) is taken from the current frame.
void LayoutWin(TMyWin& w, bool sizeGiven = false, int32_t cw = 0, int32_t ch = 0);
// Client, caption, buttons, tracks, thumbs and zones from the frame.
void LayoutParts(TMyWin& w);
// Places a window's frame at (x, y) with client size cw x ch (bars included) and lays it out.
void PlaceWin(TMyWin& w, int32_t x, int32_t y, int32_t cw, int32_t ch);

// Hit code of the window element under (x, y); marks the hot (and pressed) button.
THitCode HitWinElement(TMyWin& w, int32_t x, int32_t y, bool pressed);
// On the frame but not in the client (the glass's rim is IsOnGlassRim: it needs the skin).
bool IsOnFrame(const TMyWin& w, int32_t x, int32_t y);
// The ellipse of the glass lens over the client.
bool InLens(const TMyWin& glass, int32_t x, int32_t y);

void ScrollStep(TMyWin& w, THitCode code);
void DragThumb(TMyWin& w, THitCode code, int32_t pos);
// Panning: grabbed at the press as (horizontal thumb left + x, vertical thumb top + y), the
// thumbs then move opposite to the pointer, so the table follows the hand.
void Pan(TMyWin& w, int32_t grabX, int32_t grabY, int32_t x, int32_t y);
// Keeps the thumbs' rectangles in step with the view.
void PlaceThumbs(TMyWin& w);

// Copies geometry, bars and scroll state of table window `from` to the other side.
void CopyTableGeometry(TWinTable& t, int32_t from);

// Moves windows that were dragged nearly out of the play area back into reach.
void ClampWin(TMyWin& w, int32_t fieldW, int32_t fieldH);

// Stacking and activation.
void ActivateWin(TWinTable& t, TMyWin& glass, int32_t win);
void BringToFront(TWinTable& t, TMyWin& glass, int32_t win);
// The active window when it can hold pieces, else the shown side.
int32_t CurrentPlayWin(const TWinTable& t);
void ShowWin(TWinTable& t, TMyWin& glass, int32_t win, bool visible);
void ShowSide(TWinTable& t, TMyWin& glass, int32_t side);
// During a drag: the window under the pointer that pieces should move into, or -1.
int32_t WinAt(const TWinTable& t, int32_t x, int32_t y);

} // namespace quorl
