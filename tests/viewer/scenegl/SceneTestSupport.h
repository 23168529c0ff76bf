// SceneTestSupport: the vector arithmetic, winding checks and texture-coordinate recording the
// scene tests read GL's feedback with.
#pragma once

#include "tests/common/gl/GLFeedback.h"
#include "tests/platform/gl/GLTestPicture.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace scene_test
{
/// A suite whose cases draw in the context of one small surfaceless picture of its own.
class CScenePictureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_picture = new CGLTestPicture;
        ASSERT_TRUE(s_picture->Create(16, 16));
    }
    static void TearDownTestSuite()
    {
        delete s_picture;
        s_picture = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_picture->Surface().MakeCurrent()); }

    static inline CGLTestPicture* s_picture = nullptr;
};

using V3 = std::array<double, 3>;

inline V3 Sub(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline V3 Cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
/// The face normal of a triangle by its winding (counter-clockwise = towards the viewer).
inline V3 Winding(const TFbPrimitive& p)
{
    return Cross(Sub(p.vertices[1].pos, p.vertices[0].pos),
                 Sub(p.vertices[2].pos, p.vertices[0].pos));
}
inline int Count(const std::vector<TFbPrimitive>& prims, TFbPrimitive::Kind kind)
{
    int n = 0;
    for (const TFbPrimitive& p : prims)
        n += p.kind == kind;
    return n;
}
/// Every triangle is wound counter-clockwise seen from its first vertex's normal.
inline void ExpectWoundTowardsNormals(const std::vector<TFbPrimitive>& prims)
{
    for (const TFbPrimitive& p : prims)
    {
        if (p.kind != TFbPrimitive::Polygon)
            continue;
        const V3 n = Winding(p);
        if (Dot(n, n) < 1e-14)
            continue; // too small for the feedback's precision
        EXPECT_GT(Dot(n, p.vertices[0].normal), 0) << GLText(p.vertices[0].pos);
    }
}
/// A vertex of GL's feedback with its texture coordinates.
struct TTexVertex
{
    std::array<double, 3> pos{};
    double s = 0, t = 0;
};

/// The vertices of every polygon `draw` emits, with their texture coordinates (no generation).
inline std::vector<std::vector<TTexVertex>> RecordTexCoords(const std::function<void()>& draw)
{
    glViewport(0, 0, 1000, 1000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, 2, -2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<std::vector<TTexVertex>> out;
    for (GLint i = 0; i < used;)
    {
        const auto token = static_cast<GLint>(buffer[i++]);
        if (token != GL_POLYGON_TOKEN)
            break;
        const auto n = static_cast<GLint>(buffer[i++]);
        std::vector<TTexVertex> polygon;
        for (GLint k = 0; k < n; ++k, i += 11)
            polygon.push_back({{(buffer[i] - 500.0) / 250.0, (buffer[i + 1] - 500.0) / 250.0,
                                4.0 * (buffer[i + 2] - 0.5)},
                               buffer[i + 7],
                               buffer[i + 8]});
        out.push_back(polygon);
    }
    return out;
}

} // namespace scene_test
