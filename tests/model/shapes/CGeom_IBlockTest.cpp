// The inclined block: its thickness (0.04 when new, never above z, kept on resizing), the sizes
// it takes, its slab faces' area, its lower face's placed corners and its record.
#include "model/shapes/CGeom_IBlock.h"

#include "tests/model/GeomTestSupport.h"
#include "tests/foundation/AllOrientations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Pins the limit on each side: SetThickness(0.8) on a block with z 0.5 is cut to 0.5, but a later
// SetSize to z 0.05 leaves the thickness at 0.1. IsSizeValid therefore has to compare z with the
// current thickness and turn that size down.
TEST(CGeom_IBlockTest, Thickness)
{
    CGeom_IBlock block;
    EXPECT_EQ(block.GetThickness(), 0.04);
    block.SetSize({1, 2, 0.5});
    block.SetThickness(0.8);
    EXPECT_EQ(block.GetThickness(), 0.5);
    block.SetThickness(0.1);
    EXPECT_EQ(block.GetThickness(), 0.1);
    block.SetSize({1, 2, 0.05});
    EXPECT_EQ(block.GetThickness(), 0.1);
    EXPECT_FALSE(block.IsSizeValid({1, 2, 0.05}));
    // Equality is allowed, z 0.1 against thickness 0.1, and so is y 0. The two calls below show
    // that x must not be tiny and y must not be negative.
    EXPECT_TRUE(block.IsSizeValid({1, 0, 0.1}));
    EXPECT_FALSE(block.IsSizeValid({1e-6, 1, 1}));
    EXPECT_FALSE(block.IsSizeValid({1, -1e-9, 1}));

    const GeomRef copy(block.Clone());
    EXPECT_EQ(static_cast<CGeom_IBlock*>(copy.Get())->GetThickness(), 0.1);
}

TEST(CGeom_IBlockTest, AreaOfTheSlabFaces)
{
    // Each slab face spans x by the slope from (0, 0) to (y, z - t).
    const struct
    {
        TPoint3D size;
        double thickness;
        double area;
        double volume;
    } cases[] = {
        {{2, 3, 5}, 1, 20, 6},
        {{2, 3, 1}, 1, 12, 6},
        {{1, 4, 3.5}, 0.5, 10, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.area);
        CGeom_IBlock block;
        block.SetSize(c.size);
        block.SetThickness(c.thickness);
        EXPECT_DOUBLE_EQ(block.GetSurfaceArea(), c.area);
        EXPECT_DOUBLE_EQ(block.GetVolume(), c.volume);
    }
}

TEST(CGeom_IBlockTest, LowerFaceCorners)
{
    CGeom_IBlock block;
    block.SetSize({2, 3, 5});
    block.SetThickness(1);
    // The far edge lies at z - t = 5 - 1 = 4. The order matters: x changes first, then y.
    const TPoint3D local[4] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 4}, {2, 3, 4}};
    for (const TAxesOrientation& orientation : AllOrientations())
    {
        const CTransform placement = Placement(orientation, {1, -5, 7});
        TPoint3D corners[4];
        block.GetCornerPoints(corners, placement);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(corners[i], placement.TransformPoint(local[i])) << i;
    }
}

TEST(CGeom_IBlockTest, Record)
{
    CGeom_IBlock block;
    block.SetSize({2, 3, 5});
    block.SetThickness(1);
    // The thickness is the fourth double, after the size. Leaving it out, as in the last check,
    // runs the read into the end of the data.
    const Bytes bytes = GeomRecord("CGeom_IBlock", 0, true).Doubles({2, 3, 5, 1}).Get();
    EXPECT_EQ(StoreGeom(block), bytes);
    const GeomRef loaded = LoadGeom(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(static_cast<CGeom_IBlock*>(loaded.Get())->GetThickness(), 1.0);
    EXPECT_EQ(ReadFailure<CCompGeom>(GeomRecord("CGeom_IBlock", 0, true).Doubles({2, 3, 5}).Get()),
              CArchiveException::endOfFile);
}
} // namespace
