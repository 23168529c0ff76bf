// What a scene component compiles, read back through GL's feedback with everything drawn
// directly: which kinds show a symbol in which mode, where an inclined fan's symbol lies, and
// how the faces coloured by a variable cover each shape, face outwards and carry the values of
// their nodes.
#include "viewer/scenegl/ComponentDrawing.h"

#include "viewer/scenegl/ComponentShapes.h"
#include "viewer/scenegl/TGLFanSymbol.h"
#include "viewer/scenegl/TGLGrilleSymbol.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CSurfaceValues.h"
#include "viewer/fields/PaletteScale.h"
#include "viewer/fields/TMatrix4x4.h"

#include "tests/viewer/scenegl/CScenePartsTest.h"
#include "tests/viewer/scenegl/SceneTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace component_drawing_test
{
using namespace scene_test;

double Length(const V3& v)
{
    return std::sqrt(Dot(v, v));
}

double TriangleArea(const V3& a, const V3& b, const V3& c)
{
    return Length(Cross(Sub(b, a), Sub(c, a))) / 2;
}

/// Parts of the small grid, with the 1-D palette texture bound as the view binds it.
class ComponentDrawingTest : public CScenePartsTest
{
protected:
    void SetUp() override
    {
        CScenePartsTest::SetUp();
        glGenTextures(1, &palette);
        glBindTexture(GL_TEXTURE_1D, palette);
        const GLubyte texels[6] = {0, 0, 0, 255, 255, 255};
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    }
    void TearDown() override { glDeleteTextures(1, &palette); }

    std::unique_ptr<CPlotComponent> Part(int type, int code, const int box[6],
                                         const char* name = "part")
    {
        auto part = std::make_unique<CPlotComponent>();
        EXPECT_TRUE(part->Initialise(&context, type, code, name, box, *root));
        return part;
    }
    TShapeSource Source(const CPlotComponent& part)
    {
        TShapeSource source;
        source.part = &part;
        source.sceneMatrix = &scene;
        GetSceneBox(part, scene, source.box);
        source.symbolsImmediate = true;
        return source;
    }
    /// The scene coordinate of grid line `line` on `axis`.
    double SceneLine(int axis, int line) const
    {
        double p[3] = {0, 0, 0}, out[3];
        p[axis] = root->GetAxis(axis)[line];
        scene.TransformPoint(p, out);
        return out[axis];
    }
    /// The grid node at a scene position, or -1 on an axis where it is on no line.
    std::array<int, 3> NodeAt(const std::array<double, 3>& pos, double slack = 1e-4) const
    {
        std::array<int, 3> node{-1, -1, -1};
        for (int a = 0; a < 3; ++a)
            for (int line = 0; line < root->GetLineCount(a); ++line)
                if (std::abs(pos[static_cast<std::size_t>(a)] - SceneLine(a, line)) < slack)
                    node[static_cast<std::size_t>(a)] = line;
        return node;
    }

    GLuint palette = 0;
};

/// Each node's value tells the node: 100 i + 10 j + k, on the range 0..1000.
double NodeValue(const std::array<int, 3>& n)
{
    return 100.0 * n[0] + 10.0 * n[1] + n[2];
}

CSurfaceValues NodeValues(const CPlotComponent& part)
{
    const std::vector<std::array<int, 3>> nodes = part.GetSurfaceNodes();
    CSurfaceValues values(nullptr, static_cast<int>(nodes.size()), false);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        values.GetData()[i] = NodeValue(nodes[i]);
    return values;
}

constexpr int kFanType = 4, kVentType = 5, kPlanarResistanceType = 9;
} // namespace component_drawing_test

using namespace component_drawing_test;

TEST_F(ComponentDrawingTest, EachKindShowsItsSymbolOrShapeByMode)
{
    const int flatZ[6] = {0, 2, 0, 2, 1, 1};
    const int full[6] = {0, 2, 0, 2, 0, 3};
    enum Drawn
    {
        Nothing,
        Outlines, // lines only
        Solid     // polygons only
    };
    const struct
    {
        const char* name;
        int type;
        const int* box;
        const char* node;
        Drawn modes[2]; // mode 0, mode 1
    } cases[] = {
        {"fan", kFanType, flatZ, "f", {Outlines, Solid}},
        {"vent", kVentType, flatZ, "v", {Outlines, Solid}},
        {"planar resistance", kPlanarResistanceType, flatZ, "r", {Outlines, Solid}},
        // A floor's tiles are drawn by its label; its shape is its box.
        {"floor", kPlanarResistanceType, flatZ, "Floor", {Nothing, Solid}},
        {"ceiling", kPlanarResistanceType, flatZ, "Ceiling", {Nothing, Solid}},
        {"block", CPlotComponent::kSolidBlock, full, "b", {Nothing, Solid}},
        {"plate", CPlotComponent::kPlate, flatZ, "p", {Nothing, Solid}},
    };
    for (const auto& c : cases)
        for (const int mode : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << c.name << " mode " << mode);
            const auto part = Part(c.type, 0, c.box, c.node);
            TShapeSource source = Source(*part);
            source.floorOrCeiling = part->GetName() == "Floor" || part->GetName() == "Ceiling";
            const auto got = GLRecordFeedback(
                [&]
                {
                    // Only the coloured mode sets a colour: the caller's stays on every vertex.
                    glColor3d(0.25, 0.5, 0.75);
                    DrawShape(source, mode);
                });
            const int lines = Count(got, TFbPrimitive::Line);
            const int polygons = Count(got, TFbPrimitive::Polygon);
            switch (c.modes[mode])
            {
            case Nothing:
                EXPECT_TRUE(got.empty());
                break;
            case Outlines:
                EXPECT_GT(lines, 0);
                EXPECT_EQ(polygons, 0);
                break;
            case Solid:
                EXPECT_GT(polygons, 0);
                EXPECT_EQ(lines, 0);
                break;
            }
            for (const TFbPrimitive& p : got)
                for (const TFbVertex& v : p.vertices)
                    ASSERT_NEAR(v.color[1], 0.5, 1e-3);
        }

    // A vent of a perforated-plate group shows a plate with dark holes; any other, slats.
    for (const bool perforated : {false, true})
    {
        SCOPED_TRACE(perforated ? "perforated" : "louvred");
        const auto vent = Part(kVentType, 0, flatZ, "v");
        TShapeSource source = Source(*vent);
        source.perforated = perforated;
        const auto got = GLRecordFeedback(
            [&]
            {
                glColor3d(1, 1, 1);
                DrawShape(source, kShapePlain);
            });
        int holes = 0;
        for (const TFbPrimitive& p : got)
            holes += std::abs(p.vertices[0].color[0] - 32.0 / 255) < 1e-3;
        EXPECT_EQ(holes > 0, perforated);
    }

    // The floor's shape is its box widened like any flat part's: a plain box, 12 triangles.
    const auto floor = Part(kPlanarResistanceType, 0, flatZ, "Floor");
    TShapeSource source = Source(*floor);
    source.floorOrCeiling = true;
    EXPECT_EQ(GLRecordFeedback([&] { DrawShape(source, kShapePlain); }).size(), 12u);
}

TEST_F(ComponentDrawingTest, AnInclinedFanLiesAlongItsBoxsDiagonal)
{
    // The box in scene coordinates; the fan's plane runs from a pivot corner along a (its
    // local x) and b (its local y), one of them the diagonal the mesh's normal tells.
    const double x0 = -0.8, y0 = -0.6, z0 = -0.4, x1 = 0.8, y1 = 0.6, z1 = 0.5;
    const double dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    const struct
    {
        const char* name;
        V3 normal, pivot, a, b;
    } cases[] = {
        {"x zero, y z opposite", {0, -1, 1}, {x0, y0, z0}, {dx, 0, 0}, {0, dy, dz}},
        {"x zero, y z alike", {0, 1, 1}, {x0, y0, z1}, {dx, 0, 0}, {0, dy, -dz}},
        {"y zero, x z alike", {1, 0, 1}, {x0, y0, z1}, {dx, 0, -dz}, {0, dy, 0}},
        {"y zero, x z opposite", {-1, 0, 1}, {x0, y0, z0}, {dx, 0, dz}, {0, dy, 0}},
        {"z zero, x y alike", {1, 1, 0}, {x0, y1, z0}, {dx, -dy, 0}, {0, 0, dz}},
        {"z zero, x y opposite", {1, -1, 0}, {x0, y0, z0}, {dx, dy, 0}, {0, 0, dz}},
        // No component zero: unturned, flat at the box's bottom.
        {"none zero", {1, 1, 1}, {x0, y0, z0}, {dx, 0, 0}, {0, dy, 0}},
    };
    const int full[6] = {0, 2, 0, 2, 0, 3};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto part = Part(CPlotComponent::kSolidSurface, 0, full);
        // Only the first triangle's normal counts.
        const float triangle[12] = {static_cast<float>(c.normal[0]),
                                    static_cast<float>(c.normal[1]),
                                    static_cast<float>(c.normal[2]),
                                    0,
                                    0,
                                    0,
                                    1,
                                    0,
                                    0,
                                    0,
                                    1,
                                    0};
        part->GetOrCreateMesh().AddTriangle(triangle);
        TShapeSource source = Source(*part);
        source.nodeKind = 59;
        const double box[6] = {x0, y0, z0, x1, y1, z1};
        std::copy(box, box + 6, source.box);
        const auto got = GLRecordFeedback([&] { DrawShape(source, kShapePlain); });
        ASSERT_FALSE(got.empty());
        const V3 n = Cross(c.a, c.b);
        const double la = Length(c.a), lb = Length(c.b), ln = Length(n);
        double aLo = 1e9, aHi = -1e9, bLo = 1e9, bHi = -1e9;
        for (const TFbPrimitive& p : got)
            for (const TFbVertex& v : p.vertices)
            {
                const V3 d = Sub(v.pos, c.pivot);
                // Blades and shroud stand at most a tenth of the depth 0.2 off the plane.
                ASSERT_LE(std::abs(Dot(d, n) / ln), 0.021) << GLText(v.pos);
                aLo = std::min(aLo, Dot(d, c.a) / la);
                aHi = std::max(aHi, Dot(d, c.a) / la);
                bLo = std::min(bLo, Dot(d, c.b) / lb);
                bHi = std::max(bHi, Dot(d, c.b) / lb);
            }
        // The fan and its strips fill the turned box from side to side.
        EXPECT_NEAR(aLo, 0, 1e-3);
        EXPECT_NEAR(aHi, la, 1e-3);
        EXPECT_NEAR(bLo, 0, 1e-3);
        EXPECT_NEAR(bHi, lb, 1e-3);
    }

    // Without a mesh triangle there is no normal to turn by: nothing.
    const auto bare = Part(CPlotComponent::kSolidSurface, 0, full);
    TShapeSource source = Source(*bare);
    source.nodeKind = 59;
    EXPECT_TRUE(GLRecordFeedback([&] { DrawShape(source, kShapePlain); }).empty());
}

TEST_F(ComponentDrawingTest, ColouredSolidsCoverTheirShapeOutwardsWithTheirNodesValues)
{
    // Boxes over several cells on every axis: a special solid's values lie at its ends across,
    // so its faces span the whole box there; a prism's also at every line along its axis.
    const int full[6] = {0, 2, 0, 2, 0, 3};
    struct TShape
    {
        int type, code, axis, orientation;
    };
    std::vector<TShape> shapes;
    for (int axis = 0; axis < 3; ++axis)
        for (int o = 0; o < 4; ++o)
            shapes.push_back({CPlotComponent::kSolidPrism, 16 * (axis + 1) + o + 1, axis, o});
    for (int axis = 0; axis < 3; ++axis)
        for (int o = 0; o < 8; ++o)
            shapes.push_back({CPlotComponent::kSolidPyramid, 16 * (axis + 1) + o + 1, axis, o});
    for (int o = 0; o < 8; ++o)
    {
        shapes.push_back({CPlotComponent::kSolidTetrahedron, o + 1, 0, o});
        shapes.push_back({CPlotComponent::kSolidHeptahedron, o + 1, 0, o});
    }
    for (const TShape& shape : shapes)
    {
        SCOPED_TRACE(testing::Message() << "type " << shape.type << " axis " << shape.axis
                                        << " orientation " << shape.orientation);
        const auto part = Part(shape.type, shape.code, full);
        const CSurfaceValues values = NodeValues(*part);
        TShapeSource source = Source(*part);
        source.values = &values;
        source.min = 0;
        source.max = 1000;
        double box[6];
        GetShapeBox(*part, source.box, box);

        // The plain solid: its area and centre.
        const auto plain = GLRecordFeedback(
            [&] { GLDrawSpecialSolid(shape.type, shape.axis, shape.orientation, box, false); });
        double plainArea = 0;
        for (const TFbPrimitive& t : plain)
            plainArea += TriangleArea(t.vertices[0].pos, t.vertices[1].pos, t.vertices[2].pos);
        TSolidLayout layout;
        ASSERT_TRUE(GetSolidLayout(shape.type, shape.axis, shape.orientation, layout));
        V3 centre{0, 0, 0};
        for (int i = 0; i < layout.cornerCount; ++i)
        {
            const int code = layout.corners[i];
            for (int a = 0; a < 3; ++a)
                centre[static_cast<std::size_t>(a)] +=
                    box[(code >> a) & 1 ? a + 3 : a] / layout.cornerCount;
        }

        // The coloured faces cover the same surface, each normal outwards and on its face.
        const auto coloured = GLRecordFeedback([&] { DrawVariableFaces(source, box); });
        double area = 0;
        for (const TFbPrimitive& t : coloured)
        {
            ASSERT_EQ(t.kind, TFbPrimitive::Polygon);
            const double a = TriangleArea(t.vertices[0].pos, t.vertices[1].pos, t.vertices[2].pos);
            area += a;
            if (a < 1e-6)
                continue;
            V3 mid{0, 0, 0};
            for (const TFbVertex& v : t.vertices)
                for (int k = 0; k < 3; ++k)
                    mid[static_cast<std::size_t>(k)] += v.pos[static_cast<std::size_t>(k)] / 3;
            const V3 normal = t.vertices[0].normal;
            EXPECT_GT(Dot(normal, Sub(mid, centre)), 0) << "outward at " << GLText(mid);
            const V3 across = Cross(Sub(t.vertices[1].pos, t.vertices[0].pos),
                                    Sub(t.vertices[2].pos, t.vertices[0].pos));
            EXPECT_NEAR(std::abs(Dot(normal, across)), Length(normal) * Length(across), 1e-3)
                << "normal off the face at " << GLText(mid);
        }
        EXPECT_NEAR(area, plainArea, 1e-3);

        // With back faces culled, a camera sees exactly the faces turned to it, whatever
        // side: each face's winding makes its outer side the front. The camera looks along -z;
        // the feedback gives positions and normals in its frame.
        const struct
        {
            double angle;
            V3 axis;
        } turns[] = {{0, {0, 0, 1}},  {180, {1, 0, 0}}, {90, {0, 1, 0}}, {-90, {0, 1, 0}},
                     {90, {1, 0, 0}}, {-90, {1, 0, 0}}, {37, {1, 2, 3}}, {-123, {3, -1, 2}}};
        for (const auto& turn : turns)
        {
            const auto turned = [&](bool cull)
            {
                return GLRecordFeedback(
                    [&]
                    {
                        if (cull)
                            glEnable(GL_CULL_FACE);
                        glRotated(turn.angle, turn.axis[0], turn.axis[1], turn.axis[2]);
                        DrawVariableFaces(source, box);
                    });
            };
            double seen = 0, facing = 0;
            for (const TFbPrimitive& t : turned(true))
                seen += std::abs(Winding(t)[2]) / 2;
            for (const TFbPrimitive& t : turned(false))
            {
                const V3& n = t.vertices[0].normal;
                facing += std::max(0.0, n[2] / Length(n)) * Length(Winding(t)) / 2;
            }
            EXPECT_NEAR(seen, facing, 1e-3)
                << "turned " << turn.angle << " about " << GLText(turn.axis);
        }

        // Every corner on the grid's lines carries its node's value (centres lie off them).
        const auto texCoords = RecordTexCoords([&] { DrawVariableFaces(source, box); });
        int corners = 0;
        for (const auto& polygon : texCoords)
            for (const TTexVertex& v : polygon)
            {
                const std::array<int, 3> node = NodeAt(v.pos);
                if (node[0] < 0 || node[1] < 0 || node[2] < 0)
                    continue;
                ++corners;
                ASSERT_NEAR(v.s, NodeValue(node) / 1000, 1e-6) << GLText(v.pos);
            }
        EXPECT_GT(corners, 0);
    }
}

TEST_F(ComponentDrawingTest, APlatesColouredFacesShowItsCellsAndEdgeStrips)
{
    const int flatZ[6] = {0, 2, 0, 2, 1, 1};
    const auto part = Part(CPlotComponent::kPlate, 0, flatZ);
    const CSurfaceValues values = NodeValues(*part);
    TShapeSource source = Source(*part);
    source.values = &values;
    source.min = 0;
    source.max = 1000;
    const auto got = RecordTexCoords([&] { DrawShape(source, kShapeVariable); });
    // Fans of four: 2 x 2 cells on each broad face, 2 x 1 on each of the four edges.
    EXPECT_EQ(got.size(), 4u * (2 * 4 + 4 * 2));
    int corners = 0;
    for (const auto& polygon : got)
        for (const TTexVertex& v : polygon)
        {
            // The widened plate's sides lie 0.001 off its plane: take them as on it.
            const std::array<int, 3> node = NodeAt(v.pos, 0.0015);
            if (node[0] < 0 || node[1] < 0 || node[2] < 0)
                continue;
            ++corners;
            ASSERT_NEAR(v.s, NodeValue(node) / 1000, 1e-6) << GLText(v.pos);
        }
    EXPECT_GT(corners, 0);

    // Fewer values than the plate's nodes: nothing drawn, nothing read past the record.
    CSurfaceValues few(nullptr, values.GetCount() - 1, false);
    source.values = &few;
    EXPECT_TRUE(RecordTexCoords([&] { DrawShape(source, kShapeVariable); }).empty());
}

TEST_F(ComponentDrawingTest, ASurfacesMeshValuesColourItsTriangles)
{
    const int full[6] = {0, 2, 0, 2, 0, 3};
    const auto part = Part(CPlotComponent::kSolidSurface, 0, full);
    const float first[12] = {0, 0, 1, 0, 0, 3, 2, 0, 3, 0, 2, 3};
    const float second[12] = {0, 0, -1, 0, 0, 0, 0, 2, 0, 2, 0, 0};
    part->GetOrCreateMesh().AddTriangle(first);
    part->GetOrCreateMesh().AddTriangle(second);
    CSurfaceValues values(nullptr, 6, true);
    for (int i = 0; i < 6; ++i)
        values.GetData()[i] = 100.0 * (i + 1);
    // A third triangle has no values: it is left out.
    part->GetOrCreateMesh().AddTriangle(first);
    TShapeSource source = Source(*part);
    source.values = &values;
    source.min = 0;
    source.max = 1000;
    glColor3d(0.1, 0.2, 0.3);
    const auto got = RecordTexCoords([&] { DrawShape(source, kShapeVariable); });
    ASSERT_EQ(got.size(), 6u);
    // Each fan: the centroid with the mean, then A, B, C, A, each triangle wound counter-
    // clockwise about its normal (+z for the first, -z for the second).
    const struct
    {
        V3 a;
        double sA, sCentre, side;
    } fans[] = {{{-1, -1, 1}, 0.1, 0.2, 1}, {{-1, -1, -1}, 0.4, 0.5, -1}};
    for (int f = 0; f < 2; ++f)
    {
        SCOPED_TRACE(f);
        int atA = 0;
        for (std::size_t k = 3 * static_cast<std::size_t>(f); k < 3u * (f + 1); ++k)
        {
            const auto& t = got[k];
            ASSERT_EQ(t.size(), 3u);
            const V3 w = Cross(Sub(t[1].pos, t[0].pos), Sub(t[2].pos, t[0].pos));
            EXPECT_GT(w[2] * fans[f].side, 0);
            for (const TTexVertex& v : t)
            {
                if (GLNear(v.pos, fans[f].a))
                {
                    ++atA;
                    EXPECT_NEAR(v.s, fans[f].sA, 1e-6);
                }
                else if (std::abs(std::abs(v.pos[0]) - 1) > 1e-3) // off the corners
                {
                    EXPECT_NEAR(v.s, fans[f].sCentre, 1e-6);
                }
            }
        }
        EXPECT_EQ(atA, 2); // the fan's first and last triangles
    }

    // The texturing, winding and colour the drawing sets are put back.
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(frontFace, GL_CCW);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[1], 0.2, 1e-3);
}

TEST_F(ComponentDrawingTest, SymbolListsAreBuiltAndFreedTogether)
{
    BuildSymbolLists();
    EXPECT_EQ(GetFanSymbol().GetLists().count, TGLFanSymbol::kListCount);
    EXPECT_EQ(GetGrilleSymbol().GetLists().count, TGLGrilleSymbol::kListCount);
    EXPECT_NE(GetFanSymbol().GetLists().first, 0u);
    FreeSymbolLists();
    EXPECT_EQ(GetFanSymbol().GetLists().count, 0);
    EXPECT_EQ(GetGrilleSymbol().GetLists().count, 0);
}

TEST_F(ComponentDrawingTest, APlateColouredByAVariableShowsItsCellsInPixels)
{
    // Node values that differ from cell to cell in no regular way, on the range 0..1000.
    const double nodeValues[3][3] = {{0, 800, 200}, {600, 100, 900}, {300, 700, 400}}; // [i][j]
    const int flatZ[6] = {0, 2, 0, 2, 1, 1};
    const auto part = Part(CPlotComponent::kPlate, 0, flatZ);
    const std::vector<std::array<int, 3>> nodes = part->GetSurfaceNodes();
    CSurfaceValues values(nullptr, static_cast<int>(nodes.size()), false);
    for (std::size_t k = 0; k < nodes.size(); ++k)
        values.GetData()[k] = nodeValues[nodes[k][0]][nodes[k][1]];
    TShapeSource source = Source(*part);
    source.values = &values;
    source.min = 0;
    source.max = 1000;
    {
        CGLTestPicture picture;
        ASSERT_TRUE(picture.Create(256, 256));
        // The palette as the view makes it: 256 entries, here red rising and green falling,
        // clamped, nearest.
        GLuint ramp = 0;
        glGenTextures(1, &ramp);
        glBindTexture(GL_TEXTURE_1D, ramp);
        std::vector<GLubyte> texels;
        for (int i = 0; i < 256; ++i)
            texels.insert(texels.end(),
                          {static_cast<GLubyte>(i), static_cast<GLubyte>(255 - i), 0});
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        picture.Clear(-1.28, 1.28, -1.28, 1.28); // 100 pixels a unit; the plate spans -1..1
        glColor3d(0.3, 0.3, 0.3);
        DrawShape(source, kShapeVariable);
        picture.Read();
        glDeleteTextures(1, &ramp);
        // The palette entry a value shows in.
        const auto entry = [](double value) { return std::clamp(int(value / 1000 * 256), 0, 255); };
        // At each cell's centre the mean of its four nodes; on the way from the centre to a
        // corner, 0.8 of the way, the value that far towards that corner's node.
        for (int ci = 0; ci < 2; ++ci)
            for (int cj = 0; cj < 2; ++cj)
            {
                const double mean = (nodeValues[ci][cj] + nodeValues[ci + 1][cj] +
                                     nodeValues[ci][cj + 1] + nodeValues[ci + 1][cj + 1]) /
                                    4;
                const double cx = -0.5 + ci, cy = -0.5 + cj;
                const struct
                {
                    double x, y, value;
                } probes[] = {
                    {cx, cy, mean},
                    {cx - 0.4, cy - 0.4, mean + 0.8 * (nodeValues[ci][cj] - mean)},
                    {cx + 0.4, cy - 0.4, mean + 0.8 * (nodeValues[ci + 1][cj] - mean)},
                    {cx + 0.4, cy + 0.4, mean + 0.8 * (nodeValues[ci + 1][cj + 1] - mean)},
                    {cx - 0.4, cy + 0.4, mean + 0.8 * (nodeValues[ci][cj + 1] - mean)},
                };
                for (const auto& p : probes)
                {
                    const int column = static_cast<int>((p.x + 1.28) * 100);
                    const int row = static_cast<int>((1.28 - p.y) * 100);
                    const std::uint32_t pixel = picture.At(column, row);
                    const int red = static_cast<int>(pixel >> 16);
                    const int green = static_cast<int>((pixel >> 8) & 0xFF);
                    // A pixel is the palette's, not shaded by the caller's colour.
                    EXPECT_EQ(red + green, 255) << "at " << p.x << ", " << p.y;
                    EXPECT_NEAR(red, entry(p.value), 6) << "at " << p.x << ", " << p.y;
                }
            }
        // Outside the plate the background stays.
        EXPECT_EQ(picture.At(5, 5), 0xFFFFFFu);
    }
    ASSERT_TRUE(s_picture->Surface().MakeCurrent());
}
