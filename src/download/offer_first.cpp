/*
 * Asks the player whether to open the first jigsaw installed and, on Yes, passes its path to the
 * caller's function.
 */
#include "download/offer_first.h"

#include <filesystem>

namespace quorl {

bool OfferFirstDownloaded(IPlayerUi& ui, const std::string& firstInstalled,
                          const TOpenJigsawFn& open) {
    if (firstInstalled.empty() || !open) return false; // nothing to offer, or nothing to open with
    // Only the extension changes: "a.zip" becomes "a.qrl".
    const std::string path =
        std::filesystem::path(firstInstalled).replace_extension(".qrl").string();
    std::error_code ec;
    // With an error code, an unreadable path counts as absent instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    if (ui.MessageBox({"Download", "Q_OpenFirstJigsaw", {}}, TMsgIcon::Question,
                      TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return false;
    open(path);
    return true;
}

} // namespace quorl
