// The helpers that tidy the table: finding and spreading loose pieces, edge pieces to a
// pocket, sorting by colour. The layouts and the colour rules are in tidy/; here they meet the
// windows.
#include "game/piece_box.h"
#include "play/play_controller.h"
#include "play/win_layout.h"
#include "tidy/free_places.h"
#include "tidy/group_sight.h"
#include "tidy/piece_colour.h"

#include <algorithm>
#include <array>

namespace quorl {

namespace {

// Room left between pieces laid out in rows, so that each can be picked up on its own.
constexpr int32_t kGap = 4;

bool IsPocket(int32_t win) {
    return win >= MW_POCKET1 && win <= MW_POCKET4;
}

} // namespace

std::vector<int32_t> TPlayController::SinglePieces(int32_t win, bool selectedOnly) const {
    std::vector<int32_t> out;
    const int32_t n = g_.params.Cur.TotalTileNum;
    const int32_t frame = g_.IsFramed() ? n - 1 : -1;
    std::vector<ORDER_ITEM> order;
    for (int32_t i = 0; i < n; ++i)
        if (g_.table.aJigs[static_cast<size_t>(i)].Win == win)
            order.push_back({g_.table.aJigs[static_cast<size_t>(i)].Group, i});
    std::stable_sort(order.begin(), order.end(),
                     [](const ORDER_ITEM& a, const ORDER_ITEM& b) { return a.Group < b.Group; });
    const int32_t weightGroup =
        weight_ >= 0 && weight_ < n ? g_.table.aJigs[static_cast<size_t>(weight_)].Group : -1;
    for (size_t k = 0; k < order.size(); ++k) {
        const bool alone = (k == 0 || order[k - 1].Group != order[k].Group) &&
                           (k + 1 == order.size() || order[k + 1].Group != order[k].Group);
        const int32_t i = order[k].Index;
        if (!alone || i == frame || order[k].Group == weightGroup) continue;
        if (selectedOnly && !g_.table.aJigs[static_cast<size_t>(i)].Selected) continue;
        out.push_back(i);
    }
    return out;
}

std::vector<TColor> TPlayController::MeanColours(std::span<const int32_t> pieces) const {
    std::vector<TColor> colours;
    colours.reserve(pieces.size());
    for (int32_t i : pieces)
        colours.push_back(MeanColour(g_, i));
    return colours;
}

std::vector<int32_t> TPlayController::ColourCandidates(int32_t& win) const {
    win = bSelection ? CurrentPlayWin(g_.table.Wins) : g_.table.Wins.Side;
    std::vector<int32_t> pieces = SinglePieces(win, bSelection);
    if (pieces.empty() && bSelection) {
        win = g_.table.Wins.Side;
        pieces = SinglePieces(win, false);
    }
    return pieces;
}

void TPlayController::TableSight(int32_t win, TMyRect& view, std::vector<TMyRect>& covers) const {
    const TMyWin& w = g_.table.Wins[win];
    view.InitSize(w.ViewX, w.ViewY, w.Client.Width, w.Client.Height);
    covers.clear();
    auto add = [&](const TMyWin& o) {
        if (!o.Visible || o.Index == win) return;
        TMyRect r;
        r.InitSize(o.Frame.Left - w.Client.Left + w.ViewX, o.Frame.Top - w.Client.Top + w.ViewY,
                   o.Frame.Width, o.Frame.Height);
        covers.push_back(r);
    };
    // The table windows lie at the bottom of the stack: every other shown window is above.
    for (int32_t k = MW_POCKET1; k < WIN_COUNT; ++k)
        add(g_.table.Wins[k]);
    add(glass_.Win);
}

void TPlayController::LayOutInRows(int32_t win, const std::vector<int32_t>& pieces) {
    if (pieces.empty()) return;
    const int32_t n = g_.params.Cur.TotalTileNum;
    std::vector<uint8_t> moving(static_cast<size_t>(n), 0);
    int32_t cell = 1;
    for (int32_t i : pieces) {
        moving[static_cast<size_t>(i)] = 1;
        const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        cell = MaxOf(cell, MaxOf(j.RotW, j.RotH));
    }
    // What must stay uncovered: every other piece of the window (the frame only as its strips,
    // its middle is where the pieces go) and, on a table, the windows above it.
    std::vector<TMyRect> obstacles;
    TMyRect view;
    TMyRect area;
    const bool pocket = IsPocket(win);
    if (pocket) {
        const TMyWin& w = g_.table.Wins[win];
        area.InitSize(0, 0, MaxOf(w.Client.Width, cell), MaxOf(w.Client.Height, cell));
        view = area;
    } else {
        TableSight(win, view, obstacles);
        area.InitSize(0, 0, g_.table.TableW, g_.table.TableH);
    }
    const int32_t reach = JigReach(Paint());
    const int32_t frame = g_.IsFramed() ? n - 1 : -1;
    for (int32_t i = 0; i < n; ++i) {
        const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Win != win || moving[static_cast<size_t>(i)]) continue;
        TMyRect r;
        if (i == frame) {
            const int32_t s = 20 + reach, iw = g_.params.Cur.ImageW, ih = g_.params.Cur.ImageH;
            r.InitSize(j.X, j.Y, iw + reach, s);
            obstacles.push_back(r);
            r.InitSize(j.X, j.Y + ih - 20, iw + reach, s);
            obstacles.push_back(r);
            r.InitSize(j.X, j.Y, s, ih + reach);
            obstacles.push_back(r);
            r.InitSize(j.X + iw - 20, j.Y, s, ih + reach);
            obstacles.push_back(r);
            continue;
        }
        r.InitSize(j.X, j.Y, j.RotW + reach, j.RotH + reach);
        obstacles.push_back(r);
    }
    const auto count = static_cast<int32_t>(pieces.size());
    // Roomy rows first; on a table too small for them the rows close up evenly, as little as
    // lets every piece in (to half a box at most), so that each still shows.
    TFreePlaces places = FreePlaces(area, cell + kGap, cell, count, obstacles, view, pocket);
    const int32_t tightest = MaxOf(cell / 2, 1);
    for (int32_t step = cell + reach; places.crowded > 0 && step >= tightest;
         step = step > tightest ? MaxOf(step * 19 / 20, tightest) : tightest - 1) {
        TFreePlaces closer = FreePlaces(area, step, cell, count, obstacles, view, pocket);
        if (closer.crowded < places.crowded) places = std::move(closer);
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(pieces[k])];
        j.X = places.places[k].x;
        j.Y = places.places[k].y;
    }
    flags_.MarkChanged();
}

void TPlayController::IntoPocket(int32_t pocket, const std::vector<int32_t>& pieces) {
    if (pieces.empty()) return;
    if (!g_.table.Wins[pocket].Visible) SetPocketShown(pocket, true);
    for (int32_t i : pieces) {
        JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        j.Win = static_cast<uint8_t>(pocket);
        j.Selected = 0;
    }
    LayOutInRows(pocket, pieces);
    FitContent(pocket);
    UpdatePocketCount(pocket);
}

void TPlayController::EndLooseMarks() {
    if (!looseMarks_.Active()) return;
    RequestRect(looseMarks_.Area());
    looseMarks_.End();
    Redraw();
}

void TPlayController::CmdFindLoose() {
    if (!flags_.bGameLoaded || hold_.iDragMode != DM_NONE) return;
    const int32_t side = g_.table.Wins.Side;
    const TMyWin& w = g_.table.Wins[side];
    TMyRect view;
    std::vector<TMyRect> covers;
    TableSight(side, view, covers);
    std::vector<TLooseMark> marks;
    const int32_t cy = w.Client.Top + w.Client.Height / 2;
    for (const TGroupSight& s : GroupSights(g_, side, view, covers)) {
        const bool outside = IsMostlyOutOfView(s, view);
        if (!IsHidden(s) && !outside) continue;
        TLooseMark m;
        TMyRect onArea, clipped;
        // Three pixels around the group, so the outline does not hide its edge.
        onArea.Init(
            s.box.Left - w.ViewX + w.Client.Left - 3, s.box.Top - w.ViewY + w.Client.Top - 3,
            s.box.Right - w.ViewX + w.Client.Left + 3, s.box.Bottom - w.ViewY + w.Client.Top + 3);
        if (outside) {
            // The arrow sits where the line from the window's middle to the group leaves the
            // window.
            const int32_t gx = (onArea.Left + onArea.Right) / 2,
                          gy = (onArea.Top + onArea.Bottom) / 2;
            m.arrow = true;
            m.dirX = gx < w.Client.Left ? -1 : gx > w.Client.Right ? 1 : 0;
            m.dirY = gy < w.Client.Top ? -1 : gy > w.Client.Bottom ? 1 : 0;
            if (m.dirX == 0 && m.dirY == 0) m.dirY = gy < cy ? -1 : 1;
            m.tipX = m.dirX < 0   ? w.Client.Left
                     : m.dirX > 0 ? w.Client.Right
                                  : ClampRange(gx, w.Client.Left + 12, w.Client.Right - 12);
            m.tipY = m.dirY < 0   ? w.Client.Top
                     : m.dirY > 0 ? w.Client.Bottom
                                  : ClampRange(gy, w.Client.Top + 12, w.Client.Bottom - 12);
        } else {
            if (!onArea.Intersect(w.Client, &clipped)) continue;
            m.outline = clipped;
        }
        marks.push_back(m);
    }
    // Outlines that meet become one, so a heap or a window hiding many pieces shows one frame
    // rather than a tangle (a few hundred at most are worth merging).
    for (bool merged = marks.size() < 400; merged;) {
        merged = false;
        for (size_t a = 0; a < marks.size() && !merged; ++a)
            for (size_t b = a + 1; b < marks.size() && !merged; ++b) {
                TMyRect& ra = marks[a].outline;
                const TMyRect& rb = marks[b].outline;
                if (marks[a].arrow || marks[b].arrow || !ra.Intersect(rb)) continue;
                ra.Include(rb.Left, rb.Top, rb.Right, rb.Bottom);
                marks.erase(marks.begin() + static_cast<ptrdiff_t>(b));
                merged = true;
            }
    }
    looseMarks_.Show(std::move(marks));
    DrawLooseMarks();
}

void TPlayController::DrawLooseMarks() {
    // The scene under the marks is what the play area shows: they are painted over it, and
    // only the end composes it again. Under the glass they take the full road, so that it
    // magnifies them.
    if (redraw_.Mode() != TRedrawMode::None || glass_.Win.Visible || play_.Width() == 0) {
        RequestRect(looseMarks_.Area());
        Redraw();
        return;
    }
    TMyRect all, changed;
    all.InitSize(0, 0, play_.Width(), play_.Height());
    looseMarks_.Draw(play_, all);
    if (looseMarks_.Area().Intersect(all, &changed)) redraw_.Changed(changed);
}

void TPlayController::Tick(int32_t ms) {
    if (!looseMarks_.Active()) return;
    const TMyRect before = looseMarks_.Area();
    if (!looseMarks_.Tick(ms)) return;
    if (looseMarks_.Active()) {
        DrawLooseMarks();
        return;
    }
    RequestRect(before);
    Redraw();
}

void TPlayController::CmdSpreadLoose() {
    if (!flags_.bGameLoaded || hold_.iDragMode != DM_NONE) return;
    const TStepScope step(*this); // one step to take back
    std::vector<int32_t> pieces = SinglePieces(g_.table.Wins.Side, false);
    if (pieces.empty()) return;
    // In the order they lie, top to bottom, left to right: a piece keeps its neighbourhood
    // roughly, and the rows never give the picture's own order away.
    std::stable_sort(pieces.begin(), pieces.end(), [this](int32_t a, int32_t b) {
        const JIG_ITEM& p = g_.table.aJigs[static_cast<size_t>(a)];
        const JIG_ITEM& q = g_.table.aJigs[static_cast<size_t>(b)];
        return std::make_pair(p.Y, p.X) < std::make_pair(q.Y, q.X);
    });
    LayOutInRows(g_.table.Wins.Side, pieces);
    RequestFull();
    Redraw();
}

void TPlayController::CmdEdgesToPocket() {
    if (!flags_.bGameLoaded || hold_.iDragMode != DM_NONE) return;
    const TStepScope step(*this); // one step to take back
    std::vector<int32_t> edges;
    for (int32_t i : SinglePieces(g_.table.Wins.Side, false))
        if (IsEdgePiece(g_.params.Cur, g_.table.aJigs[static_cast<size_t>(i)])) edges.push_back(i);
    if (edges.empty()) return;
    int32_t pocket = MW_POCKET1;
    for (int32_t p = MW_POCKET1; p <= MW_POCKET4; ++p)
        if (g_.CountJigsIn(p) == 0) {
            pocket = p;
            break;
        }
    IntoPocket(pocket, edges);
    SelectionFromPieces();
    RequestFull();
    Redraw();
}

void TPlayController::CmdSortColour() {
    if (!flags_.bGameLoaded || hold_.iDragMode != DM_NONE) return;
    const TStepScope step(*this); // one step to take back
    int32_t win = 0;
    const std::vector<int32_t> pieces = ColourCandidates(win);
    if (pieces.empty()) return;
    const std::vector<TColor> colours = MeanColours(pieces);
    std::vector<int32_t> sorted;
    sorted.reserve(pieces.size());
    for (int32_t k : ColourOrder(colours))
        sorted.push_back(pieces[static_cast<size_t>(k)]);
    LayOutInRows(win, sorted);
    if (IsPocket(win)) FitContent(win);
    RequestFull();
    Redraw();
}

void TPlayController::CmdColourToPockets() {
    if (!flags_.bGameLoaded || hold_.iDragMode != DM_NONE) return;
    const TStepScope step(*this); // one step to take back
    int32_t win = 0;
    const std::vector<int32_t> pieces = ColourCandidates(win);
    if (pieces.empty()) return;
    const std::vector<TColor> colours = MeanColours(pieces);
    const std::vector<int32_t> group = ColourGroups(colours, 4);
    std::array<std::vector<int32_t>, 4> into;
    for (int32_t k : ColourOrder(colours))
        into[static_cast<size_t>(group[static_cast<size_t>(k)])].push_back(
            pieces[static_cast<size_t>(k)]);
    for (int32_t c = 0; c < 4; ++c)
        IntoPocket(MW_POCKET1 + c, into[static_cast<size_t>(c)]);
    if (IsPocket(win)) {
        FitContent(win);
        UpdatePocketCount(win);
    }
    SelectionFromPieces();
    RequestFull();
    Redraw();
}

} // namespace quorl
