/*
 * Keeps two records in step while the player picks how a jigsaw is cut. ShowRecord loads the
 * choices and a first level table, the setters write through Change into both records, and Recount
 * rebuilds the table and sets the pending grid. ShowRecord applies no level itself, so Recount has
 * to follow before LevelAllowed speaks for a newly shown jigsaw.
 */
#include "browser/level_page.h"

#include "game/game_state.h"

#include <algorithm>

namespace quorl {

void TLevelPage::ShowRecord(TPreviewKind kind, const JIG_P& record) {
    kind_ = kind;
    if (kind == TPreviewKind::Jigsaw) {
        // The picture's own fields stay; the choices are the remembered ones.
        pending_.Level = record.Level;
        pending_.Rotate = record.Rotate;
        pending_.BorderStyle = record.BorderStyle;
        pending_.ShapeStyle = record.ShapeStyle;
        pending_.SpreadOut = record.SpreadOut;
        pending_.FitToScreen = record.FitToScreen;
    }
    levels_ = {};
    if (kind != TPreviewKind::None)
        BuildLevels(levels_, pending_.ImageW, pending_.ImageH, pending_.ShapeStyle,
                    pending_.BorderStyle);
}

bool TLevelPage::Recount() {
    if (kind_ == TPreviewKind::Jigsaw) {
        // An unset fit area (0 on either side) falls back to the picture's own size, so the levels
        // are not built from an empty area.
        const bool fit = pending_.FitToScreen != 0 && pending_.FitW > 0 && pending_.FitH > 0;
        const int32_t w = fit ? pending_.FitW : pending_.ImageW;
        const int32_t h = fit ? pending_.FitH : pending_.ImageH;
        levels_ = {};
        BuildLevels(levels_, w, h, pending_.ShapeStyle, pending_.BorderStyle);
        ApplyLevel(levels_, pending_, w, h);
    }
    return LevelAllowed();
}

int32_t TLevelPage::PieceCount() const {
    const bool frameToCome =
        kind_ == TPreviewKind::Jigsaw && pending_.BorderStyle != 0 && pending_.TotalTileNum > 0;
    // A jigsaw cut 10 by 8 with a frame counts 81, without one 80. With no grid yet the count
    // stays 0 rather than 1.
    return pending_.TotalTileNum + (frameToCome ? 1 : 0);
}

bool TLevelPage::LevelAllowed() const {
    return kind_ != TPreviewKind::None && pending_.TotalTileNum >= 1 &&
           pending_.TotalTileNum <= MAX_PIECES && pending_.TilePX >= 1 && pending_.TilePY >= 1;
}

int32_t TLevelPage::CellSize() const {
    return levels_[static_cast<size_t>(std::clamp(pending_.Level, 0, LEVEL_COUNT - 1))].TileS;
}

template <class F>
bool TLevelPage::Change(F&& set, bool recount) {
    if (!Editable()) return LevelAllowed();
    set(pending_);
    set(defaults_);
    return recount ? Recount() : LevelAllowed();
}

bool TLevelPage::SetLevel(int32_t level) {
    level = std::clamp(level, 0, LEVEL_COUNT - 1);
    return Change([&](JIG_P& p) { p.Level = level; }, true);
}
bool TLevelPage::SetShape(uint8_t shape) {
    return Change([&](JIG_P& p) { p.ShapeStyle = std::min<uint8_t>(shape, 6); }, true);
}
bool TLevelPage::SetBorder(uint8_t border) {
    return Change([&](JIG_P& p) { p.BorderStyle = std::min<uint8_t>(border, 1); }, true);
}
bool TLevelPage::SetMix(uint8_t mix) {
    return Change([&](JIG_P& p) { p.SpreadOut = std::min<uint8_t>(mix, 1); }, false);
}
bool TLevelPage::ToggleRotate() {
    // The new value is worked out once from the pending record, so both records end up equal even
    // if they differed before.
    const uint8_t on = pending_.Rotate ? 0 : 1;
    return Change([&](JIG_P& p) { p.Rotate = on; }, false);
}
bool TLevelPage::ToggleFit() {
    const uint8_t on = pending_.FitToScreen ? 0 : 1;
    return Change([&](JIG_P& p) { p.FitToScreen = on; }, true);
}

} // namespace quorl
