// TPlane3D: planes from points, side classification with tolerance, line intersection with
// its parallel case, and planes carried through every axis orientation of a placement.
#include "foundation/TPlane3D.h"

#include "AllOrientations.h"

#include "foundation/CTransform.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

// Checks that a plane satisfies n * p + d = 0 with a unit normal whose direction follows the order
// of the points, then builds on that signed distance for side tests, line intersection and
// placement. Swapping two of the points would turn the normal round and with it the meaning of
// above and below.
TEST(TPlane3DTest, FromPointsGivesUnitNormalAndOffset)
{
    const TPlane3D plane = TPlane3D::FromPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_EQ(plane.n, (TPoint3D{0, 0, 1}));
    EXPECT_EQ(plane.d, -2);

    const TPlane3D slanted = TPlane3D::FromPoints({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    EXPECT_NEAR(slanted.n.x, 1 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(slanted.n.y, 1 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(slanted.n.z, 1 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(slanted.d, -1 / std::sqrt(3.0), 1e-15);
}

TEST(TPlane3DTest, ClassifyWithTolerance)
{
    // The distance here is z - 2. At z = 2.5 it equals the tolerance 0.5, which still counts as on
    // the plane; NaN lies on neither side and also gives 0.
    const TPlane3D plane = {{0, 0, 1}, -2}; // z = 2, above is z > 2
    struct Case
    {
        double z, t;
        int side;
    } cases[] = {
        {3, 0.5, 1},
        {1, 0.5, -1},
        {2.5, 0.5, 0},
        {1.5, 0.5, 0},
        {2, 0, 0},
        {2.25, 0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "z = " << c.z << ", t = " << c.t);
        EXPECT_EQ(plane.Classify({7, -3, c.z}, c.t), c.side);
    }
}

TEST(TPlane3DTest, IntersectLine)
{
    const TPlane3D plane = {{0, 0, 1}, -2};
    EXPECT_EQ(plane.IntersectLine({1, 1, 0}, {1, 1, 4}), (TPoint3D{1, 1, 2}));
    // The ends lie at distances -2 and -1, so the plane is reached at twice the way from a to b: 2
    // * (2, 4, 1). The line is not cut off at its end points.
    EXPECT_EQ(plane.IntersectLine({0, 0, 0}, {2, 4, 1}), (TPoint3D{4, 8, 2})); // beyond b
    // Marks "no intersection": callers have to compare with this point, as there is no separate
    // flag.
    const TPoint3D far = {DBL_MAX, DBL_MAX, DBL_MAX};
    EXPECT_EQ(plane.IntersectLine({0, 0, 0}, {1, 5, 0}), far);
    EXPECT_EQ(plane.IntersectLine({0, 0, 0}, {1000, 0, 1e-7}), far); // within 1e-6
    EXPECT_EQ(plane.IntersectLine({0, 0, 1}, {0, 0, 1}), far);
}

TEST(TPlane3DTest, TransformFollowsThePlacementForEveryOrientation)
{
    const TPoint3D corners[3] = {{1, 0, 0.5}, {0, 2, 0.25}, {0.5, 0.5, 3}};
    const TPlane3D local = TPlane3D::FromPoints(corners[0], corners[1], corners[2]);
    for (const TAxesOrientation& o : AllOrientations())
    {
        SCOPED_TRACE(Describe(o));
        const CTransform placement({2, -3, 0.5}, o);
        // Transform changes the plane in place, so each orientation starts from a fresh copy.
        TPlane3D moved = local;
        moved.Transform(placement);
        for (const TPoint3D& corner : corners)
            EXPECT_NEAR(moved.Distance(placement.TransformPoint(corner)), 0.0, 1e-14);
        // Above stays above.
        const TPoint3D above = corners[0] + local.n;
        // The corners alone would also fit a reversed normal; this point, one unit along the local
        // normal, would then give -1.
        EXPECT_NEAR(moved.Distance(placement.TransformPoint(above)), 1.0, 1e-14);
    }
}
