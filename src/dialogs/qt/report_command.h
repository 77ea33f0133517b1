// "Create Report" in the game: gathers the values from the running program and this machine,
// writes the report into the documents folder and opens it in the desktop's text viewer.
#pragma once

#include "dialogs/report.h"

#include <functional>
#include <string>

namespace quorl {

struct FILE_NAMES;

// Opens a file with the desktop's viewer; a failure carries the reason when there is one.
using TFileOpener = std::function<TResult(const std::string& path)>;
TResult OpenWithDesktop(const std::string& path);

// The report's values: now and the program file in the user's date and time formats, the
// primary screen, the Linux values for the program and jigsaw folders, and the game when one
// is loaded (the whole game, for ReportGameOf).
TReportInput GatherReportInput(const TGameState& game, const TAppFlags& flags,
                               const TReportSettings& settings, const FILE_NAMES& names);

// The whole command. The report path is names.sReportFile, or the documents folder plus
// "quorl-report.txt" when that is not set.
bool CreateReportCommand(const TGameState& game, const TAppFlags& flags,
                         const TReportSettings& settings, const FILE_NAMES& names, IPlayerUi& ui,
                         const TFileOpener& open = OpenWithDesktop);

} // namespace quorl
