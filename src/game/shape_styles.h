// The seven shape styles a jigsaw can be cut in (JIG_P::ShapeStyle): which cutter makes them,
// the key of their name in the open dialog's texts, whether figure pieces are set in, and how
// many of the grid cutter's tab shapes a grid style mixes.
// Every place that asks what a style is asks here, so a new style is one row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorl {

enum class TCutter : uint8_t {
    Irregular, // sites and cells with drawn tabs (irregular/)
    Grid,      // one cell per piece, tabs from the sheet or curves (cut/grid_cutter)
};

struct TShapeStyle {
    TCutter cutter;
    const char* textKey; // in the "Load/Save Form" group
    bool figures;        // picture-shaped pieces from the figure library
    uint8_t gridTabs;    // the grid cutter's first tab shapes its sides choose from; 0: none
};

inline constexpr std::array<TShapeStyle, 7> SHAPE_STYLES = {{
    {TCutter::Irregular, "Shapes0", false, 0},
    {TCutter::Irregular, "Shapes1", false, 0},
    {TCutter::Irregular, "Shapes2", false, 0},
    {TCutter::Irregular, "Shapes3", true, 0},
    {TCutter::Grid, "Shapes4", false, 1},
    {TCutter::Grid, "Shapes5", false, 4},
    {TCutter::Grid, "Shapes6", false, 6},
}};
inline constexpr int32_t SHAPE_STYLE_COUNT = static_cast<int32_t>(SHAPE_STYLES.size());
inline constexpr int32_t MAX_SHAPE_STYLE = SHAPE_STYLE_COUNT - 1;

constexpr bool IsShapeStyle(int32_t style) {
    return style >= 0 && style < SHAPE_STYLE_COUNT;
}
// Only for a valid style (IsShapeStyle).
constexpr const TShapeStyle& ShapeStyleOf(int32_t style) {
    return SHAPE_STYLES[static_cast<std::size_t>(style)];
}
// False for a value that is no shape style.
constexpr bool UsesGridCutter(int32_t style) {
    return IsShapeStyle(style) && ShapeStyleOf(style).cutter == TCutter::Grid;
}
constexpr bool UsesIrregularCutter(int32_t style) {
    return IsShapeStyle(style) && ShapeStyleOf(style).cutter == TCutter::Irregular;
}
constexpr bool HasFigures(int32_t style) {
    return IsShapeStyle(style) && ShapeStyleOf(style).figures;
}

} // namespace quorl
