// Values onto the palette: the ends, values beyond the range, a range without width and values
// that are no numbers.
#include "viewer/fields/PaletteScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PaletteScale, ValuesFallOnTheirEntryAndCoordinate)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double v, min, max;
        int index;
        double coordinate;
    } cases[] = {
        {20, 20, 80, 0, 0},
        {80, 20, 80, 255, 1},
        {50, 20, 80, 127, 0.5},
        {79.9, 20, 80, 254, 59.9 / 60},
        {10, 20, 80, 0, -10.0 / 60},  // below: the first entry; the coordinate is not clamped
        {200, 20, 80, 255, 3},        // above: the last entry
        {-5, 80, 20, 255, 85.0 / 60}, // a reversed range counts from its minimum
        {5, 5, 5, 0, 0},              // no width
        {7, 5, 5, 0, 0},
        {nan, 20, 80, 0, 0}, // not a number
        {50, nan, 80, 0, 0},
        {inf, 20, 80, 255, inf},
        {-inf, 20, 80, 0, -inf},
        {50, -inf, inf, 0, 0}, // an unbounded range has no scale
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.v << " in " << c.min << ".." << c.max);
        EXPECT_EQ(PaletteIndex(c.v, c.min, c.max), c.index);
        if (std::isinf(c.coordinate))
            EXPECT_EQ(PaletteCoordinate(c.v, c.min, c.max), c.coordinate);
        else
            EXPECT_NEAR(PaletteCoordinate(c.v, c.min, c.max), c.coordinate, 1e-12);
    }
}
