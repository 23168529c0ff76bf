// The special solids' tables through what GL's feedback reports of them, drawn directly: for every
// shape, axis and orientation each face's normal stands on the face and points away from the
// solid's centre, and the solid has the faces and edges its table gives.
#include "viewer/scenegl/ComponentShapes.h"
#include "viewer/scenegl/TGLFanSymbol.h"

#include "viewer/fields/CDeviceParamTable.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/TMatrix4x4.h"

#include "tests/viewer/fields/GridTestSupport.h"

#include "tests/platform/gl/GLTestPicture.h"
#include "tests/viewer/scenegl/CScenePartsTest.h"
#include "tests/viewer/scenegl/SceneTestSupport.h"

#include "common/gl/TGLFanGadget.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace
{
using namespace scene_test;

using ComponentShapesTest = CScenePictureTest;

// Divides by the length with no guard, so a zero vector gives NaN. NaN fails both EXPECT_GT and
// EXPECT_NEAR, so a missing normal or a collapsed edge shows up as a failed check rather than
// passing.
V3 Unit(const V3& v)
{
    const double length = std::sqrt(Dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}
} // namespace

TEST_F(ComponentShapesTest, EverySolidsFacesFaceOutward)
{
    // A box of three different extents, so that slanted normals depend on its proportions.
    const double box[6] = {-1, -0.5, -0.25, 0.6, 1.2, 0.35};
    // Faces are counted as triangles, a four-sided face giving two: the prism has 3 * 2 for its
    // sides and 2 for its ends. The edge counts agree with Euler's rule, corners - edges + faces =
    // 2: the heptahedron, a box with one corner cut off, has 7 - 12 + 7.
    const struct
    {
        const char* name;
        int type, axes, orientations;
        std::size_t triangles, edges;
    } shapes[] = {
        {"prism", CPlotComponent::kSolidPrism, 3, 4, 3 * 2 + 2, 9},
        {"tetrahedron", CPlotComponent::kSolidTetrahedron, 1, 8, 3 + 1, 6},
        {"pyramid", CPlotComponent::kSolidPyramid, 3, 8, 4 + 2, 8},
        {"heptahedron", CPlotComponent::kSolidHeptahedron, 1, 8, 3 * 2 + 3 + 1, 12},
    };
    for (const auto& shape : shapes)
        for (int axis = 0; axis < shape.axes; ++axis)
            for (int orientation = 0; orientation < shape.orientations; ++orientation)
            {
                SCOPED_TRACE(testing::Message()
                             << shape.name << " axis " << axis << " orientation " << orientation);
                TSolidLayout layout;
                // ASSERT rather than EXPECT, because the centre below is computed from the corners
                // this call fills in.
                ASSERT_TRUE(GetSolidLayout(shape.type, axis, orientation, layout));
                // The solid's centre: the mean of its corners.
                V3 centre{0, 0, 0};
                for (int i = 0; i < layout.cornerCount; ++i)
                {
                    // A corner code picks the box's lower or upper end on each axis, bit 0 for x,
                    // bit 1 for y and bit 2 for z. Code 5, for example, is (0.6, -0.5, 0.35) in
                    // this box.
                    const int code = layout.corners[i];
                    const V3 corner = {box[(code & 1) ? 3 : 0], box[(code & 2) ? 4 : 1],
                                       box[(code & 4) ? 5 : 2]};
                    for (int k = 0; k < 3; ++k)
                        centre[k] += corner[k] / layout.cornerCount;
                }
                // The last argument chooses between the two drawings: false for the faces, true
                // further down for the edges.
                const auto faces = GLRecordFeedback(
                    [&] { GLDrawSpecialSolid(shape.type, axis, orientation, box, false); });
                ASSERT_EQ(faces.size(), shape.triangles);
                for (const TFbPrimitive& t : faces)
                {
                    ASSERT_EQ(t.kind, TFbPrimitive::Polygon);
                    // The middle of the triangle; dividing by 3 relies on faces arriving as
                    // triangles, which is how the table counts them.
                    V3 mid{0, 0, 0};
                    for (const TFbVertex& v : t.vertices)
                        for (int k = 0; k < 3; ++k)
                            mid[k] += v.pos[k] / 3;
                    const V3 n = Unit(t.vertices[0].normal);
                    // The solids are convex, so the mean of the corners lies strictly inside. For
                    // a normal that stands on its face this product is the distance from the
                    // centre to the face's plane: positive when the normal points outward,
                    // negative when it is flipped.
                    EXPECT_GT(Dot(n, Sub(mid, centre)), 0) << "outward at " << GLText(mid);
                    // The normal stands on the face.
                    for (const int k : {1, 2})
                        EXPECT_NEAR(Dot(n, Unit(Sub(t.vertices[k].pos, t.vertices[0].pos))), 0,
                                    1e-3)
                            << GLText(mid);
                }
                const auto edges = GLRecordFeedback(
                    [&] { GLDrawSpecialSolid(shape.type, axis, orientation, box, true); });
                // The total and the count of lines are both compared, so an extra primitive of
                // another kind fails the test even when the number of lines is right.
                EXPECT_EQ(edges.size(), shape.edges);
                EXPECT_EQ(Count(edges, TFbPrimitive::Line), static_cast<int>(shape.edges));
            }
}

TEST_F(ComponentShapesTest, LayoutsOutsideTheirRangesAreRefused)
{
    TSolidLayout layout;
    // Most rows lie one step outside a range that the test above walks through, such as
    // orientation 4 of a prism, which has 0 to 3. The block and the cylinder are refused even with
    // ordinary values, because they have no layout of this kind; GLDrawPlainShape draws them.
    const struct
    {
        int type, axis, orientation;
    } refused[] = {
        {CPlotComponent::kSolidPrism, 0, 4},    {CPlotComponent::kSolidPrism, 3, 0},
        {CPlotComponent::kSolidPrism, -1, 0},   {CPlotComponent::kSolidTetrahedron, 0, 8},
        {CPlotComponent::kSolidPyramid, 0, -1}, {CPlotComponent::kSolidHeptahedron, 0, 8},
        {CPlotComponent::kSolidBlock, 0, 0},    {CPlotComponent::kSolidCylinder, 2, 0},
    };
    for (const auto& r : refused)
    {
        EXPECT_FALSE(GetSolidLayout(r.type, r.axis, r.orientation, layout))
            << r.type << " " << r.axis << " " << r.orientation;
        // A box with real extent on each axis, so that an empty recording comes from the refused
        // shape and not from a solid of no size.
        const double box[6] = {0, 0, 0, 1, 1, 1};
        EXPECT_TRUE(
            GLRecordFeedback([&] { GLDrawSpecialSolid(r.type, r.axis, r.orientation, box, false); })
                .empty());
    }
    // The prism's slanted face has the same limits as its layout: axis 0 to 2, orientation 0 to 3.
    TSlantedFace face{};
    EXPECT_FALSE(GetPrismSlantedFace(0, 4, face));
    EXPECT_FALSE(GetPrismSlantedFace(3, 0, face));
}

TEST_F(ComponentShapesTest, PrismsSlantedFaceIsTheFaceTheSidesLeaveOpen)
{
    // The slanted face's normal is the one side normal of the prism that is not an axis, and
    // its two directions lie in that face.
    for (int axis = 0; axis < 3; ++axis)
        for (int orientation = 0; orientation < 4; ++orientation)
        {
            SCOPED_TRACE(testing::Message() << axis << " " << orientation);
            TSlantedFace face{};
            TSolidLayout layout;
            ASSERT_TRUE(GetPrismSlantedFace(axis, orientation, face));
            ASSERT_TRUE(GetSolidLayout(CPlotComponent::kSolidPrism, axis, orientation, layout));
            int slanted = 0;
            // Reads just the first three normals, so the test counts on the layout listing the
            // prism's sides there.
            for (int i = 0; i < 3; ++i)
            {
                const TSignedAxes& n = layout.normals[i];
                // With components of -1, 0 and 1, a normal along an axis sums to 1, as (0, 0, -1)
                // does, and one slanted between two axes sums to 2, as (0, 1, 1) does.
                if (std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]) == 2)
                {
                    ++slanted;
                    // An exact comparison that includes the signs, so a face normal pointing into
                    // the prism would fail.
                    EXPECT_EQ(n, face.normal);
                }
            }
            EXPECT_EQ(slanted, 1);
            auto dot = [](const TSignedAxes& a, const TSignedAxes& b)
            { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
            EXPECT_EQ(dot(face.alongU, face.normal), 0);
            EXPECT_EQ(dot(face.alongV, face.normal), 0);
        }
}

namespace
{
using PlainShapeTest = CScenePartsTest;

/// The extent of everything the feedback reports on one axis.
std::pair<double, double> Range(const std::vector<TFbPrimitive>& prims, int axis)
{
    // Starts with the ends reversed so that the first vertex replaces both. If nothing was drawn
    // the result stays (1e9, -1e9), which fails the callers' range checks.
    double lo = 1e9, hi = -1e9;
    for (const TFbPrimitive& p : prims)
        for (const TFbVertex& v : p.vertices)
        {
            lo = std::min(lo, v.pos[static_cast<std::size_t>(axis)]);
            hi = std::max(hi, v.pos[static_cast<std::size_t>(axis)]);
        }
    return {lo, hi};
}
} // namespace

TEST_F(PlainShapeTest, EachKindDrawsItsShapeInSceneCoordinates)
{
    // These boxes hold grid line numbers in pairs, low then high for x, y and z in turn. The boxes
    // of doubles passed to the drawing functions hold the three low ends first and then the three
    // high ends, so the two layouts must not be mixed.
    const int full[6] = {0, 2, 0, 2, 0, 3};
    const int flatZ[6] = {0, 2, 0, 2, 1, 1};
    // Z line 1 of 0..3 in the scene: -1 + 2 / 3.
    const double planeZ = -1.0 / 3;
    // A widened plate and an unwidened source both give the 12 triangles of a six-sided box; only
    // their z range tells them apart. The cylinder has 20 sides: 20 triangles for each end and two
    // for each side.
    const struct
    {
        const char* name;
        int type, code;
        const int* box;
        std::size_t triangles;
        double zLo, zHi;
    } cases[] = {
        {"solid block", CPlotComponent::kSolidBlock, 0, full, 12, -1, 1},
        {"plate, widened", CPlotComponent::kPlate, 0, flatZ, 12, planeZ - 0.001, planeZ + 0.001},
        {"flow source, widened", 16, 0, flatZ, 12, planeZ - 0.001, planeZ + 0.001},
        {"heat source, not widened", 17, 0, flatZ, 12, planeZ, planeZ},
        // Along z, 0.06 of the half width 1 longer at each end.
        {"cylinder", CPlotComponent::kSolidCylinder, 2, full, 20 + 20 + 40, -1.06, 1.06},
        {"prism", CPlotComponent::kSolidPrism, 17, full, 8, -1, 1},
        {"heptahedron", CPlotComponent::kSolidHeptahedron, 3, full, 10, -1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPlotComponent part;
        ASSERT_TRUE(part.Initialise(&context, c.type, c.code, "part", c.box, *root));
        const auto got = GLRecordFeedback([&] { GLDrawPlainShape(part, scene); });
        EXPECT_EQ(got.size(), c.triangles);
        const auto [zLo, zHi] = Range(got, 2);
        // The tolerance is a tenth of the 0.001 widening, so a plate left flat, or a heat source
        // widened by mistake, is still caught.
        EXPECT_NEAR(zLo, c.zLo, 1e-4);
        EXPECT_NEAR(zHi, c.zHi, 1e-4);
        const auto [xLo, xHi] = Range(got, 0);
        EXPECT_NEAR(xLo, -1, 1e-4);
        EXPECT_NEAR(xHi, 1, 1e-4);
    }

    // A solid surface: its mesh's triangles with their normals, through the scene matrix.
    CPlotComponent surface;
    ASSERT_TRUE(surface.Initialise(&context, CPlotComponent::kSolidSurface, 0, "s", full, *root));
    // The normal comes first, then the three corners. The scene maps 0..2 to -1..1 in x and y and
    // 0..3 to -1..1 in z, so corner (2, 0, 3) is expected at (1, -1, 1).
    const float triangle[12] = {0, 0, 1, 0, 0, 3, 2, 0, 3, 0, 2, 3};
    surface.GetOrCreateMesh().AddTriangle(triangle);
    const auto mesh = GLRecordFeedback([&] { GLDrawPlainShape(surface, scene); });
    // Must stop the test on failure, since the lines below index the first recorded triangle.
    ASSERT_EQ(mesh.size(), 1u);
    EXPECT_TRUE(GLNear(mesh[0].vertices[0].pos, V3{-1, -1, 1}));
    EXPECT_TRUE(GLNear(mesh[0].vertices[1].pos, V3{1, -1, 1}));
    EXPECT_TRUE(GLNear(mesh[0].vertices[0].normal, V3{0, 0, 1}));
}

TEST_F(ComponentShapesTest, SymbolsStandOnTheirPartsPlane)
{
    // A wide flat part on each axis at 0.25: a solid fan's strips lie flat in the part's plane
    // and its housing spans the part's box across.
    for (int a = 0; a < 3; ++a)
    {
        SCOPED_TRACE(a);
        double box[6] = {-1, -1, -1, 1, 1, 1};
        // Both ends on axis a are made equal, which leaves a part of no thickness in the plane at
        // 0.25.
        box[a] = box[a + 3] = 0.25;
        // Wider on the first in-plane axis, so that strips are left beside the round fan.
        box[(a + 2) % 3] = -0.5;
        box[(a + 2) % 3 + 3] = 0.5;
        const TGLFanSymbol fan(GetBuiltInFanSymbol());
        const auto got = GLRecordFeedback(
            [&]
            {
                GLInSymbolFrame(a, box,
                                [&](double local[6])
                                {
                                    // In the symbol's frame the third coordinate is the depth
                                    // whatever a is. The part is flat, so the callback gives the
                                    // local box its depth before the fan is drawn into it.
                                    local[5] = local[2] + kFanSymbolDepth;
                                    fan.DrawImmediate(local, true);
                                });
            });
        ASSERT_FALSE(got.empty());
        // Gathered here rather than with Range because the same pass also looks for the strips'
        // vertices.
        double lo = 1e9, hi = -1e9;
        int inPlane = 0;
        for (const TFbPrimitive& p : got)
            for (const TFbVertex& v : p.vertices)
            {
                lo = std::min(lo, v.pos[static_cast<std::size_t>(a)]);
                hi = std::max(hi, v.pos[static_cast<std::size_t>(a)]);
                const int u = (a + 1) % 3;
                // The strips reach the part's ends on its long in-plane axis, in its plane.
                if (std::abs(std::abs(v.pos[static_cast<std::size_t>(u)]) - 1) < 1e-4)
                {
                    ++inPlane;
                    EXPECT_NEAR(v.pos[static_cast<std::size_t>(a)], 0.25, 1e-4);
                }
            }
        // Without this count the check inside the loop would pass unnoticed if no strip reached
        // the part's ends.
        EXPECT_GT(inPlane, 0);
        // Blades and shroud stand out of the plane on both sides, within half the fan's depth.
        EXPECT_NEAR(lo, 0.25, kFanSymbolDepth / 2);
        EXPECT_NEAR(hi, 0.25, kFanSymbolDepth / 2);
        // The two checks above would also accept a fan squashed flat into the plane; these strict
        // ones require it to stand out on both sides.
        EXPECT_LT(lo, 0.25);
        EXPECT_GT(hi, 0.25);
    }
    // The depth does not grow in proportion to the grille: the second one is 40 times as wide on
    // its shorter side, 2 against 0.05, but only twice as deep.
    const double grille[6] = {0, 0, 0, 1, 0.05, 0};
    EXPECT_DOUBLE_EQ(GrilleSymbolDepth(grille), 0.01);
    const double big[6] = {0, 0, 0, 2, 3, 0};
    EXPECT_DOUBLE_EQ(GrilleSymbolDepth(big), 0.02);
}

TEST_F(PlainShapeTest, EachKindDrawsTheEdgesOfItsShape)
{
    const int full[6] = {0, 2, 0, 2, 0, 3};
    const struct
    {
        const char* name;
        int type, code;
        int lines;
        double zLo, zHi;
    } cases[] = {
        {"solid block", CPlotComponent::kSolidBlock, 0, 12, -1, 1},
        // Both end rims of 20 sides, on the lengthened cylinder.
        {"cylinder", CPlotComponent::kSolidCylinder, 2, 40, -1.06, 1.06},
        {"prism", CPlotComponent::kSolidPrism, 17, 9, -1, 1},
        {"tetrahedron", CPlotComponent::kSolidTetrahedron, 1, 6, -1, 1},
        {"pyramid", CPlotComponent::kSolidPyramid, 33, 8, -1, 1},
        {"heptahedron", CPlotComponent::kSolidHeptahedron, 3, 12, -1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPlotComponent part;
        ASSERT_TRUE(part.Initialise(&context, c.type, c.code, "part", full, *root));
        double box[6];
        // The edge drawing takes the part's scene box from its caller, so it has to be worked out
        // first.
        GetSceneBox(part, scene, box);
        const auto got = GLRecordFeedback([&] { GLDrawShapeEdges(part, scene, box); });
        EXPECT_EQ(Count(got, TFbPrimitive::Line), c.lines);
        // Together with the count of lines this shows that no faces are drawn along with the
        // edges.
        EXPECT_EQ(got.size(), static_cast<std::size_t>(c.lines));
        const auto [zLo, zHi] = Range(got, 2);
        EXPECT_NEAR(zLo, c.zLo, 1e-4);
        EXPECT_NEAR(zHi, c.zHi, 1e-4);
    }

    // A surface part: each triangle's three edges, through the scene matrix.
    CPlotComponent surface;
    ASSERT_TRUE(surface.Initialise(&context, CPlotComponent::kSolidSurface, 0, "s", full, *root));
    const float triangle[12] = {0, 0, 1, 0, 0, 3, 2, 0, 3, 0, 2, 3};
    surface.GetOrCreateMesh().AddTriangle(triangle);
    // The same triangle goes in twice on purpose: 6 lines are expected, three for each, so edges
    // that coincide are neither merged nor dropped.
    surface.GetOrCreateMesh().AddTriangle(triangle);
    double box[6];
    GetSceneBox(surface, scene, box);
    const auto mesh = GLRecordFeedback([&] { GLDrawShapeEdges(surface, scene, box); });
    ASSERT_EQ(Count(mesh, TFbPrimitive::Line), 6);
    EXPECT_TRUE(GLNear(mesh[0].vertices[0].pos, V3{-1, -1, 1}));
}
