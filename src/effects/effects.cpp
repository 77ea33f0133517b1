#include "effects/effects.h"

#include "effects/emboss.h"
#include "effects/wood_map.h"

#include <atomic>
#include <exception>
#include <thread>

namespace quorl {
namespace {

// The map and offsets of orientation r, the wood classes already given. Writes only the map
// and cut picture of r, so orientations may be built side by side.
void BuildOrientation(TGameState& g, const TEffectOptions& options, int32_t r) {
    const auto k = static_cast<size_t>(r & 3);
    if (g.CutPic[k].Width() == 0) return;
    const int32_t depth = WoodDepthFor(options.WoodStyle);
    if (options.WoodStyle != WOOD_NONE) {
        FillWoodMap(g, r & 3, depth);
        UnshadeJoined(g, r & 3, depth);
    } else {
        g.WoodMap[k].Release();
    }
    if (options.EmbossStyle != EMBOSS_NONE) BuildEmboss(g, r & 3, options.EmbossStyle);
}

} // namespace

void BuildEffects(TGameState& g, const TEffectOptions& options, int32_t r) {
    if (g.CutPic[static_cast<size_t>(r & 3)].Width() == 0) return;
    if (options.WoodStyle != WOOD_NONE) AssignWoodClasses(g);
    BuildOrientation(g, options, r);
}

void ApplyEffects(TGameState& g, const TEffectOptions& options, IPlayerUi& ui, int32_t& step) {
    for (TWoodMap& map : g.WoodMap)
        map.Release();
    g.WoodDepth = WoodDepthFor(options.WoodStyle);
    g.SortOrder();
    if (options.EmbossStyle == EMBOSS_NONE && options.WoodStyle == WOOD_NONE) return;
    if (options.WoodStyle != WOOD_NONE) AssignWoodClasses(g);
    const int32_t orientations = g.Cur.Rotate != 0 ? 4 : 1;

    // The orientations are independent: with a second core a helper thread takes them from
    // the same counter. The progress is told only when both are done: telling it runs the
    // event loop, which may redraw the table from the surfaces being built.
    std::atomic<int32_t> next{0};
    const auto build = [&](std::exception_ptr& failure) {
        try {
            for (int32_t r = next++; r < orientations; r = next++)
                BuildOrientation(g, options, r);
        } catch (...) {
            failure = std::current_exception();
            next = orientations; // the other thread stops after its current orientation
        }
    };
    std::exception_ptr mine, helpers;
    if (orientations > 1 && std::thread::hardware_concurrency() > 1) {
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
