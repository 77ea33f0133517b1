/*
 * Describes silhouettes as lists of closed parts, on a grid of roughly 100 x 100 units with y
 * growing downwards. A shape method appends its part and returns the silhouette, so a figure is
 * one chain of calls. Round outlines become cubic Bézier segments, and polygons stay lists of
 * points. The generator fills the parts one after another, so overlapping parts merge whichever
 * way their outlines run. It scales each figure by its own bounds, so proportions count and not
 * absolute size.
 */
#include "figure_shapes.h"

#include <cmath>
#include <numbers>

namespace quorl::figgen {

namespace {

constexpr double kPi = std::numbers::pi;

TDPoint Lerp(TDPoint a, TDPoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Control points at the thirds keep the cubic exactly on the line, so straight edges can share a
// segment list with arcs.
TBezier Line(TDPoint a, TDPoint b) {
    return {a, Lerp(a, b, 1.0 / 3), Lerp(a, b, 2.0 / 3), b};
}

// A circular arc from angle a0 to a1 (radians; y down, so growing angles run clockwise on
// screen) in pieces of at most a quarter turn.
void Arc(std::vector<TBezier>& out, TDPoint c, double r, double a0, double a1) {
    // A full turn is 4 quarter turns, and the small tolerance keeps a rounding error from making
    // it 5 pieces. The lower bound of 1 avoids a division by zero when both angles are equal.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / (kPi / 2) - 1e-9)));
    // k is the handle length for radius 1, about 0.552 for a quarter turn. When the angles fall,
    // step and k are negative, which turns the handles to the direction of travel.
    const double step = (a1 - a0) / n, k = 4.0 / 3 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        const double a = a0 + i * step, b = a + step;
        const TDPoint p0{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        const TDPoint p3{c.x + r * std::cos(b), c.y + r * std::sin(b)};
        // The handles lie on the tangents, forward from the start and backward from the end, so
        // neighbouring pieces join without a kink.
        out.push_back({p0,
                       {p0.x - k * r * std::sin(a), p0.y + k * r * std::cos(a)},
                       {p3.x + k * r * std::sin(b), p3.y - k * r * std::cos(b)},
                       p3});
    }
}

} // namespace

// Scaling, turning and shifting the control points does the same to the whole curve, so a unit
// circle serves for any ellipse. The radii must come before the turn, or the shape would be
// skewed. Positive degrees turn clockwise on screen: at -15 degrees, the top of an ellipse at (63,
// 16) with radii 6.5 and 16 moves to about (58.9, 0.5).
TSilhouette& TSilhouette::Ellipse(double cx, double cy, double rx, double ry, double degrees) {
    std::vector<TBezier> unit;
    Arc(unit, {0, 0}, 1, 0, 2 * kPi);
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    auto map = [&](TDPoint p) {
        const double x = p.x * rx, y = p.y * ry;
        return TDPoint{cx + x * c - y * s, cy + x * s + y * c};
    };
    TPart part;
    for (const TBezier& b : unit)
        part.curve.push_back({map(b.p0), map(b.c1), map(b.c2), map(b.p3)});
    parts.push_back(std::move(part));
    return *this;
}

// Runs a closed curve through the nodes in order, one cubic per node. A handle is a sixth of the
// vector between the node's neighbours: (50, 4) between (24, 12) and (76, 12) gets its forward
// handle at about (58.7, 4), so the curve is level there.
TSilhouette& TSilhouette::Smooth(const std::vector<TNode>& nodes) {
    TPart part;
    const size_t n = nodes.size();
    for (size_t i = 0; i < n; ++i) {
        // Adding n first keeps the unsigned index from wrapping at i = 0, where the previous node
        // is the last one.
        const TNode& p0 = nodes[(i + n - 1) % n];
        const TNode& p1 = nodes[i];
        const TNode& p2 = nodes[(i + 1) % n];
        const TNode& p3 = nodes[(i + 2) % n];
        // A sharp node keeps its handles on itself, which allows a corner. Two sharp nodes in a
        // row give a straight edge.
        const TDPoint c1 = p1.sharp ? TDPoint{p1.x, p1.y}
                                    : TDPoint{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
        // Uses the same neighbour difference as the next segment's first handle, but backwards, so
        // both handles of a smooth node lie on one line.
        const TDPoint c2 = p2.sharp ? TDPoint{p2.x, p2.y}
                                    : TDPoint{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
        part.curve.push_back({{p1.x, p1.y}, c1, c2, {p2.x, p2.y}});
    }
    parts.push_back(std::move(part));
    return *this;
}

// The empty curve list tells the generator to write a polygon record. There, wide selects
// EMR_POLYGON instead of EMR_POLYGON16; the outline stays the same.
TSilhouette& TSilhouette::Polygon(const std::vector<TDPoint>& pts, bool wide) {
    TPart part;
    part.polygon = pts;
    part.wide = wide;
    parts.push_back(std::move(part));
    return *this;
}

// One closed loop: along one side, around the second end, back along the other side and around the
// first end. Each segment must start where the last one stopped, as the generator takes a start
// point from the first segment alone.
TSilhouette& TSilhouette::Capsule(double x1, double y1, double x2, double y2, double r) {
    const double len = std::hypot(x2 - x1, y2 - y1);
    // Equal end points give no direction, and dividing by their distance would fail.
    if (len == 0) return Circle(x1, y1, r);
    const double dx = (x2 - x1) / len, dy = (y2 - y1) / len;
    // The normal is the direction turned a quarter clockwise on screen: for a capsule pointing
    // right it is (0, 1), downwards, and an is kPi / 2.
    const double nx = -dy, ny = dx, an = std::atan2(ny, nx);
    TPart part;
    part.curve.push_back(Line({x1 + r * nx, y1 + r * ny}, {x2 + r * nx, y2 + r * ny}));
    // Falling angles lead around the outer side: for a capsule pointing right, from the bottom
    // past the far right to the top. This runs opposite to an ellipse, so both in one path under
    // the winding rule would cancel out where they overlap.
    Arc(part.curve, {x2, y2}, r, an, an - kPi);
    part.curve.push_back(Line({x2 - r * nx, y2 - r * ny}, {x1 - r * nx, y1 - r * ny}));
    Arc(part.curve, {x1, y1}, r, an + kPi, an);
    parts.push_back(std::move(part));
    return *this;
}

// The order of this list is the order of the records in the library file, so a figure added in the
// middle moves the later ones to new places.
std::vector<TSilhouette> AllSilhouettes() {
    std::vector<TSilhouette> all;
    // The reference points into the vector and is good only until the next add, which may move the
    // elements, so each chain must be finished first.
    auto add = [&](const char* name) -> TSilhouette& {
        all.push_back({});
        all.back().name = name;
        return all.back();
    };

    // Animals.
    add("cat")
        .Ellipse(52, 70, 22, 26)
        .Circle(44, 33, 16)
        .Polygon({{30, 30}, {31, 8}, {44, 19}})
        .Polygon({{44, 19}, {57, 8}, {59, 30}})
        .Ellipse(44, 93, 14, 5)
        .Capsule(70, 90, 88, 76, 5.5)
        .Capsule(88, 76, 86, 56, 5.5);
    add("dog")
        .Circle(30, 26, 13)
        .Capsule(13, 31, 24, 31, 7)
        .Ellipse(39, 29, 6, 12, 15)
        .Smooth({{24, 34},
                 {40, 30},
                 {54, 44},
                 {70, 56},
                 {80, 74},
                 {80, 94, true},
                 {30, 94, true},
                 {32, 70},
                 {28, 50}})
        .Capsule(36, 60, 36, 94, 6)
        .Ellipse(64, 80, 17, 15)
        .Capsule(78, 84, 94, 72, 4.5)
        .Ellipse(33, 95, 9, 4);
    // The second ear's tip lies at about y -0.7. Negative coordinates are fine, as the generator
    // shifts each figure by its bounds.
    add("rabbit")
        .Ellipse(45, 68, 30, 24)
        .Circle(72, 42, 15)
        .Ellipse(63, 16, 6.5, 16, -15)
        .Ellipse(77, 15, 6.5, 16, 12)
        .Ellipse(70, 29, 7, 6)
        .Circle(15, 62, 9)
        .Ellipse(70, 90, 12, 5.5)
        .Ellipse(38, 89, 18, 7);
    // The tail's two capsules share an end point and radius, so their round ends fill the joint.
    add("mouse")
        .Ellipse(44, 64, 30, 20)
        .Ellipse(76, 60, 17, 12, 15)
        .Circle(64, 42, 12)
        .Capsule(16, 68, 6, 54, 4.5)
        .Capsule(6, 54, 12, 38, 4.5)
        .Ellipse(30, 83, 9, 4.5)
        .Ellipse(60, 83, 9, 4.5);
    add("squirrel")
        .Ellipse(40, 64, 17, 25, -12)
        .Circle(30, 32, 13)
        .Polygon({{30, 24}, {37, 6}, {42, 24}})
        .Ellipse(20, 36, 7, 5.5)
        .Smooth({{50, 88},
                 {74, 84},
                 {88, 66},
                 {90, 42},
                 {82, 22},
                 {68, 12},
                 {56, 14},
                 {56, 26},
                 {66, 34},
                 {70, 50},
                 {62, 66},
                 {50, 72}})
        .Ellipse(40, 90, 16, 6);
    add("elephant")
        .Ellipse(42, 46, 32, 22)
        .Circle(74, 38, 16)
        .Ellipse(64, 42, 11, 15)
        .Capsule(84, 44, 89, 64, 6.5)
        .Capsule(89, 64, 95, 76, 5.5)
        .Capsule(20, 56, 20, 88, 7.5)
        .Capsule(32, 58, 32, 88, 7.5)
        .Capsule(56, 58, 56, 88, 7.5)
        .Capsule(66, 56, 66, 88, 7.5)
        .Capsule(11, 40, 6, 56, 3.5);
    add("whale")
        .Smooth({{2, 56},
                 {6, 40},
                 {22, 30},
                 {48, 30},
                 {68, 38},
                 {82, 38},
                 {90, 30, true},
                 {88, 46},
                 {74, 58},
                 {50, 66},
                 {22, 66},
                 {8, 62}})
        .Smooth({{85, 36, true},
                 {78, 18},
                 {83, 14},
                 {92, 25, true},
                 {101, 16},
                 {104, 22},
                 {94, 38, true}})
        .Ellipse(34, 64, 11, 5.5, 35);
    // The sharp fin roots lie inside the body, so no gap opens: for (42, 34), (13/34)² + (16/20)²
    // is 0.79, below 1.
    add("fish")
        .Ellipse(55, 50, 34, 20)
        .Smooth({{30, 50, true}, {6, 28}, {12, 50, true}, {6, 72}})
        .Smooth({{42, 34, true}, {56, 16}, {68, 34, true}})
        .Smooth({{52, 66, true}, {60, 80}, {68, 66, true}});
    add("bird")
        .Ellipse(45, 56, 28, 18, -20)
        .Circle(70, 35, 13)
        .Polygon({{80, 29}, {96, 37}, {80, 42}})
        .Smooth({{28, 58, true}, {6, 74}, {8, 84, true}, {34, 72}})
        .Ellipse(52, 74, 9, 6);
    add("duck")
        .Smooth({{10, 64},
                 {22, 52},
                 {46, 50},
                 {70, 46},
                 {90, 32, true},
                 {88, 56},
                 {76, 76},
                 {44, 82},
                 {20, 76}})
        .Capsule(26, 30, 30, 56, 10)
        .Circle(26, 28, 14)
        .Ellipse(8, 33, 10, 5);
    // Points left and right pair up as x and 100 - x, so change both sides together.
    add("owl")
        .Smooth({{50, 14},
                 {70, 18},
                 {80, 40},
                 {80, 64},
                 {68, 88},
                 {50, 94},
                 {32, 88},
                 {20, 64},
                 {20, 40},
                 {30, 18}})
        .Polygon({{24, 26}, {20, 2}, {42, 16}})
        .Polygon({{76, 26}, {80, 2}, {58, 16}})
        .Ellipse(40, 95, 8, 4)
        .Ellipse(60, 95, 8, 4);
    add("penguin")
        .Ellipse(50, 56, 24, 38)
        .Polygon({{30, 28}, {12, 33}, {30, 38}})
        .Ellipse(28, 62, 6, 20, 20)
        .Ellipse(72, 62, 6, 20, -20)
        .Ellipse(40, 94, 10, 4.5)
        .Ellipse(60, 94, 10, 4.5);
    add("turtle")
        .Smooth({{12, 64, true}, {18, 44}, {34, 30}, {50, 27}, {66, 31}, {78, 45}, {82, 64, true}})
        .Ellipse(47, 64, 38, 6)
        .Capsule(78, 60, 88, 55, 6.5)
        .Ellipse(91, 54, 9, 7.5)
        .Ellipse(28, 73, 8.5, 7)
        .Ellipse(64, 73, 8.5, 7)
        .Polygon({{12, 60}, {2, 68}, {14, 68}});
    add("snail")
        .Circle(40, 46, 26)
        .Smooth({{8, 80, true}, {30, 70}, {60, 70}, {80, 58}, {90, 46}, {97, 58}, {90, 80, true}})
        .Capsule(84, 56, 80, 30, 4.5)
        .Capsule(91, 56, 96, 32, 4.5);
    // Mirroring an ellipse takes 100 - cx and the negated angle, as in each pair of wings.
    add("butterfly")
        .Ellipse(30, 36, 24, 17, -30)
        .Ellipse(70, 36, 24, 17, 30)
        .Ellipse(36, 68, 14, 18, 25)
        .Ellipse(64, 68, 14, 18, -25)
        .Capsule(50, 24, 50, 82, 6)
        .Ellipse(50, 52, 12, 16)
        .Capsule(48, 24, 40, 8, 3.5)
        .Capsule(52, 24, 60, 8, 3.5)
        .Flips(1, 1);
    add("teddy")
        .Circle(50, 30, 18)
        .Circle(33, 15, 8.5)
        .Circle(67, 15, 8.5)
        .Ellipse(50, 66, 21, 25)
        .Ellipse(28, 58, 8.5, 15, 30)
        .Ellipse(72, 58, 8.5, 15, -30)
        .Circle(35, 88, 11)
        .Circle(65, 88, 11);

    // Plants.
    add("leaf")
        .Smooth({{50, 4, true},
                 {70, 24},
                 {78, 50},
                 {68, 74},
                 {52, 88, true},
                 {32, 74},
                 {22, 50},
                 {30, 24}})
        .Capsule(52, 84, 57, 98, 3.5)
        .Flips(1, 1);
    add("tree")
        .Circle(50, 28, 22)
        .Circle(30, 42, 17)
        .Circle(70, 42, 17)
        .Circle(40, 54, 16)
        .Circle(60, 54, 16)
        .Polygon({{43, 56}, {57, 56}, {60, 92}, {40, 92}})
        .Polygon({{34, 98}, {66, 98}, {58, 88}, {42, 88}});
    // A single outline, down the right side and back up the left, with x mirrored about 50.
    add("fir").Polygon({{50, 2},
                        {68, 28},
                        {60, 28},
                        {76, 52},
                        {66, 52},
                        {84, 78},
                        {57, 78},
                        {57, 96},
                        {43, 96},
                        {43, 78},
                        {16, 78},
                        {34, 52},
                        {24, 52},
                        {40, 28},
                        {32, 28}},
                       true);
    add("tulip")
        .Smooth({{30, 10, true},
                 {40, 22},
                 {50, 6, true},
                 {60, 22},
                 {70, 10, true},
                 {73, 34},
                 {62, 50},
                 {50, 54},
                 {38, 50},
                 {27, 34}})
        .Capsule(50, 50, 50, 96, 4.5)
        .Smooth({{50, 92, true}, {34, 74}, {28, 54, true}, {42, 66}, {54, 82}});
    // Each arm starts inside the trunk, which spans x 39 to 61, and turns upwards at a shared
    // elbow.
    add("cactus")
        .Capsule(50, 16, 50, 86, 11)
        .Capsule(40, 62, 24, 62, 8)
        .Capsule(24, 62, 24, 38, 8)
        .Capsule(60, 50, 76, 50, 8)
        .Capsule(76, 50, 76, 26, 8)
        .Polygon({{30, 84}, {70, 84}, {66, 99}, {34, 99}});
    add("mushroom")
        .Smooth({{8, 48, true},
                 {14, 26},
                 {32, 10},
                 {50, 6},
                 {68, 10},
                 {86, 26},
                 {92, 48, true},
                 {70, 53},
                 {50, 55},
                 {30, 53}})
        .Smooth({{38, 50}, {62, 50}, {66, 88}, {60, 96}, {40, 96}, {34, 88}});
    add("apple")
        .Smooth({{50, 26},
                 {66, 18},
                 {84, 26},
                 {92, 48},
                 {86, 74},
                 {70, 92},
                 {58, 90},
                 {50, 93},
                 {42, 90},
                 {30, 92},
                 {14, 74},
                 {8, 48},
                 {16, 26},
                 {34, 18}})
        .Capsule(50, 28, 53, 6, 3.5)
        .Ellipse(63, 8, 10, 5, -20);
    add("pear")
        .Smooth({{50, 18},
                 {60, 22},
                 {63, 38},
                 {72, 58},
                 {77, 76},
                 {66, 92},
                 {50, 96},
                 {34, 92},
                 {23, 76},
                 {28, 58},
                 {37, 38},
                 {40, 22}})
        .Capsule(50, 20, 53, 4, 3.5)
        .Ellipse(62, 10, 9, 4.5, -25);
    add("acorn")
        .Smooth({{14, 36, true}, {22, 22}, {50, 14}, {78, 22}, {86, 36, true}, {50, 40}})
        .Smooth({{22, 34}, {78, 34}, {76, 60}, {64, 84}, {50, 96, true}, {36, 84}, {24, 60}})
        .Capsule(50, 18, 54, 4, 3.5);

    // Shapes and things.
    add("heart").Smooth({{50, 28, true},
                         {60, 14},
                         {76, 10},
                         {90, 20},
                         {94, 36},
                         {86, 56},
                         {68, 76},
                         {50, 92, true},
                         {32, 76},
                         {14, 56},
                         {6, 36},
                         {10, 20},
                         {24, 10},
                         {40, 14}});
    {
        std::vector<TDPoint> star;
        for (int i = 0; i < 10; ++i) {
            // Ten points, 36 degrees apart, alternate between the outer and inner radius. The
            // first is the top at (50, 2), the second about (64.1, 32.6).
            const double a = -kPi / 2 + i * kPi / 5, r = i % 2 == 0 ? 50 : 24;
            star.push_back({50 + r * std::cos(a), 52 + r * std::sin(a)});
        }
        add("star").Polygon(star, true).Flips(1, 1);
    }
    // The capsule closes the gaps between the circles and gives the cloud a flat base at y 77.
    add("cloud")
        .Circle(30, 56, 18)
        .Circle(50, 42, 22)
        .Circle(72, 52, 18)
        .Circle(86, 64, 12)
        .Circle(14, 66, 11)
        .Capsule(14, 68, 86, 68, 9)
        .Flips(1, 1);
    // The chimney's lower corners, at y 22 and 32, lie just below the roof line, which passes
    // about 18.7 and 29.5 there.
    add("house")
        .Polygon({{50, 6}, {92, 44}, {82, 44}, {82, 94}, {18, 94}, {18, 44}, {8, 44}})
        .Polygon({{64, 10}, {76, 10}, {76, 32}, {64, 22}});
    add("lighthouse")
        .Polygon({{38, 30}, {62, 30}, {68, 92}, {32, 92}})
        .Polygon({{30, 25}, {70, 25}, {70, 32}, {30, 32}})
        .Polygon({{40, 12}, {60, 12}, {60, 26}, {40, 26}})
        .Polygon({{35, 14}, {50, 2}, {65, 14}})
        .Polygon({{22, 88}, {78, 88}, {78, 97}, {22, 97}});
    add("bell")
        .Smooth({{50, 8},
                 {62, 12},
                 {68, 24},
                 {69, 44},
                 {74, 64},
                 {88, 80, true},
                 {12, 80, true},
                 {26, 64},
                 {31, 44},
                 {32, 24},
                 {38, 12}})
        .Circle(50, 86, 9)
        .Circle(50, 7, 6.5);
    add("balloon")
        .Smooth({{50, 4},
                 {76, 12},
                 {90, 36},
                 {82, 60},
                 {62, 78},
                 {38, 78},
                 {18, 60},
                 {10, 36},
                 {24, 12}})
        .Polygon({{38, 72}, {62, 72}, {58, 88}, {42, 88}})
        .Polygon({{38, 86}, {62, 86}, {60, 99}, {40, 99}});
    // The sails leave x 49 to 53 open; the mast, 7 units wide, covers that gap.
    add("sailboat")
        .Polygon({{4, 72}, {96, 72}, {80, 92}, {20, 92}})
        .Polygon({{49, 6}, {49, 76}, {12, 76}})
        .Polygon({{53, 16}, {53, 76}, {84, 76}})
        .Capsule(51, 4, 51, 76, 3.5);
    add("car")
        .Smooth({{6, 62},
                 {9, 48, true},
                 {24, 43},
                 {34, 27},
                 {64, 25},
                 {78, 41},
                 {93, 47},
                 {95, 62},
                 {88, 70, true},
                 {12, 70, true}})
        .Circle(26, 70, 11.5)
        .Circle(74, 70, 11.5);
    // The last part has four sharp nodes, so Smooth yields a plain rectangle, the band under the
    // points.
    add("crown")
        .Polygon({{12, 80},
                  {4, 32},
                  {10, 30},
                  {30, 52},
                  {46, 20},
                  {54, 20},
                  {70, 52},
                  {90, 30},
                  {96, 32},
                  {88, 80}})
        .Circle(7, 28, 6.5)
        .Circle(50, 16, 7.5)
        .Circle(93, 28, 6.5)
        .Smooth({{10, 78, true}, {90, 78, true}, {90, 92, true}, {10, 92, true}});
    add("bulb")
        .Circle(50, 38, 32)
        .Polygon({{33, 60}, {67, 60}, {63, 80}, {37, 80}})
        .Smooth({{36, 78, true}, {64, 78, true}, {64, 90}, {56, 97}, {44, 97}, {36, 90}});
    add("pawn")
        .Circle(50, 18, 13)
        .Ellipse(50, 34, 15, 4.5)
        .Smooth({{40, 34, true},
                 {60, 34, true},
                 {64, 60},
                 {74, 78},
                 {82, 84},
                 {82, 95, true},
                 {18, 95, true},
                 {18, 84},
                 {26, 78},
                 {36, 60}})
        .Flips(0, 0);
    add("guitar")
        .Circle(50, 72, 23)
        .Circle(50, 44, 17)
        .Capsule(50, 42, 50, 10, 5.5)
        .Smooth({{42, 2, true}, {58, 2, true}, {58, 14, true}, {42, 14, true}});
    // Along the lower edge, sharp nodes at y 46 alternate with smooth ones at y 40, which makes
    // four scallops.
    add("umbrella")
        .Smooth({{4, 46, true},
                 {12, 24},
                 {30, 9},
                 {50, 5},
                 {70, 9},
                 {88, 24},
                 {96, 46, true},
                 {83, 40},
                 {72, 46, true},
                 {61, 40},
                 {50, 46, true},
                 {39, 40},
                 {28, 46, true},
                 {17, 40}})
        .Capsule(50, 40, 50, 84, 4.5)
        .Capsule(50, 84, 43, 93, 4.5)
        .Capsule(43, 93, 34, 87, 4.5);
    // The hat's brim and crown overlap from y 20 to 21 at the least, so they print as one piece.
    add("snowman")
        .Circle(50, 74, 24)
        .Circle(50, 38, 17)
        .Polygon({{34, 24}, {66, 24}, {66, 20}, {34, 20}})
        .Polygon({{39, 21}, {61, 21}, {59, 2}, {41, 2}});
    return all;
}

} // namespace quorl::figgen
