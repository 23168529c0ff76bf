// The viewer's GL snapshot and box drawing: projection round trips under both cameras against
// our own matrix arithmetic, and what the box frame, the masked faces and the handle cube emit
// in GL's feedback mode.
#include "viewer/scenegl/SceneGLDraw.h"
#include "viewer/scenegl/TGLMatrices.h"

#include "tests/common/gl/GLFeedback.h"
#include "tests/platform/gl/GLTestPicture.h"
#include "tests/viewer/scenegl/SceneTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
using namespace scene_test;

using SceneGeometryTest = CScenePictureTest;

/// Column-major product out = a b.
void Multiply(const double a[16], const double b[16], double out[16])
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            out[4 * c + r] = 0;
            for (int k = 0; k < 4; ++k)
                out[4 * c + r] += a[4 * k + r] * b[4 * c + k];
        }
}

/// Where GL puts the point in the window, computed here: clip = P M p, then the division by w
/// and the viewport.
V3 OurWindow(const TGLMatrices& m, const V3& p)
{
    double pm[16];
    Multiply(m.projection, m.modelView, pm);
    double clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = pm[r] * p[0] + pm[4 + r] * p[1] + pm[8 + r] * p[2] + pm[12 + r];
    return {m.viewport[0] + m.viewport[2] * (clip[0] / clip[3] + 1) / 2,
            m.viewport[1] + m.viewport[3] * (clip[1] / clip[3] + 1) / 2,
            (clip[2] / clip[3] + 1) / 2};
}
} // namespace

TEST_F(SceneGeometryTest, ProjectAndUnProjectGiveOurPointsBack)
{
    // Points of a scene of size 2 (the view's [-1, 1] cube), corners and inside.
    const V3 points[] = {{0, 0, 0},        {1, 1, 1},           {-1, -1, -1},        {1, -1, 0.5},
                         {0.3, 0.7, -0.9}, {-0.99, 0.01, 0.42}, {1e-7, -1e-7, 0.999}};
    const struct
    {
        const char* camera;
        bool perspective;
    } cameras[] = {{"perspective", true}, {"orthographic", false}};
    for (const auto& camera : cameras)
    {
        SCOPED_TRACE(camera.camera);
        glViewport(3, 5, 61, 43);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (camera.perspective)
            glFrustum(-0.3, 0.4, -0.25, 0.2, 1, 20);
        else
            glOrtho(-2, 2.5, -1.5, 1.7, -3, 12);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.1, -0.2, -6);
        glRotated(33, 0.2, 1, 0.4);
        glScaled(1.3, 1.3, 1.3);

        TGLMatrices m;
        m.Capture();
        EXPECT_EQ(m.viewport[0], 3);
        EXPECT_EQ(m.viewport[3], 43);
        for (const V3& p : points)
        {
            const V3 window = OurWindow(m, p);
            double x = 0, y = 0;
            ASSERT_EQ(m.Project(p.data(), x, y), GL_TRUE);
            EXPECT_NEAR(x, window[0], 1e-9);
            EXPECT_NEAR(y, window[1], 1e-9);
            V3 back{};
            ASSERT_EQ(m.UnProject(x, y, window[2], back.data()), GL_TRUE);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(back[k], p[k], 2e-9) << k;
        }
    }
    // A snapshot whose projection cannot be inverted refuses to unproject.
    TGLMatrices flat;
    flat.projection[10] = 0;
    flat.projection[0] = 0;
    double point[3];
    EXPECT_EQ(flat.UnProject(0.5, 0.5, 0.5, point), GL_FALSE);
}

TEST_F(SceneGeometryTest, BoxFrameStandsRoundEveryFace)
{
    const double lo[3] = {-0.5, -0.25, 0}, hi[3] = {0.5, 0.75, 0.5}, w = 0.125;
    const auto got = GLRecordFeedback([&] { GLDrawBoxFrame(lo, hi, w); });
    // Six faces, four quads each, two triangles a quad.
    ASSERT_EQ(got.size(), 6u * 4u * 2u);
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        const TFbPrimitive& p = got[i];
        const int face = static_cast<int>(i / 8);
        const int axis = face / 2;
        const double side = face % 2 ? 1.0 : -1.0;
        SCOPED_TRACE(testing::Message() << "face " << face);
        // The face's own outward normal, and each triangle turned that way.
        V3 normal{0, 0, 0};
        normal[axis] = side;
        for (const TFbVertex& v : p.vertices)
        {
            EXPECT_TRUE(GLNear(v.normal, normal)) << GLText(v.normal);
            // Each vertex on the face of the box or on that of the grown box.
            const double at = side > 0 ? hi[axis] : lo[axis];
            const bool inner = std::abs(v.pos[axis] - at) < 1e-6;
            const bool outer = std::abs(v.pos[axis] - (at + side * w)) < 1e-6;
            EXPECT_TRUE(inner || outer) << GLText(v.pos);
        }
        EXPECT_GT(Dot(Winding(p), normal), 0);
    }
}

TEST_F(SceneGeometryTest, MaskedFacesTakeTheirWindingFromTheMask)
{
    const double lo[3] = {-1, -0.5, -0.25}, hi[3] = {0.5, 1, 0.75};
    const struct
    {
        unsigned a, b;
        int outward, inward; // faces expected each way
    } cases[] = {
        {63, 0, 63, 0},
        {0, 63, 0, 63},
        {63, 63, 63, 63},
        {15, 15, 15, 15},
        // Mask b names a face by its partner's bit: bit 1 (-x in mask a) is the +x face.
        {1, 1, 1, 2},
        {32, 16, 32, 32},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "masks " << c.a << " " << c.b);
        const auto got = GLRecordFeedback([&] { GLDrawBoxFacesMasked(c.a, c.b, lo, hi); });
        int outward = 0, inward = 0;
        for (std::size_t i = 0; i < got.size(); i += 2)
        {
            const TFbPrimitive& p = got[i];
            // The face from its normal, always the outward one.
            int face = -1;
            for (int k = 0; k < 6; ++k)
            {
                V3 n{0, 0, 0};
                n[k / 2] = k % 2 ? 1 : -1;
                if (GLNear(p.vertices[0].normal, n))
                    face = k;
            }
            ASSERT_GE(face, 0);
            const double at = face % 2 ? hi[face / 2] : lo[face / 2];
            for (const TFbVertex& v : p.vertices)
                EXPECT_NEAR(v.pos[face / 2], at, 1e-6);
            V3 n{0, 0, 0};
            n[face / 2] = face % 2 ? 1 : -1;
            (Dot(Winding(p), n) > 0 ? outward : inward) |= 1 << face;
        }
        EXPECT_EQ(got.size() % 2, 0u);
        EXPECT_EQ(outward, c.outward);
        EXPECT_EQ(inward, c.inward);
    }
}

TEST_F(SceneGeometryTest, HandleCubeIsALitBoxAboutItsPoint)
{
    const double p[3] = {0.25, -0.5, 1}, h = 0.125;
    const auto got = GLRecordFeedback([&] { GLDrawHandleCube(p, h); });
    ASSERT_EQ(got.size(), 12u);
    for (const TFbPrimitive& t : got)
    {
        V3 mid{0, 0, 0};
        for (const TFbVertex& v : t.vertices)
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(std::abs(v.pos[k] - p[k]), h, 1e-6);
                mid[k] += v.pos[k] / 3;
            }
        // Each face turned away from the cube's centre, its normal too.
        const V3 out = Sub(mid, V3{p[0], p[1], p[2]});
        EXPECT_GT(Dot(Winding(t), out), 0);
        EXPECT_GT(Dot(t.vertices[0].normal, out), 0);
    }
}
