// The level page's choices: every change goes into the pending and the default record at once,
// the piece count follows, and OK is allowed only for a level that can be cut.
#pragma once

#include "cut/levels.h"
#include "game/jig_records.h"

#include <cstdint>

namespace quorl {

enum class TPreviewKind : uint8_t { None = 0, Jigsaw = 1, SavedGame = 2 };

class TLevelPage {
public:
    TLevelPage(JIG_P& pending, JIG_P& defaults) : pending_(pending), defaults_(defaults) {}

    // A jigsaw previews with the default choices (its picture size in the pending record), a
    // saved game with its own record, read-only.
    void ShowRecord(TPreviewKind kind, const JIG_P& record);
    // Rebuilds the levels for a jigsaw and sets the pending grid; true when OK may be enabled.
    bool Recount();
    // True when the pending level can be cut: at least one piece and one column and row, at most
    // the largest piece count.
    [[nodiscard]] bool LevelAllowed() const;

    // The page's controls; each returns the OK rule afterwards. With a saved game previewed
    // they change nothing.
    bool SetLevel(int32_t level);
    bool SetShape(uint8_t shape);
    bool SetBorder(uint8_t border);
    bool SetMix(uint8_t mix);
    bool ToggleRotate();
    bool ToggleFit();

    [[nodiscard]] TPreviewKind Kind() const { return kind_; }
    [[nodiscard]] bool Editable() const { return kind_ == TPreviewKind::Jigsaw; }
    [[nodiscard]] const TLevelTable& Levels() const { return levels_; }
    // The cell size of the shown level, for the piece-size picture.
    [[nodiscard]] int32_t CellSize() const;
    // The pieces the game will have on the table, counted as the saved games and the solved
    // picture count them: a chosen frame is one piece more than the grid (a saved game's
    // record holds it already).
    [[nodiscard]] int32_t PieceCount() const;
    [[nodiscard]] const JIG_P& Pending() const { return pending_; }

private:
    template <class F>
    bool Change(F&& set, bool recount);

    JIG_P& pending_;
    JIG_P& defaults_;
    TPreviewKind kind_ = TPreviewKind::None;
    TLevelTable levels_{};
};

} // namespace quorl
