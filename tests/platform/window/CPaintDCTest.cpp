// Windows that paint and take the mouse, on the headless host: WM_PAINT drawing into the host's
// picture through CPaintDC and CClientDC, invalidation, window fonts, and mouse messages with
// client coordinates and key flags.
#include "platform/window/CPaintDC.h"

#include "platform/window/CClientDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CMenu.h"
#include "platform/window/CStatic.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Exercises painting, fonts, mouse input and popup menus on the headless host through one dialog
// with two static controls. The fixture installs the host, then builds the dialog from an inline
// template; the dialog's init step attaches a CSwatch object to control 100, while control 101
// stays an ordinary static for comparison. The tests drive the controls through the host, and the
// swatch's handlers count paints and log mouse messages in members the tests read back. The two
// colors differ so that a pixel tells whether the handler or the background put it there.
constexpr int IDC_SWATCH = 100;
constexpr int IDC_PLAIN = 101;
constexpr COLORREF kBehind = RGB(255, 0, 255);
constexpr COLORREF kFill = RGB(10, 200, 30);

/// A control that paints a filled band and records the mouse messages it gets.
class CSwatch : public CStatic
{
public:
    // The member order matters: the handlers fill it with braced lists of message, flags and
    // point.
    struct CMouse
    {
        UINT message;
        UINT flags;
        CPoint point;
    };
    std::vector<CMouse> m_mouse;
    // Raised once per OnPaint, so a test can tell an invalidation, which leaves it unchanged, from
    // a rendering.
    int m_paints = 0;
    /// Whether a CClientDC made inside the paint handler drew on the same picture.
    bool m_clientDrew = false;

protected:
    void OnPaint()
    {
        ++m_paints;
        CPaintDC dc(this);
        // Halving the rectangle leaves the lower part unpainted on purpose: with a height of 20
        // starting at 0, bottom becomes 10 and rows 0 to 9 are filled.
        CRect rect = dc.m_ps.rcPaint;
        rect.bottom = rect.Height() / 2;
        dc.FillSolidRect(rect, kFill);
        CClientDC client(this);
        // This is the first row below the band, so the black pixel cannot be mistaken for the
        // fill. It is read back here and looked for again in the rendered picture, which shows
        // that both contexts draw on the same surface.
        client.SetPixel(0, rect.bottom, RGB(0, 0, 0));
        m_clientDrew = client.GetPixel(0, rect.bottom) == RGB(0, 0, 0);
    }
    void OnLButtonDown(UINT flags, CPoint point)
    {
        m_mouse.push_back({WM_LBUTTONDOWN, flags, point});
    }
    void OnLButtonUp(UINT flags, CPoint point) { m_mouse.push_back({WM_LBUTTONUP, flags, point}); }
    void OnMouseMove(UINT flags, CPoint point) { m_mouse.push_back({WM_MOUSEMOVE, flags, point}); }
    DECLARE_MESSAGE_MAP()
};

// The handlers are not virtual overrides; they are reached through these entries, so a new handler
// needs its own entry as well.
BEGIN_MESSAGE_MAP(CSwatch, CStatic)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

/// A dialog holding the swatch (a notifying static) and a plain static.
class CHostDlg : public CDialog
{
public:
    CSwatch m_swatch;
    int m_clicks = 0;

    // The base call comes first; then SubclassDlgItem ties m_swatch to the control the template
    // already created. Without that step m_swatch has no window and its message map sees nothing.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_swatch.SubclassDlgItem(IDC_SWATCH, this);
        return TRUE;
    }

protected:
    void OnSwatchClicked() { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

// A static control sends STN_CLICKED only with the notify style, which the template gives to
// control 100 and not to 101.
BEGIN_MESSAGE_MAP(CHostDlg, CDialog)
    ON_STN_CLICKED(IDC_SWATCH, OnSwatchClicked)
END_MESSAGE_MAP()

class CPaintDCTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host must be in place before CreateIndirect makes any window.
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9100, "grid": {"columns": 2}, "controls": [
                  {"id": 100, "kind": "static", "text": "Swatch", "size": [40, 12],
                   "style": ["notify"]},
                  {"id": 101, "kind": "static", "text": "Plain", "size": [40, 12]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
    }
    // Runs before the fixture's members are destroyed, so the windows go while the host and the
    // dialog object both still exist.
    void TearDown() override { m_dlg.DestroyWindow(); }

    CHeadlessHost m_host;
    CHostDlg m_dlg;
};

TEST_F(CPaintDCTest, PaintHandlerDrawsOnThePictureOfTheClientArea)
{
    CBitmap picture;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(m_dlg.m_swatch, picture, kBehind));
    CRect client;
    m_dlg.m_swatch.GetClientRect(&client);
    ASSERT_EQ(picture.GetWidth(), client.Width());
    ASSERT_EQ(picture.GetHeight(), client.Height());
    EXPECT_EQ(m_dlg.m_swatch.m_paints, 1);
    EXPECT_EQ(picture.GetPixelColor(0, 0), kFill);
    // The right end of the band's last row: with a height of 20 this is row 9. Together with the
    // corner at (0, 0) it shows that the band spans the full width.
    EXPECT_EQ(picture.GetPixelColor(client.right - 1, client.Height() / 2 - 1), kFill);
    EXPECT_EQ(picture.GetPixelColor(client.right - 1, client.bottom - 1), kBehind)
        << "what the handler leaves shows what lies behind";
    EXPECT_TRUE(m_dlg.m_swatch.m_clientDrew);
    EXPECT_EQ(picture.GetPixelColor(0, client.Height() / 2), RGB(0, 0, 0));

    // A window without a paint handler shows only what lies behind it.
    CBitmap plain;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(*m_dlg.GetDlgItem(IDC_PLAIN), plain, kBehind));
    EXPECT_EQ(plain.GetPixelColor(0, 0), kBehind);
}

TEST_F(CPaintDCTest, OutsidePaintingAClientContextOnlyMeasures)
{
    CClientDC dc(&m_dlg.m_swatch);
    dc.SelectObject(m_dlg.m_swatch.GetFont());
    EXPECT_GT(dc.GetTextExtent("Swatch").cx, 0);
    // No rendering is under way, so there is no picture to draw on and SetPixel answers
    // CLR_INVALID. Inside OnPaint the same kind of context does draw.
    EXPECT_EQ(dc.SetPixel(0, 0, RGB(1, 2, 3)), CLR_INVALID);
}

TEST_F(CPaintDCTest, InvalidatedWindowsWaitForTheNextRendering)
{
    CBitmap picture;
    // The first rendering clears the invalid state and brings m_paints to 1, the baseline for the
    // checks below.
    CHeadlessHost::RenderWindow(m_dlg.m_swatch, picture, kBehind);
    EXPECT_FALSE(CHeadlessHost::IsInvalidated(m_dlg.m_swatch));
    m_dlg.m_swatch.Invalidate();
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(m_dlg.m_swatch));
    EXPECT_EQ(m_dlg.m_swatch.m_paints, 1) << "invalidating does not paint";
    CHeadlessHost::RenderWindow(m_dlg.m_swatch, picture, kBehind);
    EXPECT_FALSE(CHeadlessHost::IsInvalidated(m_dlg.m_swatch));
}

TEST_F(CPaintDCTest, ControlsShowTheDialogFontUntilGivenTheirOwn)
{
    LOGFONT dialogFont;
    ASSERT_TRUE(m_dlg.GetFont()->GetLogFont(&dialogFont));
    // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign means character height rather than cell
    // height.
    EXPECT_EQ(dialogFont.lfHeight, -11) << "8 points at 96 pixels per inch";
    LOGFONT swatchFont;
    ASSERT_TRUE(m_dlg.m_swatch.GetFont()->GetLogFont(&swatchFont));
    EXPECT_EQ(swatchFont.lfHeight, dialogFont.lfHeight);
    EXPECT_STREQ(swatchFont.lfFaceName, dialogFont.lfFaceName);

    CFont bold;
    bold.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Serif");
    m_dlg.m_swatch.SetFont(&bold);
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(m_dlg.m_swatch));
    ASSERT_TRUE(m_dlg.m_swatch.GetFont()->GetLogFont(&swatchFont));
    EXPECT_EQ(swatchFont.lfHeight, -15);
    EXPECT_EQ(swatchFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(swatchFont.lfFaceName, "Serif");
    LOGFONT plainFont;
    ASSERT_TRUE(m_dlg.GetDlgItem(IDC_PLAIN)->GetFont()->GetLogFont(&plainFont));
    EXPECT_EQ(plainFont.lfHeight, dialogFont.lfHeight) << "the other control keeps its font";
}

TEST_F(CPaintDCTest, MouseMessagesCarryClientPointsAndHeldKeys)
{
    CSwatch& swatch = m_dlg.m_swatch;
    ASSERT_TRUE(CHeadlessHost::MouseMove(swatch, CPoint(3, 4)));
    // Only MK_SHIFT is passed, yet the expected flags include MK_LBUTTON: the host adds it for a
    // press. For the release below it drops the MK_LBUTTON passed in, since the flags describe the
    // state after the button went up.
    ASSERT_TRUE(CHeadlessHost::MouseDown(swatch, CPoint(5, 6), MK_SHIFT));
    // An x of -2 lies left of the client area; the point has to arrive signed and unclipped.
    ASSERT_TRUE(CHeadlessHost::MouseMove(swatch, CPoint(-2, 7), MK_LBUTTON | MK_SHIFT));
    ASSERT_TRUE(CHeadlessHost::MouseUp(swatch, CPoint(8, 9), MK_LBUTTON));
    ASSERT_EQ(swatch.m_mouse.size(), 4u);
    struct Expected
    {
        UINT message;
        UINT flags;
        CPoint point;
    };
    const Expected expected[] = {
        {WM_MOUSEMOVE, 0, CPoint(3, 4)},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, CPoint(5, 6)},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, CPoint(-2, 7)},
        {WM_LBUTTONUP, 0, CPoint(8, 9)},
    };
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(swatch.m_mouse[i].message, expected[i].message);
        EXPECT_EQ(swatch.m_mouse[i].flags, expected[i].flags);
        EXPECT_EQ(swatch.m_mouse[i].point, expected[i].point);
    }
    EXPECT_EQ(m_dlg.m_clicks, 1) << "a notifying static reports the press to its parent";

    // Disabling comes last, so the four messages and the one click counted so far must stay as
    // they are.
    swatch.EnableWindow(FALSE);
    EXPECT_FALSE(CHeadlessHost::MouseDown(swatch, CPoint(1, 1)));
    EXPECT_EQ(swatch.m_mouse.size(), 4u) << "a disabled window gets no mouse input";
    EXPECT_EQ(m_dlg.m_clicks, 1);
}

TEST_F(CPaintDCTest, PopupMenusAreRecordedWithTheirPlace)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "mm");
    // A y equal to the client height is just below the control, where a drop-down menu would open.
    // ClientToScreen then converts the point in place, so the record is compared with screen
    // coordinates.
    CPoint at(4, m_dlg.m_swatch.GetPeer()->GetClientSize().cy);
    m_dlg.m_swatch.ClientToScreen(&at);
    menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &m_dlg.m_swatch);
    ASSERT_EQ(m_host.GetPopupMenus().size(), 1u);
    const CHeadlessHost::CPopupMenuRecord& shown = m_host.GetPopupMenus()[0];
    EXPECT_EQ(shown.screen, at);
    EXPECT_EQ(shown.owner, m_dlg.m_swatch.m_hWnd);
    ASSERT_EQ(shown.items.size(), 1u);
    EXPECT_EQ(shown.items[0].text, "mm");
}
} // namespace
