#include "effects/effects.h"

#include "effects/emboss.h"
#include "effects/wood_map.h"

namespace quorl {

void BuildEffects(TGameState& g, const TEffectOptions& options, int32_t r) {
    const auto k = static_cast<size_t>(r & 3);
    if (g.CutPic[k].Width == 0) return;
    const int32_t depth = WoodDepthFor(options.WoodStyle);
    if (options.WoodStyle != WOOD_NONE) {
        BuildWoodMap(g, r & 3, depth);
        UnshadeJoined(g, r & 3, depth);
    } else {
        g.WoodMap[k].Release();
    }
    if (options.EmbossStyle != EMBOSS_NONE) BuildEmboss(g, r & 3, options.EmbossStyle);
}

void ApplyEffects(TGameState& g, const TEffectOptions& options, IPlayerUi& ui, int32_t& step) {
    for (TWoodMap& map : g.WoodMap)
        map.Release();
    g.WoodDepth = WoodDepthFor(options.WoodStyle);
    g.SortOrder();
    if (options.EmbossStyle == EMBOSS_NONE && options.WoodStyle == WOOD_NONE) return;
    const int32_t orientations = g.Cur.Rotate != 0 ? 4 : 1;
    for (int32_t r = 0; r < orientations; ++r) {
        BuildEffects(g, options, r);
        ui.StepProgress(++step);
    }
}

} // namespace quorl
