// Tests of a component part's surface values: the node of each value of a box and of the
// special solids in every orientation against the file's counts, the extremes and statistics
// over the surface and the interior, and the derived surface temperatures.
#include "viewer/fields/CPlotComponent.h"

#include "tests/viewer/fields/GridTestSupport.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CSurfaceCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace
{

using TNode = std::array<int, 3>;

class CPlotComponentSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override { grid = MakeGrid({0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}); }

    /// The surface nodes of a part; fails the test when the part is refused or its node count
    /// differs from the file's value count.
    std::vector<TNode> Nodes(int type, int code, const std::array<int, 6>& box)
    {
        CPlotComponent part;
        EXPECT_TRUE(part.Initialise(&context, type, code, "part", box.data(), *grid));
        const std::vector<TNode> nodes = part.GetSurfaceNodes();
        EXPECT_EQ(static_cast<std::int64_t>(nodes.size()), part.GetSurfaceValueCount());
        return nodes;
    }
    /// The node of corner `code` (bit 0 upper X, 1 upper Y, 2 upper Z) of a box.
    static TNode Corner(const std::array<int, 6>& box, int code)
    {
        return {box[(code & 1) ? 1 : 0], box[(code & 2) ? 3 : 2], box[(code & 4) ? 5 : 4]};
    }

    std::unique_ptr<CGrid> grid;
    CPlotDocContext context;
};

} // namespace

TEST_F(CPlotComponentSurfaceTest, BoxFaceByFace)
{
    // 2 x 3 x 4 nodes: 2 x (6 + 12 + 8) values.
    const std::array<int, 6> box = {1, 2, 0, 2, 1, 4};
    const std::vector<TNode> nodes = Nodes(6, 0, box);
    ASSERT_EQ(nodes.size(), 52u);
    EXPECT_EQ(nodes[0], (TNode{1, 0, 1}));
    EXPECT_EQ(nodes[1], (TNode{1, 1, 1}));  // X group: columns along Y
    EXPECT_EQ(nodes[3], (TNode{1, 0, 2}));  // then the next row, along Z
    EXPECT_EQ(nodes[12], (TNode{2, 0, 1})); // its upper layer
    EXPECT_EQ(nodes[24], (TNode{1, 0, 1})); // Y group: columns along Z, rows along X
    EXPECT_EQ(nodes[25], (TNode{1, 0, 2}));
    EXPECT_EQ(nodes[28], (TNode{2, 0, 1}));
    EXPECT_EQ(nodes[32], (TNode{1, 2, 1}));
    EXPECT_EQ(nodes[40], (TNode{1, 0, 1})); // Z group: columns along X, rows along Y
    EXPECT_EQ(nodes[41], (TNode{2, 0, 1}));
    EXPECT_EQ(nodes[42], (TNode{1, 1, 1}));
    EXPECT_EQ(nodes[51], (TNode{2, 2, 4}));
    // A flat plate gives its face twice, and fans, cylinders and unknown parts as boxes.
    EXPECT_EQ(Nodes(8, 0, {0, 3, 2, 2, 1, 2}).size(), 2u * (4 + 2 + 8));
    EXPECT_EQ(Nodes(20, 2, {0, 1, 0, 1, 0, 4}).size(), 2u * (4 + 10 + 10));
}

TEST_F(CPlotComponentSurfaceTest, TetrahedronOfOrientationZero)
{
    const std::array<int, 6> box = {2, 3, 1, 2, 0, 1};
    const std::vector<TNode> expected = {
        // X group, lower layer, without (i0, j1, k1)
        {2, 1, 0}, {2, 2, 0}, {2, 1, 1},
        // Y group, lower layer, without (i1, j0, k1)
        {2, 1, 0}, {2, 1, 1}, {3, 1, 0},
        // Z group, lower layer, without (i1, j1, k0)
        {2, 1, 0}, {3, 1, 0}, {2, 2, 0},
        // the triangle through corners 1, 2 and 4
        {3, 1, 0}, {2, 2, 0}, {2, 1, 1}};
    EXPECT_EQ(Nodes(12, 1, box), expected);
}

TEST_F(CPlotComponentSurfaceTest, TetrahedraAndHeptahedraInEveryOrientation)
{
    const std::array<int, 6> box = {1, 2, 3, 4, 0, 1};
    for (int o = 0; o < 8; ++o)
    {
        SCOPED_TRACE(o);
        // A tetrahedron's values all lie on its four corners; the triangle is the neighbours'.
        const std::set<TNode> tetra = {Corner(box, o), Corner(box, o ^ 1), Corner(box, o ^ 2),
                                       Corner(box, o ^ 4)};
        const std::vector<TNode> t = Nodes(12, o + 1, box);
        ASSERT_EQ(t.size(), 12u);
        for (const TNode& n : t)
            EXPECT_TRUE(tetra.count(n));
        std::vector<TNode> neighbours = {Corner(box, o ^ 1), Corner(box, o ^ 2),
                                         Corner(box, o ^ 4)};
        std::vector<int> codes = {o ^ 1, o ^ 2, o ^ 4};
        std::sort(codes.begin(), codes.end());
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(t[9 + static_cast<std::size_t>(v)], Corner(box, codes[v]));
        // A heptahedron: no value at the cut corner, the other seven in each group's layers.
        const std::vector<TNode> h = Nodes(14, o + 1, box);
        ASSERT_EQ(h.size(), 24u);
        EXPECT_EQ(std::count(h.begin(), h.end(), Corner(box, o)), 0);
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(h[21 + static_cast<std::size_t>(v)], Corner(box, codes[v]));
    }
    // Orientation 0: the lower layers skip corner 0, the upper are complete.
    const std::vector<TNode> h = Nodes(14, 1, box);
    EXPECT_EQ(h[0], (TNode{1, 4, 0}));
    EXPECT_EQ(h[3], (TNode{2, 3, 0}));
}

TEST_F(CPlotComponentSurfaceTest, PrismsAndPyramidsInEveryOrientation)
{
    const std::array<int, 6> box = {0, 1, 1, 2, 1, 4};
    for (int axis = 0; axis < 3; ++axis)
        for (int o = 0; o < 8; ++o)
        {
            SCOPED_TRACE(axis * 10 + o);
            const int code = 16 * (axis + 1) + o + 1;
            const int first = (axis + 1) % 3;
            const int second = (axis + 2) % 3;
            const auto corner = [&](int m, int side)
            {
                return Corner(box, ((m & 1) << first) | ((m >> 1 & 1) << second) | (side << axis));
            };
            if (o < 4)
            {
                // No value on the edge opposite the right angle.
                const std::vector<TNode> p = Nodes(11, code, box);
                const TNode far = corner(o ^ 3, 0);
                for (const TNode& n : p)
                {
                    TNode inPlane = n;
                    inPlane[static_cast<std::size_t>(axis)] =
                        far[static_cast<std::size_t>(axis)];
                    EXPECT_NE(inPlane, far);
                }
                // The slanted face ends the list with the far end's corner beside the right
                // angle that lies higher in Z (in Y for a prism along Z).
                const TNode a = corner(o ^ 1, 1), b = corner(o ^ 2, 1);
                const int compare = axis == 2 ? 1 : 2;
                EXPECT_EQ(p.back(), a[compare] > b[compare] ? a : b);
            }
            // A pyramid's values lie on its base corners and its apex.
            const int base = o < 4 ? 0 : 1;
            std::set<TNode> pyramid = {corner(o % 4, 1 - base)};
            for (int m = 0; m < 4; ++m)
                pyramid.insert(corner(m, base));
            const std::vector<TNode> y = Nodes(13, code, box);
            ASSERT_EQ(y.size(), 16u);
            for (const TNode& n : y)
                EXPECT_TRUE(pyramid.count(n));
        }
}

TEST_F(CPlotComponentSurfaceTest, PyramidAlongXOfOrientationZero)
{
    // Base on the lower X face, apex at corner 1 (upper X, lower Y and Z).
    const std::array<int, 6> box = {0, 1, 1, 2, 1, 4};
    const std::vector<TNode> y = Nodes(13, 17, box);
    const std::vector<TNode> expected = {
        // X group: the base layer
        Corner(box, 0), Corner(box, 2), Corner(box, 4), Corner(box, 6),
        // Y group, lower layer, without corner 5
        Corner(box, 0), Corner(box, 4), Corner(box, 1),
        // Z group, lower layer, without corner 3
        Corner(box, 0), Corner(box, 1), Corner(box, 2),
        // the apex with the base edge at upper Z, then with the one at upper Y
        Corner(box, 1), Corner(box, 4), Corner(box, 6), Corner(box, 1), Corner(box, 2),
        Corner(box, 6)};
    EXPECT_EQ(y, expected);
}

TEST_F(CPlotComponentSurfaceTest, SurfacePartsHaveMeshValuesOnly)
{
    CPlotComponent part;
    const int box[6] = {0, 1, 0, 1, 0, 1};
    ASSERT_TRUE(part.Initialise(&context, 21, 0, "s", box, *grid));
    EXPECT_EQ(part.GetSurfaceValueCount(), -1);
    EXPECT_TRUE(part.GetSurfaceNodes().empty());
}

TEST_F(CPlotComponentSurfaceTest, ACursorWalksTheRecordInNodeOrder)
{
    CSVarDescriptor t("T", CVarBase::kDefaultFlags);
    CSVarDescriptor absent("P", CVarBase::kDefaultFlags);
    CPlotComponent part;
    const int box[6] = {1, 2, 0, 2, 1, 4};
    ASSERT_TRUE(part.Initialise(&context, 6, 0, "b", box, *grid));
    CSurfaceValues& record = part.GetOrCreateSurfaceValues(&t);
    ASSERT_EQ(record.GetCount(), 52);
    EXPECT_EQ(&part.GetOrCreateSurfaceValues(&t), &record); // made once
    EXPECT_FALSE(record.HasMeshValues());

    CSurfaceCursor cursor;
    CSurfaceCursor::Begin(part, cursor, &absent);
    EXPECT_TRUE(cursor.IsEnded());
    EXPECT_EQ(cursor.Current(), nullptr);

    const std::vector<TNode> nodes = part.GetSurfaceNodes();
    int visited = 0;
    for (CSurfaceCursor::Begin(part, cursor, &t); !cursor.IsEnded(); cursor.Next(), ++visited)
    {
        *cursor.Current() = visited;
        EXPECT_EQ(part.GetSurfaceNode(cursor), nodes[static_cast<std::size_t>(visited)]);
    }
    EXPECT_EQ(visited, 52);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[51], 51);
    // The 13th value is the upper X layer's first node.
    EXPECT_EQ(nodes[12], (TNode{2, 0, 1}));
}

TEST_F(CPlotComponentSurfaceTest, MeshValuesAndTheirCopies)
{
    CSVarDescriptor t("T", CVarBase::kDefaultFlags);
    CPlotComponent surface;
    const int box[6] = {0, 1, 0, 1, 0, 1};
    ASSERT_TRUE(surface.Initialise(&context, 21, 0, "s", box, *grid));
    const float triangle[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    surface.GetOrCreateMesh().AddTriangle(triangle);
    surface.GetOrCreateMesh().AddTriangle(triangle);
    CSurfaceValues& values = surface.GetOrCreateSurfaceValues(&t);
    ASSERT_TRUE(values.HasMeshValues());
    ASSERT_EQ(values.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        values.GetData()[i] = 10 + i;
    CSurfaceCursor cursor;
    CSurfaceCursor::Begin(surface, cursor, &t);
    ASSERT_TRUE(cursor.IsOnMesh());
    EXPECT_EQ(surface.GetSurfaceNode(cursor), (TNode{0, 0, 0}));

    struct TCase
    {
        int first;
        int count;
        bool copied;
    };
    const TCase cases[] = {{0, 6, true}, {5, 1, true}, {2, 0, true}, {6, 0, false},
                           {0, 7, false}, {-1, 1, false}, {4, 3, false}, {3, -1, false}};
    for (const TCase& c : cases)
    {
        std::vector<double> out(8, -1.0);
        EXPECT_EQ(values.CopyMeshValues(c.first, c.count, out.data()), c.copied)
            << c.first << " " << c.count;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(out[static_cast<std::size_t>(i)],
                      c.copied && i < c.count ? 10 + c.first + i : -1.0);
    }

    // A box's values are no mesh values.
    CPlotComponent part;
    ASSERT_TRUE(part.Initialise(&context, 6, 0, "b", box, *grid));
    double out = 0;
    EXPECT_FALSE(part.GetOrCreateSurfaceValues(&t).CopyMeshValues(0, 1, &out));
}

TEST_F(CPlotComponentSurfaceTest, MagnitudeSurface)
{
    CSVarDescriptor x("VX", CVarBase::kDefaultFlags);
    CSVarDescriptor y("VY", CVarBase::kDefaultFlags);
    CSVarDescriptor z("VZ", CVarBase::kDefaultFlags);
    CSVarDescriptor magnitude("V", CVarBase::kDefaultFlags);
    CVVarDescriptor vector;
    vector.m_components[0] = &x;
    vector.m_components[1] = &y;
    vector.m_components[2] = &z;
    CPlotComponent part;
    const int box[6] = {0, 1, 0, 1, 0, 1};
    ASSERT_TRUE(part.Initialise(&context, 6, 0, "b", box, *grid));

    // Two components only: no magnitude.
    std::fill_n(part.GetOrCreateSurfaceValues(&x).GetData(), 24, 3.0);
    std::fill_n(part.GetOrCreateSurfaceValues(&y).GetData(), 24, 4.0);
    part.ComputeMagnitudeSurface(&vector, &magnitude);
    EXPECT_EQ(part.FindSurfaceValues(&magnitude), nullptr);

    std::fill_n(part.GetOrCreateSurfaceValues(&z).GetData(), 24, 12.0);
    part.GetOrCreateSurfaceValues(&y).GetData()[5] = std::nan("");
    part.ComputeMagnitudeSurface(&vector, &magnitude);
    const CSurfaceValues* result = part.FindSurfaceValues(&magnitude);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetCount(), 24);
    EXPECT_EQ((*result)[0], 13.0);
    EXPECT_EQ((*result)[23], 13.0);
    EXPECT_TRUE(std::isnan((*result)[5]));
}

namespace
{

// A part over the test grid with a context whose catalogue takes device values, and the
// temperature with surface values and values in solids.
class CPlotComponentStatsTest : public CPlotComponentSurfaceTest
{
protected:
    void SetUp() override
    {
        CPlotComponentSurfaceTest::SetUp();
        catalogue.Build();
        context.m_catalogue = &catalogue;
        context.m_currentStep = 0;
    }
    /// A part of `type` over `box`, one step, with T's surface values all `value`.
    std::unique_ptr<CPlotComponent> Part(int type, const std::array<int, 6>& box, double value)
    {
        auto part = std::make_unique<CPlotComponent>();
        EXPECT_TRUE(part->Initialise(&context, type, 0, "part", box.data(), *grid));
        part->SetTimeStepCount(1);
        part->PrepareStep(0, 1, 4);
        CSurfaceValues& values = part->GetOrCreateSurfaceValues(&t);
        std::fill_n(values.GetData(), values.GetCount(), value);
        return part;
    }
    static double* Values(CPlotComponent& part, const CSVarDescriptor* variable)
    {
        return const_cast<CSurfaceValues*>(part.FindSurfaceValues(variable))->GetData();
    }

    CDeviceParamTable catalogue;
    CSVarDescriptor t{"T", 7, 19};
};

} // namespace

TEST_F(CPlotComponentStatsTest, SurfaceAndInteriorExtremes)
{
    const std::array<int, 6> box = {0, 3, 0, 3, 1, 4};
    std::unique_ptr<CPlotComponent> part = Part(6, box, 300);
    const std::vector<TNode> nodes = part->GetSurfaceNodes();
    double* values = Values(*part, &t);
    values[7] = 280;  // the surface minimum
    values[20] = 350; // the surface maximum, also reached inside
    CScalarFieldContainer fields(*grid);
    CScalarField* field = fields.GetOrCreateField(&t);
    ASSERT_TRUE(field);
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                field->GetRootBlock().At(i, j, k) = 300;
    field->GetRootBlock().At(1, 2, 2) = 250; // inside: below the surface minimum
    field->GetRootBlock().At(2, 2, 3) = 350; // inside: equal to the surface maximum
    const CVariableStats& stats = part->ComputeVariableStats(&t, &fields);
    EXPECT_EQ(stats.minimum, 250);
    EXPECT_EQ(stats.minPoint, (TPoint3D{1, 2, 2}));
    EXPECT_EQ(stats.maximum, 350);
    const TNode& top = nodes[20];
    EXPECT_EQ(stats.maxPoint, (TPoint3D{double(top[0]), double(top[1]), double(top[2])}));
    EXPECT_EQ(part->FindVariableStats(&t), &stats);

    // A variable without values inside solids, or no field: the surface alone.
    CSVarDescriptor fluid("F", 5);
    CSurfaceValues& own = part->GetOrCreateSurfaceValues(&fluid);
    ASSERT_EQ(own.GetCount(), 96);
    std::fill_n(own.GetData(), 96, 1.0);
    const CVariableStats& surface = part->ComputeVariableStats(&fluid, &fields);
    EXPECT_EQ(surface.minimum, 1);
    EXPECT_EQ(surface.maximum, 1);
    EXPECT_EQ(surface.minPoint, (TPoint3D{0, 0, 1}));
    // One cell across: no interior.
    std::unique_ptr<CPlotComponent> thin = Part(6, {0, 3, 0, 1, 1, 4}, 300);
    EXPECT_EQ(thin->ComputeVariableStats(&t, &fields).minimum, 300);
}

TEST_F(CPlotComponentStatsTest, ValuesThatAreNotNumbersBecomeZeroAndCountForNothing)
{
    std::unique_ptr<CPlotComponent> part = Part(6, {0, 1, 0, 1, 0, 1}, NAN);
    const CVariableStats& stats = part->ComputeVariableStats(&t, nullptr);
    EXPECT_EQ(stats.minimum, DBL_MAX);
    EXPECT_EQ(stats.maximum, -DBL_MAX);
    EXPECT_EQ(Values(*part, &t)[0], 0.0);
    CSVarDescriptor none("none", 7);
    EXPECT_EQ(part->ComputeVariableStats(&none, nullptr).minimum, DBL_MAX);
    EXPECT_EQ(part->FindVariableStats(&none)->maximum, -DBL_MAX);
}

TEST_F(CPlotComponentStatsTest, SurfaceTemperatureParameters)
{
    // A uniform box: all three at its temperature.
    std::unique_ptr<CPlotComponent> box = Part(6, {0, 2, 1, 2, 0, 3}, 310);
    Values(*box, &t)[0] = 305;
    box->DeriveSurfaceTemperature(0, &t);
    double v = 0;
    ASSERT_TRUE(box->GetDeviceParams(0)->FindValue(15, v));
    EXPECT_EQ(v, 305);
    ASSERT_TRUE(box->GetDeviceParams(0)->FindValue(16, v));
    EXPECT_EQ(v, 310);
    ASSERT_TRUE(box->GetDeviceParams(0)->FindValue(17, v));
    EXPECT_GT(v, 305);
    EXPECT_LT(v, 310);
    // A plate (one node across Y) at 300 on its face: the mean is 300 over twice its face.
    std::unique_ptr<CPlotComponent> plate = Part(8, {0, 2, 1, 1, 0, 3}, 300);
    plate->DeriveSurfaceTemperature(0, &t);
    ASSERT_TRUE(plate->GetDeviceParams(0)->FindValue(17, v));
    EXPECT_DOUBLE_EQ(v, 300);
    // Values already in the list stay; special solids derive nothing.
    std::unique_ptr<CPlotComponent> kept = Part(6, {0, 1, 0, 1, 0, 1}, 300);
    kept->AddDeviceParam(0, 16, 999, false);
    kept->DeriveSurfaceTemperature(0, &t);
    ASSERT_TRUE(kept->GetDeviceParams(0)->FindValue(16, v));
    EXPECT_EQ(v, 999);
    CPlotComponent tetra;
    const int cell[6] = {0, 1, 0, 1, 0, 1};
    ASSERT_TRUE(tetra.Initialise(&context, 12, 1, "t", cell, *grid));
    tetra.SetTimeStepCount(1);
    tetra.PrepareStep(0, 1, 4);
    std::fill_n(tetra.GetOrCreateSurfaceValues(&t).GetData(), 12, 300.0);
    tetra.DeriveSurfaceTemperature(0, &t);
    EXPECT_EQ(tetra.GetDeviceParams(0)->GetCount(), 0);
}
