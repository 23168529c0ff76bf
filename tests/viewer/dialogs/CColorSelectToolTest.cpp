// The colour selection tool on the headless host: its pictures in a memory picture, clicks
// and drags on the area and the lightness strip with what the listener hears, grey colours,
// and the pictures following new control sizes.
#include "viewer/dialogs/CColorSelectTool.h"

#include "viewer/dialogs/HlsColor.h"
#include "viewer/dialogs/IColorSelectToolListener.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The dialog template in SetUp spells these three ids out as literals, so the two places must
// change together.
constexpr int kArea = 1324;
constexpr int kSlider = 1325;
constexpr int kSample = 1326;

// Keeps every colour it is told, in order, so that tests can check how often the tool speaks as
// well as what it says.
class CListener : public IColorSelectToolListener
{
public:
    void OnColorChanged(COLORREF color) override { m_colors.push_back(color); }
    std::vector<COLORREF> m_colors;
};

/// What one window paints, in a memory picture of the given size.
class CPicture
{
public:
    CPicture(int width, int height)
    {
        EXPECT_TRUE(m_bitmap.CreateCompatibleBitmap(nullptr, width, height));
        EXPECT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        // Painting into the context lands in the bitmap, which At then reads. The bitmap is
        // declared before the context and so outlives it on destruction.
        m_dc.SelectObject(&m_bitmap);
    }
    CDC& Dc() { return m_dc; }
    COLORREF At(int x, int y) const { return m_bitmap.GetPixelColor(x, y); }

private:
    CBitmap m_bitmap;
    CDC m_dc;
};

// Lays the tool over three plain static controls, starting from red, with the listener attached.
class CColorSelectToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9411, "controls": [
                  {"id": 1324, "kind": "static"},
                  {"id": 1325, "kind": "static"},
                  {"id": 1326, "kind": "static"}]})",
            "colour-tool");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        m_dlg.GetDlgItem(kArea)->MoveWindow(0, 0, kAreaWidth, kAreaHeight, FALSE);
        m_dlg.GetDlgItem(kSlider)->MoveWindow(130, 0, 27, 112, FALSE);
        m_dlg.GetDlgItem(kSample)->MoveWindow(0, 110, 40, 20, FALSE);
        COLORREF color = RGB(255, 0, 0);
        CDataExchange load(&m_dlg, FALSE);
        // The first loading exchange both attaches the tool to the controls and gives it its
        // colour.
        DDX_ColorSelectTool(&load, kArea, kSlider, kSample, m_tool, color);
        // Attached after the load, so that the tests start with an empty list.
        m_tool.SetListener(&m_listener);
    }
    void TearDown() override
    {
        // The dialog's windows go while the host that runs them is still installed.
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    // One more than 100 and 50, so that the steps between pixels come out even: x = 50 is a hue of
    // exactly 0.5 and y = 25 a saturation of exactly 0.5.
    static constexpr int kAreaWidth = 101;
    static constexpr int kAreaHeight = 51;
    CHeadlessHost m_host;
    CDialog m_dlg;
    CColorSelectTool m_tool;
    CListener m_listener;
};

TEST_F(CColorSelectToolTest, ExchangeLaysTheToolOverTheControlsAndShowsTheColour)
{
    // The tool has no windows beside the controls: each part shares the handle of the control it
    // covers.
    EXPECT_EQ(m_tool.GetArea().GetSafeHwnd(), m_dlg.GetDlgItem(kArea)->GetSafeHwnd());
    EXPECT_EQ(m_tool.GetSlider().GetSafeHwnd(), m_dlg.GetDlgItem(kSlider)->GetSafeHwnd());
    EXPECT_EQ(m_tool.GetSample().GetSafeHwnd(), m_dlg.GetDlgItem(kSample)->GetSafeHwnd());
    EXPECT_EQ(m_tool.GetColor(), RGB(255, 0, 0));
    EXPECT_TRUE(m_listener.m_colors.empty());

    // Loading again only shows the new colour; saving hands the tool's colour out.
    COLORREF color = RGB(10, 20, 30);
    CDataExchange load(&m_dlg, FALSE);
    DDX_ColorSelectTool(&load, kArea, kSlider, kSample, m_tool, color);
    EXPECT_EQ(m_tool.GetColor(), RGB(10, 20, 30));
    // Cleared first, so that the white expected below can only come from the saving exchange.
    color = 0;
    // Full lightness is white for any hue and saturation.
    m_tool.SetLightness(1.0);
    CDataExchange save(&m_dlg, TRUE);
    DDX_ColorSelectTool(&save, kArea, kSlider, kSample, m_tool, color);
    EXPECT_EQ(color, RGB(255, 255, 255));

    // Reads the control's own style bit; IsWindowVisible would also depend on whether the parent
    // dialog is shown.
    const auto shown = [this](int id) { return (m_dlg.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
    m_tool.Show(false);
    EXPECT_FALSE(shown(kArea));
    EXPECT_FALSE(shown(kSlider));
    EXPECT_FALSE(shown(kSample));
    m_tool.Show(true);
    EXPECT_TRUE(shown(kArea) && shown(kSlider) && shown(kSample));
}

TEST_F(CColorSelectToolTest, AreaShowsHueRightwardsAndSaturationUpwards)
{
    m_tool.SetColor(RGB(128, 128, 128));
    EXPECT_EQ(m_tool.GetSaturation(), 0.0);
    EXPECT_EQ(m_tool.GetHue(), 0.0);
    // Grey: the marker at the bottom-left corner.
    EXPECT_EQ(m_tool.GetArea().GetMarkerPoint(), CPoint(0, kAreaHeight - 1));

    CPicture picture(kAreaWidth, kAreaHeight);
    m_tool.GetArea().Paint(picture.Dc());
    struct TCase
    {
        int x;
        int y;
        THlsColor hls;
    };
    // The hue is x / 100 and the saturation (50 - y) / 50, so (70, 25) is 0.7 and 0.5. The area is
    // drawn at a lightness of 0.5, not at that of the chosen colour.
    const TCase cases[] = {
        {kAreaWidth - 1, 0, {1.0, 0.5, 1.0}},
        {50, 0, {0.5, 0.5, 1.0}},
        {kAreaWidth - 1, kAreaHeight - 1, {1.0, 0.5, 0.0}},
        {70, 25, {0.7, 0.5, 0.5}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(picture.At(c.x, c.y), HlsToRgb(c.hls)) << c.x << "," << c.y;
    // The marker's arms are black: 5 to 10 pixels right of and above the point.
    EXPECT_EQ(picture.At(5, kAreaHeight - 1), RGB(0, 0, 0));
    // One row above the marker's own, as the arm is more than one pixel thick.
    EXPECT_EQ(picture.At(10, kAreaHeight - 2), RGB(0, 0, 0));
    EXPECT_EQ(picture.At(0, kAreaHeight - 11), RGB(0, 0, 0));
    // The arms begin 5 pixels out, so the picture still shows through next to the point itself.
    EXPECT_NE(picture.At(4, kAreaHeight - 1), RGB(0, 0, 0));
}

TEST_F(CColorSelectToolTest, ClickOnTheAreaPicksAtTheReleaseWithTheMarkerHidden)
{
    // 51 / 255 is the lightness of 0.2 expected after the click, which must change only the hue
    // and saturation.
    m_tool.SetColor(RGB(51, 51, 51));
    CWnd& area = m_tool.GetArea();
    CHeadlessHost::MouseDown(area, CPoint(50, 10));
    EXPECT_TRUE(m_tool.GetArea().IsDragging());
    EXPECT_TRUE(m_listener.m_colors.empty()) << "the press alone changes nothing";
    {
        // A picture of its own, painted between press and release.
        CPicture picture(kAreaWidth, kAreaHeight);
        m_tool.GetArea().Paint(picture.Dc());
        // No marker arm to the right of the old point while the button is held.
        EXPECT_NE(picture.At(6, kAreaHeight - 1), RGB(0, 0, 0));
    }
    // Released lower than it was pressed: y = 25 gives a saturation of 0.5, where the pressed y =
    // 10 would give 0.8.
    CHeadlessHost::MouseUp(area, CPoint(50, 25));
    EXPECT_FALSE(m_tool.GetArea().IsDragging());
    ASSERT_EQ(m_listener.m_colors.size(), 1u);
    EXPECT_DOUBLE_EQ(m_tool.GetHue(), 0.5);
    EXPECT_DOUBLE_EQ(m_tool.GetSaturation(), 0.5);
    EXPECT_DOUBLE_EQ(m_tool.GetLightness(), 0.2);
    EXPECT_EQ(m_listener.m_colors[0], HlsToRgb({0.5, m_tool.GetLightness(), 0.5}));
    EXPECT_EQ(m_tool.GetColor(), m_listener.m_colors[0]);
}

TEST_F(CColorSelectToolTest, DragsTellEveryMoveAndStayInsideTheArea)
{
    m_tool.SetColor(RGB(200, 50, 50));
    CWnd& area = m_tool.GetArea();
    CHeadlessHost::MouseDown(area, CPoint(10, 10));
    CHeadlessHost::MouseMove(area, CPoint(20, 10));
    CHeadlessHost::MouseMove(area, CPoint(-40, 500));
    // Two moves, two calls; neither the press nor SetColor told the listener anything.
    EXPECT_EQ(m_listener.m_colors.size(), 2u);
    // Beyond the left and bottom edges counts as the corner: hue 0, saturation 0.
    EXPECT_EQ(m_tool.GetHue(), 0.0);
    EXPECT_EQ(m_tool.GetSaturation(), 0.0);
    // Beyond the right and top edges counts as the opposite corner, (100, 0).
    CHeadlessHost::MouseMove(area, CPoint(1000, -3));
    EXPECT_EQ(m_tool.GetHue(), 1.0);
    EXPECT_EQ(m_tool.GetSaturation(), 1.0);
    CHeadlessHost::MouseUp(area, CPoint(1000, -3));
    // The last move and the release each add a call, although both are at the same point.
    EXPECT_EQ(m_listener.m_colors.size(), 4u);
    // Without a press, moves tell nothing.
    CHeadlessHost::MouseMove(area, CPoint(30, 30));
    EXPECT_EQ(m_listener.m_colors.size(), 4u);
}

TEST_F(CColorSelectToolTest, LightnessStripRunsFromBlackToWhiteWhateverTheHue)
{
    CWnd& slider = m_tool.GetSlider();
    const CRect strip = m_tool.GetSlider().GetStrip();
    // The control is 27 by 112: the strip leaves 7 pixels free on the right for the marker and 6
    // above and below, and is 100 rows high.
    EXPECT_EQ(strip, CRect(0, 6, 20, 106));
    for (const COLORREF color : {RGB(255, 0, 0), RGB(30, 200, 90), RGB(0, 0, 128)})
    {
        m_tool.SetColor(color);
        // The listener keeps the calls of the previous colour, so they are dropped before
        // counting.
        m_listener.m_colors.clear();
        // Unlike on the area, the press alone already sets the colour. A point above the strip
        // counts as its top.
        CHeadlessHost::MouseDown(slider, CPoint(5, strip.top - 4));
        EXPECT_EQ(m_tool.GetColor(), RGB(255, 255, 255));
        CHeadlessHost::MouseMove(slider, CPoint(5, strip.bottom + 30));
        EXPECT_EQ(m_tool.GetColor(), RGB(0, 0, 0));
        CHeadlessHost::MouseUp(slider, CPoint(5, strip.bottom + 30));
        // Press, move and release make two calls in all.
        EXPECT_EQ(m_listener.m_colors.size(), 2u);
        EXPECT_FALSE(m_tool.GetSlider().IsDragging());
        // Hue and saturation stay as they were.
        EXPECT_DOUBLE_EQ(m_tool.GetHue(), RgbToHls(color).hue);
    }

    m_tool.SetColor(RGB(255, 0, 0));
    // Pure red has a lightness of 0.5, half way down the 100 rows.
    EXPECT_EQ(m_tool.GetSlider().GetMarkerY(), strip.top + 50);
    CPicture picture(27, 112);
    m_tool.GetSlider().Paint(picture.Dc());
    EXPECT_EQ(picture.At(3, strip.top), RGB(255, 255, 255));
    EXPECT_EQ(picture.At(3, strip.bottom - 1), RGB(0, 0, 0));
    // The 100 rows run from 1 to 0 in 99 steps, so row 49 has a lightness of (99 - 49) / 99.
    EXPECT_EQ(picture.At(3, strip.top + 49), HlsToRgb({0.0, 50.0 / 99, 1.0}));
    // The triangle points left at the strip's right edge.
    EXPECT_EQ(picture.At(strip.right + 5, strip.top + 50), GetSysColor(COLOR_WINDOWTEXT));
    // Ten rows above the marker the margin shows only the background.
    EXPECT_EQ(picture.At(strip.right + 5, strip.top + 40), GetSysColor(COLOR_BTNFACE));

    CPicture sample(40, 20);
    m_tool.GetSample().Paint(sample.Dc());
    EXPECT_EQ(sample.At(20, 10), RGB(255, 0, 0));
}

TEST_F(CColorSelectToolTest, PicturesFollowNewControlSizes)
{
    // Only the controls are resized; the tool is not told, and has to notice by itself.
    m_dlg.GetDlgItem(kArea)->MoveWindow(0, 0, 61, 31, FALSE);
    m_dlg.GetDlgItem(kSlider)->MoveWindow(130, 0, 30, 60, FALSE);
    CPicture picture(61, 31);
    m_tool.GetArea().Paint(picture.Dc());
    EXPECT_EQ(m_tool.GetArea().GetDib().GetInfo().width, 61);
    EXPECT_EQ(m_tool.GetArea().GetDib().GetInfo().height, 31);
    EXPECT_EQ(picture.At(60, 0), HlsToRgb({1.0, 0.5, 1.0}));
    EXPECT_EQ(picture.At(30, 0), HlsToRgb({0.5, 0.5, 1.0}));

    // A click picks by the new size.
    CHeadlessHost::MouseDown(m_tool.GetArea(), CPoint(60, 30));
    CHeadlessHost::MouseUp(m_tool.GetArea(), CPoint(60, 30));
    // With the old width of 101 the same click would give a hue of 0.6.
    EXPECT_EQ(m_tool.GetHue(), 1.0);

    CPicture strip(30, 60);
    m_tool.GetSlider().Paint(strip.Dc());
    // The margins stay the same at the new size: 30 - 7 = 23 wide, and from 6 to 60 - 6 = 54,
    // which leaves 48 rows for the picture.
    EXPECT_EQ(m_tool.GetSlider().GetStrip(), CRect(0, 6, 23, 54));
    EXPECT_EQ(m_tool.GetSlider().GetDib().GetInfo().height, 48);
}
} // namespace
