// Painting artwork entities on an image surface: segments as quadrilaterals with the selected
// pen and brush, polygons filled even-odd in the brush's colour without an outline, and the
// degenerate views and segments that draw nothing.
#include "exchange/artwork/TDXFLayer.h"

#include "tests/exchange/artwork/ArtworkTestSupport.h"

#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

using namespace artworktest;

namespace
{
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

/// A 100 x 100 white picture with a red pen and brush selected.
class Picture
{
public:
    Picture()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, 100, 100);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, 100, 100), kWhite);
        pen.CreatePen(PS_SOLID, 1, kRed);
        brush.CreateSolidBrush(kRed);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
    }
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }

    CDC dc;
    CBitmap bitmap;
    CPen pen;
    CBrush brush;
};

/// The drawing box (0, 0) - (10, 10) shown in the whole picture: 10 pixels a unit, y up.
const CRect kTarget(0, 0, 100, 100);
const TBox2D kView({0, 0}, {10, 10});
} // namespace

TEST(TDXFLayerTest, SegmentsPaintTheirRectangleWithTheEndExtensions)
{
    struct Case
    {
        const char* name;
        TDXFLine line;
        CRect inside;  // pixels that must be painted
        CPoint outside; // a pixel that must stay white
    };
    const Case cases[] = {
        {"flat ends", Line(2, 5, 8, 5, 2, 3), CRect(21, 41, 79, 59), CPoint(15, 50)},
        {"extended ends", Line(2, 5, 8, 5, 2, 0), CRect(11, 41, 89, 59), CPoint(5, 50)},
        {"vertical, y up", Line(3, 1, 3, 4, 1, 3), CRect(26, 61, 34, 89), CPoint(30, 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Picture picture;
        c.line.Draw(&picture.dc, kTarget, kView);
        for (int y = c.inside.top; y < c.inside.bottom; ++y)
            for (int x = c.inside.left; x < c.inside.right; ++x)
                ASSERT_EQ(picture.dc.GetPixel(x, y), kRed) << x << "," << y;
        EXPECT_EQ(picture.dc.GetPixel(c.outside.x, c.outside.y), kWhite);
    }
}

TEST(TDXFLayerTest, PolygonsFillEvenOddInTheBrushColourWithoutOutline)
{
    TDXFPolygon polygon;
    for (const TPoint2D p : {TPoint2D{1, 1}, {9, 1}, {9, 9}, {1, 9}, {3, 3}, {3, 7}, {7, 7}, {7, 3}})
        polygon.points.Add(p);
    polygon.contourSizes.Add(4);
    polygon.contourSizes.Add(4);
    Picture picture;
    CPen blue;
    blue.CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    picture.dc.SelectObject(&blue);
    polygon.Draw(&picture.dc, kTarget, kView);
    EXPECT_EQ(picture.dc.GetPixel(15, 50), kRed);  // the ring
    EXPECT_EQ(picture.dc.GetPixel(50, 50), kWhite); // the hole
    EXPECT_EQ(picture.dc.GetPixel(5, 50), kWhite);  // outside
    EXPECT_EQ(picture.Count(RGB(0, 0, 255)), 0);    // no outline
    // The ring covers 64 - 16 square units, 100 pixels each, give or take its edges.
    EXPECT_NEAR(picture.Count(kRed), 4800, 200);
    // The context keeps its tools.
    LOGPEN pen;
    ASSERT_TRUE(picture.dc.GetCurrentPen()->GetLogPen(&pen));
    EXPECT_EQ(pen.lopnColor, RGB(0, 0, 255));
}

TEST(TDXFLayerTest, DegenerateViewsAndSegmentsDrawNothing)
{
    struct Case
    {
        const char* name;
        TDXFLine line;
        TBox2D view;
    };
    const Case cases[] = {
        {"zero-length segment", Line(5, 5, 5, 5, 4, 0), kView},
        {"view without width", Line(2, 5, 8, 5, 2, 0), TBox2D({3, 0}, {3, 10})},
        {"view without height", Line(2, 5, 8, 5, 2, 0), TBox2D({0, 5}, {10, 5})},
        {"empty view", Line(2, 5, 8, 5, 2, 0), TBox2D()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Picture picture;
        c.line.Draw(&picture.dc, kTarget, c.view);
        TDXFPolygon polygon;
        polygon.points.Add({0, 0});
        polygon.points.Add({10, 0});
        polygon.points.Add({10, 10});
        polygon.contourSizes.Add(3);
        if (c.view.max.x - c.view.min.x <= 0 || c.view.max.y - c.view.min.y <= 0)
            polygon.Draw(&picture.dc, kTarget, c.view);
        EXPECT_EQ(picture.Count(kWhite), 100 * 100);
    }
}
