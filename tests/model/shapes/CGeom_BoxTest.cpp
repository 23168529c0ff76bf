// The box: its two codes (the cut-out box may be flat), the archive record byte for byte, the
// older records without the base tag or with the flag in place of the code, and a damaged code.
#include "model/shapes/CGeom_Box.h"

#include "tests/model/GeomTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(CGeom_BoxTest, SizeValidityByCode)
{
    const struct
    {
        TPoint3D size;
        bool valid1;
        bool valid4;
    } cases[] = {
        {{1, 2, 3}, true, true},          {{0, 1, 1}, false, true},
        {{1e-6, 1e-6, 1e-6}, true, true}, {{1, 0.9e-6, 1}, false, true},
        {{1, 1, -1e-9}, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size.x << " " << c.size.y << " " << c.size.z);
        EXPECT_EQ(CGeom_Box(GEOM_BOX).IsSizeValid(c.size), c.valid1);
        EXPECT_EQ(CGeom_Box(GEOM_CUTOUT_BOX).IsSizeValid(c.size), c.valid4);
    }
    // The archive makes an ordinary box.
    EXPECT_EQ(CGeom_Box().GetGeomCode(), GEOM_BOX);
}

TEST(CGeom_BoxTest, RecordsByteForByte)
{
    // A cut-out box, then a second box whose class and base tags are references to the
    // classes met before (map: box class 1, first box 2, base class 3, second box 4).
    const GeomRef first = MakeGeom(GEOM_CUTOUT_BOX, {0.5, 1.5, 2.5});
    const GeomRef second = MakeGeom(GEOM_BOX, {1, 2, 3});
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            ar.WriteObject(first.Get());
            ar.WriteObject(second.Get());
        });
    const Bytes expected = GeomRecord("CGeom_Box", 2, true)
                               .Doubles({0.5, 1.5, 2.5})
                               .Int(4)
                               .ClassRef(1)
                               .ClassRef(3)
                               .Doubles({1, 2, 3})
                               .Int(1)
                               .Get();
    EXPECT_EQ(bytes, expected);
}

TEST(CGeom_BoxTest, OlderRecords)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        int code;
    } cases[] = {
        {"schema 1: no tag, code",
         GeomRecord("CGeom_Box", 1, false).Doubles({1, 2, 3}).Int(4).Get(), GEOM_CUTOUT_BOX},
        {"schema 0: flag 0 is the cut-out box",
         GeomRecord("CGeom_Box", 0, false).Doubles({1, 2, 3}).Int(0).Get(), GEOM_CUTOUT_BOX},
        {"schema 0: any other flag is the ordinary box",
         GeomRecord("CGeom_Box", 0, false).Doubles({1, 2, 3}).Int(-7).Get(), GEOM_BOX},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const GeomRef box = LoadGeom(c.bytes);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetGeomCode(), c.code);
        TPoint3D size;
        box->GetSize(size);
        EXPECT_EQ(size, TPoint3D({1, 2, 3}));
    }
}

TEST(CGeom_BoxTest, DamagedRecords)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        // A box that claimed code 11 would be taken for an inclined block by the code that
        // dispatches on it.
        {"code of another kind", GeomRecord("CGeom_Box", 2, true).Doubles({1, 2, 3}).Int(11).Get(),
         CArchiveException::genericException},
        {"code 0", GeomRecord("CGeom_Box", 1, false).Doubles({1, 2, 3}).Int(0).Get(),
         CArchiveException::genericException},
        {"newer schema", GeomRecord("CGeom_Box", 3, true).Doubles({1, 2, 3}).Int(1).Get(),
         CArchiveException::badSchema},
        {"no code", GeomRecord("CGeom_Box", 2, true).Doubles({1, 2, 3}).Get(),
         CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<CCompGeom>(c.bytes), c.cause);
    }
}
} // namespace
