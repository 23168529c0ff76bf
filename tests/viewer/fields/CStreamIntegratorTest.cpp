// Tests of the streamline integrator on analytic flows whose paths are known: straight lines
// in a uniform flow, circles in solid-body rotation, hyperbolas near a stagnation point; the
// stops at walls, solids, stagnation and where the velocity has no value; the frame.
#include "viewer/fields/CStreamIntegrator.h"

#include "FlowTestSupport.h"

#include "viewer/fields/TMatrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{

struct TPathPoint
{
    double p[3];
    double distance;
    double colour;
};

// The positions of a trace, the seed first; at most `limit` steps.
std::vector<TPathPoint> Trace(const CStreamIntegrator& integrator, std::array<double, 3> seed,
                              bool backward = false, int limit = 100000,
                              TraceCursor* out = nullptr)
{
    TraceCursor cursor;
    cursor.ResetCell();
    cursor.ResetColourCache();
    std::vector<TPathPoint> path;
    if (!integrator.BeginTrace(cursor, seed.data()))
        return path;
    auto add = [&path, &cursor] {
        path.push_back({{cursor.position[0], cursor.position[1], cursor.position[2]},
                        cursor.distance,
                        cursor.colourValue});
    };
    add();
    for (int i = 0; i < limit && integrator.Advance(cursor, backward); ++i)
        add();
    if (out)
        *out = cursor;
    return path;
}

TEST(CStreamIntegratorTest, UniformFlowGivesStraightLinesToTheOutlet)
{
    TFlowSetup flow(MakeGridFrom(Lines(0, 10, 10), Lines(0, 1, 4), Lines(0, 1, 4)));
    flow.Fill([](double, double, double) { return std::array<double, 3>{2.0, 0.0, 0.0}; });
    flow.Build();
    const CStreamIntegrator& integrator = flow.integrator;
    const CScalarField* t = flow.container->FindField(&flow.temperature);
    flow.integrator.SetColourVariable(&flow.temperature, t);

    TraceCursor cursor;
    cursor.ResetCell();
    cursor.ResetColourCache();
    const double seed[3] = {0.5, 0.3, 0.7};
    ASSERT_TRUE(integrator.BeginTrace(cursor, seed));
    EXPECT_DOUBLE_EQ(cursor.speed, 1.0);
    EXPECT_DOUBLE_EQ(cursor.direction[0], 1.0);
    // Zero error: the first step is accepted at h = 1 (two steps) and h grows a hundredfold.
    ASSERT_TRUE(integrator.Advance(cursor, false));
    EXPECT_DOUBLE_EQ(cursor.distance, 2.0);
    EXPECT_DOUBLE_EQ(cursor.h, 100.0);

    const std::vector<TPathPoint> path = Trace(integrator, {0.5, 0.3, 0.7});
    ASSERT_GE(path.size(), 3u);
    for (const TPathPoint& point : path)
    {
        EXPECT_EQ(point.p[1], 0.3);
        EXPECT_EQ(point.p[2], 0.7);
        EXPECT_NEAR(point.distance, point.p[0] - 0.5, 1e-12);
        EXPECT_NEAR(point.colour, point.p[0], 1e-12); // T = x along the path
    }
    const double end = path.back().p[0];
    EXPECT_LE(end, 10.0);
    EXPECT_GT(end, 10.0 - 1e-5);
    // Backward the same line runs to the inlet.
    const std::vector<TPathPoint> back = Trace(integrator, {5.5, 0.3, 0.7}, true);
    ASSERT_GE(back.size(), 3u);
    EXPECT_GE(back.back().p[0], 0.0);
    EXPECT_LT(back.back().p[0], 1e-4);
    EXPECT_EQ(back.back().p[1], 0.3);
}

TEST(CStreamIntegratorTest, ForwardAndBackwardStopsAtAWall)
{
    // A small domain, so that the axis tolerance (1e-8 of the extent) lies below the backward
    // minimum step: a forward trace creeps closer to the wall than a backward one.
    TFlowSetup flow(MakeGridFrom(Lines(0, 1e-2, 4), Lines(0, 1e-2, 2), Lines(0, 1e-2, 2)));
    flow.Fill([](double, double, double) { return std::array<double, 3>{1.0, 0.0, 0.0}; });
    flow.Build();
    const std::vector<TPathPoint> forward = Trace(flow.integrator, {2e-3, 5e-3, 5e-3});
    const std::vector<TPathPoint> backward = Trace(flow.integrator, {8e-3, 5e-3, 5e-3}, true);
    ASSERT_FALSE(forward.empty());
    ASSERT_FALSE(backward.empty());
    const double forwardGap = 1e-2 - forward.back().p[0];
    const double backwardGap = backward.back().p[0];
    EXPECT_GE(forwardGap, 0.0);
    EXPECT_GE(backwardGap, 0.0);
    EXPECT_LT(forwardGap, 1e-8);
    EXPECT_GT(backwardGap, 1e-8);
    EXPECT_LT(backwardGap, 1e-5);
}

TEST(CStreamIntegratorTest, ABlockInTheWayStopsTheTraceAtItsFace)
{
    TFlowSetup flow(MakeGridFrom(Lines(0, 10, 10), Lines(0, 2, 4), Lines(0, 2, 4)));
    flow.Fill([](double, double, double) { return std::array<double, 3>{1.0, 0.1, 0.0}; });
    ASSERT_NE(flow.AddComponent(6, 0, {5, 6, 0, 4, 0, 4}), nullptr); // x 5..6, whole section
    flow.Build();
    const std::vector<TPathPoint> path = Trace(flow.integrator, {0.5, 0.2, 1.0});
    ASSERT_GE(path.size(), 2u);
    for (const TPathPoint& point : path)
    {
        EXPECT_LE(point.p[0], 5.0);
        EXPECT_FALSE(flow.detector.IsInsideComponent(point.p));
    }
    EXPECT_GT(path.back().p[0], 5.0 - 1e-5);
    // A seed inside the block gives no trace.
    EXPECT_TRUE(Trace(flow.integrator, {5.5, 1.0, 1.0}).empty());
}

TEST(CStreamIntegratorTest, SolidBodyRotationClosesItsCircle)
{
    TFlowSetup flow(MakeGridFrom(Lines(0, 2, 20), Lines(0, 2, 20), Lines(0, 1, 2)));
    flow.Fill([](double x, double y, double) {
        return std::array<double, 3>{-(y - 1.0), x - 1.0, 0.0};
    });
    flow.Build();
    const double radius = 0.5;
    const double turn = 2 * std::numbers::pi * radius;
    const std::vector<TPathPoint> path = Trace(flow.integrator, {1.5, 1.0, 0.5}, false, 100000);
    ASSERT_GE(path.size(), 10u);
    bool closed = false;
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        const TPathPoint& a = path[i - 1];
        const TPathPoint& b = path[i];
        EXPECT_NEAR(std::hypot(b.p[0] - 1.0, b.p[1] - 1.0), radius, 1e-6);
        EXPECT_EQ(b.p[2], 0.5);
        if (a.distance < turn && b.distance >= turn)
        {
            // Along the chord to the arc length of one turn: back at the seed.
            const double w = (turn - a.distance) / (b.distance - a.distance);
            const double x = a.p[0] + w * (b.p[0] - a.p[0]);
            const double y = a.p[1] + w * (b.p[1] - a.p[1]);
            EXPECT_NEAR(x, 1.5, 1e-3);
            EXPECT_NEAR(y, 1.0, 1e-3);
            closed = true;
            break;
        }
    }
    EXPECT_TRUE(closed);
}

// v = (1, g(x), 0) with g sampled on the x lines: between lines the blend is linear in x, its
// slope jumps at every line, and the path is y(x) = y0 + the integral of the blend, exactly.
// Steps across those jumps are where the error estimate behaves worst.
TEST(CStreamIntegratorTest, PathThroughSlopeJumpsFollowsTheBlendedField)
{
    constexpr int kCells = 40;
    constexpr double kWidth = 10.0 / kCells;
    auto g = [](double x) { return 0.8 * std::sin(1.3 * x) + 0.3 * std::cos(3.1 * x); };
    TFlowSetup flow(MakeGridFrom(Lines(0, 10, kCells), Lines(0, 6, 3), Lines(0, 1, 1)));
    flow.Fill([&g](double x, double, double) { return std::array<double, 3>{1.0, g(x), 0.0}; });
    flow.Build();
    // The integral of the blend of g from 0 to x.
    auto integral = [&g](double x)
    {
        double sum = 0.0;
        int i = 0;
        for (; (i + 1) * kWidth <= x && i < kCells; ++i)
            sum += 0.5 * kWidth * (g(i * kWidth) + g((i + 1) * kWidth));
        const double u = x - i * kWidth;
        const double g0 = g(i * kWidth);
        const double g1 = g((i + 1) * kWidth);
        return sum + g0 * u + (g1 - g0) * u * u / (2 * kWidth);
    };
    for (const double x0 : {0.05, 1.3, 4.0})
    {
        SCOPED_TRACE(testing::Message() << "seed at x = " << x0);
        const double y0 = 3.0;
        const std::vector<TPathPoint> path = Trace(flow.integrator, {x0, y0, 0.5});
        ASSERT_GE(path.size(), 10u);
        for (const TPathPoint& point : path)
        {
            EXPECT_NEAR(point.p[1], y0 + integral(point.p[0]) - integral(x0), 1e-6);
            EXPECT_EQ(point.p[2], 0.5);
        }
        EXPECT_GT(path.back().p[0], 10.0 - 1e-5);
    }
}

TEST(CStreamIntegratorTest, StagnationPointFlowFollowsTheHyperbolaAndStops)
{
    // v = (x - 1, 1 - y): paths (x - 1)(y - 1) = const, stagnation at (1, 1).
    TFlowSetup flow(MakeGridFrom(Lines(0, 2, 8), Lines(0, 2, 8), Lines(0, 1, 1)));
    flow.Fill([](double x, double y, double) { return std::array<double, 3>{x - 1, 1 - y, 0}; });
    flow.Build();
    const std::vector<TPathPoint> path = Trace(flow.integrator, {1.2, 1.9, 0.5});
    ASSERT_GE(path.size(), 3u);
    for (const TPathPoint& point : path)
        EXPECT_NEAR((point.p[0] - 1) * (point.p[1] - 1), 0.2 * 0.9, 1e-6);
    EXPECT_GT(path.back().p[0], 2.0 - 1e-5); // out through x = 2
    // At the stagnation point there is no direction. On the incoming axis the trace ends
    // without passing the point: a step whose stages straddle it cancels out and moves less
    // than the tolerance.
    EXPECT_TRUE(Trace(flow.integrator, {1.0, 1.0, 0.5}).empty());
    const std::vector<TPathPoint> axis = Trace(flow.integrator, {1.0, 1.8, 0.5});
    ASSERT_GE(axis.size(), 2u);
    ASSERT_LT(axis.size(), 100u);
    EXPECT_GE(axis.back().p[1], 1.0);
    EXPECT_LT(axis.back().p[1], 1.8);
    EXPECT_EQ(axis.back().p[0], 1.0);
}

TEST(CStreamIntegratorTest, VelocityWithoutValueEndsTheTrace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TFlowSetup flow(MakeGridFrom(Lines(0, 10, 10), Lines(0, 1, 2), Lines(0, 1, 2)));
    flow.Fill([nan](double x, double, double) {
        return x >= 6 ? std::array<double, 3>{nan, nan, nan} : std::array<double, 3>{1, 0, 0};
    });
    flow.Build();
    const std::vector<TPathPoint> path = Trace(flow.integrator, {0.5, 0.5, 0.5});
    ASSERT_GE(path.size(), 2u);
    for (const TPathPoint& point : path)
        for (double c : point.p)
            EXPECT_FALSE(std::isnan(c));
    // The cell [5, 6] has corners without value; the trace ends where it begins.
    EXPECT_LE(path.back().p[0], 5.0);
    EXPECT_GT(path.back().p[0], 5.0 - 1e-3);
    EXPECT_TRUE(Trace(flow.integrator, {7.0, 0.5, 0.5}).empty());
    // Without velocity fields nothing is traced.
    flow.integrator.SetVelocityFields(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Trace(flow.integrator, {0.5, 0.5, 0.5}).empty());
}

TEST(CStreamIntegratorTest, SeedsOnAndOutsideTheDomain)
{
    TFlowSetup flow(MakeGridFrom(Lines(0, 4, 4), Lines(0, 1, 1), Lines(0, 1, 1)));
    flow.Fill([](double, double, double) { return std::array<double, 3>{0.0, 1.0, 0.0}; });
    flow.Build();
    EXPECT_FALSE(Trace(flow.integrator, {0.0, 0.0, 0.0}).empty()); // a corner counts
    EXPECT_TRUE(Trace(flow.integrator, {-1e-9, 0.5, 0.5}).empty());
    EXPECT_TRUE(Trace(flow.integrator, {2.0, 0.5, std::nan("")}).empty());
    EXPECT_DOUBLE_EQ(flow.integrator.GetTenthExtent(), 0.4);
    EXPECT_DOUBLE_EQ(flow.integrator.GetTwentiethExtent(), 0.2);
}

TEST(CStreamIntegratorTest, StraightPathFrameTurnsOnlyByTheVorticity)
{
    // v = (1, -a z, a y): straight along the X axis at y = z = 0, streamwise vorticity 2a.
    const double a = 0.3;
    TFlowSetup flow(MakeGridFrom(Lines(0, 10, 10), Lines(-1, 1, 4), Lines(-1, 1, 4)));
    flow.Fill([a](double, double y, double z) { return std::array<double, 3>{1, -a * z, a * y}; });
    flow.Build();
    TraceCursor cursor;
    const std::vector<TPathPoint> path =
        Trace(flow.integrator, {0.5, 0.0, 0.0}, false, 100000, &cursor);
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(cursor.vorticity[0], 2 * a, 1e-12);
    TMatrix3x3 expected;
    const double xAxis[3] = {1, 0, 0};
    RotationMatrixAxisAngle(expected, a * cursor.distance, xAxis);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(cursor.frame.m[r][c], expected.m[r][c], 1e-9) << r << "," << c;

    // A turn of the path turns the frame with it.
    TMatrix3x3 frame = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const double zero[3] = {0, 0, 0};
    const double previous[3] = {1, 0, 0};
    const double next[3] = {0, 1, 0};
    CStreamIntegrator::UpdateFrame(zero, previous, next, 1.0, frame);
    EXPECT_NEAR(frame.m[0][0], 0.0, 1e-15);
    EXPECT_NEAR(frame.m[1][0], 1.0, 1e-15);
    EXPECT_NEAR(frame.m[2][2], 1.0, 1e-15);
}

} // namespace
