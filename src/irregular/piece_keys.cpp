/*
 * Gives a piece a new key when an earlier piece with the same key has a box overlapping its own
 * and a pixel of their shared colour lies in the overlap. SeparateKeys walks the pieces in index
 * order, and for each clash asks FreeKey for a value and OwnRegion whether a fill from the seed
 * would touch this piece alone. Only then do the piece's MaskId and its pixels change, together,
 * so later pieces are tested against the updated state.
 */
#include "irregular/piece_keys.h"

#include "cut/levels.h"
#include "cut/tab_curves.h"
#include "raster/compositing.h"

#include <algorithm>
#include <array>

namespace quorl {

namespace {

// Turns the half-open boxes into an inclusive rectangle: x 10 with width 5 and x 14 give left 14
// and right 14, one shared column, while x 15 gives left 15 and no overlap. r is written even when
// the result is false.
bool Overlap(const JIG_ITEM& a, const JIG_ITEM& b, TPlainRect& r) {
    r = {std::max(a.BoxX, b.BoxX), std::max(a.BoxY, b.BoxY),
         std::min(a.BoxX + a.BoxW, b.BoxX + b.BoxW) - 1,
         std::min(a.BoxY + a.BoxH, b.BoxY + b.BoxH) - 1};
    return r.left <= r.right && r.top <= r.bottom;
}

// Whether a pixel of colour c lies in r.
bool Holds(const TMyBitmap& work, const TPlainRect& r, TColor c) {
    for (int32_t y = std::max(r.top, 0); y <= std::min(r.bottom, work.Height() - 1); ++y)
        for (int32_t x = std::max(r.left, 0); x <= std::min(r.right, work.Width() - 1); ++x)
            if (work.GetPixel(x, y) == c) return true;
    return false;
}

// Whether the 4-connected region of piece q's colour around its seed is q's alone: it stays
// inside q's box (a settled piece's pixels all lie there) and holds no other seed of the same
// key (a settled piece's pixels are one region with its seed).
bool OwnRegion(const TMyBitmap& work, std::span<const JIG_ITEM> jigs, int32_t count, int32_t q) {
    const JIG_ITEM& j = jigs[static_cast<size_t>(q)];
    const TColor c = CutColor(j.MaskId);
    auto inBox = [&](int32_t x, int32_t y) {
        return x >= j.BoxX && x < j.BoxX + j.BoxW && y >= j.BoxY && y < j.BoxY + j.BoxH;
    };
    auto at = [&](int32_t x, int32_t y) {
        return static_cast<size_t>(y - j.BoxY) * static_cast<size_t>(j.BoxW) +
               static_cast<size_t>(x - j.BoxX);
    };
    // The seed must lie in the box before at() may index seen with it.
    if (!inBox(j.SiteX, j.SiteY) || work.GetPixel(j.SiteX, j.SiteY) != c) return false;
    std::vector<uint8_t> seen(static_cast<size_t>(j.BoxW) * static_cast<size_t>(j.BoxH), 0);
    std::vector<TPointI> todo{{j.SiteX, j.SiteY}};
    seen[at(j.SiteX, j.SiteY)] = 1;
    while (!todo.empty()) {
        const TPointI p = todo.back();
        todo.pop_back();
        const TPointI next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
        for (const TPointI& n : next) {
            // Colour is tested before the box, so a differently coloured pixel outside the box is
            // harmless, while one of the same colour there means the region leaks out.
            if (work.GetPixel(n.x, n.y) != c) continue;
            if (!inBox(n.x, n.y)) return false;
            uint8_t& s = seen[at(n.x, n.y)];
            if (s) continue;
            s = 1;
            todo.push_back(n);
        }
    }
    for (int32_t p = 0; p < count; ++p) {
        const JIG_ITEM& o = jigs[static_cast<size_t>(p)];
        if (p != q && o.MaskId == j.MaskId && inBox(o.SiteX, o.SiteY) && seen[at(o.SiteX, o.SiteY)])
            return false;
    }
    return true;
}

} // namespace

uint8_t FreeKey(std::span<const JIG_ITEM> jigs, int32_t count, int32_t q) {
    const JIG_ITEM& late = jigs[static_cast<size_t>(q)];
    std::array<bool, 256> used{};
    used[FRAME_MASK_ID] = used[0] = used[255] = true;
    TPlainRect r;
    for (int32_t p = 0; p < count; ++p)
        if (p != q && Overlap(jigs[static_cast<size_t>(p)], late, r))
            used[jigs[static_cast<size_t>(p)].MaskId] = true;
    // With 25 and 50 held by overlapping pieces, 75 is returned.
    for (int32_t k = 25; k <= 225; k += 25)
        if (!used[static_cast<size_t>(k)]) return static_cast<uint8_t>(k);
    for (int32_t k = 1; k < 255; ++k)
        if (!used[static_cast<size_t>(k)]) return static_cast<uint8_t>(k);
    return 0;
}

std::vector<int32_t> SeparateKeys(TCutJob& cx, int32_t count) {
    std::vector<JIG_ITEM>& jigs = cx.pieces.aJigs;
    std::vector<int32_t> unresolved;
    // The pieces of each key, in index order.
    std::array<std::vector<int32_t>, 256> byKey;
    for (int32_t i = 0; i < count; ++i)
        byKey[jigs[static_cast<size_t>(i)].MaskId].push_back(i);
    for (int32_t q = 1; q < count; ++q) {
        JIG_ITEM& late = jigs[static_cast<size_t>(q)];
        const TColor c = CutColor(late.MaskId);
        bool clash = false;
        TPlainRect r;
        for (const int32_t p : byKey[late.MaskId]) {
            // The list is in ascending index order, so no earlier piece follows.
            if (p >= q) break;
            if (Overlap(jigs[static_cast<size_t>(p)], late, r) && Holds(cx.work, r, c)) {
                clash = true;
                break;
            }
        }
        if (!clash) continue;
        const uint8_t key = FreeKey(jigs, count, q);
        // A piece left unresolved keeps its key and its place in byKey, so later pieces are still
        // compared with it.
        if (key == 0 || !OwnRegion(cx.work, jigs, count, q)) {
            unresolved.push_back(q);
            continue;
        }
        auto& from = byKey[late.MaskId];
        from.erase(std::find(from.begin(), from.end(), q));
        auto& to = byKey[key];
        // Inserting in sorted position keeps the early break above valid for later pieces.
        to.insert(std::lower_bound(to.begin(), to.end(), q), q);
        late.MaskId = key;
        FloodFill(cx.work, late.SiteX, late.SiteY, CutColor(key));
    }
    return unresolved;
}

} // namespace quorl
