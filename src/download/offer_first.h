// After the download dialog has closed: offer to open the first jigsaw it installed.
#pragma once

#include "game/player_ui.h"

#include <functional>
#include <string>

namespace quorl {

// Opens a jigsaw the way the Open command does (the jigsaw browser, with it preselected).
using TOpenJigsawFn = std::function<void(const std::string& jigsawPath)>;

// Nothing when no jigsaw was installed, its file is gone or `open` is empty; otherwise asks
// Download / "Q_OpenFirstJigsaw" and on Yes hands the jigsaw to `open`. True when it was opened.
bool OfferFirstDownloaded(IPlayerUi& ui, const std::string& firstInstalled,
                          const TOpenJigsawFn& open);

} // namespace quorl
