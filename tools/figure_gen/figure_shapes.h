// The silhouettes of the figure library, drawn as vector outlines in a design space of about
// 100 x 100 units (y down). A silhouette is the union of its parts; every part is a closed
// outline of cubic Bézier segments or a straight polygon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorl::figgen {

struct TDPoint {
    double x = 0, y = 0;
};

// A node of a smooth outline; a sharp node is a corner.
struct TNode {
    double x = 0, y = 0;
    bool sharp = false;
};

struct TBezier {
    TDPoint p0, c1, c2, p3;
};

struct TPart {
    std::vector<TBezier> curve; // a closed chain of segments, or empty for a polygon
    std::vector<TDPoint> polygon;
    bool wide = false; // a polygon written with 32-bit points
};

struct TSilhouette {
    std::string name;
    std::vector<TPart> parts;
    uint8_t flipH = 1; // may be mirrored left to right
    uint8_t flipV = 0; // may be mirrored top to bottom

    TSilhouette& Ellipse(double cx, double cy, double rx, double ry, double degrees = 0);
    TSilhouette& Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }
    // A closed smooth outline through the nodes (Catmull-Rom), corners at sharp nodes.
    TSilhouette& Smooth(const std::vector<TNode>& nodes);
    TSilhouette& Polygon(const std::vector<TDPoint>& pts, bool wide = false);
    // A thick line with round ends.
    TSilhouette& Capsule(double x1, double y1, double x2, double y2, double r);
    TSilhouette& Flips(uint8_t h, uint8_t v) {
        flipH = h;
        flipV = v;
        return *this;
    }
};

std::vector<TSilhouette> AllSilhouettes();

} // namespace quorl::figgen
