#include "browser/dialog_place.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(DialogPlaceTest, FourFifthsOfTheWorkAreaCentredNeverBelowTheDialogsOwnSize) {
    struct Case {
        TPlaceRect work;
        int32_t w, h;
        TPlaceRect want;
    };
    const Case cases[] = {
        {{0, 0, 1600, 900}, 905, 640, {160, 90, 1280, 720}},
        {{0, 30, 1920, 1050}, 905, 640, {192, 135, 1536, 840}},    // a panel on top
        {{1920, 0, 1280, 1024}, 905, 640, {2048, 102, 1024, 819}}, // second screen
        {{0, 0, 1024, 768}, 905, 640, {59, 64, 905, 640}},         // own size wins
        {{0, 24, 800, 576}, 905, 640, {0, 24, 905, 640}},          // larger than the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstPlacement(c.work, c.w, c.h), c.want) << c.work.w << "x" << c.work.h;
}

} // namespace
} // namespace quorl
