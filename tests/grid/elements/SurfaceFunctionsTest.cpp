// The height functions of the cut-cell builders, at their rims and ties.
#include "grid/elements/SurfaceFunctions.h"

#include "grid/elements/ElementBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// Feeds three kinds of height function through the shared SurfaceFunction interface, then tests
// the polygon and range helpers at their edges. Evaluate reports by its return value whether a
// height exists at (a, b) and hands the height back through its last argument. The cases sit on
// both sides of a small tolerance, so widening or tightening it breaks a row. The second test
// settles on which side a point on a border counts.
TEST(SurfaceFunctionsTest, HeightsAtTheRimsAndBetweenThePlanes)
{
    struct TCase
    {
        const char* name;
        std::shared_ptr<SurfaceFunction> function;
        double a, b;
        bool exists;
        double height;
    };
    // Half-axes 2, 1, 3 round (1, 1, 5).
    const auto cap = std::make_shared<EllipsoidFunction>(2, 1, 3, 1, 1, 5);
    // The two roof planes give a and 4 - a in these cases: 1 and 3 at a = 1, and 2 twice at a = 2.
    // The last argument picks the lower or the higher.
    const auto lower = std::make_shared<PyramidSurfaceFunction>(1, 0, -1, 4, 99, 1);
    const auto higher = std::make_shared<PyramidSurfaceFunction>(1, 0, -1, 4, 99, -1);
    // The expected heights follow a + b. The value 2 - 5e-8 is accepted and returned without being
    // rounded up to 2, while 1.5 is refused.
    const auto wedge = std::make_shared<TetrahedronSurfaceFunction>(1, 1, 0, 2, 1);
    // At a = 3 on the rim of x: c = 1 - 1 = 0; slightly beyond, c = -5e-8.
    const double justOutside = 1 + 2 * std::sqrt(1 + 5e-8);
    const TCase cases[] = {
        {"ellipsoid top", cap, 1, 1, true, 8},
        {"ellipsoid on the rim", cap, 3, 1, true, 5},
        {"ellipsoid just outside the rim gives the centre height", cap, justOutside, 1, true, 5},
        {"ellipsoid beyond the rim", cap, 1 + 2 * std::sqrt(1 + 2e-7), 1, false, 0},
        {"roof, positive sign: the lower plane", lower, 1, 1, true, 1},
        {"roof, negative sign: the higher plane", higher, 1, 1, true, 3},
        {"roof, planes equal", lower, 2, 2, true, 2},
        {"plane above its limit", wedge, 2, 1, true, 3},
        {"plane just under its limit", wedge, 1, 1 - 5e-8, true, 2 - 5e-8},
        {"plane under its limit", wedge, 1, 0.5, false, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No row expects -1, so a call that returns true without writing a height fails below.
        double out = -1;
        ASSERT_EQ(c.function->Evaluate(c.a, c.b, out), c.exists);
        if (c.exists)
        {
            EXPECT_NEAR(out, c.height, 1e-12);
        }
    }
}

TEST(SurfaceFunctionsTest, PointInPolygonCountsTheLowerEdgeInsideAndTheUpperOutside)
{
    const double xs[] = {0, 1, 1, 0};
    const double ys[] = {0, 0, 1, 1};
    struct TCase
    {
        double x, y;
        int inside;
    };
    // The left edge counts as inside and the right one as outside, so of two unit squares side by
    // side just one claims (1, 0.5).
    const TCase cases[] = {{0.5, 0.5, 1}, {0.5, 0.0, 1}, {0.5, 1.0, 0}, {1.5, 0.5, 0},
                           {0.0, 0.5, 1}, {1.0, 0.5, 0}, {0.5, -0.1, 0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(PointInPolygon(4, xs, ys, c.x, c.y), c.inside);
    }
    EXPECT_TRUE(InHalfOpenRange(2, 2, 5));
    EXPECT_FALSE(InHalfOpenRange(5, 2, 5));
    EXPECT_FALSE(InHalfOpenRangeAbove(2, 2, 5));
    EXPECT_TRUE(InHalfOpenRangeAbove(5, 2, 5));
}
