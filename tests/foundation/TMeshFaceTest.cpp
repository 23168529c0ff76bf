// TMeshFace: corners taken from the edges, the teardown cascade towards edges and vertices
// (and what the neighbours see of it), and the crossing test, which must count a segment
// through a shared edge or corner of coplanar triangles exactly once.
#include "foundation/TMeshFace.h"

#include "foundation/TMeshEdge.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include "MeshTestShapes.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

TEST(TMeshFaceTest, CornersComeFromTheFirstEdgeAndTheFirstOtherEnd)
{
    TTriMesh owner; // frees the faces and with them edges and vertices
    TMeshVertex* a = new TMeshVertex(0, 0, 0);
    TMeshVertex* b = new TMeshVertex(1, 0, 0);
    TMeshVertex* c = new TMeshVertex(0, 1, 0);
    TMeshEdge* ab = new TMeshEdge(a, b);
    TMeshEdge* ba = new TMeshEdge(b, a);
    TMeshEdge* bc = new TMeshEdge(b, c);
    TMeshEdge* ca = new TMeshEdge(c, a);
    TMeshEdge* ac = new TMeshEdge(a, c);
    const struct
    {
        TMeshEdge* e0;
        TMeshEdge* e1;
        TMeshEdge* e2;
        TMeshVertex* corners[3];
    } cases[] = {
        {ab, bc, ca, {a, b, c}}, // e1.end1
        {ba, ac, bc, {b, a, c}}, // e1.end0 is a corner, e1.end1 is not
        {ab, ba, ac, {a, b, c}}, // e1 has both corners, e2.end0 too: e2.end1
        {ab, ba, ba, {a, b, a}}, // nothing else: e2.end1 even though it repeats a corner
        {ca, ab, bc, {c, a, b}}, // e1.end1
    };
    for (const auto& k : cases)
    {
        auto* face = new TMeshFace(k.e0, k.e1, k.e2);
        owner.AddFace(face);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(face->GetCorner(i), k.corners[i]) << "corner " << i;
        EXPECT_EQ(face->GetEdge(0), k.e0);
    }
    EXPECT_EQ(ab->GetFaces().size(), 4u);
}

TEST(TMeshFaceTest, AFaceThatGoesTakesItsEdgesAndVerticesAndTheNeighboursLetGo)
{
    // Two triangles sharing the edge bc.
    TTriMesh set;
    TMeshVertex* a = new TMeshVertex(0, 0, 0);
    TMeshVertex* b = new TMeshVertex(1, 0, 0);
    TMeshVertex* c = new TMeshVertex(0, 1, 0);
    TMeshVertex* d = new TMeshVertex(1, 1, 0);
    TMeshEdge* ab = new TMeshEdge(a, b);
    TMeshEdge* bc = new TMeshEdge(b, c);
    TMeshEdge* ca = new TMeshEdge(c, a);
    TMeshEdge* bd = new TMeshEdge(b, d);
    TMeshEdge* dc = new TMeshEdge(d, c);
    TMeshFace* first = new TMeshFace(ab, bc, ca);
    TMeshFace* second = new TMeshFace(bc, bd, dc);
    set.AddFace(first);
    set.AddFace(second);

    delete first;
    EXPECT_EQ(set.GetFaceCount(), 1);
    EXPECT_EQ(set.GetFaces(), (std::vector<TMeshFace*>{second}));
    // The shared edge and the shared corners b and c are gone; d and its edges are not.
    EXPECT_EQ(second->GetEdge(0), nullptr);
    EXPECT_EQ(second->GetEdge(1), bd);
    EXPECT_EQ(second->GetCorner(0), nullptr);
    EXPECT_EQ(second->GetCorner(1), nullptr);
    EXPECT_EQ(second->GetCorner(2), d);
    EXPECT_EQ(bd->GetEnd0(), nullptr);
    EXPECT_EQ(bd->GetEnd1(), d);
    EXPECT_EQ(dc->GetEnd1(), nullptr);
    // With corners missing it crosses nothing.
    const TMeshVertex p(0.9, 0.9, -1), q(0.9, 0.9, 1);
    EXPECT_FALSE(second->IsCrossedBy(&p, &q));
}

TEST(TMeshFaceTest, SegmentsThroughTheTriangleAndPastIt)
{
    const TMeshVertex below(0.25, 0.25, -1), above(0.25, 0.25, 1), aside(0.25, 0.75, 1);
    const TMeshVertex beside(3, 3, -1), near(0.25, 0.25, 0.5);
    TTriMesh set;
    auto* a = new TMeshVertex(0, 0, 0);
    auto* b = new TMeshVertex(1, 0, 0);
    auto* c = new TMeshVertex(0, 1, 0);
    auto* face = new TMeshFace(new TMeshEdge(a, b), new TMeshEdge(b, c), new TMeshEdge(c, a));
    set.AddFace(face);
    const struct
    {
        const TMeshVertex* p;
        const TMeshVertex* q;
        bool crosses;
    } cases[] = {
        {&below, &above, true},   {&above, &below, true},   {&below, &aside, true},
        {&beside, &aside, false}, {&near, &above, false},   {&below, &near, true},
        {&below, nullptr, false}, {nullptr, &above, false}, {&below, &below, false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(face->IsCrossedBy(k.p, k.q), k.crosses);

    // A triangle with a repeated corner has no area.
    TMeshEdge* loopEdge = new TMeshEdge(a, a);
    auto* repeated = new TMeshFace(face->GetEdge(0), loopEdge, loopEdge);
    set.AddFace(repeated);
    ASSERT_EQ(repeated->GetCorner(2), a);
    EXPECT_FALSE(repeated->IsCrossedBy(&below, &above));
}

TEST(TMeshFaceTest, NoNumberAndASegmentFromACornerCrossNothing)
{
    // Where a coordinate is no number the orientation tests give 0; the segment along x
    // passes the edge ab on its inner side, which alone used to make it a crossing.
    TTriMesh set;
    auto* a = new TMeshVertex(3, 0.1, 0.9);
    auto* b = new TMeshVertex(3, 0.9, 0.9);
    auto* c = new TMeshVertex(std::numeric_limits<double>::quiet_NaN(), 0.5, 0.1);
    auto* face = new TMeshFace(new TMeshEdge(a, b), new TMeshEdge(b, c), new TMeshEdge(c, a));
    set.AddFace(face);
    const TMeshVertex p(0, 0.5, 0.5), q(4, 0.5, 0.5);
    EXPECT_FALSE(face->IsCrossedBy(&p, &q));
    EXPECT_FALSE(face->IsCrossedBy(&q, &p));

    // A segment that starts at a corner of the triangle: no perturbation parts the two.
    auto* d = new TMeshVertex(0, 0, 0);
    auto* e = new TMeshVertex(1, 0, 0);
    auto* f = new TMeshVertex(0, 1, 0);
    auto* flat = new TMeshFace(new TMeshEdge(d, e), new TMeshEdge(e, f), new TMeshEdge(f, d));
    set.AddFace(flat);
    const TMeshVertex above(0, 0, 1), below(0.25, 0.25, -1);
    EXPECT_FALSE(flat->IsCrossedBy(d, &above));
    EXPECT_FALSE(flat->IsCrossedBy(&below, d));
    EXPECT_TRUE(flat->IsCrossedBy(&below, &above));
}

TEST(TMeshFaceTest, ASegmentThroughSharedEdgesAndCornersOfCoplanarTrianglesCrossesOne)
{
    // The square [0, 2]^2 at z = 1 as a fan of four triangles around its centre, with the
    // triangle edges meeting there; segments along z through the centre, through points of
    // the inner edges and through inner points. The segment ends are made before or after
    // the mesh, so that they rank first or last in the perturbation.
    for (const bool endsFirst : {true, false})
    {
        SCOPED_TRACE(endsFirst ? "ends made first" : "ends made last");
        const TPoint3D spots[] = {{1, 1, 0},     {0.5, 0.5, 0}, {1.5, 0.5, 0},
                                  {0.5, 1.5, 0}, {1, 0.25, 0},  {1.75, 1, 0}};
        std::vector<std::unique_ptr<TMeshVertex>> ends;
        const auto makeEnds = [&]
        {
            for (const TPoint3D& s : spots)
            {
                ends.push_back(std::make_unique<TMeshVertex>(s.x, s.y, 0));
                ends.push_back(std::make_unique<TMeshVertex>(s.x, s.y, 2));
            }
        };
        if (endsFirst)
            makeEnds();
        MeshShape fan;
        const TPoint3D centre{1, 1, 1};
        const TPoint3D corners[4] = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
        for (int i = 0; i < 4; ++i)
            fan.Triangle(corners[i], corners[(i + 1) % 4], centre);
        BuiltMesh built(fan, endsFirst ? 0 : 5);
        if (!endsFirst)
            makeEnds();

        for (std::size_t i = 0; i < ends.size(); i += 2)
        {
            SCOPED_TRACE("segment " + std::to_string(i / 2));
            int crossings = 0;
            for (const TMeshFace* face : built.mesh.GetFaces())
                crossings += face->IsCrossedBy(ends[i].get(), ends[i + 1].get());
            EXPECT_EQ(crossings, 1);
        }
    }
}
