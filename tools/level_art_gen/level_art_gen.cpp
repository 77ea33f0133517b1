// quorl-level-art OUTDIR PROGRAMFOLDER PHOTO SMALLPHOTO: pictures made from real cuts of shipped
// photos (SMALLPHOTO, a calm one, for the small level-page pictures) by
// the game's own cutters (PROGRAMFOLDER holds the tab sheet and the figure library), into
// OUTDIR/pictures/:
//
//   shape_masks.bmp  1155 x 168, 24-bit  one piece of each shape style 0..6, white on black, in
//                    164 x 168 cells at x = s * 165 + 1 (a 128-pixel grid cell at (18, 20))
//   shape_bkg.bmp    164 x 168, 24-bit  the picture shown through those pieces
//   borders.bmp      101 x 50, 24-bit   without and with the frame, at x = 0 and 51, on white
//   mix.bmp          101 x 50, 24-bit   pieces at random and spread out in a grid, on white
//   rotation.bmp     50 x 50, 24-bit    turned pieces, on white
//   fit.bmp          50 x 50, 24-bit    a picture fitted to the screen, on white
//   save_icon.bmp    16 x 16, 24-bit    the mark of a saved game on its thumbnail
//   about.png        480 x 300 RGBA     the about window and splash: the title and a jigsaw
//                                       coming together (the labels go on its lower left)
#include "art_common/art_canvas.h"
#include "game/shape_styles.h"
#include "piece_sprites.h"
#include "raster/image_io.h"

#include <QFont>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace quorl;
using art::TPieceSprite;

namespace {

const QColor kOutline(0x30, 0x36, 0x3e, 190);

QImage LoadPhoto(const std::string& path) {
    const TResultOf<TMyBitmap> read = LoadPictureFile(path);
    if (!read) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), read.message.c_str());
        return {};
    }
    const TMyBitmap& b = *read;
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

art::TCutResult Cut(const QImage& picture, int shape, int border, int cols, int rows, int seed,
                    const std::string& folder) {
    art::TCutJob job;
    job.picture = &picture;
    job.shape = shape;
    job.border = border;
    job.minCols = cols;
    job.minRows = rows;
    job.seed = seed;
    job.programFolder = folder;
    art::TCutResult r = art::CutIntoSprites(job);
    if (!r.error.empty()) std::fprintf(stderr, "cutting shape %d: %s\n", shape, r.error.c_str());
    return r;
}

// The piece of a cut that best shows its style: a figure for style 3, else the middle piece.
const TPieceSprite* ShowPiece(const art::TCutResult& r, bool wantFigure) {
    const TPieceSprite* best = nullptr;
    double bestDist = 1e9;
    for (const TPieceSprite& s : r.pieces) {
        if (s.frame || s.col == 0 || s.row == 0 || s.col == r.cols - 1 || s.row == r.rows - 1)
            continue;
        if (wantFigure && !s.figure) continue;
        const double d = std::hypot(s.col - (r.cols - 1) / 2.0, s.row - (r.rows - 1) / 2.0);
        if (d < bestDist) bestDist = d, best = &s;
    }
    if (!best && wantFigure) return ShowPiece(r, false);
    return best;
}

// The shape masks: each piece's grid cell becomes 128 pixels at (18, 20) of its cell, the scale
// shrunk where a piece would not fit (irregular pieces can reach far past their cell).
QImage ShapeMasks(const QImage& photo, const std::string& folder) {
    QImage masks(1155, 168, QImage::Format_RGB32);
    masks.fill(Qt::black);
    for (int s = 0; s < SHAPE_STYLE_COUNT; ++s) {
        const art::TCutResult r = Cut(photo, s, 0, 4, 4, 11 + s, folder);
        const TPieceSprite* piece = ShowPiece(r, HasFigures(s));
        if (!piece) continue;
        double k = 128.0 / piece->cell.width();
        double ox = 18 - piece->cell.x() * k, oy = 20 - piece->cell.y() * k;
        const double bw = piece->box.width() * k, bh = piece->box.height() * k;
        const double bx = piece->box.x() * k + ox, by = piece->box.y() * k + oy;
        if (bx < 2 || by < 2 || bx + bw > 162 || by + bh > 166) { // fit the box, centred
            k = std::min(160.0 / piece->box.width(), 164.0 / piece->box.height());
            ox = (164 - piece->box.width() * k) / 2 - piece->box.x() * k;
            oy = (168 - piece->box.height() * k) / 2 - piece->box.y() * k;
        }
        // Three by three samples a pixel; a pixel is inside when most of them are.
        const int cellX = s * 165 + 1;
        for (int v = 0; v < 168; ++v) {
            auto* row = reinterpret_cast<QRgb*>(masks.scanLine(v));
            for (int u = 0; u < 164; ++u) {
                int inside = 0;
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx) {
                        const double px = (u + (sx + 0.5) / 3 - ox) / k - piece->box.x();
                        const double py = (v + (sy + 0.5) / 3 - oy) / k - piece->box.y();
                        const int ix = static_cast<int>(std::floor(px));
                        const int iy = static_cast<int>(std::floor(py));
                        if (ix >= 0 && iy >= 0 && ix < piece->image.width() &&
                            iy < piece->image.height() && qAlpha(piece->image.pixel(ix, iy)) > 0)
                            ++inside;
                    }
                if (inside >= 5) row[cellX + u] = qRgb(255, 255, 255);
            }
        }
    }
    return masks;
}

QImage Scaled(const QImage& image, double k) {
    return image.scaled(std::max(1, int(std::lround(image.width() * k))),
                        std::max(1, int(std::lround(image.height() * k))), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

// A square crop of the photo's middle, `side` pixels.
QImage SquareCrop(const QImage& photo, int side) {
    const int s = std::min(photo.width(), photo.height());
    const QImage sq = photo.copy((photo.width() - s) / 2, (photo.height() - s) / 2, s, s);
    return sq.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A cut drawn small: every piece outlined at its place (or moved by `place`).
template <class Place>
void DrawPieces(const art::TCutResult& r, double k, Place place) {
    for (const TPieceSprite& s : r.pieces) {
        const QImage small = art::Outlined(Scaled(s.image, k), kOutline);
        place(s, small);
    }
}

QImage Borders(const QImage& photo, const std::string& folder) {
    QImage out = art::NewCanvas(101, 50, Qt::white);
    QPainter p(&out);
    art::Smooth(p);
    const QImage crop = SquareCrop(photo, 264);
    for (int b = 0; b < 2; ++b) {
        const art::TCutResult r = Cut(crop, 4, b, 3, 3, 5, folder);
        const double k = 44.0 / 264;
        DrawPieces(r, k, [&](const TPieceSprite& s, const QImage& small) {
            p.drawImage(QPointF(b * 51 + 2 + s.box.x() * k - 1, 2 + s.box.y() * k - 1), small);
        });
    }
    return out;
}

QImage Mix(const QImage& photo, const std::string& folder) {
    QImage out = art::NewCanvas(101, 50, Qt::white);
    QPainter p(&out);
    art::Smooth(p);
    const QImage crop = SquareCrop(photo, 240);
    const art::TCutResult r = Cut(crop, 4, 0, 3, 3, 9, folder);
    const double k = 34.0 / 240;
    // At random: a fixed scatter that looks random, pieces overlapping a little.
    const double scatter[9][3] = {{4, 20, -14}, {22, 3, 9},    {29, 25, -4},
                                  {3, 2, 18},   {17, 15, 0},   {31, 11, 22},
                                  {12, 30, 12}, {25, 33, -20}, {35, 1, 6}};
    int n = 0;
    DrawPieces(r, k, [&](const TPieceSprite& s, const QImage& small) {
        const double* a = scatter[n++ % 9];
        p.save();
        p.translate(a[0] + small.width() / 2.0, a[1] + small.height() / 2.0);
        p.rotate(a[2]);
        p.drawImage(QPointF(-small.width() / 2.0, -small.height() / 2.0), small);
        p.restore();
        (void)s;
    });
    // Spread out: the pieces in their grid with gaps between them.
    DrawPieces(r, k, [&](const TPieceSprite& s, const QImage& small) {
        p.drawImage(QPointF(51 + 2 + s.box.x() * k + s.col * 3.5, 2 + s.box.y() * k + s.row * 3.5),
                    small);
    });
    return out;
}

void Arrow(QPainter& p, QPointF from, QPointF to, QColor c, double width) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.setBrush(c);
    p.drawPolygon(QPolygonF({to + d * 1.5, to - d * 3.5 + n * 3, to - d * 3.5 - n * 3}));
}

QImage Rotation(const QImage& photo, const std::string& folder) {
    QImage out = art::NewCanvas(50, 50, Qt::white);
    QPainter p(&out);
    art::Smooth(p);
    const QImage crop = SquareCrop(photo, 200);
    const art::TCutResult r = Cut(crop, 0, 0, 3, 3, 3, folder);
    const TPieceSprite* piece = ShowPiece(r, false);
    if (!piece) return out;
    const double k = 26.0 / std::max(piece->box.width(), piece->box.height());
    const QImage small = art::Outlined(Scaled(piece->image, k), kOutline);
    // The piece turned a quarter, with the arrow of the turn around it.
    p.save();
    p.translate(25, 26);
    p.rotate(90);
    p.drawImage(QPointF(-small.width() / 2.0, -small.height() / 2.0), small);
    p.restore();
    const QColor blue(0x2e, 0x66, 0xb0);
    p.setPen(QPen(blue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(4, 5, 42, 42);
    p.drawArc(ring, 100 * 16, 250 * 16);
    // Arrow head at the arc's end (angle 350 degrees, moving clockwise on screen).
    const double a = (100 + 250) * M_PI / 180;
    const QPointF tip(25 + 21 * std::cos(a), 26 - 21 * std::sin(a));
    const QPointF dir(std::sin(a), std::cos(a)); // direction of travel
    const QPointF nrm(std::cos(a), -std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({tip + dir * 5, tip - nrm * 4.5, tip + nrm * 4.5}));
    return out;
}

QImage Fit(const QImage& photo) {
    QImage out = art::NewCanvas(50, 50, Qt::white);
    QPainter p(&out);
    art::Smooth(p);
    // A screen with its stand; the picture fills it, the arrows say "make it fit".
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(0x2a, 0x2f, 0x36));
    p.drawRoundedRect(QRectF(3.5, 6.5, 43, 31), 2.5, 2.5);
    p.setBrush(QColor(0x8d, 0x94, 0x9d));
    p.drawRect(QRectF(21.5, 37.5, 7, 5));
    p.drawRoundedRect(QRectF(14.5, 42.5, 21, 3), 1.5, 1.5);
    const QRectF screen(6, 9, 38, 26);
    const QImage pic = photo.scaled(screen.size().toSize(), Qt::KeepAspectRatioByExpanding,
                                    Qt::SmoothTransformation);
    p.drawImage(screen, pic,
                QRectF((pic.width() - screen.width()) / 2, (pic.height() - screen.height()) / 2,
                       screen.width(), screen.height()));
    const QColor white(255, 255, 255, 235);
    Arrow(p, QPointF(18, 17), QPointF(10.5, 12.5), white, 1.6);
    Arrow(p, QPointF(32, 17), QPointF(39.5, 12.5), white, 1.6);
    Arrow(p, QPointF(18, 27), QPointF(10.5, 31.5), white, 1.6);
    Arrow(p, QPointF(32, 27), QPointF(39.5, 31.5), white, 1.6);
    return out;
}

QImage SaveIcon() {
    QImage out = art::NewCanvas(16, 16, QColor(0x23, 0x4f, 0x8c));
    QPainter p(&out);
    art::Smooth(p);
    // A floppy disk: blue body, metal shutter, white label.
    p.fillRect(QRect(0, 0, 16, 16), QColor(0x2e, 0x66, 0xb0));
    p.setPen(QPen(QColor(0x17, 0x3a, 0x66), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xdd, 0xe3));
    p.drawRect(QRectF(4, 1, 8, 5));
    p.setBrush(QColor(0x2e, 0x66, 0xb0));
    p.drawRect(QRectF(9, 2, 2, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 8, 10, 7));
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 1));
    p.drawLine(QPointF(4.5, 10.5), QPointF(11.5, 10.5));
    p.drawLine(QPointF(4.5, 12.5), QPointF(11.5, 12.5));
    return out;
}

// The about window and splash: a light sky, the title at the top left, and on the right a
// jigsaw of the photo coming together: most pieces in place, a few still lying about.
QImage About(const QImage& photo, const std::string& folder) {
    const int W = 480, H = 300;
    QImage out = art::NewCanvas(W, H);
    QPainter p(&out);
    art::Smooth(p);
    QLinearGradient sky(0, 0, W * 0.4, H);
    sky.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
    sky.setColorAt(1, QColor(0xc9, 0xdb, 0xf0));
    p.fillRect(QRect(0, 0, W, H), sky);
    // A soft band of light behind the title.
    QRadialGradient glow(QPointF(120, 40), 220);
    glow.setColorAt(0, QColor(255, 255, 255, 170));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(0, 0, W, H), glow);

    const QImage pic =
        photo.scaled(210, 150, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
            .copy(0, 0, 210, 150);
    const art::TCutResult r = Cut(pic, 0, 0, 5, 4, 21, folder);
    const QPointF origin(248, 112);
    // The board's shadow and the empty places, then the pieces.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x4c, 0x8c, 40));
    p.drawRoundedRect(QRectF(origin.x() - 6, origin.y() - 6, 222, 162).translated(3, 4), 6, 6);
    p.setBrush(QColor(0xf7, 0xf9, 0xfc));
    p.setPen(QPen(QColor(0x9d, 0xb2, 0xcc), 1));
    p.drawRoundedRect(QRectF(origin.x() - 6, origin.y() - 6, 222, 162), 6, 6);
    // Pieces still loose: (column, row) -> where they lie and how they are turned.
    struct Loose {
        int col, row;
        double x, y, turn;
    };
    const Loose loose[] = {{4, 0, 292, 16, 16}, {1, 3, 356, 36, -14}, {3, 2, 414, 10, -6}};
    const auto isLoose = [&](const TPieceSprite& s) -> const Loose* {
        for (const Loose& l : loose)
            if (l.col == s.col && l.row == s.row) return &l;
        return nullptr;
    };
    for (const TPieceSprite& s : r.pieces) {
        if (isLoose(s)) {
            // The empty place, drawn as the piece's faint outline.
            QImage ghost = s.image;
            QPainter gp(&ghost);
            gp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            gp.fillRect(ghost.rect(), QColor(0xb6, 0xc6, 0xda));
            gp.end();
            p.drawImage(origin + QPointF(s.box.x(), s.box.y()), ghost);
            continue;
        }
        p.drawImage(origin + QPointF(s.box.x() - 1, s.box.y() - 1),
                    art::Outlined(s.image, QColor(0, 0, 0, 60)));
    }
    for (const Loose& l : loose) {
        for (const TPieceSprite& s : r.pieces) {
            if (s.col != l.col || s.row != l.row) continue;
            const QImage piece = art::Outlined(s.image, QColor(0x20, 0x24, 0x2a, 150));
            QImage shadow = piece;
            QPainter sp(&shadow);
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shadow.rect(), QColor(0x10, 0x20, 0x40, 70));
            sp.end();
            p.save();
            p.translate(l.x + piece.width() / 2.0, l.y + piece.height() / 2.0);
            p.rotate(l.turn);
            p.drawImage(QPointF(-piece.width() / 2.0 + 4, -piece.height() / 2.0 + 6), shadow);
            p.drawImage(QPointF(-piece.width() / 2.0, -piece.height() / 2.0), piece);
            p.restore();
        }
    }
    // The title.
    QFont title("DejaVu Sans");
    title.setBold(true);
    title.setPixelSize(34);
    p.setFont(title);
    QFont sub = title;
    sub.setPixelSize(26);
    const auto text = [&](const QFont& f, QPointF at, const QString& s) {
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 220));
        p.drawText(at + QPointF(1.5, 1.5), s);
        p.setPen(QColor(0x1d, 0x4c, 0x8c));
        p.drawText(at, s);
    };
    text(title, QPointF(22, 56), "Quorl Jigsaw");
    text(sub, QPointF(24, 92), "Zubrina");
    p.setPen(QPen(QColor(0xf0, 0xa0, 0x20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 108), QPointF(150, 108));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: quorl-level-art OUTDIR PROGRAMFOLDER PHOTO SMALLPHOTO\n");
        return 2;
    }
    const auto app = art::StartOffscreenQt(argc, argv);
    const std::string dir = std::string(argv[1]) + "/pictures/", folder = argv[2];
    const QImage full = LoadPhoto(argv[3]), calmFull = LoadPhoto(argv[4]);
    if (full.isNull() || calmFull.isNull()) return 1;
    // Cutting a smaller copy keeps the build quick; the pieces are shown small anyway.
    const QImage photo = full.scaledToWidth(640, Qt::SmoothTransformation);
    const QImage calm = calmFull.scaledToWidth(640, Qt::SmoothTransformation);

    bool ok = art::WriteBmp24(ShapeMasks(photo, folder), dir + "shape_masks.bmp");
    const QImage bkg =
        photo.scaled(164, 168, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    ok = art::WriteBmp24(bkg.copy((bkg.width() - 164) / 2, (bkg.height() - 168) / 2, 164, 168),
                         dir + "shape_bkg.bmp") &&
         ok;
    ok = art::WriteBmp24(Borders(calm, folder), dir + "borders.bmp") && ok;
    ok = art::WriteBmp24(Mix(calm, folder), dir + "mix.bmp") && ok;
    ok = art::WriteBmp24(Rotation(calm, folder), dir + "rotation.bmp") && ok;
    ok = art::WriteBmp24(Fit(calm), dir + "fit.bmp") && ok;
    ok = art::WriteBmp24(SaveIcon(), dir + "save_icon.bmp") && ok;
    ok = art::WritePng(About(photo, folder), dir + "about.png") && ok;
    return ok ? 0 : 1;
}
