// Hover and leave requests on the headless host: one WM_MOUSEHOVER after the pointer rests for
// the asked time, a move starting the wait again, leaving or cancelling ending it.
#include "platform/window/MouseTracking.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Checks hover and leave tracking on a clock that the tests move themselves, so no test sleeps. A
// dialog records the hovers and timer messages its message map delivers. Each test asks for
// tracking, mostly through the fixture's Track, then advances the host's time and compares the
// record, or asks how long a wait is still pending for the window.
class CHoverDlg : public CDialog
{
public:
    CHoverDlg() { m_bChildWindow = false; }
    std::vector<CPoint> m_hovers;

protected:
    void OnMouseHover(UINT flags, CPoint point)
    {
        (void)flags;
        m_hovers.push_back(point);
    }
    void OnTimer(UINT_PTR id) { m_timers.push_back(id); }
    DECLARE_MESSAGE_MAP()

public:
    std::vector<UINT_PTR> m_timers;
};

BEGIN_MESSAGE_MAP(CHoverDlg, CDialog)
ON_WM_MOUSEHOVER()
ON_WM_TIMER()
END_MESSAGE_MAP()

class MouseTrackingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9301, "size": [100, 60], "controls": []})", "hover");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        m_dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // A test may have destroyed the dialog itself.
        if (m_dlg.GetSafeHwnd())
            m_dlg.DestroyWindow();
    }
    // Returns TrackMouseEvent's own answer, so that refusals can be checked as well.
    BOOL Track(DWORD flags, DWORD time)
    {
        TRACKMOUSEEVENT track;
        track.dwFlags = flags;
        track.hwndTrack = m_dlg.GetSafeHwnd();
        track.dwHoverTime = time;
        return TrackMouseEvent(&track);
    }

    CHeadlessHost m_host;
    CHoverDlg m_dlg;
};

TEST_F(MouseTrackingTest, HoverComesOnceWhereThePointerRests)
{
    const CPoint screen(300, 200);
    m_host.SetCursorScreenPos(screen);
    CPoint client = screen;
    // The cursor is placed in screen coordinates, but the hover reports the point in the window's
    // client coordinates.
    m_dlg.ScreenToClient(&client);
    ASSERT_TRUE(Track(TME_HOVER, 250));
    // One millisecond short of the 250 asked for; the next step reaches it exactly.
    m_host.AdvanceTime(249);
    EXPECT_TRUE(m_dlg.m_hovers.empty());
    m_host.AdvanceTime(1);
    ASSERT_EQ(m_dlg.m_hovers.size(), 1u);
    EXPECT_EQ(m_dlg.m_hovers[0], client);
    m_host.AdvanceTime(2000);
    EXPECT_EQ(m_dlg.m_hovers.size(), 1u) << "one hover a request";
    EXPECT_TRUE(m_dlg.m_timers.empty()) << "the layer's timer is its own";
    EXPECT_EQ(GetPendingHoverTime(m_dlg.GetSafeHwnd()), 0u);
}

TEST_F(MouseTrackingTest, MovingStartsTheWaitAgainAndLeavingOrCancellingEndsIt)
{
    struct Case
    {
        const char* name;
        /// What happens 300 ms into a 400 ms wait: 0 a move, 1 the pointer leaves, 2 cancel.
        int event;
        /// Hovers 100 ms and 400 ms after it.
        size_t after100;
        size_t after400;
    };
    // The first wait would end 100 ms after the event. A move restarts it, so nothing comes then,
    // and the hover arrives only after a full new 400 ms. After a leave or a cancel neither moment
    // brings one.
    const Case cases[] = {
        {"move", 0, 0, 1},
        {"leave", 1, 0, 0},
        {"cancel", 2, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dlg.m_hovers.clear();
        ASSERT_TRUE(Track(TME_HOVER | TME_LEAVE, HOVER_DEFAULT));
        // HOVER_DEFAULT is a request for the default, so the pending time must be the real figure,
        // not the marker passed in.
        EXPECT_EQ(GetPendingHoverTime(m_dlg.GetSafeHwnd()), kDefaultHoverTime);
        m_host.AdvanceTime(300);
        if (c.event == 0)
            EXPECT_TRUE(CHeadlessHost::MouseMove(m_dlg, CPoint(5, 5)));
        else if (c.event == 1)
            m_dlg.SendMessage(WM_MOUSELEAVE);
        else
            EXPECT_TRUE(Track(TME_HOVER | TME_CANCEL, 0));
        m_host.AdvanceTime(100);
        EXPECT_EQ(m_dlg.m_hovers.size(), c.after100);
        m_host.AdvanceTime(300);
        EXPECT_EQ(m_dlg.m_hovers.size(), c.after400);
        // Lets any wait still running end before the next case clears the record.
        m_host.AdvanceTime(1000);
    }
}

TEST_F(MouseTrackingTest, RequestsForUnknownFlagsOrWindowsAreRefused)
{
    EXPECT_FALSE(TrackMouseEvent(nullptr));
    EXPECT_FALSE(Track(0x10, 100)) << "an unknown flag";
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_HOVER;
    // The flag is valid here, so the null window alone must cause the refusal.
    track.hwndTrack = nullptr;
    EXPECT_FALSE(TrackMouseEvent(&track));
}

TEST_F(MouseTrackingTest, AWindowDestroyedWhileWaitingIsForgotten)
{
    ASSERT_TRUE(Track(TME_HOVER, 100));
    // Kept beforehand, because the dialog no longer has a handle to give once it is destroyed.
    const HWND window = m_dlg.GetSafeHwnd();
    m_dlg.DestroyWindow();
    EXPECT_EQ(GetPendingHoverTime(window), 0u);
    // Well past the 100 ms asked for, so a wait that outlived its window would show itself.
    m_host.AdvanceTime(500);
    EXPECT_TRUE(m_dlg.m_hovers.empty());
}
} // namespace
