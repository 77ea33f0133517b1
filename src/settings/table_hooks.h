// What the options and the background commands ask of the game in play. The main window
// implements it over the game state and the play controller (TF_Main::TableHooks in
// app/main_window_hooks.cpp); the defaults, which do nothing, serve a window without a table.
#pragma once

#include "raster/my_bitmap.h"
#include "settings/backgrounds.h"

#include <cstdint>

namespace quorl {

class ITableHooks {
public:
    virtual ~ITableHooks() = default;

    [[nodiscard]] virtual bool GameLoaded() const { return false; }
    [[nodiscard]] virtual bool GameRotates() const { return false; }
    // The window the current-window background command is for (0..5).
    [[nodiscard]] virtual int32_t CurrentWindow() const { return 0; }
    // The largest table area (the table or the largest window client, in each direction): the
    // size a texture is loaded at.
    virtual void LargestTableArea(int32_t& width, int32_t& height) const {
        width = 1600;
        height = 1200;
    }

    virtual void ClearSelection() {}
    // The effects changed: the embossed piece images (the picture and its rotated copies) and
    // then the wood edges are made again from the effect options in force. The wood edges
    // carry on the progress from `step`, the step the caller's panel has reached.
    virtual void RecomputeEmboss() {}
    virtual void RecomputeWoodEdges(int32_t& /*step*/) {}
    // Single window was turned on: the first table window becomes the active one and the
    // pieces of the second move into it.
    virtual void GatherIntoFirstWindow() {}
    // The backgrounds changed (`texture` is the picture that textured windows tile from).
    virtual void BackgroundsChanged(const TBackgroundState& /*state*/,
                                    const TMyBitmap& /*texture*/) {}
    // A background was chosen with OK: the game counts as modified and dirty for auto-save.
    virtual void BackgroundsAccepted() {}
    virtual void RedrawTable() {}
};

} // namespace quorl
