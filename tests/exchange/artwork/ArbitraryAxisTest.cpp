// The arbitrary axis algorithm: the world-z and minus-z cases, the 1/64 threshold, a general
// direction giving a right-handed orthonormal frame, and directions that are no direction.
#include "exchange/artwork/ArbitraryAxis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using TVec = std::array<double, 3>;

TVec Column(const TOcsFrame& frame, int column)
{
    return {frame.m[0][column], frame.m[1][column], frame.m[2][column]};
}

void ExpectVec(const TVec& actual, const TVec& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "component " << i;
}

TEST(ArbitraryAxisTest, AxisDirectionsGiveTheKnownFrames)
{
    const struct
    {
        TVec direction;
        TVec x, y, z;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        // Unnormalised input is normalised first.
        {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // Along world x: z cross N.
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        // Along world y, |Ny| is not small: z cross N = (-1, 0, 0).
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.direction[0] << " " << c.direction[1] << " " << c.direction[2]);
        TOcsFrame frame;
        BuildArbitraryAxisFrame(frame, c.direction.data(), 2.5);
        ExpectVec(Column(frame, 0), c.x);
        ExpectVec(Column(frame, 1), c.y);
        ExpectVec(Column(frame, 2), c.z);
        ExpectVec(Column(frame, 3), {0, 0, 2.5});
    }
}

TEST(ArbitraryAxisTest, ThresholdChoosesTheWorldAxisCrossed)
{
    // Just below 1/64 in x and y: world y is crossed, so x lies in the x-z plane.
    const double small = 1.0 / 64.0 - 1e-6;
    const TVec below = {small, small, 1.0};
    TOcsFrame frame;
    BuildArbitraryAxisFrame(frame, below.data(), 0.0);
    EXPECT_NEAR(Column(frame, 0)[1], 0.0, 1e-15);
    // Past 1/64 after normalising, world z is crossed, so x lies in the x-y plane.
    const TVec at = {0.02, 0.0, 1.0};
    BuildArbitraryAxisFrame(frame, at.data(), 0.0);
    EXPECT_NEAR(Column(frame, 0)[2], 0.0, 1e-15);
}

TEST(ArbitraryAxisTest, GeneralDirectionGivesARightHandedOrthonormalFrame)
{
    const TVec direction = {0.3, -0.7, 0.2};
    TOcsFrame frame;
    BuildArbitraryAxisFrame(frame, direction.data(), 0.0);
    const TVec x = Column(frame, 0), y = Column(frame, 1), z = Column(frame, 2);
    auto dot = [](const TVec& a, const TVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    EXPECT_NEAR(dot(x, x), 1.0, 1e-12);
    EXPECT_NEAR(dot(y, y), 1.0, 1e-12);
    EXPECT_NEAR(dot(x, y), 0.0, 1e-12);
    EXPECT_NEAR(dot(x, z), 0.0, 1e-12);
    // x cross y is z.
    ExpectVec({x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]}, z);
    // A point one unit along the object's x axis lands on that axis; no elevation is added.
    BuildArbitraryAxisFrame(frame, direction.data(), 9.0);
    double point[3] = {1.0, 0.0, 0.0};
    OcsToWcs(frame, point, point);
    ExpectVec({point[0], point[1], point[2]}, x);
}

TEST(ArbitraryAxisTest, NoDirectionGivesTheIdentity)
{
    const TVec zero = {0, 0, 0};
    const TVec broken = {std::nan(""), 0, 1};
    for (const double* direction :
         {static_cast<const double*>(nullptr), zero.data(), broken.data()})
    {
        TOcsFrame frame;
        frame.m[0][1] = 7.0;
        BuildArbitraryAxisFrame(frame, direction, 1.0);
        ExpectVec(Column(frame, 0), {1, 0, 0});
        ExpectVec(Column(frame, 1), {0, 1, 0});
        ExpectVec(Column(frame, 2), {0, 0, 1});
        ExpectVec(Column(frame, 3), {0, 0, 1});
    }
}

TEST(ArbitraryAxisTest, NormalizeReturnsTheLengthAndLeavesZeroAlone)
{
    double x = 3, y = 0, z = 4;
    EXPECT_DOUBLE_EQ(NormalizeVector3(x, y, z), 5.0);
    EXPECT_DOUBLE_EQ(x, 0.6);
    EXPECT_DOUBLE_EQ(z, 0.8);
    x = y = z = 0;
    EXPECT_DOUBLE_EQ(NormalizeVector3(x, y, z), 0.0);
    EXPECT_EQ(x, 0.0);
}
} // namespace
