// TBox2D: growing from the empty state, closed point containment, re-centring and
// normalising swapped bounds.
#include "foundation/TBox2D.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TBox2DTest, EmptyStateAndGrowing)
{
    TBox2D box;
    // Both boxes are in the empty state, so nothing is added and the result, which reports a
    // change, is false.
    EXPECT_FALSE(box.Include(TBox2D()));
    EXPECT_TRUE(box.IncludePoint({1, 2}));
    EXPECT_EQ(box, TBox2D({1, 2}, {1, 2}));
    EXPECT_FALSE(box.IncludePoint({1, 2}));
    EXPECT_TRUE(box.Include(TBox2D({0, 2}, {1, 5})));
    EXPECT_EQ(box, TBox2D({0, 2}, {1, 5}));
    EXPECT_EQ(box.GetSize(), (TPoint2D{1, 3}));
    box.SetEmpty();
    EXPECT_EQ(box, TBox2D());
    box.SetZero();
    EXPECT_EQ(box, TBox2D({0, 0}, {0, 0}));
}

TEST(TBox2DTest, ContainsPointIsClosed)
{
    const TBox2D box({0, 0}, {2, 1});
    struct Case
    {
        TPoint2D p;
        // Comparisons with NaN are false, so the NaN row comes out as outside only while
        // containment is written as conditions that must hold, not as reasons to reject.
        bool inside;
    } cases[] = {
        {{1, 0.5}, true},    {{0, 0}, true},
        {{2, 1}, true},      {{2.5, 0.5}, false},
        {{1, -0.25}, false}, {{std::numeric_limits<double>::quiet_NaN(), 0.5}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        EXPECT_EQ(box.ContainsPoint(c.p), c.inside);
    }
}

TEST(TBox2DTest, CenterAtMovesWithoutResizing)
{
    TBox2D box({0, 0}, {2, 1});
    // The centre goes from (1, 0.5) to (10, -10), so both corners shift by (9, -10.5) and the size
    // stays 2 by 1.
    box.CenterAt({10, -10});
    EXPECT_EQ(box, TBox2D({9, -10.5}, {11, -9.5}));
}

TEST(TBox2DTest, NormalizeSwapsReversedAxes)
{
    // Only x is reversed here (3 > 1); y is already in order and must stay, so each axis is
    // decided on its own.
    TBox2D box({3, 0}, {1, 2});
    box.Normalize();
    EXPECT_EQ(box, TBox2D({1, 0}, {3, 2}));
    TBox2D flipped({0, 5}, {1, -5});
    flipped.Normalize();
    EXPECT_EQ(flipped, TBox2D({0, -5}, {1, 5}));
}
