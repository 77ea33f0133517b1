/*
 * Checks an index from exact path and stamp to image number, where 0 means none, and where a stale
 * entry keeps its number so that the image can be reused.
 */
#include "browser/thumb_queue.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TEST(ThumbIndexTest, KeysAreExactPathsAndAChangedFileIsStale) {
    TThumbIndex idx;
    idx.Add("/j/Foo.qrl", 3, 100);
    idx.Add("/s/Foo.sv1", 4, 100);
    EXPECT_EQ(idx.Find("/j/Foo.qrl", 100), 3);
    EXPECT_EQ(idx.Find("/j/foo.qrl", 100), 0);
    EXPECT_EQ(idx.Find("/s/Foo.sv1", 100), 4);
    EXPECT_EQ(idx.Find("/s/Foo.sv1", 200), 0); // saved over since: made again
    EXPECT_EQ(idx.Slot("/s/Foo.sv1"), 4);      // into the same image
    idx.Forget("/j/Foo.qrl");
    EXPECT_EQ(idx.Find("/j/Foo.qrl", 100), 0);
    EXPECT_EQ(idx.Slot("/j/Foo.qrl"), 0);
}

} // namespace
} // namespace quorl
