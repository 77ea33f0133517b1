/*
 * Starts Qt without a display, hands out canvases to paint on, and turns the finished images into
 * the program's own surfaces for saving. Canvases hold premultiplied alpha and surfaces straight
 * alpha, so both writers go through one shared conversion, which also chooses 24 or 32 bits. They
 * create the target folder first and return false on failure.
 */
#include "art_canvas.h"

#include "raster/image_io.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace quorl::art {

std::unique_ptr<QGuiApplication> StartOffscreenQt(int& argc, char** argv) {
    // Must be set before the application is constructed, as Qt picks its platform plugin there; a
    // value already in the environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

QImage NewCanvas(int w, int h, QColor fill) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

namespace {

TMyBitmap ToSurface(const QImage& image, bool alpha) {
    // Undoes the premultiplication: half-transparent red 0x80800000 becomes 0x80FF0000. So when
    // alpha is dropped, the colour keeps its full strength instead of darkening.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    TMyBitmap s;
    if (!(alpha ? s.Create32(straight.width(), straight.height())
                : s.Create24(straight.width(), straight.height())))
        return s;
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(straight.constScanLine(y));
        uint8_t* out = s.RowPtr(y);
        for (int x = 0; x < straight.width(); ++x, out += s.bytesPerPixel()) {
            const uint32_t v = in[x];
            // Bytes go out as blue, green, red, alpha: 0x80FF0000 gives 00 00 FF 80.
            out[0] = static_cast<uint8_t>(v);
            out[1] = static_cast<uint8_t>(v >> 8);
            out[2] = static_cast<uint8_t>(v >> 16);
            if (alpha) out[3] = static_cast<uint8_t>(v >> 24);
        }
    }
    return s;
}

bool MakeFolderFor(const std::string& path) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so ec stays clear and the result is true; a folder that
    // already exists is no error either.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) std::fprintf(stderr, "%s: %s\n", parent.c_str(), ec.message().c_str());
    return !ec;
}

} // namespace

TMyBitmap ToSurface32(const QImage& image) {
    return ToSurface(image, true);
}
TMyBitmap ToSurface24(const QImage& image) {
    return ToSurface(image, false);
}

bool WritePng(const QImage& image, const std::string& path) {
    TResult saved;
    if (MakeFolderFor(path) && (saved = SavePng(ToSurface32(image), path))) return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), saved.message.c_str());
    return false;
}

bool WriteBmp24(const QImage& image, const std::string& path) {
    TResult saved;
    if (MakeFolderFor(path) && (saved = SaveBmp24(ToSurface24(image), path))) return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), saved.message.c_str());
    return false;
}

QImage SvgIcon(const std::string& path, QColor color, int size) {
    QFile file(QString::fromStdString(path));
    QImage image = NewCanvas(size, size);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read the icon\n", path.c_str());
        return image;
    }
    QByteArray svg = file.readAll();
    // HexRgb yields #rrggbb, so the alpha of `color` is ignored. Parts of the icon not painted in
    // exactly this colour text keep their own colours.
    svg.replace("#232629", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPainter p(&image);
    Smooth(p);
    renderer.render(&p, QRectF(0, 0, size, size));
    return image;
}

QImage Faded(const QImage& image, double opacity) {
    QImage out = NewCanvas(image.width(), image.height());
    QPainter p(&out);
    p.setOpacity(opacity);
    p.drawImage(0, 0, image);
    return out;
}

QColor Mix(QColor a, QColor b, double t) {
    // Alpha is mixed like the other channels. t is not clamped, so callers keep it in 0..1: reds
    // 1.0 and 0.2 at t = 0.25 give 0.8.
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

} // namespace quorl::art
