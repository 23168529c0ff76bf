// CShapeMesh: edges and faces from face loops (references, face indexes, growth of the point
// storage), placing a solid, bad loops refused, the side classification and the intersection
// test on cubes and on tetrahedra that only a plane through a pair of edges separates.
#include "foundation/CShapeMesh.h"

#include "foundation/CTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
constexpr double kT = 1.0 / 64;

// Corner c of a box: bit 0 selects max x, bit 1 max y, bit 2 max z. The loops run
// counter-clockwise seen from outside.
constexpr int kCubeFaces[6][4] = {
    {0, 2, 3, 1}, // z-min
    {4, 5, 7, 6}, // z-max
    {0, 1, 5, 4}, // y-min
    {2, 6, 7, 3}, // y-max
    {0, 4, 6, 2}, // x-min
    {1, 3, 7, 5}, // x-max
};

void AddBox(CShapeMesh& mesh, const TPoint3D& lo, const TPoint3D& hi)
{
    mesh.Clear();
    for (int c = 0; c < 8; ++c)
        mesh.AddPoint(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
    for (const auto& loop : kCubeFaces)
        mesh.AddFace(loop, 4);
}

CShapeMesh Box(const TPoint3D& lo, const TPoint3D& hi)
{
    CShapeMesh mesh;
    AddBox(mesh, lo, hi);
    return mesh;
}

/// A tetrahedron with each face turned so that the fourth corner lies below it.
CShapeMesh Tetrahedron(const TPoint3D (&p)[4])
{
    CShapeMesh mesh;
    for (const TPoint3D& q : p)
        mesh.AddPoint(q.x, q.y, q.z);
    for (int skip = 0; skip < 4; ++skip)
    {
        int loop[3];
        int n = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (i != skip)
                loop[n++] = i;
        }
        const TPlane3D plane = TPlane3D::FromPoints(p[loop[0]], p[loop[1]], p[loop[2]]);
        if (plane.Distance(p[skip]) > 0)
            std::swap(loop[1], loop[2]);
        mesh.AddFace(loop, 3);
    }
    return mesh;
}
} // namespace

TEST(CShapeMeshTest, AddEdgeFindsEitherDirection)
{
    CShapeMesh mesh;
    for (int i = 0; i < 3; ++i)
        mesh.AddPoint(i, i * i, 0);
    std::int32_t ref = 0;
    EXPECT_TRUE(mesh.AddEdge(0, 1, ref));
    EXPECT_EQ(ref, 1);
    EXPECT_TRUE(mesh.AddEdge(1, 2, ref));
    EXPECT_EQ(ref, 2);
    EXPECT_FALSE(mesh.AddEdge(1, 2, ref));
    EXPECT_EQ(ref, 2);
    EXPECT_FALSE(mesh.AddEdge(2, 1, ref));
    EXPECT_EQ(ref, -2);
    EXPECT_FALSE(mesh.AddEdge(1, 0, ref));
    EXPECT_EQ(ref, -1);
    ASSERT_EQ(mesh.GetEdgeCount(), 2);
    const CShapeMesh::TEdge& edge = mesh.GetEdge(1);
    EXPECT_EQ(edge.from, 1);
    EXPECT_EQ(edge.to, 2);
    EXPECT_EQ(edge.face1, -1);
    EXPECT_EQ(edge.face2, -1);
    EXPECT_EQ(edge.direction, (TPoint3D{1, 3, 0}));

    EXPECT_THROW(mesh.AddEdge(0, 3, ref), std::out_of_range);
    EXPECT_THROW(mesh.AddEdge(-1, 0, ref), std::out_of_range);
    EXPECT_EQ(mesh.GetEdgeCount(), 2);
}

TEST(CShapeMeshTest, FacesReferToTheirEdgesInLoopOrder)
{
    const CShapeMesh cube = Box({0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(cube.GetFaceCount(), 6);
    // z-min, loop 0 2 3 1: edges (1,0), (0,2), (2,3), (3,1) are made in that order, and slot
    // k holds the edge from loop[k] to loop[k + 1].
    EXPECT_EQ(std::vector<int>(cube.GetFace(0).edges.begin(), cube.GetFace(0).edges.end()),
              (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(std::vector<int>(cube.GetFace(1).edges.begin(), cube.GetFace(1).edges.end()),
              (std::vector<int>{6, 7, 8, 5}));
    // y-min, loop 0 1 5 4, runs against edge 0 (1,0) and edge 5 (4,5).
    EXPECT_EQ(std::vector<int>(cube.GetFace(2).edges.begin(), cube.GetFace(2).edges.end()),
              (std::vector<int>{-1, 10, -6, 9}));
    EXPECT_EQ(cube.GetEdge(0).face1, 0);
    EXPECT_EQ(cube.GetEdge(0).face2, 2);

    // A closed solid uses every edge once in each direction.
    ASSERT_EQ(cube.GetEdgeCount(), 12);
    for (int i = 0; i < cube.GetEdgeCount(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "edge " << i);
        EXPECT_GE(cube.GetEdge(i).face1, 0);
        EXPECT_GE(cube.GetEdge(i).face2, 0);
        EXPECT_NE(cube.GetEdge(i).face1, cube.GetEdge(i).face2);
    }

    // Outward normals.
    const TPoint3D normals[6] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                 {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(cube.GetFace(f).plane.n, normals[f]) << "face " << f;
    EXPECT_EQ(cube.GetFace(5).plane.d, -1);
}

TEST(CShapeMeshTest, BadLoopsAreRefusedAndChangeNothing)
{
    CShapeMesh mesh = Box({0, 0, 0}, {1, 1, 1});
    const int twoCorners[] = {0, 1};
    const int missingPoint[] = {0, 1, 8};
    const int negative[] = {0, -1, 2};
    EXPECT_THROW(mesh.AddFace(twoCorners, 2), std::invalid_argument);
    EXPECT_THROW(mesh.AddFace(missingPoint, 3), std::invalid_argument);
    EXPECT_THROW(mesh.AddFace(negative, 3), std::invalid_argument);
    EXPECT_THROW(mesh.AddFace(nullptr, 3), std::invalid_argument);
    EXPECT_EQ(mesh.GetFaceCount(), 6);
    EXPECT_EQ(mesh.GetEdgeCount(), 12);
}

TEST(CShapeMeshTest, PointStorageGrowsByTheArrayRule)
{
    CShapeMesh mesh;
    EXPECT_EQ(mesh.GetPointCapacity(), 0);
    mesh.AddPoint(1, 2, 3);
    EXPECT_EQ(mesh.GetPointCapacity(), 16);
    for (int i = 1; i < 17; ++i)
        mesh.AddPoint(i, 0, 0);
    EXPECT_EQ(mesh.GetPointCapacity(), 32);
    mesh.ReserveVertices(20); // enough room already
    EXPECT_EQ(mesh.GetPointCapacity(), 32);
    mesh.ReserveVertices(100);
    EXPECT_EQ(mesh.GetPointCapacity(), 100);
    EXPECT_EQ(mesh.GetPointCount(), 17);
    EXPECT_EQ(mesh.GetPoint(0), (TPoint3D{1, 2, 3}));
}

TEST(CShapeMeshTest, ClearEmptiesAndLeavesTheSolidUsable)
{
    CShapeMesh mesh;
    mesh.Clear();
    EXPECT_EQ(mesh.GetPointCount(), 0);
    AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    mesh.Clear();
    EXPECT_EQ(mesh.GetPointCount(), 0);
    EXPECT_EQ(mesh.GetPointCapacity(), 0);
    EXPECT_EQ(mesh.GetEdgeCount(), 0);
    EXPECT_EQ(mesh.GetFaceCount(), 0);
    AddBox(mesh, {0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(mesh.GetEdgeCount(), 12);
    EXPECT_EQ(mesh.GetFace(0).edges[0], 2); // edges numbered afresh
}

TEST(CShapeMeshTest, TransformPlacesPointsEdgesAndPlanes)
{
    // A quarter turn about z, then a shift.
    const CTransform placement({5, 6, 7}, TAxesOrientation::QuarterTurn(2, 1));
    CShapeMesh mesh = Box({0, 0, 0}, {1, 2, 3});
    mesh.Transform(placement);

    CShapeMesh expected;
    for (int c = 0; c < 8; ++c)
    {
        const TPoint3D p =
            placement.TransformPoint({c & 1 ? 1.0 : 0.0, c & 2 ? 2.0 : 0.0, c & 4 ? 3.0 : 0.0});
        expected.AddPoint(p.x, p.y, p.z);
    }
    for (const auto& loop : kCubeFaces)
        expected.AddFace(loop, 4);

    EXPECT_EQ(mesh.GetPoint(0), (TPoint3D{5, 6, 7}));
    EXPECT_EQ(mesh.GetPoint(7), (TPoint3D{3, 7, 10}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(mesh.GetPoint(i), expected.GetPoint(i));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mesh.GetEdge(i).direction, expected.GetEdge(i).direction) << "edge " << i;
    for (int f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(testing::Message() << "face " << f);
        EXPECT_NEAR(mesh.GetFace(f).plane.n.x, expected.GetFace(f).plane.n.x, 1e-15);
        EXPECT_NEAR(mesh.GetFace(f).plane.n.y, expected.GetFace(f).plane.n.y, 1e-15);
        EXPECT_NEAR(mesh.GetFace(f).plane.n.z, expected.GetFace(f).plane.n.z, 1e-15);
        EXPECT_NEAR(mesh.GetFace(f).plane.d, expected.GetFace(f).plane.d, 1e-14);
    }
}

TEST(CShapeMeshTest, ClassifyPointsGivesTheCommonSide)
{
    const CShapeMesh cube = Box({0, 0, 0}, {1, 1, 1});
    struct Case
    {
        double planeAt; // the plane x = planeAt, positive side x > planeAt
        bool touching;
        int side;
    } cases[] = {
        {-1, false, 1}, {-1, true, 1},   {2, false, -1},      {2, true, -1},
        {0.5, true, 0}, {0, false, 0},   {0, true, 1},        {1, true, -1},
        {-kT, true, 1}, {-kT, false, 0}, {-2 * kT, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x = " << c.planeAt << " touching " << c.touching);
        EXPECT_EQ(cube.ClassifyPoints({{1, 0, 0}, -c.planeAt}, kT, c.touching), c.side);
    }

    const CShapeMesh square = Box({0, 0, 0}, {1, 1, 0}); // all points on z = 0
    EXPECT_EQ(square.ClassifyPoints({{0, 0, 1}, 0}, kT, true), 0);
    EXPECT_EQ(CShapeMesh().ClassifyPoints({{0, 0, 1}, 0}, kT, false), 0);
}

TEST(CShapeMeshTest, IntersectsOnCubes)
{
    const CShapeMesh unit = Box({0, 0, 0}, {1, 1, 1});
    struct Case
    {
        const char* name;
        TPoint3D lo;
        TPoint3D hi;
        bool withoutTouching; // touching counts as intersecting
        bool withTouching;    // touching is allowed
    } cases[] = {
        {"sharing the face x = 1", {1, 0, 0}, {2, 1, 1}, true, false},
        {"overlapping", {0.5, 0.5, 0.5}, {2, 2, 2}, true, true},
        {"inside", {0.25, 0.25, 0.25}, {0.75, 0.75, 0.75}, true, true},
        {"gap larger than t", {1 + 2 * kT, 0, 0}, {2, 1, 1}, false, false},
        {"gap smaller than t", {1 + kT / 2, 0, 0}, {2, 1, 1}, true, false},
        {"overlap smaller than t", {1 - kT / 2, 0, 0}, {2, 1, 1}, true, false},
        {"apart along a diagonal", {2, 2, 2}, {3, 3, 3}, false, false},
        {"touching along an edge", {1, 1, 0}, {2, 2, 1}, true, false},
        {"shifted in y, touching in x", {1, 0.5, 0}, {2, 1.5, 1}, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CShapeMesh other = Box(c.lo, c.hi);
        EXPECT_EQ(unit.Intersects(other, kT, false), c.withoutTouching);
        EXPECT_EQ(other.Intersects(unit, kT, false), c.withoutTouching);
        EXPECT_EQ(unit.Intersects(other, kT, true), c.withTouching);
        EXPECT_EQ(other.Intersects(unit, kT, true), c.withTouching);
    }
}

TEST(CShapeMeshTest, IntersectsSeparatedOnlyByAPlaneThroughTwoEdges)
{
    // A's top edge runs along x at z = 0, B's bottom edge along y at z = gap. Neither solid's
    // face planes separate them (each straddles the other's), only the plane z = 0 through A's
    // edge, spanned by the two edge directions.
    const TPoint3D a[4] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, -1}, {0, 1, -1}};
    struct Case
    {
        double gap;
        bool withoutTouching;
        bool withTouching;
    } cases[] = {
        {0.25, false, false}, {2 * kT, false, false}, {kT / 2, true, false}, // within t: touching
        {0, true, false},     {-0.25, true, true},                           // the edges cross
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap);
        const TPoint3D b[4] = {
            {0, -1, c.gap}, {0, 1, c.gap}, {-1, 0, c.gap + 1}, {1, 0, c.gap + 1}};
        const CShapeMesh meshA = Tetrahedron(a);
        const CShapeMesh meshB = Tetrahedron(b);
        EXPECT_EQ(meshA.Intersects(meshB, kT, false), c.withoutTouching);
        EXPECT_EQ(meshB.Intersects(meshA, kT, false), c.withoutTouching);
        EXPECT_EQ(meshA.Intersects(meshB, kT, true), c.withTouching);
        EXPECT_EQ(meshB.Intersects(meshA, kT, true), c.withTouching);
    }
}
