// Shared helpers of our artwork generators: pictures are painted with QPainter on the offscreen
// platform (anti-aliased shapes, gradients, SVG icons, text) and written through our own surfaces
// and writers, so what ships is exactly what the game's loaders read back.
#pragma once

#include "raster/my_bitmap.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <memory>
#include <string>

namespace quorl::art {

// A QGuiApplication on the offscreen platform (fonts and SVG need one); make it first in main
// and keep it until the end (argc must outlive it).
std::unique_ptr<QGuiApplication> StartOffscreenQt(int& argc, char** argv);

// A transparent canvas (premultiplied ARGB, what QPainter draws fastest and best into).
QImage NewCanvas(int w, int h, QColor fill = Qt::transparent);
// A painter with anti-aliasing on.
void Smooth(QPainter& p);

// Straight-alpha 32-bit surface, or a 24-bit one (alpha dropped) of the picture.
TMyBitmap ToSurface32(const QImage& image);
TMyBitmap ToSurface24(const QImage& image);

// Writers; each prints a reason and returns false on failure. The folder is created.
bool WritePng(const QImage& image, const std::string& path);
bool WriteBmp24(const QImage& image, const std::string& path);

// A monochrome SVG icon drawn in `color` at size x size pixels. The icons paint in their
// theme's text colour, which is swapped for ours before rendering.
QImage SvgIcon(const std::string& path, QColor color, int size);

// The picture with every pixel's alpha multiplied by `opacity` (0..1).
QImage Faded(const QImage& image, double opacity);

// Mixes two colours: t = 0 gives a, 1 gives b.
QColor Mix(QColor a, QColor b, double t);

} // namespace quorl::art
