// The tab shapes every curved cut is made from: chains of cubic Bezier segments in template
// coordinates (y grows downward, the knob lies on the side of smaller y).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quorl {

struct TPointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

inline constexpr int32_t MAX_TAB_POINTS = 40;
using TTabPoints = std::array<TPointF, MAX_TAB_POINTS>;

struct TAB_TEMPLATE {
    TTabPoints Pts{};
    int32_t Count = 0; // 3n + 1 points for n segments; 0 for an unused slot
    int32_t BaseY = 0; // y of the first and last point
    int32_t Span = 0;  // x of the last point (the first has x = 0)
    int32_t Rise = 0;  // how far the on-curve points reach above the baseline
    int32_t Fall = 0;  // how far below it (irregular set only)
};

enum class TTemplateSet { Irregular, Grid };

inline constexpr int32_t IRREGULAR_TEMPLATES = 16; // index 2 has no shape
inline constexpr int32_t GRID_TEMPLATES = 6;

// The set's templates with their derived fields. The tables are built once and never change,
// so every cutter may hold on to the span.
std::span<const TAB_TEMPLATE> InitTemplates(TTemplateSet which);

// A working copy of the template's points; mirrored left to right when `mirror` is set, still
// running from x = 0 to x = Span.
TTabPoints TakeTemplate(const TAB_TEMPLATE& t, bool mirror);

} // namespace quorl
