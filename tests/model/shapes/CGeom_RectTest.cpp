// The rectangle's archive record: two doubles after the base tag, and the older records without
// the tag, schema 0 with an integer after the size that is read and dropped.
#include "model/shapes/CGeom_Rect.h"

#include "tests/model/GeomTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(CGeom_RectTest, RecordByteForByte)
{
    const GeomRef rect = MakeGeom(GEOM_RECT, {0.25, 4, 9});
    EXPECT_EQ(StoreGeom(*rect), GeomRecord("CGeom_Rect", 2, true).Doubles({0.25, 4}).Get());
}

TEST(CGeom_RectTest, OlderRecords)
{
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"schema 1", GeomRecord("CGeom_Rect", 1, false).Doubles({0.25, 4}).Get()},
        {"schema 0", GeomRecord("CGeom_Rect", 0, false).Doubles({0.25, 4}).Int(99).Get()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GeomRef rect;
        const std::uint64_t left = LoadMaterialBytes(
            c.bytes, [&](CArchive& ar)
            { rect.Assign(static_cast<CCompGeom*>(ar.ReadObject(RUNTIME_CLASS(CCompGeom)))); });
        EXPECT_EQ(left, 0u);
        ASSERT_TRUE(rect);
        TPoint3D size;
        rect->GetSize(size);
        EXPECT_EQ(size, TPoint3D({0.25, 4, 0}));
    }
    EXPECT_EQ(ReadFailure<CCompGeom>(GeomRecord("CGeom_Rect", 0, false).Doubles({0.25, 4}).Get()),
              CArchiveException::endOfFile);
}
} // namespace
