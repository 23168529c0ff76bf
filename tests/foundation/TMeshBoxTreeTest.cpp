// TMeshBoxTree: the flat tree's inside test gives the answers of the pointer tree and of the
// shapes themselves: points on faces, edges and corners, rays through edges and corners and
// along faces, in all 48 axis orientations and on a tilted round body; boxes rounded to
// floats lose no triangle; the tree outlives its mesh, skips faces that cross nothing, and
// stays shallow when the faces defeat the midpoint split.
#include "foundation/TMeshBoxTree.h"

#include "AllOrientations.h"
#include "MeshTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{
/// A sphere of radius 1 about the origin from `rings` latitude rings of 2 × `rings` points,
/// turned about an axis that is no coordinate axis, so that edges and corners lie anywhere.
MeshShape TiltedSphere(int rings)
{
    MeshShape s;
    s.name = "tilted sphere";
    const int around = 2 * rings;
    const double pi = std::acos(-1.0);
    const double ca = std::cos(0.7), sa = std::sin(0.7), cb = std::cos(0.3), sb = std::sin(0.3);
    const auto turned = [&](const TPoint3D& p)
    {
        const TPoint3D q{p.x, ca * p.y - sa * p.z, sa * p.y + ca * p.z};
        return TPoint3D{cb * q.x + sb * q.z, q.y, -sb * q.x + cb * q.z};
    };
    const auto at = [&](int i, int j)
    {
        if (i < 0)
            return turned({0, 0, 1});
        if (i >= rings)
            return turned({0, 0, -1});
        const double theta = pi * (i + 1) / (rings + 1), phi = 2 * pi * j / around;
        return turned(
            {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)});
    };
    for (int j = 0; j < around; ++j)
    {
        const int k = (j + 1) % around;
        s.Triangle(at(-1, 0), at(0, j), at(0, k));
        s.Triangle(at(rings, 0), at(rings - 1, k), at(rings - 1, j));
        for (int i = 0; i + 1 < rings; ++i)
        {
            s.Triangle(at(i, j), at(i + 1, j), at(i + 1, k));
            s.Triangle(at(i, j), at(i + 1, k), at(i, k));
        }
    }
    return s;
}

/// The box [0, cells]³ with every face meshed as a grid of unit squares, each cut along the
/// same diagonal: rays along x from its half grid run through edges, corners and diagonals of
/// both x faces, and along the other faces.
MeshShape GridMeshedBox(int cells)
{
    MeshShape s;
    s.name = "grid-meshed box";
    for (int axis = 0; axis < 3; ++axis)
        for (const int level : {0, cells})
            for (int u = 0; u < cells; ++u)
                for (int v = 0; v < cells; ++v)
                {
                    const auto at = [&](int du, int dv)
                    {
                        TPoint3D p;
                        p[axis] = level;
                        p[(axis + 1) % 3] = u + du;
                        p[(axis + 2) % 3] = v + dv;
                        return p;
                    };
                    if (level == cells)
                    {
                        s.Triangle(at(0, 0), at(1, 0), at(1, 1));
                        s.Triangle(at(0, 0), at(1, 1), at(0, 1));
                    }
                    else
                    {
                        s.Triangle(at(0, 0), at(1, 1), at(1, 0));
                        s.Triangle(at(0, 0), at(0, 1), at(1, 1));
                    }
                }
    s.solids = {{{0, 0, 0}, {double(cells), double(cells), double(cells)}}};
    s.step = 0.5;
    return s;
}
} // namespace

TEST(TMeshBoxTreeTest, EveryTestShapeInEveryOrientationAndVertexOrder)
{
    // The test points include every corner, edge midpoint and a point of every face, and a
    // grid through the corners' coordinates, whose rays run through edges and corners and
    // along faces.
    const std::vector<TAxesOrientation> orientations = AllOrientations();
    for (const MeshShape& base : AllTestShapes())
    {
        for (std::size_t i = 0; i < orientations.size(); ++i)
        {
            const TPoint3D shift{0.5 * (i % 3), -1.0 * (i % 2), 0.25 * static_cast<double>(i)};
            const MeshShape shape = base.Transformed(orientations[i], shift);
            SCOPED_TRACE(base.name + ", orientation " + Describe(orientations[i]));
            const BuiltMesh built(shape, static_cast<unsigned>(i));
            EXPECT_EQ(CountWrongAnswers(shape, built.FlatTreeAnswers()), 0);
        }
    }
}

TEST(TMeshBoxTreeTest, GridMeshedBoxOnItsHalfGrid)
{
    // Every point of the half grid around the box, on its faces, edges and corners included,
    // and the triangles' own points; the vertices in several creation orders, since the
    // perturbation ranks them by creation.
    const MeshShape shape = GridMeshedBox(4);
    for (const unsigned seed : {0u, 1u, 2u})
    {
        SCOPED_TRACE(seed);
        const BuiltMesh built(shape, seed);
        EXPECT_EQ(CountWrongAnswers(shape, built.FlatTreeAnswers()), 0);
        EXPECT_EQ(CountWrongAnswers(shape, built.PointInMeshAnswers()), 0);
    }
}

TEST(TMeshBoxTreeTest, RaysThroughEdgesAndCornersOfTheCube)
{
    // The faces x = 0 and x = 1 of the unit cube are split along the diagonal from (., 1, 0)
    // to (., 0, 1); a box holds [min, max) on every axis.
    const BuiltMesh cube(UnitCube());
    const struct
    {
        TPoint3D p;
        bool inside;
        const char* why;
    } cases[] = {
        {{0.5, 0.25, 0.75}, true, "ray through the diagonal of the face x = 1"},
        {{-1, 0.25, 0.75}, false, "ray through the diagonals of both faces"},
        {{-1, 0.5, 0.5}, false, "ray through the face centres on the diagonals"},
        {{0.5, 0, 0.5}, true, "on the face y = 0, ray along it"},
        {{-1, 0, 0.5}, false, "ray along the face y = 0"},
        {{-1, 0, 0}, false, "ray along the edge y = z = 0, through two corners"},
        {{0.5, 0, 0}, true, "on the edge y = z = 0, ray along it"},
        {{0.5, 1, 0}, false, "on the edge y = 1, z = 0"},
        {{0.5, 0, 1}, false, "on the edge y = 0, z = 1"},
        {{0, 0, 0}, true, "on the lowest corner"},
        {{1, 0, 0}, false, "on a corner at x = 1"},
        {{0, 1, 0}, false, "on the corner where a diagonal starts"},
        {{0, 0.5, 0.5}, true, "on the face x = 0, on its diagonal"},
        {{1, 0.5, 0.5}, false, "on the face x = 1, on its diagonal"},
        {{2, 0.25, 0.75}, false, "beyond the cube in x"},
        {{0.5, 0.5, 0.5}, true, "the centre"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(cube.flat->Contains(c.p), c.inside);
        EXPECT_EQ(cube.flat->Contains(c.p, true), !c.inside);
        EXPECT_EQ(cube.Inside(c.p), c.inside);
    }
}

TEST(TMeshBoxTreeTest, TiltedSphereAgreesWithThePointerTree)
{
    // Points at the corners, on the edges and faces, points whose rays run exactly through a
    // corner, and random points; off the surface the answer is also the distance's.
    const MeshShape shape = TiltedSphere(12);
    const BuiltMesh built(shape, 3);
    std::vector<TPoint3D> points;
    for (const auto& t : shape.triangles)
    {
        const TPoint3D &a = shape.points[t[0]], &b = shape.points[t[1]], &c = shape.points[t[2]];
        for (const TPoint3D& p : {a, (a + b) * 0.5, (a + b + c) * (1.0 / 3)})
            points.push_back(p);
        for (const double dx : {-3.0, -1.0, -0.25, 0.125})
            points.push_back({a.x + dx, a.y, a.z});
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coordinate(-1.1, 1.1);
    for (int i = 0; i < 2000; ++i)
        points.push_back({coordinate(rng), coordinate(rng), coordinate(rng)});

    int inside = 0, decidedByDistance = 0;
    for (const TPoint3D& p : points)
    {
        SCOPED_TRACE(Text(p));
        const bool flat = built.flat->Contains(p);
        ASSERT_EQ(flat, built.Inside(p));
        ASSERT_EQ(built.flat->Contains(p, true), !flat);
        inside += flat;
        // The facets lie within 1 - cos(pi / 13) < 0.03 of the unit sphere.
        const double r = std::sqrt(DotProduct(p, p));
        if (std::fabs(r - 1) > 0.05)
        {
            ++decidedByDistance;
            EXPECT_EQ(flat, r < 1);
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(decidedByDistance, 1000);
}

TEST(TMeshBoxTreeTest, BoxesRoundedToFloatsLoseNoTriangle)
{
    // Bounds that floats cannot hold, some just above or below a float: a box rounded to the
    // nearest float would miss the faces at its bounds.
    const double f = static_cast<double>(0.1f);
    const struct
    {
        double lo, hi;
    } boxes[] = {{0.1, 0.3},       {-0.3, -0.1},           {f, f + 0x1p-40},
                 {f - 0x1p-40, f}, {1e8 + 0.1, 1e8 + 0.3}, {-1e-9, 1e-9}};
    for (const auto& b : boxes)
    {
        SCOPED_TRACE("box from " + std::to_string(b.lo) + " to " + std::to_string(b.hi));
        MeshShape shape;
        shape.BoxSurface({b.lo, b.lo, b.lo}, {b.hi, b.hi, b.hi}, false);
        shape.solids = {{{b.lo, b.lo, b.lo}, {b.hi, b.hi, b.hi}}};
        shape.step = (b.hi - b.lo) / 4;
        const BuiltMesh built(shape);
        EXPECT_EQ(CountWrongAnswers(shape, built.FlatTreeAnswers()), 0);
    }
}

TEST(TMeshBoxTreeTest, TheTreeKeepsItsCornersWhenTheMeshGoes)
{
    const MeshShape shape = LShape();
    auto built = std::make_unique<BuiltMesh>(shape);
    const std::unique_ptr<TMeshBoxTree> tree = std::move(built->flat);
    built.reset();
    EXPECT_EQ(tree->GetTriangleCount(), static_cast<int>(shape.triangles.size()));
    EXPECT_EQ(tree->GetBounds(), TBox3D({0, 0, 0}, {2, 2, 1}));
    EXPECT_EQ(CountWrongAnswers(shape, [&](const TPoint3D& p, bool invert)
                                { return tree->Contains(p, invert); }),
              0);
}

TEST(TMeshBoxTreeTest, NoFacesOrOnlyFacesThatCrossNothingContainNothing)
{
    TTriMesh empty;
    const TMeshBoxTree none(empty);
    EXPECT_EQ(none.GetTriangleCount(), 0);
    EXPECT_EQ(none.GetNodeCount(), 0);
    EXPECT_TRUE(none.GetBounds().IsEmpty());
    EXPECT_FALSE(none.Contains({0, 0, 0}));
    EXPECT_TRUE(none.Contains({0, 0, 0}, true));

    // A face with a repeated corner, one whose corner went, and one with a corner at no
    // number: none of them is crossed, and none comes into the tree.
    TTriMesh set;
    auto* a = new TMeshVertex(0, 0, 0);
    auto* b = new TMeshVertex(1, 0, 0);
    auto* c = new TMeshVertex(0, 1, 1);
    auto* lost = new TMeshVertex(1, 1, 0);
    auto* nan = new TMeshVertex(std::numeric_limits<double>::quiet_NaN(), 0.5, 0.5);
    TMeshEdge* ab = new TMeshEdge(a, b);
    set.AddFace(new TMeshFace(ab, new TMeshEdge(b, a), new TMeshEdge(a, b)));
    set.AddFace(new TMeshFace(new TMeshEdge(a, lost), new TMeshEdge(lost, c), new TMeshEdge(c, a)));
    set.AddFace(new TMeshFace(new TMeshEdge(a, b), new TMeshEdge(b, nan), new TMeshEdge(nan, a)));
    delete lost;
    const TMeshBoxTree tree(set);
    EXPECT_EQ(tree.GetTriangleCount(), 0);
    for (const TPoint3D& p : {TPoint3D{-1, 0.25, 0.25}, TPoint3D{0.5, 0.5, 0.5}})
    {
        EXPECT_FALSE(tree.Contains(p));
        const TMeshVertex v(p);
        for (const TMeshFace* face : set.GetFaces())
        {
            const TMeshVertex far(p.x + 10, p.y, p.z);
            EXPECT_FALSE(face->IsCrossedBy(&v, &far));
        }
    }
}

TEST(TMeshBoxTreeTest, TreesOfOneToAFewFacesCountEveryCrossing)
{
    // Open surfaces of 1 to 9 parallel triangles at x = 0, 1, ...: a ray from before all of
    // them crosses each one, so the answer flips with every face; the root is a leaf up to
    // kLeafSize faces.
    for (int count = 1; count <= 9; ++count)
    {
        SCOPED_TRACE(std::to_string(count) + " faces");
        MeshShape shape;
        for (int i = 0; i < count; ++i)
            shape.Triangle({double(i), 0, 0}, {double(i), 2, 0}, {double(i), 0, 2});
        const BuiltMesh built(shape);
        EXPECT_EQ(built.flat->GetTriangleCount(), count);
        for (int i = 0; i <= count; ++i)
        {
            for (const TPoint3D& p : {TPoint3D{i - 0.5, 0.5, 0.5}, TPoint3D{i - 0.5, 1.5, 1.5},
                                      TPoint3D{i - 1.0, 0.5, 0.5}, TPoint3D{i - 1.0, 1, 1}})
            {
                SCOPED_TRACE(Text(p));
                EXPECT_EQ(built.flat->Contains(p), built.Inside(p));
            }
            // Inside the triangles' shadow, count - i faces lie ahead.
            EXPECT_EQ(built.flat->Contains({i - 0.5, 0.5, 0.5}), (count - i) % 2 == 1);
        }
    }
}

TEST(TMeshBoxTreeTest, AFaceAtNoNumberChangesNoAnswer)
{
    // A stray triangle beyond the cube with one coordinate that is no number, across the rays
    // of the cube's points: both trees give the cube's answers, as if it were not there.
    MeshShape shape = UnitCube();
    BuiltMesh built(shape);
    auto* a = new TMeshVertex(3, 0.1, 0.9);
    auto* b = new TMeshVertex(3, 0.9, 0.9);
    auto* c = new TMeshVertex(std::numeric_limits<double>::quiet_NaN(), 0.5, 0.1);
    built.mesh.AddFace(
        new TMeshFace(new TMeshEdge(a, b), new TMeshEdge(b, c), new TMeshEdge(c, a)));
    built.tree = built.mesh.BuildBoxTree();
    built.flat = std::make_unique<TMeshBoxTree>(built.mesh);
    EXPECT_EQ(built.flat->GetTriangleCount(), 12);
    EXPECT_EQ(CountWrongAnswers(shape, built.FlatTreeAnswers()), 0);
    EXPECT_EQ(CountWrongAnswers(shape, built.PointInMeshAnswers()), 0);
}

TEST(TMeshBoxTreeTest, PointsThatAreNoNumbersAreOutside)
{
    const BuiltMesh cube(UnitCube());
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const TPoint3D& p :
         {TPoint3D{nan, 0.5, 0.5}, TPoint3D{0.5, nan, 0.5}, TPoint3D{0.5, 0.5, nan},
          TPoint3D{-inf, 0.5, 0.5}, TPoint3D{0.5, inf, 0.5}})
    {
        SCOPED_TRACE(Text(p));
        EXPECT_FALSE(cube.flat->Contains(p));
        EXPECT_TRUE(cube.flat->Contains(p, true));
    }
}

TEST(TMeshBoxTreeTest, FacesThatDefeatTheMidpointSplitKeepTheTreeShallow)
{
    // Faces whose centres double from one to the next: each midpoint split takes off only the
    // last face, which would make the tree as deep as there are faces.
    MeshShape shape;
    for (int i = 0; i < 200; ++i)
    {
        const double x = std::ldexp(1.0, i);
        shape.Triangle({x, 0, 0}, {x, 1, 0}, {x, 0, 1});
    }
    const BuiltMesh built(shape);
    EXPECT_EQ(built.flat->GetTriangleCount(), 200);
    EXPECT_LE(built.flat->GetDepth(), TMeshBoxTree::kMaxDepth);
    EXPECT_GT(built.flat->GetDepth(), TMeshBoxTree::kMedianDepth);
    // The ray from before all faces crosses 200 of them, from between the faces at 2^100 and
    // 2^101 99 of them, from beyond them none.
    for (const TPoint3D& p : {TPoint3D{0, 0.25, 0.25}, TPoint3D{0x1p250, 0.25, 0.25},
                              TPoint3D{0x1p100 * 1.5, 0.25, 0.25}})
    {
        SCOPED_TRACE(Text(p));
        EXPECT_EQ(built.flat->Contains(p), built.Inside(p));
    }
    EXPECT_FALSE(built.flat->Contains({0, 0.25, 0.25}));
    EXPECT_TRUE(built.flat->Contains({0x1p100 * 1.5, 0.25, 0.25}));
}
