// Tests of the client window on the headless host: panels, layouts, maximising, switching.
#include "app/frame/CMultiPanelWnd.h"

#include "app/frame/CMainFrameLayout.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"

#include <gtest/gtest.h>

namespace
{
// Checks how the client window places, shows, switches and records its four panels without a real
// display. Each test adjusts the layout record where it needs to, then calls Make to create the
// client under a subclassed headless frame at 900 x 600, and drives it through its public calls or
// simulated clicks. Shown and PlaceOf read the outcome back from the panel windows themselves, so
// the expected rectangles hold only for that client size.
class CMultiPanelWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        ASSERT_TRUE(m_frame.SubclassWindow(m_framePeer.GetHandle()));
    }
    void TearDown() override
    {
        // Teardown runs opposite to setup: the client is a child of the frame, and the frame's
        // peer belongs to the host, so the host goes last.
        m_client.DestroyWindow();
        m_frame.UnsubclassWindow();
        m_host.Uninstall();
    }
    /// The client window made from the record and sized to 900 x 600.
    void Make(const CMainFrameLayout& layout)
    {
        ASSERT_TRUE(m_client.CreateClient(&m_frame, CMultiPanelWnd::kClientId, layout));
        m_client.MoveWindow(CRect(0, 0, 900, 600));
    }
    bool Shown(int panel)
    {
        IPanelView* view = m_client.GetPanelView(panel);
        return view && view->GetPanelWnd().IsWindowVisible();
    }
    CRect PlaceOf(int panel)
    {
        CRect r;
        // Needs a panel that has a view; Shown, by contrast, returns false for a panel without
        // one.
        m_client.GetPanelView(panel)->GetPanelWnd().GetWindowRect(&r);
        return r;
    }

    // Must stay above m_framePeer: members are built in declaration order, and the peer's
    // initialiser takes the host.
    CHeadlessHost m_host;
    CHeadlessPeer m_framePeer{m_host, EWndKind::Custom, 0, WS_VISIBLE, nullptr};
    CWnd m_frame;
    CMultiPanelWnd m_client;
    CMainFrameLayout m_layout;
};

TEST_F(CMultiPanelWndTest, EveryPanelGetsTheViewOfItsStoredType)
{
    // The two arrays differ in every slot, so reading one in place of the other would show. Type 6
    // appears twice because two panels may hold the same type.
    m_layout.m_panelTypes = {6, 6, 1, 3};
    m_layout.m_defaultPanelTypes = {5, 4, 3, 2};
    Make(m_layout);
    EXPECT_EQ(m_client.GetPanelType(0), 6);
    EXPECT_EQ(m_client.GetPanelType(1), 6);
    EXPECT_EQ(m_client.GetPanelType(2), 1);
    EXPECT_EQ(m_client.GetPanelType(3), 3);
    EXPECT_EQ(m_client.GetDefaultPanelType(0), 5);
    // Panels are numbered 0 to 3, so 4 is the first index past the end and gives null.
    EXPECT_EQ(m_client.GetPanelView(4), nullptr);
    EXPECT_EQ(m_client.GetPanelView(0)->GetPanelWnd().GetWindowText(), "3D - Perspective");
    EXPECT_EQ(m_client.GetPanelView(2)->GetPanelWnd().GetWindowText(), "XY - Rear");
}

TEST_F(CMultiPanelWndTest, LayoutOneOnA900By600ClientPlacesThePanels)
{
    m_layout.m_nLayoutId = 1;
    Make(m_layout);
    // A third of the width is 300, so the small panels end at 300, column 300 is the gap and panel
    // 0 starts at 301. Rows follow the same pattern: 600 / 3 = 200, with gaps at y = 200 and y =
    // 400.
    EXPECT_EQ(PlaceOf(0), CRect(301, 0, 900, 600));
    EXPECT_EQ(PlaceOf(1), CRect(0, 0, 300, 200));
    EXPECT_EQ(PlaceOf(2), CRect(0, 201, 300, 400));
    EXPECT_EQ(PlaceOf(3), CRect(0, 401, 300, 600));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Shown(i)) << i;
    EXPECT_FALSE(m_client.GetSwitchBar().IsWindowVisible());
}

TEST_F(CMultiPanelWndTest, TwoPanelLayoutsHideTheOthersAndCtrlTabCyclesBetweenTwo)
{
    Make(m_layout);
    m_client.SetLayout(3, FALSE);
    EXPECT_EQ(m_client.GetLayoutId(), 3);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Shown(3));
    EXPECT_EQ(m_client.GetSwitchBar().GetItemCount(), 2);

    // The cycle starts from panel 0 and passes over the hidden panels 2 and 3, hence 1, 0, 1.
    const int expected[] = {1, 0, 1};
    for (int panel : expected)
    {
        EXPECT_TRUE(m_client.HandleKeyDown(VK_TAB, true, false));
        EXPECT_EQ(m_client.GetActivePanel(), panel);
    }
    // The loop left panel 1 active. With two panels a step in either direction reaches the other
    // one, so these two calls give 0 and then 1.
    EXPECT_TRUE(m_client.HandleKeyDown(VK_F6, true, true));
    EXPECT_EQ(m_client.GetActivePanel(), 0);
    EXPECT_TRUE(m_client.HandleKeyDown(VK_TAB, true, true));
    EXPECT_EQ(m_client.GetActivePanel(), 1);
    EXPECT_TRUE(m_client.GetPanelView(1)->GetPanelWnd().GetPeer()->HasFocus());
    // Without Ctrl the key is not the window's.
    EXPECT_FALSE(m_client.HandleKeyDown(VK_TAB, false, false));
}

TEST_F(CMultiPanelWndTest, DefaultLayoutIsOnlyStored)
{
    Make(m_layout);
    m_client.SetLayout(2, TRUE);
    EXPECT_EQ(m_client.GetDefaultLayoutId(), 2);
    EXPECT_EQ(m_client.GetLayoutId(), 0);
    // Panel 0 still has its quarter of layout 0, which shows that passing TRUE moved nothing.
    EXPECT_EQ(PlaceOf(0), CRect(0, 0, 449, 299));
}

TEST_F(CMultiPanelWndTest, MaximisedShowsOnlyTheActivePanelBelowTheSwitchBar)
{
    Make(m_layout);
    m_client.ActivatePanel(2);
    m_client.ToggleMaximised();
    EXPECT_TRUE(m_client.IsMaximised());
    const int bar = CHeadlessHost::kScrollBarHeight;
    CRect barRect;
    m_client.GetSwitchBar().GetWindowRect(&barRect);
    EXPECT_EQ(barRect, CRect(0, 0, 900, bar));
    EXPECT_TRUE(m_client.GetSwitchBar().IsWindowVisible());
    EXPECT_EQ(PlaceOf(2), CRect(0, bar, 900, 600));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Shown(i), i == 2) << i;

    // A click on the switch bar's first item activates panel 0; beyond the last, nothing.
    CSwitchBar& switchBar = m_client.GetSwitchBar();
    EXPECT_EQ(switchBar.GetItemCount(), 4);
    const int w = switchBar.GetItemWidth();
    // A width near zero would put both clicks below at the bar's left edge, and they would no
    // longer tell the first item from the space past the last.
    ASSERT_GT(w, 12);
    EXPECT_TRUE(CHeadlessHost::MouseDown(switchBar, CPoint(w / 2, 5)));
    EXPECT_EQ(m_client.GetActivePanel(), 0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(2));
    // Four items end at 4 * w, so this point is 3 pixels past the last one; panel 0 must stay
    // active and selected.
    CHeadlessHost::MouseDown(switchBar, CPoint(4 * w + 3, 5));
    EXPECT_EQ(m_client.GetActivePanel(), 0);
    EXPECT_EQ(switchBar.GetSelected(), 0);

    m_client.ToggleMaximised();
    EXPECT_FALSE(m_client.IsMaximised());
    EXPECT_FALSE(switchBar.IsWindowVisible());
    // Panel 2 was maximised and then hidden by the switch to panel 0, yet it returns to its lower
    // left quarter.
    EXPECT_EQ(PlaceOf(2), CRect(0, 300, 449, 600));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Shown(i)) << i;
}

TEST_F(CMultiPanelWndTest, ReplacingTheActivePanelsTypeKeepsTheFocusOnThatPanel)
{
    Make(m_layout);
    m_client.ActivatePanel(1);
    m_client.SetPanelType(1, kPanelPerspective);
    // The view is fetched only after the type change, since the change puts another view in the
    // panel.
    IPanelView* view = m_client.GetPanelView(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewKind(), kPanelPerspective);
    EXPECT_TRUE(view->GetPanelWnd().GetPeer()->HasFocus());
    EXPECT_EQ(PlaceOf(1), CRect(450, 0, 900, 299));
    EXPECT_EQ(m_client.GetSwitchBar().GetSelected(), 1);
}

TEST_F(CMultiPanelWndTest, UpdatesFromItselfAreIgnored)
{
    Make(m_layout);
    // Focus moves to panel 3 without ActivatePanel, so the active panel is still 0 until an update
    // from another sender makes it follow the focus.
    m_client.GetPanelView(3)->GetPanelWnd().SetFocus();
    m_client.OnUpdate(&m_client, 0x4, nullptr);
    EXPECT_EQ(m_client.GetActivePanel(), 0);
    m_client.OnUpdate(nullptr, 0x4, nullptr);
    EXPECT_EQ(m_client.GetActivePanel(), 3);
}

TEST_F(CMultiPanelWndTest, StoreLayoutCopiesTypesAndIds)
{
    Make(m_layout);
    m_client.SetPanelType(0, kPanelBottom);
    m_client.SetDefaultPanelType(3, kPanelRear);
    m_client.SetLayout(4, FALSE);
    m_client.SetLayout(1, TRUE);
    CMainFrameLayout stored;
    m_client.StoreLayout(stored);
    // Only slot 0 of the current types and slot 3 of the defaults were changed; the other slots
    // keep the values of the default record.
    EXPECT_EQ(stored.m_panelTypes, (std::array<int, 4>{3, 4, 2, 6}));
    EXPECT_EQ(stored.m_defaultPanelTypes, (std::array<int, 4>{0, 4, 2, 1}));
    EXPECT_EQ(stored.m_nLayoutId, 4);
    EXPECT_EQ(stored.m_nDefaultLayoutId, 1);
}

TEST_F(CMultiPanelWndTest, GapsArePaintedInTheDarkenedShadowColour)
{
    Make(m_layout);
    CBitmap picture;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(m_client, picture, RGB(255, 255, 255)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&picture);
    // Panel 0 ends before column 449 and panel 1 starts at 450, so this pixel lies in the upright
    // gap; row 299 below is the level one.
    EXPECT_EQ(dc.GetPixel(449, 100), CMultiPanelWnd::GapColor());
    EXPECT_EQ(dc.GetPixel(100, 299), CMultiPanelWnd::GapColor());
}
} // namespace
