// Joining dropped pieces to their neighbours, the star that marks a join, and keeping groups
// within reach of their window.
#include "game/piece_box.h"
#include "play/play_controller.h"
#include "play/win_layout.h"
#include "raster/compositing.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace quorl {

// The distance, in pixels, that a join must stay under on both axes. StuckKoef counts in tenths:
// SnapS 30 with a StuckKoef of 5 gives 15, so a piece 14 off still joins and one 15 off does not.
int32_t TPlayController::SnapThreshold() const {
    return RoundHalfEven(static_cast<double>(g_.params.Cur.SnapS) * params_.StuckKoef / 10.0);
}

namespace {

// Where r lies relative to p when both are in place, turned to orientation b.
void ExpectedOffset(const JIG_ITEM& r, const JIG_ITEM& p, int32_t b, int32_t& d, int32_t& e) {
    // A turn swaps the axes and measures from the opposite edge where the direction reverses. With
    // p's box at (100, 200) of 40 x 30 and r's at (140, 210) of 50 x 20, the offset is (40, 10)
    // unturned, (0, 40) for 1, (-50, 0) for 2 and (10, -50) for 3: the piece on the right ends up
    // below after a clockwise quarter.
    switch (b) {
    case 1:
        d = (p.BoxY + p.BoxH) - (r.BoxY + r.BoxH);
        e = r.BoxX - p.BoxX;
        break;
    case 2:
        d = (p.BoxX + p.BoxW) - (r.BoxX + r.BoxW);
        e = (p.BoxY + p.BoxH) - (r.BoxY + r.BoxH);
        break;
    case 3:
        d = r.BoxY - p.BoxY;
        e = (p.BoxX + p.BoxW) - (r.BoxX + r.BoxW);
        break;
    default:
        d = r.BoxX - p.BoxX;
        e = r.BoxY - p.BoxY;
    }
}

} // namespace

// The bounding box of a group's pieces in play-area coordinates, not clipped to the client. It
// stays empty for a window that holds no pieces or when the group has none there.
TMyRect TPlayController::GroupRect(int32_t group, int32_t win) const {
    TMyRect r;
    if (win < 0 || win >= PIECE_WIN_COUNT) return r;
    const TMyWin& w = g_.table.Wins[win];
    const int32_t reach = JigReach(Paint());
    for (int32_t i = 0; i < g_.params.Cur.TotalTileNum; ++i) {
        const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(i)];
        if (j.Group != group || j.Win != win) continue;
        const int32_t l = w.Client.Left + j.X - w.ViewX, t = w.Client.Top + j.Y - w.ViewY;
        // The reach widens each piece to the right and below, so that what is painted beyond its
        // own box is redrawn too; edges are inclusive, hence the - 1.
        r.Include(l, t, l + j.RotW + reach - 1, t + j.RotH + reach - 1);
    }
    return r;
}

// Joins the held piece's group to the neighbours it was dropped close enough to, and returns
// whether anything joined. It reads the piece from hold_, so the hold must still be in place when
// it is called; `dropped` is the area where the held pieces were last drawn.
bool TPlayController::JoinDropped(const TMyRect& dropped) {
    const int32_t n = g_.params.Cur.TotalTileNum;
    if (hold_.iCurJig < 0 || hold_.iCurJig >= n) return false;
    const JIG_ITEM& cj = g_.table.aJigs[static_cast<size_t>(hold_.iCurJig)];
    // `a` follows the dropped pieces when their group merges into another one.
    int32_t a = cj.Group;
    // Orientation and window are copied once: a join shifts pieces but changes neither.
    const int32_t b = cj.Rot, w = cj.Win;
    const int32_t frame = g_.IsFramed() ? n - 1 : -1;
    const int32_t thr = SnapThreshold();
    int32_t lastR = -1, lastP = -1;
    // Only the pieces that moved change on screen (their places, their seams, their stacking;
    // the group that stays keeps its pixels), so the redraw covers where they were and where
    // they are, and where the held pieces were last drawn.
    TMyRect changedArea = dropped;
    const TMyWin& win = g_.table.Wins[w];
    const int32_t reach = JigReach(Paint());
    auto include = [&](const JIG_ITEM& j) {
        const int32_t l = win.Client.Left + j.X - win.ViewX, t = win.Client.Top + j.Y - win.ViewY;
        changedArea.Include(l, t, l + j.RotW + reach - 1, t + j.RotH + reach - 1);
    };
    auto groupSize = [&](int32_t g, bool& hasFrame) {
        int32_t c = 0;
        hasFrame = false;
        for (int32_t i = 0; i < n; ++i)
            if (g_.table.aJigs[static_cast<size_t>(i)].Group == g) {
                ++c;
                if (i == frame) hasFrame = true;
            }
        return c;
    };
    // A piece laid into a gap touches several groups: after a join the grown group is tested
    // again, until a whole pass over it finds nothing more to join.
    for (bool joined = true; joined;) {
        // The passes come to an end because each join merges two groups into one, and a pass
        // without a join stops the loop.
        joined = false;
        for (int32_t r = 0; r < n; ++r) {
            const JIG_ITEM& rj = g_.table.aJigs[static_cast<size_t>(r)];
            if (rj.Group != a || rj.Rot != b) continue;
            int32_t match = -1, cn = 0, co = 0;
            auto test = [&](int32_t p, int32_t d, int32_t e) {
                const JIG_ITEM& pj = g_.table.aJigs[static_cast<size_t>(p)];
                const int32_t dx = rj.X - pj.X, dy = rj.Y - pj.Y;
                // The error on each axis is checked by itself, and the correction is what r must
                // move to fit p. With a threshold of 15, an expected offset of 40 and an actual
                // one of 47, the error of 7 passes and cn is -7.
                if (std::abs(dx - d) < thr && std::abs(dy - e) < thr) {
                    match = p;
                    cn = d - dx;
                    co = e - dy;
                    return true;
                }
                return false;
            };
            auto candidate = [&](int32_t p) {
                const JIG_ITEM& pj = g_.table.aJigs[static_cast<size_t>(p)];
                // A piece in the group already, turned differently or lying in another window
                // cannot join.
                return pj.Group != a && pj.Rot == b && pj.Win == w;
            };
            // The frame is tested against each edge piece rather than through a neighbour list.
            // The plain box offsets are those of orientation 0, the one the frame keeps.
            if (r == frame) {
                for (int32_t p = 0; p < n && match < 0; ++p) {
                    if (p == frame || !candidate(p)) continue;
                    const JIG_ITEM& pj = g_.table.aJigs[static_cast<size_t>(p)];
                    if (!IsEdgePiece(g_.params.Cur, pj)) continue;
                    test(p, rj.BoxX - pj.BoxX, rj.BoxY - pj.BoxY);
                }
            } else {
                for (int16_t p : rj.Near) {
                    if (p < 0 || p >= n || !candidate(p)) continue;
                    int32_t d = 0, e = 0;
                    ExpectedOffset(rj, g_.table.aJigs[static_cast<size_t>(p)], b, d, e);
                    // The first neighbour that fits is enough; others touching the group are found
                    // as the passes go on.
                    if (test(p, d, e)) break;
                }
            }
            if (match < 0) continue;
            // Later joins overwrite the pair, so the star marks the last seam.
            lastR = r;
            lastP = match;
            const int32_t t = g_.table.aJigs[static_cast<size_t>(match)].Group;
            bool frameInA = false, frameInT = false;
            const int32_t i = groupSize(a, frameInA), j = groupSize(t, frameInT);
            // The smaller group moves, the dropped one on a tie, and the frame never.
            const bool tMoves = frameInA || (j < i && !frameInT);
            const int32_t from = tMoves ? t : a, to = tMoves ? a : t;
            // The correction was computed for moving the dropped group, so it changes sign when
            // the other one moves: with cn = -7 either the dropped group goes 7 to the left or its
            // neighbour 7 to the right. A dropped group of 5 meeting one of 2 stays, and the 2
            // move.
            const int32_t sx = tMoves ? -cn : cn, sy = tMoves ? -co : co;
            // The seam's edges go first, while the two groups are still apart, so that only pairs
            // across the new seam are looked at, once each.
            if (WoodDepthOk())
                for (int32_t k = 0; k < n; ++k)
                    if (g_.table.aJigs[static_cast<size_t>(k)].Group == from) MergeWoodEdges(k, to);
            for (int32_t k = 0; k < n; ++k) {
                JIG_ITEM& kj = g_.table.aJigs[static_cast<size_t>(k)];
                if (kj.Group != from) continue;
                // The area has to be noted on both sides of the shift; without the first call the
                // old place would keep its pixels.
                include(kj); // where it lay
                kj.X += sx;
                kj.Y += sy;
                kj.Group = to;
                include(kj); // where it lies, with its seams and its new place in the stacking
            }
            // The rest of this pass goes on with the merged group. Its pieces with an index below
            // r get their turn in the next pass, which setting joined brings about.
            a = to;
            joined = true;
            ++joins_;
        }
    }
    // Nothing has been moved or redrawn at this point, so a false result leaves the board as it
    // was dropped.
    if (lastR < 0) return false;
    if (params_.SoundPlay) ui_.PlaySound("set.wav");
    // A join that takes in the weight sends the group under the others: it changes the
    // stacking of the dropped pieces only (the weight's own were at the bottom already).
    if (weight_ >= 0) WeightToBottom(g_.table.aJigs[static_cast<size_t>(weight_)].Group);
    // The order list is sorted by group, and groups have just changed, so it must be sorted again
    // before the redraw uses it.
    g_.SortOrder();
    TMyRect client;
    // If the changed area misses the client altogether, the whole play area is redrawn instead.
    if (changedArea.Intersect(g_.table.Wins[w].Client, &client))
        RequestRect(client);
    else
        RequestFull();
    Redraw();
    // The star comes after Redraw because it is drawn over the joined scene, and it holds up this
    // call until its last frame is gone.
    if (params_.ShowJoin) ShowStar(lastR, lastP);
    return true;
}

// Tells whether there are wood edges to merge: the style is on, the depth is positive and at least
// one orientation has a map. MergeWoodEdges still skips the orientations that have none.
bool TPlayController::WoodDepthOk() const {
    if (params_.Effects.WoodStyle == 0 || g_.draw.WoodDepth <= 0) return false;
    for (const TWoodMap& m : g_.draw.WoodMap)
        if (!m.Empty()) return true;
    return false;
}

// Removes the wood edge between piece i and its neighbours in group `to`, in the map of each
// orientation in use. Piece i must not carry the group number `to` yet, or its old companions
// would be taken for new neighbours as well.
void TPlayController::MergeWoodEdges(int32_t i, int32_t to) {
    const int32_t n = g_.params.Cur.TotalTileNum;
    const JIG_ITEM& pi = g_.table.aJigs[static_cast<size_t>(i)];
    std::array<int32_t, NEAR_SLOTS> nb{};
    int32_t nn = 0;
    // Each neighbour slot adds one entry at most, so nb cannot overflow.
    for (int16_t p : pi.Near)
        if (p >= 0 && p < n && p != i && g_.table.aJigs[static_cast<size_t>(p)].Group == to)
            nb[nn++] = p;
    if (nn == 0) return;
    const int32_t depth = g_.draw.WoodDepth;
    // A map word holds a 3-bit depth for each class: class 2 sits in bits 6 to 8. The mask tells
    // which pieces cover the pixel.
    const int32_t ci = 3 * pi.WoodClass;
    const uint32_t bi = static_cast<uint32_t>(pi.WoodBit);
    for (int32_t r = 0; r < 4; ++r) {
        // Orientation 0 is always handled; the turned maps matter when the game has rotation on.
        if (r > 0 && !g_.params.Cur.Rotate) break;
        TWoodMap& map = g_.draw.WoodMap[static_cast<size_t>(r)];
        if (map.Empty()) continue;
        // Places in the map are those of the solved picture in orientation r, so the merge does
        // not depend on where the pieces lie on the table.
        const TJigBox box = JigBoxIn(g_.params.Cur, pi, r);
        std::array<TJigBox, NEAR_SLOTS> nbox{};
        for (int32_t k = 0; k < nn; ++k)
            nbox[static_cast<size_t>(k)] = JigBoxIn(
                g_.params.Cur, g_.table.aJigs[static_cast<size_t>(nb[static_cast<size_t>(k)])], r);
        const int32_t x0 = MaxOf(box.x, 0), y0 = MaxOf(box.y, 0);
        // A piece's edge can reach `depth` pixels past its box to the right and below, so the scan
        // is widened there and then clipped to the map.
        const int32_t x1 = MinOf(box.x + box.w + depth, map.Width);
        const int32_t y1 = MinOf(box.y + box.h + depth, map.Height);
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                const uint32_t before = map.Word(x, y);
                const uint32_t mask = WoodMaskOf(before);
                // Pixels that i does not cover, or covers alone, have no seam to merge.
                if (!(mask & bi) || mask == bi) continue;
                // The depths carry over from one neighbour to the next, so a depth cleared for the
                // first counts as 0 for the second.
                uint32_t depths = WoodDepthsOf(before);
                for (int32_t k = 0; k < nn; ++k) {
                    const TJigBox& nbx = nbox[static_cast<size_t>(k)];
                    // The cheap box test comes before the look at the mask, with the neighbour's
                    // box widened by the same depth.
                    if (x < nbx.x || y < nbx.y || x >= nbx.x + nbx.w + depth ||
                        y >= nbx.y + nbx.h + depth)
                        continue;
                    const JIG_ITEM& pn =
                        g_.table.aJigs[static_cast<size_t>(nb[static_cast<size_t>(k)])];
                    if (!(mask & static_cast<uint32_t>(pn.WoodBit))) continue;
                    const int32_t cn = 3 * pn.WoodClass;
                    const int32_t di = static_cast<int32_t>((depths >> ci) & 7);
                    const int32_t dn = static_cast<int32_t>((depths >> cn) & 7);
                    // Of two different depths the smaller one stays, and if either is 0 both end
                    // at 0: 3 and 5 leave 3 and 0, 3 and 0 leave 0 and 0, while 3 and 3 stay as
                    // they are.
                    if (di != 0) {
                        if (dn == 0 || dn < di)
                            depths &= ~(7u << ci);
                        else if (di < dn)
                            depths &= ~(7u << cn);
                    } else if (dn > 0) {
                        depths &= ~(7u << cn);
                    }
                }
                const uint32_t after = WithWoodDepths(before, depths);
                map.SetWord(x, y, after);
                // The history gets the cell with its word before and after the merge, so the old
                // word is not lost when the map is overwritten.
                history_.NoteWood(r, map.CellOf(x, y), before, after);
            }
        }
    }
}

// Plays the star at the seam between pieces r and p. It blocks: each frame is requested, drawn and
// waited for here, while DrawStar reads the star's state during the redraw. The pieces must
// already lie in their joined places.
void TPlayController::ShowStar(int32_t r, int32_t p) {
    const int32_t frame = g_.IsFramed() ? g_.params.Cur.TotalTileNum - 1 : -1;
    const JIG_ITEM& rj = g_.table.aJigs[static_cast<size_t>(r)];
    const JIG_ITEM& pj = g_.table.aJigs[static_cast<size_t>(p)];
    int32_t o = 0, t = 0;
    auto edgePoint = [&](const JIG_ITEM& q) {
        // The middle of the piece is the default, and a side on the picture's border replaces it
        // on that axis, so a corner piece gets the star on its corner. Box and place can be
        // compared side by side because pieces joined to the frame are not turned.
        o = q.X + q.RotW / 2;
        t = q.Y + q.RotH / 2;
        if (q.BoxX == g_.params.Cur.JigsL)
            o = q.X;
        else if (q.BoxX + q.BoxW - 1 == g_.params.Cur.JigsR)
            o = q.X + q.RotW - 1;
        if (q.BoxY == g_.params.Cur.JigsT)
            t = q.Y;
        else if (q.BoxY + q.BoxH - 1 == g_.params.Cur.JigsB)
            t = q.Y + q.RotH - 1;
    };
    if (r == frame)
        edgePoint(pj);
    else if (p == frame)
        edgePoint(rj);
    else {
        // Between two ordinary pieces the star sits halfway between their middles: pieces 60 wide
        // at X 100 and 150 have middles at 130 and 180, which gives 155.
        o = (rj.X + rj.RotW / 2 + pj.X + pj.RotW / 2) / 2;
        t = (rj.Y + rj.RotH / 2 + pj.Y + pj.RotH / 2) / 2;
    }
    // The window number indexes the window table below, so pieces outside the piece windows get no
    // star.
    if (rj.Win >= PIECE_WIN_COUNT) return;
    const TMyWin& w = g_.table.Wins[rj.Win];
    starWin_ = rj.Win;
    // The star is 23 x 23, so 11 pixels lie on either side of its middle.
    starX_ = w.Client.Left - w.ViewX + o - 11;
    starY_ = w.Client.Top - w.ViewY + t - 11;
    starRect_.InitSize(starX_, starY_, 23, 23);
    // The closing -1 is a pass without a star: it redraws the place once more and so wipes the
    // last frame.
    static constexpr int32_t kFrames[6] = {0, 1, 2, 3, 4, -1};
    for (int32_t f : kFrames) {
        starFrame_ = f;
        RequestRect(starRect_);
        Redraw(); // draws the frame over the scene
        // A pause function, if set, takes the place of sleeping. There is a wait after each of the
        // six passes, so a delay of 40 ms makes the star last about 240 ms.
        if (finish_.pause)
            finish_.pause(params_.StarDelayMs);
        else if (params_.StarDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(params_.StarDelayMs));
    }
    starFrame_ = -1;
}

// Paints the current star frame over the play area, clipped to the star's window. It draws nothing
// between stars, or when the strip is too small for the frame: frame 2 starts at column 48 and
// needs a width of 71.
void TPlayController::DrawStar() {
    const TMyBitmap& strip = skins_.Star;
    if (starFrame_ < 0 || starWin_ < 0 || strip.Width() < 24 * starFrame_ + 23 ||
        strip.Height() < 23)
        return;
    TMyRect clip;
    if (!g_.table.Wins[starWin_].Client.Intersect(starRect_, &clip)) return;
    TMyRect all, area;
    all.InitSize(0, 0, play_.Width(), play_.Height());
    if (!clip.Intersect(all, &area)) return;
    for (int32_t y = area.Top; y <= area.Bottom; ++y)
        for (int32_t x = area.Left; x <= area.Right; ++x) {
            // Frames lie 24 columns apart in the strip, one more than their width. White counts as
            // transparent, whatever the top byte holds.
            const TColor c = strip.GetPixel(24 * starFrame_ + x - starX_, y - starY_);
            if ((c & 0xFFFFFF) != 0xFFFFFF) play_.SetPixel(x, y, c);
        }
    redraw_.Changed(area);
}

// Moves groups that lie out of reach of window `win` back towards it, each as a whole. After a
// load the rule is stricter than during play: then a group is moved as soon as one of its pieces
// lies too far out, while in play one piece within reach is enough to leave it alone.
void TPlayController::PullBack(int32_t win, bool afterLoad) {
    if (!flags_.bGameLoaded || win < 0 || win >= PIECE_WIN_COUNT) return;
    const bool pocket = g_.table.Wins[win].Kind == WK_POCKET;
    // A pocket is measured by the field, other windows by the table.
    const int32_t W = pocket ? g_.table.FieldW : g_.table.TableW,
                  H = pocket ? g_.table.FieldH : g_.table.TableH;
    const int32_t m = MinOf(40, g_.params.Cur.TileS);
    const int32_t frame = g_.IsFramed() ? g_.params.Cur.TotalTileNum - 1 : -1;
    // Sorting makes each group one unbroken run of the list. The runs stay valid during the loop,
    // since it changes places but no group.
    g_.SortOrder();
    bool moved = false;
    auto need = [](int32_t lo, int32_t hi, int32_t limit) {
        // The shift that brings lo up to 0 or hi down to the limit, with lo coming first if both
        // are out. With a limit of 1000, lo = -25 gives 25 and hi = 1030 gives -30.
        return lo <= 0 ? -lo : (limit < hi ? limit - hi : 0);
    };
    const size_t n = g_.draw.aOrder.size();
    for (size_t k = 0; k < n;) {
        size_t e = k + 1;
        while (e < n && g_.draw.aOrder[e].Group == g_.draw.aOrder[k].Group)
            ++e;
        JIG_ITEM& first = g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[k].Index)];
        // The first piece stands for its group here, as the pieces of a group share a window.
        if (first.Win != win) {
            k = e;
            continue;
        }
        auto shiftRun = [&](int32_t sx, int32_t sy) {
            if (sx == 0 && sy == 0) return;
            // The whole run moves by the same amount, which keeps the seams closed.
            for (size_t q = k; q < e; ++q) {
                JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[q].Index)];
                j.X += sx;
                j.Y += sy;
            }
            moved = true;
        };
        // A group thrown far away comes back to the origin first.
        shiftRun(first.X < -100000 || first.X > 100000 ? -first.X : 0,
                 first.Y < -100000 || first.Y > 100000 ? -first.Y : 0);
        // The frame may sit anywhere in the run, so the run is searched for it.
        bool hasFrame = false;
        for (size_t q = k; q < e; ++q)
            if (g_.draw.aOrder[q].Index == frame) hasFrame = true;
        int32_t sx = 0, sy = 0;
        if (hasFrame) {
            const JIG_ITEM& f = g_.table.aJigs[static_cast<size_t>(frame)];
            int32_t gx, ux, gy, uy;
            if (afterLoad) {
                // After a load each side of the frame may hang out by 40 pixels at most, if the
                // window is large enough for it.
                gx = f.X + 40, ux = f.X + f.RotW - 40, gy = f.Y + 40, uy = f.Y + f.RotH - 40;
            } else {
                // In play a strip of 40 pixels has to stay within reach: a frame 600 wide at X
                // -700 has gx = -140, moves by 140 to -560 and shows its last 40 columns.
                gx = f.X + f.RotW - 40, ux = f.X + 40, gy = f.Y + f.RotH - 40, uy = f.Y + 40;
            }
            sx = need(gx, ux, W);
            sy = need(gy, uy, H);
        } else {
            bool all = true, found = false;
            int64_t best = 0;
            for (size_t q = k; q < e; ++q) {
                const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[q].Index)];
                int32_t l, r, t, b;
                if (afterLoad) {
                    // The middle half of the piece has to lie inside: for a width of 80 the
                    // columns from 20 to 60.
                    l = j.X + j.RotW / 4, r = j.X + j.RotW - j.RotW / 4;
                    t = j.Y + j.RotH / 4, b = j.Y + j.RotH - j.RotH / 4;
                } else {
                    // Three quarters of the piece, but no less than m pixels, have to stay within
                    // reach. A piece 80 wide with m = 40 gives 60, so X may go down to -20 on the
                    // left and up to W - 60 on the right.
                    const int32_t vx = MaxOf(m, j.RotW * 3 / 4), vy = MaxOf(m, j.RotH * 3 / 4);
                    l = j.X + j.RotW - vx, r = j.X + vx;
                    t = j.Y + j.RotH - vy, b = j.Y + vy;
                }
                const int32_t nx = need(l, r, W), ny = need(t, b, H);
                if (nx == 0 && ny == 0) {
                    all = false;
                    continue;
                }
                // The squares are taken in 64 bits, since a shift near 100000 squares to about
                // 10000000000, more than 32 bits hold.
                const int64_t len = int64_t{nx} * nx + int64_t{ny} * ny;
                // The shortest shift wins, so the group moves just far enough for its nearest
                // stray piece; on a tie the earlier piece decides.
                if (!found || len < best) {
                    best = len;
                    sx = nx;
                    sy = ny;
                    found = true;
                }
            }
            // With shifts of 30, 80 and none needed by its three pieces, a group moves by 30 after
            // a load and stays where it is in play.
            if (!found || (!afterLoad && !all)) sx = sy = 0;
        }
        shiftRun(sx, sy);
        k = e;
    }
    if (moved) {
        // A pocket's content has changed its extent, so the pocket is fitted to it before the
        // redraw.
        if (pocket) FitContent(win);
        RequestFull();
    }
    flags_.MarkChanged();
}

// Moves the groups of window `win` in proportion when the field changes size. FieldW and FieldH
// must already hold the new size, with the old one passed in; no redraw is requested here.
void TPlayController::RescaleGroups(int32_t win, int32_t oldW, int32_t oldH) {
    if (!flags_.bGameLoaded) return;
    g_.SortOrder();
    const size_t n = g_.draw.aOrder.size();
    for (size_t k = 0; k < n;) {
        size_t e = k + 1;
        while (e < n && g_.draw.aOrder[e].Group == g_.draw.aOrder[k].Group)
            ++e;
        if (g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[k].Index)].Win == win) {
            TMyRect box;
            for (size_t q = k; q < e; ++q) {
                const JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[q].Index)];
                // The box is taken over the whole group first, so that one shift can serve all its
                // pieces.
                box.Include(j.X, j.Y, j.X + j.RotW - 1, j.Y + j.RotH - 1);
            }
            const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
            // The group's middle is scaled, not its pieces: with a middle at 200 and a field
            // growing from 800 to 1200 it goes to 300, so each piece moves by 100 and the seams
            // stay closed. An old size of 0 gives no ratio, so that axis is left as it is.
            const int32_t dx = oldW == 0 ? 0 : RoundHalfEven(g_.table.FieldW * cx / oldW - cx);
            const int32_t dy = oldH == 0 ? 0 : RoundHalfEven(g_.table.FieldH * cy / oldH - cy);
            for (size_t q = k; q < e; ++q) {
                JIG_ITEM& j = g_.table.aJigs[static_cast<size_t>(g_.draw.aOrder[q].Index)];
                j.X += dx;
                j.Y += dy;
            }
        }
        k = e;
    }
}

} // namespace quorl
