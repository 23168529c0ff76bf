// CWnd's dialog-item helpers on the headless host, over the sample dialog's edit fields.
#include "CSampleDlg.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Checks a window's item helpers, mouse capture, scroll bars, move messages and file drops against
// a headless host. The fixture gives each test a newly created sample dialog. Where messages
// matter, a test makes small child windows of that dialog which record what reaches them, acts on
// them, and compares the record with what it expects. The children are destroyed at the end of
// their test, before TearDown destroys the dialog.
class CWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleTemplate();
        // The host must be in place before Create, since the dialog gets its window from it.
        m_host.Install();
        ASSERT_TRUE(m_dlg.Create(IDD_SAMPLE));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Declared before the dialog so that it is destroyed after it: members go in reverse order.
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
    // A negative result comes back as the UINT with the same bits, so -7 is 4294967289 and
    // -2147483648 is 0x80000000. 4294967295 fits only the unsigned reading, and 2147483648 is one
    // past the largest int. Blanks around the number are allowed, but a leading plus is refused
    // here, although the spin button accepts "+8".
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
        // Neither TRUE nor FALSE, so a call that never writes the flag fails the check below.
        BOOL translated = -1;
        EXPECT_EQ(m_dlg.GetDlgItemInt(IDC_COUNT, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    BOOL translated = -1;
    // 0 is also what the text "0" would give, so the flag is what tells a failed read from a real
    // zero.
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
    // Writing to an id whose control is gone must do nothing, and reading it must give an empty
    // text.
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
    // Records first and then passes the message on, so the window still gets its normal handling.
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
    // Exactly one entry: the second SetCapture on the same window added none, and the loss to the
    // other window added its handle.
    EXPECT_EQ(first.takers, std::vector<HWND>{second.GetSafeHwnd()});
    EXPECT_EQ(CWnd::GetCapture(), &second);
    ReleaseCapture();
    // Nobody takes the capture on a release, so the message arrives with a null taker. The
    // expected list has one null entry; it is not empty.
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
    // The last position is max - page + 1, so that the final page ends at the maximum: 100 - 10 +
    // 1 = 91, and 95 is pulled back to 91. The range 0 to 9 holds 10 positions, so a page of 50 is
    // cut to 10 and only position 0 is left. An empty range hides the bar unless
    // SIF_DISABLENOSCROLL asks for it to stay.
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
    // 5 names no scroll bar, so the call is refused.
    EXPECT_FALSE(m_dlg.SetScrollInfo(5, position));
}

TEST_F(CWndTest, EnableScrollBarGreysOutEachBarOnItsOwnAndKeepsItsPlace)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = -3000;
    info.nMax = 3000;
    info.nPage = 1000;
    // Below the last position the page allows, 3000 - 1000 + 1 = 2001, so the range check leaves
    // it as it is.
    info.nPos = 500;
    ASSERT_TRUE(m_dlg.SetScrollInfo(SB_HORZ, info));
    ASSERT_TRUE(m_dlg.SetScrollInfo(SB_VERT, info));
    CWndPeer* peer = m_dlg.GetPeer();
    ASSERT_NE(peer, nullptr);
    // Reads both bars anew at each call, horizontal first, so a change to one bar that spills over
    // to the other is seen.
    const auto enabled = [&] {
        return std::make_pair(peer->IsScrollBarEnabled(SB_HORZ), peer->IsScrollBarEnabled(SB_VERT));
    };
    EXPECT_EQ(enabled(), std::make_pair(true, true));
    struct TStep
    {
        const char* name;
        int bar;
        UINT arrows;
        // What EnableScrollBar must return: TRUE only if the call changed something.
        BOOL changed;
        std::pair<bool, bool> after;
    };
    // The steps build on each other, so their order matters: each starts from the state the one
    // before left. Greying a single arrow already makes the bar count as not enabled, and the
    // unknown bar 7 leaves both bars as they were.
    const TStep steps[] = {
        {"vertical greyed", SB_VERT, ESB_DISABLE_BOTH, TRUE, {true, false}},
        {"again: nothing changes", SB_VERT, ESB_DISABLE_BOTH, FALSE, {true, false}},
        {"one arrow of the horizontal", SB_HORZ, ESB_DISABLE_LTUP, TRUE, {false, false}},
        {"both back", SB_BOTH, ESB_ENABLE_BOTH, TRUE, {true, true}},
        {"both greyed", SB_BOTH, ESB_DISABLE_BOTH, TRUE, {false, false}},
        {"no such bar", 7, ESB_ENABLE_BOTH, FALSE, {false, false}},
    };
    for (const TStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(m_dlg.EnableScrollBar(step.bar, step.arrows), step.changed);
        EXPECT_EQ(enabled(), step.after);
        // Greyed or not, the bar stays shown with its range and position.
        SCROLLINFO read;
        ASSERT_TRUE(m_dlg.GetScrollInfo(SB_VERT, &read));
        EXPECT_EQ(read.nPos, 500);
        EXPECT_EQ(read.nMax, 3000);
        EXPECT_TRUE(peer->IsScrollBarShown(SB_VERT));
    }
    // A new range leaves a greyed bar greyed; only EnableScrollBar gives it back.
    info.nPos = 0;
    // The steps above ended with both bars greyed, so the horizontal one starts out disabled here.
    ASSERT_TRUE(m_dlg.SetScrollInfo(SB_HORZ, info));
    EXPECT_FALSE(peer->IsScrollBarEnabled(SB_HORZ));
    EXPECT_TRUE(m_dlg.EnableScrollBar(SB_HORZ));
    EXPECT_TRUE(peer->IsScrollBarEnabled(SB_HORZ));
    // An empty range takes no input, whatever its arrows.
    info.nMin = info.nMax = 0;
    // The arrows were enabled just above, so the empty range alone must make the bar read as
    // disabled. The extra flag keeps an empty bar shown instead of hidden.
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    ASSERT_TRUE(m_dlg.SetScrollInfo(SB_HORZ, info));
    EXPECT_FALSE(peer->IsScrollBarEnabled(SB_HORZ));
}

namespace
{
/// Keeps where WM_MOVE said the window went.
class CMoveWatch : public CWnd
{
public:
    // The message packs x and y into 16 bits each. The cast to short brings the sign back: -5
    // travels as 65531 and would be recorded as that without it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOVE)
            moves.emplace_back(static_cast<short>(LOWORD(lParam)),
                               static_cast<short>(HIWORD(lParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<CPoint> moves;
};
} // namespace

TEST_F(CWndTest, AWindowHearsOfTheMovesTheProgramMakesButNotOfSizesAlone)
{
    CMoveWatch watch;
    ASSERT_TRUE(watch.Create(nullptr, nullptr, WS_CHILD, CRect(10, 20, 60, 70), &m_dlg, 2003));
    // Forgets any move reported during creation, so that only the calls below count.
    watch.moves.clear();
    // SWP_NOMOVE makes the 0, 0 given here count for nothing; the window stays at 10, 20, which is
    // also the corner the next call names.
    watch.SetWindowPos(nullptr, 0, 0, 80, 90, SWP_NOMOVE | SWP_NOZORDER);
    watch.MoveWindow(CRect(10, 20, 40, 40));
    EXPECT_TRUE(watch.moves.empty()) << "a new size at the same place is no move";
    watch.SetWindowPos(nullptr, -5, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    watch.MoveWindow(CRect(100, 200, 150, 260));
    // The window is already at 100, 200, so this adds no third entry to the moves.
    watch.SetWindowPos(nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const std::vector<CPoint> expected = {CPoint(-5, 30), CPoint(100, 200)};
    EXPECT_EQ(watch.moves, expected);
    watch.DestroyWindow();
}

namespace
{
/// Keeps every drop that reaches it through its message map.
class CDropWatch : public CWnd
{
public:
    // Each drop is kept as its own list, so the number of drops and the paths within one can be
    // checked apart.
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
    // Dropping through the peer plays the user's part; its result tells whether the window took
    // the files.
    CWndPeer& peer = *watch.GetPeer();
    // Far longer than the 260 characters of the old path buffers, and with a blank and a
    // non-ASCII letter: it must arrive whole.
    const CString deep = "/tmp/" + CString(std::string(400, 'd').c_str()) + "/cube \xC3\xA9.stl";
    // The long path is 5 + 400 + 12 = 417 bytes, with the accented letter taking two bytes in
    // UTF-8.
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
    // Still the one drop from before: neither the empty one nor the one after acceptance was
    // withdrawn got through.
    EXPECT_EQ(watch.drops.size(), 1u);
    watch.DestroyWindow();
}
