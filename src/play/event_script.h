// Input events as text, one per line, fed to the controller exactly as the play field would:
// `down X Y BUTTON [shift] [alt] [ctrl]`, `move X Y`, `up X Y BUTTON [mods]`, `wheel X Y STEPS`,
// `key space`, `command NAME`; `#` starts a comment. BUTTON is left, right or middle.
#pragma once

#include "play/play_controller.h"

#include <string_view>

namespace quorl {

// False when the line is malformed (nothing is fed then).
bool FeedEventLine(TPlayController& play, std::string_view line);
// Every line of `script`; the number of the first malformed line, or 0.
int32_t FeedEventScript(TPlayController& play, std::string_view script);

} // namespace quorl
