// The redraw scheduler merges the requests of one handler: a full redraw is never narrowed, an
// area a drag step composed is not composed again, and rectangles add up.
#include "play/redraw_schedule.h"

#include <gtest/gtest.h>

namespace quorl {
namespace {

TMyRect Box(int32_t l, int32_t t, int32_t r, int32_t b) {
    TMyRect x;
    x.Init(l, t, r, b);
    return x;
}

TEST(RedrawSchedule, MergesRequests) {
    struct Case {
        const char* name;
        void (*steps)(TRedrawSchedule&);
        TRedrawMode mode;
        TMyRect rect; // read only for TRedrawMode::Rect
    };
    const Case cases[] = {
        {"nothing", [](TRedrawSchedule&) {}, TRedrawMode::None, {}},
        {"rects add up",
         [](TRedrawSchedule& s) {
             s.RequestRect(Box(10, 10, 20, 20));
             s.RequestRect(Box(30, 5, 40, 15));
         },
         TRedrawMode::Rect, Box(10, 5, 40, 20)},
        {"an empty rect asks nothing",
         [](TRedrawSchedule& s) { s.RequestRect({}); },
         TRedrawMode::None,
         {}},
        {"full is not narrowed",
         [](TRedrawSchedule& s) {
             s.RequestFull();
             s.RequestRect(Box(1, 1, 2, 2));
         },
         TRedrawMode::Full,
         {}},
        {"composed stays composed",
         [](TRedrawSchedule& s) {
             s.MarkComposed();
             s.RequestRect(Box(1, 1, 2, 2));
         },
         TRedrawMode::Composed,
         {}},
        {"full after a rect",
         [](TRedrawSchedule& s) {
             s.RequestRect(Box(1, 1, 2, 2));
             s.RequestFull();
         },
         TRedrawMode::Full,
         {}},
    };
    for (const Case& c : cases) {
        TRedrawSchedule s;
        c.steps(s);
        EXPECT_EQ(s.Mode(), c.mode) << c.name;
        // Only a partial redraw reads the rectangle.
        const TMyRect& r = s.Rect();
        if (c.mode == TRedrawMode::Rect) {
            EXPECT_EQ(r.Left, c.rect.Left) << c.name;
            EXPECT_EQ(r.Top, c.rect.Top) << c.name;
            EXPECT_EQ(r.Right, c.rect.Right) << c.name;
            EXPECT_EQ(r.Bottom, c.rect.Bottom) << c.name;
        }
        s.Done();
        EXPECT_EQ(s.Mode(), TRedrawMode::None) << c.name;
        EXPECT_TRUE(s.Rect().IsEmpty()) << c.name;
    }
}

TEST(RedrawSchedule, ChangedIsTakenOnce) {
    TRedrawSchedule s;
    s.Changed(Box(5, 5, 9, 9));
    s.Changed({}); // an empty area adds nothing
    s.Changed(Box(0, 7, 6, 12));
    const TMyRect r = s.TakeChanged();
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Top, 5);
    EXPECT_EQ(r.Right, 9);
    EXPECT_EQ(r.Bottom, 12);
    EXPECT_TRUE(s.TakeChanged().IsEmpty());
}

} // namespace
} // namespace quorl
