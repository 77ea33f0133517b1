// The pictures of the skin, each drawn by its own function (see skin_gen.cpp for the files).
#pragma once

#include <QImage>
#include <QPainter>
#include <string>

namespace quorl::skin {

inline constexpr int kSkinW = 390, kSkinH = 170;
inline constexpr int kGlassW = 290, kGlassH = 189;
inline constexpr int kSheetW = 661, kSheetH = 91;

// Window frames (inactive at x 1, active at x 103), the close button's five looks at (2, 110),
// the scroll buttons and thumbs at x 211, the grip and the tracks at x 276..298.
void DrawWindowParts(QPainter& p);
// Toolbar strip at (308, 115), progress panel at (308, 1), progress bars at (340, 1) and (340, 22).
void DrawToolbarParts(QPainter& p);

// The magnifying glass: four 93 x 93 corners and its close and zoom buttons.
QImage DrawGlass();

// The toolbar button sheet: 22 pictures of 29 x 29 in three rows (normal, highlighted,
// disabled); the icons are read from `iconDir`.
QImage DrawButtonSheet(const std::string& iconDir);
// One row of the toolbar strip's colours (35 rows), the background of every button picture.
QImage ToolbarTile();

// The conjunction star: five 23 x 23 frames on a 24-pixel pitch, white where nothing is drawn.
QImage DrawStarStrip();
// The weight picture at the given size (29 x 37 and 25 x 33).
QImage DrawWeight(int w, int h);
// The drag cursors, 32 x 32 with the hot spot at (16, 16): a four-way arrow for moving pieces,
// a closed hand for panning the table.
QImage DrawMoveCursor();
QImage DrawPanCursor();

// The parts put together as the game shows them, for looking at.
QImage DrawPreview(const QImage& skin, const QImage& glass, const QImage& sheet,
                   const QImage& star);

} // namespace quorl::skin
