// TPoint2D helpers: midpoints and clamping with the lower bound tested first.
#include "foundation/TPoint2D.h"

#include <gtest/gtest.h>

TEST(TPoint2DTest, MidPoint)
{
    EXPECT_EQ(MidPoint2D({0, 0}, {2, -4}), (TPoint2D{1, -2}));
    EXPECT_EQ(MidPoint2D({-1.5, 3}, {-1.5, 3}), (TPoint2D{-1.5, 3}));
}

TEST(TPoint2DTest, ClampTestsTheLowerBoundFirst)
{
    struct Case
    {
        TPoint2D v, lo, hi, want;
    } cases[] = {
        {{0.5, 7}, {0, 0}, {1, 1}, {0.5, 1}},
        {{-3, 0.25}, {0, 0}, {1, 1}, {0, 0.25}},
        {{5, -5}, {2, 2}, {1, 1}, {1, 2}}, // lo above hi: lo only below lo
    };
    for (const Case& c : cases)
    {
        TPoint2D v = c.v;
        ClampPoint2D(v, c.lo, c.hi);
        EXPECT_EQ(v, c.want);
    }
}
