// Snapping a dragged offset: nearest line below the tolerance, first of equal candidates,
// zero tolerance, and the grid-step rule that keeps the smaller correction.
#include "foundation/Snapping.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
TEST(SnappingTest, OffsetSnapsToTheNearestLineOfAnyEdge)
{
    const struct
    {
        std::vector<double> lines;
        std::vector<double> edges;
        double offset;
        double tolerance;
        bool snapped;
        double expected;
    } cases[] = {
        // Edge 1.0 + 0.5 lies 0.1 from line 1.6 and 0.4 from 1.1: the nearer wins.
        {{1.1, 1.6}, {1.0}, 0.5, 0.2, true, 0.6},
        // Both edges checked: the far edge 3.0 + 0.5 is 0.05 from line 3.55.
        {{1.6, 3.55}, {1.0, 3.0}, 0.5, 0.2, true, 0.55},
        // Equal distances keep the first found (edge order, then line order).
        {{0.9, 1.1}, {1.0}, 0.0, 0.5, true, -0.1},
        {{2.0}, {1.0, 3.0}, 0.0, 1.5, true, 1.0},
        // Nothing below the tolerance; exactly at it does not snap either.
        {{5.0}, {1.0}, 0.0, 1.0, false, 0.0},
        {{2.0}, {1.0}, 0.0, 1.0, false, 0.0},
        // A zero tolerance never snaps, not even onto the line itself.
        {{1.0}, {1.0}, 0.0, 0.0, false, 0.0},
        {{}, {1.0}, 0.25, 10.0, false, 0.25},
        {{1.0}, {}, 0.25, 10.0, false, 0.25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " tolerance " +
                     std::to_string(c.tolerance));
        double offset = c.offset;
        EXPECT_EQ(SnapOffsetToLines(c.lines, c.edges, offset, c.tolerance), c.snapped);
        EXPECT_NEAR(offset, c.expected, 1e-12);
    }
}

TEST(SnappingTest, SingleValueSnapsLikeOneEdge)
{
    const std::vector<double> lines = {0.0, 10.0};
    double offset = 1.0;
    EXPECT_TRUE(SnapToNearestLine(lines, 8.5, offset, 1.0));
    EXPECT_DOUBLE_EQ(offset, 1.5);
    offset = 1.0;
    EXPECT_FALSE(SnapToNearestLine(lines, 5.0, offset, 1.0));
    EXPECT_DOUBLE_EQ(offset, 1.0);
}

TEST(SnappingTest, GridStepKeepsTheSmallerCorrection)
{
    const struct
    {
        double step, low, high, offset, expected;
    } cases[] = {
        // Corrections 0.2 (low) and 0.4 (high): the low edge goes onto its multiple.
        {1.0, 0.2, 1.6, 0.0, -0.2},
        // Corrections 0.3 (low) and 0.1 (high): the high edge goes onto its multiple.
        {1.0, 0.3, 1.9, 0.0, 0.1},
        // Equal corrections: the high edge.
        {1.0, 0.25, 1.75, 0.0, 0.25},
        // Half-way goes to the upper multiple; the offset already moved both edges.
        {2.0, 0.0, 3.0, 0.0, 0.0},
        {0.5, 0.1, 0.35, 0.5, 0.4},
        // Negative positions round with floor, not towards zero.
        {1.0, -1.4, -0.8, 0.0, -0.2},
        // One edge given twice (a single dragged face): it goes onto its nearest multiple.
        {1.0, 0.3, 0.3, 0.0, -0.3},
        {0.5, 0.3, 0.3, 0.1, 0.2},
        {1.0, -0.6, -0.6, 0.0, -0.4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("step " + std::to_string(c.step) + " edges " + std::to_string(c.low) + " " +
                     std::to_string(c.high));
        double offset = c.offset;
        SnapToGridStep(c.step, c.low, c.high, offset);
        EXPECT_NEAR(offset, c.expected, 1e-12);
    }
}

TEST(SnappingTest, GridStepThatIsNoStepLeavesTheOffset)
{
    for (const double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(step);
        double offset = 0.3;
        SnapToGridStep(step, 0.2, 1.6, offset);
        EXPECT_DOUBLE_EQ(offset, 0.3);
    }
}
} // namespace
