// The colour picker: palette, default colours, a hue chart (circle or square), the texture
// buttons. Every choice is handed to the caller at once (so the table behind the dialog shows
// it); the caller restores what was there when the player cancels.
#pragma once

#include "lang/lang.h"
#include "raster/my_bitmap.h"
#include "settings/color_chart.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QFrame;
class QPushButton;

namespace quorl {

class TSurfaceView;

// Where the choice goes: the options dialog's wood colour, all table windows, or one window.
inline constexpr int32_t PICK_WOOD_COLOUR = -2;
inline constexpr int32_t PICK_ALL_WINDOWS = -1;

struct TPickerInputs {
    int32_t value = 0x989898; // selected at first: a colour or a texture
    TChartForm form = CHART_SQUARE;
    std::vector<TColor> defaults; // up to eight
    int32_t target = PICK_ALL_WINDOWS;
    bool bTextures = false; // the texture buttons are offered
};

class TF_ColorPicker : public QDialog {
    Q_OBJECT
public:
    // `buttons` are the eight texture button pictures (used only when textures are offered).
    TF_ColorPicker(const TPickerInputs& in, const TLangTexts& texts,
                   const std::array<TMyBitmap, TEXTURE_COUNT>* buttons, QWidget* parent = nullptr);
    ~TF_ColorPicker() override;

    // Called with every value the player chooses, as it is chosen.
    std::function<void(int32_t value)> onApply;

    [[nodiscard]] int32_t Selected() const { return selected_; }
    [[nodiscard]] TChartForm Form() const { return form_; }
    [[nodiscard]] int32_t Target() const { return in_.target; }

    // The player's actions, as the mouse makes them (panel coordinates).
    void PressPalette(int x, int y);
    void PressDefault(int x, int y);
    void PressTexture(int x, int y);
    void PressChart(int x, int y);
    void HoverChart(int x, int y);
    void SetForm(TChartForm form);

    // The chart as shown (with its marker) and the colour of the selected-colour box.
    [[nodiscard]] const TMyBitmap& Chart() const { return chart_; }
    [[nodiscard]] bool PointColourVisible() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Select(int32_t value);
    void RedrawPanels();
    void RedrawChart();
    void Layout();
    void HidePointColour();

    TPickerInputs in_;
    const std::array<TMyBitmap, TEXTURE_COUNT>* buttons_;
    int32_t selected_;
    TChartForm form_;
    TColor face_ = 0xF0F0F0;

    TMyBitmap palette_, defaults_, textures_, chart_, clean_;
    TChartForm cleanForm_ = CHART_SQUARE;

    QLabel* palCap_ = nullptr;
    QLabel* gammaCap_ = nullptr;
    QLabel* defCap_ = nullptr;
    QLabel* selCap_ = nullptr;
    QLabel* bkgCap_ = nullptr;
    TSurfaceView* pal_ = nullptr;
    TSurfaceView* def_ = nullptr;
    TSurfaceView* bkg_ = nullptr;
    TSurfaceView* gamma_ = nullptr;
    QPushButton* circle_ = nullptr;
    QPushButton* square_ = nullptr;
    QFrame* selCol_ = nullptr;
    QFrame* pointCol_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace quorl
