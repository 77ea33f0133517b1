// The figure library the build draws, loaded once per test program.
#pragma once

#include "figures/figures.h"

#include <gtest/gtest.h>
#include <string>

namespace quorl::test {

inline const TFigureLibrary& ShippedFigures() {
    static const TFigureLibrary lib = [] {
        TResultOf<TFigureLoaded, TFigureLoad> r =
            LoadFigureFile(std::string(QUORL_BUILD_DATA_DIR) + "/" + FIGURE_FILE);
        EXPECT_TRUE(r) << r.message;
        if (!r) return TFigureLibrary();
        EXPECT_EQ(r->skipped, 0);
        return std::move(r->library);
    }();
    return lib;
}

} // namespace quorl::test
