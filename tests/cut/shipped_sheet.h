// The tab sheet as the build drew it into the program folder, loaded once per test binary.
#pragma once

#include "cut/tab_sheet.h"

#include <gtest/gtest.h>
#include <string>

namespace quorl::test {

inline const TTabSheet& ShippedSheet() {
    static const TTabSheet sheet = [] {
        TTabSheet s;
        std::string error;
        EXPECT_TRUE(Succeeded(
            LoadTabSheetFile(s, std::string(QUORL_BUILD_DATA_DIR) + "/" + TAB_SHEET_FILE), error))
            << error;
        return s;
    }();
    return sheet;
}

} // namespace quorl::test
