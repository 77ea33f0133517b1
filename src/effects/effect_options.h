// The player's choice of surface effects. The settings own these values; the effects and the
// piece drawing only read them.
#pragma once

#include "raster/my_bitmap.h"

#include <cstdint>

namespace quorl {

enum TEmbossStyle : uint8_t {
    EMBOSS_NONE = 0,
    EMBOSS_PAPER = 1,
    EMBOSS_CARDBOARD = 2,
    EMBOSS_FAT_CARD = 3
};
enum TWoodStyle : uint8_t { WOOD_NONE = 0, WOOD_WOOD = 1, WOOD_SHADOWS = 2 };

inline constexpr TColor DEFAULT_WOOD_COLOR = 0x49687A;

// The game makes these from the player's settings (EffectOptionsOf in settings/settings.h); a
// default record is a new player's choice.
struct TEffectOptions {
    uint8_t EmbossStyle = EMBOSS_PAPER;
    uint8_t WoodStyle = WOOD_SHADOWS;
    TColor WoodColor = DEFAULT_WOOD_COLOR;
};

// How far a piece's side face (wood) or soft shadow reaches, in diagonal steps. Style values
// above 2 count as shadows, as the options dialog shows them.
constexpr int32_t WoodDepthFor(uint8_t woodStyle) {
    return woodStyle == WOOD_NONE ? 0 : (woodStyle == WOOD_WOOD ? 3 : 5);
}

} // namespace quorl
