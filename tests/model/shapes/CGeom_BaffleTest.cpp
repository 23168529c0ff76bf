// The baffle: when it counts as flat, its placed corners and plane in every orientation, and
// its record with and without the base tag.
#include "model/shapes/CGeom_Baffle.h"

#include "tests/model/GeomTestSupport.h"
#include "tests/foundation/AllOrientations.h"

#include <gtest/gtest.h>

namespace
{
// The limit is strict: 1e-16 counts as flat, but 1e-15 itself does not.
TEST(CGeom_BaffleTest, FlatOnlyWhenZIsBelowEpsilon)
{
    const struct
    {
        double z;
        bool planar;
    } cases[] = {{0.0, true}, {1e-16, true}, {1e-15, false}, {1.0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MakeGeom(GEOM_BAFFLE, {1, 1, c.z})->IsPlanar(), c.planar) << c.z;
}

TEST(CGeom_BaffleTest, SizeValidity)
{
    const CGeom_Baffle baffle;
    // Only x needs a real extent: y and z may be zero but not negative, and x at exactly 1e-6 is
    // still too small.
    EXPECT_TRUE(baffle.IsSizeValid({1, 0, 0}));
    EXPECT_FALSE(baffle.IsSizeValid({1e-6, 1, 1}));
    EXPECT_FALSE(baffle.IsSizeValid({1, -1e-9, 1}));
    EXPECT_FALSE(baffle.IsSizeValid({1, 1, -1e-9}));
}

TEST(CGeom_BaffleTest, CornersAndPlaneInEveryOrientation)
{
    CGeom_Baffle baffle;
    baffle.SetSize({2, 3, 4});
    // The baffle is a tilted rectangle, with one edge (2, 0, 0) along x and the other (0, 3, 4)
    // rising across y and z. The array order is the corner order GetCornerPoints must keep.
    const TPoint3D local[4] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 4}, {2, 3, 4}};
    for (const TAxesOrientation& orientation : AllOrientations())
    {
        const CTransform placement = Placement(orientation, {1, -5, 7});
        TPoint3D corners[4];
        baffle.GetCornerPoints(corners, placement);
        double plane[4] = {};
        baffle.GetPlane(plane, placement);
        TPoint3D normal;
        // (0, 4, -3) is perpendicular to both edges, as 4*3 - 3*4 = 0. It is (0, z, -y) of the
        // size, with length 5, so the plane's normal is not scaled to unit length and its sign is
        // fixed too.
        orientation.Apply({0, 4, -3}, normal);
        EXPECT_EQ(TPoint3D({plane[0], plane[1], plane[2]}), normal);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(corners[i], placement.TransformPoint(local[i])) << i;
            // This also checks plane[3], which the normal comparison leaves out. With a normal of
            // length 5 the sum is five times the true distance, which does not matter for a test
            // against zero.
            const double distance = plane[0] * corners[i].x + plane[1] * corners[i].y +
                                    plane[2] * corners[i].z + plane[3];
            EXPECT_NEAR(distance, 0.0, 1e-12) << i;
        }
    }
}

TEST(CGeom_BaffleTest, Records)
{
    const GeomRef baffle = MakeGeom(GEOM_BAFFLE, {1, 3, 4});
    const Bytes current = GeomRecord("CGeom_Baffle", 1, true).Doubles({1, 3, 4}).Get();
    EXPECT_EQ(StoreGeom(*baffle), current);

    // The schema 0 record has no base tag but holds the same three doubles, so both must load to
    // the same baffle.
    for (const Bytes& bytes :
         {current, GeomRecord("CGeom_Baffle", 0, false).Doubles({1, 3, 4}).Get()})
    {
        const GeomRef loaded = LoadGeom(bytes);
        ASSERT_TRUE(loaded);
        TPoint3D size;
        loaded->GetSize(size);
        EXPECT_EQ(size, TPoint3D({1, 3, 4}));
        // Both faces count: the slanted edge is sqrt(3*3 + 4*4) = 5, so the area is 2 * 1 * 5 =
        // 10.
        EXPECT_EQ(loaded->GetSurfaceArea(), 10.0);
    }
}
} // namespace
