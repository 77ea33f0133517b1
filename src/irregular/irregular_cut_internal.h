// The irregular cutter's steps: tab fitting and its acceptance test, the template choice and
// the cutter itself, open to tests and benchmarks. The game cuts through CutIrregular.
#pragma once

#include "cut/tab_curves.h"
#include "cut/tab_templates.h"
#include "irregular/irregular_cells.h"
#include "irregular/irregular_cut.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quorl {

// Where a tab must keep clear: the working surface it is tested against, the jigsaw rectangle,
// the picture size and the clearances (D straight, Dd diagonally).
struct TTabArea {
    const TMyBitmap& work;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t imageW = 0, imageH = 0;
    int32_t D = 0, Dd = 0;
};
TTabArea MakeTabArea(const TMyBitmap& work, const JIG_P& p);

inline constexpr TPlainRect NO_BOUNDS{10000, 10000, -10000, -10000};

// The acceptance test of a placed tab: every sample inside the jigsaw rectangle, not aligned
// with a site, and (away from the edge's corners S and E) with white all round it for D
// pixels. `bounds` gets the box of the samples.
bool Clearance(const TTabArea& a, const TTabPoints& pts, int32_t count, TPointI own, TPointI nb,
               TPointI s, TPointI e, TPlainRect& bounds);

// An edge between two cells as a tab is fitted onto it.
struct TTabEdge {
    TPointI i, j;             // the edge's end points
    TPointI own, nb;          // the sites of the cell and of its neighbour
    double hOwn = 0, hNb = 0; // the sites' distances from the edge's line
    TColor k = 0;             // the colour the tab is drawn in
};

// A tab as drawn: its template, mirrored or not, on which side and how high (the curve is
// placed again from these alone).
struct TDrawnTab {
    bool drawn = false;
    int32_t t = 0;
    bool mirror = false;
    int32_t side = 0;
    double f = 0;
};

// Fits template t onto the edge i-j with its knob on `side`, flattened so that it stops short
// of the site on that side (hOwn and hNb: the sites' distances from the edge's line), tests it
// and draws it in colour k. True when drawn, or when there was nothing to draw; `bounds` is
// the curve's box (NO_BOUNDS when nothing was drawn). `drawn`, when given, gets mirror, side
// and height when a curve is drawn (its template index is left to the caller).
bool ArtTab(TMyBitmap& work, const TTabArea& a, const TTabEdge& edge, int32_t side,
            const TAB_TEMPLATE& t, bool mirror, TPlainRect& bounds, TDrawnTab* drawn = nullptr);

// Distance of p from the line through i and j, from the triangle's side lengths.
double HeronHeight(TPointI i, TPointI j, TPointI p);

// The templates an edge may get in a style, before the random pick.
struct TTabCandidates {
    std::array<int32_t, 7> t{};
    int32_t count = 0;
};
TTabCandidates TabCandidates(const JIG_P& p, int32_t style, const EDGE_REC& e);
// The templates tried, in order, when the chosen one fits nowhere.
std::span<const int32_t> FallbackTemplates(int32_t style);

// One irregular cut from start to published cut picture.
class TIrregularCutter {
public:
    // Shape style 3 sets the library's figures into the cut (none when it is empty).
    explicit TIrregularCutter(TCutJob& cx, const TFigureLibrary& figures = NoFigures());

    // Start, Paint and Finish in a row; painted again, with the same random choices, while
    // pieces with the same key run together.
    void Run();
    // Working surface, grid, sites and cells.
    void Start();
    // Up to three painting attempts; true when one of them filled every piece.
    bool Paint();
    // One painting from the backed-up cells; true when every piece was filled.
    bool PaintAttempt();
    // Frame, pockets, tidying, the frame piece, the published cut picture, and the messages
    // when a piece could not be filled.
    void Finish();

    TCellTable cells;
    TCellBackup backup;
    int32_t repaints = 0; // paintings repeated to part pieces with the same key
    // A repeated painting draws the lines, tabs and fills of the first one again in the new
    // keys instead of fitting every tab anew: where pieces lie and what the random numbers
    // choose never depends on a key. Off, every painting is made from scratch.
    bool redrawRepaints = true;
    int32_t failedIndex = -1, failedX = 0, failedY = 0;

private:
    void AssignSides();
    void DrawEdges();
    void DrawEdge(int32_t cell, EDGE_REC& e, TColor k);
    bool TryTemplate(int32_t t, bool mirror, const EDGE_REC& e, const TTabEdge& edge,
                     TPlainRect& bounds, TDrawnTab& drawn);
    bool ChooseMirror(TPointI i, TPointI j);
    void FillPieces();
    // A line in colour k, recorded as piece's (-1: the frame's).
    void PaintLine(int32_t piece, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor k);
    // Draws the recorded painting again, each line, tab and fill in its piece's key.
    void Redraw();
    bool FigureSteps();
    // Frame, pockets, tidying, settled pieces with keys of their own; returns the pieces whose
    // key still clashes with another piece's.
    std::vector<int32_t> Settle();
    // The frame piece and the messages (CutGame publishes the cut picture).
    void Publish();
    // Keys given instead of the grid's after a clash, in the order given.
    std::vector<std::pair<int32_t, uint8_t>> keys_;
    // What the last painting attempt drew, in order; `piece` gives the colour (-1: the frame).
    struct TPaintStep {
        enum : uint8_t { Line, Tab, Fill } kind;
        bool mirror = false;
        uint8_t side = 0;
        int32_t piece = -1;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a line's or tab's ends; a fill's seed in x1, y1
        int32_t t = 0;                          // a tab's template and height
        double f = 0;
    };
    std::vector<TPaintStep> painted_;
    bool withoutFigures_ = false; // the last resort after three failed attempts
    [[nodiscard]] bool IsFigureCell(int32_t i) const;

    TCutJob& cx_;
    TCutPieces g_;
    int32_t style_ = 0;
    std::span<const TAB_TEMPLATE> templates_;
    const TFigureLibrary& figures_;
};

} // namespace quorl
