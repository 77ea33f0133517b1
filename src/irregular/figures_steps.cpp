/*
 * Turns flagged cells of an irregular cut into figure pieces and refits the edges of the ordinary
 * cells around them. Run drives the steps in a fixed order: thinning settles which cells stay
 * flagged, placing paints their silhouettes into the work picture, and extending then finds those
 * silhouettes by colour, so it cannot come earlier. Shortening, crossing repair and pruning tidy
 * the resulting edges, and the boxes are taken last, from the edges still live. The steps share
 * the IsFigure flags, the cell table and the work picture. An edge between two cells is stored in
 * both and linked by Twin, so changes to its geometry are copied across.
 */
#include "irregular/figures_steps.h"

#include "cut/levels.h"
#include "metafile/emf_render.h"
#include "raster/compositing.h"
#include "raster/line_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace quorl {

namespace {

constexpr double kPi = std::numbers::pi;

// The game's line walk between two points; fn returns true to stop it.
template <class Fn>
bool WalkLine(TPointI a, TPointI b, Fn&& fn) {
    return WalkLineUntil(a.x, a.y, b.x, b.y, fn);
}

bool WhiteAt(const TMyBitmap& s, int32_t x, int32_t y) {
    return s.GetPixel(x, y) == CUT_WHITE;
}

// Positive when b lies clockwise of a as seen from o on a screen with y downwards: o (0,0), a
// (1,0), b (0,1) gives 1. ExtendEdge relies on this sign to pick its turning direction.
int64_t Cross(TPointI o, TPointI a, TPointI b) {
    return static_cast<int64_t>(a.x - o.x) * (b.y - o.y) -
           static_cast<int64_t>(a.y - o.y) * (b.x - o.x);
}
int32_t Sign(int64_t v) {
    return (v > 0) - (v < 0);
}
int64_t Dist2(TPointI a, TPointI b) {
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Distance from p to the segment a-b.
double SegmentDistance(TPointI a, TPointI b, TPointI p) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The parameter is clamped so that a point beyond an end is measured to that end. For a (0,0),
    // b (10,0), p (13,4) it is 1.3, becomes 1, and the distance is 5. A segment of no length uses
    // t = 0, which avoids dividing by zero.
    double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

} // namespace

bool ScanToColour(const TMyBitmap& work, const JIG_P& p, TColor c, TPointI s, TPointI e,
                  const TPlainRect& r, TPointI& found) {
    // A walk of a single point tests that pixel itself and ignores r, whereas the longer walk
    // below tests the neighbours and never the pixel it stands on.
    if (s == e) {
        if (work.GetPixel(s.x, s.y) != c) return false;
        found = s;
        return true;
    }
    bool entered = false;
    auto in = [&](int32_t x, int32_t y) {
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    };
    bool hit = false;
    WalkLine(s, e, [&](int32_t x, int32_t y) {
        // Before the line has entered r this returns false and the walk goes on; after it has left
        // r this returns true and ends the walk without a hit.
        if (!in(x, y)) return entered; // a line leaves a rectangle only once
        entered = true;
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const int32_t nx = x + dx, ny = y + dy;
                if (nx < p.JigsL || nx > p.JigsR || ny < p.JigsT || ny > p.JigsB) continue;
                if (work.GetPixel(nx, ny) == c) {
                    // The point returned is the one on the line beside the colour, not the
                    // coloured pixel, so an edge ending here touches the figure without running
                    // into it.
                    found = {x, y};
                    hit = true;
                    return true;
                }
            }
        }
        return false;
    });
    return hit;
}

TFigureFit FitFigure(int32_t boxW, int32_t boxH, int32_t figW, int32_t figH) {
    TFigureFit f{figW, figH, 0};
    if (boxW < figW || boxH < figH) {
        // Fits by height first and falls back to the width if that is still too wide. A 200 x 100
        // figure in a 60 x 50 box gives 100 x 50, then 60 x 30, then 72 x 36 after the
        // enlargement, and z = 72 / 200 = 0.36. A figure that already fits is not stretched to the
        // box, just enlarged by the fifth.
        f.s = boxH * figW / figH;
        f.t = boxH;
        if (boxW < f.s) {
            f.s = boxW;
            f.t = boxW * figH / figW;
        }
    }
    f.s = RoundHalfEven(1.2 * f.s);
    f.t = RoundHalfEven(1.2 * f.t);
    // The scale is taken from the longer side, where rounding to whole pixels distorts the ratio
    // least.
    f.z = f.t < f.s ? static_cast<double>(f.s) / figW : static_cast<double>(f.t) / figH;
    return f;
}

TFigureSteps::TFigureSteps(TCutJob& cx, TCellTable& cells, const TFigureLibrary& figures)
    : cx_(cx), g_(cx.pieces), cells_(cells), figures_(figures) {}

// False for the outermost ring of the TilePX x TilePY grid. With TilePX = 6, cell 13 is column 1,
// row 2, and is inner if there are at least four rows.
bool TFigureSteps::IsInner(int32_t i) const {
    const JIG_P& p = g_.Cur;
    const int32_t col = i % p.TilePX, row = i / p.TilePX;
    return col > 0 && col < p.TilePX - 1 && row > 0 && row < p.TilePY - 1;
}

TPointI TFigureSteps::Site(int32_t i) const {
    const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
    return {j.SiteX, j.SiteY};
}

// The edge must have a twin: Cell and Slot are used as indices without a check, so callers test
// Twin.IsSet() first.
EDGE_REC& TFigureSteps::Twin(const EDGE_REC& e) {
    return cells_[static_cast<size_t>(e.Twin.Cell)].Edges[static_cast<size_t>(e.Twin.Slot)];
}

// The twin takes the edge's geometry and figure references; its own neighbour stays.
void TFigureSteps::CopyToTwin(const EDGE_REC& e) {
    if (!e.Twin.IsSet()) return;
    EDGE_REC& t = Twin(e);
    // The ends are copied in the same order, not reversed, so both copies run the same way and
    // FigA stays with the first end and FigB with the second.
    t.X1 = e.X1, t.Y1 = e.Y1, t.X2 = e.X2, t.Y2 = e.Y2;
    t.LineX1 = e.LineX1, t.LineY1 = e.LineY1, t.LineX2 = e.LineX2, t.LineY2 = e.LineY2;
    t.FigA = e.FigA, t.FigB = e.FigB;
    t.Moved = e.Moved;
    t.Live = e.Live;
}

bool TFigureSteps::Run() {
    const int32_t n = g_.Cur.TileNum;
    // With an empty library there is nothing for PlaceOne to draw a random index from, so the
    // flags are cleared and the edges stay as they came in.
    if (figures_.Count() == 0) {
        for (int32_t i = 0; i < n; ++i)
            g_.aJigs[static_cast<size_t>(i)].IsFigure = 0;
        return true;
    }
    // The first pass removes figures with two or more figure neighbours and the second those with
    // even one. Going in two stages breaks up clusters before single pairs are judged, so fewer
    // figures are lost than if every touching one went at once.
    Thin(1);
    Thin(0);
    Place();
    Extend();
    Shorten();
    if (!RepairCrossings()) return false;
    Prune();
    Boxes();
    return true;
}

// No border edge and no figure among the neighbours.
bool TFigureSteps::Undisturbed(int32_t i) const {
    const CELL_REC& c = cells_[static_cast<size_t>(i)];
    for (int32_t k = 0; k < c.EdgeCount; ++k) {
        const int32_t nb = c.Edges[static_cast<size_t>(k)].Nb;
        if (nb == -1 || IsFigure(nb)) return false;
    }
    return true;
}

// Clears the flag of an inner figure that has more than `limit` figure neighbours or a border
// edge, and tries to move it to a nearby cell. Flags change during the pass, so later cells are
// judged by what earlier ones left behind.
void TFigureSteps::Thin(int32_t limit) {
    const JIG_P& p = g_.Cur;
    for (int32_t i = 0; i < p.TileNum; ++i) {
        if (!IsInner(i) || !IsFigure(i)) continue;
        const CELL_REC& c = cells_[static_cast<size_t>(i)];
        int32_t figures = 0;
        bool border = false;
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            const int32_t nb = c.Edges[static_cast<size_t>(k)].Nb;
            if (nb == -1)
                border = true;
            else if (IsFigure(nb))
                ++figures;
        }
        if (figures <= limit && !border) continue;
        // Cleared before the search, so that a cell next to this one can count as undisturbed and
        // take over the figure.
        g_.aJigs[static_cast<size_t>(i)].IsFigure = 0;
        const int32_t col = i % p.TilePX, row = i / p.TilePX;
        bool replaced = false;
        // Searches the five by five block around the cell row by row from the top left and takes
        // the first fit. If none fits, the figure is simply dropped.
        for (int32_t dr = -2; dr <= 2 && !replaced; ++dr) {
            for (int32_t dc = -2; dc <= 2 && !replaced; ++dc) {
                const int32_t r = row + dr, q = col + dc;
                if (r < 1 || r > p.TilePY - 2 || q < 1 || q > p.TilePX - 2) continue;
                const int32_t j = r * p.TilePX + q;
                if (j == i || IsFigure(j) || !Undisturbed(j)) continue;
                g_.aJigs[static_cast<size_t>(j)].IsFigure = 1;
                replaced = true;
            }
        }
    }
}

void TFigureSteps::Place() {
    for (int32_t i = 0; i < g_.Cur.TileNum; ++i) {
        if (!IsInner(i) || !IsFigure(i)) continue;
        // A cell whose figure could not be drawn goes on as an ordinary piece. PlaceOne may
        // already have overwritten its box, which Boxes later sets again from the cell's live
        // edges.
        if (!PlaceOne(i)) g_.aJigs[static_cast<size_t>(i)].IsFigure = 0;
    }
}

// Draws one random figure for cell i, turned and perhaps mirrored, and returns false with the work
// picture as it was if that fails. There is no second try with another figure.
bool TFigureSteps::PlaceOne(int32_t i) {
    const JIG_P& p = g_.Cur;
    JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
    const TFigure& f = figures_.figures[static_cast<size_t>(g_.Rng.Random(figures_.Count()))];
    // The scale must be taken here, while the item still holds the cell's own box; further down
    // the box is replaced by the figure's.
    const double z = FitFigure(j.BoxW, j.BoxH, f.rec.FigW, f.rec.FigH).z;
    // Random(n) yields 0 to n - 1, as its use as an index above requires, so the angle runs from
    // -30 to 29 degrees. The flips draw a number just for figures that allow them, so changing
    // these conditions or their order shifts all later random choices.
    const int32_t angle = g_.Rng.Random(60) - 30;
    const bool flipH = f.rec.FlipH == 1 && g_.Rng.Random(2) != 0;
    const bool flipV = f.rec.FlipV == 1 && g_.Rng.Random(2) != 0;

    // Mirroring, turning and recolouring change the bytes in place, so they work on a copy and the
    // library's drawing stays fit for the next cell.
    std::vector<uint8_t> copy = f.drawing;
    Mirror(copy, flipH, flipV);
    Turn(copy, angle);
    TEmfHeader h;
    if (!ReadEmfHeader(copy, h)) return false;
    // The bounds are read after the turn, so the box fits the turned drawing, while z still comes
    // from the unturned size. They are inclusive, hence the + 1.
    const double ds = (h.bounds.right - h.bounds.left + 1.0) * z,
                 dt = (h.bounds.bottom - h.bounds.top + 1.0) * z;
    // A drawing far larger than its entry's size would make a box no picture has.
    if (!(ds < 65536 && dt < 65536)) return false;
    const int32_t s = RoundHalfEven(ds), t = RoundHalfEven(dt);
    j.BoxX = j.SiteX - s / 2;
    j.BoxY = j.SiteY - t / 2;
    j.BoxW = s;
    j.BoxH = t;
    const TColor k = CutColor(j.MaskId);
    Recolor(copy, k);

    // Only the part inside the jigsaw rectangle is drawn: the frame and the margin are not
    // the figure's.
    TEmfMask mask;
    // The window is in the box's own coordinates: with JigsL = 10 and BoxX = 25 its left side is
    // -15.
    const TPlainRect window{p.JigsL - j.BoxX, p.JigsT - j.BoxY, p.JigsR - j.BoxX, p.JigsB - j.BoxY};
    if (!PlayEmf(copy, s, t, window, mask)) return false;
    MakeSolid(mask);
    // A figure that covers nothing, or would cover part of a figure placed before it (and so
    // cut that one in two), is not drawn at all.
    bool any = false;
    for (int32_t y = 0; y < mask.h; ++y) {
        for (int32_t x = 0; x < mask.w; ++x) {
            if (!mask.cover[static_cast<size_t>(y) * mask.w + x]) continue;
            // All covered pixels are tested before a single one is painted, so a refusal here
            // needs no undoing.
            if (!WhiteAt(cx_.work, j.BoxX + mask.x0 + x, j.BoxY + mask.y0 + y)) return false;
            any = true;
        }
    }
    if (!any) return false;
    PaintEmfMask(cx_.work, j.BoxX, j.BoxY, mask, k);
    // Collides looks for the figure's colour in the picture, so the figure has to be painted
    // first. Painting it white again restores the picture exactly, because every covered pixel was
    // found white above.
    if (!Collides(i)) return true;
    PaintEmfMask(cx_.work, j.BoxX, j.BoxY, mask, CUT_WHITE);
    return false;
}

// Tells whether the figure just painted for cell i buries the seed of an ordinary cell up to two
// rows or columns away, or lies across an edge of a neighbour that does not touch the figure's own
// edge.
bool TFigureSteps::Collides(int32_t i) const {
    const JIG_P& p = g_.Cur;
    const JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
    const TColor k = CutColor(j.MaskId);
    // A seed of an ordinary cell nearby under the figure.
    const int32_t col = i % p.TilePX, row = i / p.TilePX;
    for (int32_t r = std::max(row - 2, 0); r <= std::min(row + 2, p.TilePY - 1); ++r) {
        for (int32_t q = std::max(col - 2, 0); q <= std::min(col + 2, p.TilePX - 1); ++q) {
            const int32_t n = r * p.TilePX + q;
            if (IsFigure(n)) continue;
            const JIG_ITEM& o = g_.aJigs[static_cast<size_t>(n)];
            if (cx_.work.GetPixel(o.SiteX, o.SiteY) == k) return true;
        }
    }
    // A neighbour's edge away from the figure's own edge crossing the figure.
    const CELL_REC& c = cells_[static_cast<size_t>(i)];
    for (int32_t a = 0; a < c.EdgeCount; ++a) {
        const EDGE_REC& e = c.Edges[static_cast<size_t>(a)];
        if (e.Nb < 0) continue;
        const CELL_REC& n = cells_[static_cast<size_t>(e.Nb)];
        for (int32_t b = 0; b < n.EdgeCount; ++b) {
            const EDGE_REC& o = n.Edges[static_cast<size_t>(b)];
            // This is the common edge itself, seen from the neighbour; the figure is expected to
            // reach over it.
            if (e.Twin == TEdgeRef{e.Nb, b}) continue;
            auto shared = [&](double x, double y) {
                return (x == e.X1 && y == e.Y1) || (x == e.X2 && y == e.Y2);
            };
            // Edges that meet the common edge at one of its ends may run under the figure, since
            // Extend and Shorten fit those to the silhouette afterwards.
            if (shared(o.X1, o.Y1) || shared(o.X2, o.Y2)) continue;
            const bool hit = WalkLine(EdgeStart(o), EdgeEnd(o), [&](int32_t x, int32_t y) {
                return x >= 0 && y >= 0 && x < cx_.work.Width() && y < cx_.work.Height() &&
                       cx_.work.PixelPtr(x, y)[0] == j.MaskId;
            });
            if (hit) return true;
        }
    }
    return false;
}

// Looks at each edge between an ordinary cell and a figure and, for both its ends, takes the first
// other edge of the cell that starts or stops there and separates two ordinary cells. That edge is
// the one to be run up to the silhouette.
void TFigureSteps::Extend() {
    for (CELL_REC& c : cells_) {
        if (IsFigure(c.Cell)) continue;
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            const EDGE_REC& edge = c.Edges[static_cast<size_t>(k)];
            if (edge.Nb < 0 || !IsFigure(edge.Nb)) continue;
            const int32_t figure = edge.Nb;
            const TPointI ends[2] = {EdgeStart(edge), EdgeEnd(edge)};
            for (const TPointI end : ends) {
                for (int32_t m = 0; m < c.EdgeCount; ++m) {
                    const EDGE_REC& g = c.Edges[static_cast<size_t>(m)];
                    if (m == k || g.Nb < 0 || IsFigure(g.Nb)) continue;
                    auto near = [&](TPointI q) {
                        // Ends count as the same corner when they differ by at most one pixel in x
                        // and in y, which absorbs rounding.
                        return std::abs(q.x - end.x) < 2 && std::abs(q.y - end.y) < 2;
                    };
                    if (!near(EdgeStart(g)) && !near(EdgeEnd(g))) continue;
                    ExtendEdge(c.Cell, m, figure);
                    break;
                }
            }
        }
    }
}

// Runs one edge from its far end to the silhouette: first along its chord, then turned towards the
// figure in growing steps, and finally along a shorter way close to the direction found. Both
// cells' seeds must stay on their own sides throughout the turning.
void TFigureSteps::ExtendEdge(int32_t cell, int32_t slot, int32_t figure) {
    const JIG_P& p = g_.Cur;
    EDGE_REC& g = cells_[static_cast<size_t>(cell)].Edges[static_cast<size_t>(slot)];
    const JIG_ITEM& fig = g_.aJigs[static_cast<size_t>(figure)];
    const TColor k = CutColor(fig.MaskId);
    // The figure's box grown by one pixel on each side, because the point sought lies beside the
    // silhouette. The right and bottom sides are inclusive, so BoxX + BoxW is already one past the
    // figure.
    const TPlainRect r{fig.BoxX - 1, fig.BoxY - 1, fig.BoxX + fig.BoxW, fig.BoxY + fig.BoxH};
    const TPointI site = Site(figure), own = Site(cell), nb = Site(g.Nb);

    // Which end of g faces the figure: compare, along the chord, the chord's point nearest to
    // the figure's site with g's midpoint.
    const double dx = g.LineX2 - g.LineX1, dy = g.LineY2 - g.LineY1, len2 = dx * dx + dy * dy;
    const double t =
        len2 == 0
            ? 0
            : std::clamp(((site.x - g.LineX1) * dx + (site.y - g.LineY1) * dy) / len2, 0.0, 1.0);
    const double qx = g.LineX1 + t * dx, qy = g.LineY1 + t * dy;
    const double mx = (g.X1 + g.X2) / 2, my = (g.Y1 + g.Y2) / 2;
    // Compares along the chord's longer axis. For a chord from (0,0) to (100,0), a midpoint at x =
    // 40 and a site at x = 10, the nearest point is x = 10, so the first end faces the figure and
    // the second stays put.
    const bool towardsFirst = std::abs(dy) > std::abs(dx) ? (dy >= 0 ? qy <= my : qy >= my)
                                                          : (dx >= 0 ? qx <= mx : qx >= mx);
    const TPointI from = towardsFirst ? EdgeEnd(g) : EdgeStart(g);
    const TPointI chordEnd = towardsFirst
                                 ? TPointI{RoundHalfEven(g.LineX1), RoundHalfEven(g.LineY1)}
                                 : TPointI{RoundHalfEven(g.LineX2), RoundHalfEven(g.LineY2)};

    // Turns the vector from `from` to `to` by `degrees` (clockwise on screen for positive
    // angles) and keeps its end in the jigsaw rectangle.
    auto turned = [&](TPointI to, double degrees) {
        const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
        const double vx = to.x - from.x, vy = to.y - from.y;
        const double ex = std::clamp(from.x + vx * c - vy * s, double(p.JigsL), double(p.JigsR));
        const double ey = std::clamp(from.y + vx * s + vy * c, double(p.JigsT), double(p.JigsB));
        return TPointI{RoundHalfEven(ex), RoundHalfEven(ey)};
    };
    // Both sites stay on the sides of the line from `from` that they had towards the chord.
    auto keepsSides = [&](TPointI q) {
        return Sign(Cross(from, q, own)) == Sign(Cross(from, chordEnd, own)) &&
               Sign(Cross(from, q, nb)) == Sign(Cross(from, chordEnd, nb));
    };

    TPointI j;
    bool found = ScanToColour(cx_.work, p, k, from, chordEnd, r, j);
    bool changed = false;
    if (!found) {
        // The sign of the cross product matches the turning direction of `turned`, so positive
        // means clockwise. The tries go from 10 to 90 degrees and the smallest turn that works
        // wins.
        const int32_t towards = Cross(from, chordEnd, site) >= 0 ? 1 : -1;
        for (int32_t step = 1; step <= 9 && !found; ++step) {
            TPointI q;
            if (ScanToColour(cx_.work, p, k, from, turned(chordEnd, towards * step * 10.0), r, q) &&
                keepsSides(q)) {
                j = q;
                found = changed = true;
            }
        }
    }
    // An extension that meets the figure nowhere leaves the edge as it was: running it on to
    // the rectangle's side would cut through the pieces beyond.
    if (!found) return;

    // Refinement: a shorter way to the figure within 20 degrees either side.
    const TPointI base = j;
    // The angles are counted from `base`, not from the best point so far, so the result cannot
    // drift beyond 20 degrees. A candidate must be strictly nearer than the best one yet.
    for (int32_t a = 20; a >= -20; a -= 2) {
        TPointI q;
        if (!ScanToColour(cx_.work, p, k, from, turned(base, -a), r, q)) continue;
        if (!keepsSides(q) || Dist2(q, from) >= Dist2(j, from)) continue;
        // Keeps the new edge more than 4 pixels from both seeds, so that neither is cut off or
        // touched by the line.
        if (SegmentDistance(from, q, own) <= 4 || SegmentDistance(from, q, nb) <= 4) continue;
        j = q;
        if (a != 0) changed = true;
    }

    // The far end keeps the figure it may have been extended to from the other side.
    const int16_t fromFigure = towardsFirst ? g.FigB : g.FigA;
    // A turned edge no longer lies on its old chord, so the chord is computed again; an edge that
    // kept its direction keeps its chord.
    if (changed) EdgeChord(p, from.x, from.y, j.x, j.y, g.LineX1, g.LineY1, g.LineX2, g.LineY2);
    // An unturned edge keeps its order, with the figure at the first end if it was there. A turned
    // one is stored from the far end to the figure, the same order in which its new chord was just
    // computed.
    if (towardsFirst && !changed) {
        g.X1 = j.x, g.Y1 = j.y, g.X2 = from.x, g.Y2 = from.y;
        g.FigA = static_cast<int16_t>(figure);
        g.FigB = fromFigure;
    } else {
        g.X1 = from.x, g.Y1 = from.y, g.X2 = j.x, g.Y2 = j.y;
        g.FigA = fromFigure;
        g.FigB = static_cast<int16_t>(figure);
    }
    g.Moved = 1;
    CopyToTwin(g);
}

// Pulls the ends of live edges between ordinary cells out of painted pixels. The ends are written
// back as whole pixels, even where they did not move.
void TFigureSteps::Shorten() {
    const TMyBitmap& w = cx_.work;
    for (CELL_REC& c : cells_) {
        if (IsFigure(c.Cell)) continue;
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            if (!e.Live || e.Nb < 0 || IsFigure(e.Nb)) continue;
            TPointI a = EdgeStart(e), b = EdgeEnd(e);
            // Each end moves to the first white pixel on the way to the other end.
            auto firstWhite = [&](TPointI from, TPointI to, TPointI& at) {
                if (WhiteAt(w, from.x, from.y)) {
                    at = from;
                    return true;
                }
                return WalkLine(from, to, [&](int32_t x, int32_t y) {
                    if (!WhiteAt(w, x, y)) return false;
                    at = {x, y};
                    return true;
                });
            };
            // The second search heads for the already moved first end. Points are passed in by
            // value, so a and b can serve as both input and result. An edge without a white pixel
            // lies wholly under paint and is dropped in both cells.
            if (!firstWhite(a, b, a) || !firstWhite(b, a, b)) {
                e.Live = 0;
                if (e.Twin.IsSet()) Twin(e).Live = 0;
                continue;
            }
            e.X1 = a.x, e.Y1 = a.y, e.X2 = b.x, e.Y2 = b.y;
            CopyToTwin(e);
        }
    }
}

// Finds pairs of moved edges of one cell that cross, cuts both back to the crossing, and adds a
// new edge from there to the figure between the two neighbours. After a false return the table may
// be half changed, so the caller must not go on with it.
bool TFigureSteps::RepairCrossings() {
    const JIG_P& p = g_.Cur;
    auto candidate = [&](const EDGE_REC& e) {
        return e.Live && e.Moved && e.Nb >= 0 && !IsFigure(e.Nb);
    };
    for (CELL_REC& c : cells_) {
        if (IsFigure(c.Cell)) continue;
        const TPointI site = Site(c.Cell);
        for (int32_t a = 0; a < c.EdgeCount; ++a) {
            for (int32_t b = a + 1; b < c.EdgeCount; ++b) {
                EDGE_REC& e = c.Edges[static_cast<size_t>(a)];
                EDGE_REC& f = c.Edges[static_cast<size_t>(b)];
                // The neighbours must differ, because the new edge is to separate them from each
                // other.
                if (!candidate(e) || !candidate(f) || e.Nb == f.Nb) continue;
                if (std::abs(f.X2 - f.X1) <= 2 && std::abs(f.Y2 - f.Y1) <= 2) continue;
                // A strict crossing: inside both segments, clear of their ends.
                const double rx = e.X2 - e.X1, ry = e.Y2 - e.Y1, sx = f.X2 - f.X1, sy = f.Y2 - f.Y1;
                const double den = rx * sy - ry * sx;
                if (den == 0) continue;
                const double qx = f.X1 - e.X1, qy = f.Y1 - e.Y1;
                // Positions of the crossing along e and f, from 0 to 1. For e (0,0)-(10,0) and f
                // (4,-3)-(4,3), den is 60, te 0.4 and tf 0.5, so the cut is at (4,0). The zero
                // test above excludes parallel edges.
                const double te = (qx * sy - qy * sx) / den, tf = (qx * ry - qy * rx) / den;
                constexpr double eps = 0.00001;
                if (te <= eps || te >= 1 - eps || tf <= eps || tf >= 1 - eps) continue;

                int32_t figure = -1;
                for (const int16_t v : {e.FigA, e.FigB})
                    if (v >= 0 && (v == f.FigA || v == f.FigB)) figure = v;
                const TPointI cut{RoundHalfEven(e.X1 + te * rx), RoundHalfEven(e.Y1 + te * ry)};
                // Each keeps the part on the site's side of the other's line; the end at the
                // crossing reaches no figure. Returns the figure the cut-off part reached.
                auto keepSiteSide = [&](EDGE_REC& x, const EDGE_REC& other) {
                    const int32_t side = Sign(Cross(EdgeStart(other), EdgeEnd(other), site));
                    int16_t lost = -1;
                    if (Sign(Cross(EdgeStart(other), EdgeEnd(other), EdgeStart(x))) == side) {
                        x.X2 = cut.x, x.Y2 = cut.y;
                        std::swap(lost, x.FigB);
                    } else {
                        x.X1 = cut.x, x.Y1 = cut.y;
                        std::swap(lost, x.FigA);
                    }
                    return lost;
                };
                // The second cut needs e's line as it was; by then e has been shortened to the
                // rounded crossing point.
                const EDGE_REC before = e;
                const int16_t lostE = keepSiteSide(e, f), lostF = keepSiteSide(f, before);
                // Edges extended to different figures cross as well, where a cell lies between
                // several figures: the new edge then goes to the figure a cut-off part reached.
                if (figure < 0) figure = lostE >= 0 ? lostE : lostF;
                if (figure < 0) return false;
                // The new edge takes over the contact with this figure, so neither shortened edge
                // may still name it.
                for (EDGE_REC* x : {&e, &f}) {
                    if (x->FigA == figure) x->FigA = -1;
                    if (x->FigB == figure) x->FigB = -1;
                }
                CopyToTwin(e);
                CopyToTwin(f);

                // The two neighbours now meet between the crossing and the figure.
                TPointI tip;
                const TPlainRect all{p.JigsL, p.JigsT, p.JigsR, p.JigsB};
                if (!ScanToColour(cx_.work, p,
                                  CutColor(g_.aJigs[static_cast<size_t>(figure)].MaskId), cut,
                                  Site(figure), all, tip))
                    return false;
                CELL_REC& u = cells_[static_cast<size_t>(e.Nb)];
                CELL_REC& v = cells_[static_cast<size_t>(f.Nb)];
                // Checked for both cells before either count is raised, so an edge is not added to
                // one side alone.
                if (u.EdgeCount >= MAX_CELL_EDGES || v.EdgeCount >= MAX_CELL_EDGES) return false;
                EDGE_REC added;
                added.X1 = cut.x, added.Y1 = cut.y, added.X2 = tip.x, added.Y2 = tip.y;
                EdgeChord(p, cut.x, cut.y, tip.x, tip.y, added.LineX1, added.LineY1, added.LineX2,
                          added.LineY2);
                added.Live = 1;
                // Marked as moved, so the new edge is itself a candidate for crossings when the
                // loop comes to a later cell that holds it.
                added.Moved = 1;
                added.FigB = static_cast<int16_t>(figure);
                const int32_t su = u.EdgeCount++, sv = v.EdgeCount++;
                EDGE_REC& eu = u.Edges[static_cast<size_t>(su)];
                EDGE_REC& ev = v.Edges[static_cast<size_t>(sv)];
                eu = added;
                eu.Nb = static_cast<int16_t>(v.Cell);
                eu.Twin = {v.Cell, sv};
                ev = added;
                ev.Nb = static_cast<int16_t>(u.Cell);
                ev.Twin = {u.Cell, su};
            }
        }
    }
    return true;
}

// Drops leftover stubs of at most one pixel in x and y that touch nothing: no other live edge
// between ordinary cells ends near them and the pixels around them are white.
void TFigureSteps::Prune() {
    const TMyBitmap& w = cx_.work;
    for (CELL_REC& c : cells_) {
        if (IsFigure(c.Cell)) continue;
        auto counts = [&](const EDGE_REC& e) { return e.Live && e.Nb >= 0 && !IsFigure(e.Nb); };
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            if (!counts(e) || std::abs(e.X2 - e.X1) >= 2 || std::abs(e.Y2 - e.Y1) >= 2) continue;
            const TPointI a = EdgeStart(e), b = EdgeEnd(e);
            bool apart = true;
            for (int32_t m = 0; m < c.EdgeCount && apart; ++m) {
                const EDGE_REC& o = c.Edges[static_cast<size_t>(m)];
                if (m == k || !counts(o)) continue;
                for (const TPointI q : {EdgeStart(o), EdgeEnd(o)})
                    if (Dist2(q, a) <= 8 || Dist2(q, b) <= 8) apart = false;
            }
            if (!apart) continue;
            bool clear = true;
            // Looks at the stub's bounding box grown by one pixel. The two end pixels themselves
            // are left out of the test.
            for (int32_t y = std::min(a.y, b.y) - 1; y <= std::max(a.y, b.y) + 1 && clear; ++y)
                for (int32_t x = std::min(a.x, b.x) - 1; x <= std::max(a.x, b.x) + 1; ++x)
                    if (!(TPointI{x, y} == a) && !(TPointI{x, y} == b) && !WhiteAt(w, x, y)) {
                        clear = false;
                        break;
                    }
            if (clear) e.Live = 0;
        }
    }
}

// Sets the boxes of ordinary cells from their live edges, including those facing a figure or the
// border; figures keep the box PlaceOne gave them. A cell without a live edge keeps its old box.
void TFigureSteps::Boxes() {
    for (CELL_REC& c : cells_) {
        if (IsFigure(c.Cell)) continue;
        double left = 0, top = 0, right = -1, bottom = -1;
        bool any = false;
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            if (!e.Live) continue;
            // Earlier steps moved the ends without updating the length, so it is computed again
            // here.
            e.Len = std::hypot(e.X2 - e.X1, e.Y2 - e.Y1);
            const double l = std::min(e.X1, e.X2), r = std::max(e.X1, e.X2);
            const double t = std::min(e.Y1, e.Y2), b = std::max(e.Y1, e.Y2);
            if (!any) {
                left = l, right = r, top = t, bottom = b;
                any = true;
            } else {
                left = std::min(left, l), right = std::max(right, r);
                top = std::min(top, t), bottom = std::max(bottom, b);
            }
        }
        if (!any) continue;
        JIG_ITEM& j = g_.aJigs[static_cast<size_t>(c.Cell)];
        j.BoxX = RoundHalfEven(left);
        j.BoxY = RoundHalfEven(top);
        // Both sides are rounded before subtracting, and the box includes its last pixel: left
        // 10.4 and right 19.6 give BoxX = 10 and BoxW = 20 - 10 + 1 = 11.
        j.BoxW = RoundHalfEven(right) - j.BoxX + 1;
        j.BoxH = RoundHalfEven(bottom) - j.BoxY + 1;
    }
}

} // namespace quorl
