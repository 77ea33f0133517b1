// Feeds arbitrary bytes to the settings reader as "quorl.ini": every value read, checked against
// the ranges the game relies on, written back, and the rewrite read again to the same values.
#include "settings/ini_lines.h"
#include "settings/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorl::TIniLines ini;
    ini.SetText(text);
    quorl::TSettingsPaths paths;
    paths.sPlayerJigDir = "/j/";
    paths.sSolveDir = "/s/";
    quorl::TSettings s;
    quorl::ReadSettingsFrom(ini, paths, s);
    Check(s.DefJig.Level >= 0 && s.DefJig.Level <= 13);
    Check(s.DefJig.ShapeStyle <= 6 && s.DefJig.BorderStyle <= 1 && s.DefJig.SpreadOut <= 1);
    Check(s.AutoSave.iIntervalMin >= 1 && s.AutoSave.iIntervalMin <= 60);
    Check(s.Opt.EmbossStyle <= 3 && s.Opt.WoodStyle <= 2);
    Check(s.Opt.iStuckKoef >= 10 && s.Opt.iStuckKoef <= 30);
    Check(s.Opt.iSecureMethodInd >= 0 && s.Opt.iSecureMethodInd <= 6);
    Check(s.Recent.LastFileNum >= 0 && s.Recent.LastFileNum <= 4);
    Check(quorl::MouseComboOf(s.Play.RotCW_Button, s.Play.RotCW_Shift) >= 0);
    Check(quorl::MouseComboOf(s.Play.MoveOW_Button, s.Play.MoveOW_Shift) >= 0);

    // The rewrite keeps every line it did not own and reads back to the same values (recent
    // paths already moved stay where they are; values are trimmed, so compare the listing).
    quorl::WriteSettingsTo(ini, s);
    quorl::TIniLines again;
    again.SetText(ini.Text());
    quorl::TSettings back;
    quorl::ReadSettingsFrom(again, paths, back);
    Check(quorl::ListSettings(back) == quorl::ListSettings(s));
    return 0;
}
