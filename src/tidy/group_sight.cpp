#include "tidy/group_sight.h"

#include <algorithm>

namespace quorl {

namespace {

constexpr uint16_t kNone = 0xFFFF;

// Writes `slot` into `top` (the area's map, `aw` wide) at every own pixel of piece i that lies
// in the area, and returns how many own pixels the piece has (the frame's are its four
// strips).
int64_t PaintOwnPixels(const TGameState& g, int32_t i, const TMyRect& area, size_t aw,
                       std::vector<uint16_t>& top, uint16_t slot) {
    const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
    const TCutView cut = g.draw.CutIn(j.Rot);
    if (cut.Width() == 0 || cut.Cut().bytesPerPixel() < 3) return 0;
    const TTurnedView& keys = cut.Keys();
    // Only columns and rows of the picture itself: the cut picture's margin is no piece's.
    const int32_t picW = (j.Rot & 1) ? g.params.Cur.ImageH : g.params.Cur.ImageW;
    const int32_t picH = (j.Rot & 1) ? g.params.Cur.ImageW : g.params.Cur.ImageH;
    const int32_t x0 = MaxOf(j.SrcX, 0), y0 = MaxOf(j.SrcY, 0);
    const int32_t x1 = MinOf(j.SrcX + j.RotW, MinOf(picW, keys.Width()));
    const int32_t y1 = MinOf(j.SrcY + j.RotH, MinOf(picH, keys.Height()));
    const ptrdiff_t column = keys.ColumnStep();
    const int32_t dx = j.X - j.SrcX, dy = j.Y - j.SrcY; // source to table
    // The source columns whose table column lies in the area.
    const int32_t ax0 = MaxOf(x0, area.Left - dx), ax1 = MinOf(x1, area.Right + 1 - dx);
    const uint8_t id = j.MaskId;
    int64_t pixels = 0;
    for (int32_t y = y0; y < y1 && x0 < x1; ++y) {
        const uint8_t* key = keys.PixelPtr(x0, y);
        const int32_t ty = y + dy;
        const bool inArea = ty >= area.Top && ty <= area.Bottom && ax0 < ax1;
        uint16_t* out = inArea ? top.data() + static_cast<size_t>(ty - area.Top) * aw : nullptr;
        for (int32_t x = x0; x < x1; ++x, key += column) {
            if (*key != id) continue;
            ++pixels;
            if (out && x >= ax0 && x < ax1) out[x + dx - area.Left] = slot;
        }
    }
    return pixels;
}

} // namespace

std::vector<TGroupSight> GroupSights(const TGameState& g, int32_t win, const TMyRect& view,
                                     std::span<const TMyRect> covers) {
    std::vector<TGroupSight> out;
    const int32_t n = MinOf(g.PieceCount(), static_cast<int32_t>(g.table.aJigs.size()));
    if (n <= 0) return out;
    // Drawing order: ascending group, ties by piece index (as SortOrder leaves it).
    std::vector<ORDER_ITEM> order;
    order.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(i)];
        if (j.Win == win) order.push_back({j.Group, i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const ORDER_ITEM& a, const ORDER_ITEM& b) { return a.Group < b.Group; });
    std::vector<int32_t> slotOf(order.size());
    TMyRect all;
    for (size_t k = 0; k < order.size(); ++k) {
        const JIG_ITEM& j = g.table.aJigs[static_cast<size_t>(order[k].Index)];
        if (k == 0 || order[k].Group != order[k - 1].Group) {
            TGroupSight s;
            s.group = order[k].Group;
            s.first = order[k].Index;
            out.push_back(s);
        }
        TGroupSight& s = out.back();
        ++s.pieces;
        if (j.RotW > 0 && j.RotH > 0) {
            s.box.Include(j.X, j.Y, j.X + j.RotW - 1, j.Y + j.RotH - 1);
            all.Include(j.X, j.Y, j.X + j.RotW - 1, j.Y + j.RotH - 1);
        }
        slotOf[k] = static_cast<int32_t>(out.size() - 1);
    }
    if (all.IsEmpty() || out.size() >= 0xFFFF) return out;
    // Pieces far outside the table (a damaged saved game) only count as unseen pixels: the
    // map never grows beyond a few tables.
    TMyRect limit, area;
    const int32_t tw = MaxOf(g.table.TableW, g.table.FieldW),
                  th = MaxOf(g.table.TableH, g.table.FieldH);
    limit.Init(-tw, -th, 2 * MaxOf(tw, 1), 2 * MaxOf(th, 1));
    if (!all.Intersect(limit, &area)) area.Clear();

    // The top group at every pixel of the area.
    const size_t aw = static_cast<size_t>(MaxOf(area.Width, 0));
    std::vector<uint16_t> top(aw * static_cast<size_t>(MaxOf(area.Height, 0)), kNone);
    for (size_t k = 0; k < order.size(); ++k) {
        const auto slot = static_cast<uint16_t>(slotOf[k]);
        out[static_cast<size_t>(slot)].pixels +=
            PaintOwnPixels(g, order[k].Index, area, aw, top, slot);
    }
    // Count what shows, row by row; a row's seen columns are the view minus the windows.
    std::vector<uint8_t> seen(aw);
    for (int32_t y = area.Top; y <= area.Bottom && !area.IsEmpty(); ++y) {
        std::fill(seen.begin(), seen.end(), uint8_t{0});
        if (y >= view.Top && y <= view.Bottom) {
            const int32_t a = MaxOf(view.Left, area.Left), b = MinOf(view.Right, area.Right);
            for (int32_t x = a; x <= b; ++x)
                seen[static_cast<size_t>(x - area.Left)] = 1;
            for (const TMyRect& c : covers) {
                if (c.IsEmpty() || y < c.Top || y > c.Bottom) continue;
                const int32_t ca = MaxOf(c.Left, area.Left), cb = MinOf(c.Right, area.Right);
                for (int32_t x = ca; x <= cb; ++x)
                    seen[static_cast<size_t>(x - area.Left)] = 0;
            }
        }
        const uint16_t* row = top.data() + static_cast<size_t>(y - area.Top) * aw;
        for (size_t x = 0; x < aw; ++x) {
            if (row[x] == kNone) continue;
            TGroupSight& s = out[row[x]];
            ++s.onTop;
            s.seen += seen[x];
        }
    }
    return out;
}

} // namespace quorl
