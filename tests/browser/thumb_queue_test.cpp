#include "browser/thumb_queue.h"

#include <gtest/gtest.h>
#include <vector>

namespace quorl {
namespace {

TEST(ThumbBoxTest, FitsLargePicturesAndCopiesSmallOnes) {
    struct Case {
        int32_t w, h;
        TThumbBox box;
    };
    const Case cases[] = {
        {180, 135, {0, 0, 180, 135}}, // exactly the cell: 1:1
        {360, 135, {0, 34, 180, 67}}, // wide
        {100, 400, {73, 0, 33, 135}}, // tall
        {90, 60, {45, 37, 90, 60}},   // small: centred 1:1
        {0, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TThumbBox b = ThumbBox(c.w, c.h);
        EXPECT_EQ((std::vector<int32_t>{b.x, b.y, b.w, b.h}),
                  (std::vector<int32_t>{c.box.x, c.box.y, c.box.w, c.box.h}))
            << c.w << "x" << c.h;
    }
}

TEST(ThumbCursorTest, RunsThroughJigsawsThenSavedGames) {
    TThumbCursor c;
    c.Reset(2, 1);
    std::vector<std::pair<int, int32_t>> seen;
    while (auto item = c.Next())
        seen.emplace_back(item->list, item->index);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int32_t>>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_TRUE(c.Done());

    c.Reset(0, 2); // save mode: no jigsaws listed
    EXPECT_EQ(c.Next()->list, 1);
    c.Reset(0, 0);
    EXPECT_FALSE(c.Next());
}

TEST(ThumbIndexTest, KeysAreExactPaths) {
    TThumbIndex idx;
    idx.Add("/j/Foo.qrl", 3);
    idx.Add("/s/Foo.sv1", 4);
    EXPECT_EQ(idx.Find("/j/Foo.qrl"), 3);
    EXPECT_EQ(idx.Find("/j/foo.qrl"), 0);
    EXPECT_EQ(idx.Find("/s/Foo.sv1"), 4);
    idx.Forget("/j/Foo.qrl");
    EXPECT_EQ(idx.Find("/j/Foo.qrl"), 0);
}

} // namespace
} // namespace quorl
