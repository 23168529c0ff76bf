// The point: no size and no solid, one snap point at the origin, a box that takes in its
// stored point, and a record read without asking the archive for the object's schema.
#include "model/shapes/CGeom_Point.h"

#include "tests/model/GeomTestSupport.h"

#include "foundation/TBox3D.h"

#include <gtest/gtest.h>

namespace
{
TEST(CGeom_PointTest, HasNoSizeAndNoSolid)
{
    CGeom_Point point;
    point.SetSize({1, 2, 3});
    TPoint3D size{9, 9, 9};
    point.GetSize(size);
    EXPECT_TRUE(size.IsZero());
    for (const TPoint3D& any : {TPoint3D{-1, 0, 0}, TPoint3D{0, 0, 0}, TPoint3D{1e9, 1, 1}})
        EXPECT_TRUE(point.IsSizeValid(any));
    EXPECT_EQ(point.GetSurfaceArea(), 0.0);
    EXPECT_EQ(point.GetVolume(), 0.0);
    EXPECT_FALSE(point.IsPlanar());
    std::unique_ptr<CShapeMesh> mesh;
    EXPECT_FALSE(point.GetVertices(mesh, CTransform()));
    EXPECT_EQ(mesh, nullptr);
    ASSERT_EQ(point.GetReferencePointCount(), 1);
    TRefPoint ref;
    ref.point = {5, 5, 5};
    EXPECT_TRUE(point.GetReferencePoint(0, ref));
    EXPECT_TRUE(ref.point.IsZero());
    EXPECT_EQ(ref.index, 0);
}

TEST(CGeom_PointTest, RecordAndTheStoredPoint)
{
    const Bytes bytes = GeomRecord("CGeom_Point", 0, true).Doubles({1, -2, 3}).Get();
    const GeomRef point = LoadGeom(bytes);
    ASSERT_TRUE(point);
    EXPECT_EQ(static_cast<CGeom_Point*>(point.Get())->GetStoredPoint(), TPoint3D({1, -2, 3}));
    EXPECT_EQ(StoreGeom(*point), bytes);

    // The box spans the placed origin and the placed stored point.
    TBox3D box;
    point->GetBoundingBox(box, Shift({10, 10, 10}));
    EXPECT_EQ(box, TBox3D({10, 8, 10}, {11, 10, 13}));
    // The snap point stays at the origin.
    TRefPoint ref;
    ASSERT_TRUE(point->GetReferencePoint(0, ref));
    EXPECT_TRUE(ref.point.IsZero());

    const GeomRef fresh = MakeGeom(GEOM_POINT, {});
    EXPECT_EQ(StoreGeom(*fresh), GeomRecord("CGeom_Point", 0, true).Doubles({0, 0, 0}).Get());
}

TEST(CGeom_PointTest, LoadingLeavesTheObjectSchemaAlone)
{
    // Unlike the other kinds the point never asks for its schema: the schema handed to it is
    // still there after its fields are read.
    const Bytes body = CByteBuilder().NewClass("CCompGeom", 1).Doubles({1, 2, 3}).Get();
    LoadMaterialBytes(body,
                      [](CArchive& ar)
                      {
                          CGeom_Point point;
                          ar.SetObjectSchema(0);
                          point.Serialize(ar);
                          EXPECT_EQ(ar.GetObjectSchema(), 0u);
                          EXPECT_EQ(point.GetStoredPoint(), TPoint3D({1, 2, 3}));
                      });
    EXPECT_EQ(ReadFailure<CCompGeom>(GeomRecord("CGeom_Point", 0, false).Doubles({1, 2, 3}).Get()),
              CArchiveException::badIndex);
}
} // namespace
