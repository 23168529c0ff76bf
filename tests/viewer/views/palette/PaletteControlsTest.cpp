// The palette window's controls on the headless host: the legend's colours bottom to top, the
// range slider's value-to-row mapping, drags of the thumbs and the band, keys, double clicks,
// Esc, and what the parent hears.
#include "viewer/views/palette/CPaletteBarIndicator.h"
#include "viewer/views/palette/CRangeControl.h"

#include "viewer/settings/CPaletteTable.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Drives the slider and the colour bar directly, without a document. The slider tests share a
// fixture whose parent window logs each range report and each click handed up to it; most set a
// range, play mouse or key input through the headless host, then compare pixel rows and the string
// of report kinds. Kind 2 is a report during a drag and kind 1 the final one. Rows grow downwards
// while values grow upwards, so the high end has the smaller row. The bar's own tests need no
// window: they lay it out, then paint it into a bitmap or ask for its marker row.
constexpr UINT kControlsParentTemplate = 64131;
constexpr UINT kSliderId = 101;
constexpr UINT kBarId = 102;
/// Where the controls sit in their parent.
constexpr int kLeft = 30;
constexpr int kTop = 40;

/// A parent that records the slider's reports and the clicks passed up to it.
class CControlsParent : public CDialog
{
public:
    // The message carries only the control's id and the kind; the two ends are read from the
    // slider while the message is handled. They therefore show what a parent would see at that
    // moment, not the state after the whole action.
    struct TReport
    {
        WPARAM id;
        LPARAM kind;
        double low;
        double high;
    };
    // Not owned. It must be set before the slider can send a report, because OnRangeChanged reads
    // through it unchecked; SetUp sets it even before the slider's window is created.
    CRangeControl* m_slider = nullptr;
    std::vector<TReport> m_reports;
    std::vector<CPoint> m_clicks;

protected:
    LRESULT OnRangeChanged(WPARAM wParam, LPARAM lParam)
    {
        m_reports.push_back({wParam, lParam, m_slider->GetLow(), m_slider->GetHigh()});
        return 0;
    }
    // Receives clicks that a child control did not use, in the parent's own client coordinates.
    void OnLButtonDown(UINT /*flags*/, CPoint point) { m_clicks.push_back(point); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsParent, CDialog)
    ON_MESSAGE(WM_RANGECHANGED, OnRangeChanged)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

std::string Kinds(const std::vector<CControlsParent::TReport>& reports)
{
    // Joins the kinds in order of arrival, so one comparison checks number, order and kind
    // together: two moves and a final report give "221".
    std::string kinds;
    for (const auto& report : reports)
        kinds += std::to_string(report.kind);
    return kinds;
}

class PaletteControlsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kControlsParentTemplate) + R"(, "controls": []})",
            "palette-controls-parent"));
    }
    void SetUp() override
    {
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kControlsParentTemplate));
        m_parent.m_slider = &m_slider;
        // The window is 60 wide but the slider's column takes only the first 20 pixels; the space
        // to its right serves the tests that click beside the column.
        ASSERT_TRUE(
            m_slider.Create(&m_parent, CRect(kLeft, kTop, kLeft + 60, kTop + 200), kSliderId));
        // Column 0..20, its interior 2..18 by 2..198, the band's interior 4..196: the track
        // runs from row 15 (top) to row 184, 169 rows a unit for limits 0..1.
        ASSERT_EQ(m_slider.GetTrackTop(), 15);
        // The bottom is exclusive: 185 is one past the last row, 184. The row numbers in the
        // tables below all follow from these two values, so a changed layout stops here instead of
        // failing in every table.
        ASSERT_EQ(m_slider.GetTrackBottom(), 185);
    }
    void TearDown() override
    {
        // The child window goes before its parent, and the host last.
        m_slider.DestroyWindow();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    /// Half a row's value: what snapping to rows may move a value by.
    double HalfRow() const { return 0.5 / m_slider.GetScale(); }
    // Presses, moves half way and releases at the full distance. The release itself moves the
    // range once more before it ends the drag, so the intermediate point need not be exact: for dy
    // = 7 the move is 3 rows and the release brings it to 7.
    void Drag(CPoint from, int dy)
    {
        m_parent.m_reports.clear();
        CHeadlessHost::MouseDown(m_slider, from);
        CHeadlessHost::MouseMove(m_slider, CPoint(from.x, from.y + dy / 2));
        CHeadlessHost::MouseUp(m_slider, CPoint(from.x, from.y + dy));
    }

    CHeadlessHost m_host;
    CControlsParent m_parent;
    CRangeControl m_slider;
};

TEST_F(PaletteControlsTest, RangeMapsToRowsAndBack)
{
    struct TCase
    {
        const char* what;
        double limitLow, limitHigh, low, high;
        int lowY, highY;
        double shownLow, shownHigh;
    };
    // The value of one row for limits 0 to 1. A value v falls on row 184 - floor(169 * v + 0.5):
    // 0.25 gives 42.25, so 42 rows up and row 142; 0.75 gives 126.75, so 127 rows up and row 57.
    const double row = 1.0 / 169;
    // Values are kept as given unless the ends have to be moved. Two ends at 0.5 both fall on row
    // 99, so the high end goes to 98 and both take their rows' values, 85/169 and 86/169. At the
    // top there is no row left above, so 0.999 and 1 push the low end down to row 16 instead.
    // Equal limits still show two rows, 184 and 183, both with the one value.
    const TCase cases[] = {
        {"whole range", 0, 1, 0, 1, 184, 15, 0, 1},
        {"quarter to three quarters: values kept", 0, 1, 0.25, 0.75, 142, 57, 0.25, 0.75},
        {"both ends on one row go one row apart", 0, 1, 0.5, 0.5, 99, 98, 85 * row, 86 * row},
        {"both on the top row: the low end goes down", 0, 1, 0.999, 1, 16, 15, 168 * row, 1},
        {"outside the limits snaps to them", 0, 1, -5, 7, 184, 15, 0, 1},
        {"a low at the high limit becomes the low limit", 0, 1, 1, 1, 184, 15, 0, 1},
        {"ends the wrong way round", 0, 1, 0.75, 0.25, 142, 57, 0.25, 0.75},
        {"equal limits show the one value", 2, 2, 2, 2, 184, 183, 2, 2},
        {"negative limits", -20, -10, -15, -12, 99, 49, -15, -12},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Limits come first because SetRange clamps to those in force.
        m_slider.SetLimits(c.limitLow, c.limitHigh);
        m_slider.SetRange(c.low, c.high);
        EXPECT_EQ(m_slider.GetLowY(), c.lowY);
        EXPECT_EQ(m_slider.GetHighY(), c.highY);
        EXPECT_NEAR(m_slider.GetLow(), c.shownLow, 1e-9);
        EXPECT_NEAR(m_slider.GetHigh(), c.shownHigh, 1e-9);
        // Holds in every case, even for equal values: the ends stay at least one row apart, which
        // leaves a band to grab.
        EXPECT_LT(m_slider.GetHighY(), m_slider.GetLowY());
    }
}

TEST_F(PaletteControlsTest, DragsClampToTheLimitsAndToEachOther)
{
    struct TCase
    {
        const char* what;
        CPoint press;
        int dy;
        int hit;
        int lowY, highY;
    };
    // Range 0.25..0.75: low row 142, high row 57; the band's frame spans rows 44..155.
    const TCase cases[] = {
        {"high thumb up to the top", CPoint(10, 50), -100, CRangeControl::kHitHighThumb, 142, 15},
        {"high thumb down onto the low one", CPoint(10, 50), 200, CRangeControl::kHitHighThumb, 142,
         141},
        {"low thumb up onto the high one", CPoint(10, 150), -200, CRangeControl::kHitLowThumb, 58,
         57},
        {"low thumb down to the bottom", CPoint(10, 150), 100, CRangeControl::kHitLowThumb, 184,
         57},
        {"band against the top keeps its width", CPoint(10, 100), -100, CRangeControl::kHitBand,
         100, 15},
        {"band against the bottom keeps its width", CPoint(10, 100), 200, CRangeControl::kHitBand,
         184, 99},
        {"band by a few rows", CPoint(10, 100), 7, CRangeControl::kHitBand, 149, 64},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only the range is reset; the limits are still the 0 to 1 of the new slider that each
        // test gets.
        m_slider.SetRange(0.25, 0.75);
        ASSERT_EQ(m_slider.HitTest(c.press), c.hit);
        Drag(c.press, c.dy);
        EXPECT_EQ(m_slider.GetLowY(), c.lowY);
        EXPECT_EQ(m_slider.GetHighY(), c.highY);
        // A drag leaves both ends on the exact values of their rows, even the end that was not
        // dragged. The low end set to 0.25 sits on row 142 and reads 42/169, about 0.2485,
        // afterwards, whereas SetRange alone keeps 0.25.
        EXPECT_DOUBLE_EQ(m_slider.GetLow(), m_slider.ValueOfRow(c.lowY));
        EXPECT_DOUBLE_EQ(m_slider.GetHigh(), m_slider.ValueOfRow(c.highY));
        // Two moves while dragging (the release moves once more), then the final report.
        EXPECT_EQ(Kinds(m_parent.m_reports), "221");
        EXPECT_EQ(m_parent.m_reports.back().id, kSliderId);
        // The release must end the drag mode and give up the mouse capture, or later mouse input
        // would still go to the slider.
        EXPECT_EQ(m_slider.GetDragMode(), 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(PaletteControlsTest, EscAndCancelModeRestoreThePressRangeAsFinal)
{
    for (const UINT message : {WM_KEYDOWN, WM_CANCELMODE})
    {
        SCOPED_TRACE(message);
        m_slider.SetRange(0.25, 0.75);
        // Read back from the slider after SetRange, so the comparison below is with the exact
        // values before the press and not with row values.
        const double low = m_slider.GetLow();
        const double high = m_slider.GetHigh();
        m_parent.m_reports.clear();
        CHeadlessHost::MouseDown(m_slider, CPoint(10, 100));
        // 40 rows up add 40/169, about 0.24, to both ends. The high end goes from row 57 to 17,
        // still short of the top at 15, so nothing is clamped.
        CHeadlessHost::MouseMove(m_slider, CPoint(10, 60));
        // Up the track: larger values.
        EXPECT_GT(m_parent.m_reports.back().low, low + 0.1);
        // Other keys do nothing while dragging.
        m_slider.SendMessage(WM_KEYDOWN, VK_UP);
        m_slider.SendMessage(message, message == WM_KEYDOWN ? VK_ESCAPE : 0);
        // One report for the move and one final report, which carries the restored range. The
        // parent thus hears of the cancelled drag as a finished change back to the old values.
        EXPECT_EQ(Kinds(m_parent.m_reports), "21");
        EXPECT_DOUBLE_EQ(m_parent.m_reports.back().low, low);
        EXPECT_DOUBLE_EQ(m_parent.m_reports.back().high, high);
        EXPECT_EQ(m_slider.GetDragMode(), 0);
        // The release afterwards belongs to no drag.
        CHeadlessHost::MouseUp(m_slider, CPoint(10, 60));
        EXPECT_EQ(m_parent.m_reports.size(), 2u);
    }
}

TEST_F(PaletteControlsTest, DoubleClicksAndKeysMoveTheRange)
{
    struct TCase
    {
        const char* what;
        CPoint click; // a double click, or (0, 0) for the key
        UINT key;
        UINT keys; // MK_SHIFT or MK_CONTROL held
        int lowY, highY;
    };
    // From 0.25..0.75 (rows 142 and 57), the band 85 rows tall.
    const TCase cases[] = {
        {"above the band: to the top, same width", CPoint(10, 20), 0, 0, 99, 15},
        {"below the band: to the bottom, same width", CPoint(10, 170), 0, 0, 184, 99},
        {"high thumb: to the high limit", CPoint(10, 50), 0, 0, 142, 15},
        {"low thumb: to the low limit", CPoint(10, 150), 0, 0, 184, 57},
        {"band: the whole limits", CPoint(10, 100), 0, 0, 184, 15},
        {"Page Up raises the low end 3 rows", CPoint(), VK_PRIOR, 0, 139, 57},
        {"Shift+Page Up raises it one row", CPoint(), VK_PRIOR, MK_SHIFT, 141, 57},
        {"Page Down lowers it", CPoint(), VK_NEXT, 0, 145, 57},
        {"Ctrl+Home raises the high end 6 rows", CPoint(), VK_HOME, MK_CONTROL, 142, 51},
        {"End lowers the high end", CPoint(), VK_END, 0, 142, 60},
        {"Up moves the band", CPoint(), VK_UP, 0, 139, 54},
        {"Ctrl+Down moves the band", CPoint(), VK_DOWN, MK_CONTROL, 148, 63},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_slider.SetRange(0.25, 0.75);
        m_parent.m_reports.clear();
        // WM_KEYDOWN does not carry Shift or Ctrl, so the host is told that they are held. They
        // are let go again right after the message, or the next case would inherit them.
        m_host.SetMouseKeyFlags(c.keys);
        if (c.key)
            m_slider.SendMessage(WM_KEYDOWN, c.key);
        else
            m_slider.SendMessage(
                WM_LBUTTONDBLCLK, MK_LBUTTON,
                MAKELPARAM(static_cast<unsigned>(c.click.x), static_cast<unsigned>(c.click.y)));
        m_host.SetMouseKeyFlags(0);
        EXPECT_EQ(m_slider.GetLowY(), c.lowY);
        EXPECT_EQ(m_slider.GetHighY(), c.highY);
        // Keys and double clicks are complete in one step: a single final report with no kind 2
        // before it.
        EXPECT_EQ(Kinds(m_parent.m_reports), "1");
    }
    // Outside the slider's column a double click does nothing.
    m_parent.m_reports.clear();
    // x = 40 is inside the slider's window but right of its 20-pixel column.
    m_slider.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 100));
    EXPECT_TRUE(m_parent.m_reports.empty());
}

TEST_F(PaletteControlsTest, ClicksBesideTheThumbsGoToTheParent)
{
    CPaletteBarIndicator bar;
    ASSERT_TRUE(bar.Create(&m_parent, CRect(kLeft + 70, kTop, kLeft + 125, kTop + 200), kBarId));
    CHeadlessHost::MouseDown(bar, CPoint(5, 6));
    // Right of the slider's column: not one of its parts.
    CHeadlessHost::MouseDown(m_slider, CPoint(40, 7));
    ASSERT_EQ(m_parent.m_clicks.size(), 2u);
    // The child's offset is added to the point: (5, 6) in the bar, which starts 70 right of kLeft,
    // becomes (105, 46) in the parent, and (40, 7) in the slider becomes (70, 47).
    EXPECT_EQ(m_parent.m_clicks[0], CPoint(kLeft + 75, kTop + 6));
    EXPECT_EQ(m_parent.m_clicks[1], CPoint(kLeft + 40, kTop + 7));
    EXPECT_EQ(m_slider.GetDragMode(), 0);
    // The bar is local to this test, so its window is destroyed here, before TearDown destroys the
    // parent.
    bar.DestroyWindow();
}

TEST(CPaletteBarIndicatorTest, BarShowsThePaletteBottomToTop)
{
    TPaletteEntry palette[CPaletteTable::kPaletteSize];
    // Green falls and blue rises by one with each entry, so no two entries share a colour and a
    // row painted one entry off is caught.
    for (int i = 0; i < CPaletteTable::kPaletteSize; ++i)
        palette[i] = {static_cast<std::uint8_t>((i * 7) & 255), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i), 0};
    CPaletteBarIndicator bar;
    bar.SetPaletteColors(palette);
    bar.Layout(55, 300);
    const CRect inner = bar.GetBarInterior();
    // Also keeps the divisor rows - 1 below from being zero.
    ASSERT_GT(inner.Height(), 2);
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(nullptr, 55, 300));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&picture);
    bar.Paint(dc);
    // Puts the old bitmap back, so the picture is no longer selected in the device context when
    // its pixels are read.
    dc.SelectObject(old);
    const int rows = inner.Height();
    for (int i = 0; i < rows; ++i)
    {
        // Spreads the indices 0 to 255 over the rows with truncation: the bottom row gets 0 and
        // the top row exactly 255. With 100 rows, row 50 from the bottom gets 12750 / 99, cut to
        // 128.
        const int index = (255 * i) / (rows - 1);
        const TPaletteEntry& e = palette[index];
        ASSERT_EQ(picture.GetPixelColor(inner.CenterPoint().x, inner.bottom - 1 - i),
                  RGB(e.red, e.green, e.blue))
            << "row " << i << " from the bottom";
    }

    // A new palette reaches the picture only through RefreshPalette.
    TPaletteEntry grey[CPaletteTable::kPaletteSize];
    for (int i = 0; i < CPaletteTable::kPaletteSize; ++i)
        grey[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                   static_cast<std::uint8_t>(i), 0};
    bar.SetPaletteColors(grey);
    bar.RefreshPalette();
    old = dc.SelectObject(&picture);
    bar.Paint(dc);
    dc.SelectObject(old);
    // The two end rows are enough here, since the grey ramp must run from black at the bottom to
    // white at the top. inner.bottom is exclusive, hence the - 1.
    EXPECT_EQ(picture.GetPixelColor(inner.CenterPoint().x, inner.top), RGB(255, 255, 255));
    EXPECT_EQ(picture.GetPixelColor(inner.CenterPoint().x, inner.bottom - 1), RGB(0, 0, 0));
}

TEST(CPaletteBarIndicatorTest, MarkerRowFollowsTheValueClampedToTheRange)
{
    CPaletteBarIndicator bar;
    bar.Layout(55, 300);
    const CRect area = bar.GetScaleArea();
    struct TCase
    {
        const char* what;
        double low, high, value;
        int row;
    };
    // The marker climbs from the bottom row by the value's share of the range times height - 1,
    // rounded to the nearest row: half of a 101-row area is 50 rows up. Equal ends have no share
    // to compute, so 7 in the range 5 to 5 stays on the bottom row although it lies above the
    // range.
    const TCase cases[] = {
        {"the low end on the bottom row", 10, 20, 10, area.bottom - 1},
        {"the high end on the top row", 10, 20, 20, area.top},
        {"above the range: the top row", 10, 20, 99, area.top},
        {"below the range: the bottom row", 10, 20, -99, area.bottom - 1},
        {"the middle", 0, 1, 0.5,
         area.bottom - 1 - static_cast<int>(std::floor((area.Height() - 1) * 0.5 + 0.5))},
        {"equal ends: the one value on the bottom row", 5, 5, 7, area.bottom - 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        bar.SetRange(c.low, c.high);
        bar.SetMarkerValue(c.value);
        EXPECT_EQ(bar.GetMarkerY(), c.row);
        // Only the row is clamped; the value itself is kept, so 99 in the range 10 to 20 still
        // reads 99.
        EXPECT_DOUBLE_EQ(bar.GetValue(), c.value);
    }
}

} // namespace
