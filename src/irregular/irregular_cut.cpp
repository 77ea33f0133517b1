/*
 * Paints an irregular cut onto a work surface where each piece becomes a region in the colour of
 * its key. Start lays out the pieces and builds the cells, Paint makes attempts that draw the
 * edges and then fill the regions, and Settle tidies the pixels and returns the pieces that clash.
 * Run gives those new keys and repaints before Publish finishes the cut. White marks pixels still
 * free, and both the tab clearance test and the fills depend on it. Outside the figure steps, each
 * line, tab and fill is logged in painted_, so that Redraw can repeat it in other colours.
 */
#include "cut/levels.h"
#include "game/shape_styles.h"
#include "irregular/figures_steps.h"
#include "irregular/irregular_cut_internal.h"
#include "irregular/piece_keys.h"
#include "irregular/settle_pieces.h"
#include "raster/compositing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quorl {

namespace {

constexpr int32_t kAttempts = 3;
// Paintings repeated to give clashing pieces keys of their own.
constexpr int32_t kRepaints = 3;

constexpr int32_t kFallback0[] = {0, 1, 10, 11};
constexpr int32_t kFallback1[] = {10};
constexpr int32_t kFallback2[] = {7, 6, 8, 9, 4, 5, 10, 11, 12};
constexpr int32_t kFallback3[] = {10, 11, 12};

inline bool White(const uint8_t* p) {
    return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
}

inline bool IsWhite(const TMyBitmap& s, int32_t x, int32_t y) {
    return White(s.PixelPtr(x, y));
}

// The eight rays of Clearance from (x, y), all inside the surface: d pixels left, right, up
// and down, dd pixels along the diagonals.
bool RaysWhite(const TMyBitmap& s, int32_t x, int32_t y, int32_t d, int32_t dd) {
    // No bounds are tested here. The caller keeps d pixels free on every side, which covers the
    // diagonals too, since dd is d / sqrt(2) rounded and does not exceed d.
    const uint8_t* centre = s.PixelPtr(x, y);
    const ptrdiff_t up = s.stride(); // rows are stored bottom-up: the row above is one stride on
    for (int32_t k = 1; k <= d; ++k) {
        if (!White(centre - 3 * k) || !White(centre + 3 * k) || !White(centre + k * up) ||
            !White(centre - k * up))
            return false;
    }
    for (int32_t k = 1; k <= dd; ++k) {
        if (!White(centre + k * up - 3 * k) || !White(centre - k * up - 3 * k) ||
            !White(centre + k * up + 3 * k) || !White(centre - k * up + 3 * k))
            return false;
    }
    return true;
}

// The working surface as NewWorkSurface leaves it, cleared in place when it already exists.
void ClearWork(TCutJob& cx) {
    const JIG_P& p = cx.pieces.Cur;
    TMyBitmap& s = cx.work;
    if (s.Width() != p.ImageW + CUT_MARGIN || s.Height() != p.ImageH + CUT_MARGIN ||
        s.bytesPerPixel() != 3) {
        NewWorkSurface(cx);
        return;
    }
    const size_t rowBytes = static_cast<size_t>(s.Width()) * 3;
    const size_t whiteBytes = static_cast<size_t>(p.ImageW) * 3;
    for (int32_t y = 0; y < s.Height(); ++y) {
        uint8_t* row = s.RowPtr(y);
        const size_t white = y < p.ImageH ? whiteBytes : 0;
        std::memset(row, 0xFF, white);
        std::memset(row + white, 0, rowBytes - white);
    }
}

} // namespace

TTabArea MakeTabArea(const TMyBitmap& work, const JIG_P& p) {
    // A diagonal step is sqrt(2) long, so fewer of them cover the same distance: for TileS 100, d
    // is 10 and the diagonals take 7 steps.
    const int32_t d = p.TileS / 10;
    return {work,     p.JigsL, p.JigsT,
            p.JigsR,  p.JigsB, p.ImageW,
            p.ImageH, d,       RoundHalfEven(d / std::sqrt(2.0))};
}

// Walks the curve sample by sample against the surface as painted so far; the tab itself is not on
// it yet. Bounds grow before a sample is tested, so after a refusal they may cover just part of
// the curve.
bool Clearance(const TTabArea& a, const TTabPoints& pts, int32_t count, TPointI own, TPointI nb,
               TPointI s, TPointI e, TPlainRect& bounds) {
    bounds = NO_BOUNDS;
    const int32_t d = a.D;
    // Other edges meet at the corners, so painted pixels in a square around each end are no
    // obstacle. Without this a tab could hardly leave a corner where a line already ends.
    auto nearEnd = [&](int32_t x, int32_t y) {
        return (std::abs(x - s.x) < d && std::abs(y - s.y) < d) ||
               (std::abs(x - e.x) < d && std::abs(y - e.y) < d);
    };
    auto inside = [&](int32_t x, int32_t y) {
        return x >= a.left && x <= a.right && y >= a.top && y <= a.bottom;
    };
    // The pixels up to `len` steps from (x, y) along (dx, dy), within the jigsaw rectangle,
    // are white or lie at the edge's corners.
    auto rayClear = [&](int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t len) {
        for (int32_t step = 1; step <= len; ++step) {
            x += dx;
            y += dy;
            if (!inside(x, y)) return true;
            if (!nearEnd(x, y) && !IsWhite(a.work, x, y)) return false;
        }
        return true;
    };
    // The cross product is zero when q lies on the line through both samples. For (10, 10), (12,
    // 11) and q (20, 15) it is 2 * 5 - 1 * 10 = 0. The 64-bit products keep large coordinates from
    // overflowing.
    auto onLine = [](int32_t px, int32_t py, int32_t x, int32_t y, TPointI q) {
        return static_cast<int64_t>(x - px) * (q.y - py) -
                   static_cast<int64_t>(y - py) * (q.x - px) ==
               0;
    };

    bool ok = true;
    for (int32_t k = 0; k + 3 < count && ok; k += 3) {
        bool first = true;
        int32_t px = 0, py = 0;
        SampleSegment(&pts[static_cast<size_t>(k)], [&](int32_t x, int32_t y) {
            // After a refusal the remaining samples are passed over; otherwise a later one could
            // set ok back to true.
            if (!ok) return;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
            if (!inside(x, y)) {
                ok = false;
                return;
            }
            if (!nearEnd(x, y)) {
                if (!first && (onLine(px, py, x, y, own) || onLine(px, py, x, y, nb))) {
                    ok = false;
                    return;
                }
                // Most samples lie well inside the rectangle and away from both corners: then
                // every ray pixel counts and needs no bounds test.
                const bool plain = x - d >= a.left && x + d <= a.right && y - d >= a.top &&
                                   y + d <= a.bottom &&
                                   (std::abs(x - s.x) >= 2 * d || std::abs(y - s.y) >= 2 * d) &&
                                   (std::abs(x - e.x) >= 2 * d || std::abs(y - e.y) >= 2 * d);
                // The distance of 2 * d leaves room for a ray of d: with d 10 and a corner 20
                // pixels away, the ray stops 10 short of it, which nearEnd no longer accepts.
                if (plain) {
                    ok = RaysWhite(a.work, x, y, d, a.Dd);
                } else {
                    ok = rayClear(x, y, -1, 0, d) && rayClear(x, y, 1, 0, d) &&
                         rayClear(x, y, 0, -1, d) && rayClear(x, y, 0, 1, d) &&
                         rayClear(x, y, -1, -1, a.Dd) && rayClear(x, y, -1, 1, a.Dd) &&
                         rayClear(x, y, 1, -1, a.Dd) && rayClear(x, y, 1, 1, a.Dd);
                }
            }
            first = false;
            px = x;
            py = y;
        });
    }
    return ok;
}

// Takes the height of p over the line through i and j as twice the triangle's area over its base.
// For (0, 0), (4, 0) and p (0, 3) the sides are 4, 3 and 5, s is 6, the area 6 and the height 3.
// Coinciding ends give 0.
double HeronHeight(TPointI i, TPointI j, TPointI p) {
    auto dist = [](TPointI u, TPointI v) {
        const double dx = u.x - v.x, dy = u.y - v.y;
        return std::sqrt(dx * dx + dy * dy);
    };
    const double a = dist(i, j), b = dist(i, p), c = dist(j, p);
    if (a == 0) return 0;
    const double s = (a + b + c) / 2;
    // Rounding can take the product a hair below zero for a point on the line.
    const double area = std::sqrt(std::max(0.0, s * (s - a) * (s - b) * (s - c)));
    return 2 * area / a;
}

// Scales the template to the edge, flattens it where a site is too near, then tests and draws it.
// False means that the clearance test refused. An edge without length, or a site on the edge's
// line, gives true with nothing drawn: bounds stay at NO_BOUNDS and the caller's record is
// untouched.
bool ArtTab(TMyBitmap& work, const TTabArea& a, const TTabEdge& edge, int32_t side,
            const TAB_TEMPLATE& t, bool mirror, TPlainRect& bounds, TDrawnTab* drawn) {
    const auto& [i, j, own, nb, hOwn, hNb, k] = edge;
    bounds = NO_BOUNDS;
    const TTabPoints pts = TakeTemplate(t, mirror);
    const TEdgeFit fit = OrderEdge(i, j);
    const double w = fit.Len;
    if (w == 0) return true;

    // The site on the knob's side limits how high the knob may rise, the other one how deep
    // the tab may dip below the edge.
    const double nx = side == 1 ? fit.Sin : -fit.Sin, ny = side == 1 ? -fit.Cos : fit.Cos;
    const bool ownOnKnobSide = (own.x - fit.S.x) * nx + (own.y - fit.S.y) * ny > 0;
    const double cSide = ownOnKnobSide ? hOwn : hNb, bSide = ownOnKnobSide ? hNb : hOwn;
    if (cSide == 0 || bSide == 0) return true;

    const double h = w / t.Span * t.BaseY;
    const double r = w / t.Span;
    const double up = r * t.Rise, down = r * t.Fall;
    // The height f shrinks where a site leaves too little room. With h 30, up 25 and 20 pixels on
    // the knob's side, 20 < 26 gives f = 20 * 30 / 25 - 1 = 23. When both sides are short the
    // tighter one decides, which yields the smaller f.
    double f = h;
    if (cSide < up + 1 && bSide < down + 1)
        f = down / bSide >= up / cSide ? bSide * h / down - 1 : cSide * h / up - 1;
    else if (cSide < up + 1)
        f = cSide * h / up - 1;
    else if (bSide < down + 1)
        f = bSide * h / down - 1;

    TPointI tip = TabTip(fit, f, side);
    ClampTip(fit.M, tip, side, a.imageW, a.imageH, f);
    const TTabPoints placed = PlaceTab(pts, t, fit, side, f);
    TPlainRect box;
    if (!Clearance(a, placed, t.Count, own, nb, fit.S, fit.E, box)) return false;
    DrawTab(work, placed, t.Count, k);
    // TryTemplate fills in the template number afterwards. The final f is kept so that Redraw can
    // place the tab without fitting it anew.
    if (drawn) *drawn = {true, 0, mirror, side, f};
    bounds = box;
    return true;
}

TTabCandidates TabCandidates(const JIG_P& p, int32_t style, const EDGE_REC& e) {
    TTabCandidates c;
    auto set = [&](std::initializer_list<int32_t> list) {
        c.count = 0;
        for (int32_t t : list)
            c.t[static_cast<size_t>(c.count++)] = t;
    };
    const double tile = p.TileS;
    switch (style) {
    case 0:
        // With TileS 100, an edge of 40 pixels gets template 11, one from 50 to 120 gets 0, and a
        // longer one gets 1.
        if (e.Len <= 1.2 * tile)
            set({e.Len < tile / 2 ? 11 : 0});
        else
            set({1});
        break;
    case 1:
        if (e.X1 == p.JigsL || e.X2 == p.JigsL || e.Y2 == p.JigsB)
            set({4});
        else if (e.X1 == p.JigsR || e.X2 == p.JigsR || e.Y1 == p.JigsT)
            set({5});
        else
            set({3});
        break;
    case 2: {
        // Y1 is the smaller Y, so one test each is enough for the top and the bottom. Template 7
        // is offered only to inner edges no longer than TileS.
        const bool inner = p.JigsL < e.X1 && e.X1 < p.JigsR && p.JigsL < e.X2 && e.X2 < p.JigsR &&
                           p.JigsT < e.Y1 && e.Y2 < p.JigsB;
        if (e.Len <= tile && inner)
            set({6, 7, 8, 9});
        else
            set({6, 8, 9});
        break;
    }
    default:
        if (e.Len <= tile)
            set({0, 13, 14, 15, 10, 11, 12});
        else
            set({0, 1, 6, 13, 14, 15});
        break;
    }
    return c;
}

std::span<const int32_t> FallbackTemplates(int32_t style) {
    switch (style) {
    case 0:
        return kFallback0;
    case 1:
        return kFallback1;
    case 2:
        return kFallback2;
    default:
        return kFallback3;
    }
}

TIrregularCutter::TIrregularCutter(TCutJob& cx, const TFigureLibrary& figures)
    : cx_(cx), g_(cx.pieces), style_(cx.pieces.Cur.ShapeStyle),
      templates_(InitTemplates(TTemplateSet::Irregular)), figures_(figures) {}

bool TIrregularCutter::IsFigureCell(int32_t i) const {
    return HasFigures(style_) && g_.aJigs[static_cast<size_t>(i)].IsFigure != 0;
}

// Figure pieces of shape style 3. Without a figure library every figure cell stays an
// ordinary piece.
bool TIrregularCutter::FigureSteps() {
    static const TFigureLibrary none;
    return TFigureSteps(cx_, cells, withoutFigures_ ? none : figures_).Run();
}

// Visits a shared edge from its lower-numbered cell only and gives the twin the opposite value,
// because the two cells see the same knob from opposite sides. Edges of length 3 or less use no
// random number, as DrawEdge makes them straight lines.
void TIrregularCutter::AssignSides() {
    for (CELL_REC& c : cells) {
        for (int32_t k = 0; k < c.EdgeCount; ++k) {
            EDGE_REC& e = c.Edges[static_cast<size_t>(k)];
            if (!e.Live || e.Len <= 3 || e.Nb == -1 || c.Cell >= e.Nb) continue;
            if (style_ == 1)
                e.Side = std::abs(e.Y1 - e.Y2) > std::abs(e.X1 - e.X2) ? 1 : 0;
            else
                e.Side = static_cast<uint8_t>(g_.Rng.Random(2));
            if (e.Twin.IsSet())
                cells[static_cast<size_t>(e.Twin.Cell)]
                    .Edges[static_cast<size_t>(e.Twin.Slot)]
                    .Side = e.Side ? 0 : 1;
        }
    }
}

// Style 1 goes by direction alone: 30 across and 10 down gives true, 10 across and 30 down gives
// false. The other styles use up a random number per call, so adding or dropping a call changes
// the choices after it.
bool TIrregularCutter::ChooseMirror(TPointI i, TPointI j) {
    if (style_ == 1) return !(std::abs(i.x - j.x) < std::abs(i.y - j.y));
    return g_.Rng.Random(2) != 0;
}

// A variant that passes is drawn at once, so the first fit ends the search. After the wanted form
// come its mirror image and then the other side in both forms; style 1 accepts the wanted form
// only.
bool TIrregularCutter::TryTemplate(int32_t t, bool mirror, const EDGE_REC& e, const TTabEdge& edge,
                                   TPlainRect& bounds, TDrawnTab& drawn) {
    const TTabArea area = MakeTabArea(cx_.work, g_.Cur);
    const TAB_TEMPLATE& tmpl = templates_[static_cast<size_t>(t)];
    const int32_t side = e.Side, other = e.Side ? 0 : 1;
    auto art = [&](int32_t s, bool m) {
        if (!ArtTab(cx_.work, area, edge, s, tmpl, m, bounds, &drawn)) return false;
        drawn.t = t;
        return true;
    };
    if (art(side, mirror)) return true;
    if (style_ == 1) return false;
    return art(side, !mirror) || art(other, mirror) || art(other, !mirror);
}

void TIrregularCutter::DrawEdge(int32_t cell, EDGE_REC& e, TColor k) {
    const JIG_P& p = g_.Cur;
    const TPointI i = EdgeStart(e), j = EdgeEnd(e);
    // With TileS 90, edges under 30 pixels become straight lines. They leave before a template is
    // picked and so use no random number here.
    if (e.Len <= 3 || e.Len < p.TileS / 3.0) {
        PaintLine(cell, i.x, i.y, j.x, j.y, k);
        return;
    }
    const CELL_REC& c = cells[static_cast<size_t>(cell)];
    const CELL_REC& n = cells[static_cast<size_t>(e.Nb)];
    const TPointI own{c.SiteIX, c.SiteIY}, nb{n.SiteIX, n.SiteIY};
    const double hOwn = HeronHeight(i, j, own), hNb = HeronHeight(i, j, nb);

    const TTabCandidates cand = TabCandidates(p, style_, e);
    const int32_t t = cand.t[static_cast<size_t>(g_.Rng.Random(cand.count))];
    bool mirror = ChooseMirror(i, j);
    // Template 8 is mirrored by the side of the rectangle it touches: left or top turns mirroring
    // off, right or bottom turns it on, and elsewhere the earlier choice stands. i is the upper
    // end, so i.y serves for the top and j.y for the bottom.
    if (t == 8) {
        if (!(p.JigsL < i.x && p.JigsL < j.x && p.JigsT < i.y))
            mirror = false;
        else if (i.x >= p.JigsR || j.x >= p.JigsR || j.y >= p.JigsB)
            mirror = true;
    }
    const TTabEdge edge{i, j, own, nb, hOwn, hNb, k};
    TPlainRect bounds = NO_BOUNDS;
    TDrawnTab tab;
    bool drawn = TryTemplate(t, mirror, e, edge, bounds, tab);
    for (int32_t fallback : FallbackTemplates(style_)) {
        if (drawn) break;
        drawn = TryTemplate(fallback, ChooseMirror(i, j), e, edge, bounds, tab);
    }
    if (!drawn) {
        PaintLine(cell, i.x, i.y, j.x, j.y, k);
        return;
    }
    // ArtTab can accept an edge without drawing anything; there is then no step to replay.
    if (tab.drawn)
        painted_.push_back({TPaintStep::Tab, tab.mirror, static_cast<uint8_t>(tab.side), cell, i.x,
                            i.y, j.x, j.y, tab.t, tab.f});
    // The boxes came from the straight edges, and a tab reaches past its edge, so the pieces on
    // both sides must grow.
    GrowBox(g_.aJigs[static_cast<size_t>(cell)], bounds);
    GrowBox(g_.aJigs[static_cast<size_t>(e.Nb)], bounds);
}

void TIrregularCutter::DrawEdges() {
    for (CELL_REC& c : cells) {
        if (IsFigureCell(c.Cell)) continue;
        const TColor k = CutColor(g_.aJigs[static_cast<size_t>(c.Cell)].MaskId);
        for (int32_t s = 0; s < c.EdgeCount; ++s) {
            EDGE_REC& e = c.Edges[static_cast<size_t>(s)];
            // The lower-numbered cell paints the shared edge, so the line's pixels carry that
            // piece's key.
            if (!e.Live || e.Nb == -1 || c.Cell >= e.Nb || IsFigureCell(e.Nb)) continue;
            DrawEdge(c.Cell, e, k);
        }
    }
}

// All lines must be down before this runs, as the outlines are what holds a fill in. A failed
// piece does not stop the loop, so failedIndex ends up naming the last one.
void TIrregularCutter::FillPieces() {
    for (CELL_REC& c : cells) {
        if (IsFigureCell(c.Cell)) continue;
        JIG_ITEM& j = g_.aJigs[static_cast<size_t>(c.Cell)];
        if (cx_.work.GetPixel(j.SiteX, j.SiteY) != CUT_WHITE) {
            // The seed lies on a line: try the middle of the cell's corners instead.
            double sx = 0, sy = 0;
            int32_t n = 0;
            for (int32_t s = 0; s < c.EdgeCount; ++s) {
                const EDGE_REC& e = c.Edges[static_cast<size_t>(s)];
                if (!e.Live || (e.Nb >= 0 && IsFigureCell(e.Nb))) continue;
                sx += e.X1 + e.X2;
                sy += e.Y1 + e.Y2;
                ++n;
            }
            if (n > 0) {
                const int32_t mx = RoundHalfEven(sx / (2.0 * n)),
                              my = RoundHalfEven(sy / (2.0 * n));
                if (cx_.work.GetPixel(mx, my) == CUT_WHITE) {
                    j.SiteX = mx;
                    j.SiteY = my;
                }
            }
        }
        if (cx_.work.GetPixel(j.SiteX, j.SiteY) == CUT_WHITE) {
            FillPiece(cx_, c.Cell, true);
            painted_.push_back({TPaintStep::Fill, false, 0, c.Cell, j.SiteX, j.SiteY});
        } else {
            failedIndex = c.Cell;
            failedX = j.SiteX;
            failedY = j.SiteY;
        }
    }
}

// Plotting and logging belong together: a line drawn without its step would be gone after Redraw.
void TIrregularCutter::PaintLine(int32_t piece, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 TColor k) {
    PlotLine(cx_.work, x1, y1, x2, y2, k);
    painted_.push_back({TPaintStep::Line, false, 0, piece, x1, y1, x2, y2});
}

// Surface, log, layout and edges are all set up again before drawing, so a failed attempt leaves
// no strokes for the next one. The generator is not reset here, so a retry makes new random
// choices.
bool TIrregularCutter::PaintAttempt() {
    const JIG_P& p = g_.Cur;
    failedIndex = -1;
    ClearWork(cx_);
    painted_.clear();
    // A line or tab for each edge (about three a piece) and a fill.
    painted_.reserve(static_cast<size_t>(std::max(p.TileNum, 0)) * 4 + 4);
    LayoutCells(g_);
    // Keys given by Run go on after the layout and before any drawing, since the lines take their
    // colour from MaskId.
    for (const auto& [piece, key] : keys_)
        g_.aJigs[static_cast<size_t>(piece)].MaskId = key;
    PrepareEdges(g_, cells, backup);
    if (HasFigures(style_) && !FigureSteps()) return false; // gave up on its figures
    AssignSides();
    DrawEdges();
    if (p.BorderStyle == 1) {
        const TColor f = CutColor(FRAME_MASK_ID);
        // The frame's lines run one pixel outside the jigsaw rectangle and so take no pixels from
        // the pieces.
        const int32_t l = p.JigsL - 1, t = p.JigsT - 1, r = p.JigsR + 1, b = p.JigsB + 1;
        PaintLine(-1, l, t, r, t, f);
        PaintLine(-1, l, b, r, b, f);
        PaintLine(-1, l, t, l, b, f);
        PaintLine(-1, r, t, r, b, f);
    }
    FillPieces();
    return failedIndex < 0;
}

// Repeats the log in its own order under the present keys. Tabs are placed from the stored side,
// mirror and f, so nothing is tested and no random number is used. The order matters because later
// strokes cover earlier ones and a fill needs its outline finished.
void TIrregularCutter::Redraw() {
    ClearWork(cx_);
    for (const TPaintStep& step : painted_) {
        const uint8_t key =
            step.piece < 0 ? FRAME_MASK_ID : g_.aJigs[static_cast<size_t>(step.piece)].MaskId;
        const TColor k = CutColor(key);
        switch (step.kind) {
        case TPaintStep::Line:
            PlotLine(cx_.work, step.x1, step.y1, step.x2, step.y2, k);
            break;
        case TPaintStep::Tab: {
            const TAB_TEMPLATE& t = templates_[static_cast<size_t>(step.t)];
            const TEdgeFit fit = OrderEdge({step.x1, step.y1}, {step.x2, step.y2});
            const TTabPoints placed =
                PlaceTab(TakeTemplate(t, step.mirror), t, fit, step.side, step.f);
            DrawTab(cx_.work, placed, t.Count, k);
            break;
        }
        case TPaintStep::Fill:
            FloodFill(cx_.work, step.x1, step.y1, k);
            break;
        }
    }
}

void TIrregularCutter::Run() {
    Start();
    // The grid's keys differ only for cells up to two rows and columns apart, and relaxed
    // cells can bring two pieces with the same key so close that their pixels run into one
    // region, which recolouring cannot part again. Such a cut is painted once more from the
    // same random choices with the later piece under a key of its own.
    const uint32_t painting = g_.Rng.State();
    Paint();
    // Figures are drawn by steps of their own, which are not recorded.
    const bool redraw = redrawRepaints && !HasFigures(style_);
    const std::vector<JIG_ITEM> paintedPieces = redraw ? g_.aJigs : std::vector<JIG_ITEM>{};
    const uint32_t afterPainting = g_.Rng.State();
    for (int32_t round = 0;; ++round) {
        // Three repaints allow up to four calls of Settle; clashes still left after the last are
        // accepted.
        const std::vector<int32_t> clashes = Settle();
        if (clashes.empty() || round == kRepaints) break;
        for (const int32_t q : clashes) {
            const uint8_t key = FreeKey(g_.aJigs, g_.Cur.TileNum, q);
            if (key == 0) continue;
            g_.aJigs[static_cast<size_t>(q)].MaskId = key;
            // The list is applied in order, so a piece that was given several keys ends up with
            // the latest.
            keys_.emplace_back(q, key);
        }
        ++repaints;
        if (redraw) {
            // The pieces as the painting left them, under the keys given since.
            g_.aJigs = paintedPieces;
            for (const auto& [piece, key] : keys_)
                g_.aJigs[static_cast<size_t>(piece)].MaskId = key;
            // Redraw uses no random numbers, so the generator goes to where the painting had left
            // it. The other branch goes back to before the painting, because Paint makes its
            // choices again.
            g_.Rng.Seed(afterPainting);
            Redraw();
        } else {
            g_.Rng.Seed(painting);
            Paint();
        }
    }
    Publish();
}

// The rectangle and the layout must be set before RelaxAndBuild, which draws the sites inside the
// pieces' cells and tests them against the rectangle. A failed build only adds a message; painting
// goes on with cells that have no edges.
void TIrregularCutter::Start() {
    JIG_P& p = g_.Cur;
    NewWorkSurface(cx_);
    SetJigsRect(p);
    const auto pieces = static_cast<size_t>(std::max(p.TileNum, 0));
    if (g_.aJigs.size() < pieces + 1) g_.aJigs.resize(pieces + 1);
    LayoutCells(g_);
    if (!RelaxAndBuild(g_, cells, backup))
        cx_.messages.emplace_back(std::string(FIRST_EDGE_FAILED));
}

// Makes up to three attempts, and in a style with figures a fourth without them. A piece that the
// last attempt could not fill stays in failedIndex for Publish to report.
bool TIrregularCutter::Paint() {
    for (int32_t attempt = 0; attempt < kAttempts; ++attempt)
        if (PaintAttempt()) return true;
    if (!HasFigures(style_)) return false;
    // Every attempt with figures failed: they gave up on their figures (a cut of figures
    // alone) or left a piece that could not be filled (a piece without pixels, which no
    // player could ever set). Paint once more without figures so that the cut is whole.
    withoutFigures_ = true;
    const bool filled = PaintAttempt();
    // Switched back so that a repaint tries the figures again.
    withoutFigures_ = false;
    return filled;
}

void TIrregularCutter::Finish() {
    Settle();
    Publish();
}

std::vector<int32_t> TIrregularCutter::Settle() {
    const JIG_P& p = g_.Cur;
    FillFrame(cx_);
    for (int32_t i = 0; i < p.TileNum; ++i) {
        JIG_ITEM& j = g_.aJigs[static_cast<size_t>(i)];
        const TPlainRect found = AbsorbPockets(
            cx_, {j.BoxX, j.BoxY, j.BoxX + j.BoxW + 1, j.BoxY + j.BoxH + 1}, CutColor(j.MaskId));
        // An empty result has left beyond right, and the figure's box then stays as it is.
        if (IsFigureCell(i) && found.left <= found.right) {
            j.BoxX = found.left;
            j.BoxY = found.top;
            j.BoxW = found.right - found.left + 1;
            j.BoxH = found.bottom - found.top + 1;
        }
    }
    TidyEdges(cx_);
    std::vector<int32_t> clashes = SettlePieces(cx_, p.TileNum);
    const std::vector<int32_t> unparted = SeparateKeys(cx_, p.TileNum);
    clashes.insert(clashes.end(), unparted.begin(), unparted.end());
    // Both steps can name the same piece. std::unique removes only adjacent repeats, so the list
    // is sorted first, and Run then asks for one key per piece.
    std::sort(clashes.begin(), clashes.end());
    clashes.erase(std::unique(clashes.begin(), clashes.end()), clashes.end());
    return clashes;
}

void TIrregularCutter::Publish() {
    AddFramePiece(cx_);

    if (failedIndex >= 0) AddPaintError(cx_, failedIndex, failedX, failedY, PaintErrorText());
}

void CutIrregular(TCutJob& cx, const TFigureLibrary& figures) {
    TIrregularCutter cutter(cx, figures);
    cutter.Run();
}

} // namespace quorl
