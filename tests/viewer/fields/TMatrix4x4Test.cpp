// Tests of the scene matrix's box mappings, the rotation helpers and significant rounding.
#include "viewer/fields/TMatrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(TMatrix4x4Test, BoxesMapOntoTheUnitCubeAndBack)
{
    const double box[6] = {1, 2, 3, 5, 2, 7}; // flat along y
    TMatrix4x4 toCube;
    toCube.MapBoxToUnitCube(box);
    const double corners[2][3] = {{1, 2, 3}, {5, 2, 7}};
    const double expected[2][3] = {{-1, 0, -1}, {1, 0, 1}};
    for (int c = 0; c < 2; ++c)
    {
        double out[3];
        toCube.TransformPoint(corners[c], out);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(out[i], expected[c][i]) << c << " " << i;
    }
    // The flat axis is shifted by -y0 only, not scaled: y = 4 lands on 2.
    double out[3];
    const double above[3] = {1, 4, 3};
    toCube.TransformPoint(above, out);
    EXPECT_DOUBLE_EQ(out[1], 2.0);

    const double target[6] = {-1, -1, -1, 1, 1, 1};
    TMatrix4x4 back;
    back.MapUnitCubeToBox(box);
    const double unit[3] = {1, 1, -1};
    back.TransformPoint(unit, out);
    EXPECT_DOUBLE_EQ(out[0], 5.0);
    EXPECT_DOUBLE_EQ(out[2], 3.0);
    TMatrix4x4 boxToBox;
    boxToBox.MapBoxToBox(corners[0], corners[1], target, target + 3);
    boxToBox.TransformPoint(corners[1], out);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    // A flat source axis is not scaled, only shifted by the target's middle (0 here).
    EXPECT_DOUBLE_EQ(out[1], 2.0);
}

TEST(TMatrix4x4Test, PointsAreDividedOnlyWhenWIsNotOne)
{
    TMatrix4x4 matrix;
    matrix.m[15] = 2.0;
    const double p[3] = {2, 4, 6};
    double out[3];
    matrix.TransformPoint(p, out);
    EXPECT_EQ(out[0], 1.0);
    matrix.m[15] = 1.0;
    matrix.m[3] = 1.0;
    matrix.Transpose();
    EXPECT_EQ(matrix.m[12], 1.0);
    matrix.Transpose();
    matrix.TransformPoint(p, out);
    EXPECT_EQ(out[0], 3.0);
}

TEST(TMatrix4x4Test, DirectionFramesAndRotations)
{
    TMatrix3x3 frame;
    EXPECT_EQ(DirectionFrame(frame, 0, 0, -5), 5.0);
    EXPECT_EQ(frame, (TMatrix3x3{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}));
    EXPECT_EQ(DirectionFrame(frame, 0, 0, 0), 0.0);
    EXPECT_EQ(frame, (TMatrix3x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    // +z goes onto the direction: the third column is the unit vector.
    EXPECT_DOUBLE_EQ(DirectionFrame(frame, 3, 0, 4), 5.0);
    EXPECT_DOUBLE_EQ(frame.m[0][2], 0.6);
    EXPECT_DOUBLE_EQ(frame.m[2][2], 0.8);

    const double z[3] = {0, 0, 2};
    TMatrix3x3 quarter;
    RotationMatrixAxisAngle(quarter, std::numbers::pi / 2, z);
    EXPECT_NEAR(quarter.m[1][0], 1.0, 1e-15); // x goes to y
    TMatrix3x3 half;
    MultiplyMatrix3(half, quarter, quarter);
    EXPECT_NEAR(half.m[0][0], -1.0, 1e-15);

    // No axis: no turn, as DirectionFrame gives for no direction (never NaNs).
    const double none[3] = {0, 0, 0};
    TMatrix3x3 still;
    RotationMatrixAxisAngle(still, 0.7, none);
    EXPECT_EQ(still, (TMatrix3x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));

    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    double rotated[16];
    RotateMatrixAboutAxis(rotated, identity, std::numbers::pi / 2, z);
    // The first column (the image of x) becomes y.
    EXPECT_NEAR(rotated[1], 1.0, 1e-15);
    EXPECT_NEAR(rotated[4], -1.0, 1e-15);
    EXPECT_EQ(rotated[12], 7.0);
    RotateMatrixAboutAxis(rotated, identity, 1.0, none);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rotated[i], identity[i]) << i;
}

TEST(TMatrix4x4Test, RoundingToSignificantDigits)
{
    struct TCase
    {
        double x;
        int digits;
        double down;
        double up;
    };
    const TCase cases[] = {{1234.5, 2, 1200, 1300}, {0.0, 3, 0, 0}, {-1234.5, 2, -1300, -1200},
                           {0.012345, 3, 0.0123, 0.0124}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(RoundDownToSignificant(c.x, c.digits), c.down, 1e-12);
        EXPECT_NEAR(RoundUpToSignificant(c.x, c.digits), c.up, 1e-12);
    }
}
