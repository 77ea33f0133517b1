// Works on runs of equal colour rather than on single pixels: the rectangle is read once, runs
// of the same colour that touch are joined into regions, and everything else happens on the
// few hundred thousand runs.
#include "irregular/settle_pieces.h"

#include "cut/levels.h"

#include <algorithm>
#include <vector>

namespace quorl {

namespace {

constexpr int32_t kNobody = -1;

struct TRun {
    int32_t x0 = 0, x1 = 0; // inclusive
    TColor c = 0;
};

struct TRegion {
    int64_t size = 0;
    TPlainRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int32_t firstRun = 0; // also its root
    int32_t owner = kNobody;
    TColor c = 0;
};

class TSettler {
public:
    TSettler(TCutJob& cx, int32_t count)
        : s_(cx.work), p_(cx.pieces.Cur), jigs_(cx.pieces.aJigs), count_(count) {}

    std::vector<int32_t> Run() {
        ReadRuns();
        JoinRegions();
        ClaimRegions();
        GiveAwayStrays();
        PruneNeighbours();
        return std::move(merged_);
    }

private:
    // Runs of equal colour, row by row from the top; rowStart_[y - top] is a row's first run.
    void ReadRuns() {
        const int32_t left = p_.JigsL, right = p_.JigsR;
        const auto rows = static_cast<size_t>(p_.JigsB - p_.JigsT + 1);
        rowStart_.reserve(rows + 1);
        // About two runs for every piece a row crosses, and a few more at lines.
        runs_.reserve(rows * static_cast<size_t>(std::max(p_.TilePX, 1)) * 3);
        for (int32_t y = p_.JigsT; y <= p_.JigsB; ++y) {
            rowStart_.push_back(static_cast<int32_t>(runs_.size()));
            const uint8_t* px = s_.bits() +
                                static_cast<ptrdiff_t>(s_.Height() - y - 1) * s_.stride() +
                                3 * static_cast<ptrdiff_t>(left);
            TColor c = px[2] | (px[1] << 8) | (px[0] << 16);
            int32_t x0 = left;
            for (int32_t x = left + 1; x <= right; ++x) {
                px += 3;
                const TColor d = px[2] | (px[1] << 8) | (px[0] << 16);
                if (d == c) continue;
                runs_.push_back({x0, x - 1, c});
                x0 = x;
                c = d;
            }
            runs_.push_back({x0, right, c});
        }
        rowStart_.push_back(static_cast<int32_t>(runs_.size()));
    }

    int32_t Find(int32_t r) {
        while (parent_[static_cast<size_t>(r)] != r) {
            parent_[static_cast<size_t>(r)] =
                parent_[static_cast<size_t>(parent_[static_cast<size_t>(r)])];
            r = parent_[static_cast<size_t>(r)];
        }
        return r;
    }

    // Calls fn(a, b) for every run a of row `upper` and run b of the row below that share a
    // column (both rows are tiled by their runs).
    template <class Fn>
    void ForOverlaps(size_t upper, Fn&& fn) {
        int32_t a = rowStart_[upper], b = rowStart_[upper + 1];
        const int32_t aEnd = rowStart_[upper + 1], bEnd = rowStart_[upper + 2];
        while (a < aEnd && b < bEnd) {
            fn(a, b);
            const int32_t ax = runs_[static_cast<size_t>(a)].x1,
                          bx = runs_[static_cast<size_t>(b)].x1;
            if (ax <= bx) ++a;
            if (bx <= ax) ++b;
        }
    }

    void JoinRegions() {
        parent_.resize(runs_.size());
        for (size_t r = 0; r < runs_.size(); ++r)
            parent_[r] = static_cast<int32_t>(r);
        for (size_t row = 0; row + 2 < rowStart_.size(); ++row) {
            ForOverlaps(row, [&](int32_t a, int32_t b) {
                if (runs_[static_cast<size_t>(a)].c != runs_[static_cast<size_t>(b)].c) return;
                const int32_t ra = Find(a), rb = Find(b);
                if (ra != rb) parent_[static_cast<size_t>(std::max(ra, rb))] = std::min(ra, rb);
            });
        }
        // Every run straight to its root; a root is its region's first run in scan order, so
        // it comes before the region's other runs. parent_ then becomes the region number.
        for (size_t r = 0; r < runs_.size(); ++r)
            parent_[r] = Find(static_cast<int32_t>(r));
        for (size_t row = 0; row + 1 < rowStart_.size(); ++row) {
            const int32_t y = p_.JigsT + static_cast<int32_t>(row);
            for (auto r = static_cast<size_t>(rowStart_[row]);
                 r < static_cast<size_t>(rowStart_[row + 1]); ++r) {
                const TRun& run = runs_[r];
                if (parent_[r] == static_cast<int32_t>(r)) {
                    parent_[r] = static_cast<int32_t>(regions_.size());
                    regions_.push_back({});
                    regions_.back().firstRun = static_cast<int32_t>(r);
                    regions_.back().c = run.c;
                } else {
                    parent_[r] = parent_[static_cast<size_t>(parent_[r])];
                }
                TRegion& g = regions_[static_cast<size_t>(parent_[r])];
                g.size += run.x1 - run.x0 + 1;
                g.bounds.left = std::min(g.bounds.left, run.x0);
                g.bounds.right = std::max(g.bounds.right, run.x1);
                g.bounds.top = std::min(g.bounds.top, y);
                g.bounds.bottom = std::max(g.bounds.bottom, y);
            }
        }
    }

    [[nodiscard]] int32_t RegionOf(size_t run) const { return parent_[run]; }

    // The row (from the rectangle's top) that holds a run.
    [[nodiscard]] size_t RowOf(int32_t run) const {
        return static_cast<size_t>(std::upper_bound(rowStart_.begin(), rowStart_.end(), run) -
                                   rowStart_.begin() - 1);
    }

    // The run holding (x, y) of the rectangle.
    int32_t RunAt(int32_t x, int32_t y) const {
        const auto row = static_cast<size_t>(y - p_.JigsT);
        const auto first = runs_.begin() + rowStart_[row],
                   last = runs_.begin() + rowStart_[row + 1];
        const auto it =
            std::upper_bound(first, last, x, [](int32_t v, const TRun& r) { return v < r.x0; });
        return static_cast<int32_t>(it - runs_.begin()) - 1;
    }

    // Each piece takes the region around its seed, or its largest free region near its box
    // when the seed was lost (the seed then moves into it).
    void ClaimRegions() {
        for (int32_t i = 0; i < count_; ++i) {
            JIG_ITEM& j = jigs_[static_cast<size_t>(i)];
            const TColor c = CutColor(j.MaskId);
            int32_t region = -1;
            if (j.SiteX >= p_.JigsL && j.SiteX <= p_.JigsR && j.SiteY >= p_.JigsT &&
                j.SiteY <= p_.JigsB) {
                const auto r = static_cast<size_t>(RunAt(j.SiteX, j.SiteY));
                if (runs_[r].c == c) {
                    if (regions_[static_cast<size_t>(RegionOf(r))].owner == kNobody)
                        region = RegionOf(r);
                    else
                        merged_.push_back(i);
                }
            }
            if (region < 0) {
                region = LargestFreeRegion(c, j);
                if (region < 0) continue;
                const int32_t first = regions_[static_cast<size_t>(region)].firstRun;
                j.SiteX = runs_[static_cast<size_t>(first)].x0;
                j.SiteY = p_.JigsT + static_cast<int32_t>(RowOf(first));
            }
            TRegion& g = regions_[static_cast<size_t>(region)];
            g.owner = i;
            GrowBox(j, g.bounds);
        }
        owner_.resize(runs_.size());
        for (size_t r = 0; r < runs_.size(); ++r)
            owner_[r] = regions_[static_cast<size_t>(RegionOf(r))].owner;
    }

    int32_t LargestFreeRegion(TColor c, const JIG_ITEM& j) {
        int32_t best = -1;
        for (size_t r = 0; r < regions_.size(); ++r) {
            const TRegion& g = regions_[r];
            if (g.c != c) continue;
            if (g.owner != kNobody || g.bounds.right < j.BoxX || g.bounds.left >= j.BoxX + j.BoxW ||
                g.bounds.bottom < j.BoxY || g.bounds.top >= j.BoxY + j.BoxH)
                continue;
            if (best < 0 || g.size > regions_[static_cast<size_t>(best)].size)
                best = static_cast<int32_t>(r);
        }
        return best;
    }

    // Runs no piece took (cut-off line pixels, left-over white) join the piece next to them:
    // the run to the left, an overlapping run above, the run to the right, or one below.
    void GiveAwayStrays() {
        std::vector<int32_t> strays;
        for (size_t r = 0; r < runs_.size(); ++r)
            if (owner_[r] == kNobody) strays.push_back(static_cast<int32_t>(r));
        while (!strays.empty()) {
            std::vector<int32_t> left;
            for (const int32_t r : strays) {
                const int32_t o = NeighbourOwner(r);
                if (o == kNobody) {
                    left.push_back(r);
                    continue;
                }
                owner_[static_cast<size_t>(r)] = o;
                TRun& run = runs_[static_cast<size_t>(r)];
                JIG_ITEM& j = jigs_[static_cast<size_t>(o)];
                const int32_t y = p_.JigsT + static_cast<int32_t>(RowOf(r));
                run.c = CutColor(j.MaskId);
                for (int32_t x = run.x0; x <= run.x1; ++x)
                    s_.SetPixel(x, y, run.c);
                GrowBox(j, {run.x0, y, run.x1, y});
            }
            if (left.size() == strays.size()) break;
            strays.swap(left);
        }
    }

    int32_t NeighbourOwner(int32_t r) const {
        const TRun& run = runs_[static_cast<size_t>(r)];
        const size_t row = RowOf(r);
        if (r > rowStart_[row] && owner_[static_cast<size_t>(r - 1)] != kNobody)
            return owner_[static_cast<size_t>(r - 1)];
        auto overlapping = [&](size_t other) {
            for (int32_t k = rowStart_[other]; k < rowStart_[other + 1]; ++k) {
                const TRun& o = runs_[static_cast<size_t>(k)];
                if (o.x1 < run.x0) continue;
                if (o.x0 > run.x1) break;
                if (owner_[static_cast<size_t>(k)] != kNobody)
                    return owner_[static_cast<size_t>(k)];
            }
            return kNobody;
        };
        if (row > 0) {
            const int32_t o = overlapping(row - 1);
            if (o != kNobody) return o;
        }
        if (r + 1 < rowStart_[row + 1] && owner_[static_cast<size_t>(r + 1)] != kNobody)
            return owner_[static_cast<size_t>(r + 1)];
        if (row + 2 < rowStart_.size()) return overlapping(row + 1);
        return kNobody;
    }

    // Near keeps the pieces that share a pixel side with the piece, and the frame when the
    // piece reaches the rectangle's border.
    void PruneNeighbours() {
        std::vector<std::vector<int32_t>> adjacent(static_cast<size_t>(count_));
        std::vector<uint8_t> onBorder(static_cast<size_t>(count_), 0);
        int32_t lastA = kNobody, lastB = kNobody;
        auto link = [&](int32_t a, int32_t b) {
            if (a == kNobody || b == kNobody || a == b || (a == lastA && b == lastB)) return;
            lastA = a;
            lastB = b;
            auto& list = adjacent[static_cast<size_t>(a)];
            if (std::find(list.begin(), list.end(), b) != list.end()) return;
            list.push_back(b);
            adjacent[static_cast<size_t>(b)].push_back(a);
        };
        auto border = [&](int32_t r) {
            const int32_t o = owner_[static_cast<size_t>(r)];
            if (o != kNobody) onBorder[static_cast<size_t>(o)] = 1;
        };
        const size_t rows = rowStart_.size() - 1;
        for (size_t row = 0; row < rows; ++row) {
            const int32_t first = rowStart_[row], end = rowStart_[row + 1];
            border(first);
            border(end - 1);
            for (int32_t r = first; r + 1 < end; ++r)
                link(owner_[static_cast<size_t>(r)], owner_[static_cast<size_t>(r + 1)]);
            if (row == 0 || row + 1 == rows)
                for (int32_t r = first; r < end; ++r)
                    border(r);
            if (row + 1 < rows)
                ForOverlaps(row, [&](int32_t a, int32_t b) {
                    link(owner_[static_cast<size_t>(a)], owner_[static_cast<size_t>(b)]);
                });
        }
        const bool framed = p_.BorderStyle == 1;
        for (int32_t i = 0; i < count_; ++i) {
            const auto& list = adjacent[static_cast<size_t>(i)];
            for (int16_t& n : jigs_[static_cast<size_t>(i)].Near) {
                if (n < 0) continue;
                const bool keep = framed && n == p_.TotalTileNum
                                      ? onBorder[static_cast<size_t>(i)] != 0
                                      : std::find(list.begin(), list.end(), n) != list.end();
                if (!keep) n = -1;
            }
        }
        // A figure is drawn over its cell's corners, and the edges of a cell that met the
        // figure's cell only in a point (a Voronoi edge of no length, so in neither list) are
        // extended to its outline: the two then share a long side without listing each other,
        // and would never snap. Such a contact takes a free slot.
        for (int32_t i = 0; i < count_; ++i) {
            if (!jigs_[static_cast<size_t>(i)].IsFigure) continue;
            auto& near = jigs_[static_cast<size_t>(i)].Near;
            for (const int32_t b : adjacent[static_cast<size_t>(i)]) {
                if (std::find(near.begin(), near.end(), b) != near.end()) continue;
                const auto slot = std::find(near.begin(), near.end(), int16_t{-1});
                if (slot == near.end()) break;
                *slot = static_cast<int16_t>(b);
            }
        }
        // A piece lists at most nine neighbours, its longest edges first, so a neighbour across
        // one of its shortest edges may list it without being listed back. Joining reads both
        // lists, so they must agree: the missing entry takes a free slot, or else the one-sided
        // entry goes.
        for (int32_t i = 0; i < count_; ++i) {
            for (int16_t& n : jigs_[static_cast<size_t>(i)].Near) {
                if (n < 0 || n >= count_) continue;
                auto& back = jigs_[static_cast<size_t>(n)].Near;
                if (std::find(back.begin(), back.end(), i) != back.end()) continue;
                const auto slot = std::find(back.begin(), back.end(), int16_t{-1});
                if (slot != back.end())
                    *slot = static_cast<int16_t>(i);
                else
                    n = -1;
            }
        }
    }

    TMyBitmap& s_;
    const JIG_P& p_;
    std::vector<JIG_ITEM>& jigs_;
    int32_t count_;
    std::vector<TRun> runs_;
    std::vector<int32_t> rowStart_;
    std::vector<int32_t> parent_; // while joining the run's parent, then its region
    std::vector<TRegion> regions_;
    std::vector<int32_t> owner_;
    std::vector<int32_t> merged_; // pieces whose seed region an earlier piece took
};

} // namespace

std::vector<int32_t> SettlePieces(TCutJob& cx, int32_t count) {
    const JIG_P& p = cx.pieces.Cur;
    if (count <= 0 || p.JigsR < p.JigsL || p.JigsB < p.JigsT) return {};
    return TSettler(cx, count).Run();
}

} // namespace quorl
