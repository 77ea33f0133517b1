// The figure part of a painting attempt of shape style 3: figure cells are thinned out, each
// gets a random silhouette drawn around its site in its own colour, and the neighbouring
// cells' edges are extended up to the silhouette so that the figure becomes one piece and its
// neighbours close around it.
#pragma once

#include "cut/cut_picture.h"
#include "cut/tab_curves.h"
#include "figures/figures.h"
#include "irregular/irregular_cells.h"

#include <cstdint>

namespace quorl {

// Walks the line from s to e (Bresenham, both ends included) and returns in `found` the first
// point inside r (inclusive) with a pixel of colour c among its eight neighbours; neighbours
// outside the jigsaw rectangle do not count. With s = e, s itself must have the colour.
bool ScanToColour(const TMyBitmap& work, const JIG_P& p, TColor c, TPointI s, TPointI e,
                  const TPlainRect& r, TPointI& found);

// The size a figure of figW x figH is drawn at in a cell box: fitted into the box keeping its
// proportions when the box is smaller, then a fifth larger; z is the scale from the figure's
// own size.
struct TFigureFit {
    int32_t s = 0, t = 0;
    double z = 0;
};
TFigureFit FitFigure(int32_t boxW, int32_t boxH, int32_t figW, int32_t figH);

class TFigureSteps {
public:
    TFigureSteps(TCutJob& cx, TCellTable& cells, const TFigureLibrary& figures);

    // All steps in order; false when a crossing could not be repaired (the attempt is given
    // up). Without figures every figure cell becomes an ordinary piece.
    bool Run();

    // The steps, for tests.
    void Thin(int32_t limit);
    void Place();
    void Extend();
    void Shorten();
    bool RepairCrossings();
    void Prune();
    void Boxes();

private:
    [[nodiscard]] bool IsFigure(int32_t i) const {
        return i >= 0 && g_.aJigs[static_cast<size_t>(i)].IsFigure != 0;
    }
    [[nodiscard]] bool IsInner(int32_t i) const;
    [[nodiscard]] bool Undisturbed(int32_t i) const;
    bool PlaceOne(int32_t i);
    [[nodiscard]] bool Collides(int32_t i) const;
    void ExtendEdge(int32_t cell, int32_t slot, int32_t figure);
    EDGE_REC& Twin(const EDGE_REC& e);
    void CopyToTwin(const EDGE_REC& e);
    [[nodiscard]] TPointI Site(int32_t i) const;

    TCutJob& cx_;
    TCutPieces g_;
    TCellTable& cells_;
    const TFigureLibrary& figures_;
};

} // namespace quorl
