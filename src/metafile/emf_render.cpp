/*
 * Plays an Enhanced Metafile drawing into a mask with one byte per pixel, set where a pen or brush
 * covers it, and paints such a mask onto a bitmap in one colour. PlayEmf derives the scale from
 * the drawing's frame to the target rectangle and sizes the mask to the wanted window. TPlayer
 * then walks the records in order, since pen, brush, fill mode, position and path carry over from
 * one to the next. Filled shapes and wide lines go through TFiller, thin lines through Line and
 * Plot, all into the same mask. Colours in the drawing play no part.
 */
#include "metafile/emf_render.h"

#include "metafile/emf_records.h"
#include "raster/line_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace quorl {

namespace {

// Shapes are filled in fixed point with 8 fractional bits: the crossings of an outline with a
// row of pixel centres are then exact integer fractions, the same on every machine.
constexpr int64_t kOne = 256;
// Pixel centres lie half a pixel in: the centre of row 3 is 3 * 256 + 128 = 896.
constexpr int64_t kHalf = 128;
// Coordinates are held within this many pixels of the rectangle, which keeps every product of
// the fill inside 64 bits; only drawings far larger than their rectangle are affected.
constexpr double kMaxCoord = 1 << 21;
// Work limits against drawings built to stall the cutter: outline edges per fill, and line
// segments (outlines filled or stroked, flattened curves) per playback; the figures of our
// library stay far below both.
constexpr size_t kMaxEdges = size_t{1} << 16;
// Checked after each record and inside the longer loops. When it is reached, playback ends and the
// mask keeps what was drawn so far.
constexpr size_t kMaxSegments = size_t{1} << 16;
// The mask takes one byte per pixel, so this bounds it to 67108864 bytes, a window of 8192 by 8192
// for instance.
constexpr int64_t kMaxWindowArea = int64_t{1} << 26;
// Handles index a vector that grows on demand; without this bound a single record could make it
// grow to billions of entries.
constexpr uint32_t kMaxHandles = 4096;
// A wider pen strokes filled outlines; up to this width (in pixels) a line is one pixel wide.
constexpr double kThinPen = 1.5;

// A position in pixels of the target rectangle, already scaled. Whole numbers are pixel edges, so
// pixel 3 spans 3.0 to 4.0.
struct TPt {
    double x = 0, y = 0;
};

// Rounds up for either sign, where plain division cuts towards zero: 300 / 256 gives 2 and -300 /
// 256 gives -1.
int64_t CeilDiv(int64_t a, int64_t b) { // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Pixels to fixed point, rounded to the nearest 1/256 after clamping: 2.5 becomes 640.
int64_t Fixed(double v) {
    return static_cast<int64_t>(std::nearbyint(std::clamp(v, -kMaxCoord, kMaxCoord) * kOne));
}

// Scan-line filling of closed outlines into the mask.
class TFiller {
public:
    // Keeps a reference to the mask, whose window must be set before edges are added, because they
    // are clipped to its rows on entry.
    explicit TFiller(TEmfMask& m) : m_(m) {}

    // One closed outline (the last point joins the first).
    void AddOutline(std::span<const TPt> pts) {
        for (size_t i = 0; i < pts.size(); ++i)
            AddEdge(pts[i], pts[(i + 1) % pts.size()]);
    }

    // Covers the pixels whose centres lie inside the outlines added since the last fill, by
    // the non-zero rule (winding) or the even-odd rule.
    void Fill(bool winding) {
        if (edges_.empty()) return;
        // Ordered by first row, the edges can be taken up with one index as the scan moves down.
        std::sort(edges_.begin(), edges_.end(),
                  [](const TEdge& a, const TEdge& b) { return a.row0 < b.row0; });
        size_t next = 0;
        active_.clear();
        // The scan goes from the topmost edge to the window's last row, with `active_` holding the
        // edges that cross the current row. Rows advance by one or jump exactly to the next edge's
        // first row, so the equality test below cannot miss an edge.
        for (int32_t row = edges_.front().row0; row < m_.y0 + m_.h; ++row) {
            while (next < edges_.size() && edges_[next].row0 == row)
                active_.push_back(next++);
            std::erase_if(active_, [&](size_t e) { return edges_[e].row1 < row; });
            if (active_.empty()) {
                if (next == edges_.size()) break;
                row = edges_[next].row0 - 1; // on to the next outline's first row
                continue;
            }
            FillRow(row, winding);
        }
        // Leaves the filler empty, so the next shape does not combine with this one.
        edges_.clear();
    }

private:
    // An edge always runs downwards; `dir` remembers the original direction, 1 for down and -1 for
    // up, which the non-zero rule needs.
    struct TEdge {
        int64_t x0, y0, x1, y1; // y0 < y1, fixed point
        int32_t dir;
        int32_t row0, row1; // the rows of pixel centres it crosses, within the window
    };

    void AddEdge(TPt a, TPt b) {
        if (edges_.size() >= kMaxEdges) return;
        int64_t x0 = Fixed(a.x), y0 = Fixed(a.y), x1 = Fixed(b.x), y1 = Fixed(b.y);
        // A horizontal edge crosses no row of centres, and its zero height would be a zero divisor
        // in FillRow.
        if (y0 == y1) return;
        int32_t dir = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            dir = -1;
        }
        // Rows whose centre (row + 0.5) lies in [y0, y1).
        const int64_t first = std::max<int64_t>(CeilDiv(y0 - kHalf, kOne), m_.y0);
        // The lower end is left out, so where two edges meet on a row centre only one of them
        // counts. An edge from y 0.5 to 1.5 (128 to 384) covers row 0 only; one that goes on from
        // 1.5 takes row 1.
        const int64_t last = std::min<int64_t>(CeilDiv(y1 - kHalf, kOne) - 1, m_.y0 + m_.h - 1);
        if (first > last) return;
        edges_.push_back(
            {x0, y0, x1, y1, dir, static_cast<int32_t>(first), static_cast<int32_t>(last)});
    }

    // Finds where each active edge crosses the row's centre line, sorts the crossings from left to
    // right and fills the spans between them that the rule counts as inside.
    void FillRow(int32_t row, bool winding) {
        const int64_t yc = row * kOne + kHalf;
        crossings_.clear();
        for (const size_t k : active_) {
            const TEdge& e = edges_[k];
            const int64_t d = e.y1 - e.y0;
            // The first pixel whose centre lies at or right of the crossing.
            const int64_t num = e.x0 * d + (yc - e.y0) * (e.x1 - e.x0) - kHalf * d;
            // The quotient is the crossing minus half a pixel, in whole pixels, rounded up: a
            // crossing at x 2.5 gives pixel 2, one at 2.6 gives pixel 3. Keeping the division for
            // last makes the result exact.
            crossings_.push_back({CeilDiv(num, kOne * d), e.dir});
        }
        std::sort(crossings_.begin(), crossings_.end());
        uint8_t* line = m_.cover.data() + static_cast<size_t>(row - m_.y0) * m_.w;
        int32_t sum = 0;
        for (size_t k = 0; k + 1 < crossings_.size(); ++k) {
            sum += crossings_[k].second;
            // `sum` adds up the directions of the crossings passed so far. Two nested outlines
            // running the same way give 2 in the middle: inside by the non-zero rule, a hole by
            // the even-odd rule. Each crossing changes the sum by one, so its lowest bit is the
            // parity of their number.
            if (winding ? sum == 0 : (sum & 1) == 0) continue;
            const int64_t from = std::max<int64_t>(crossings_[k].first, m_.x0);
            // The span ends before the next crossing's pixel, so shapes that share an edge neither
            // overlap nor leave a gap. Two crossings at one pixel give an empty span.
            const int64_t to = std::min<int64_t>(crossings_[k + 1].first, m_.x0 + m_.w);
            for (int64_t x = from; x < to; ++x)
                line[x - m_.x0] = 1;
        }
    }

    TEmfMask& m_;
    std::vector<TEdge> edges_;
    std::vector<size_t> active_;
    std::vector<std::pair<int64_t, int32_t>> crossings_;
};

// Only what a silhouette depends on is kept of a pen: whether it draws and how wide it is.
struct TPen {
    bool visible = true;
    double width = 0; // logical units; 0: one pixel
};
struct TBrush {
    bool visible = true;
};
// One slot of the drawing's handle table. `kind` says which of the two members counts; None marks
// a free slot.
struct TObject {
    enum class Kind { None, Pen, Brush } kind = Kind::None;
    TPen pen;
    TBrush brush;
};

// One figure of a path: an outline, closed or open (filling closes every figure).
struct TFigure {
    std::vector<TPt> pts;
    bool closed = false;
};

// Holds the drawing state while the records are played. One object plays one drawing once, because
// the segment count and the state are not reset.
class TPlayer {
public:
    TPlayer(std::span<const uint8_t> emf, TEmfMask& m, double fx0, double fy0, double kx, double ky)
        : emf_(emf), m_(m), fill_(m), fx0_(fx0), fy0_(fy0), kx_(kx), ky_(ky) {}

    // The result of the walk is not used: at a record with a bad length the playback ends, and
    // what was drawn before it stays.
    void Play() {
        bool first = true;
        WalkEmf(emf_, [&](const TEmfRecord& r) {
            if (first) { // the header
                first = false;
                return true;
            }
            Record(r);
            return segments_ < kMaxSegments;
        });
    }

private:
    // Maps the centre of a logical unit, hence the 0.5. At scale 1 with the frame at 0, unit 3
    // becomes 3.5, the centre of pixel 3, so rounding down finds the right pixel.
    TPt Map(int32_t x, int32_t y) const {
        return {std::clamp((x + 0.5 - fx0_) * kx_, -kMaxCoord, kMaxCoord),
                std::clamp((y + 0.5 - fy0_) * ky_, -kMaxCoord, kMaxCoord)};
    }

    // `ok` is false when the record is too short for its point count. A count of zero is still ok
    // and gives an empty list, so callers test for both.
    std::vector<TPt> Points(const TEmfRecord& r, bool& ok) const {
        TEmfPoints list;
        std::vector<TPt> pts;
        ok = EmfPointList(emf_, r, list);
        if (!ok) return pts;
        pts.reserve(list.count);
        for (size_t i = 0; i < list.count; ++i) {
            if (list.small) {
                const size_t at = list.first + 4 * i;
                pts.push_back(Map(ReadI16(emf_, at), ReadI16(emf_, at + 2)));
            } else {
                const size_t at = list.first + 8 * i;
                pts.push_back(Map(ReadI32(emf_, at), ReadI32(emf_, at + 4)));
            }
        }
        return pts;
    }

    // Reads eight bytes after the record header; callers check the record's size first.
    TPt PointAt(const TEmfRecord& r) const {
        return Map(ReadI32(emf_, r.at + EMF_POINT), ReadI32(emf_, r.at + EMF_POINT + 4));
    }

    // Cubic Béziers from `start` through the control points, three per curve, as line points
    // (without the start). The number of steps follows the control polygon's length.
    void Flatten(TPt start, std::span<const TPt> ctrl, std::vector<TPt>& out) {
        for (size_t k = 0; k + 2 < ctrl.size() && segments_ < kMaxSegments; k += 3) {
            const TPt p0 = start, p1 = ctrl[k], p2 = ctrl[k + 1], p3 = ctrl[k + 2];
            const double len = std::hypot(p1.x - p0.x, p1.y - p0.y) +
                               std::hypot(p2.x - p1.x, p2.y - p1.y) +
                               std::hypot(p3.x - p2.x, p3.y - p2.y);
            // One step per three pixels of control polygon, between 1 and 128: a length of 10
            // gives 4 steps, with points at t = 1/4, 1/2 and 3/4 and then the end point.
            const int32_t n = static_cast<int32_t>(std::clamp(std::ceil(len / 3), 1.0, 128.0));
            for (int32_t i = 1; i < n; ++i) {
                const double t = static_cast<double>(i) / n, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                               a * p0.y + b * p1.y + c * p2.y + d * p3.y});
            }
            // The end point is added as given instead of computed, so consecutive curves join
            // without a rounding gap.
            out.push_back(p3);
            segments_ += static_cast<size_t>(n);
            start = p3;
        }
    }

    // A figure of the current path to add points to, started at the current position.
    TFigure& OpenFigure() {
        // The first line or curve after a move starts a new figure whose first point is the
        // current position; later ones extend it. The reference stays valid only until `path_`
        // changes.
        if (!figureOpen_) {
            path_.push_back({{cur_}, false});
            figureOpen_ = true;
        }
        return path_.back();
    }

    // Applies one record to the state or the mask. Between the begin and end of a path, shapes are
    // collected in `path_` and not drawn. Records too short for their fields are skipped and leave
    // the state as it was.
    void Record(const TEmfRecord& r) {
        bool ok = false;
        switch (r.type) {
        case EMR_POLYGON:
        case EMR_POLYGON16: {
            const std::vector<TPt> pts = Points(r, ok);
            if (!ok || pts.empty()) return;
            if (inPath_) {
                path_.push_back({pts, true});
                figureOpen_ = false;
                return;
            }
            // The fill comes before the outline but, as both only set bytes, the mask is their
            // union either way.
            if (brush_.visible) {
                fill_.AddOutline(pts);
                fill_.Fill(winding_);
                segments_ += pts.size();
            }
            Stroke(pts, true);
            return;
        }
        case EMR_POLYLINE:
        case EMR_POLYLINE16: {
            const std::vector<TPt> pts = Points(r, ok);
            if (!ok || pts.empty()) return;
            if (inPath_) {
                path_.push_back({pts, false});
                figureOpen_ = false;
            } else {
                Stroke(pts, false);
            }
            return;
        }
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16: {
            const std::vector<TPt> pts = Points(r, ok);
            // A start point plus three points per curve: 4, 7, 10 and so on. Other counts are
            // skipped as a whole.
            if (!ok || pts.size() < 4 || (pts.size() - 1) % 3 != 0) return;
            std::vector<TPt> line{pts[0]};
            Flatten(pts[0], std::span(pts).subspan(1), line);
            if (inPath_) {
                path_.push_back({std::move(line), false});
                figureOpen_ = false;
            } else {
                Stroke(line, false);
            }
            return;
        }
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16: {
            const std::vector<TPt> pts = Points(r, ok);
            // Here the current position is the start, so the count must be a multiple of three.
            if (!ok || pts.empty() || pts.size() % 3 != 0) return;
            if (inPath_) {
                Flatten(cur_, pts, OpenFigure().pts);
            } else {
                std::vector<TPt> line{cur_};
                Flatten(cur_, pts, line);
                Stroke(line, false);
            }
            cur_ = pts.back();
            return;
        }
        case EMR_MOVETOEX:
            if (r.size < EMF_POINT + 8) return;
            cur_ = PointAt(r);
            // Ends the running figure without closing it; the next line-to begins another one at
            // the new position.
            figureOpen_ = false;
            return;
        case EMR_LINETO: {
            if (r.size < EMF_POINT + 8) return;
            const TPt p = PointAt(r);
            if (inPath_) {
                OpenFigure().pts.push_back(p);
            } else {
                const TPt line[2] = {cur_, p};
                Stroke(line, false);
            }
            cur_ = p;
            return;
        }
        case EMR_CLOSEFIGURE:
            if (inPath_ && figureOpen_) {
                path_.back().closed = true;
                // The position returns to the figure's first point, so a line-to that follows
                // starts a new figure there.
                cur_ = path_.back().pts.front();
                figureOpen_ = false;
            }
            return;
        case EMR_BEGINPATH:
            // An earlier path that was never drawn is dropped here.
            path_.clear();
            inPath_ = true;
            figureOpen_ = false;
            return;
        case EMR_ENDPATH:
            // The collected figures stay in `path_` until a fill or stroke record uses them.
            inPath_ = false;
            figureOpen_ = false;
            return;
        case EMR_FILLPATH:
        case EMR_STROKEANDFILLPATH:
        case EMR_STROKEPATH:
            if (inPath_) return; // only a finished path can be drawn
            if (r.type != EMR_STROKEPATH && brush_.visible) {
                // All figures go into one fill, so that an inner outline can cut a hole into an
                // outer one; filling them one by one would cover it.
                for (const TFigure& f : path_) {
                    fill_.AddOutline(f.pts);
                    segments_ += f.pts.size();
                }
                fill_.Fill(winding_);
            }
            if (r.type != EMR_FILLPATH)
                for (const TFigure& f : path_)
                    Stroke(f.pts, f.closed);
            path_.clear();
            return;
        case EMR_SETPOLYFILLMODE:
            if (r.size < 12) return;
            // Any other value leaves the mode as it is.
            if (ReadU32(emf_, r.at + 8) == EMF_WINDING) winding_ = true;
            if (ReadU32(emf_, r.at + 8) == EMF_ALTERNATE) winding_ = false;
            return;
        case EMR_CREATEPEN:
            if (r.size < 28) return;
            if (TObject* o = Slot(ReadU32(emf_, r.at + 8))) {
                // The kind is set anew each time, so a handle used for a brush before can become a
                // pen.
                o->kind = TObject::Kind::Pen;
                o->pen.visible =
                    (ReadU32(emf_, r.at + EMF_PEN_STYLE) & EMF_PS_STYLE_MASK) != EMF_PS_NULL;
                // A negative width counts as 0, a one-pixel line.
                o->pen.width = std::max(0, ReadI32(emf_, r.at + EMF_PEN_WIDTH));
            }
            return;
        case EMR_EXTCREATEPEN:
            if (r.size < EMF_EXTPEN_WIDTH + 4) return;
            if (TObject* o = Slot(ReadU32(emf_, r.at + 8))) {
                const uint32_t style = ReadU32(emf_, r.at + EMF_EXTPEN_STYLE);
                o->kind = TObject::Kind::Pen;
                o->pen.visible = (style & EMF_PS_STYLE_MASK) != EMF_PS_NULL;
                // A cosmetic pen is always one pixel wide.
                o->pen.width = (style & 0x00010000) != 0
                                   ? static_cast<double>(ReadU32(emf_, r.at + EMF_EXTPEN_WIDTH))
                                   : 0;
            }
            return;
        case EMR_CREATEBRUSHINDIRECT:
            if (r.size < 16) return;
            if (TObject* o = Slot(ReadU32(emf_, r.at + 8))) {
                o->kind = TObject::Kind::Brush;
                o->brush.visible = ReadU32(emf_, r.at + EMF_BRUSH_STYLE) != EMF_BS_NULL;
            }
            return;
        case EMR_SELECTOBJECT: {
            if (r.size < 12) return;
            const uint32_t h = ReadU32(emf_, r.at + 8);
            if ((h & EMF_STOCK) != 0) {
                const uint32_t stock = h & ~EMF_STOCK;
                // Stock numbers 0 to 5 are brushes, of which only 5 is invisible; 6 to 8 are pens
                // one pixel wide, of which only 8 is invisible. Other stock objects change
                // nothing.
                if (stock <= EMF_NULL_BRUSH) brush_.visible = stock != EMF_NULL_BRUSH;
                if (stock >= EMF_WHITE_PEN && stock <= EMF_NULL_PEN)
                    pen_ = {stock != EMF_NULL_PEN, 0};
            } else if (const TObject* o = Slot(h)) {
                // The object is copied, so deleting it or reusing its handle later does not alter
                // the pen or brush in force. An empty slot selects nothing.
                if (o->kind == TObject::Kind::Pen) pen_ = o->pen;
                if (o->kind == TObject::Kind::Brush) brush_ = o->brush;
            }
            return;
        }
        case EMR_DELETEOBJECT:
            if (r.size < 12) return;
            if (TObject* o = Slot(ReadU32(emf_, r.at + 8))) *o = TObject{};
            return;
        default:
            return; // nothing a silhouette needs
        }
    }

    // Grows the table up to the handle asked for; handle 0 stands for the drawing itself and has
    // no slot. Growing can move the entries, so the pointer must be used before the next call.
    TObject* Slot(uint32_t handle) {
        if (handle == 0 || handle >= kMaxHandles) return nullptr;
        if (objects_.size() <= handle) objects_.resize(handle + 1);
        return &objects_[handle];
    }

    // Draws the line through the points with the current pen, one pixel wide or as filled pieces,
    // and takes the work off the segment budget.
    void Stroke(std::span<const TPt> pts, bool closed) {
        if (!pen_.visible || pts.empty()) return;
        // The pen's width is scaled by the mean of both axes: width 4 at scales 0.5 and 0.25 gives
        // 1.5 pixels, which is just wide enough for filled outlines.
        const double width = pen_.width * (std::abs(kx_) + std::abs(ky_)) / 2;
        const size_t n = pts.size();
        // A closed line has one segment more, back to its start, but with two points that would
        // only repeat the first. The count is cut to what is left of the budget.
        const size_t segs =
            std::min(closed && n > 2 ? n : n - 1, kMaxSegments - std::min(segments_, kMaxSegments));
        // The extra one makes a single point, which has no segment, count as work too.
        segments_ += segs + 1;
        if (width < kThinPen) {
            // A single point still marks its pixel.
            if (n == 1) Line(pts[0], pts[0]);
            for (size_t i = 0; i < segs; ++i)
                Line(pts[i], pts[(i + 1) % n]);
            return;
        }
        const double r = width / 2;
        for (size_t i = 0; i < segs; ++i) {
            const TPt a = pts[i], b = pts[(i + 1) % n];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            // Two equal points have no direction to divide by; the disc drawn below still covers
            // the spot.
            if (len == 0) continue;
            // The normal of the segment, scaled to half the pen's width: from (0,0) to (10,0) with
            // r = 2 it is (0,2), so the quad reaches from y -2 to y 2.
            const double nx = -(b.y - a.y) / len * r, ny = (b.x - a.x) / len * r;
            const TPt quad[4] = {{a.x + nx, a.y + ny},
                                 {b.x + nx, b.y + ny},
                                 {b.x - nx, b.y - ny},
                                 {a.x - nx, a.y - ny}};
            fill_.AddOutline(quad);
            // Each piece is filled by itself, so overlapping pieces add up and cannot cancel each
            // other out.
            fill_.Fill(true);
        }
        // Round joins and ends.
        for (size_t i = 0; i <= segs && i < n; ++i) {
            const TPt c = pts[i];
            TPt disc[16];
            for (int k = 0; k < 16; ++k) {
                const double a = k * (2 * std::numbers::pi / 16);
                disc[k] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
            }
            fill_.AddOutline(disc);
            fill_.Fill(true);
        }
    }

    // A one-pixel line between the pixels holding a and b, clipped to the window first when it
    // reaches beyond it.
    void Line(TPt a, TPt b) {
        const double l = m_.x0 - 2.0, t = m_.y0 - 2.0, r = m_.x0 + m_.w + 2.0,
                     btm = m_.y0 + m_.h + 2.0;
        auto inside = [&](TPt p) { return p.x >= l && p.x <= r && p.y >= t && p.y <= btm; };
        if (!inside(a) || !inside(b)) {
            // Liang-Barsky against the window grown by two pixels.
            double t0 = 0, t1 = 1;
            const double dx = b.x - a.x, dy = b.y - a.y;
            // Narrows the part t0..t1 of the line against one border. A negative `p` means the
            // line enters there and a positive one that it leaves; with `p` zero it runs parallel
            // and only its side counts. False means nothing is left.
            auto clip = [&](double p, double q) {
                if (p == 0) return q >= 0;
                const double u = q / p;
                if (p < 0) {
                    if (u > t1) return false;
                    t0 = std::max(t0, u);
                } else {
                    if (u < t0) return false;
                    t1 = std::min(t1, u);
                }
                return true;
            };
            if (!clip(-dx, a.x - l) || !clip(dx, r - a.x) || !clip(-dy, a.y - t) ||
                !clip(dy, btm - a.y))
                return;
            // `b` is moved first because both formulas need the original `a`. With the left border
            // at -2, a line from (-10,5) to (10,5) gets t0 = 8/20 = 0.4 and starts at (-2,5).
            b = {a.x + t1 * dx, a.y + t1 * dy};
            a = {a.x + t0 * dx, a.y + t0 * dy};
        }
        // Rounding down, not towards zero, keeps points left of or above the rectangle outside it:
        // -0.5 belongs to pixel -1, not 0.
        const int32_t x = static_cast<int32_t>(std::floor(a.x)),
                      y = static_cast<int32_t>(std::floor(a.y));
        const int32_t x2 = static_cast<int32_t>(std::floor(b.x)),
                      y2 = static_cast<int32_t>(std::floor(b.y));
        WalkLine(x, y, x2, y2, [this](int32_t px, int32_t py) { Plot(px, py); });
    }

    // Takes pixels of the whole rectangle and drops those outside the window, which the two-pixel
    // margin of the clipping lets through.
    void Plot(int32_t x, int32_t y) {
        x -= m_.x0, y -= m_.y0;
        if (x < 0 || y < 0 || x >= m_.w || y >= m_.h) return;
        m_.cover[static_cast<size_t>(y) * m_.w + x] = 1;
    }

    std::span<const uint8_t> emf_;
    TEmfMask& m_;
    TFiller fill_;
    double fx0_, fy0_, kx_, ky_;
    // Pen, brush, fill mode and position start at the defaults below and hold until a record
    // changes them.
    TPen pen_;     // the device's default: a one-pixel pen
    TBrush brush_; // and a solid brush
    bool winding_ = false;
    std::vector<TObject> objects_;
    TPt cur_;
    bool inPath_ = false, figureOpen_ = false;
    std::vector<TFigure> path_;
    size_t segments_ = 0;
};

TPlainRect ReadRect(std::span<const uint8_t> b, size_t at) {
    return {ReadI32(b, at), ReadI32(b, at + 4), ReadI32(b, at + 8), ReadI32(b, at + 12)};
}

} // namespace

// The size is tested before any field is read, and `h` is written only after all checks, so a
// refused drawing leaves it unchanged.
bool ReadEmfHeader(std::span<const uint8_t> emf, TEmfHeader& h) {
    if (emf.size() < EMF_HEADER_SIZE || ReadU32(emf, 0) != EMR_HEADER) return false;
    const uint32_t size = ReadU32(emf, 4);
    if (size < EMF_HEADER_SIZE || size > emf.size() || size % 4 != 0) return false;
    if (ReadU32(emf, EMF_HDR_SIGNATURE) != EMF_SIGNATURE) return false;
    h.bounds = ReadRect(emf, EMF_HDR_BOUNDS);
    h.frame = ReadRect(emf, EMF_HDR_FRAME);
    h.deviceW = ReadI32(emf, EMF_HDR_DEVICE);
    h.deviceH = ReadI32(emf, EMF_HDR_DEVICE + 4);
    h.millimetersW = ReadI32(emf, EMF_HDR_MILLIMETERS);
    h.millimetersH = ReadI32(emf, EMF_HDR_MILLIMETERS + 4);
    return true;
}

int64_t TEmfMask::Count() const {
    return std::count(cover.begin(), cover.end(), uint8_t{1});
}

// False means an unusable header, a frame without extent or a window above the area limit. A
// rectangle or window with nothing to show returns true, with the mask left as just reset. The
// scale follows the whole rectangle, never the window.
bool PlayEmf(std::span<const uint8_t> emf, int32_t rectW, int32_t rectH, TPlainRect window,
             TEmfMask& out) {
    out = TEmfMask{};
    TEmfHeader h;
    if (!ReadEmfHeader(emf, h)) return false;
    // The frame in logical units: through the reference device's pixels per millimetre, or
    // the bounds when the device is not given.
    double fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
    if (h.deviceW > 0 && h.deviceH > 0 && h.millimetersW > 0 && h.millimetersH > 0 &&
        h.frame.right >= h.frame.left && h.frame.bottom >= h.frame.top) {
        // The frame counts hundredths of a millimetre: 1920 pixels over 480 mm is 0.04 pixels per
        // unit, so a frame from 0 to 2499 ends at 2500 * 0.04 = 100. The added 1 is there because
        // the right and bottom edges are inclusive.
        const double px = h.deviceW / (h.millimetersW * 100.0),
                     py = h.deviceH / (h.millimetersH * 100.0);
        fx0 = h.frame.left * px, fx1 = (h.frame.right + 1.0) * px;
        fy0 = h.frame.top * py, fy1 = (h.frame.bottom + 1.0) * py;
    } else {
        fx0 = h.bounds.left, fx1 = h.bounds.right + 1.0;
        fy0 = h.bounds.top, fy1 = h.bounds.bottom + 1.0;
    }
    // Written as a negated comparison so that a NaN would be refused as well; it also keeps the
    // scales below from dividing by zero.
    if (!(fx1 > fx0) || !(fy1 > fy0)) return false;
    if (rectW <= 0 || rectH <= 0) return true;

    window.left = std::max(window.left, 0);
    window.top = std::max(window.top, 0);
    window.right = std::min(window.right, rectW - 1);
    window.bottom = std::min(window.bottom, rectH - 1);
    if (window.left > window.right || window.top > window.bottom) return true;
    // Counted in 64 bits, since the product of two large sides would not fit into 32.
    const int64_t w = int64_t{window.right} - window.left + 1,
                  hh = int64_t{window.bottom} - window.top + 1;
    if (w * hh > kMaxWindowArea) return false;
    out.x0 = window.left;
    out.y0 = window.top;
    out.w = static_cast<int32_t>(w);
    out.h = static_cast<int32_t>(hh);
    out.cover.assign(static_cast<size_t>(w * hh), 0);
    // A frame 100 units wide shown in a rectangle of 200 pixels gives a horizontal scale of 2;
    // both axes scale independently.
    TPlayer(emf, out, fx0, fy0, rectW / (fx1 - fx0), rectH / (fy1 - fy0)).Play();
    return true;
}

// The window is the whole rectangle, with inclusive borders.
bool PlayEmf(std::span<const uint8_t> emf, int32_t rectW, int32_t rectH, TEmfMask& out) {
    return PlayEmf(emf, rectW, rectH, {0, 0, rectW - 1, rectH - 1}, out);
}

// The mask's own offset is added to (x, y), so the same position fits whichever window was played.
// Pixels outside the bitmap are skipped, and uncovered ones keep their colour.
void PaintEmfMask(TMyBitmap& s, int32_t x, int32_t y, const TEmfMask& m, TColor c) {
    for (int32_t j = 0; j < m.h; ++j) {
        const int32_t sy = y + m.y0 + j;
        if (sy < 0 || sy >= s.Height()) continue;
        const uint8_t* row = m.cover.data() + static_cast<size_t>(j) * m.w;
        for (int32_t i = 0; i < m.w; ++i) {
            const int32_t sx = x + m.x0 + i;
            if (row[i] != 0 && sx >= 0 && sx < s.Width()) s.SetPixel(sx, sy, c);
        }
    }
}

} // namespace quorl
