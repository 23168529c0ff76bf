// CWnd's dialog-item helpers on the headless host, over the sample dialog's edit fields.
#include "CSampleDlg.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleTemplate();
        m_host.Install();
        ASSERT_TRUE(m_dlg.Create(IDD_SAMPLE));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    CHeadlessHost m_host;
    CSampleDlg m_dlg;
};

TEST_F(CWndTest, GetDlgItemIntReadsWholeIntegersThatFit)
{
    struct Case
    {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {"42", TRUE, 42u, TRUE},
        {" -7 ", TRUE, static_cast<UINT>(-7), TRUE},
        {"-7", FALSE, 0u, FALSE},
        {"+7", TRUE, 0u, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0u, FALSE},
        {"2147483648", TRUE, 0u, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE},
        {"12x", TRUE, 0u, FALSE},
        {"1.0", TRUE, 0u, FALSE},
        {"", TRUE, 0u, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_dlg.SetDlgItemText(IDC_COUNT, c.text);
        BOOL translated = -1;
        EXPECT_EQ(m_dlg.GetDlgItemInt(IDC_COUNT, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    BOOL translated = -1;
    EXPECT_EQ(m_dlg.GetDlgItemInt(4242, &translated), 0u) << "no such item";
    EXPECT_EQ(translated, FALSE);
}
TEST_F(CWndTest, AControlDestroyedThroughGetDlgItemLeavesTheRestWhole)
{
    // The object GetDlgItem hands out belongs to the control and goes with it.
    CWnd* item = m_dlg.GetDlgItem(IDC_COUNT);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->DestroyWindow());
    EXPECT_EQ(m_dlg.GetDlgItem(IDC_COUNT), nullptr);
    m_dlg.SetDlgItemText(IDC_COUNT, "1");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), "");
}
} // namespace

namespace
{
/// Keeps the WM_CAPTURECHANGED messages it gets (lParam: who took the capture).
class CCaptureWatch : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CAPTURECHANGED)
            takers.push_back(reinterpret_cast<HWND>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<HWND> takers;
};
} // namespace

TEST_F(CWndTest, TheWindowThatLosesTheCaptureHearsWhoTookIt)
{
    CCaptureWatch first;
    CCaptureWatch second;
    ASSERT_TRUE(first.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_dlg, 2001));
    ASSERT_TRUE(second.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_dlg, 2002));
    first.SetCapture();
    first.SetCapture();
    EXPECT_TRUE(first.takers.empty()) << "taking it again loses nothing";
    second.SetCapture();
    EXPECT_EQ(first.takers, std::vector<HWND>{second.GetSafeHwnd()});
    EXPECT_EQ(CWnd::GetCapture(), &second);
    ReleaseCapture();
    EXPECT_EQ(second.takers, std::vector<HWND>{nullptr});
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(CWndTest, ScrollBarsKeepTheirPositionWithinTheRange)
{
    struct TCase
    {
        const char* name;
        UINT mask;
        int min, max;
        UINT page;
        int pos;
        UINT expectedPage;
        int expectedPos;
        bool shown;
    };
    const TCase cases[] = {
        {"inside", SIF_ALL, 0, 100, 10, 50, 10, 50, true},
        {"past the last page", SIF_ALL, 0, 100, 10, 95, 10, 91, true},
        {"below the range", SIF_ALL, 0, 100, 10, -5, 10, 0, true},
        {"page larger than the range", SIF_ALL, 0, 9, 50, 3, 10, 0, true},
        {"empty range hides", SIF_ALL, 0, 0, 0, 0, 0, 0, false},
        {"empty range shown disabled", SIF_ALL | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0, 0, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SCROLLINFO info;
        info.fMask = c.mask;
        info.nMin = c.min;
        info.nMax = c.max;
        info.nPage = c.page;
        info.nPos = c.pos;
        ASSERT_TRUE(m_dlg.SetScrollInfo(SB_VERT, info));
        SCROLLINFO read;
        ASSERT_TRUE(m_dlg.GetScrollInfo(SB_VERT, &read));
        EXPECT_EQ(read.nPage, c.expectedPage);
        EXPECT_EQ(read.nPos, c.expectedPos);
        EXPECT_EQ(m_dlg.GetPeer()->IsScrollBarShown(SB_VERT), c.shown);
    }
    // Only the fields the mask names change.
    SCROLLINFO position;
    position.fMask = SIF_POS;
    position.nPos = 7;
    m_dlg.SetScrollInfo(SB_HORZ, position);
    SCROLLINFO read;
    m_dlg.GetScrollInfo(SB_HORZ, &read);
    EXPECT_EQ(read.nPos, 0) << "no range yet: the position stays at its minimum";
    EXPECT_FALSE(m_dlg.SetScrollInfo(5, position));
}

namespace
{
/// Keeps every drop that reaches it through its message map.
class CDropWatch : public CWnd
{
public:
    void OnDropFiles(const std::vector<CString>& paths) { drops.push_back(paths); }
    std::vector<std::vector<CString>> drops;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropWatch, CWnd)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()
} // namespace

TEST_F(CWndTest, DroppedFilesReachOnlyAWindowThatAcceptsThem)
{
    CDropWatch watch;
    ASSERT_TRUE(watch.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_dlg, 2003));
    CWndPeer& peer = *watch.GetPeer();
    // Far longer than the 260 characters of the old path buffers, and with a blank and a
    // non-ASCII letter: it must arrive whole.
    const CString deep = "/tmp/" + CString(std::string(400, 'd').c_str()) + "/cube \xC3\xA9.stl";
    const std::vector<CString> paths = {"/tmp/a.stl", deep};

    EXPECT_FALSE(peer.UserDropFiles(paths)) << "a window takes no files until it asks";
    EXPECT_TRUE(watch.drops.empty());

    watch.DragAcceptFiles();
    EXPECT_TRUE(peer.UserDropFiles(paths));
    ASSERT_EQ(watch.drops.size(), 1u);
    EXPECT_EQ(watch.drops[0], paths) << "every path, in order, at full length";
    EXPECT_FALSE(peer.UserDropFiles({})) << "an empty drop is no message";

    watch.DragAcceptFiles(FALSE);
    EXPECT_FALSE(peer.UserDropFiles(paths));
    EXPECT_EQ(watch.drops.size(), 1u);
    watch.DestroyWindow();
}
