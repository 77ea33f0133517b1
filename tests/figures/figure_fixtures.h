// The figure library the build draws, loaded once per test program.
#pragma once

#include "figures/figures.h"

#include <gtest/gtest.h>
#include <string>

namespace quorl::test {

inline const TFigureLibrary& ShippedFigures() {
    static const TFigureLibrary lib = [] {
        TFigureLibrary l;
        const TFigureLoadResult r =
            LoadFigureFile(std::string(QUORL_BUILD_DATA_DIR) + "/" + FIGURE_FILE, l);
        EXPECT_EQ(r.status, TFigureLoad::Ok) << r.error;
        EXPECT_EQ(r.skipped, 0);
        return l;
    }();
    return lib;
}

} // namespace quorl::test
