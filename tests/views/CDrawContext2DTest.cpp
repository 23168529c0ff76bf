// CDrawContext2D: the world-to-pixel mapping (fitting, pan, zoom, keeping a point under the
// cursor, pick boxes, degenerate boxes and rectangles) and the drawing calls, drawn into a
// memory DC.
#include "views/CDrawContext2D.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TBox3D Box(double x0, double y0, double x1, double y1)
{
    return TBox3D({x0, y0, 0}, {x1, y1, 0});
}

CDrawContext2D Context(const CRect& device, const TBox2D& world)
{
    CDrawContext2D ctx;
    ctx.SetDeviceRect(device);
    ctx.SetWorldBox(world);
    return ctx;
}

void ExpectFiniteMapping(const CDrawContext2D& ctx)
{
    for (double v :
         {ctx.scaleX, ctx.scaleY, ctx.invScaleX, ctx.invScaleY, ctx.originX, ctx.originY})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

} // namespace

TEST(CDrawContext2DTest, NewContextMapsItsUnitBoxOntoTheDeviceCorners)
{
    const CDrawContext2D ctx;
    EXPECT_EQ(ctx.ToDeviceX(-1), 0);
    EXPECT_EQ(ctx.ToDeviceY(-1), 99);
    EXPECT_EQ(ctx.ToDeviceX(1), 99);
    EXPECT_EQ(ctx.ToDeviceY(1), 0);
    EXPECT_LT(ctx.scaleY, 0);
}

TEST(CDrawContext2DTest, WideWorldIsFittedByWideningItsHeightAroundTheMiddle)
{
    const CDrawContext2D ctx = Context(CRect(0, 0, 101, 101), TBox2D({0, 0}, {2, 1}));
    EXPECT_DOUBLE_EQ(ctx.fittedBox.min.y, -0.5);
    EXPECT_DOUBLE_EQ(ctx.fittedBox.max.y, 1.5);
    EXPECT_DOUBLE_EQ(ctx.fittedBox.min.x, 0);
    EXPECT_EQ(CPoint(ctx.ToDeviceX(0), ctx.ToDeviceY(0)), CPoint(0, 75));
    EXPECT_EQ(CPoint(ctx.ToDeviceX(2), ctx.ToDeviceY(1)), CPoint(100, 25));
    // The same world in a tall rectangle widens x instead.
    const CDrawContext2D tall = Context(CRect(0, 0, 51, 201), TBox2D({0, 0}, {1, 1}));
    EXPECT_DOUBLE_EQ(tall.fittedBox.min.x, 0);
    EXPECT_DOUBLE_EQ(tall.fittedBox.max.y - tall.fittedBox.min.y, 4);
}

TEST(CDrawContext2DTest, DeviceAndBackReturnsThePointWithinHalfAPixel)
{
    struct Case
    {
        CRect device;
        TBox2D world;
    } cases[] = {
        {CRect(0, 0, 640, 480), TBox2D({-0.3, 0.1}, {0.5, 0.2})}, // wider than the device
        {CRect(10, 20, 330, 980), TBox2D({0, -50}, {3, 250})},    // taller than the device
        {CRect(-5, 3, 800, 604), TBox2D({1e3, 1e3}, {1e3 + 2e-3, 1e3 + 1e-3})},
    };
    for (const Case& c : cases)
    {
        for (double zoom : {1.0, 0.25, 3.0})
        {
            SCOPED_TRACE(zoom);
            CDrawContext2D ctx = Context(c.device, c.world);
            ctx.SetZoom(zoom);
            ctx.SetPan(0.3, -0.2);
            for (int i = 0; i <= 10; ++i)
            {
                const double x = c.world.min.x + (c.world.max.x - c.world.min.x) * i / 10;
                const double y = c.world.max.y - (c.world.max.y - c.world.min.y) * i / 10;
                // Half a pixel, with room for the rounding of a point right between two.
                const double tolerance = 0.5 + 1e-9;
                EXPECT_NEAR(ctx.ToWorldX(ctx.ToDeviceX(x)), x, tolerance * std::abs(ctx.invScaleX));
                EXPECT_NEAR(ctx.ToWorldY(ctx.ToDeviceY(y)), y, tolerance * std::abs(ctx.invScaleY));
            }
        }
    }
}

TEST(CDrawContext2DTest, PanAndZoomMoveAndScaleAboutTheWorldBox)
{
    CDrawContext2D ctx = Context(CRect(0, 0, 201, 101), TBox2D({0, 0}, {10, 5}));
    const double width = ctx.visibleBox.max.x - ctx.visibleBox.min.x;
    ctx.SetPan(1, 0);
    // The world box's max x edge is in the middle of the view.
    EXPECT_EQ(ctx.ToDeviceX(10), 100);
    EXPECT_EQ(ctx.ToDeviceY(2.5), 50);
    ctx.SetZoom(0.5);
    EXPECT_DOUBLE_EQ(ctx.visibleBox.max.x - ctx.visibleBox.min.x, width / 2);
    EXPECT_EQ(ctx.ToDeviceX(10), 100);
    EXPECT_EQ(ctx.ToDeviceX(12.5), 200);
    const auto [rx, ry] = ctx.GetZoomRatio();
    EXPECT_DOUBLE_EQ(rx, 0.5);
    EXPECT_DOUBLE_EQ(ry, 0.5);
    // A copy fitted to another rectangle shows the same part of the model.
    CDrawContext2D page = ctx;
    page.SetDeviceRect(CRect(0, 0, 2001, 1001));
    EXPECT_EQ(page.ToDeviceX(10), 1000);
    EXPECT_EQ(ctx.ToDeviceX(10), 100);
}

TEST(CDrawContext2DTest, KeepWorldPointAtShowsThePointAtTheDevicePoint)
{
    struct Case
    {
        TPoint3D world;
        CPoint device;
    } cases[] = {{{3, 4, 0}, {10, 90}}, {{-20, 7, 0}, {150, 20}}, {{9.5, 0.25, 0}, {199, 0}}};
    for (const Case& c : cases)
    {
        CDrawContext2D ctx = Context(CRect(0, 0, 201, 101), TBox2D({0, 0}, {10, 5}));
        ctx.SetZoom(0.3);
        ctx.KeepWorldPointAt(c.world, c.device);
        EXPECT_NEAR(ctx.ToWorldX(c.device.x), c.world.x, 1e-9);
        EXPECT_NEAR(ctx.ToWorldY(c.device.y), c.world.y, 1e-9);
        EXPECT_NEAR(ctx.ToDeviceX(c.world.x), c.device.x, 1);
        EXPECT_NEAR(ctx.ToDeviceY(c.world.y), c.device.y, 1);
    }
}

TEST(CDrawContext2DTest, DeviceRectanglesAreOrderedAndCoverTheLastPixel)
{
    const CDrawContext2D ctx = Context(CRect(0, 0, 101, 101), TBox2D({0, 0}, {10, 10}));
    const CRect ordered = ctx.ToDeviceRect(Box(2, 3, 6, 8));
    EXPECT_EQ(ordered, CRect(20, 20, 61, 71));
    EXPECT_EQ(ctx.ToDeviceRect(Box(6, 8, 2, 3)), ordered);
    EXPECT_EQ(ctx.ToDeviceRect(Box(6, 3, 2, 8)), ordered);
    EXPECT_EQ(ctx.ToDeviceRect(Box(5, 5, 5, 5)), CRect(50, 50, 51, 51));
}

TEST(CDrawContext2DTest, PickBoxCoversThePixelsAroundThePointAndHalfAPixelMore)
{
    const CDrawContext2D ctx = Context(CRect(0, 0, 101, 101), TBox2D({0, 0}, {10, 10}));
    TBox3D pick;
    pick.min.z = -7;
    ctx.PickBox(CPoint(50, 50), 2, 3, pick);
    EXPECT_NEAR(pick.min.x, 4.75, 1e-12);
    EXPECT_NEAR(pick.max.x, 5.25, 1e-12);
    EXPECT_NEAR(pick.min.y, 4.65, 1e-12);
    EXPECT_NEAR(pick.max.y, 5.35, 1e-12);
    EXPECT_EQ(pick.min.z, -7);
}

TEST(CDrawContext2DTest, DegenerateWorldBoxesAndRectanglesKeepTheMappingFinite)
{
    // A lone point, a flat line, a box left empty: every one maps to finite pixels, the
    // point to the middle of the view.
    const TBox2D worlds[] = {TBox2D({2, 3}, {2, 3}), TBox2D({0, 3}, {4, 3}), TBox2D()};
    for (const TBox2D& world : worlds)
    {
        CDrawContext2D ctx = Context(CRect(0, 0, 101, 101), world);
        ExpectFiniteMapping(ctx);
        ctx.SetPan(0.5, 0.5);
        ctx.KeepWorldPointAt({1, 1, 0}, CPoint(10, 10));
        ExpectFiniteMapping(ctx);
        EXPECT_TRUE(std::isfinite(ctx.panX) && std::isfinite(ctx.panY));
    }
    const CDrawContext2D point = Context(CRect(0, 0, 101, 101), TBox2D({2, 3}, {2, 3}));
    EXPECT_EQ(point.ToDeviceX(2), 50);
    EXPECT_EQ(point.ToDeviceY(3), 50);

    // Too narrow or too low to map: the previous rectangle stays.
    for (const CRect& narrow : {CRect(0, 0, 1, 50), CRect(0, 0, 50, 1), CRect(5, 5, 5, 5)})
    {
        CDrawContext2D ctx = Context(CRect(0, 0, 101, 101), TBox2D({0, 0}, {10, 10}));
        ctx.SetDeviceRect(narrow);
        EXPECT_EQ(ctx.deviceRect, CRect(0, 0, 101, 101));
        ExpectFiniteMapping(ctx);
        EXPECT_EQ(ctx.ToDeviceX(10), 100);
    }
    // A zoom of zero would divide by zero; it is ignored.
    CDrawContext2D ctx;
    ctx.SetZoom(0);
    ctx.SetZoom(std::nan(""));
    EXPECT_EQ(ctx.zoom, 1.0);
    ExpectFiniteMapping(ctx);
    // Far outside the view the pixels stay integers the painter can take.
    ctx.SetZoom(1e-12);
    EXPECT_GT(ctx.ToDeviceX(1), 1 << 20);
    EXPECT_EQ(ctx.ToDeviceX(std::nan("")), 0);
}

TEST(CDrawContext2DTest, DrawsBoxesLinesAndClipsInDevicePixels)
{
    PaintTestCanvas canvas(101, 101);
    CDrawContext2D ctx = Context(CRect(0, 0, 101, 101), TBox2D({0, 0}, {10, 10}));
    ctx.hdc = &canvas.dc();
    CBrush black(kBlack);
    canvas.dc().SelectObject(&black);
    ctx.Rectangle(Box(2, 2, 4, 4));
    EXPECT_EQ(canvas.InkBox(), CRect(20, 60, 41, 81)) << canvas.Dump();

    PaintTestCanvas lines(101, 101);
    ctx.hdc = &lines.dc();
    ctx.HorzLine(5);
    EXPECT_EQ(lines.Count(kBlack), 101);
    EXPECT_EQ(lines.Count(kBlack, CRect(0, 50, 101, 51)), 101);
    ctx.IntersectBox(Box(1, 1, 9, 9), true);
    ctx.VertLine(5);
    EXPECT_EQ(lines.Count(kBlack, CRect(50, 0, 51, 101)), 79) << lines.Dump();
    ctx.ResetClip();
    ctx.ExcludeBox(Box(0, 0, 10, 10), false);
    ctx.HorzLine(2);
    EXPECT_EQ(lines.Count(kBlack, CRect(0, 80, 101, 81)), 1); // the vertical line
    ctx.ResetClip();

    // A shape other than the box or its ellipse fills nothing.
    PaintTestCanvas texture(4, 4, kBlack);
    PaintTestCanvas filled(101, 101);
    ctx.hdc = &filled.dc();
    ctx.FillTextured(Box(0, 0, 10, 10), texture.bitmap(), 1.0, 2);
    EXPECT_EQ(filled.Count(kWhite), 101 * 101);
    ctx.FillTextured(Box(0, 0, 10, 10), texture.bitmap(), 1.0, 0);
    EXPECT_EQ(filled.Count(kBlack), 101 * 101);

    // Without a DC nothing is drawn and nothing fails.
    ctx.hdc = nullptr;
    ctx.Rectangle(Box(0, 0, 1, 1));
}

TEST(CDrawContext2DTest, ArrowsPointAlongTheirDirection)
{
    struct Case
    {
        bool outward;
        TPoint3D dir;
        CRect ink;
    } cases[] = {
        // dir of length 100 world units (1000 px): shaft 50 px, head 20 px long, 20 px wide.
        {false, {100, 0, 0}, CRect(50, 90, 101, 111)},
        {true, {100, 0, 0}, CRect(100, 90, 151, 111)},
        // Pointing down the world's y: down the screen, the shaft above the point.
        {false, {0, -100, 0}, CRect(90, 50, 111, 101)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.outward);
        PaintTestCanvas canvas(201, 201);
        CDrawContext2D ctx = Context(CRect(0, 0, 201, 201), TBox2D({0, 0}, {20, 20}));
        ctx.hdc = &canvas.dc();
        ctx.DrawArrow({10, 10, 0}, c.dir, c.outward);
        const CRect ink = canvas.InkBox();
        EXPECT_NEAR(ink.left, c.ink.left, 1) << canvas.Dump();
        EXPECT_NEAR(ink.right, c.ink.right, 1);
        EXPECT_NEAR(ink.top, c.ink.top, 1);
        EXPECT_NEAR(ink.bottom, c.ink.bottom, 1);
    }
}

TEST(CDrawContext2DTest, ArcPointsAreTruncatedTowardZero)
{
    CPoint points[3];
    MakeArcPoints(10, 20, 5, 0, std::numbers::pi, 3, points);
    EXPECT_EQ(points[0], CPoint(15, 20));
    EXPECT_EQ(points[1], CPoint(10, 25));
    EXPECT_EQ(points[2], CPoint(5, 20));
    // cos(60 deg) * 5 = 2.5 and sin * 5 = 4.33 are cut to 2 and 4; negatives toward zero.
    MakeArcPoints(0, 0, 5, std::numbers::pi / 3, 2 * std::numbers::pi / 3, 2, points);
    EXPECT_EQ(points[0], CPoint(2, 4));
    EXPECT_EQ(points[1], CPoint(-2, 4));
    MakeArcPoints(1, 1, 5, 0, 1, 1, points);
    EXPECT_EQ(points[0], CPoint(6, 1));
}
