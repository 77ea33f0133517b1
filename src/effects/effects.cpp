#include "effects/effects.h"

#include "effects/emboss.h"
#include "effects/wood_map.h"

#include <atomic>
#include <exception>
#include <thread>

namespace quorl {
namespace {

// The map and offsets of orientation r, the wood classes already given (the offsets only with
// `emboss`). Writes only the map and cut picture of r, so orientations may be built side by
// side.
void BuildOrientation(TGameState& g, const TEffectOptions& options, int32_t r, bool emboss) {
    const auto k = static_cast<size_t>(r & 3);
    if (g.CutPic[k].Width == 0) return;
    const int32_t depth = WoodDepthFor(options.WoodStyle);
    if (options.WoodStyle != WOOD_NONE) {
        FillWoodMap(g, r & 3, depth);
        UnshadeJoined(g, r & 3, depth);
    } else {
        g.WoodMap[k].Release();
    }
    if (emboss && options.EmbossStyle != EMBOSS_NONE) BuildEmboss(g, r & 3, options.EmbossStyle);
}

} // namespace

void BuildEffects(TGameState& g, const TEffectOptions& options, int32_t r) {
    if (g.CutPic[static_cast<size_t>(r & 3)].Width == 0) return;
    if (options.WoodStyle != WOOD_NONE) AssignWoodClasses(g);
    BuildOrientation(g, options, r, true);
}

void ApplyEffects(TGameState& g, const TEffectOptions& options, IPlayerUi& ui, int32_t& step) {
    for (TWoodMap& map : g.WoodMap)
        map.Release();
    g.WoodDepth = WoodDepthFor(options.WoodStyle);
    g.SortOrder();
    if (options.EmbossStyle == EMBOSS_NONE && options.WoodStyle == WOOD_NONE) return;
    if (options.WoodStyle != WOOD_NONE) AssignWoodClasses(g);
    const int32_t orientations = g.Cur.Rotate != 0 ? 4 : 1;
    // With rotation the offsets of all four orientations come from one pass over the pieces
    // (task 0); the wood maps are then tasks of their own, one per orientation.
    const bool turned = orientations == 4 && options.EmbossStyle != EMBOSS_NONE;
    const int32_t tasks = turned ? 1 + orientations : orientations;
    const auto run = [&](int32_t task) {
        if (!turned)
            BuildOrientation(g, options, task, true);
        else if (task == 0)
            BuildEmbossTurned(g, options.EmbossStyle);
        else
            BuildOrientation(g, options, task - 1, false);
    };

    // The tasks are independent (the offsets are the cut pictures' red bytes, the maps read
    // only the key bytes): with a second core a helper thread takes them from the same
    // counter. The progress is told only when both are done: telling it runs the event loop,
    // which may redraw the table from the surfaces being built.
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
