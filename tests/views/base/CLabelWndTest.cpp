// The caption strip on a memory context: its colour for an inactive, an active and a focused
// view, the arrow and the letters at their corners for the four pairs of axis directions, and
// the double click that maximises the panel (never in a preview).
#include "ProjViewTestSupport.h"

#include "views/base/CLabelWnd.h"
#include "views/base/IProjViewHost.h"

#include "document/CViewModeState.h"

#include "tests/document/DocCommandTestSupport.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"

#include <gtest/gtest.h>

namespace
{
constexpr UINT kParentTemplate = 64422;
constexpr int kSize = CProjView::kCaptionSize;

/// A 2-D view whose axes point as a test says.
class CAxesView : public CRecordingView
{
public:
    using CRecordingView::CRecordingView;
    // Horizontal is axis 0 and vertical axis 1 throughout; a test changes the signs alone, which
    // pick the arrow and the corners.
    void GetScreenAxes(int& hAxis, int& hSign, int& vAxis, int& vSign) const override
    {
        hAxis = 0;
        hSign = horizontalSign;
        vAxis = 1;
        vSign = verticalSign;
    }
    int horizontalSign = 1;
    int verticalSign = 1;
};

/// Keeps the commands the panel's frame receives.
class CFrameRecorder : public CWnd
{
public:
    // Notes the command and then passes the message on. The id is the low word of wParam; the high
    // word carries the notification code and must not be compared.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

// Names one frame as the panel of whichever view asks. It is null until a test sets it.
class CPanelFrameHost : public IProjViewHost
{
public:
    CWnd* GetPanelFrame(const CWnd&) const override { return frame; }
    CWnd* frame = nullptr;
};

// Needs each channel below 80. The strip's backgrounds fail this, the cyan ones by their green and
// blue of 191 or 255, so what is counted is the ink of the images and text.
bool IsDark(COLORREF color)
{
    return GetRValue(color) < 80 && GetGValue(color) < 80 && GetBValue(color) < 80;
}

// Counts over the rectangle without its right column and bottom row, as rectangles are measured
// here: {12, 1, 20, 9} covers x 12 to 19 and y 1 to 8.
int DarkPixelsIn(const CBitmap& picture, const CRect& rect)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += IsDark(picture.GetPixelColor(x, y)) ? 1 : 0;
    return count;
}
} // namespace

// Two views of one document under one parent, so that a test can make the first inactive by
// activating the second. Painting goes straight to a bitmap and needs no screen.
class CLabelWndTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        // The dialog is created from this template, so it has to be registered first.
        RegisterEmptyTemplate(kParentTemplate);
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        ASSERT_TRUE(m_view.CreateView(m_parent, 1000, &w.doc));
        ASSERT_TRUE(m_other.CreateView(m_parent, 1001, &w.doc));
    }
    void TearDown() override
    {
        // The child windows go before their parent, and the host that carries them all is removed
        // last.
        m_view.DestroyWindow();
        m_other.DestroyWindow();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    /// The strip of the view as it paints, on a picture of its size.
    void Paint(CBitmap& picture, bool focused)
    {
        picture.CreateCompatibleBitmap(nullptr, kSize, kSize);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&picture);
        m_view.GetCaptionStrip().Draw(dc, m_view, focused);
        // The bitmap is taken out of the context before the context ends, so the caller can read
        // its pixels afterwards.
        dc.SelectObject(old);
    }

    CHeadlessHost m_host;
    TDocWithObjects w;
    CDialog m_parent;
    CAxesView m_view{0, false};
    CAxesView m_other{6, false};
};

TEST_F(CLabelWndTest, ColourShowsActiveAndFocused)
{
    struct TCase
    {
        const char* name;
        bool active;
        bool focused;
        COLORREF colour;
    };
    const TCase cases[] = {
        {"inactive", false, false, RGB(255, 255, 255)},
        {"active", true, false, RGB(0, 191, 191)},
        {"focused", true, true, RGB(0, 255, 255)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The document keeps one active view. Activating the other one is what makes this view's
        // strip inactive.
        w.doc.GetViewModeState().SetActiveView(c.active ? &m_view : &m_other);
        CBitmap picture;
        Paint(picture, c.focused);
        // An empty spot for the front view's images, and the frame lines.
        EXPECT_EQ(picture.GetPixelColor(16, 4), c.colour);
        // The frame lines are the last column and the last row, whatever the background colour.
        EXPECT_EQ(picture.GetPixelColor(kSize - 1, 5), GetSysColor(COLOR_WINDOWFRAME));
        EXPECT_EQ(picture.GetPixelColor(5, kSize - 1), GetSysColor(COLOR_WINDOWFRAME));
    }
}

TEST_F(CLabelWndTest, ArrowAndLettersSitAtTheirCornersForEachDirection)
{
    struct TCase
    {
        int hSign;
        int vSign;
        CPoint arrow;
        CPoint horizontal;
        CPoint vertical;
        /// The corner where nothing is drawn.
        CRect empty;
    };
    // Arrows 9 x 9, letters 6 x 8 in a 21-pixel strip.
    const TCase cases[] = {
        {1, 1, {1, 10}, {13, 11}, {1, 1}, {12, 1, 20, 9}},
        {-1, 1, {9, 10}, {1, 11}, {13, 1}, {1, 1, 9, 9}},
        {1, -1, {1, 1}, {13, 1}, {1, 11}, {12, 11, 20, 20}},
        {-1, -1, {9, 1}, {1, 1}, {13, 11}, {1, 11, 9, 20}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hSign << " " << c.vSign);
        m_view.horizontalSign = c.hSign;
        m_view.verticalSign = c.vSign;
        const CLabelWnd::TPlacement p = m_view.GetCaptionStrip().PlaceImages(0, c.hSign, 1,
                                                                              c.vSign);
        // The four arrow images are numbered by two bits, the vertical sign worth 2 and the
        // horizontal 1: signs 1 and -1 give image 2, both negative give 3.
        EXPECT_EQ(p.arrowImage, 2 * (c.vSign < 0) + (c.hSign < 0));
        EXPECT_EQ(p.arrow, c.arrow);
        EXPECT_EQ(p.horizontal, c.horizontal);
        EXPECT_EQ(p.vertical, c.vertical);
        CBitmap picture;
        Paint(picture, false);
        const CSize arrow = m_view.GetCaptionStrip().GetArrowSize();
        const CSize letter = m_view.GetCaptionStrip().GetLetterSize();
        // The minimum counts prove that something is drawn at each place without fixing the shape
        // of the images. The empty corner must have no dark pixel at all.
        EXPECT_GT(DarkPixelsIn(picture, CRect(c.arrow, arrow)), 6);
        EXPECT_GT(DarkPixelsIn(picture, CRect(c.horizontal, letter)), 4);
        EXPECT_GT(DarkPixelsIn(picture, CRect(c.vertical, letter)), 4);
        EXPECT_EQ(DarkPixelsIn(picture, c.empty), 0);
    }
}

TEST_F(CLabelWndTest, ThePerspectiveViewReads3D)
{
    CRecordingView perspective(6, false);
    ASSERT_TRUE(perspective.CreateView(m_parent, 1003, &w.doc));
    CBitmap picture;
    picture.CreateCompatibleBitmap(nullptr, kSize, kSize);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&picture);
    perspective.GetCaptionStrip().Draw(dc, perspective, false);
    dc.SelectObject(old);
    // The area leaves out the frame lines, which would otherwise count as ink.
    EXPECT_GT(DarkPixelsIn(picture, CRect(2, 1, 19, 18)), 10) << "the text is drawn";
}

TEST_F(CLabelWndTest, DoubleClickMaximisesThePanelExceptInAPreview)
{
    CFrameRecorder frame;
    ASSERT_TRUE(frame.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &m_parent, 1004));
    // The host, declared before its registration, outlives it, since locals are destroyed in
    // reverse order.
    CPanelFrameHost host;
    host.frame = &frame;
    TScopedRegistration<IProjViewHost> registration(host);
    m_view.GetCaptionStrip().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    // Exactly one command must reach the frame; a second one would toggle the panel back.
    EXPECT_EQ(frame.commands, std::vector<UINT>{32902});

    CRecordingView preview(6, true);
    ASSERT_TRUE(preview.CreateView(m_parent, 1005, nullptr));
    // Emptied so that the checks below speak of the preview's clicks and not of the first view's
    // command.
    frame.commands.clear();
    preview.GetCaptionStrip().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    m_host.ClearPopupMenus();
    preview.GetCaptionStrip().SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_TRUE(m_host.GetPopupMenus().empty());
    frame.DestroyWindow();
}
