// Tests of the shared drawing helpers: arrows, masks, fitted and aligned rectangles, and the
// ordered dither of palette pictures.
#include "foundation/DrawHelpers.h"

#include "foundation/TDIBMem.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(DrawHelpersTest, ArrowShaftAndHeadFollowTheOffset)
{
    struct Case
    {
        double dx, dy, head;
        CPoint tip;
        /// A pixel the head covers beyond the tip (none for no head).
        bool hasHead;
        CPoint headPixel;
    };
    const Case cases[] = {
        {20.4, 0.0, 6.0, {40, 20}, true, {44, 20}},
        {0.0, -15.6, 6.0, {20, 4}, true, {20, 0}},
        {20.0, 0.0, 0.5, {40, 20}, false, {}},
        // A short offset draws no shaft but still a head along it (up and to the right).
        {0.2, -0.3, 6.0, {20, 20}, true, {21, 18}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        PaintTestCanvas canvas(60, 40);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush brush(RGB(255, 0, 0));
        canvas.dc().SelectObject(&pen);
        canvas.dc().SelectObject(&brush);
        DrawArrow2D(canvas.dc(), 20, 20, c.dx, c.dy, c.head);
        if (c.tip != CPoint(20, 20))
        {
            // The shaft's first pixel is drawn; a pixel past the tip in the shaft's
            // direction belongs to the head or to nothing.
            EXPECT_EQ(canvas.At(20, 20), RGB(0, 0, 0));
        }
        if (c.hasHead)
            EXPECT_NE(canvas.At(c.headPixel.x, c.headPixel.y), canvas.background());
        else
            EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 0);
    }
    // Nothing at all for a zero offset without a head.
    PaintTestCanvas empty(20, 20);
    DrawArrow2D(empty.dc(), 10, 10, 0.0, 0.0, 0.0);
    EXPECT_EQ(empty.InkBox(), CRect());
}

TEST(DrawHelpersTest, MaskBitmapPaintsItsBlackPixelsAtTheHotSpot)
{
    CBitmap mask;
    ASSERT_TRUE(mask.CreateCompatibleBitmap(nullptr, 3, 2));
    CDC maskDC;
    ASSERT_TRUE(maskDC.CreateCompatibleDC(nullptr));
    maskDC.SelectObject(&mask);
    maskDC.FillSolidRect(0, 0, 3, 2, RGB(255, 255, 255));
    maskDC.SetPixel(0, 0, RGB(0, 0, 0));
    maskDC.SetPixel(2, 1, RGB(0, 0, 0));
    maskDC.SelectObject(static_cast<CBitmap*>(nullptr));
    PaintTestCanvas canvas(20, 20, RGB(0, 192, 192));
    DrawMaskBitmap(canvas.dc(), 10, 10, mask, 1, 1, RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(9, 9), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(11, 10), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 2);
}

TEST(DrawHelpersTest, MaskBitmapInksOnlyItsBlackPixelsOverAnyPicture)
{
    // A 3 x 3 mask with a black diagonal over a picture whose pixels all differ; the ink is
    // coloured, so the OR step counts, and the mask's corner may lie outside the picture.
    CBitmap mask;
    ASSERT_TRUE(mask.CreateCompatibleBitmap(nullptr, 3, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            mask.SetPixelColor(x, y, x == y ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const auto pictureAt = [](int x, int y) { return RGB(20 * x, 20 * y, 200 - 10 * x); };
    struct TCase
    {
        const char* name;
        CPoint at; // where the hot spot (1, 1) goes
        COLORREF ink;
        bool ownContext;
    };
    const TCase cases[] = {
        {"coloured ink inside", {4, 4}, RGB(250, 5, 130), false},
        {"black ink", {4, 4}, RGB(0, 0, 0), false},
        {"white ink", {5, 3}, RGB(255, 255, 255), false},
        {"cut by the top left corner", {0, 0}, RGB(0, 200, 0), false},
        {"through the caller's context", {6, 5}, RGB(9, 99, 199), true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaintTestCanvas canvas(9, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x)
                canvas.dc().SetPixel(x, y, pictureAt(x, y));
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        CBitmap selected;
        ASSERT_TRUE(selected.CreateCompatibleBitmap(nullptr, 2, 2));
        memory.SelectObject(&selected);
        DrawMaskBitmap(canvas.dc(), c.at.x, c.at.y, mask, 1, 1, c.ink,
                       c.ownContext ? &memory : nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x)
            {
                const int mx = x - (c.at.x - 1);
                const int my = y - (c.at.y - 1);
                const bool inked = mx >= 0 && mx < 3 && mx == my;
                EXPECT_EQ(canvas.At(x, y), inked ? c.ink : pictureAt(x, y)) << x << "," << y;
            }
        // The caller's context has its own bitmap back.
        EXPECT_EQ(memory.SelectObject(static_cast<CBitmap*>(nullptr)), &selected);
    }
}

TEST(DrawHelpersTest, FittedAndAlignedRectangles)
{
    EXPECT_EQ(FitAspectRect(CRect(0, 0, 400, 300), 1, 1), CRect(50, 0, 350, 300));
    EXPECT_EQ(FitAspectRect(CRect(10, 10, 110, 410), 2, 1), CRect(10, 185, 110, 235));
    EXPECT_EQ(FitAspectRect(CRect(0, 0, 100, 100), 0, 1), CRect());
    const CRect reference(100, 50, 300, 150);
    struct Case
    {
        unsigned flags;
        CRect expected;
    };
    const Case cases[] = {
        {kAlignLeft | kAlignTop, CRect(100, 50, 140, 70)},
        {kAlignRight, CRect(260, 0, 300, 20)},
        {kAlignCentreHorizontally | kAlignTop, CRect(180, 50, 220, 70)},
        {0, CRect(0, 0, 40, 20)},
    };
    for (const Case& c : cases)
    {
        CRect rect(0, 0, 40, 20);
        AlignRect(rect, reference, c.flags);
        EXPECT_EQ(rect, c.expected) << c.flags;
    }
}

TEST(DrawHelpersTest, DitherActsOnlyForDisplaysOfFewColours)
{
    TDIBMem dib;
    ASSERT_TRUE(dib.Create(8, 8, 8, 256));
    auto* bits = static_cast<std::uint8_t*>(dib.GetInfo().bits);
    const int stride = dib.GetInfo().stride;
    for (int r = 0; r < 8; ++r)
        std::memset(bits + r * stride, 100, 8);
    DitherDibToDisplay(dib, 32);
    DitherDibToDisplay(dib, 24);
    EXPECT_EQ(bits[0], 100);
    DitherDibToDisplay(dib, 16);
    // 100 lies between the entries 96 and 104, half way: half the pixels take each.
    int high = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
        {
            const int v = bits[r * stride + c];
            ASSERT_TRUE(v == 96 || v == 104) << v;
            high += v == 104;
        }
    EXPECT_EQ(high, 32);
}

} // namespace
