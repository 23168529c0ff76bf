// Slider scales: linear and exponential maps and their inverses over curvatures of our own, the
// curvature that puts a middle value at the middle position (also on a scale running
// backwards), and values beyond the ends snapping to them.
#include "viewer/dialogs/SliderScales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int kRange = 100000;

TEST(SliderScalesTest, LinearScaleAndItsInverse)
{
    struct TCase
    {
        double minimum, maximum;
        int position;
        double value;
    };
    const TCase cases[] = {
        {0, 2.5, 0, 0},      {0, 2.5, kRange, 2.5}, {0, 2.5, 20000, 0.5},
        {10, -10, 25000, 5}, {-1, 1, 50000, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.position);
        EXPECT_NEAR(LinSliderValue(c.position, kRange, c.minimum, c.maximum), c.value, 1e-12);
        EXPECT_EQ(LinSliderPosition(c.value, kRange, c.minimum, c.maximum), c.position);
    }
    // Beyond the ends: the ends' positions.
    EXPECT_EQ(LinSliderPosition(-3, kRange, 0, 2.5), 0);
    EXPECT_EQ(LinSliderPosition(9, kRange, 0, 2.5), kRange);
    EXPECT_EQ(LinSliderPosition(NAN, kRange, 0, 2.5), 0);
}

TEST(SliderScalesTest, ExponentialScaleAndItsInverse)
{
    struct TCase
    {
        const char* what;
        double minimum, maximum, k;
    };
    const TCase cases[] = {
        {"vector size", 0.1, 50.0, 5.0},
        {"gentle", 1, 2, 0.3},
        {"falling curve", 0, 100, -4},
        {"backwards", 10, 0.1, ExpSliderCurvature(10, 1, 0.1)},
        {"tiny curvature is linear", 0, 1, 1e-12},
        {"no curvature is linear", 0, 1, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(ExpSliderValue(0, kRange, c.minimum, c.maximum, c.k), c.minimum);
        EXPECT_NEAR(ExpSliderValue(kRange, kRange, c.minimum, c.maximum, c.k), c.maximum, 1e-12);
        for (const int position : {0, 1, 777, 25942, 50000, 99999, kRange})
        {
            SCOPED_TRACE(position);
            const double value = ExpSliderValue(position, kRange, c.minimum, c.maximum, c.k);
            EXPECT_TRUE(std::isfinite(value));
            EXPECT_EQ(ExpSliderPosition(value, kRange, c.minimum, c.maximum, c.k), position);
        }
    }
    // The vector size slider: the middle, and the default 1.0 where it loads.
    EXPECT_NEAR(ExpSliderValue(50000, kRange, 0.1, 50.0, 5.0),
                0.1 + 49.9 * (std::exp(2.5) - 1) / (std::exp(5.0) - 1), 1e-12);
    EXPECT_NEAR(ExpSliderValue(50000, kRange, 0.1, 50.0, 5.0), 3.885, 1e-3);
    EXPECT_EQ(ExpSliderPosition(1.0, kRange, 0.1, 50.0, 5.0), 25942);
    // A curvature of 0 is the linear scale.
    EXPECT_DOUBLE_EQ(ExpSliderValue(30000, kRange, 2, 4, 0), 2.6);
    EXPECT_EQ(ExpSliderPosition(2.6, kRange, 2, 4, 0), 30000);
    // Beyond the ends on either side of either curve: the ends' positions.
    EXPECT_EQ(ExpSliderPosition(-100, kRange, 0.1, 50.0, 5.0), 0);
    EXPECT_EQ(ExpSliderPosition(900, kRange, 0.1, 50.0, 5.0), kRange);
    EXPECT_EQ(ExpSliderPosition(-100, kRange, 0, 100, -4), 0);
    EXPECT_EQ(ExpSliderPosition(900, kRange, 0, 100, -4), kRange);
}

TEST(SliderScalesTest, CurvatureThroughAMiddleValue)
{
    struct TCase
    {
        double minimum, middle, maximum;
    };
    const TCase cases[] = {{10, 1, 0.1}, {0.1, 3, 50}, {0, 80, 100}, {0, 50, 100}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.middle);
        const double k = ExpSliderCurvature(c.minimum, c.middle, c.maximum);
        EXPECT_DOUBLE_EQ(ExpSliderValue(0, kRange, c.minimum, c.maximum, k), c.minimum);
        EXPECT_NEAR(ExpSliderValue(kRange / 2, kRange, c.minimum, c.maximum, k), c.middle, 1e-9);
        EXPECT_NEAR(ExpSliderValue(kRange, kRange, c.minimum, c.maximum, k), c.maximum, 1e-9);
    }
    // Halfway: no curvature, where the exponential formula has none to give.
    EXPECT_EQ(ExpSliderCurvature(0, 50, 100), 0);
    // A middle at or beyond an end has no curve through it.
    EXPECT_EQ(ExpSliderCurvature(0, 0, 100), 0);
    EXPECT_EQ(ExpSliderCurvature(0, 150, 100), 0);
}

} // namespace
