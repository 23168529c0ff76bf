// The shape base and what every kind shares: the factory by geometry code, the smallest object
// size, the kind names, the size parameters, measures and snap points on a table of cases,
// boxes and solids under every axis orientation, the intersection of the kinds' solids, clones
// and archive round trips.
#include "model/shapes/CCompGeom.h"

#include "model/ActiveDocument.h"
#include "model/props/CDependentPropImpl.h"
#include "model/shapes/CGeom_Arbitrary.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/shapes/CGeom_Box.h"
#include "model/shapes/CGeom_Cap.h"
#include "model/shapes/CGeom_Cylinder.h"
#include "model/shapes/CGeom_Disk.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/shapes/CGeom_Point.h"
#include "model/shapes/CGeom_Prism.h"
#include "model/shapes/CGeom_Pyramid.h"
#include "model/shapes/CGeom_Rect.h"
#include "model/shapes/CGeom_Tetrahedron.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"
#include "tests/model/GeomTestSupport.h"
#include "tests/foundation/AllOrientations.h"

#include "foundation/CShapeMesh.h"
#include "foundation/TBox3D.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;

/// A stored class that is no shape.
class CTestNotAShape : public CObjBase
{
    DECLARE_SERIAL(CTestNotAShape)
};
// Registers the class with the archive so that its name can be resolved while reading. The damaged
// record that names it then fails because the class does not fit, not because it is unknown.
IMPLEMENT_SERIAL(CTestNotAShape, CObjBase, VERSIONABLE_SCHEMA | 0)

/// A shape of every code, sized 1.5 x 2.5 x 3.5 (the inclined block 0.5 thick, the arbitrary
/// shape off the origin with a volume).
std::vector<GeomRef> AllKinds()
{
    // The shapes are added in code order, so the index in the list is the geometry code. The mesh
    // test relies on this when it picks a shape by its code.
    std::vector<GeomRef> all;
    for (int code = 0; code < kGeomCodeCount; ++code)
    {
        GeomRef geom = MakeGeom(code, {1.5, 2.5, 3.5});
        // The downcast gives null for the other kinds, so only the inclined block gets a thickness
        // here.
        if (auto* block = DynamicDowncast<CGeom_IBlock>(geom.Get()))
            block->SetThickness(0.5);
        if (auto* arbitrary = DynamicDowncast<CGeom_Arbitrary>(geom.Get()))
        {
            // Offset and volume differ from those of a new shape, so a clone or an archive round
            // trip that dropped either of them would be noticed.
            arbitrary->SetOffset({-1.0, 0.5, 2.0});
            arbitrary->SetVolume(4.0);
        }
        all.push_back(geom);
    }
    return all;
}

// Collects the snap points in index order and checks on the way that each index below the count is
// answered and reported back in the point itself.
std::vector<TPoint3D> ReferencePoints(const CCompGeom& geom)
{
    std::vector<TPoint3D> points;
    for (int i = 0; i < geom.GetReferencePointCount(); ++i)
    {
        TRefPoint ref;
        EXPECT_TRUE(geom.GetReferencePoint(static_cast<unsigned int>(i), ref));
        EXPECT_EQ(ref.index, i);
        points.push_back(ref.point);
    }
    return points;
}

// A failed expectation does not leave the function, so the result can be null when a shape gives
// no mesh.
std::unique_ptr<CShapeMesh> MeshOf(const CCompGeom& geom, const CTransform& placement)
{
    std::unique_ptr<CShapeMesh> mesh;
    EXPECT_TRUE(geom.GetVertices(mesh, placement));
    return mesh;
}

// Two codes can share a class: the box and the cut-out box are both CGeom_Box, and only the code
// kept in the object tells them apart. That is why class and code are both checked.
TEST(CCompGeomTest, FactoryMakesTheClassOfEachCode)
{
    const struct
    {
        int code;
        const CRuntimeClass* cls;
    } cases[] = {
        {GEOM_RECT, RUNTIME_CLASS(CGeom_Rect)},
        {GEOM_BOX, RUNTIME_CLASS(CGeom_Box)},
        {GEOM_BAFFLE, RUNTIME_CLASS(CGeom_Baffle)},
        {GEOM_CYLINDER, RUNTIME_CLASS(CGeom_Cylinder)},
        {GEOM_CUTOUT_BOX, RUNTIME_CLASS(CGeom_Box)},
        {GEOM_PRISM, RUNTIME_CLASS(CGeom_Prism)},
        {GEOM_TETRAHEDRON, RUNTIME_CLASS(CGeom_Tetrahedron)},
        {GEOM_PYRAMID, RUNTIME_CLASS(CGeom_Pyramid)},
        {GEOM_CAP, RUNTIME_CLASS(CGeom_Cap)},
        {GEOM_POINT, RUNTIME_CLASS(CGeom_Point)},
        {GEOM_DISK, RUNTIME_CLASS(CGeom_Disk)},
        {GEOM_IBLOCK, RUNTIME_CLASS(CGeom_IBlock)},
        {GEOM_ARBITRARY, RUNTIME_CLASS(CGeom_Arbitrary)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        CCompGeom* created = CreateCompGeom(c.code);
        ASSERT_NE(created, nullptr);
        // The factory hands out an object that nobody holds yet. The reference made right after
        // this check is the first one and keeps the object alive.
        EXPECT_EQ(created->GetRefCount(), 0);
        const GeomRef geom(created);
        EXPECT_EQ(geom->GetRuntimeClass(), c.cls);
        EXPECT_EQ(geom->GetGeomCode(), c.code);
        // Starts with values other than 0, so that GetSize has to write all three coordinates for
        // the check to pass.
        TPoint3D size{7, 7, 7};
        geom->GetSize(size);
        EXPECT_TRUE(size.IsZero());
        EXPECT_EQ(geom->GetVolume(), 0.0);
        EXPECT_EQ(geom->GetSurfaceArea(), 0.0);
    }
    // Takes the nearest codes outside the valid range, -1 and 13, and the extremes of int. Each
    // gives a null instead of an object.
    for (const int code : {-1, 13, INT_MIN, INT_MAX})
        EXPECT_EQ(CreateCompGeom(code), nullptr) << code;
}

TEST(CCompGeomTest, KindNamesByCode)
{
    const char* const names[kGeomCodeCount] = {
        "Rectangle",        "Box",     "Baffle", "Cylinder", "Box",         "Prism",
        "Tetrahedron",      "Pyramid", "Cap",    "Point",    "Planar Disk", "Inclined Block",
        "Arbitray Geometry"};
    for (int code = 0; code < kGeomCodeCount; ++code)
        EXPECT_EQ(LoadGeomKindName(code), CString(names[code])) << code;
    // Codes just outside the range give an empty name, with kGeomCodeCount as the first code above
    // it.
    EXPECT_TRUE(LoadGeomKindName(-1).IsEmpty());
    EXPECT_TRUE(LoadGeomKindName(kGeomCodeCount).IsEmpty());
}

TEST(CCompGeomTest, SizeChecksFollowTheActiveProject)
{
    const GeomRef box = MakeGeom(GEOM_BOX, {1, 1, 1});
    // No document is registered at this point, and a side of 1e-6 is accepted.
    EXPECT_TRUE(box->IsSizeValid({1e-6, 1, 1}));

    CFakeModelDocument document;
    document.m_minObjectSize = 2e-4;
    CFakeDocumentSource source(&document);
    // The source counts only while this object lives, so the project's limit does not leak into
    // other tests. The box was made before the registration, which shows that the limit is looked
    // up at each call and not kept in the shape.
    const TScopedRegistration<IActiveDocumentSource> registration(source);
    EXPECT_FALSE(box->IsSizeValid({1e-4, 1, 1}));
    // A value below the limit is raised, not refused: the call returns true for 1e-5 and the side
    // becomes 2e-4.
    EXPECT_TRUE(box->SetParamValue(PARAM_SIZE_X, 1e-5));
    double value = 0.0;
    EXPECT_TRUE(box->GetParamValue(PARAM_SIZE_X, value));
    EXPECT_EQ(value, 2e-4);

    // A document without project settings puts the limit back to where it was with no document, so
    // 1e-6 is valid again.
    document.m_bHasProjectSettings = false;
    EXPECT_TRUE(box->IsSizeValid({1e-6, 1, 1}));
}

// The base can be created on its own, and it must answer every question harmlessly. Kinds that do
// not override a method depend on these answers.
TEST(CCompGeomTest, PlainBaseAnswersDefaults)
{
    const GeomRef geom(new CCompGeom);
    EXPECT_EQ(geom->GetGeomCode(), -1);
    EXPECT_FALSE(geom->IsPlanar());
    EXPECT_EQ(geom->GetSurfaceArea(), 0.0);
    EXPECT_EQ(geom->GetVolume(), 0.0);
    // Begins with a real box, because the base is expected to hand back the same object untouched,
    // without applying the placement.
    TBox3D box({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(&geom->GetBoundingBox(box, Shift({1, 1, 1})), &box);
    EXPECT_EQ(box, TBox3D({1, 2, 3}, {4, 5, 6}));
    std::unique_ptr<CShapeMesh> mesh;
    EXPECT_FALSE(geom->GetVertices(mesh, CTransform()));
    EXPECT_EQ(mesh, nullptr);
    // The base has no size and so sets no limit; even a negative side is accepted.
    EXPECT_TRUE(geom->IsSizeValid({-1, 0, 0}));
    geom->SetSize({1, 2, 3});
    TPoint3D size{9, 9, 9};
    geom->GetSize(size);
    // The size set before was dropped, yet GetSize still writes its output, as zeros.
    EXPECT_TRUE(size.IsZero());
    EXPECT_EQ(geom->GetReferencePointCount(), 0);
    TRefPoint ref;
    EXPECT_FALSE(geom->GetReferencePoint(0, ref));
    // Runs from one below 0 to one above PARAM_FIRST_PROPS, so the edges of the shape parameters
    // are included.
    for (int type = -1; type <= PARAM_FIRST_PROPS + 1; ++type)
    {
        double value = 0.0;
        EXPECT_FALSE(geom->IsParamSupported(type));
        EXPECT_FALSE(geom->GetParamValue(type, value));
        EXPECT_FALSE(geom->SetParamValue(type, 1.0));
    }

    const GeomRef copy(geom->Clone());
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CCompGeom));
    // A clone is an object of its own and gets a new id.
    EXPECT_NE(copy->GetObjectId(), geom->GetObjectId());
}

TEST(CCompGeomTest, SizeParametersByKind)
{
    // Which of the size parameters each kind offers, and whether a value set through them is
    // raised to the smallest object size.
    const struct
    {
        int code;
        // The supported parameters are consecutive from PARAM_SIZE_X. A count of 2 means x and y,
        // and 0 means that no size can be set this way.
        int count;
        // False for the cylinder and the disk, which keep a 0 as given, and for the kinds without
        // size parameters, where it is not used.
        bool raised;
    } cases[] = {
        {GEOM_RECT, 2, true},        {GEOM_BOX, 3, true},        {GEOM_BAFFLE, 3, true},
        {GEOM_CYLINDER, 3, false},   {GEOM_CUTOUT_BOX, 3, true}, {GEOM_PRISM, 3, true},
        {GEOM_TETRAHEDRON, 3, true}, {GEOM_PYRAMID, 3, true},    {GEOM_CAP, 3, true},
        {GEOM_POINT, 0, false},      {GEOM_DISK, 2, false},      {GEOM_IBLOCK, 3, true},
        {GEOM_ARBITRARY, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        const GeomRef geom = MakeGeom(c.code, {1, 2, 3});
        TPoint3D before;
        // The size as the shape reports it, not as it was passed in: a flat kind reports a z of 0,
        // so the comparisons below must start from this.
        geom->GetSize(before);
        for (int type = -1; type <= PARAM_FIRST_PROPS + 1; ++type)
        {
            SCOPED_TRACE(type);
            const bool supported = type >= PARAM_SIZE_X && type < PARAM_SIZE_X + c.count;
            EXPECT_EQ(geom->IsParamSupported(type), supported);
            // Sizes are plain values, never dependent ones.
            CDependentPropImpl dependent(1.0);
            EXPECT_FALSE(geom->GetParamDependent(type, dependent));
            EXPECT_FALSE(geom->SetParamDependent(type, dependent));
            // No size is negative here, so an unchanged -1 shows that an unsupported parameter
            // writes nothing.
            double value = -1.0;
            EXPECT_EQ(geom->GetParamValue(type, value), supported);
            if (!supported)
            {
                EXPECT_EQ(value, -1.0);
                EXPECT_FALSE(geom->SetParamValue(type, 5.0));
                continue;
            }
            const int axis = type - PARAM_SIZE_X;
            EXPECT_EQ(value, before[axis]);

            // 0 lies below the smallest object size. With no document registered, that limit is
            // 1e-6, so a raising kind reads back 1e-6 and the others read back 0.
            ASSERT_TRUE(geom->SetParamValue(type, 0.0));
            ASSERT_TRUE(geom->GetParamValue(type, value));
            EXPECT_EQ(value, c.raised ? 1e-6 : 0.0);

            ASSERT_TRUE(geom->SetParamValue(type, 4.25));
            TPoint3D size;
            geom->GetSize(size);
            // Only the addressed side may change, so the expected size is the earlier one with a
            // single coordinate replaced.
            TPoint3D expected = before;
            expected[axis] = 4.25;
            EXPECT_EQ(size, expected);
            // Restores the size, so the next parameter is tested from the same start and the check
            // after the loop can see whether a refused call changed something.
            geom->SetSize(before);
        }
        TPoint3D after;
        geom->GetSize(after);
        EXPECT_EQ(after, before);
    }
}

TEST(CCompGeomTest, SizeValidityAtTheSmallestObjectSize)
{
    // Flat kinds take sides down to the smallest object size; the sloped kinds need x above
    // it and take y and z down to 0.
    const struct
    {
        // Values are chosen right at the limits: 1e-6 is enough for a flat kind but not for the x
        // of a sloped one, which needs 1.1e-6 here. At 0 there is no tolerance, so a y or z of
        // -1e-9 is refused. The z of a flat kind is not looked at, hence the valid -1.
        int code;
        TPoint3D size;
        bool valid;
    } cases[] = {
        {GEOM_RECT, {1e-6, 1e-6, -1}, true},     {GEOM_RECT, {1, 0.9e-6, 0}, false},
        {GEOM_DISK, {1e-6, 1e-6, -1}, true},     {GEOM_DISK, {0.9e-6, 1, 0}, false},
        {GEOM_PRISM, {1.1e-6, 0, 0}, true},      {GEOM_PRISM, {1e-6, 1, 1}, false},
        {GEOM_PRISM, {1, -1e-9, 1}, false},      {GEOM_TETRAHEDRON, {1.1e-6, 0, 0}, true},
        {GEOM_TETRAHEDRON, {1e-6, 1, 1}, false}, {GEOM_TETRAHEDRON, {1, 1, -1e-9}, false},
        {GEOM_PYRAMID, {1.1e-6, 0, 0}, true},    {GEOM_PYRAMID, {1e-6, 1, 1}, false},
        {GEOM_PYRAMID, {1, -1e-9, 1}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.code << " " << c.size.x << " " << c.size.y << " " << c.size.z);
        // The check judges the size passed in, not the one the shape has, so the same unit shape
        // serves for every case.
        EXPECT_EQ(MakeGeom(c.code, {1, 1, 1})->IsSizeValid(c.size), c.valid);
    }
}

TEST(CCompGeomTest, MeasuresOnATableOfCases)
{
    const struct
    {
        int code;
        TPoint3D size;
        // What GetSize gives back, which can differ from what was set: the rectangle and the disk
        // drop z, and the point keeps nothing.
        TPoint3D readSize;
        // Sheets count both sides: the 2 by 3 rectangle has an area of 12. A baffle is measured
        // along its slope, so {1, 3, 4} has a slanted length of sqrt(9 + 16) = 5 and an area of 2
        // * 1 * 5 = 10.
        double area;
        // The sizes of round kinds are diameters: a cylinder of {2, 2, 3} has radius 1 and a
        // volume of 3 pi. The volume of the arbitrary shape is a value of its own, not derived
        // from the size, and is 0 until it is set.
        double volume;
        // For the baffle and the arbitrary shape this depends on the size: they are planar in the
        // cases where z is 0.
        bool planar;
        int refCount;
    } cases[] = {
        {GEOM_RECT, {2, 3, 9}, {2, 3, 0}, 12, 0, true, 4},
        {GEOM_BOX, {1, 2, 3}, {1, 2, 3}, 22, 6, false, 8},
        {GEOM_CUTOUT_BOX, {1, 2, 3}, {1, 2, 3}, 22, 6, false, 8},
        {GEOM_BAFFLE, {1, 3, 4}, {1, 3, 4}, 10, 0, false, 4},
        {GEOM_BAFFLE, {2, 3, 0}, {2, 3, 0}, 12, 0, true, 4},
        {GEOM_CYLINDER, {2, 2, 3}, {2, 2, 3}, 8 * kPi, 3 * kPi, false, 10},
        // Both ellipse diameters enter the mantle as sqrt((x² + y²) / 2).
        {GEOM_CYLINDER, {2, 4, 1}, {2, 4, 1}, kPi * std::sqrt(10.0) + 4 * kPi, 2 * kPi, false, 10},
        // The two triangles, the rectangles on y = 0 and z = z and the sloping face.
        {GEOM_PRISM, {1, 1, 1}, {1, 1, 1}, 3 + std::sqrt(2.0), 0.5, false, 6},
        {GEOM_PRISM, {2, 3, 4}, {2, 3, 4}, 6 + 12 + 8 + 10, 12, false, 6},
        {GEOM_TETRAHEDRON, {2, 2, 2}, {2, 2, 2}, 6 + 2 * std::sqrt(3.0), 8.0 / 6.0, false, 4},
        {GEOM_PYRAMID, {3, 3, 4}, {3, 3, 4}, 9 + (15 + 12 + 12 + 15) / 2.0, 12, false, 5},
        {GEOM_CAP, {2, 2, 1}, {2, 2, 1}, 3 * kPi, 2 * kPi / 3, false, 6},
        {GEOM_POINT, {2, 3, 4}, {0, 0, 0}, 0, 0, false, 1},
        {GEOM_DISK, {2, 2, 5}, {2, 2, 0}, 2 * kPi, 0, true, 5},
        // A new inclined block is 0.04 thick; its two slab faces rise 0.96 over 3.
        {GEOM_IBLOCK, {2, 3, 1}, {2, 3, 1}, 4 * std::sqrt(9 + 0.96 * 0.96), 0.24, false, 8},
        {GEOM_ARBITRARY, {1, 2, 3}, {1, 2, 3}, 22, 0, false, 8},
        {GEOM_ARBITRARY, {1, 2, 0}, {1, 2, 0}, 4, 0, true, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.code << " " << c.size.x << " " << c.size.y << " " << c.size.z);
        const GeomRef geom = MakeGeom(c.code, c.size);
        TPoint3D size;
        geom->GetSize(size);
        EXPECT_EQ(size, c.readSize);
        // The tolerance is relative to the expected value. Where 0 is expected it becomes 0 as
        // well, so the result must be exactly 0.
        EXPECT_NEAR(geom->GetSurfaceArea(), c.area, 1e-12 * c.area);
        EXPECT_NEAR(geom->GetVolume(), c.volume, 1e-12 * c.volume);
        EXPECT_EQ(geom->IsPlanar(), c.planar);
        EXPECT_EQ(geom->GetReferencePointCount(), c.refCount);
    }
}

// The order of the points is part of what is tested, since a snap point is addressed by its index.
// For the box x changes fastest, then y, then z. The cylinder lists its two centres first, then
// four points on the lower rim and four on the upper.
TEST(CCompGeomTest, ReferencePointsOfTheKinds)
{
    const struct
    {
        int code;
        // For the inclined block the lower slab face ends at z = 3 - 0.04 = 2.96, because the
        // height includes the default thickness.
        std::vector<TPoint3D> points;
    } cases[] = {
        {GEOM_RECT, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}}},
        {GEOM_BOX,
         {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}}},
        {GEOM_BAFFLE, {{0, 0, 0}, {1, 0, 0}, {0, 2, 3}, {1, 2, 3}}},
        {GEOM_CYLINDER,
         {{0.5, 1, 0},
          {0.5, 1, 3},
          {0.5, 0, 0},
          {0, 1, 0},
          {1, 1, 0},
          {0.5, 2, 0},
          {0.5, 0, 3},
          {0, 1, 3},
          {1, 1, 3},
          {0.5, 2, 3}}},
        {GEOM_PRISM, {{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}}},
        {GEOM_TETRAHEDRON, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}}},
        {GEOM_PYRAMID, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 3}}},
        {GEOM_CAP, {{0.5, 1, 0}, {0.5, 1, 3}, {0.5, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 2, 0}}},
        {GEOM_POINT, {{0, 0, 0}}},
        {GEOM_DISK, {{0.5, 1, 0}, {0.5, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 2, 0}}},
        {GEOM_IBLOCK,
         {{0, 0, 0},
          {1, 0, 0},
          {0, 2, 2.96},
          {1, 2, 2.96},
          {0, 0, 0.04},
          {1, 0, 0.04},
          {0, 2, 3},
          {1, 2, 3}}},
        {GEOM_ARBITRARY,
         {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        const GeomRef geom = MakeGeom(c.code, {1, 2, 3});
        const std::vector<TPoint3D> points = ReferencePoints(*geom);
        // Stops on a different count, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(TPoint3D::IsNear(points[i], c.points[i], 1e-15)) << i;

        // One past the last point answers false and writes nothing.
        TRefPoint ref;
        // Recognisable values that must still be there after the refused calls.
        ref.point = {7, 8, 9};
        ref.index = 42;
        EXPECT_FALSE(geom->GetReferencePoint(static_cast<unsigned int>(c.points.size()), ref));
        // The largest unsigned index would be -1 as a signed number, so a signed comparison with
        // the count alone would let it through.
        EXPECT_FALSE(geom->GetReferencePoint(UINT_MAX, ref));
        EXPECT_EQ(ref.point, TPoint3D({7, 8, 9}));
        EXPECT_EQ(ref.index, 42);
    }
}

TEST(CCompGeomTest, PolyhedraHaveTheirSnapPointsAsVertices)
{
    // Only kinds whose mesh vertices are exactly their snap points. The round kinds also have
    // centres as snap points and more vertices along the rim, and the arbitrary shape has 8 snap
    // points but 32 vertices.
    for (const int code : {GEOM_RECT, GEOM_BOX, GEOM_CUTOUT_BOX, GEOM_BAFFLE, GEOM_PRISM,
                           GEOM_TETRAHEDRON, GEOM_PYRAMID, GEOM_IBLOCK})
    {
        SCOPED_TRACE(code);
        const GeomRef geom = MakeGeom(code, {1, 2, 3});
        const std::vector<TPoint3D> points = ReferencePoints(*geom);
        const auto mesh = MeshOf(*geom, CTransform());
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->GetPointCount(), static_cast<int>(points.size()));
        // Compared without tolerance and by index, so the mesh must list its vertices in the same
        // order as the snap points.
        for (int i = 0; i < mesh->GetPointCount(); ++i)
            EXPECT_EQ(mesh->GetPoint(i), points[i]) << i;
    }
}

TEST(CCompGeomTest, BoundingBoxSwappingXAndYAndFlippingZ)
{
    TAxesOrientation orientation;
    // Each entry names an axis and a sign. Here x and y change places and z is reversed.
    orientation.entry[0] = {1, 1};
    orientation.entry[1] = {0, 1};
    orientation.entry[2] = {2, -1};
    const GeomRef box = MakeGeom(GEOM_BOX, {1, 2, 3});
    TBox3D placed;
    box->GetBoundingBox(placed, Placement(orientation, {10, 20, 30}));
    // The box of 1 x 2 x 3 at (10, 20, 30) reaches 2 along x and 1 along y, because these are
    // swapped. Along z it goes down from 30 to 27, so the corner at the translation is the upper
    // one, and the box must be put in order again.
    EXPECT_EQ(placed, TBox3D({10, 20, 27}, {12, 21, 30}));
}

TEST(CCompGeomTest, BoundingBoxesHoldTheSnapPointsInEveryOrientation)
{
    // The corners that span each kind's box are among its snap points, so the box of the
    // placed snap points is the placed bounding box.
    const TPoint3D translation{3, -2, 5};
    // The list includes the arbitrary shape with its offset, so the test also shows that snap
    // points and bounding box move by the same offset.
    for (const GeomRef& geom : AllKinds())
    {
        SCOPED_TRACE(geom->GetGeomCode());
        const std::vector<TPoint3D> points = ReferencePoints(*geom);
        for (const TAxesOrientation& orientation : AllOrientations())
        {
            const CTransform placement = Placement(orientation, translation);
            // Starts without any point and grows with each placed snap point. It does not use the
            // shape's own box code, which makes it an independent expectation.
            TBox3D expected;
            for (const TPoint3D& p : points)
                expected.IncludePoint(placement.TransformPoint(p));
            if (geom->GetGeomCode() == GEOM_POINT)
                expected.IncludePoint(translation);
            TBox3D box;
            geom->GetBoundingBox(box, placement);
            EXPECT_EQ(box, expected);
        }
    }
}

// Builds each mesh once in its own axes and then under every orientation. Mirrored or swapped axes
// can reverse the order of the corners of a face, so the direction of the faces is checked anew
// for each placement.
TEST(CCompGeomTest, SolidsAreClosedWithFacesOutwardsInEveryOrientation)
{
    const struct
    {
        int code;
        // For the cylinder, 32 points and 18 faces fit two rings of 16 points with 16 side faces
        // and two ends. The sheets are the kinds with 2 faces.
        int points;
        int faces;
    } counts[] = {
        {GEOM_RECT, 4, 2},        {GEOM_BOX, 8, 6},        {GEOM_BAFFLE, 4, 2},
        {GEOM_CYLINDER, 32, 18},  {GEOM_CUTOUT_BOX, 8, 6}, {GEOM_PRISM, 6, 5},
        {GEOM_TETRAHEDRON, 4, 4}, {GEOM_PYRAMID, 5, 5},    {GEOM_CAP, 101, 101},
        {GEOM_DISK, 32, 2},       {GEOM_IBLOCK, 8, 6},     {GEOM_ARBITRARY, 32, 18},
    };
    // Keeps the shapes alive for the whole test, as the loop below only takes references to them.
    const std::vector<GeomRef> kinds = AllKinds();
    for (const auto& c : counts)
    {
        SCOPED_TRACE(c.code);
        const CCompGeom& geom = *kinds[c.code];
        const auto local = MeshOf(geom, CTransform());
        ASSERT_TRUE(local);
        EXPECT_EQ(local->GetPointCount(), c.points);
        EXPECT_EQ(local->GetFaceCount(), c.faces);

        for (const TAxesOrientation& orientation : AllOrientations())
        {
            const CTransform placement = Placement(orientation, {3, -2, 5});
            const auto mesh = MeshOf(geom, placement);
            ASSERT_TRUE(mesh);
            TBox3D box;
            geom.GetBoundingBox(box, placement);
            TPoint3D centre;
            for (int i = 0; i < mesh->GetPointCount(); ++i)
            {
                // The placed mesh must have the same points in the same order as the local one,
                // each moved by the placement.
                EXPECT_EQ(mesh->GetPoint(i), placement.TransformPoint(local->GetPoint(i)));
                EXPECT_TRUE(box.ContainsPoint(mesh->GetPoint(i), 1e-12)) << i;
                // Adds up the mean of all vertices. For a convex solid with volume this point lies
                // strictly inside.
                centre += mesh->GetPoint(i) * (1.0 / mesh->GetPointCount());
            }
            if (c.faces == 2)
            {
                // A sheet: one face for each side, every point on both.
                for (int i = 0; i < mesh->GetPointCount(); ++i)
                    EXPECT_NEAR(mesh->GetFace(0).plane.Distance(mesh->GetPoint(i)), 0.0, 1e-12);
                ASSERT_EQ(mesh->GetFaceCount(), 2);
                // Opposite unit normals have a dot product of -1, so the two faces of the sheet
                // look to opposite sides.
                EXPECT_NEAR(DotProduct(mesh->GetFace(0).plane.n, mesh->GetFace(1).plane.n), -1.0,
                            1e-12);
                // The mean of the points of a sheet lies in its plane, so the test for an inner
                // point further down cannot apply.
                continue;
            }
            // A closed solid has a face on both sides of each edge. An index below 0 would mark an
            // edge with an open side.
            for (int i = 0; i < mesh->GetEdgeCount(); ++i)
            {
                EXPECT_GE(mesh->GetEdge(i).face1, 0) << i;
                EXPECT_GE(mesh->GetEdge(i).face2, 0) << i;
            }
            // Seen from a face that looks outwards, an inner point has a negative distance. The
            // margin of 1e-3 keeps a centre that is merely on the plane from passing.
            for (int f = 0; f < mesh->GetFaceCount(); ++f)
                EXPECT_LT(mesh->GetFace(f).plane.Distance(centre), -1e-3) << f;
        }
    }

    std::unique_ptr<CShapeMesh> none;
    // The point is the one kind without a mesh. It reports this with false and leaves the pointer
    // null.
    EXPECT_FALSE(kinds[GEOM_POINT]->GetVertices(none, CTransform()));
    EXPECT_EQ(none, nullptr);
}

TEST(CCompGeomTest, FlatSizesGiveNoFaceWithoutAPlane)
{
    // Shapes flat along an axis are valid for several kinds (a cut-out box of thickness 0, a
    // prism of height 0); their faces without area are left out instead of getting a plane
    // made from a zero normal.
    const TPoint3D sizes[] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}};
    for (int code = 0; code < kGeomCodeCount; ++code)
    {
        // The point gives no mesh at all, so there are no planes to check.
        if (code == GEOM_POINT)
            continue;
        for (const TPoint3D& size : sizes)
        {
            SCOPED_TRACE(testing::Message() << code << " " << size.x << size.y << size.z);
            const GeomRef geom = MakeGeom(code, size);
            // Ties the thickness to the height, so that it stays below a height of 2 and becomes 0
            // together with a height of 0.
            if (auto* block = DynamicDowncast<CGeom_IBlock>(geom.Get()))
                block->SetThickness(size.z / 2);
            const auto mesh = MeshOf(*geom, Shift({1, 1, 1}));
            ASSERT_TRUE(mesh);
            for (int f = 0; f < mesh->GetFaceCount(); ++f)
            {
                // Scaling a zero normal to unit length divides by zero and leaves NaN or infinity,
                // which is what these checks would catch.
                const TPlane3D& plane = mesh->GetFace(f).plane;
                EXPECT_TRUE(std::isfinite(plane.n.x) && std::isfinite(plane.n.y) &&
                            std::isfinite(plane.n.z) && std::isfinite(plane.d))
                    << f;
            }
        }
    }

    // A flat cut-out box still meets a box that crosses it and not one beside it.
    const GeomRef flat = MakeGeom(GEOM_CUTOUT_BOX, {0, 1, 1});
    const GeomRef cube = MakeGeom(GEOM_BOX, {1, 1, 1});
    const auto plate = MeshOf(*flat, CTransform());
    EXPECT_TRUE(plate->Intersects(*MeshOf(*cube, Shift({-0.5, 0.2, 0.2})), 1e-9, false));
    EXPECT_FALSE(plate->Intersects(*MeshOf(*cube, Shift({-0.5, 1.5, 0.2})), 1e-9, false));
}

TEST(CCompGeomTest, SolidsOfTheKindsIntersect)
{
    // Each case places a small cube inside the other shape's bounding box, so only the solids
    // decide. The pair is also placed together under every orientation.
    const struct
    {
        const char* what;
        int code;
        TPoint3D size;
        // The lowest corner of the cube in the axes of the other shape. In the unit tetrahedron
        // the coordinates of an inner point add up to less than 1: the corner at 0.1 gives 0.3 and
        // is inside, the one at 0.6 gives 1.8 and is outside.
        TPoint3D cubeAt;
        // Side length of the cube. In the cylinder's corner a cube at 1.75 has its nearest edge
        // 0.75 from the axis in both x and y, a distance of about 1.06, which is more than the
        // radius of 1.
        double cube;
        bool intersects;
    } cases[] = {
        {"cube in the tetrahedron", GEOM_TETRAHEDRON, {1, 1, 1}, {0.1, 0.1, 0.1}, 0.2, true},
        {"cube beyond the slanted face", GEOM_TETRAHEDRON, {1, 1, 1}, {0.6, 0.6, 0.6}, 0.2, false},
        {"cube in the cylinder", GEOM_CYLINDER, {2, 2, 1}, {0.9, 0.9, 0.2}, 0.2, true},
        {"cube in the corner beside the cylinder",
         GEOM_CYLINDER,
         {2, 2, 1},
         {1.75, 1.75, 0.2},
         0.2,
         false},
        {"cube at the top of the cap", GEOM_CAP, {2, 2, 1}, {0.9, 0.9, 0.95}, 0.2, true},
        {"cube above the cap's slope", GEOM_CAP, {2, 2, 1}, {1.6, 1.6, 0.7}, 0.2, false},
        {"cube in the prism", GEOM_PRISM, {1, 1, 1}, {0.4, 0.05, 0.7}, 0.2, true},
        {"cube in the prism's empty half", GEOM_PRISM, {1, 1, 1}, {0.4, 0.7, 0.05}, 0.2, false},
        {"cube under the apex", GEOM_PYRAMID, {1, 1, 1}, {0.05, 0.05, 0.5}, 0.2, true},
        {"cube beside the apex", GEOM_PYRAMID, {1, 1, 1}, {0.7, 0.7, 0.7}, 0.2, false},
        {"cube across the baffle", GEOM_BAFFLE, {1, 1, 1}, {0.4, 0.4, 0.4}, 0.2, true},
        {"cube on one side of the baffle", GEOM_BAFFLE, {1, 1, 1}, {0.4, 0.6, 0.1}, 0.2, false},
        {"cube in the slab", GEOM_IBLOCK, {1, 1, 1}, {0.4, 0.5, 0.45}, 0.1, true},
        {"cube above the slab", GEOM_IBLOCK, {1, 1, 1}, {0.4, 0.1, 0.7}, 0.1, false},
        {"cube through the rectangle", GEOM_RECT, {1, 1, 0}, {0.4, 0.4, -0.1}, 0.2, true},
        {"cube through the disk", GEOM_DISK, {2, 2, 0}, {0.9, 0.9, -0.1}, 0.2, true},
        {"cube through the disk's corner", GEOM_DISK, {2, 2, 0}, {1.75, 1.75, -0.1}, 0.2, false},
        {"cube in the box", GEOM_BOX, {1, 1, 1}, {0.9, 0.9, 0.9}, 0.2, true},
        {"cube on the box's face", GEOM_BOX, {1, 1, 1}, {1, 0.4, 0.4}, 0.2, true},
        // The arbitrary body's solid lies in its box, off the origin.
        {"cube in the arbitrary body", GEOM_ARBITRARY, {2, 2, 2}, {5.9, 5.9, 5.9}, 0.2, true},
        {"cube at the arbitrary shape's origin",
         GEOM_ARBITRARY,
         {2, 2, 2},
         {0.9, 0.9, 0.9},
         0.2,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const GeomRef geom = MakeGeom(c.code, c.size);
        // With a thickness of 0.2 and a height of 1 the slab rises by 0.8. At y = 0.5 it spans z
        // from 0.4 to 0.6, which holds the start of the cube at 0.45.
        if (auto* block = DynamicDowncast<CGeom_IBlock>(geom.Get()))
            block->SetThickness(0.2);
        // Moves the body to the range from 5 to 7 on each axis, so a cube at 5.9 lies inside it
        // and one at 0.9 lies far outside.
        if (auto* arbitrary = DynamicDowncast<CGeom_Arbitrary>(geom.Get()))
            arbitrary->SetOffset({5, 5, 5});
        const GeomRef cube = MakeGeom(GEOM_BOX, {c.cube, c.cube, c.cube});

        for (const TAxesOrientation& orientation : AllOrientations())
        {
            const CTransform pair = Placement(orientation, {3, -2, 5});
            CTransform cubePlacement;
            // The order of the product matters: the shift is applied first, in the shape's own
            // axes, and the common placement after it. The cube therefore keeps its position
            // relative to the shape in every orientation, and one expected result holds for all of
            // them.
            cubePlacement.SetProduct(pair, Shift(c.cubeAt));
            const auto shape = MeshOf(*geom, pair);
            const auto other = MeshOf(*cube, cubePlacement);
            EXPECT_EQ(shape->Intersects(*other, 1e-9, false), c.intersects);
            // Asked from the other side as well, because the answer must not depend on which mesh
            // makes the call.
            EXPECT_EQ(other->Intersects(*shape, 1e-9, false), c.intersects);
        }
    }

    // Touching counts as meeting only when touching is not allowed.
    const GeomRef box = MakeGeom(GEOM_BOX, {1, 1, 1});
    const auto a = MeshOf(*box, CTransform());
    // The second box begins at x = 1, where the first one ends, and is moved by half a side along
    // y, so they share part of a face but no volume.
    const auto b = MeshOf(*box, Shift({1, 0.5, 0}));
    EXPECT_TRUE(a->Intersects(*b, 1e-9, false));
    EXPECT_FALSE(a->Intersects(*b, 1e-9, true));
}

TEST(CCompGeomTest, ClonesKeepEveryValue)
{
    for (const GeomRef& geom : AllKinds())
    {
        SCOPED_TRACE(geom->GetGeomCode());
        CCompGeom* created = geom->Clone();
        // Like the factory, Clone returns an object without a reference, and the caller has to
        // take the first one.
        EXPECT_EQ(created->GetRefCount(), 0);
        const GeomRef copy(created);
        EXPECT_NE(copy->GetObjectId(), geom->GetObjectId());
        EXPECT_EQ(copy->GetRuntimeClass(), geom->GetRuntimeClass());
        EXPECT_EQ(copy->GetGeomCode(), geom->GetGeomCode());
        EXPECT_EQ(copy->GetSurfaceArea(), geom->GetSurfaceArea());
        EXPECT_EQ(copy->GetVolume(), geom->GetVolume());
        EXPECT_EQ(ReferencePoints(*copy), ReferencePoints(*geom));
        // Stored alike, so every field came along.
        EXPECT_EQ(StoreGeom(*copy), StoreGeom(*geom));
    }
}

TEST(CCompGeomTest, ArchiveRoundTripsOfEveryKind)
{
    const std::vector<GeomRef> kinds = AllKinds();
    for (const GeomRef& geom : kinds)
    {
        SCOPED_TRACE(geom->GetGeomCode());
        const Bytes bytes = StoreGeom(*geom);
        const GeomRef loaded = LoadGeom(bytes);
        // Stops here if nothing was read, since the checks below use the loaded shape.
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetRuntimeClass(), geom->GetRuntimeClass());
        EXPECT_EQ(loaded->GetGeomCode(), geom->GetGeomCode());
        TPoint3D size;
        TPoint3D loadedSize;
        geom->GetSize(size);
        loaded->GetSize(loadedSize);
        EXPECT_EQ(loadedSize, size);
        EXPECT_EQ(loaded->GetVolume(), geom->GetVolume());
        EXPECT_EQ(loaded->GetSurfaceArea(), geom->GetSurfaceArea());
        EXPECT_EQ(ReferencePoints(*loaded), ReferencePoints(*geom));
        // Storing the loaded shape again must give the same bytes, which also covers fields that
        // the getters above do not show.
        EXPECT_EQ(StoreGeom(*loaded), bytes);
    }

    // All kinds in one archive: from the second shape on, the base's tag is a class reference.
    const Bytes all = StoreBytes(
        [&](CArchive& ar)
        {
            for (const GeomRef& geom : kinds)
                ar.WriteObject(geom.Get());
        });
    // Receives the number of bytes that the reading function left over.
    const std::uint64_t left = LoadMaterialBytes(
        all,
        [&](CArchive& ar)
        {
            // Reads in the order of writing, so each loaded shape is compared with its own source.
            // Objects in one archive refer back to classes stored earlier, so the shapes cannot be
            // read out of order.
            for (const GeomRef& geom : kinds)
            {
                GeomRef loaded;
                // The cast relies on the class passed to ReadObject: a stored object that is not
                // derived from it ends in an archive exception and not in a wrong pointer.
                loaded.Assign(static_cast<CCompGeom*>(ar.ReadObject(RUNTIME_CLASS(CCompGeom))));
                ASSERT_TRUE(loaded);
                EXPECT_EQ(loaded->GetGeomCode(), geom->GetGeomCode());
                EXPECT_EQ(StoreGeom(*loaded), StoreGeom(*geom));
            }
        });
    // Nothing is left over, so each kind read exactly as much as it had written. One byte too few
    // or too many would also have upset the shapes after it.
    EXPECT_EQ(left, 0u);
}

TEST(CCompGeomTest, PlainBaseStoresOnlyItsClass)
{
    const GeomRef geom(new CCompGeom);
    const Bytes bytes = StoreGeom(*geom);
    // A derived shape has a tag for its base class in its record. The base itself has none and no
    // size after it either, so the expected record ends with the class.
    EXPECT_EQ(bytes, GeomRecord("CCompGeom", 1, false).Get());
    const GeomRef loaded = LoadGeom(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetRuntimeClass(), RUNTIME_CLASS(CCompGeom));
}

TEST(CCompGeomTest, DamagedRecordsFail)
{
    // A complete, valid size, so that in most of the cases the only damage is in the class part in
    // front of it.
    const Bytes size = CByteBuilder().Doubles({1, 2, 3}).Get();
    const struct
    {
        const char* what;
        Bytes bytes;
        // The cause of the archive exception. Checking it, and not just that reading fails, shows
        // that each record is refused at the intended place.
        int cause;
    } cases[] = {
        {"newer schema", GeomRecord("CGeom_Prism", 1, true).Append(size).Get(),
         CArchiveException::badSchema},
        {"base tag of another class",
         GeomRecord("CGeom_Tetrahedron", 0, false).NewClass("CTestNotAShape", 0).Append(size).Get(),
         CArchiveException::badClass},
        // The first bytes of the size read as an object reference.
        {"no base tag where one is due", GeomRecord("CGeom_Cap", 0, false).Append(size).Get(),
         CArchiveException::badIndex},
        {"short size", GeomRecord("CGeom_Pyramid", 0, true).Doubles({1, 2}).Get(),
         CArchiveException::endOfFile},
        {"unknown kind", GeomRecord("CGeom_Sphere", 0, true).Append(size).Get(),
         CArchiveException::badClass},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reads the bytes as a shape and returns the cause of the failure, so the cases need no
        // exception handling of their own.
        EXPECT_EQ(ReadFailure<CCompGeom>(c.bytes), c.cause);
    }
}
} // namespace
