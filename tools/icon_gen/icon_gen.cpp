// quorl-icons SOURCE.svg OUTDIR [CONTEXT/NAME]: an icon for the XDG hicolor theme, by default the
// application icon apps/quorl. Writes OUTDIR/hicolor/<n>x<n>/CONTEXT/NAME.png for n = 16, 22,
// 24, 32, 48, 64, 128 and 256, rendered from the one SVG drawing, and
// OUTDIR/hicolor/scalable/CONTEXT/NAME.svg (the drawing itself).
#include "art_common/art_canvas.h"

#include <QFile>
#include <QSvgRenderer>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace quorl;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: quorl-icons SOURCE.svg OUTDIR [CONTEXT/NAME]\n");
        return 2;
    }
    // The slash in the name becomes a folder: the default gives hicolor/16x16/apps/quorl.png for n
    // = 16.
    const std::string icon = argc == 4 ? argv[3] : "apps/quorl";
    const auto app = art::StartOffscreenQt(argc, argv);
    const std::string source = argv[1], out = std::string(argv[2]) + "/hicolor/";
    QSvgRenderer renderer(QString::fromStdString(source));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a drawing we can render\n", source.c_str());
        return 1;
    }
    bool ok = true;
    for (const int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image = art::NewCanvas(n, n);
        QPainter p(&image);
        art::Smooth(p);
        // The drawing is stretched to the whole n x n square, so a source that is not square comes
        // out distorted.
        renderer.render(&p, QRectF(0, 0, n, n));
        // Painting has to be finished before the image is handed on to be written.
        p.end();
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        // The write stands left of the && so that it still runs after an earlier size has failed;
        // one failure keeps ok false to the end.
        ok = art::WritePng(image, out + size + "/" + icon + ".png") && ok;
    }
    const std::string svg = out + "scalable/" + icon + ".svg";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(svg).parent_path(), ec);
    // This call sets ec anew, so a folder that could not be made shows up here, as a failed copy.
    std::filesystem::copy_file(source, svg, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", svg.c_str(), ec.message().c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
