// The operations of the block approximation on an imported body: the welded closed mesh, the
// cell test with its grid refinement, the fill estimate of a block of cells, the triangle area
// with a moved corner and the sort comparators.
#include "exchange/model/CStlImportData.h"
#include "exchange/model/StlApproximation.h"

#include "tests/exchange/model/StlTestBodies.h"

#include "foundation/TMeshEdge.h"
#include "foundation/TMeshFace.h"
#include "foundation/TMeshVertex.h"
#include "foundation/TTriMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace
{
using namespace stltest;

void FillBox(CStlImportData& data, const Corner& lo, const Corner& hi)
{
    FillData(data, BoxTriangles(lo, hi));
}
} // namespace

TEST(StlApproximationTest, MeshOfABodyIsWeldedAndClosed)
{
    CStlImportData data;
    FillBox(data, {0, 0, 0}, {2, 1, 1});
    data.BuildMesh();
    ASSERT_TRUE(data.m_mesh);
    EXPECT_EQ(data.m_mesh->GetFaceCount(), 12);
    // Welded: 8 corners and 18 edges, each edge shared by two faces.
    std::set<const TMeshVertex*> vertices;
    std::set<const TMeshEdge*> edges;
    for (const TMeshFace* face : data.m_mesh->GetFaces())
        for (int k = 0; k < 3; ++k)
        {
            vertices.insert(face->GetCorner(k));
            edges.insert(face->GetEdge(k));
        }
    EXPECT_EQ(vertices.size(), 8u);
    EXPECT_EQ(edges.size(), 18u);
    for (const TMeshEdge* edge : edges)
        EXPECT_EQ(edge->GetFaces().size(), 2u);
    data.FreeMesh();
    EXPECT_FALSE(data.m_mesh);
}

TEST(StlApproximationTest, TrianglesWithARepeatedCornerAddNoFace)
{
    auto* a = new TMeshVertex(0, 0, 0);
    auto* b = new TMeshVertex(1, 0, 0);
    auto* c = new TMeshVertex(0, 1, 0);
    auto* lone = new TMeshVertex(5, 5, 5);
    std::vector<TMeshVertex*> corners = {a, b, c, a, lone, lone, c, b};
    TTriMesh mesh;
    mesh.AddTriangles(corners);
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(mesh.GetFaceCount(), 1);
    // The lone vertex and the incomplete triple are freed or kept without a leak (the
    // sanitizer build checks that).
}

TEST(StlApproximationTest, WeldingSharesTheFirstOfEqualCorners)
{
    std::vector<TMeshVertex*> list = {new TMeshVertex(1, 2, 3), new TMeshVertex(0, 0, 0),
                                      new TMeshVertex(1, 2, 3), new TMeshVertex(1, 2, 3.0000001),
                                      new TMeshVertex(0, 0, 0)};
    TMeshVertex* first = list[0];
    TMeshVertex* origin = list[1];
    WeldVertexList(list);
    EXPECT_EQ(list[2], first);
    EXPECT_EQ(list[4], origin);
    EXPECT_NE(list[3], first);
    for (TMeshVertex* v : std::set<TMeshVertex*>(list.begin(), list.end()))
        delete v;
}

TEST(StlApproximationTest, CellsAreSampledAndRefinedWhereTheSurfacePasses)
{
    CStlImportData data;
    FillBox(data, {0, 0, 0}, {2, 2, 2});
    data.BuildMesh();
    data.SetAxisLines({-1, 1, 3}, {-1, 1, 3}, {-1, 1, 3});
    data.m_steps[0] = data.m_steps[1] = data.m_steps[2] = 0.1;

    struct Case
    {
        const char* name;
        double lo[3], hi[3];
        double volume;
        int newLines[3];
    };
    const Case cases[] = {
        {"inside", {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, 1.0, {0, 0, 0}},
        {"outside", {3, 3, 3}, {4, 4, 4}, 0.0, {0, 0, 0}},
        // The face at x = 2 splits the samples along x only.
        {"across x", {1.5, 0.5, 0.5}, {2.5, 1.5, 1.5}, 0.5, {1, 0, 0}},
        // Across the corner: one sample of eight inside, lines on every axis.
        {"across the corner", {1.5, 1.5, 1.5}, {2.5, 2.5, 2.5}, 0.125, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlImportData d;
        FillBox(d, {0, 0, 0}, {2, 2, 2});
        d.BuildMesh();
        d.SetAxisLines({-1, 3}, {-1, 3}, {-1, 3});
        d.m_steps[0] = d.m_steps[1] = d.m_steps[2] = 0.1;
        int refined = 0;
        EXPECT_DOUBLE_EQ(TestApproxCell(d, c.lo[0], c.hi[0], c.lo[1], c.hi[1], c.lo[2], c.hi[2], refined),
                         c.volume);
        const bool any = c.newLines[0] || c.newLines[1] || c.newLines[2];
        EXPECT_EQ(refined, any ? 1 : 0);
        for (int k = 0; k < 3; ++k)
        {
            ASSERT_EQ(d.GetLines(k).GetCount(), 2 + c.newLines[k]) << "axis " << k;
            if (c.newLines[k])
            {
                EXPECT_EQ(d.GetLines(k)[1].position, 0.5 * (c.lo[k] + c.hi[k]));
                EXPECT_EQ(d.GetLines(k)[1].fixed, 0);
            }
        }
    }

    // A line within the step of the middle is kept and loses its fixed flag.
    CStlImportData d;
    FillBox(d, {0, 0, 0}, {2, 2, 2});
    d.BuildMesh();
    d.SetAxisLines({-1, 2.05, 3}, {-1, 3}, {-1, 3});
    d.GetLines(0)[1].fixed = 1;
    d.m_steps[0] = d.m_steps[1] = d.m_steps[2] = 0.1;
    int refined = 0;
    TestApproxCell(d, 1.5, 2.5, 0.5, 1.5, 0.5, 1.5, refined);
    EXPECT_EQ(refined, 0);
    ASSERT_EQ(d.GetLines(0).GetCount(), 3);
    EXPECT_EQ(d.GetLines(0)[1].fixed, 0);
}

TEST(StlApproximationTest, RangeFillTestsTheEndSlabsAndCountsTheMiddle)
{
    // Cells along x of 1 each from -0.5; one cell of 0.5 x 0.5 on y and z, inside the body.
    // The cell tests insert lines, so each case starts afresh.
    auto make = [](CStlImportData& data) {
        FillBox(data, {0, 0, 0}, {4, 1, 1});
        data.BuildMesh();
        data.SetAxisLines({-0.5, 0.5, 1.5, 2.5, 3.5, 4.5}, {0.25, 0.75}, {0.25, 0.75});
        data.m_steps[0] = data.m_steps[1] = data.m_steps[2] = 0.01;
    };
    struct Case
    {
        int axis, i0, i1;
        double volume;
    };
    // The end cells of x are half inside: their samples at 0.25 and 0.75 see one half.
    const Case cases[] = {{0, 1, 3, 0.75},         {0, 0, 0, 0.125}, {0, 0, 4, 1.0},
                          {0, 1, 1, 0.25},         {0, 0, 5, 0.0},   {3, 0, 1, 0.0},
                          {0, 2, 1, 0.0}};
    for (const Case& c : cases)
    {
        CStlImportData data;
        make(data);
        int refined = 0;
        EXPECT_DOUBLE_EQ(EstimateRangeFill(data, c.axis, c.i0, c.i1, 0, 0, 0, 0, refined), c.volume)
            << c.i0 << ".." << c.i1;
    }
    // Along y the single slab is the whole block.
    CStlImportData data;
    make(data);
    int refined = 0;
    EXPECT_DOUBLE_EQ(EstimateRangeFill(data, 1, 1, 3, 0, 0, 0, 0, refined), 0.75);
}

TEST(StlApproximationTest, AreaAndComparators)
{
    StlTriangle t;
    t.p2[0] = 2.0;
    t.p3[1] = 3.0;
    EXPECT_DOUBLE_EQ(TriangleAreaWithVertex(t, 0, {9, 9, 9}), 3.0);
    EXPECT_DOUBLE_EQ(TriangleAreaWithVertex(t, 2, {4, 0, 0}), 6.0);
    EXPECT_DOUBLE_EQ(TriangleAreaWithVertex(t, 3, {0, 0, 1}), 1.0);
    EXPECT_DOUBLE_EQ(TriangleAreaWithVertex(t, 1, {2, 0, 0}), 0.0);

    double values[] = {1.5, -2, 7, 1.5, 0};
    std::qsort(values, 5, sizeof(double), CompareDoublesDescending);
    EXPECT_EQ(std::vector<double>(values, values + 5), (std::vector<double>{7, 1.5, 1.5, 0, -2}));
    int ints[] = {3, -1, 2, 3};
    std::qsort(ints, 4, sizeof(int), CompareIntsAscending);
    EXPECT_EQ(std::vector<int>(ints, ints + 4), (std::vector<int>{-1, 2, 3, 3}));
}
