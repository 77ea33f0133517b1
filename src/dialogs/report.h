// The system report: a fixed plain-text layout about the program, the game on the table, the
// settings and the machine, written for support requests. The lines are built from plain
// records, so the layout is tested with values of our own choosing and the machine's values
// come from a source the caller picks (see system_values.h).
#pragma once

#include "base/result.h"
#include "dialogs/info_labels.h"
#include "dialogs/system_values.h"
#include "game/jig_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

class IPlayerUi;
struct TGameState;
struct TAppFlags;

inline constexpr std::string_view REPORT_FILE_NAME = "quorl-report.txt";

// The game on the table as the report prints it: what the image-info window shows, and where
// the pieces are.
struct TReportGame : TInfoSource {
    // Groups per window: the two sides, then the four pockets.
    std::array<int32_t, 6> JigsIn{};
};

// The settings the report lists, copied from wherever they live in memory.
struct TReportSettings {
    uint32_t lBkg = 0x989898;
    bool AutoSave_bEnabled = true;
    int32_t AutoSave_iIntervalMin = 10;
    bool CB_SoundPlay = true;
    int32_t EmbossStyle = 1;
    int32_t WoodStyle = 2;
    uint32_t WoodColor = 0x49687A;
    bool CB_VisualShowJoin = true;
    bool FullScreen = false;
    int32_t RotCW_Button = 1, RotCW_Shift = 4;
    int32_t RotCCW_Button = 0, RotCCW_Shift = 4;
    int32_t MoveOW_Button = 1, MoveOW_Shift = 0;
    bool bSingleWin = false;
    bool bClickToDrag = false;
    int32_t iStuckKoef = 12;
    std::string sCurLang = "english";
    bool ShowQuickHelp = true;
    std::string sDnSrc;
    bool bUseSecure = false;
    int32_t iSecureMethodInd = 5;
};

struct TReportInput {
    std::string dateText;               // now, in the user's short date and long time formats
    std::string versionText;            // "Version " and the program's version
    std::string releaseDateText;        // the release date as printed under the version
    std::string exePath;                // the program file
    std::optional<std::string> exeDate; // its last-write time; absent when it cannot be found
    std::optional<TReportGame> game;    // absent when no game is loaded
    TReportSettings settings;
    TSystemValues system;
};

// Value formats of the report.
std::string ReportHex(uint32_t v);             // upper case, no prefix, no leading zeros
std::string ReportMouseButton(int32_t button); // "mbLeft", "mbRight", "mbMiddle" or ""
std::string ReportModifierSet(int32_t bits);   // " ssShift ssCtrl" ...
std::string ReportMegabytes(uint64_t bytes, int decimals); // bytes / 1024 (whole), / 1024.0

// The report's lines in order, without line ends.
std::vector<std::string> BuildReportLines(const TReportInput& in);
// The lines joined with CR LF after every line, as UTF-8.
std::string JoinReportLines(const std::vector<std::string>& lines);

// The game's numbers for the report: the info window's, and the groups in each window. Takes the
// whole game, as InfoSourceOf.
TReportGame ReportGameOf(const TGameState& game, const TAppFlags& flags);

// Writes the text to `path`, replacing the file only once the whole text is written. False and
// a reason in `error` when the file could not be written; an existing file then stays as it was.
TResult SaveReportText(const std::string& path, std::string_view text);

// Create report: builds the lines, saves them to `path` and opens the file with `open`.
// Failures go to the player's general error display (a plain message). A report that could not
// be saved is not opened: the viewer would show an older report as if it were new.
struct TReportJob {
    std::string path;
    std::function<TReportInput()> gather; // collects the values; may throw
    std::function<TResult(const std::string& path)> open;
};
bool CreateReport(const TReportJob& job, IPlayerUi& ui);

} // namespace quorl
