// The tab sheet as the build drew it into the program folder, loaded once per test binary.
#pragma once

#include "cut/tab_sheet.h"

#include <gtest/gtest.h>
#include <string>

namespace quorl::test {

inline const TTabSheet& ShippedSheet() {
    static const TTabSheet sheet = [] {
        TResultOf<TTabSheet> s =
            LoadTabSheetFile(std::string(QUORL_BUILD_DATA_DIR) + "/" + TAB_SHEET_FILE);
        EXPECT_TRUE(s) << s.message;
        return s ? std::move(*s) : TTabSheet();
    }();
    return sheet;
}

} // namespace quorl::test
