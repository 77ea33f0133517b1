// The small windows' views of the settings and the language in force.
#pragma once

#include "dialogs/dialog_texts.h"
#include "dialogs/report.h"

namespace quorl {

struct TSettings;
class TLangTexts;

// The settings as the report lists them.
TReportSettings ReportSettingsOf(const TSettings& s);
// Texts looked up in `lang` (which must outlive the result) and formatted by the language
// engine's safe formatter.
TDialogTexts DialogTextsOf(const TLangTexts& lang);

} // namespace quorl
