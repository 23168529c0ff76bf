// The component symbols and arrowheads through GL's feedback mode, drawn directly (feedback does
// not report what display lists draw): fan boxes square and not, grilles with and without room
// for holes and slats, vector arrows of no length, and prepared arrowheads.
#include "viewer/scenegl/GLArrows.h"
#include "viewer/scenegl/TGLFanSymbol.h"
#include "viewer/scenegl/TGLGrilleSymbol.h"

#include "viewer/fields/TMatrix4x4.h"

#include "tests/common/gl/GLFeedback.h"
#include "tests/platform/gl/GLTestPicture.h"
#include "tests/viewer/scenegl/SceneTestSupport.h"

#include "common/gl/TGLFanGadget.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
using namespace scene_test;

using SymbolsTest = CScenePictureTest;
} // namespace

TEST_F(SymbolsTest, FanPartsFaceTheirNormals)
{
    const TGLFanSymbol fan(GetBuiltInFanSymbol());
    // Hub, shroud (facing its axis) and housing, each in the symbol's unit frame.
    for (const int list : {1, 2, 3, 4})
    {
        SCOPED_TRACE(list);
        const auto got = GLRecordFeedback([&] { fan.DrawList(list); });
        ASSERT_FALSE(got.empty());
        ExpectWoundTowardsNormals(got);
    }
    for (const TFbPrimitive& p : GLRecordFeedback([&] { fan.DrawList(3); }))
        for (const TFbVertex& v : p.vertices)
            EXPECT_LT(v.normal[0] * v.pos[0] + v.normal[1] * v.pos[1], 0) << "the shroud faces in";
    // The outline parts are lines; the outline fan has no housing.
    EXPECT_EQ(Count(GLRecordFeedback([&] { fan.DrawList(8); }), TFbPrimitive::Line), 16);
    EXPECT_TRUE(GLRecordFeedback([&] { fan.DrawList(9); }).empty());
}

TEST_F(SymbolsTest, FanBoxesKeepARoundFanAndFillTheLeftoverStrips)
{
    const TGLFanSymbol fan(GetBuiltInFanSymbol());
    const struct
    {
        const char* name;
        double box[6];
        int strips;
    } cases[] = {
        {"square", {0, 0, 0, 1, 1, 0.2}, 0},
        {"wide", {0, 0, 0, 2, 1, 0.2}, 2},
        {"tall", {-0.5, -1, 0.1, 0.5, 1.5, 0.3}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double* b = c.box;
        const double cx = (b[0] + b[3]) / 2, cy = (b[1] + b[4]) / 2;
        const double r = std::min(b[3] - b[0], b[4] - b[1]) / 2;
        const auto solid = GLRecordFeedback([&] { fan.DrawImmediate(c.box, true); });
        const auto wire = GLRecordFeedback([&] { fan.DrawImmediate(c.box, false); });
        int stripVertices = 0;
        bool circle = false;
        for (const TFbPrimitive& p : solid)
            for (const TFbVertex& v : p.vertices)
            {
                const double dx = v.pos[0] - cx, dy = v.pos[1] - cy;
                if (std::abs(dx) > r + 1e-4 || std::abs(dy) > r + 1e-4)
                {
                    // Outside the fan's square: a strip, flat at the box's bottom.
                    ++stripVertices;
                    EXPECT_NEAR(v.pos[2], b[2], 1e-4);
                    EXPECT_NEAR(std::abs(v.normal[2]), 1, 1e-4);
                }
                circle = circle || std::abs(std::hypot(dx, dy) - r) < 1e-3;
            }
        EXPECT_TRUE(circle) << "the shroud's circle of the smaller half side";
        // Two two-sided rectangles: four quads, two triangles each.
        EXPECT_EQ(stripVertices > 0, c.strips > 0);
        EXPECT_EQ(Count(solid, TFbPrimitive::Polygon) -
                      Count(GLRecordFeedback(
                                [&]
                                {
                                    const double square[6] = {cx - r, cy - r, b[2],
                                                              cx + r, cy + r, b[5]};
                                    fan.DrawImmediate(square, true);
                                }),
                            TFbPrimitive::Polygon),
                  c.strips * 4);
        // The outline fan is lines only, all inside the square.
        EXPECT_EQ(Count(wire, TFbPrimitive::Polygon), 0);
        EXPECT_GT(Count(wire, TFbPrimitive::Line), 0);
    }
}

TEST_F(SymbolsTest, GrillesGetHolesAndSlatsOnlyWhereThereIsRoom)
{
    const TGLGrilleSymbol& grille = GetGrilleSymbol();
    const struct
    {
        const char* name;
        double box[6];
        bool solid, perforated;
        int triangles, lines;
        int holes;
    } cases[] = {
        // The plate (12 quads), and 6 x 3 holes of two quads each: 1.4 / 7 = 0.2 across x,
        // int(0.7 / 0.2 + 0.5) = 4 rows.
        {"perforated", {0, 0, 0, 1.4, 0.7, 0.02}, true, true, 24 + 18 * 4, 0, 18},
        // Narrower than 1/14 of its length: no column of holes.
        {"perforated, too narrow", {0, 0, 0, 0.05, 1.4, 0.02}, true, true, 24, 0, 0},
        {"perforated outline", {0, 0, 0, 1.4, 0.7, 0.02}, false, true, 0, 12, 0},
        // Louvres: the frame's four sides both ways (8 quads) and int(1.25 / 0.15) = 8 slats.
        {"louvres across x", {0, 0, 0, 1.25, 0.4, 0.05}, true, false, 16 + 8 * 4, 0, 0},
        {"louvres across y", {0, 0, 0, 0.4, 0.95, 0.05}, true, false, 16 + 6 * 4, 0, 0},
        {"louvres, too short for a slat", {0, 0, 0, 0.14, 0.1, 0.05}, true, false, 16, 0, 0},
        {"louvres outline", {0, 0, 0, 1.25, 0.4, 0.05}, false, false, 0, 4 + 8 * 4, 0},
        {"louvres without depth", {0, 0, 0, 1.2, 0.4, 0}, true, false, 16, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto got = GLRecordFeedback(
            [&]
            {
                glColor3ub(255, 255, 255);
                grille.DrawImmediate(c.box, c.solid, c.perforated);
            });
        EXPECT_EQ(Count(got, TFbPrimitive::Polygon), c.triangles);
        EXPECT_EQ(Count(got, TFbPrimitive::Line), c.lines);
        // Holes are the dark triangles, just in front of and behind the plate.
        int dark = 0;
        for (const TFbPrimitive& p : got)
            if (std::abs(p.vertices[0].color[0] - 32.0 / 255) < 1e-3)
            {
                ++dark;
                EXPECT_NEAR(std::abs(p.vertices[0].pos[2] - c.box[2]), 0.005, 1e-4);
                // Each side of a hole faces its own way (the plate and frame are two-sided).
                EXPECT_GT(Dot(Winding(p), p.vertices[0].normal), 0);
            }
        EXPECT_EQ(dark, c.holes * 4);
    }
}

TEST_F(SymbolsTest, VectorArrowsAndPreparedArrowheads)
{
    const double p[3] = {0.1, -0.2, 0.3};
    for (const V3& v : {V3{0, 0, 0}, V3{1e-13, 0, 0}, V3{0, -1e-12, 0}})
        EXPECT_TRUE(
            GLRecordFeedback([&] { GLDrawVectorArrow(p, v.data(), 0.2, false, 0, 0); }).empty())
            << "no length, not even the line";

    const double v[3] = {0.6, 0.3, -0.4};
    const auto got = GLRecordFeedback(
        [&] { GLDrawVectorArrow(p, v, 0.3, true, RGB(255, 0, 0), RGB(0, 0, 255)); });
    // The line from p to p + v in the line colour, then four sides and the base in the head's.
    ASSERT_EQ(got.size(), 1u + 4u + 2u);
    ASSERT_EQ(got[0].kind, TFbPrimitive::Line);
    const V3 tip = {p[0] + v[0], p[1] + v[1], p[2] + v[2]};
    EXPECT_TRUE(GLNear(got[0].vertices[0].pos, V3{p[0], p[1], p[2]}));
    EXPECT_TRUE(GLNear(got[0].vertices[1].pos, tip));
    EXPECT_EQ(got[0].vertices[0].color[0], 1.0);
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const V3 apex = {tip[0] + 0.3 * v[0] / length, tip[1] + 0.3 * v[1] / length,
                     tip[2] + 0.3 * v[2] / length};
    const V3 centre = {(3 * tip[0] + apex[0]) / 4, (3 * tip[1] + apex[1]) / 4,
                       (3 * tip[2] + apex[2]) / 4};
    bool apexSeen = false;
    for (std::size_t i = 1; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].vertices[0].color[2], 1.0);
        V3 mid{0, 0, 0};
        for (const TFbVertex& vertex : got[i].vertices)
        {
            apexSeen = apexSeen || GLNear(vertex.pos, apex);
            for (int k = 0; k < 3; ++k)
                mid[k] += vertex.pos[k] / 3;
        }
        // Each face of the head turns away from the head's middle.
        const V3 n = Cross(Sub(got[i].vertices[1].pos, got[i].vertices[0].pos),
                           Sub(got[i].vertices[2].pos, got[i].vertices[0].pos));
        EXPECT_GT(Dot(n, Sub(mid, centre)), 0);
    }
    EXPECT_TRUE(apexSeen);

    // A head prepared along v and placed at the tip without a further turn is the same head.
    TMatrix3x3 frame, identity;
    DirectionFrame(frame, v[0], v[1], v[2]);
    DirectionFrame(identity, 0, 0, 1);
    TPreparedArrowhead head;
    GLPrepareArrowhead(frame, 0.3, head);
    const auto placed = GLRecordFeedback([&] { GLDrawArrowhead(tip.data(), identity, head); });
    ASSERT_EQ(placed.size(), 6u);
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t k = 0; k < placed[i].vertices.size(); ++k)
        {
            EXPECT_TRUE(GLNear(placed[i].vertices[k].pos, got[i + 1].vertices[k].pos));
            EXPECT_TRUE(GLNear(placed[i].vertices[k].normal, got[i + 1].vertices[k].normal));
        }
}

TEST_F(SymbolsTest, SymbolsCompileTheirListsPerContext)
{
    TGLFanSymbol& fan = GetFanSymbol();
    TGLGrilleSymbol& grille = GetGrilleSymbol();
    fan.Build();
    grille.Build();
    ASSERT_TRUE(fan.GetLists().IsAllocatedHere());
    ASSERT_TRUE(grille.GetLists().IsAllocatedHere());
    EXPECT_EQ(fan.GetLists().count, TGLFanSymbol::kListCount);
    for (int i = 0; i < TGLFanSymbol::kListCount; ++i)
        EXPECT_TRUE(glIsList(static_cast<GLuint>(fan.GetLists().first + i))) << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    fan.FreeLists();
    grille.FreeLists();
    EXPECT_FALSE(fan.GetLists().IsAllocatedHere());
}
