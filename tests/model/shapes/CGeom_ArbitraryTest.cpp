// The arbitrary shape: its box off the origin, its stored volume, flatness, the sizes it takes
// and its records of the three schemas.
#include "model/shapes/CGeom_Arbitrary.h"

#include "tests/model/GeomTestSupport.h"

#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include <gtest/gtest.h>

namespace
{
// The body is sized, offset and given a volume by hand, then the box, area and solid are checked
// against those three independent settings.
TEST(CGeom_ArbitraryTest, BoxOffsetAndVolume)
{
    CGeom_Arbitrary body;
    body.SetSize({1, 2, 3});
    body.SetOffset({-1, 4, 0.5});
    body.SetVolume(2.5);
    EXPECT_EQ(body.GetVolume(), 2.5);
    // The area follows from the size alone, 2 * (1*2 + 2*3 + 1*3) = 22, while the volume stays the
    // stored 2.5 and not the product 6.
    EXPECT_EQ(body.GetSurfaceArea(), 22.0);

    TBox3D box;
    // The low corner is the shift plus the offset, (10-1, 0+4, 0+0.5) = (9, 4, 0.5), and the high
    // corner adds the size.
    body.GetBoundingBox(box, Shift({10, 0, 0}));
    EXPECT_EQ(box, TBox3D({9, 4, 0.5}, {10, 6, 3.5}));

    // Resizing keeps offset and volume.
    body.SetSize({2, 2, 2});
    EXPECT_EQ(body.GetOffset(), TPoint3D({-1, 4, 0.5}));
    EXPECT_EQ(body.GetVolume(), 2.5);

    // The stand-in solid lies in the body's box.
    std::unique_ptr<CShapeMesh> mesh;
    ASSERT_TRUE(body.GetVertices(mesh, Shift({10, 0, 0})));
    // The box must be fetched again, since the resize moved its high corner to (11, 6, 2.5).
    body.GetBoundingBox(box, Shift({10, 0, 0}));
    for (int i = 0; i < mesh->GetPointCount(); ++i)
        EXPECT_TRUE(box.ContainsPoint(mesh->GetPoint(i), 1e-12)) << i;
}

TEST(CGeom_ArbitraryTest, FlatnessAndValidity)
{
    CGeom_Arbitrary body;
    body.SetSize({1, 1, 0});
    EXPECT_TRUE(body.IsPlanar());
    // Flatness has no tolerance like the baffle's: a thickness of 1e-300 already makes the body
    // solid.
    body.SetSize({1, 1, 1e-300});
    EXPECT_FALSE(body.IsPlanar());

    // A negative extent is accepted here and a zero one is refused, so validity is not a plain
    // test for positive sizes.
    EXPECT_TRUE(body.IsSizeValid({-1, 1e-9, 2}));
    EXPECT_FALSE(body.IsSizeValid({1, 0, 2}));
}

TEST(CGeom_ArbitraryTest, Records)
{
    // The doubles are size, volume, offset in that order. Each older schema lacks the tail of the
    // list, and the missing values must load as zero.
    const struct
    {
        const char* what;
        Bytes bytes;
        double volume;
        TPoint3D offset;
    } cases[] = {
        {"schema 2",
         GeomRecord("CGeom_Arbitrary", 2, true).Doubles({1, 2, 3, 4.5, -1, 0, 7}).Get(),
         4.5,
         {-1, 0, 7}},
        {"schema 1: no offset",
         GeomRecord("CGeom_Arbitrary", 1, true).Doubles({1, 2, 3, 4.5}).Get(),
         4.5,
         {0, 0, 0}},
        {"schema 0: no volume either",
         GeomRecord("CGeom_Arbitrary", 0, true).Doubles({1, 2, 3}).Get(),
         0,
         {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const GeomRef loaded = LoadGeom(c.bytes);
        ASSERT_TRUE(loaded);
        // The cast is unchecked and relies on the records naming CGeom_Arbitrary.
        const auto* body = static_cast<const CGeom_Arbitrary*>(loaded.Get());
        TPoint3D size;
        body->GetSize(size);
        EXPECT_EQ(size, TPoint3D({1, 2, 3}));
        EXPECT_EQ(body->GetVolume(), c.volume);
        EXPECT_EQ(body->GetOffset(), c.offset);
        TBox3D box;
        body->GetBoundingBox(box, Shift({1, 1, 1}));
        // For the first case the offset (-1, 0, 7) gives a box from (0, 1, 8) to (1, 3, 11).
        EXPECT_EQ(box, TBox3D(c.offset + TPoint3D{1, 1, 1}, c.offset + TPoint3D{2, 3, 4}));
    }
    // Storing writes the newest layout, so only the schema 2 record can come back byte for byte;
    // it has to stay first in the table.
    EXPECT_EQ(StoreGeom(*LoadGeom(cases[0].bytes)), cases[0].bytes);
}
} // namespace
