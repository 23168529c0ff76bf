// SceneTestSupport: the vector arithmetic and winding checks the scene tests read GL's feedback
// with.
#pragma once

#include "tests/common/gl/GLFeedback.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace scene_test
{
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
} // namespace scene_test
