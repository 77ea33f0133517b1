#include "browser/thumb_queue.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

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
