#include "effects/effects.h"

#include "effects/emboss.h"
#include "effects/wood_map.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace quorl {
namespace {

// The map and offsets of orientation r, the wood classes already given (the offsets only with
// `emboss`). Writes only the map and offsets of r, so orientations may be built side by side.
void BuildOrientation(TGameState& g, const TEffectOptions& options, int32_t r, bool emboss) {
    const auto k = static_cast<size_t>(r & 3);
    if (!g.draw.HasOrientation(r)) return;
    const int32_t depth = WoodDepthFor(options.WoodStyle);
    if (options.WoodStyle != WOOD_NONE) {
        FillWoodMap(g, r & 3, depth);
        UnshadeJoined(g, r & 3, depth);
    } else {
        g.draw.WoodMap[k].Release();
    }
    if (emboss && options.EmbossStyle != EMBOSS_NONE) BuildEmboss(g, r & 3, options.EmbossStyle);
}

} // namespace

void BuildEffects(TGameState& g, const TEffectOptions& options, int32_t r) {
    if (!g.draw.HasOrientation(r)) return;
    if (options.WoodStyle != WOOD_NONE) AssignWoodClasses(g);
    BuildOrientation(g, options, r, true);
}

void ApplyEffects(TGameState& g, const TEffectOptions& options, IPlayerUi& ui, int32_t& step) {
    for (TWoodMap& map : g.draw.WoodMap)
        map.Release();
    g.draw.WoodDepth = WoodDepthFor(options.WoodStyle);
    g.SortOrder();
    if (options.EmbossStyle == EMBOSS_NONE && options.WoodStyle == WOOD_NONE) return;
    if (options.WoodStyle != WOOD_NONE) AssignWoodClasses(g);
    const int32_t orientations = g.params.Cur.Rotate != 0 ? 4 : 1;
    // With rotation the offsets are made in two bands of rows, a task each (the bands write
    // apart, see TEmbossRows), one pass per band making all four orientations. The wood map of
    // each orientation is a task of its own.
    struct TTask {
        bool emboss;
        int32_t r; // -1: the offsets of all four orientations
        TEmbossRows rows;
    };
    std::vector<TTask> list;
    if (options.EmbossStyle != EMBOSS_NONE && orientations == 4) {
        const int32_t mid = g.params.Cur.ImageH / 2;
        for (const TEmbossRows rows : {TEmbossRows{INT32_MIN, mid}, TEmbossRows{mid, INT32_MAX}})
            list.push_back({true, -1, rows});
    } else if (options.EmbossStyle != EMBOSS_NONE) {
        // One orientation: the offsets in one task beside the wood map; bands would walk the
        // pieces across the middle twice for no gain in time.
        list.push_back({true, 0, {}});
    }
    if (options.WoodStyle != WOOD_NONE)
        for (int32_t r = 0; r < orientations; ++r)
            list.push_back({false, r, {}});
    const auto tasks = static_cast<int32_t>(list.size());
    const auto run = [&](int32_t task) {
        const TTask& t = list[static_cast<size_t>(task)];
        if (!t.emboss)
            BuildOrientation(g, options, t.r, false);
        else if (t.r < 0)
            BuildEmbossTurned(g, options.EmbossStyle, t.rows);
        else
            BuildEmboss(g, t.r, options.EmbossStyle, t.rows);
    };

    // The tasks are independent (the offsets are the cut picture's red bytes and the turned
    // orientations' planes, the maps read only the key bytes): with a second core a helper thread
    // takes them from the same counter. The progress is told only when both are done: telling it
    // runs the event loop, which may redraw the table from the surfaces being built.
    std::atomic<int32_t> next{0};
    const auto build = [&](std::exception_ptr& failure) {
        try {
            for (int32_t task = next++; task < tasks; task = next++)
                run(task);
        } catch (...) {
            failure = std::current_exception();
            next = tasks; // the other thread stops after its current task
        }
    };
    std::exception_ptr mine, helpers;
    if (tasks > 1 && std::thread::hardware_concurrency() > 1) {
        std::thread helper([&] { build(helpers); });
        build(mine);
        helper.join();
    } else {
        build(mine);
    }
    if (mine) std::rethrow_exception(mine);
    if (helpers) std::rethrow_exception(helpers);
    for (int32_t r = 0; r < orientations; ++r)
        ui.StepProgress(++step);
}

} // namespace quorl
