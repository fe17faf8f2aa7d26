/*
 * Checks the signed and unsigned rectangles, which include their left and top edges but not their
 * right and bottom ones. Union and Intersect work edge by edge, without special treatment of empty
 * input, and store the result in the object they are called on.
 */
#include "core/math/rect.h"

#include <gtest/gtest.h>

#include "core/math/urect.h"

namespace {

TEST(Rect, UnionAndIntersectTable) {
    struct Case {
        char const* what;
        TRect a, b, unionWant, intersectWant;
    } cases[] = {
        {"disjoint", TRect(0, 0, 10, 10), TRect(20, 20, 30, 30), TRect(0, 0, 30, 30), TRect(20, 20, 10, 10)},
        {"empty input is not skipped", TRect(0, 0, 0, 0), TRect(5, 5, 10, 10), TRect(0, 0, 10, 10),
         TRect(5, 5, 0, 0)},
        {"overlap", TRect(0, 0, 10, 10), TRect(5, -5, 15, 5), TRect(0, -5, 15, 10), TRect(5, 0, 10, 5)},
    };
    // Intersect takes the larger left and top and the smaller right and bottom. Disjoint input
    // therefore yields an inverted rectangle such as (20, 20, 10, 10), which IsEmpty must report
    // as empty.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TRect u, i;
        u.Union(c.a, c.b);
        i.Intersect(c.a, c.b);
        EXPECT_EQ(c.unionWant, u);
        EXPECT_EQ(c.intersectWant, i);
    }
    TRect disjoint;
    disjoint.Intersect(TRect(0, 0, 10, 10), TRect(20, 20, 30, 30));
    EXPECT_TRUE(disjoint.IsEmpty());
}

TEST(Rect, ThisMayBeAnArgument) {
    TRect r(0, 0, 10, 10);
    // The target is also an input, so no edge may be overwritten before it has been read.
    r.Intersect(r, TRect(5, 5, 20, 20));
    EXPECT_EQ(TRect(5, 5, 10, 10), r);
    TRect s(5, 5, 10, 10);
    s.Union(TRect(0, 0, 1, 1), s);
    EXPECT_EQ(TRect(0, 0, 10, 10), s);
}

TEST(Rect, HalfOpenContainmentAndSize) {
    TRect r(TPoint(0, 0), TPoint(10, 10));
    EXPECT_EQ(10, r.Width());
    EXPECT_EQ(10, r.Height());
    struct Case {
        TPoint p;
        bool inside;
    } cases[] = {{TPoint(10, 5), false},
                 {TPoint(9, 9), true},
                 {TPoint(0, 0), true},
                 {TPoint(5, 10), false},
                 {TPoint(-1, 5), false}};
    for (auto const& c : cases) EXPECT_EQ(c.inside, r.Contains(c.p)) << c.p.x << "," << c.p.y;
}

TEST(URect, ValuesAndContainment) {
    TURect r(1, 2, 11, 22);
    EXPECT_EQ(1u, r.left);
    EXPECT_EQ(22u, r.bottom);
    EXPECT_EQ(10u, r.Width());
    EXPECT_EQ(20u, r.Height());
    EXPECT_TRUE(r.Contains(1, 2));
    EXPECT_FALSE(r.Contains(11, 2));
    EXPECT_TRUE(TURect().IsEmpty());
    // Check must leave a well-formed rectangle as it is.
    r.Check();
    EXPECT_EQ(TURect(1, 2, 11, 22), r);
}

}  // namespace
