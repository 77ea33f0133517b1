// quorl-skin OUTDIR ICONDIR [PREVIEW.png]: draws the game's skin into OUTDIR/skin/ (icons read from
// ICONDIR).
//
//   skin.png       390 x 170 RGBA  window frames, close button, scroll bars, grip, the toolbar
//   strip
//                                  and the progress panel (block positions: tests/art/)
//   glass.png      290 x 189 RGBA  the magnifying glass: four 93 x 93 corners, close and zoom
//   buttons toolbar.bmp    661 x 91  24-bit the 22 toolbar button pictures, rows normal /
//   highlighted / disabled star.bmp       120 x 23  24-bit the conjunction star, five frames on a
//   24-pixel pitch, white = none weight.png     29 x 37   RGBA  the weight picture that follows the
//   pointer weight_small.png 25 x 33 RGBA  the same, smaller dragaaa.png, dragbbb.png 32 x 32 RGBA
//   the drag cursors (move, pan), hot spot (16, 16)
#include "../art_common/art_canvas.h"
#include "skin_parts.h"

#include <cstdio>
#include <string>
#include <utility>

using namespace quorl;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: quorl-skin OUTDIR ICONDIR [PREVIEW.png]\n");
        return 2;
    }
    const auto app = art::StartOffscreenQt(argc, argv);
    const std::string dir = std::string(argv[1]) + "/skin/";
    const std::string icons = argv[2];

    QImage skin = art::NewCanvas(skin::kSkinW, skin::kSkinH);
    {
        QPainter p(&skin);
        skin::DrawWindowParts(p);
        skin::DrawToolbarParts(p);
    }
    const QImage glass = skin::DrawGlass(), sheet = skin::DrawButtonSheet(icons);
    const QImage star = skin::DrawStarStrip();
    bool ok = art::WritePng(skin, dir + "skin.png");
    ok = art::WritePng(glass, dir + "glass.png") && ok;
    ok = art::WriteBmp24(sheet, dir + "toolbar.bmp") && ok;
    ok = art::WriteBmp24(star, dir + "star.bmp") && ok;
    ok = art::WritePng(skin::DrawWeight(29, 37), dir + "weight.png") && ok;
    ok = art::WritePng(skin::DrawWeight(25, 33), dir + "weight_small.png") && ok;
    ok = art::WritePng(skin::DrawMoveCursor(), dir + "dragaaa.png") && ok;
    ok = art::WritePng(skin::DrawPanCursor(), dir + "dragbbb.png") && ok;
    const std::pair<int, const char*> tools[] = {
        {0, "tool_open.png"}, {2, "tool_download.png"}, {18, "tool_menu.png"}};
    for (const auto& [n, name] : tools)
        ok = art::WritePng(sheet.copy(n * 30 + 1, 1, 29, 29),
                           std::string(argv[1]) + "/pictures/" + name) &&
             ok;
    if (argc == 4) ok = art::WritePng(skin::DrawPreview(skin, glass, sheet, star), argv[3]) && ok;
    return ok ? 0 : 1;
}
