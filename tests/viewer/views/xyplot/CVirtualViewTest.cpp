// Tests of the pan-and-zoom view base in a headless window: pixel and world round trips at
// zooms and scrolls, the zoom drag about its press point and its limits, the zoom lock with a
// wide world, free scrolling, scroll-bar codes, an empty view and a world without extent.
#include "viewer/views/xyplot/CVirtualView.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

constexpr UINT kParentTemplate = 64437;

class CTestView : public CVirtualView
{
public:
    using CVirtualView::SetScroll;
    int m_changes = 0;

protected:
    void DrawPlot(CDC&, const CRect&, const double*) override {}
    void OnViewChanged(bool, const CRect&, bool, const double*) override { ++m_changes; }
};

class CVirtualViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "virtual-view-parent"));
    }
    void SetUp() override
    {
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        // A client of 300 x 200 (the headless bars take none of it); the plot is 280 x 180
        // inside the default margins.
        ASSERT_TRUE(m_view.CreateView(&m_parent, CRect(0, 0, 300, 200), 1));
    }
    void TearDown() override
    {
        m_view.DestroyWindow();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }

    /// The world size of one pixel on each axis.
    void PixelSize(double& dx, double& dy) const
    {
        const double* r = m_view.GetVisibleRange();
        dx = (r[2] - r[0]) / (m_view.GetPlotRect().Width() - 1);
        dy = (r[3] - r[1]) / (m_view.GetPlotRect().Height() - 1);
    }
    void Drag(CPoint from, CPoint to)
    {
        CHeadlessHost::MouseDown(m_view, from);
        CHeadlessHost::MouseMove(m_view, to, MK_LBUTTON);
        CHeadlessHost::MouseUp(m_view, to);
    }

    CHeadlessHost m_host;
    CDialog m_parent;
    CTestView m_view;
};

TEST_F(CVirtualViewTest, PixelsAndWorldPointsMapBothWaysAtEveryZoomAndScroll)
{
    m_view.SetZoomLock(false);
    m_view.SetWorldRange(true, -2.0, 10.0, 8.0, 30.0);
    ASSERT_EQ(m_view.GetPlotRect(), CRect(10, 10, 290, 190));
    struct TCase
    {
        const char* what;
        int zoomDragUp;
        UINT hCode, vCode;
    };
    const TCase cases[] = {
        {"whole world", 0, SB_ENDSCROLL, SB_ENDSCROLL},
        {"zoomed in, left and top", 80, SB_LEFT, SB_TOP},
        {"zoomed in, a page right and down", 80, SB_PAGERIGHT, SB_PAGEDOWN},
        {"zoomed far in, right and bottom", 300, SB_RIGHT, SB_BOTTOM},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_view.ResetZoom();
        ASSERT_TRUE(m_view.SetDragger(m_view.GetZoomDragger()));
        Drag({150, 100}, {150, 100 - c.zoomDragUp});
        m_view.OnHScroll(c.hCode, 0, nullptr);
        m_view.OnVScroll(c.vCode, 0, nullptr);
        double dx = 0.0;
        double dy = 0.0;
        PixelSize(dx, dy);
        for (CPoint p : {CPoint(10, 10), CPoint(289, 189), CPoint(123, 77)})
        {
            double x = 0.0;
            double y = 0.0;
            m_view.PixelToWorld(p, x, y);
            EXPECT_EQ(m_view.WorldToPixel(x, y), p);
            const CPoint q = m_view.WorldToPixel(x + 0.4 * dx, y - 0.4 * dy);
            EXPECT_EQ(q, p) << "less than half a pixel away";
        }
        // World y grows upwards: the top row shows the largest y.
        double x0 = 0.0, yTop = 0.0, yBottom = 0.0;
        m_view.PixelToWorld({10, 10}, x0, yTop);
        m_view.PixelToWorld({10, 189}, x0, yBottom);
        EXPECT_GT(yTop, yBottom);
    }
}

TEST_F(CVirtualViewTest, AZoomDragKeepsThePressedWorldPointAndStopsAtItsLimits)
{
    m_view.SetZoomLock(false);
    m_view.SetWorldRange(true, 0.0, 0.0, 100.0, 50.0);
    ASSERT_TRUE(m_view.SetDragger(m_view.GetZoomDragger()));
    const CPoint press{200, 140};
    double x = 0.0;
    double y = 0.0;
    m_view.PixelToWorld(press, x, y);
    // 50 pixels up double the zoom; 50 to the right double x's.
    Drag(press, {250, 90});
    EXPECT_NEAR(m_view.GetZoomX(), 2.0, 1e-12);
    EXPECT_NEAR(m_view.GetZoomY(), 2.0, 1e-12);
    double dx = 0.0;
    double dy = 0.0;
    PixelSize(dx, dy);
    // The grabbed fraction is taken over the whole virtual size and placed over the size less
    // one, and the visible range snaps to a power of ten: within two pixels.
    const CPoint now = m_view.WorldToPixel(x, y);
    EXPECT_LE(std::abs(now.x - press.x), 2);
    EXPECT_LE(std::abs(now.y - press.y), 2);

    Drag(press, {press.x - 2000, press.y + 2000});
    EXPECT_EQ(m_view.GetZoomX(), m_view.GetMinZoomX());
    EXPECT_EQ(m_view.GetZoomY(), m_view.GetMinZoomY());
    EXPECT_EQ(m_view.GetMinZoomX(), 1.0);
    Drag(press, {press.x + 2000, press.y - 2000});
    EXPECT_EQ(m_view.GetZoomX(), CVirtualView::kMaxZoom);
    EXPECT_EQ(m_view.GetZoomY(), CVirtualView::kMaxZoom);
}

TEST_F(CVirtualViewTest, TheZoomLockFitsAWideWorldAndCentresIt)
{
    // A world three times as wide as high in a plot of 280 x 180: t = 3 / (280 / 180) > 1,
    // so the base area is 280 x nearest(180 / t) = 280 x 93, centred vertically.
    m_view.SetWorldRange(true, 0.0, 0.0, 3.0, 1.0);
    EXPECT_EQ(m_view.GetVirtualWidth(), 280);
    EXPECT_EQ(m_view.GetVirtualHeight(), 93);
    EXPECT_EQ(m_view.GetPlotRect(), CRect(10, 10 + (180 - 93) / 2, 290, 10 + (180 - 93) / 2 + 93));
    double dx = 0.0;
    double dy = 0.0;
    PixelSize(dx, dy);
    EXPECT_NEAR(dx / dy, 1.0, 0.02) << "one world unit has the same length on both axes";
    ASSERT_TRUE(m_view.SetDragger(m_view.GetZoomDragger()));
    Drag({150, 100}, {400, 50});
    EXPECT_EQ(m_view.GetZoomX(), m_view.GetZoomY());
    EXPECT_NEAR(m_view.GetZoomX(), 2.0, 1e-12) << "only the vertical move counts";
}

TEST_F(CVirtualViewTest, FreeScrollingNeverClampsAndWidensTheBars)
{
    m_view.SetZoomLock(false);
    m_view.SetFreeScrolling(true);
    m_view.SetWorldRange(true, 0.0, 0.0, 10.0, 10.0);
    m_view.ResetZoom();
    for (int i = 0; i < 3; ++i)
        m_view.OnHScroll(SB_PAGELEFT, 0, nullptr);
    EXPECT_EQ(m_view.GetScrollX(), -3 * 280);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(m_view.GetScrollInfo(SB_HORZ, &info, SIF_ALL));
    // The virtual area (280) and the shown part (from -840), widened by a plot on each side.
    EXPECT_EQ(info.nMax, (280 + 840) + 2 * 280 - 1);
    EXPECT_EQ(info.nPos, 280);
    EXPECT_EQ(static_cast<int>(info.nPage), 280);

    // Without free scrolling the position stays inside the area.
    m_view.SetFreeScrolling(false);
    m_view.ResetZoom();
    m_view.OnHScroll(SB_PAGELEFT, 0, nullptr);
    EXPECT_EQ(m_view.GetScrollX(), 0);
    ASSERT_TRUE(m_view.GetScrollInfo(SB_HORZ, &info, SIF_ALL));
    EXPECT_EQ(info.nMax, 279);
}

TEST_F(CVirtualViewTest, ScrollBarEndsShowTheEndsOfTheWorld)
{
    m_view.SetZoomLock(false);
    m_view.SetWorldRange(true, 0.0, 0.0, 1000.0, 1000.0);
    ASSERT_TRUE(m_view.SetDragger(m_view.GetZoomDragger()));
    Drag({150, 100}, {250, 0}); // x 4, y 4
    struct TCase
    {
        int bar;
        UINT code;
        int index; // of the visible range that reaches the world's end
        double expected;
    };
    for (const TCase& c : {TCase{SB_HORZ, SB_LEFT, 0, 0.0}, TCase{SB_HORZ, SB_RIGHT, 2, 1000.0},
                           TCase{SB_VERT, SB_TOP, 3, 1000.0}, TCase{SB_VERT, SB_BOTTOM, 1, 0.0}})
    {
        SCOPED_TRACE(c.code);
        if (c.bar == SB_HORZ)
            m_view.OnHScroll(c.code, 0, nullptr);
        else
            m_view.OnVScroll(c.code, 0, nullptr);
        EXPECT_NEAR(m_view.GetVisibleRange()[c.index], c.expected, 1.0);
    }
}

TEST_F(CVirtualViewTest, VisibleLimitsAreWholeMultiplesOfAPowerOfTen)
{
    m_view.SetZoomLock(false);
    m_view.SetWorldRange(true, 0.123456, -7.654321, 0.987654, 3.21);
    const double* r = m_view.GetVisibleRange();
    // One pixel is about 0.0031 wide and 0.061 high: steps 0.001 and 0.01.
    for (int i = 0; i < 4; ++i)
    {
        const double step = i % 2 == 0 ? 0.001 : 0.01;
        EXPECT_NEAR(r[i] / step, std::round(r[i] / step), 1e-6) << i;
    }
}

TEST_F(CVirtualViewTest, AnEmptyViewHasDisabledBarsAndIgnoresTheMouse)
{
    m_view.SetWorldRange(false);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(m_view.GetScrollInfo(SB_VERT, &info, SIF_ALL));
    EXPECT_EQ(info.nMax, 0);
    EXPECT_EQ(info.nPage, 0u);
    EXPECT_FALSE(m_view.SetDragger(m_view.GetPanDragger()));
    CHeadlessHost::MouseDown(m_view, {150, 100});
    EXPECT_FALSE(m_view.IsDragging());
}

TEST_F(CVirtualViewTest, AWorldWithoutExtentGetsAMinimalOne)
{
    m_view.SetZoomLock(false);
    m_view.SetWorldRange(true, 5.0, 2.0, 5.0, 2.0);
    const double* r = m_view.GetVisibleRange();
    EXPECT_LT(r[0], 5.0);
    EXPECT_GT(r[2], 5.0);
    double x = 0.0;
    double y = 0.0;
    m_view.PixelToWorld({150, 100}, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_NEAR(x, 5.0, 1e-6);
    EXPECT_NEAR(y, 2.0, 1e-6);
    EXPECT_EQ(m_view.WorldToPixel(x, y), CPoint(150, 100));
    EXPECT_LE(std::abs(m_view.WorldToPixel(5.0, 2.0).x - 150), 1);
}

TEST_F(CVirtualViewTest, APanDragMovesTheGrabbedPointWithThePointer)
{
    m_view.SetZoomLock(false);
    m_view.SetWorldRange(true, 0.0, 0.0, 100.0, 100.0);
    ASSERT_TRUE(m_view.SetDragger(m_view.GetZoomDragger()));
    Drag({150, 100}, {300, 0});
    ASSERT_TRUE(m_view.SetDragger(m_view.GetPanDragger()));
    double x = 0.0;
    double y = 0.0;
    m_view.PixelToWorld({100, 120}, x, y);
    Drag({100, 120}, {140, 90});
    const CPoint now = m_view.WorldToPixel(x, y);
    EXPECT_LE(std::abs(now.x - 140), 2);
    EXPECT_LE(std::abs(now.y - 90), 2);
}

} // namespace
