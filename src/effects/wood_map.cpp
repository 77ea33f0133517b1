#include "effects/wood_map.h"

#include "game/piece_box.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace quorl {
namespace {

// What a pixel of a piece's reach holds while the piece is entered: no part of it.
constexpr uint8_t NOT_REACHED = 0xFF;

// One row of a piece's reach from the row above: the piece's own pixels (the first
// `ownCols` of `own`, keys `Step` bytes apart, when the row has any) at 0, then one diagonal
// step further than the pixel up and left, as far as the depth. Nothing here aliases, so the
// loops are done in vectors.
template <size_t Step>
void ReachRow(const uint8_t* __restrict own, size_t ownCols, uint8_t key,
              const uint8_t* __restrict above, uint8_t* __restrict reach, size_t w, int32_t depth) {
    const auto d = static_cast<uint8_t>(depth);
    for (size_t x = 0; x < w; ++x) {
        const uint8_t a = above[x];
        reach[x + 1] = a < d ? static_cast<uint8_t>(a + 1) : NOT_REACHED;
    }
    for (size_t x = 0; x < ownCols; ++x)
        reach[x + 1] = own[Step * x] == key ? uint8_t{0} : reach[x + 1];
}

} // namespace

int32_t WoodClassOf(const JIG_P& cur, int32_t index) {
    if (cur.BorderStyle == 1 && index == cur.TotalTileNum - 1) return FRAME_WOOD_CLASS;
    const int32_t cols = std::max(cur.TilePX, 1);
    return (index / cols) % 3 * 3 + index % cols % 3;
}

void AssignWoodClasses(TGameState& g) {
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        j.WoodClass = WoodClassOf(g.params.Cur, i);
        j.WoodBit = 1 << j.WoodClass;
    }
}

void FillWoodMap(TGameState& g, int32_t r, int32_t depth) {
    r &= 3;
    const TCutView cut = g.draw.CutIn(r);
    TWoodMap& map = g.draw.WoodMap[static_cast<size_t>(r)];
    if (cut.Empty()) {
        map.Release();
        return;
    }
    if (map.Empty() || map.Width != cut.Width() || map.Height != cut.Height())
        map.Create(cut.Width(), cut.Height());
    if (map.Empty()) return;

    // reach[x + 1]: the smallest A (0..depth) for which the piece's pixel (x - A, y - A) lies
    // in its box, for the row being entered; the row above is kept for the step. reach[0]
    // stands for the column left of the area, which nothing reaches.
    std::vector<uint8_t> reach, above, keys;
    const TTurnedView& turned = cut.Keys();
    for (int32_t i = 0; i < g.PieceCount(); ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        const TJigBox box = JigBoxIn(g.params.Cur, j, r);
        // The box cut back to the surface, and the area its shifted copies reach in the map.
        const int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
        const int32_t x1 = std::min(box.x + box.w, cut.Width());
        const int32_t y1 = std::min(box.y + box.h, cut.Height());
        if (x0 >= x1 || y0 >= y1) continue;
        const int32_t rx1 = std::min(x1 + depth, map.Width), ry1 = std::min(y1 + depth, map.Height);
        const auto w = static_cast<size_t>(rx1 - x0);
        reach.assign(w + 1, NOT_REACHED);
        above.assign(w + 1, NOT_REACHED);
        for (int32_t y = y0; y < ry1; ++y) {
            const auto ownCols = y < y1 ? static_cast<size_t>(x1 - x0) : 0;
            if (r == 0) {
                const uint8_t* own =
                    ownCols > 0 ? cut.Cut().RowPtr(y) + static_cast<ptrdiff_t>(x0) * 3 : nullptr;
                ReachRow<3>(own, ownCols, j.MaskId, above.data(), reach.data(), w, depth);
            } else {
                // A turned orientation's keys, read in place; its margin is no piece's.
                keys.assign(ownCols, 0);
                const int32_t inner = ownCols > 0 && y < turned.Height()
                                          ? std::clamp(turned.Width() - x0, 0, x1 - x0)
                                          : 0;
                if (inner > 0) {
                    const uint8_t* p = turned.PixelPtr(x0, y);
                    const ptrdiff_t column = turned.ColumnStep();
                    for (int32_t x = 0; x < inner; ++x, p += column)
                        keys[static_cast<size_t>(x)] = *p;
                }
                ReachRow<1>(keys.data(), ownCols, j.MaskId, above.data(), reach.data(), w, depth);
            }
            // The nearest shifted copy stays where copies of the piece overlap.
            map.EnterRow(x0, y, reach.data() + 1, w, j.WoodClass, NOT_REACHED);
            std::swap(reach, above);
        }
    }
}

void BuildWoodMap(TGameState& g, int32_t r, int32_t depth) {
    AssignWoodClasses(g);
    FillWoodMap(g, r, depth);
}

std::vector<int32_t> ShadeContacts(const TGameState& g, int32_t i) {
    const int32_t n = g.PieceCount();
    const auto valid = [&](int32_t j) { return j >= 0 && j < n && j != i; };
    const auto& near = g.table.aJigs[static_cast<size_t>(i)].Near;
    std::vector<int32_t> contacts;
    for (const int16_t j : near)
        if (valid(j)) contacts.push_back(j);
    const size_t direct = contacts.size();
    for (size_t k = 0; k < direct; ++k)
        for (const int16_t j : g.table.aJigs[static_cast<size_t>(contacts[k])].Near)
            if (valid(j) && std::find(contacts.begin(), contacts.end(), j) == contacts.end())
                contacts.push_back(j);
    return contacts;
}

void UnshadeWith(TGameState& g, int32_t r, int32_t depth, int32_t i, int32_t group,
                 int32_t minIndex) {
    TWoodMap& map = g.draw.WoodMap[static_cast<size_t>(r)];
    if (map.Empty()) return;
    const JIG_ITEM& a = g.table.aJigs[static_cast<size_t>(i)];
    // The contacts that take part, with the area each can reach: its box widened by the depth
    // to the right and below.
    struct TOther {
        uint32_t bit;
        int32_t cls;
        TJigBox reach;
    };
    std::vector<TOther> others;
    for (const int32_t j : ShadeContacts(g, i)) {
        const JIG_ITEM& b = g.table.aJigs[static_cast<size_t>(j)];
        if (j < minIndex || b.Group != group) continue;
        TJigBox reach = JigBoxIn(g.params.Cur, b, r);
        reach.w += depth;
        reach.h += depth;
        others.push_back({static_cast<uint32_t>(b.WoodBit), b.WoodClass, reach});
    }
    if (others.empty()) return;

    const uint32_t bitA = static_cast<uint32_t>(a.WoodBit);
    const int32_t shiftA = 3 * a.WoodClass;
    const TJigBox box = JigBoxIn(g.params.Cur, a, r);
    const int32_t x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
    const int32_t x1 = std::min(box.x + box.w + depth, map.Width);
    const int32_t y1 = std::min(box.y + box.h + depth, map.Height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t word = map.Word(x, y);
            const uint32_t mask = WoodMaskOf(word);
            if (!(mask & bitA) || mask == bitA) continue;
            uint32_t depths = WoodDepthsOf(word);
            const uint32_t before = depths;
            for (const TOther& b : others) {
                if (!(mask & b.bit) || !b.reach.Contains(x, y)) continue;
                const int32_t da = WoodDepthOf(depths, a.WoodClass);
                const int32_t db = WoodDepthOf(depths, b.cls);
                // The nearer reach stays: a piece's own pixels (depth 0) before any shadow,
                // a nearer shadow before a farther one; equal depths both stay.
                if (da > 0 && (db == 0 || db < da))
                    depths &= ~(uint32_t{7} << shiftA);
                else if ((da > 0 && db > da) || (da == 0 && db > 0))
                    depths &= ~(uint32_t{7} << (3 * b.cls));
            }
            if (depths != before) map.SetWord(x, y, WithWoodDepths(word, depths));
        }
    }
}

void UnshadeJoined(TGameState& g, int32_t r, int32_t depth) {
    if (g.draw.WoodMap[static_cast<size_t>(r)].Empty()) return;
    const int32_t n = g.PieceCount();
    for (int32_t i = 0; i < n; ++i) {
        const JIG_ITEM& a = g.table.aJigs[static_cast<size_t>(i)];
        const bool joined = std::any_of(a.Near.begin(), a.Near.end(), [&](int16_t j) {
            return j >= 0 && j < n && g.table.aJigs[static_cast<size_t>(j)].Group == a.Group;
        });
        // Each pair once, from its lower index.
        if (joined) UnshadeWith(g, r, depth, i, a.Group, i);
    }
}

} // namespace quorl
