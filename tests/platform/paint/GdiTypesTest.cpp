// The painting value types: colour channels and the rectangle operations whose edge rules
// (exclusive right and bottom, empty results) the drawing code relies on.
#include "platform/paint/GdiTypes.h"

#include <gtest/gtest.h>

TEST(GdiTypesTest, ColoursAreBlueGreenRed)
{
    constexpr COLORREF c = RGB(0x12, 0x34, 0x56);
    static_assert(c == 0x00563412);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
    EXPECT_EQ(RGB(0x1FF, 0, 0), 0xFFu);
}

TEST(GdiTypesTest, RectangleOperations)
{
    CRect r(2, 3, 6, 8);
    EXPECT_TRUE(r.PtInRect({2, 3}));
    EXPECT_FALSE(r.PtInRect({6, 3}));
    EXPECT_FALSE(r.PtInRect({2, 8}));
    EXPECT_EQ(r.Size(), CSize(4, 5));

    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(r, CRect(5, 0, 10, 4)));
    EXPECT_EQ(overlap, CRect(5, 3, 6, 4));
    EXPECT_FALSE(overlap.IntersectRect(r, CRect(6, 3, 9, 8)));
    EXPECT_EQ(overlap, CRect());

    CRect both;
    EXPECT_TRUE(both.UnionRect(CRect(), r));
    EXPECT_EQ(both, r);
    EXPECT_TRUE(both.UnionRect(r, CRect(0, 0, 1, 1)));
    EXPECT_EQ(both, CRect(0, 0, 6, 8));

    CRect swapped(6, 8, 2, 3);
    EXPECT_TRUE(swapped.IsRectEmpty());
    swapped.NormalizeRect();
    EXPECT_EQ(swapped, r);
    swapped.DeflateRect(1, 1);
    EXPECT_EQ(swapped, CRect(3, 4, 5, 7));
}
