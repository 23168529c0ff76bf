// The special solids' tables through what GL's feedback reports of them, drawn directly: for every
// shape, axis and orientation each face's normal stands on the face and points away from the
// solid's centre, and the solid has the faces and edges its table gives.
#include "viewer/scene/ComponentShapes.h"

#include "viewer/fields/CPlotComponent.h"

#include "tests/platform/gl/GLTestPicture.h"
#include "tests/viewer/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace scene_test;

using ComponentShapesTest = CScenePictureTest;

// Each case draws a solid into GL's feedback and measures the primitives that come back against
// the layout the tables give for the same type, axis and orientation. The layout supplies corners
// and normals, while the drawing call, told by its last argument, gives faces or edges. Arguments
// the tables refuse must fail in the lookup and also draw nothing. The prism's slanted face has
// its own lookup, which has to agree with the prism's layout.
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
    // The triangle counts take each quadrilateral as two: a prism has three such sides and two
    // triangular ends, so 3 * 2 + 2 = 8. The heptahedron is a box with one corner cut off: three
    // whole sides, three halved ones and the cut give 3 * 2 + 3 + 1 = 10.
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
                ASSERT_TRUE(GetSolidLayout(shape.type, axis, orientation, layout));
                // The solid's centre: the mean of its corners.
                V3 centre{0, 0, 0};
                for (int i = 0; i < layout.cornerCount; ++i)
                {
                    // A corner's code has one bit per axis, x lowest, and a set bit picks the
                    // box's upper bound. Code 5 is thus upper x, lower y, upper z: (0.6, -0.5,
                    // 0.35).
                    const int code = layout.corners[i];
                    const V3 corner = {box[(code & 1) ? 3 : 0], box[(code & 2) ? 4 : 1],
                                       box[(code & 4) ? 5 : 2]};
                    for (int k = 0; k < 3; ++k)
                        centre[k] += corner[k] / layout.cornerCount;
                }
                const auto faces = GLRecordFeedback(
                    [&] { GLDrawSpecialSolid(shape.type, axis, orientation, box, false); });
                // A fatal check, which ends the whole test and not just this orientation.
                ASSERT_EQ(faces.size(), shape.triangles);
                for (const TFbPrimitive& t : faces)
                {
                    // Checked before the vertices are used: the mean below divides by three, so it
                    // holds for triangles only.
                    ASSERT_EQ(t.kind, TFbPrimitive::Polygon);
                    V3 mid{0, 0, 0};
                    for (const TFbVertex& v : t.vertices)
                        for (int k = 0; k < 3; ++k)
                            mid[k] += v.pos[k] / 3;
                    const V3 n = Unit(t.vertices[0].normal);
                    // The mean of the corners lies strictly inside a convex solid, so an outward
                    // normal has a positive product with the way from there to any point of its
                    // face.
                    EXPECT_GT(Dot(n, Sub(mid, centre)), 0) << "outward at " << GLText(mid);
                    // The normal stands on the face.
                    for (const int k : {1, 2})
                        EXPECT_NEAR(Dot(n, Unit(Sub(t.vertices[k].pos, t.vertices[0].pos))), 0,
                                    1e-3)
                            << GLText(mid);
                }
                const auto edges = GLRecordFeedback(
                    [&] { GLDrawSpecialSolid(shape.type, axis, orientation, box, true); });
                EXPECT_EQ(edges.size(), shape.edges);
                // Together with the total above, this shows that the edge drawing gives lines and
                // nothing else.
                EXPECT_EQ(Count(edges, TFbPrimitive::Line), static_cast<int>(shape.edges));
            }
}

TEST_F(ComponentShapesTest, LayoutsOutsideTheirRangesAreRefused)
{
    TSolidLayout layout;
    // The first six rows step just outside a range, such as orientation 4 where a prism has 0 to
    // 3. Block and cylinder have no layout here, even with an axis and orientation that are in
    // range for others.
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
        const double box[6] = {0, 0, 0, 1, 1, 1};
        EXPECT_TRUE(
            GLRecordFeedback([&] { GLDrawSpecialSolid(r.type, r.axis, r.orientation, box, false); })
                .empty());
    }
    // This lookup takes no type, so it has to check the prism's ranges itself.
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
            // The prism's three sides come first among the layout's normals; its two ends are not
            // looked at.
            for (int i = 0; i < 3; ++i)
            {
                const TSignedAxes& n = layout.normals[i];
                // An axis normal such as (0, -1, 0) sums to 1, a slanted one such as (1, 0, -1) to
                // 2.
                if (std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]) == 2)
                {
                    ++slanted;
                    // Equality includes the signs, so a normal pointing into the prism would fail
                    // as well.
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
