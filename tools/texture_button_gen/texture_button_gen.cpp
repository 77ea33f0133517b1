// quorl-texture-buttons OUTDIR TEXTURE.jpg...: for each table texture "<name>-1600.jpg" writes its
// picker button OUTDIR/bkg-pics/<name>-but.jpg: 63 x 50, the texture at a size where its grain
// still shows, with a light top-left and a dark bottom-right edge so it reads as a button.
#include "art_common/art_canvas.h"
#include "raster/image_io.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace quorl;

namespace {

QImage ToImage(const TMyBitmap& b) {
    QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
    for (int y = 0; y < b.Height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < b.Width(); ++x) {
            const TColor c = b.GetPixel(x, y);
            out[x] = qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
        }
    }
    return image;
}

QImage Button(const QImage& texture) {
    // An eighth of the texture's size keeps planks and grain recognisable at 63 x 50.
    const QImage small =
        texture.scaled(200, 150, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage out = small.copy((small.width() - 63) / 2, (small.height() - 50) / 2, 63, 50)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.fillRect(QRect(0, 0, 63, 1), QColor(255, 255, 255, 110));
    p.fillRect(QRect(0, 1, 1, 49), QColor(255, 255, 255, 110));
    p.fillRect(QRect(0, 49, 63, 1), QColor(0, 0, 0, 90));
    p.fillRect(QRect(62, 0, 1, 49), QColor(0, 0, 0, 90));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quorl-texture-buttons OUTDIR TEXTURE-1600.jpg...\n");
        return 2;
    }
    const auto app = art::StartOffscreenQt(argc, argv);
    const std::string dir = std::string(argv[1]) + "/bkg-pics/";
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        std::string name = std::filesystem::path(path).filename().string();
        const auto cut = name.rfind("-1600.jpg");
        if (cut == std::string::npos) {
            std::fprintf(stderr, "%s: not a <name>-1600.jpg texture\n", path.c_str());
            ok = false;
            continue;
        }
        name.resize(cut);
        const TResultOf<TMyBitmap> texture = LoadPictureFile(path);
        if (!texture) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), texture.message.c_str());
            ok = false;
            continue;
        }
        std::string error;
        const TMyBitmap button = art::ToSurface24(Button(ToImage(*texture)));
        const auto bytes = EncodeJpeg(button, 92);
        if (bytes.empty() || !Succeeded(WriteFileAtomic(dir + name + "-but.jpg", bytes), error)) {
            std::fprintf(stderr, "%s-but.jpg: %s\n", name.c_str(), error.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
