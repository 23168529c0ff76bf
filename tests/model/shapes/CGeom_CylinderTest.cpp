// The cylinder: which sizes it takes (any non-zero, sign aside), its inscribed polygon, and its
// record with and without the base tag.
#include "model/shapes/CGeom_Cylinder.h"

#include "tests/model/GeomTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(CGeom_CylinderTest, SizeValidity)
{
    const struct
    {
        TPoint3D size;
        bool valid;
    } cases[] = {
        {{2, 2, 3}, true},  {{-2, 2, 3}, true}, {{1e-9, 1e-9, 1e-9}, true},
        {{2, 2, 0}, false}, {{0, 2, 3}, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CGeom_Cylinder().IsSizeValid(c.size), c.valid)
            << c.size.x << " " << c.size.y << " " << c.size.z;
    }
}

TEST(CGeom_CylinderTest, EllipsePointsGoRoundFromPlusX)
{
    // Every sixteenth of a turn, counter-clockwise seen from +z, on the ellipse inscribed in
    // 4 by 2.
    for (int i = 0; i < CGeom_Cylinder::kEllipsePoints; ++i)
    {
        const TPoint3D p = CGeom_Cylinder::GetEllipsePoint(i, 4, 2);
        const double a = i * M_PI / 8;
        EXPECT_NEAR(p.x, 2 + 2 * std::cos(a), 1e-15) << i;
        EXPECT_NEAR(p.y, 1 + std::sin(a), 1e-15) << i;
        EXPECT_EQ(p.z, 0.0);
    }
    EXPECT_EQ(CGeom_Cylinder::GetEllipsePoint(0, 4, 2), TPoint3D({4, 1, 0}));
}

TEST(CGeom_CylinderTest, Records)
{
    const GeomRef cylinder = MakeGeom(GEOM_CYLINDER, {2, 2, 3});
    const Bytes current = GeomRecord("CGeom_Cylinder", 1, true).Doubles({2, 2, 3}).Get();
    EXPECT_EQ(StoreGeom(*cylinder), current);
    for (const Bytes& bytes :
         {current, GeomRecord("CGeom_Cylinder", 0, false).Doubles({2, 2, 3}).Get()})
    {
        const GeomRef loaded = LoadGeom(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_DOUBLE_EQ(loaded->GetVolume(), 3 * M_PI);
    }
}
} // namespace
