// Tests of plot components: type names, special solids, flat parts on the domain boundary,
// measures, corners, meshes, per-step device parameters and the tree images of kinds.
#include "viewer/fields/CPlotComponent.h"

#include "GridTestSupport.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CIconZuvToResource.h"
#include "viewer/fields/CPlotDocContext.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace
{

// Builds components from a type number, an orientation code and a box of line indices on a small
// grid, then checks the geometry they report: axis, corners, area or volume, and whether a flat
// one lies on the domain's edge. The fixture supplies a root grid with two finer children and a
// context holding the parameter catalogue, which the parts receive in Initialise. Parameter lists
// come next, since a part needs its step count and a begun step before values are added. The last
// two tests use no fixture and cover mesh storage and the kind-to-image lookup.
class CPlotComponentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        // X 0 1 2, Y 0 1 2, Z 0 1 2 3; a child over X cells 0 .. 1, another from X line 1.
        root = MakeGrid({0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3});
        atStart = Attach(*root, MakeGrid({0, 0.5, 1}, {0, 2}, {0, 3}));
        inside = Attach(*root, MakeGrid({1, 1.5, 2}, {0, 2}, {0, 3}));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // child pointers unchecked.
        ASSERT_TRUE(atStart && inside);
        catalogue.Build();
        context.m_catalogue = &catalogue;
    }

    std::unique_ptr<CGrid> root;
    CGrid* atStart = nullptr;
    CGrid* inside = nullptr;
    CDeviceParamTable catalogue;
    // Declared after catalogue and so destroyed before it, which keeps m_catalogue valid for the
    // context's whole life.
    CPlotDocContext context;
};

} // namespace

TEST_F(CPlotComponentTest, TypeNames)
{
    struct TCase
    {
        int type;
        const char* name;
    };
    // Besides ordinary numbers, the rows take 0, -1 and 23, the number just after a named one;
    // these must yield the fallback text.
    const TCase cases[] = {{0, "Unknown"},         {1, "Enclosure Wall Patch"}, {11, "Solid Prism"},
                           {20, "Solid Cylinder"}, {22, "Resistors Network"},   {23, "Unknown"},
                           {-1, "Unknown"}};
    for (const TCase& c : cases)
        EXPECT_EQ(CPlotComponent::GetTypeName(c.type), c.name) << c.type;
}

TEST_F(CPlotComponentTest, SpecialSolids)
{
    const int full[6] = {0, 2, 0, 2, 0, 3}; // 2 x 2 x 3: volume 12
    const int flat[6] = {0, 2, 1, 1, 0, 3};
    struct TCase
    {
        const char* name;
        int type;
        int code;
        const int* box;
        bool accepted;
        // The defaults serve the refused rows, for which the loop stops before these fields are
        // read.
        int axis = 0;
        int orientation = 0;
        double measure = 0;
        int corners = 0;
    };
    // The accepted prism and pyramid rows fit code = 17 + 16 * axis + orientation: 50 is axis 2,
    // orientation 1. For types 12 and 14 the orientation is the code less 1. The measures are
    // shares of the box's 12: half for the prism (6), a third for the pyramid (4), a sixth for the
    // tetrahedron (2), and 12 - 2 = 10 for the heptahedron.
    const TCase cases[] = {
        {"prism along X", 11, 17, full, true, 0, 0, 6, 6},
        {"prism along Z", 11, 50, full, true, 2, 1, 6, 6},
        {"prism code 15", 11, 15, full, false},
        {"prism code 16 (orientation -1)", 11, 16, full, false},
        {"prism code 64", 11, 64, full, false},
        {"prism orientation 4", 11, 21, full, false},
        {"pyramid orientation 4", 13, 21, full, true, 0, 4, 4, 5},
        {"pyramid code 63", 13, 63, full, false}, // orientation 14
        {"tetrahedron code 1", 12, 1, full, true, 0, 0, 2, 4},
        {"tetrahedron code 8", 12, 8, full, true, 0, 7, 2, 4},
        {"tetrahedron code 9", 12, 9, full, false},
        {"tetrahedron code 0", 12, 0, full, false},
        {"heptahedron", 14, 3, full, true, 0, 2, 10, 7},
        {"flat prism", 11, 17, flat, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPlotComponent part;
        // The result is compared with the expectation, so a wrongly accepted code fails as surely
        // as a wrongly refused one. ASSERT leaves the whole test at the first mismatch, and later
        // rows are then not run.
        ASSERT_EQ(part.Initialise(&context, c.type, c.code, "part", c.box, *root), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_FALSE(part.IsFlat());
        EXPECT_EQ(part.GetAxis(), c.axis);
        EXPECT_EQ(part.GetOrientation(), c.orientation);
        EXPECT_DOUBLE_EQ(part.GetMeasure(), c.measure);
        EXPECT_EQ(static_cast<int>(part.GetCorners().size()), c.corners);
    }
}

TEST_F(CPlotComponentTest, SpecialSolidCorners)
{
    // The vectors are compared element by element, so these expectations fix the order of the
    // corners as well as their positions.
    const int full[6] = {0, 2, 0, 2, 0, 3};
    CPlotComponent prism;
    ASSERT_TRUE(prism.Initialise(&context, 11, 17, "p", full, *root));
    // The right angle at the lower Y, lower Z edge, at both X ends.
    EXPECT_EQ(
        prism.GetCorners(),
        (std::vector<TPoint3D>{{0, 0, 0}, {0, 2, 0}, {0, 0, 3}, {2, 0, 0}, {2, 2, 0}, {2, 0, 3}}));
    CPlotComponent pyramid;
    ASSERT_TRUE(pyramid.Initialise(&context, 13, 21, "p", full, *root));
    // Base on the upper X face, apex on the lower one at in-plane corner 0.
    EXPECT_EQ(pyramid.GetCorners(),
              (std::vector<TPoint3D>{{2, 0, 0}, {2, 2, 0}, {2, 0, 3}, {2, 2, 3}, {0, 0, 0}}));
    CPlotComponent tetra;
    // Corner 7 has the upper end on all three axes, (2, 2, 3). The other corners follow by moving
    // to the lower end along X, then Y, then Z.
    ASSERT_TRUE(tetra.Initialise(&context, 12, 8, "t", full, *root)); // corner 7
    EXPECT_EQ(tetra.GetCorners(),
              (std::vector<TPoint3D>{{2, 2, 3}, {0, 2, 3}, {2, 0, 3}, {2, 2, 0}}));
}

TEST_F(CPlotComponentTest, BoxesFlatPartsAndTheDomainBoundary)
{
    struct TCase
    {
        const char* name;
        int type;
        int code;
        int grid; // 0 root, 1 the child at X line 0, 2 the child from X line 1
        int box[6];
        bool flat;
        int axis;
        bool boundary;
        double measure;
    };
    // Box indices count the lines of the row's own grid, while the boundary is judged against the
    // root: index 0 of the second child is x = 1, inside the domain, and its index 2 is x = 2, the
    // root's last line. Flat parts measure an area, solids a volume; the cylinder has radius 1 and
    // height 1, hence pi. The block touches x = 0 and still reports no boundary, because it is not
    // flat.
    const TCase cases[] = {
        {"plate on the first X line", 8, 0, 0, {0, 0, 0, 2, 0, 3}, true, 0, true, 6},
        {"plate on the last X line", 8, 0, 0, {2, 2, 0, 1, 0, 3}, true, 0, true, 3},
        {"plate inside", 8, 0, 0, {1, 1, 0, 2, 0, 3}, true, 0, false, 6},
        {"plate on a Z line", 8, 0, 0, {0, 2, 0, 2, 1, 1}, true, 2, false, 4},
        {"plate on the top", 8, 0, 0, {0, 1, 0, 2, 3, 3}, true, 2, true, 2},
        {"child starting at 0", 8, 0, 1, {0, 0, 0, 1, 0, 1}, true, 0, true, 6},
        {"child starting inside", 8, 0, 2, {0, 0, 0, 1, 0, 1}, true, 0, false, 6},
        {"child's last line is the root's", 8, 0, 2, {2, 2, 0, 1, 0, 1}, true, 0, true, 6},
        {"block", 6, 0, 0, {0, 1, 0, 2, 1, 3}, false, 0, false, 4},
        {"cylinder 2 x 2 x 1", 20, 2, 0, {0, 2, 0, 2, 0, 1}, false, 2, false, std::numbers::pi},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CGrid* grid = c.grid == 0 ? root.get() : c.grid == 1 ? atStart : inside;
        CPlotComponent part;
        ASSERT_TRUE(part.Initialise(&context, c.type, c.code, "part", c.box, *grid));
        EXPECT_EQ(part.IsFlat(), c.flat);
        EXPECT_EQ(part.GetAxis(), c.axis);
        EXPECT_EQ(part.IsOnDomainBoundary(), c.boundary);
        EXPECT_DOUBLE_EQ(part.GetMeasure(), c.measure);
        // The cylinder also reports eight corners, as the block does.
        EXPECT_EQ(part.GetCorners().size(), c.flat ? 4u : 8u);
    }
    CPlotComponent block;
    const int box[6] = {0, 1, 0, 2, 1, 3};
    ASSERT_TRUE(block.Initialise(&context, 6, 0, "Rack/Board", box, *root));
    EXPECT_EQ(block.GetName(), "Rack/Board");
    EXPECT_EQ(block.GetLowerCorner(), (TPoint3D{0, 0, 1}));
    EXPECT_EQ(block.GetUpperCorner(), (TPoint3D{1, 2, 3}));
    EXPECT_EQ(block.GetCorners().front(), (TPoint3D{0, 0, 1}));
    EXPECT_EQ(block.GetCorners()[1], (TPoint3D{0, 0, 3})); // Z innermost
    EXPECT_EQ(block.GetCorners().back(), (TPoint3D{1, 2, 3}));
}

TEST_F(CPlotComponentTest, IndicesOutsideTheGridAreRefused)
{
    // Each box breaks one rule on one axis and is valid on the others, so no second error can hide
    // a missing check. Two rows use an index equal to the line count, the first value past the
    // end.
    const int boxes[][6] = {
        {0, 3, 0, 1, 0, 1},  // X has 3 lines
        {-1, 1, 0, 1, 0, 1}, // negative
        {0, 1, 2, 1, 0, 1},  // lower above upper
        {0, 1, 0, 1, 0, 4},  // Z has 4 lines
    };
    for (const auto& box : boxes)
    {
        CPlotComponent part;
        EXPECT_FALSE(part.Initialise(&context, 6, 0, "bad", box, *root));
        // Type 12 with code 1 is accepted on a good box in SpecialSolids, so here the refusal
        // comes from the indices.
        EXPECT_FALSE(part.Initialise(&context, 12, 1, "bad", box, *root));
    }
}

TEST_F(CPlotComponentTest, DeviceParamsPerStepAndThePressureGradient)
{
    struct TCase
    {
        const char* name;
        int box[6];
        double gradient; // 0: none derived
    };
    // Z lines 0 1 2 3: cells of width 1.
    const TCase cases[] = {
        {"plane on the first line", {0, 2, 0, 2, 0, 0}, 30 / 0.5},
        {"plane inside", {0, 2, 0, 2, 1, 1}, 30 / 1.0},
        {"plane on the last line", {0, 2, 0, 2, 3, 3}, 30 / 0.5},
        {"not flat", {0, 2, 0, 2, 0, 1}, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPlotComponent part;
        ASSERT_TRUE(part.Initialise(&context, 9, 0, "vent", c.box, *root));
        part.SetTimeStepCount(2);
        // Step -1 stands for the context's current step, so this must be set before values are
        // added or derived with -1; they then land in step 1.
        context.m_currentStep = 1;
        part.BeginTimeStep(1, 4);
        part.AddDeviceParam(-1, CDeviceParamTable::kPressureDrop, 30, false);
        // This value is there before the derivation: a flat part must replace it, and a part with
        // thickness must keep the -5.
        part.AddDeviceParam(1, CDeviceParamTable::kPressureGradient, -5, false);
        part.AddDeviceParam(2, CDeviceParamTable::kPressureDrop, 1, false); // no step 2
        part.AddDeviceParam(1, 999, 1, false);                              // no such code
        part.DerivePressureGradient(-1);
        const CDeviceParamValues* list = part.GetDeviceParams(1);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(part.GetDeviceParams(-1), list);
        EXPECT_EQ(part.GetDeviceParams(2), nullptr);
        // A step that exists but was given nothing has an empty list, whereas a step past the
        // count gives null.
        EXPECT_EQ(part.GetDeviceParams(0)->GetCount(), 0);
        // The first weight is a volume and so 0 for a plane; the second is the area or the volume,
        // whichever the part has.
        EXPECT_EQ(list->GetFirstWeight(), part.IsFlat() ? 0.0 : part.GetMeasure());
        EXPECT_EQ(list->GetSecondWeight(), part.GetMeasure());
        double v = 0;
        ASSERT_TRUE(list->FindValue(CDeviceParamTable::kPressureGradient, v));
        EXPECT_DOUBLE_EQ(v, c.gradient != 0 ? c.gradient : -5);
        // The drop and the gradient make two. A third entry would mean that the unknown code was
        // stored or that the derived gradient was appended instead of replacing the old one.
        EXPECT_EQ(list->GetCount(), 2);
    }
    context.m_currentStep = -1;
}

TEST(CComponentMeshTest, TrianglesAndSegments)
{
    CComponentMesh mesh;
    // The normal comes first, then the three vertices (1, 1, 0), (4, 1, 0) and (1, 5, 0). The legs
    // of 3 and 4 meet at a right angle, giving the area 6.
    const float triangle[12] = {0, 0, 1, 1, 1, 0, 4, 1, 0, 1, 5, 0};
    mesh.AddTriangle(triangle);
    const float segment[6] = {1, 2, 3, 4, 5, 6};
    mesh.AddSegment(segment);
    ASSERT_EQ(mesh.GetTriangleCount(), 1);
    // The segment was added as well, so its two ends must not be counted here.
    EXPECT_EQ(mesh.GetVertexCount(), 3);
    const TMeshTriangle* t = mesh.GetTriangle(0);
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->area, 6.0);
    EXPECT_EQ(t->normal, (TPoint3D{0, 0, 1}));
    EXPECT_EQ(t->ab, (TPoint3D{3, 0, 0}));
    EXPECT_EQ(t->bc, (TPoint3D{-3, 4, 0}));
    EXPECT_EQ(t->ca, (TPoint3D{0, -4, 0}));
    EXPECT_EQ(mesh.GetTriangle(1), nullptr);
    EXPECT_EQ(mesh.GetTriangle(-1), nullptr);
    ASSERT_NE(mesh.GetSegment(0), nullptr);
    EXPECT_EQ(mesh.GetSegment(0)->to, (TPoint3D{4, 5, 6}));
    EXPECT_EQ(mesh.GetSegment(1), nullptr);
}

TEST(CIconZuvToResourceTest, ImagesOfKinds)
{
    // Image numbers do not follow from the kind by a fixed offset: 14 gives 14 but 15 gives 24.
    // Kinds without an image, such as 52, 60 and -1, give 0.
    const int cases[][2] = {
        {0, 0},   {1, 1},   {14, 14}, {15, 24}, {16, 4},  {17, 26}, {18, 15}, {26, 23}, {27, 27},
        {28, 33}, {30, 35}, {31, 43}, {32, 36}, {34, 42}, {35, 44}, {43, 52}, {44, 60}, {45, 53},
        {51, 59}, {52, 0},  {53, 61}, {55, 67}, {56, 70}, {58, 74}, {59, 6},  {60, 0},  {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIconZuvToResource::Lookup(c[0]), c[1]) << c[0];
}
