// The irregular cutter's cells: one random site per grid cell, the Voronoi regions of the sites
// within the jigsaw rectangle evened out by two relaxation rounds, and the edge records the
// painting works from.
#pragma once

#include "cut/cut_job.h"
#include "cut/tab_curves.h"
#include "game/game_state.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quorl {

// A cell's polygon never needs more sides than this with one site per grid cell; the figure
// pieces' repairs append edges into the free slots.
inline constexpr int MAX_CELL_EDGES = 20;

// Where an edge record lives: cell and slot; Cell -1 for none.
struct TEdgeRef {
    int32_t Cell = -1;
    int32_t Slot = -1;
    [[nodiscard]] bool IsSet() const { return Cell >= 0; }
    friend bool operator==(const TEdgeRef&, const TEdgeRef&) = default;
};

// One side of a cell's polygon.
struct EDGE_REC {
    // End points, ordered so that Y1 < Y2, or Y1 = Y2 and X1 <= X2.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // While the cells are built, the exact end points; while painting, the edge's line across
    // the jigsaw rectangle (figure pieces extend edges along it).
    double LineX1 = 0, LineY1 = 0, LineX2 = 0, LineY2 = 0;
    double Len = 0;
    int16_t Nb = -1;  // the cell across the edge; -1 for a side of the jigsaw rectangle
    TEdgeRef Twin;    // the same boundary as the neighbour stores it
    uint8_t Side = 0; // which cell the tab's knob enters
    uint8_t Live = 0; // takes part in the painting
    uint8_t Moved = 0;
    int16_t FigA = -1, FigB = -1; // figure cells the edge was extended to
};

// An edge's end points in whole pixels (truncated, as the painting draws them).
inline TPointI EdgeStart(const EDGE_REC& e) {
    return {static_cast<int32_t>(e.X1), static_cast<int32_t>(e.Y1)};
}
inline TPointI EdgeEnd(const EDGE_REC& e) {
    return {static_cast<int32_t>(e.X2), static_cast<int32_t>(e.Y2)};
}

struct CELL_REC {
    int32_t SiteIX = 0, SiteIY = 0; // the site in whole pixels
    double SiteFX = 0, SiteFY = 0;  // the site as relaxed and kept for painting
    std::array<EDGE_REC, MAX_CELL_EDGES> Edges{};
    int32_t EdgeCount = 0;
    int32_t Cell = 0; // own index
};

// What every painting attempt starts from: the final sites and their cells' exact edges.
struct CELL_BACKUP {
    struct Edge {
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        int16_t Nb = -1;
    };
    double SiteFX = 0, SiteFY = 0;
    int32_t EdgeCount = 0;
    int32_t FirstEdge = 0; // where the cell's edges start in TCellBackup::edges
};

// The backup of every cell, the edges kept one cell after the other.
struct TCellBackup {
    std::vector<CELL_BACKUP> cells;
    std::vector<CELL_BACKUP::Edge> edges;

    CELL_BACKUP& operator[](size_t i) { return cells[i]; }
    const CELL_BACKUP& operator[](size_t i) const { return cells[i]; }
    [[nodiscard]] size_t size() const { return cells.size(); }
    [[nodiscard]] std::span<const CELL_BACKUP::Edge> Edges(size_t i) const {
        return std::span(edges).subspan(static_cast<size_t>(cells[i].FirstEdge),
                                        static_cast<size_t>(cells[i].EdgeCount));
    }
};

using TCellTable = std::vector<CELL_REC>;

// Sites of pieces 0 .. TileNum - 1, drawn from g.table.Rng in index order (cells laid out first).
void PlaceSites(TCutPieces g, TCellTable& cells);
// What the player is told when the cells cannot be built.
inline constexpr const char* FIRST_EDGE_FAILED = "Finding first edge failed!";

// The cells of the current integer sites; false when there are fewer than two sites to build
// from (the cells then have no edges).
bool BuildCells(const JIG_P& p, TCellTable& cells);
// The mean of the end points of a cell's edges; false for a cell without edges.
bool RelaxationPoint(const CELL_REC& c, double& x, double& y);
// Sites, cells, two relaxation rounds, and the backup the painting restores from; false when
// the cells could not be built (BuildCells), the backup then made of cells without edges.
bool RelaxAndBuild(TCutPieces g, TCellTable& cells, TCellBackup& backup);
// Edge records, piece boxes, seeds and neighbour lists as a painting attempt starts from them.
void PrepareEdges(TCutPieces g, TCellTable& cells, const TCellBackup& backup);
// The line through two points across the jigsaw rectangle, ends in the points' order; the
// points themselves when they coincide.
void EdgeChord(const JIG_P& p, double x1, double y1, double x2, double y2, double& cx1, double& cy1,
               double& cx2, double& cy2);

} // namespace quorl
