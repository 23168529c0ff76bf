// CDC: the pixels that lines, shapes, fills and text reach in an off-screen picture, clipping
// and origins, saved states, tool selection, copies between contexts, bitmaps of other bit
// counts, and painting on a lent Cairo context.
#include "platform/paint/CDC.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include "platform/paint/SysColor.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace
{

// Drives a device context through its public calls and compares the pixels, return values and
// settings that result with figures worked out by hand or drawn by Cairo. Where a PaintTestCanvas
// is used, its dc() paints into the canvas's picture, and At, Count and InkBox read that picture
// back, with Dump adding it to a failure message. Measuring and tool selection need no picture, so
// those tests use a bare CDC. Tests share nothing but the colours and the ink counter below, so
// they can run in any order. Expected figures rest on one rule: right and bottom edges, and the
// end point of a line, are left out.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

/// Pixels darker than mid-grey in the area: where text put its ink.
int DarkPixels(const PaintTestCanvas& canvas, const CRect& area)
{
    // Adding the channels lets the blurred edges of letters count as ink as well. Pure red also
    // passes, since 255 + 0 + 0 is below 384, while a light grey of 200 gives 600 and does not.
    // The right and bottom edges of the area are left out.
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
        {
            const COLORREF c = canvas.At(x, y);
            if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128)
                ++count;
        }
    return count;
}

} // namespace

TEST(CDCTest, FillSolidRectCoversLeftToRightMinusOne)
{
    PaintTestCanvas canvas(20, 12);
    canvas.dc().FillSolidRect(CRect(3, 2, 9, 7), kRed);
    // 9 - 3 gives 6 columns and 7 - 2 gives 5 rows. Counting the whole canvas first and then just
    // the rectangle shows that no red pixel lies outside it.
    EXPECT_EQ(canvas.Count(kRed), 6 * 5) << canvas.Dump(kRed);
    EXPECT_EQ(canvas.Count(kRed, CRect(3, 2, 9, 7)), 30);
    // Given from its far corner, the rectangle is the same.
    canvas.dc().FillSolidRect(18, 10, -4, -3, kBlue);
    // From (18, 10) the negative sizes reach back to 18 - 4 = 14 and 10 - 3 = 7, so columns 14 to
    // 17 and rows 7 to 9 are painted, 12 pixels.
    EXPECT_EQ(canvas.Count(kBlue, CRect(14, 7, 18, 10)), 12) << canvas.Dump(kBlue);
}

TEST(CDCTest, LinesLeaveOutTheirEndPointInEveryDirection)
{
    // The painted points of a case are its complete result: the test looks for each one and then
    // compares the total, so a stray pixel fails as surely as a missing one. The last case has
    // equal ends and paints nothing.
    struct Case
    {
        CPoint from, to;
        std::vector<CPoint> painted;
    } cases[] = {
        {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {{6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {{4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x
                                        << "," << c.to.y << ")");
        // A new canvas for each case keeps the count at the end free of earlier lines.
        PaintTestCanvas canvas(8, 8);
        canvas.dc().MoveTo(c.from);
        canvas.dc().LineTo(c.to);
        // The position moves to the end point although that pixel stays unpainted. A following
        // LineTo starts there and paints it, so joined lines have neither a gap nor a doubled
        // pixel.
        EXPECT_EQ(canvas.dc().GetCurrentPosition(), c.to);
        for (const CPoint& p : c.painted)
            EXPECT_EQ(canvas.At(p.x, p.y), kBlack) << p.x << "," << p.y << canvas.Dump();
        EXPECT_EQ(canvas.Count(kBlack), static_cast<int>(c.painted.size())) << canvas.Dump();
    }
}

TEST(CDCTest, ShallowLineHasOnePixelPerColumnWithoutGaps)
{
    // The line goes 36 columns across and 7 rows down, so a step to the next column changes the
    // row by one at most. One pixel per column is then enough for a line without gaps.
    PaintTestCanvas canvas(40, 12);
    canvas.dc().MoveTo(1, 2);
    canvas.dc().LineTo(37, 9);
    for (int x = 0; x < 40; ++x)
    {
        SCOPED_TRACE(x);
        // Columns 1 to 36 are painted. Column 37 holds the end point, which is left out, so its
        // count must be 0 like that of the columns beyond both ends.
        const int expected = (x >= 1 && x < 37) ? 1 : 0;
        EXPECT_EQ(canvas.Count(kBlack, CRect(x, 0, x + 1, 12)), expected) << canvas.Dump();
    }
    EXPECT_EQ(canvas.At(1, 2), kBlack);
}

TEST(CDCTest, PolylineJoinsSegmentsAndKeepsThePosition)
{
    PaintTestCanvas canvas(10, 10);
    // The position is set away from the points, so that a Polyline which moved it would show in
    // the check further down.
    canvas.dc().MoveTo(7, 7);
    const CPoint points[] = {{1, 1}, {5, 1}, {5, 5}};
    EXPECT_TRUE(canvas.dc().Polyline(points, 3));
    // The first segment paints columns 1 to 4 of row 1 and the second rows 1 to 4 of column 5, so
    // 4 + 4 = 8. The corner (5, 1) is the unpainted end of one and the painted start of the other.
    EXPECT_EQ(canvas.Count(kBlack), 8) << canvas.Dump();
    EXPECT_EQ(canvas.At(5, 1), kBlack);
    EXPECT_EQ(canvas.At(5, 5), canvas.background());
    EXPECT_EQ(canvas.dc().GetCurrentPosition(), CPoint(7, 7));
    // One point makes no segment, so the call reports failure.
    EXPECT_FALSE(canvas.dc().Polyline(points, 1));
}

TEST(CDCTest, RectangleOutlineWithPenAndInsideWithBrush)
{
    PaintTestCanvas canvas(12, 10);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    canvas.dc().SelectObject(&pen);
    canvas.dc().SelectObject(&brush);
    // Rows 1 and 6 have 7 outline pixels each. Columns 2 and 8 add rows 2 to 5, 4 pixels each,
    // which makes the 22 counted below without counting a corner twice.
    EXPECT_TRUE(canvas.dc().Rectangle(2, 1, 9, 7));
    // Outline on columns 2 and 8, rows 1 and 6; inside 3..7 by 2..5.
    EXPECT_EQ(canvas.Count(kRed), 2 * 7 + 2 * 4) << canvas.Dump(kRed);
    EXPECT_EQ(canvas.Count(kBlue, CRect(3, 2, 8, 6)), 5 * 4) << canvas.Dump(kBlue);
    // InkBox gives its right and bottom one past the last painted pixel, so 9 and 7 stand for
    // column 8 and row 6 and the result can be compared with the rectangle that was passed in.
    EXPECT_EQ(canvas.InkBox(), CRect(2, 1, 9, 7));
}

TEST(CDCTest, RectangleWithoutPenFillsOneLessOnTheRightAndBottom)
{
    PaintTestCanvas canvas(12, 10);
    CBrush brush(kBlue);
    canvas.dc().SelectStockObject(NULL_PEN);
    canvas.dc().SelectObject(&brush);
    canvas.dc().Rectangle(2, 1, 9, 7);
    // Without a pen the blue covers columns 2 to 7 and rows 1 to 5. Column 8 and row 6, where the
    // outline of the same rectangle would lie, stay as background.
    EXPECT_EQ(canvas.InkBox(), CRect(2, 1, 8, 6)) << canvas.Dump(kBlue);
    EXPECT_EQ(canvas.Count(kBlue), 6 * 5);
}

TEST(CDCTest, RectangleWithNullBrushLeavesTheInside)
{
    PaintTestCanvas canvas(12, 10);
    canvas.dc().SelectStockObject(NULL_BRUSH);
    canvas.dc().Rectangle(CRect(2, 1, 9, 7));
    // The default black pen draws the same 22 outline pixels as a selected one. The 5 by 4 inside
    // must still be white, which shows that the null brush paints nothing instead of painting in
    // some colour.
    EXPECT_EQ(canvas.Count(kBlack), 22) << canvas.Dump();
    EXPECT_EQ(canvas.Count(kWhite, CRect(3, 2, 8, 6)), 20);
}

TEST(CDCTest, InsideFramePenStaysInTheRectangle)
{
    PaintTestCanvas canvas(16, 16);
    // A solid pen of width 3 would be centred on the edge and reach one pixel outside the
    // rectangle. This style moves the whole width inwards, so the ink box equals the rectangle
    // itself.
    CPen pen(PS_INSIDEFRAME, 3, kRed);
    canvas.dc().SelectObject(&pen);
    canvas.dc().SelectStockObject(NULL_BRUSH);
    canvas.dc().Rectangle(2, 2, 14, 12);
    EXPECT_EQ(canvas.InkBox(), CRect(2, 2, 14, 12)) << canvas.Dump(kRed);
    // The left side of the frame takes columns 2, 3 and 4. Columns 4 and 5 are tested because they
    // lie on both sides of its inner edge.
    EXPECT_EQ(canvas.At(4, 6), kRed);
    EXPECT_EQ(canvas.At(5, 6), canvas.background());
}

TEST(CDCTest, EllipseFillsItsMiddleNotItsCorners)
{
    PaintTestCanvas canvas(24, 18);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    canvas.dc().SelectObject(&pen);
    canvas.dc().SelectObject(&brush);
    // The shape spans columns 2 to 20 and rows 2 to 14, so its middle is (11, 8). The pen must
    // touch the box halfway along the top and the left side, while the corners of the box stay
    // background.
    canvas.dc().Ellipse(2, 2, 21, 15);
    EXPECT_EQ(canvas.At(11, 8), kBlue) << canvas.Dump(kRed);
    EXPECT_EQ(canvas.At(2, 2), canvas.background());
    EXPECT_EQ(canvas.At(20, 14), canvas.background());
    EXPECT_EQ(canvas.At(11, 2), kRed);
    EXPECT_EQ(canvas.At(2, 8), kRed);
    EXPECT_EQ(canvas.InkBox(), CRect(2, 2, 21, 15));
}

TEST(CDCTest, PolygonFillsAndOutlinesEveryCorner)
{
    PaintTestCanvas canvas(12, 12);
    CBrush brush(kBlue);
    canvas.dc().SelectObject(&brush);
    // Polygon corners are points on the outline, so column 8 and row 8 are painted here, where a
    // Rectangle with the same numbers would stop at 7. The closed outline has 4 sides of 6 pixels,
    // 24 in all, around an inside of 5 by 5.
    const CPoint square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    canvas.dc().Polygon(square, 4);
    EXPECT_EQ(canvas.InkBox(), CRect(2, 2, 9, 9)) << canvas.Dump();
    EXPECT_EQ(canvas.Count(kBlack), 24);
    EXPECT_EQ(canvas.Count(kBlue), 25);
}

TEST(CDCTest, WidePenAndDashedPen)
{
    PaintTestCanvas canvas(40, 12);
    CPen wide(PS_SOLID, 3, kRed);
    CPen* old = canvas.dc().SelectObject(&wide);
    // A selection answers the tool it replaces, and for a context nobody has changed yet that is
    // the stock black pen.
    EXPECT_EQ(old, CGdiObject::GetStock(BLACK_PEN));
    canvas.dc().MoveTo(5, 3);
    canvas.dc().LineTo(30, 3);
    // Column 15 is far from both ends, so the shape of the line's caps cannot alter the count and
    // only its thickness of 3 is measured.
    EXPECT_EQ(canvas.Count(kRed, CRect(15, 0, 16, 12)), 3) << canvas.Dump(kRed);

    CPen dashed(PS_DASH, 1, kBlue);
    canvas.dc().SelectObject(&dashed);
    canvas.dc().MoveTo(0, 9);
    canvas.dc().LineTo(40, 9);
    const int painted = canvas.Count(kBlue, CRect(0, 9, 40, 10));
    // The lengths of dashes and gaps are left open. The test asks that more than half of the 40
    // pixels are painted, that gaps exist, and that the pattern begins with a dash.
    EXPECT_GT(painted, 20);
    EXPECT_LT(painted, 40) << canvas.Dump(kBlue);
    EXPECT_EQ(canvas.At(0, 9), kBlue);
}

TEST(CDCTest, ClippingLimitsEveryKindOfPainting)
{
    PaintTestCanvas canvas(20, 20);
    CDC& dc = canvas.dc();
    // The clipping calls answer the kind of region that is left: one rectangle is simple, a shape
    // with a hole is complex, and nothing at all is a null region.
    EXPECT_EQ(dc.IntersectClipRect(5, 5, 15, 15), SIMPLEREGION);
    dc.FillSolidRect(0, 0, 20, 20, kRed);
    EXPECT_EQ(canvas.InkBox(), CRect(5, 5, 15, 15));

    EXPECT_EQ(dc.ExcludeClipRect(8, 8, 12, 12), COMPLEXREGION);
    dc.FillSolidRect(0, 0, 20, 20, kBlue);
    // The clip is 10 by 10 with a hole of 4 by 4, so 84 pixels turn blue. The hole keeps the 16
    // red pixels of the earlier fill.
    EXPECT_EQ(canvas.Count(kBlue), 100 - 16);
    EXPECT_EQ(canvas.Count(kRed, CRect(8, 8, 12, 12)), 16);
    // A pixel outside the clip can be neither set nor read, even though it lies well within the
    // bitmap.
    EXPECT_EQ(dc.SetPixel(10, 10, kBlack), CLR_INVALID);
    EXPECT_EQ(dc.GetPixel(10, 10), CLR_INVALID);
    EXPECT_FALSE(dc.PtVisible(10, 10));
    EXPECT_TRUE(dc.PtVisible(6, 6));

    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    // The clip box is the rectangle around the region, so cutting a hole in the middle does not
    // change it.
    EXPECT_EQ(box, CRect(5, 5, 15, 15));
    dc.MoveTo(0, 17);
    // Row 17 is below the last visible row, 14, so nothing is painted. The position still moves to
    // (20, 17), and the last line of this test starts from there.
    dc.LineTo(20, 17);
    EXPECT_EQ(canvas.Count(kBlack), 0);

    EXPECT_EQ(dc.IntersectClipRect(30, 30, 40, 40), NULLREGION);
    // Selecting no region lifts the clipping altogether, including the empty region just made, and
    // the box becomes the whole bitmap again.
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    dc.LineTo(0, 17);
    // The line runs from column 20, which is outside the bitmap, to column 0, which is its
    // unpainted end point. Columns 1 to 19 remain.
    EXPECT_EQ(canvas.Count(kBlack), 19);
}

TEST(CDCTest, ViewportAndWindowOriginsMoveDrawingAndClipping)
{
    PaintTestCanvas canvas(20, 20);
    CDC& dc = canvas.dc();
    // A device coordinate is the logical one minus the window origin plus the viewport origin.
    // Logical (2, 0) becomes 2 - 2 + 10 = 10 and 0 - 0 + 5 = 5, and DPtoLP takes the same steps
    // backwards.
    dc.SetViewportOrg(10, 5);
    dc.SetWindowOrg(2, 0);
    CPoint p(2, 0);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(10, 5));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(2, 0));
    dc.FillSolidRect(2, 0, 3, 2, kRed);
    EXPECT_EQ(canvas.InkBox(), CRect(10, 5, 13, 7));
    dc.IntersectClipRect(2, 0, 4, 20);
    // The clip keeps its place on the device when the origin moves later. It covers device columns
    // 10 and 11 and rows 5 to 19, so with the viewport origin now at (10, 10) its top reads 5 - 10
    // = -5 and its bottom 20 - 10 = 10.
    dc.OffsetViewportOrg(0, 5);
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(2, -5, 4, 10));
    // Logical (2, -5) is device (10, 5), where the earlier fill began. Logical (2, 0) is now
    // device (10, 10), below that fill.
    EXPECT_EQ(dc.GetPixel(2, -5), kRed);
    EXPECT_EQ(dc.GetPixel(2, 0), kWhite);
}

TEST(CDCTest, SaveAndRestoreBringBackToolsSettingsAndClip)
{
    PaintTestCanvas canvas(20, 20);
    CDC& dc = canvas.dc();
    CPen red(PS_SOLID, 1, kRed);
    // SaveDC answers the level it has made, counted from 1. That number can be passed to RestoreDC
    // later to return straight to this state.
    const int first = dc.SaveDC();
    EXPECT_EQ(first, 1);
    dc.SelectObject(&red);
    dc.SetTextColor(kBlue);
    dc.IntersectClipRect(0, 0, 5, 5);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    dc.SetViewportOrg(3, 3);
    EXPECT_EQ(dc.SaveDC(), 3);

    // A negative number counts back from the newest save. Level 3 was saved after the mode became
    // transparent, so that mode is still there after this step.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    // Level 2 was saved before the mode and the origin changed but after the red pen was selected,
    // so the first two go back and the pen stays.
    EXPECT_TRUE(dc.RestoreDC(2));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.GetCurrentPen(), &red);
    // Restoring a level uses it up together with those above it, so level 2 no longer exists. Zero
    // is not a level at all.
    EXPECT_FALSE(dc.RestoreDC(2));
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetCurrentPen(), CGdiObject::GetStock(BLACK_PEN));
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    // Level 1 was the last one left, so there is nothing more to go back to.
    EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST(CDCTest, SelectionAnswersThePreviousToolAndRefusesUncreatedOnes)
{
    CDC dc;
    CPen unmade;
    // A pen object without a created pen cannot be selected, and neither can a null pointer. Both
    // calls answer null instead of the previous pen, so a caller can tell the refusal apart.
    EXPECT_EQ(dc.SelectObject(&unmade), nullptr);
    EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    CFont font;
    LOGFONT logFont;
    logFont.lfHeight = -20;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    // The answers form a chain: each call returns what the one before it selected, starting from
    // the system font of a new context.
    EXPECT_EQ(dc.SelectObject(&font), CGdiObject::GetStock(SYSTEM_FONT));
    EXPECT_EQ(dc.SelectStockObject(DEFAULT_GUI_FONT), &font);
    // Passed as the base type, the object must still be recognised as a font, so that the font is
    // replaced and the previous font is the answer.
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&font)),
              CGdiObject::GetStock(DEFAULT_GUI_FONT));
    // A context that is not a memory context takes no bitmap.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 4));
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr);
    EXPECT_EQ(dc.GetCurrentBitmap(), nullptr);
}

TEST(CDCTest, NothingIsDrawnWithoutABitmap)
{
    CDC dc;
    // This makes a memory context and leaves it without a bitmap. Drawing then succeeds and has no
    // effect, reading a pixel gives CLR_INVALID, and the clip box is empty.
    dc.CreateCompatibleDC(nullptr);
    EXPECT_TRUE(dc.Rectangle(0, 0, 10, 10));
    dc.FillSolidRect(0, 0, 4, 4, kRed);
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
    CRect box(1, 1, 1, 1);
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    EXPECT_TRUE(dc.TextOut(0, 0, "text"));
    // Measuring depends on the font and not on a picture, so it must work in this state too.
    EXPECT_GT(dc.GetTextExtent("text").cx, 0);
}

TEST(CDCTest, TextExtentGrowsWithTextAndFont)
{
    CDC dc;
    const CSize one = dc.GetTextExtent("M");
    const CSize three = dc.GetTextExtent("MMM");
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    // More than twice the width is asked for instead of exactly three times, which leaves room for
    // rounding in the total.
    EXPECT_GT(three.cx, 2 * one.cx);
    EXPECT_EQ(three.cy, one.cy);
    EXPECT_EQ(dc.GetTextExtent("").cx, 0);
    // An empty string has no width but keeps the line height, so an empty line still takes up its
    // row in a layout.
    EXPECT_EQ(dc.GetTextExtent("").cy, one.cy);
    // The second argument limits how many characters are measured, so the rest of the string must
    // not add to the size.
    EXPECT_EQ(dc.GetTextExtent("MMM and more", 3), three);

    TEXTMETRIC metrics;
    ASSERT_TRUE(dc.GetTextMetrics(&metrics));
    // The metrics must agree with the measured extent, and ascent and descent must add up to the
    // height, since callers place baselines and lines from either source.
    EXPECT_EQ(metrics.tmHeight, one.cy);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
    EXPECT_GT(metrics.tmAveCharWidth, 0);

    CFont big;
    big.CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&big);
    EXPECT_GT(dc.GetTextExtent("M").cx, one.cx);
    // A positive height is the cell height.
    CFont cell;
    cell.CreateFont(25, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&cell);
    // One pixel of tolerance allows for rounding when a font size is derived from the wanted cell
    // height.
    EXPECT_NEAR(dc.GetTextExtent("M").cy, 25, 1);
}

TEST(CDCTest, TextOutDrawsInItsCellByAlignment)
{
    struct Case
    {
        // A dx of -2 is a marker for centred text, not twice the width. The code below turns it
        // into half the width to the left: for a text 31 wide the cell would start at 60 - 15 =
        // 45.
        UINT align;
        int dx, dy; // cell corner relative to the reference point, in text widths/heights
    } cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_RIGHT | TA_TOP, -1, 0},
        {TA_LEFT | TA_BOTTOM, 0, -1},
        {TA_CENTER | TA_BOTTOM, -2, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.align);
        PaintTestCanvas canvas(120, 60);
        CDC& dc = canvas.dc();
        dc.SetTextAlign(c.align);
        dc.SetBkMode(TRANSPARENT);
        const CSize size = dc.GetTextExtent("Wall");
        ASSERT_TRUE(dc.TextOut(60, 30, "Wall"));
        const int left = 60 + (c.dx == -2 ? -size.cx / 2 : c.dx * size.cx);
        const int top = 30 + c.dy * size.cy;
        const CRect cell(left, top, left + size.cx, top + size.cy);
        const CRect ink = canvas.InkBox();
        // This check must stand beside the next one, because a canvas without ink would lie inside
        // the cell too.
        EXPECT_GT(DarkPixels(canvas, cell), 10);
        CRect inside;
        inside.IntersectRect(ink, cell);
        // The overlap of ink and cell equals the ink box just when no ink falls outside the cell.
        EXPECT_EQ(inside, ink) << canvas.Dump();
    }
}

TEST(CDCTest, OpaqueTextFillsItsCellAndTransparentTextDoesNot)
{
    PaintTestCanvas canvas(100, 40);
    CDC& dc = canvas.dc();
    dc.SetBkColor(kBlue);
    dc.SetTextColor(kRed);
    const CSize size = dc.GetTextExtent("abc");
    dc.TextOut(5, 5, "abc");
    // In opaque mode the background fills exactly the measured cell, so the ink box starts at the
    // text position and has the size of the extent, whatever the letters look like.
    EXPECT_EQ(canvas.InkBox(), CRect(CPoint(5, 5), size));
    EXPECT_GT(canvas.Count(kBlue), size.cx * size.cy / 2);
    EXPECT_GT(canvas.Count(kRed), 0);

    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(50, 5, "abc");
    // The second text starts at column 50, so counting from there to the right leaves the blue
    // cell of the first text out.
    EXPECT_EQ(canvas.Count(kBlue, CRect(50, 0, 100, 40)), 0);
    EXPECT_GT(canvas.Count(kRed, CRect(50, 0, 100, 40)), 0);
}

TEST(CDCTest, TurnedFontWritesUpwards)
{
    PaintTestCanvas canvas(60, 120);
    CDC& dc = canvas.dc();
    CFont turned;
    // Font angles are in tenths of a degree, counter-clockwise, so 900 is a quarter turn and the
    // text runs up from its starting point.
    turned.CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&turned);
    dc.SetBkMode(TRANSPARENT);
    // The extent is measured along the line of writing even for a turned font, so its width is
    // later compared with the height of the ink.
    const CSize size = dc.GetTextExtent("Turned");
    dc.TextOut(20, 100, "Turned");
    const CRect ink = canvas.InkBox();
    EXPECT_GT(ink.Height(), ink.Width()) << canvas.Dump();
    // The text climbs from (20, 100), so no ink may lie below row 100. The top of the unturned
    // cell becomes its left side, which puts the letters at column 20 or to the right of it.
    EXPECT_LE(ink.bottom, 101);
    EXPECT_NEAR(ink.Height(), size.cx, 3);
    EXPECT_GE(ink.left, 20);
}

TEST(CDCTest, DrawTextCalcRectMeasuresLinesAndWrapping)
{
    CDC dc;
    const CSize word = dc.GetTextExtent("Alpha");
    // The rectangle starts with no height. DT_CALCRECT draws nothing: it sets the right and bottom
    // edges from the text, keeps the left and top ones, and the call answers the height.
    CRect rect(10, 20, 500, 20);
    EXPECT_EQ(dc.DrawText("Alpha", &rect, DT_SINGLELINE | DT_CALCRECT), word.cy);
    EXPECT_EQ(rect, CRect(10, 20, 10 + word.cx, 20 + word.cy));

    rect = CRect(0, 0, 500, 0);
    // A lone line feed and a carriage return with a line feed each end one line, so this text has
    // three lines and not four.
    EXPECT_EQ(dc.DrawText("Alpha\nBeta\r\nGamma", &rect, DT_CALCRECT), 3 * word.cy);

    // Wrapping at words: each word on its own line when the box holds just one.
    const int narrow = word.cx + 2;
    rect = CRect(0, 0, narrow, 0);
    EXPECT_EQ(dc.DrawText("Alpha Alpha Alpha", &rect, DT_WORDBREAK | DT_CALCRECT), 3 * word.cy);
    // The width shrinks from the box to the widest line. The space at which a line was broken does
    // not count, or the result would be wider than the word.
    EXPECT_EQ(rect.Width(), word.cx);

    // "&" marks take no room; "&&" is one "&".
    rect = CRect(0, 0, 500, 0);
    dc.DrawText("&Alpha", &rect, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(rect.Width(), word.cx);
    // With DT_NOPREFIX the mark is an ordinary character and takes its full width.
    dc.DrawText("&Alpha", &rect, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(rect.Width(), dc.GetTextExtent("&Alpha").cx);
}

TEST(CDCTest, DrawTextAlignsInItsRectangleAndClipsToIt)
{
    struct Case
    {
        UINT format;
        bool right, centred, bottom, middle;
    } cases[] = {
        {DT_SINGLELINE | DT_LEFT | DT_TOP, false, false, false, false},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, true, false, true, false},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        PaintTestCanvas canvas(200, 80);
        CDC& dc = canvas.dc();
        dc.SetBkMode(TRANSPARENT);
        const CSize size = dc.GetTextExtent("Label");
        CRect box(20, 10, 180, 70);
        const int height = dc.DrawText("Label", &box, c.format);
        const CRect ink = canvas.InkBox();
        // Without ink the four bounds below would say nothing about the text, so the test stops
        // here in that case.
        ASSERT_FALSE(ink.IsRectEmpty());
        // The box is 160 wide and 60 high. These lines work out the expected cell corner from the
        // text size: centred text 40 wide starts at 20 + 120 / 2 = 80.
        const int left = c.right ? 180 - size.cx : c.centred ? 20 + (160 - size.cx) / 2 : 20;
        const int top = c.bottom ? 70 - size.cy : c.middle ? 10 + (60 - size.cy) / 2 : 10;
        EXPECT_GE(ink.left, left);
        EXPECT_LE(ink.right, left + size.cx);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + size.cy);
        // The answer is the distance from the top of the box to the bottom of the text, not the
        // height of the text alone. Bottom-aligned text therefore gives 60, the full height of the
        // box.
        EXPECT_EQ(height, top - 10 + size.cy);
    }

    PaintTestCanvas canvas(200, 40);
    canvas.dc().SetBkMode(TRANSPARENT);
    CRect small(10, 5, 22, 30);
    canvas.dc().DrawText("Much too long for the box", &small, DT_SINGLELINE);
    const CRect ink = canvas.InkBox();
    // The box leaves columns 10 to 21 for a text that is much longer, so ink beyond them would
    // mean that DrawText did not clip.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 22) << canvas.Dump();
    EXPECT_GT(DarkPixels(canvas, small), 0);
}

TEST(CDCTest, DrawTextEllipsisKeepsTheLineInsideTheBox)
{
    PaintTestCanvas canvas(200, 40);
    CDC& dc = canvas.dc();
    dc.SetBkMode(TRANSPARENT);
    const int width = dc.GetTextExtent("Much too...").cx + 1;
    CRect box(0, 0, width, 30);
    // DT_NOCLIP is essential here. With clipping on, the ink would stay within the width even if
    // the text had not been shortened.
    dc.DrawText("Much too long for the box", &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(canvas.InkBox().right, width) << canvas.Dump();
}

TEST(CDCTest, PrefixUnderlinesItsLetter)
{
    PaintTestCanvas canvas(100, 40);
    CDC& dc = canvas.dc();
    dc.SetBkMode(TRANSPARENT);
    CRect box(0, 0, 100, 40);
    CRect plainBox = box;
    dc.DrawText("File", &plainBox, DT_SINGLELINE);
    const CRect plain = canvas.InkBox();
    // The canvas is cleared between the two drawings, so the second ink box holds nothing of the
    // first.
    dc.FillSolidRect(box, canvas.background());
    dc.DrawText("&File", &box, DT_SINGLELINE);
    const CRect marked = canvas.InkBox();
    // The underline reaches below the letters, under the first letter only.
    EXPECT_GT(marked.bottom, plain.bottom) << canvas.Dump();
    // Only the lowest inked row is counted. The letters end above it, so what it holds is the
    // underline, which may be no wider than the letter F.
    const int underlineWidth =
        canvas.Count(kBlack, CRect(0, marked.bottom - 1, 100, marked.bottom));
    EXPECT_GT(underlineWidth, 0);
    EXPECT_LE(underlineWidth, dc.GetTextExtent("F").cx);
}

TEST(CDCTest, DisabledDrawStateIsEmbossedInSystemColours)
{
    PaintTestCanvas canvas(100, 30, GetSysColor(COLOR_BTNFACE));
    CDC& dc = canvas.dc();
    EXPECT_TRUE(dc.DrawState(CPoint(5, 5), CSize(0, 0), "Grey", DSS_DISABLED));
    // Disabled text must show both the shadow and the highlight colour, and no pixel in the black
    // that is the current text colour.
    EXPECT_GT(canvas.Count(GetSysColor(COLOR_3DSHADOW)), 0) << canvas.Dump();
    EXPECT_GT(canvas.Count(GetSysColor(COLOR_3DHILIGHT)), 0);
    EXPECT_EQ(canvas.Count(kBlack), 0);
    // The box clips: only its width is painted.
    canvas.dc().FillSolidRect(0, 0, 100, 30, canvas.background());
    dc.SetTextColor(kRed);
    dc.DrawState(CPoint(5, 5), CSize(6, 20), "Normal", DSS_NORMAL);
    const CRect ink = canvas.InkBox();
    // The box is 6 wide and starts at column 5, so ink may reach column 10 and no further.
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 11);
    // The caller's text colour and background mode must be the same after the call, so that text
    // drawn next looks as before.
    EXPECT_EQ(dc.GetTextColor(), kRed);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST(CDCTest, FramesAnd3dRectangles)
{
    PaintTestCanvas canvas(12, 12);
    CBrush brush(kRed);
    canvas.dc().FrameRect(CRect(1, 1, 6, 5), &brush);
    // The frame is one pixel thick on a rectangle of 5 by 4: two rows of 5 and two columns of the
    // 2 rows between them, 14 in all.
    EXPECT_EQ(canvas.Count(kRed), 14) << canvas.Dump(kRed);
    EXPECT_EQ(canvas.At(3, 3), canvas.background());

    canvas.dc().Draw3dRect(CRect(6, 6, 11, 10), kBlue, kBlack);
    EXPECT_EQ(canvas.At(6, 6), kBlue);
    EXPECT_EQ(canvas.At(9, 6), kBlue);
    // The second colour owns the corners at the top right and the bottom left. On this rectangle
    // that leaves 6 pixels to the first colour and 8 to the second.
    EXPECT_EQ(canvas.At(10, 6), kBlack);
    EXPECT_EQ(canvas.At(6, 9), kBlack);
    EXPECT_EQ(canvas.At(10, 9), kBlack);
    EXPECT_EQ(canvas.Count(kBlue) + canvas.Count(kBlack), 14) << canvas.Dump(kBlue);
}

TEST(CDCTest, BitBltCopiesBetweenContextsAndWithinOne)
{
    PaintTestCanvas source(10, 10);
    source.dc().FillSolidRect(2, 2, 3, 3, kRed);
    PaintTestCanvas target(20, 20);
    // The copied area begins at (1, 1) and the red block at (2, 2), so the block lands one pixel
    // in from (10, 12). White pixels around it are copied too but do not show on the white canvas.
    EXPECT_TRUE(target.dc().BitBlt(10, 12, 4, 4, &source.dc(), 1, 1, SRCCOPY));
    EXPECT_EQ(target.InkBox(), CRect(11, 13, 14, 16)) << target.Dump(kRed);

    // An overlapping copy inside one picture reads the picture as it was: the red block
    // moves one pixel right, it is not smeared along.
    target.dc().BitBlt(12, 13, 6, 3, &target.dc(), 11, 13, SRCCOPY);
    EXPECT_EQ(target.InkBox(), CRect(11, 13, 15, 16)) << target.Dump(kRed);
    // Column 11 is outside the target area and keeps its red, while columns 12 to 14 receive the
    // old columns 11 to 13. That makes 4 columns of 3 rows.
    EXPECT_EQ(target.Count(kRed), 12);

    // An unsupported raster operation and a source without a bitmap are both answered with
    // failure. BLACKNESS reads no source, so a null one is accepted there.
    EXPECT_FALSE(target.dc().BitBlt(0, 0, 2, 2, &source.dc(), 0, 0, 0x00660046)); // SRCINVERT
    CDC noPicture;
    EXPECT_FALSE(target.dc().BitBlt(0, 0, 2, 2, &noPicture, 0, 0, SRCCOPY));
    EXPECT_TRUE(target.dc().BitBlt(0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(target.Count(kBlack), 4);
}

TEST(CDCTest, SourceAndAndSourcePaintCombineEachChannel)
{
    // A source of 0 and 255 channels over a picture of mixed ones: AND keeps the picture's
    // channel where the source's is 255 and clears it where 0; OR sets it where 255 and keeps
    // it where 0.
    const COLORREF picture = RGB(40, 130, 220);
    struct TCase
    {
        DWORD rop;
        COLORREF source;
        COLORREF expected;
    };
    const TCase cases[] = {
        {SRCAND, RGB(255, 255, 255), picture},
        {SRCAND, RGB(0, 0, 0), RGB(0, 0, 0)},
        {SRCAND, RGB(255, 0, 255), RGB(40, 0, 220)},
        {SRCPAINT, RGB(0, 0, 0), picture},
        {SRCPAINT, RGB(255, 255, 255), RGB(255, 255, 255)},
        {SRCPAINT, RGB(0, 255, 0), RGB(40, 255, 220)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.rop << " " << c.source);
        PaintTestCanvas source(4, 4, c.source);
        PaintTestCanvas target(10, 10, picture);
        ASSERT_TRUE(target.dc().BitBlt(3, 3, 4, 4, &source.dc(), 0, 0, c.rop));
        // The copied square has 16 pixels. The next check expects the other 84 of the 100 to keep
        // the picture's colour, or all 100 when the operation leaves that colour unchanged.
        EXPECT_EQ(target.Count(c.expected, CRect(3, 3, 7, 7)), 16);
        // Outside the rectangle nothing changes.
        EXPECT_EQ(target.Count(picture) + (c.expected == picture ? 0 : 16), 100);
    }
    // The mask idiom: AND with a mask clears its black pixels, OR with an ink that is black
    // elsewhere colours just those.
    PaintTestCanvas target(6, 1, picture);
    PaintTestCanvas mask(6, 1, RGB(255, 255, 255));
    mask.dc().SetPixel(2, 0, RGB(0, 0, 0));
    PaintTestCanvas ink(6, 1, RGB(0, 0, 0));
    ink.dc().SetPixel(2, 0, RGB(200, 10, 90));
    // The order matters. AND first turns pixel 2 black, and OR then puts the ink there unmixed.
    // With OR first, red would become 40 | 200 = 232, and the AND would clear it afterwards.
    ASSERT_TRUE(target.dc().BitBlt(0, 0, 6, 1, &mask.dc(), 0, 0, SRCAND));
    ASSERT_TRUE(target.dc().BitBlt(0, 0, 6, 1, &ink.dc(), 0, 0, SRCPAINT));
    EXPECT_EQ(target.At(2, 0), RGB(200, 10, 90));
    EXPECT_EQ(target.Count(picture), 5);
}

TEST(CDCTest, BitmapsOfOtherBitCountsAreDrawnThroughACopy)
{
    // Three red pixels at the start of the top row, as stored.
    struct Case
    {
        int bitCount;
        LONG height;
        std::vector<BYTE> topRowStart;
    } cases[] = {
        {1, 8, {0xE0}},
        {4, 8, {0x11, 0x10}},
        {8, -8, {1, 1, 1, 0}},
        {16, 8, {0x00, 0x7C, 0x00, 0x7C}},
        {24, 8, {0, 0, 0xFF, 0, 0, 0xFF}},
        {32, 8, {0, 0, 0xFF, 0, 0, 0, 0xFF, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bitCount << " bits, height " << c.height);
        // Room for the header and the 256 entries of the largest colour table, so one block serves
        // all the bit counts tried here.
        std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader = {40, 12, c.height, 1, static_cast<WORD>(c.bitCount), BI_RGB, 0,
                           0,  0,  0,        0};
        auto* table = reinterpret_cast<RGBQUAD*>(block.data() + 40);
        // An RGBQUAD holds blue, green and red in that order. Entry 0 stays zero, so pixels nobody
        // painted in the indexed bitmaps read as black.
        table[1] = {0, 0, 255, 0}; // red
        CBitmap bitmap;
        BYTE* bits = nullptr;
        ASSERT_TRUE(bitmap.CreateDIBSection(info, reinterpret_cast<void**>(&bits)));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 3, 1, kRed);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dc.GetPixel(x, 0), x < 3 ? kRed : kBlack) << x;
        EXPECT_EQ(dc.GetPixel(0, 1), kBlack);
        // The top row is stored first only when the height was negative.
        const BYTE* top = bits + (c.height < 0 ? 0 : 7 * bitmap.GetStride());
        // Comparing the stored bytes through the pointer from CreateDIBSection shows that the
        // painting reached the bitmap's own memory, and not just what GetPixel answers. For a
        // positive height the top of 8 rows lies 7 strides in.
        EXPECT_EQ(std::vector<BYTE>(top, top + c.topRowStart.size()), c.topRowStart);
    }
}

TEST(CDCTest, PaintingOnALentContextLeavesItsStateAsItWas)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 30, 20);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The green source and the shift by 5 are set before the context is lent. They serve as marks
    // whose survival is tested at the end.
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_translate(cr, 5, 0);
    {
        // The inner block ends the CDC's life before the Cairo context is examined, so whatever it
        // restores on destruction has been restored by then.
        CDC dc;
        ASSERT_TRUE(dc.AttachContext(cr, CRect(0, 0, 25, 20)));
        EXPECT_FALSE(dc.IsMemoryDC());
        dc.IntersectClipRect(0, 0, 10, 10);
        dc.FillSolidRect(0, 0, 20, 20, kRed);
        dc.SelectClipRgn(nullptr);
        // Malformed text must not put the lent context into an error state.
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(12, 10, "bad \xFF\xFE text");
        dc.MoveTo(0, 15);
        dc.LineTo(4, 15);
        // A lent context cannot be read back, so even a pixel that was just painted gives
        // CLR_INVALID.
        EXPECT_EQ(dc.GetPixel(0, 15), CLR_INVALID);
        CRect box;
        dc.GetClipBox(&box);
        EXPECT_EQ(box, CRect(0, 0, 25, 20));
    }
    // Cairo keeps the first error of a context and ignores later drawing on it, so one failed call
    // inside the block would also have spoilt the owner's own painting.
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    double x = 0, y = 0;
    cairo_user_to_device(cr, &x, &y);
    EXPECT_EQ(x, 5);
    cairo_rectangle(cr, 0, 19, 1, 1);
    cairo_fill(cr); // still green, still translated
    // Cairo may hold drawing back, so the surface must be flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // An RGB24 surface stores a pixel in 32 bits with the top 8 unused, so these are masked off
    // before comparing.
    const auto pixel = [&](int px, int py)
    { return *reinterpret_cast<const std::uint32_t*>(data + py * stride + px * 4) & 0xFFFFFF; };
    // Device columns are 5 more than logical ones. The red fill was cut to logical 0 to 9, which
    // is device 5 to 14, and the line from 0 to 4 paints device columns 5 to 8 of row 15.
    EXPECT_EQ(pixel(5, 0), 0xFF0000u);
    EXPECT_EQ(pixel(14, 9), 0xFF0000u);
    EXPECT_EQ(pixel(15, 9), 0xFFFFFFu);
    EXPECT_EQ(pixel(4, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(5, 15), 0x000000u);
    EXPECT_EQ(pixel(8, 15), 0x000000u);
    EXPECT_EQ(pixel(9, 15), 0xFFFFFFu);
    EXPECT_EQ(pixel(5, 19), 0x00FF00u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(CDCTest, RectangleFillsThePixelsOfItsPathThroughThePixelCentres)
{
    // The inside is filled as the path through the pixel centres, one pixel in from the right
    // and bottom; drawn here by Cairo itself under the same mapping and compared pixel for
    // pixel, with and without whole-pixel mappings.
    struct Mapping
    {
        const char* name;
        CPoint viewportOrg;
        int scale; // viewport extent over window extent; 1 keeps MM_TEXT
    };
    const Mapping mappings[] = {{"none", {0, 0}, 1}, {"shifted", {3, -2}, 1}, {"doubled", {1, 1}, 2}};
    // Besides plain sizes the list has rectangles one pixel wide or high, one without width, one
    // with left and right swapped, and two that reach over the edges of the canvas.
    const CRect rects[] = {{2, 2, 3, 3},   {2, 2, 4, 4},   {1, 3, 9, 4},  {0, 0, 16, 12},
                           {-3, -3, 5, 5}, {10, 8, 20, 20}, {7, 1, 4, 9}, {5, 5, 5, 9}};
    constexpr int kWidth = 16, kHeight = 12;
    for (const Mapping& mapping : mappings)
        for (const CRect& rect : rects)
        {
            SCOPED_TRACE(::testing::Message() << mapping.name << " " << rect.left << ","
                                              << rect.top << "," << rect.right << ","
                                              << rect.bottom);
            PaintTestCanvas canvas(kWidth, kHeight, kWhite);
            CBrush brush(kBlue);
            canvas.dc().SelectStockObject(NULL_PEN);
            canvas.dc().SelectObject(&brush);
            canvas.dc().SetViewportOrg(mapping.viewportOrg);
            if (mapping.scale != 1)
            {
                // The mode comes first because window and viewport extents have no effect while
                // the context is in MM_TEXT.
                canvas.dc().SetMapMode(MM_ANISOTROPIC);
                EXPECT_TRUE(canvas.dc().SetWindowExt(1, 1));
                EXPECT_TRUE(canvas.dc().SetViewportExt(mapping.scale, mapping.scale));
            }
            canvas.dc().Rectangle(rect);

            cairo_surface_t* surface =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
            cairo_t* cr = cairo_create(surface);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            // Translating before scaling keeps the origin in device pixels, as a viewport origin
            // is. In the doubled case logical 2.5 lands at 1 + 2 * 2.5 = 6.
            cairo_translate(cr, mapping.viewportOrg.x, mapping.viewportOrg.y);
            cairo_scale(cr, mapping.scale, mapping.scale);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            CRect r = rect;
            r.NormalizeRect();
            // A rectangle one pixel wide or high has no inside once the half pixels are taken off,
            // so nothing is drawn and the expected picture stays white.
            if (r.Width() > 1 && r.Height() > 1)
            {
                cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
                cairo_set_source_rgb(cr, 0, 0, 1);
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            int differ = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    const std::uint32_t p =
                        reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                    const COLORREF expected = (p & 0xFFFFFF) == 0x0000FF ? kBlue : kWhite;
                    // Differences are added up and reported once per rectangle, since a shifted
                    // shape could otherwise fail at many of the 192 pixels.
                    differ += canvas.At(x, y) != expected ? 1 : 0;
                }
            cairo_surface_destroy(surface);
            EXPECT_EQ(differ, 0) << canvas.Dump(kBlue);
        }
}

TEST(CDCTest, ChangesBetweenCallsReachTheNextCall)
{
    // A memory context keeps its Cairo context from call to call: each change of target,
    // clipping or mapping between two calls must still show in the second.
    struct Case
    {
        const char* name;
        std::function<void(CDC&, CBitmap& other)> change;
        CPoint red;   // where the second rectangle's inside lands
        CPoint black; // a pixel of the first rectangle the second leaves alone
        bool onOther; // the second rectangle goes to the other bitmap
    };
    // The rectangle drawn both times has its inside on columns and rows 2 to 5. A window origin of
    // (-4, -6) moves (3, 3) to (7, 9), and a clip that ends before column 4 leaves (5, 3) black. A
    // negative black point means that the second rectangle covers the first completely, so that
    // check is skipped.
    const Case cases[] = {
        {"nothing", [](CDC&, CBitmap&) {}, {3, 3}, {-1, -1}, false},
        {"viewport origin", [](CDC& dc, CBitmap&) { dc.SetViewportOrg(10, 0); }, {13, 3},
         {3, 3}, false},
        {"window origin", [](CDC& dc, CBitmap&) { dc.SetWindowOrg(-4, -6); }, {7, 9}, {3, 3},
         false},
        {"clip", [](CDC& dc, CBitmap&) { dc.IntersectClipRect(0, 0, 4, 20); }, {3, 3}, {5, 3},
         false},
        {"clip excluded", [](CDC& dc, CBitmap&) { dc.ExcludeClipRect(0, 0, 4, 20); }, {5, 3},
         {3, 3}, false},
        {"mapping", [](CDC& dc, CBitmap&)
         {
             dc.SetMapMode(MM_ANISOTROPIC);
             (void)dc.SetWindowExt(1, 1);
             (void)dc.SetViewportExt(3, 3);
         },
         {15, 15}, {3, 3}, false},
        {"another bitmap", [](CDC& dc, CBitmap& other) { dc.SelectObject(&other); }, {3, 3},
         {3, 3}, true},
        {"saved and restored", [](CDC& dc, CBitmap&)
         {
             // The origin and the clip change and go back before the next call. A context still
             // holding either of them would move the second rectangle by 10 or cut it away.
             const int level = dc.SaveDC();
             dc.SetViewportOrg(10, 10);
             dc.IntersectClipRect(0, 0, 1, 1);
             (void)dc.RestoreDC(level);
         },
         {3, 3}, {-1, -1}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PaintTestCanvas canvas(24, 24, kWhite);
        CBitmap other;
        ASSERT_TRUE(other.CreateCompatibleBitmap(nullptr, 24, 24));
        CBrush black(kBlack), red(kRed);
        CDC& dc = canvas.dc();
        dc.SelectStockObject(NULL_PEN);
        dc.SelectObject(&black);
        dc.Rectangle(2, 2, 7, 7);
        c.change(dc, other);
        dc.SelectObject(&red);
        dc.Rectangle(2, 2, 7, 7);
        // The canvas's own bitmap is selected again before the checks, so the context no longer
        // holds the other bitmap when that one is read and later destroyed.
        dc.SelectObject(&canvas.bitmap());
        if (c.onOther)
        {
            EXPECT_EQ(other.GetPixelColor(c.red.x, c.red.y), kRed);
        }
        else
        {
            EXPECT_EQ(canvas.At(c.red.x, c.red.y), kRed) << canvas.Dump(kRed);
        }
        if (c.black.x >= 0)
        {
            EXPECT_EQ(canvas.At(c.black.x, c.black.y), kBlack) << canvas.Dump(kBlack);
        }
    }

    // A bitmap made again has new pixels: the next call paints those.
    PaintTestCanvas canvas(8, 8, kWhite);
    CBrush red(kRed);
    canvas.dc().SelectStockObject(NULL_PEN);
    canvas.dc().SelectObject(&red);
    canvas.dc().Rectangle(0, 0, 3, 3);
    // The bitmap is created anew while it is still selected, so the context must notice the new
    // pixels without another SelectObject.
    ASSERT_TRUE(canvas.bitmap().CreateCompatibleBitmap(nullptr, 40, 30));
    // This place lies outside the old 8 by 8 picture. The final count of 4 is the 2 by 2 inside of
    // this rectangle alone, since the earlier one went with the old pixels.
    canvas.dc().Rectangle(30, 20, 33, 23);
    EXPECT_EQ(canvas.At(31, 21), kRed);
    EXPECT_EQ(canvas.Count(kRed), 4);
}

TEST(CDCTest, HatchBrushDrawsForwardDiagonalsOverAnOpaqueOrKeptBackground)
{
    CBrush refused;
    // HS_FDIAGONAL is the one hatch tried here that can be created. The next style is refused
    // instead of being drawn with another pattern.
    EXPECT_FALSE(refused.CreateHatchBrush(HS_FDIAGONAL + 1, RGB(0, 0, 0)));
    const COLORREF ink = RGB(0, 0, 0);
    const COLORREF back = RGB(0, 192, 192);
    for (int mode : {OPAQUE, TRANSPARENT})
    {
        SCOPED_TRACE(mode);
        PaintTestCanvas canvas(40, 40, RGB(255, 255, 255));
        CBrush hatch;
        ASSERT_TRUE(hatch.CreateHatchBrush(HS_FDIAGONAL, ink));
        canvas.dc().SetBkMode(mode);
        canvas.dc().SetBkColor(back);
        canvas.dc().SelectObject(&hatch);
        canvas.dc().SelectStockObject(NULL_PEN);
        const CPoint square[4] = {{8, 8}, {32, 8}, {32, 32}, {8, 32}};
        ASSERT_TRUE(canvas.dc().Polygon(square, 4));
        // The background colour is set in both modes but may show between the lines only in the
        // opaque one. In transparent mode the white canvas must remain visible there.
        const COLORREF between = mode == OPAQUE ? back : RGB(255, 255, 255);
        // A pixel is ink when x - y is a multiple of 8, so lines run down to the right: (18, 10)
        // gives 8 and (10, 18) gives -8, and both are ink. Testing 10 to 29 stays clear of the
        // polygon's edges.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x)
                ASSERT_EQ(canvas.At(x, y), (x - y) % 8 == 0 ? ink : between)
                    << "pixel " << x << ", " << y;
        // Outside the polygon nothing changes.
        EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At(36, 20), RGB(255, 255, 255));
    }
}

TEST(CDCTest, FillRectMinusPolyPolygonLeavesTheUnionOfTheShapes)
{
    PaintTestCanvas canvas(60, 40, RGB(255, 255, 255));
    CBrush fill(RGB(0, 192, 192));
    // Two overlapping squares: the overlap must stay cut out too (even-odd would refill it).
    const CPoint points[8] = {{10, 10}, {30, 10}, {30, 30}, {10, 30},
                              {20, 5},  {40, 5},  {40, 25}, {20, 25}};
    // The counts divide the one array of points into shapes: the first four points are one square
    // and the next four the other.
    const int counts[2] = {4, 4};
    ASSERT_TRUE(canvas.dc().FillRectMinusPolyPolygon(CRect(0, 0, 50, 35), points, counts, 2,
                                                     &fill));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 192, 192));
    // (15, 15) lies in the first square alone, (25, 20) in both and (35, 8) in the second alone.
    // All three must stay white, while (2, 2) and (45, 30) are in the rectangle but in neither
    // square and take the fill.
    EXPECT_EQ(canvas.At(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(25, 20), RGB(255, 255, 255)); // the overlap
    EXPECT_EQ(canvas.At(35, 8), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(45, 30), RGB(0, 192, 192));
    EXPECT_EQ(canvas.At(55, 30), RGB(255, 255, 255)); // outside the rectangle
    EXPECT_EQ(canvas.At(20, 37), RGB(255, 255, 255));
}
