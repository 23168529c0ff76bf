// CDC: the calls the model's 2-D views and their printing rely on: poly-polygons, chords, the
// OR pattern, stretched copies, smoothed image fills, anisotropic mapping and nested clipping.
#include "platform/paint/CDC.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

/// A 32-bit bitmap whose pixel (x, y) has the colour `color(x, y)`.
template <class Color> void FillBitmap(CBitmap& bitmap, int width, int height, Color color)
{
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixelColor(x, y, color(x, y));
}

/// Colours within one step per channel: smoothed sampling rounds a little differently at
/// different places.
bool Near(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 1 &&
           std::abs(GetGValue(a) - GetGValue(b)) <= 1 && std::abs(GetBValue(a) - GetBValue(b)) <= 1;
}

/// Fills with the brush and no outline.
void SelectFill(CDC& dc, CBrush& brush)
{
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&brush);
}

} // namespace

TEST(CDCViewCallsTest, PolyPolygonFillModeDecidesTheHole)
{
    // Outer square and an inner one drawn the same way round: the alternate rule leaves the
    // inner square open, the winding rule fills it.
    const CPoint points[] = {{2, 2}, {18, 2}, {18, 18}, {2, 18},
                             {7, 7}, {13, 7}, {13, 13}, {7, 13}};
    const int counts[] = {4, 4};
    struct Case
    {
        int mode;
        COLORREF centre;
    } cases[] = {{ALTERNATE, kWhite}, {WINDING, kRed}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        PaintTestCanvas canvas(20, 20);
        CBrush red(kRed);
        SelectFill(canvas.dc(), red);
        canvas.dc().SetPolyFillMode(c.mode);
        ASSERT_TRUE(canvas.dc().PolyPolygon(points, counts, 2));
        EXPECT_EQ(canvas.At(10, 10), c.centre) << canvas.Dump(kRed);
        EXPECT_EQ(canvas.At(4, 4), kRed);
        EXPECT_EQ(canvas.At(16, 16), kRed);
        EXPECT_EQ(canvas.At(1, 1), kWhite);
    }
    PaintTestCanvas canvas(4, 4);
    const int bad[] = {4, 1};
    EXPECT_FALSE(canvas.dc().PolyPolygon(points, bad, 2));
}

TEST(CDCViewCallsTest, ChordFillsTheHalfOnTheCounterClockwiseSide)
{
    // From the right end to the left end counter-clockwise runs over the top.
    struct Case
    {
        CPoint start, end;
        bool top;
    } cases[] = {{{40, 20}, {0, 20}, true}, {{0, 20}, {40, 20}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.top);
        PaintTestCanvas canvas(40, 40);
        CBrush red(kRed);
        SelectFill(canvas.dc(), red);
        ASSERT_TRUE(canvas.dc().Chord(CRect(0, 0, 40, 40), c.start, c.end));
        const CRect filled = c.top ? CRect(0, 0, 40, 19) : CRect(0, 21, 40, 40);
        const CRect empty = c.top ? CRect(0, 21, 40, 40) : CRect(0, 0, 40, 19);
        EXPECT_EQ(canvas.Count(kRed, empty), 0) << canvas.Dump(kRed);
        EXPECT_GT(canvas.Count(kRed, filled), 500);
        EXPECT_EQ(canvas.At(20, c.top ? 3 : 36), kRed);
        // The half disc of radius 19.5 holds about 597 pixels; one row either way is allowed.
        EXPECT_NEAR(canvas.Count(kRed), 597, 40);
    }
}

TEST(CDCViewCallsTest, OrPatternLightensEveryOtherPixelAndKeepsTheRest)
{
    CBitmap checker;
    FillBitmap(checker, 8, 8, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&checker));
    PaintTestCanvas canvas(12, 12, kRed);
    canvas.dc().SelectObject(&brush);
    ASSERT_TRUE(canvas.dc().PatBlt(2, 2, 6, 6, PATOR));
    EXPECT_EQ(canvas.Count(kWhite), 18) << canvas.Dump(kWhite);
    EXPECT_EQ(canvas.Count(kRed), 144 - 18);
    EXPECT_EQ(canvas.At(3, 2), kWhite);
    EXPECT_EQ(canvas.At(2, 2), kRed);
    // A solid brush ORs its colour in everywhere.
    CBrush blue(kBlue);
    canvas.dc().SelectObject(&blue);
    ASSERT_TRUE(canvas.dc().PatBlt(0, 0, 2, 2, PATOR));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 255));
}

TEST(CDCViewCallsTest, StretchBltDoublesACheckerboardAndHalvesItBackExactly)
{
    CBitmap checker;
    FillBitmap(checker, 8, 8, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlue; });
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(nullptr));
    source.SelectObject(&checker);

    PaintTestCanvas doubled(16, 16, kRed);
    ASSERT_TRUE(doubled.dc().StretchBlt(0, 0, 16, 16, &source, 0, 0, 8, 8, SRCCOPY));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(doubled.At(x, y), checker.GetPixelColor(x / 2, y / 2)) << x << "," << y;

    PaintTestCanvas halved(8, 8, kRed);
    ASSERT_TRUE(halved.dc().StretchBlt(0, 0, 8, 8, &doubled.dc(), 0, 0, 16, 16, SRCCOPY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(halved.At(x, y), checker.GetPixelColor(x, y)) << x << "," << y;
    EXPECT_FALSE(halved.dc().StretchBlt(0, 0, 8, 8, &source, 0, 0, 4, 4, PATCOPY));
}

TEST(CDCViewCallsTest, StretchDIBitsCountsABottomUpSourceFromItsBottomRow)
{
    // Two rows of two pixels, 32 bits, stored bottom row first: bottom blue/green, top red/white.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const std::uint32_t bits[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    PaintTestCanvas canvas(8, 8);
    ASSERT_EQ(
        canvas.dc().StretchDIBits(0, 0, 8, 8, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(6, 1), kWhite);
    EXPECT_EQ(canvas.At(1, 6), kBlue);
    EXPECT_EQ(canvas.At(6, 6), kGreen);
    // The source's bottom row alone, counted from the bottom.
    ASSERT_EQ(
        canvas.dc().StretchDIBits(0, 0, 8, 4, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(canvas.At(1, 1), kBlue);
    EXPECT_EQ(canvas.At(6, 3), kGreen);
    EXPECT_EQ(
        canvas.dc().StretchDIBits(0, 0, 8, 8, 0, 0, 2, 2, nullptr, &info, DIB_RGB_COLORS, SRCCOPY),
        0);
}

TEST(CDCViewCallsTest, TexturedFillsRepeatWithTheScaledPeriod)
{
    // A 4 x 4 texture of distinct colours at scale 2.5 repeats every 10 pixels.
    CBitmap texture;
    FillBitmap(texture, 4, 4, [](int x, int y) { return RGB(40 + 60 * x, 40 + 60 * y, 128); });
    struct Case
    {
        const char* name;
        int shape; // 0 rectangle, 1 ellipse, 2 polygon
    } cases[] = {{"rectangle", 0}, {"ellipse", 1}, {"polygon", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaintTestCanvas canvas(60, 60);
        if (c.shape == 2)
        {
            const CPoint square[] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}};
            ASSERT_TRUE(canvas.dc().FillPolygonTextured(square, 4, texture, 2.5));
        }
        else
            ASSERT_TRUE(canvas.dc().FillTextured(0, 0, 60, 60, texture, 2.5, c.shape == 1));
        int compared = 0;
        for (int y = 15; y < 40; y += 3)
            for (int x = 15; x < 40; x += 3)
            {
                ASSERT_TRUE(Near(canvas.At(x, y), canvas.At(x + 10, y))) << x << "," << y;
                ASSERT_TRUE(Near(canvas.At(x, y), canvas.At(x, y + 10))) << x << "," << y;
                ++compared;
            }
        EXPECT_GT(compared, 50);
        // Half a period on, the picture differs.
        EXPECT_FALSE(Near(canvas.At(21, 21), canvas.At(26, 21)));
        if (c.shape == 1)
        {
            EXPECT_EQ(canvas.At(1, 1), kWhite);
            EXPECT_NE(canvas.At(30, 1), kWhite);
        }
    }
    PaintTestCanvas canvas(4, 4);
    EXPECT_FALSE(canvas.dc().FillTextured(0, 0, 4, 4, texture, 0, false));
}

TEST(CDCViewCallsTest, EvenOddTexturedPolygonLeavesItsHoleOpen)
{
    CBitmap texture;
    FillBitmap(texture, 2, 2, [](int, int) { return kBlue; });
    // A star drawn in one stroke: the pentagon in its middle is crossed twice.
    const CPoint star[] = {{30, 2}, {47, 56}, {2, 22}, {58, 22}, {13, 56}};
    PaintTestCanvas canvas(60, 60);
    ASSERT_TRUE(canvas.dc().FillPolygonTextured(star, 5, texture, 1));
    EXPECT_EQ(canvas.At(30, 32), kWhite) << canvas.Dump(kBlue);
    EXPECT_EQ(canvas.At(30, 10), kBlue);
}

TEST(CDCViewCallsTest, StretchedImageKeepsItsCornerColours)
{
    CBitmap image;
    const COLORREF corners[2][2] = {{kRed, kGreen}, {kBlue, kYellow}};
    FillBitmap(image, 2, 2, [&](int x, int y) { return corners[y][x]; });
    PaintTestCanvas canvas(50, 50);
    ASSERT_TRUE(canvas.dc().DrawImageStretched(5, 5, 40, 40, image, 2, 2));
    EXPECT_EQ(canvas.At(5, 5), kRed);
    EXPECT_EQ(canvas.At(44, 5), kGreen);
    EXPECT_EQ(canvas.At(5, 44), kBlue);
    EXPECT_EQ(canvas.At(44, 44), kYellow);
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    EXPECT_EQ(canvas.At(45, 45), kWhite);
    // Smoothed: the middle mixes the four.
    const COLORREF middle = canvas.At(25, 25);
    EXPECT_GT(GetRValue(middle), 60);
    EXPECT_GT(GetGValue(middle), 60);
    EXPECT_GT(GetBValue(middle), 30);
}

TEST(CDCViewCallsTest, AnisotropicTenthMillimetresDrawTrueLengthsAtPrinterResolution)
{
    // 0.1 mm units at 300 dpi, y upward from the bottom left of an 200 x 200 pixel page.
    PaintTestCanvas canvas(200, 200);
    CDC& dc = canvas.dc();
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    ASSERT_TRUE(dc.SetWindowExt(254, 254));
    ASSERT_TRUE(dc.SetViewportExt(300, -300));
    dc.SetViewportOrg(10, 190);
    EXPECT_FALSE(dc.SetWindowExt(0, 254));
    // A 10 mm line along x and one along y.
    dc.MoveTo(0, 0);
    dc.LineTo(100, 0);
    dc.MoveTo(0, 20);
    dc.LineTo(0, 120);
    const int horizontal = canvas.Count(kBlack, CRect(0, 189, 200, 191));
    EXPECT_NEAR(horizontal, 118, 1) << canvas.Dump();
    const int vertical = canvas.Count(kBlack, CRect(9, 0, 12, 180));
    EXPECT_NEAR(vertical, 118, 1);
    // One pixel thick whatever the scale.
    EXPECT_EQ(canvas.Count(kBlack, CRect(50, 0, 51, 200)), 1);
    // The mapping answers both ways.
    CPoint p(100, 100);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(128, 72));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(100, 100));
    // Back in MM_TEXT the extents no longer count.
    dc.SetMapMode(MM_TEXT);
    p = CPoint(5, 5);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(15, 195));
}

TEST(CDCViewCallsTest, NestedExcludedRectanglesAddUp)
{
    PaintTestCanvas canvas(30, 20);
    CDC& dc = canvas.dc();
    dc.IntersectClipRect(CRect(1, 1, 29, 19));
    dc.ExcludeClipRect(CRect(4, 4, 10, 10));
    EXPECT_EQ(dc.ExcludeClipRect(CRect(8, 8, 20, 14)), COMPLEXREGION);
    dc.FillSolidRect(0, 0, 30, 20, kRed);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(canvas.At(15, 12), kWhite);
    EXPECT_EQ(canvas.At(9, 9), kWhite);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(25, 5), kRed);
    const int excluded = 36 + 72 - 4;
    EXPECT_EQ(canvas.Count(kRed), 28 * 18 - excluded) << canvas.Dump(kRed);
}
