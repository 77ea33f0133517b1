// What the options and the background commands do to the game in play, over the play
// controller. Kept apart from main_window.cpp so the window's other parts change freely.
#include "app/main_window.h"
#include "app/play_field.h"
#include "app/qt_player_ui.h"
#include "effects/effects.h"
#include "effects/emboss.h"
#include "play/win_layout.h"
#include "settings/color_chart.h"

namespace quorl {

class TF_Main::TableHooks : public ITableHooks {
public:
    explicit TableHooks(TF_Main& main) : m_(main) {}

    bool GameLoaded() const override { return m_.flags_.bGameLoaded; }
    bool GameRotates() const override { return m_.game_.params.Cur.Rotate != 0; }
    // The window the current-window commands name in the menu: a pocket when one is current.
    int32_t CurrentWindow() const override { return CurrentPlayWin(m_.game_.table.Wins); }
    void LargestTableArea(int32_t& width, int32_t& height) const override {
        // The play area counts too: an empty table has no surface.
        const TGameState& g = m_.game_;
        width = MaxOf(MaxOf(g.table.TableW, g.table.FieldW), 1);
        height = MaxOf(MaxOf(g.table.TableH, g.table.FieldH), 1);
    }

    void ClearSelection() override { m_.play_->ClearSelection(); }
    // The emboss offsets live in the cut pictures of every orientation: RecomputeWoodEdges,
    // always called after this, clears them and builds them again with the wood edges, so
    // nothing is left to do here (clearing here too would only walk 4 pictures once more).
    void RecomputeEmboss() override {}
    void RecomputeWoodEdges(int32_t& step) override {
        TGameState& g = m_.game_;
        // The new offsets are written only where they are not 0: the old ones go first.
        ClearAllEmboss();
        ApplyEffects(g, EffectOptionsOf(m_.settings_.Opt), *m_.ui_, step);
        m_.play_->WoodEdgesRebuilt();
    }
    void GatherIntoFirstWindow() override {
        TGameState& g = m_.game_;
        // Both table windows share one geometry, so the pieces keep their places.
        for (JIG_ITEM& j : g.table.aJigs)
            if (j.Win == MW_SIDE1) j.Win = MW_SIDE0;
        g.SortOrder();
        m_.play_->CmdShowSide(0);
    }
    void BackgroundsChanged(const TBackgroundState& state, const TMyBitmap& texture) override {
        // A window keeps the texture's tag as its background value: the saved game carries it.
        for (int32_t w = 0; w < GAME_WINDOW_COUNT; ++w) {
            const int32_t v = state.aWin[static_cast<size_t>(w)];
            m_.game_.table.Wins[w].Bkg = static_cast<TColor>(v);
            m_.game_.table.Wins[w].BkgIsPicture = IsTexture(v);
        }
        m_.play_->SetBackgroundPicture(texture.Width() > 0 ? &texture : nullptr);
        m_.play_->RequestFull();
    }
    void BackgroundsAccepted() override {
        if (!m_.flags_.bGameLoaded) return;
        m_.flags_.MarkChanged();
    }
    void RedrawTable() override {
        m_.play_->RequestFull();
        m_.play_->Redraw();
        m_.field_->ShowChanges();
    }

private:
    void ClearAllEmboss() { ClearEmboss(m_.game_.draw); }
    TF_Main& m_;
};

void TF_Main::SetUpTableHooks() {
    ownHooks_ = std::make_unique<TableHooks>(*this);
    SetTableHooks(ownHooks_.get());
}

void TF_Main::SyncPlayParams() {
    ApplyPlaySettings();
    TPlayParams params = play_->Params();
    params.SingleWin = settings_.Play.bSingleWin != 0;
    play_->SetParams(params);
}

void TF_Main::TakeSavedBackgrounds() {
    for (int32_t w = 0; w < GAME_WINDOW_COUNT; ++w)
        backgrounds_.aWin[static_cast<size_t>(w)] = static_cast<int32_t>(game_.table.Wins[w].Bkg);
    TBackgroundJob job{textures_};
    Hooks().LargestTableArea(job.areaWidth, job.areaHeight);
    ApplyAllBackgrounds(backgrounds_, job);
    Hooks().BackgroundsChanged(backgrounds_, textures_.Picture());
    TellTextureFailure(job.failedTexture);
}

} // namespace quorl
