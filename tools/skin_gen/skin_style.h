// Colours and small drawing helpers shared by the skin's pictures, so the window frames, the
// scroll bars, the glass and the toolbar read as one family: slate greys with a blue accent.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace quorl::skin {

// Window frames: caption gradient (top, bottom), border body, outline.
struct TFrameColors {
    QColor captionTop, captionBottom, border, outline;
};
inline const TFrameColors kActiveFrame{QColor(0x5b, 0x9b, 0xe6), QColor(0x2e, 0x66, 0xb0),
                                       QColor(0x2e, 0x66, 0xb0), QColor(0x17, 0x3a, 0x66)};
// Dark enough behind the white caption text of an inactive window.
inline const TFrameColors kInactiveFrame{QColor(0x8a, 0x91, 0x9a), QColor(0x66, 0x6d, 0x75),
                                         QColor(0x66, 0x6d, 0x75), QColor(0x3e, 0x43, 0x49)};

inline const QColor kAccent(0x4f, 0x8f, 0xdc);
inline const QColor kAccentDark(0x2e, 0x66, 0xb0);
inline const QColor kTrack(0xd6, 0xd9, 0xdd);
inline const QColor kTrackEdge(0xb0, 0xb5, 0xbc);
inline const QColor kInk(0x3f, 0x46, 0x4f);
inline const QColor kCloseRed(0xe0, 0x46, 0x4e);
inline const QColor kCloseRedDark(0xb0, 0x2e, 0x38);

// Toolbar: a dark slate strip with light icons.
inline const QColor kBarTop(0x42, 0x4a, 0x57);
inline const QColor kBarBottom(0x25, 0x2a, 0x32);
inline const QColor kIcon(0xe4, 0xe8, 0xee);

// The three looks of a small button.
enum class TLook { Normal, Hot, Pressed };

// A rectangle with rounded top corners of radius rt and bottom corners of radius rb.
QPainterPath RoundedPath(const QRectF& r, double rt, double rb);

// A vertical linear gradient over [y0, y1].
QLinearGradient VGradient(double y0, double y1, QColor top, QColor bottom);
QLinearGradient HGradient(double x0, double x1, QColor left, QColor right);

// Fills a whole-pixel rectangle without anti-aliasing.
void FillPixels(QPainter& p, int x, int y, int w, int h, QColor c);

} // namespace quorl::skin
