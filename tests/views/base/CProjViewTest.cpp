// The project view base on the headless host: the drag threshold, refused drags, the rubber
// band and its margins, Ctrl released mid-drag, the temporary modes of the middle button and
// the Space bar, what cancels a drag, keys by document mode, Shift+F10, every scroll action on
// both axes with the scroll-bar preference on and off, the mode rows' cursors, drags, keys and
// hover, and the idle passes.
#include "ProjViewTestSupport.h"

#include "views/base/CLabelWnd.h"
#include "views/base/CViewUndoQueue.h"
#include "views/base/IProjViewHost.h"
#include "views/base/ViewModeRows.h"

#include "document/CViewModeState.h"
#include "document/IGridModeSettings.h"

#include "model/tree/NodeFlags.h"

#include "foundation/UpdateHints.h"

#include "platform/paint/CDC.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/ResourceCursors.h"

#include "tests/document/DocCommandTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr UINT kParentTemplate = 64421;
// Size given to the views under test. The largest client coordinates are therefore 399 and 299,
// the limits of the rubber band.
constexpr CSize kViewSize(400, 300);

// Packs a client point as mouse messages carry it. Each coordinate is cut to 16 bits so that a
// negative x does not spill into the y half: -40 travels as 0xFFD8 and is read back as a signed
// value.
LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<unsigned>(x) & 0xFFFF, static_cast<unsigned>(y) & 0xFFFF);
}

/// Answers the scroll-bar preference as a test sets it.
class CScrollBarPreference : public IProjViewHost
{
public:
    // The view asks this while it lays out its bars, so a test changes the field and then scrolls
    // or sends a hint.
    bool IsShowScrollBars() const override { return show; }
    bool show = true;
};

/// A view on the base's own rows, whose distance measure a test turns on.
class CRowView : public CProjView
{
public:
    using CProjView::CProjView;
    bool IsDistanceMeasureActive() const override { return measuring; }
    bool measuring = false;
};

/// The resource id of a cursor of the program's; 0 for a standard one.
UINT CursorId(HCURSOR cursor)
{
    const std::optional<TCursorPicture> picture = GetCursorPicture(cursor);
    return picture ? picture->id : 0;
}
} // namespace

// Runs a recording view of a document on the headless host. Messages go to the window as the
// system would send them, and the view's notes of its calls are compared as texts such as "begin
// 50,50", "drag 53,50" and "end 1".
class CProjViewTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        RegisterEmptyTemplate(kParentTemplate);
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        MakeView(0);
    }
    void TearDown() override
    {
        // The view's window goes before its parent's, and the host is uninstalled when no window
        // is left to use it.
        m_view.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    // Replaces the view under test. The old one is destroyed first because the new one takes the
    // same child id, so a reference obtained from View() before this call is no longer valid.
    void MakeView(int kind, bool preview = false)
    {
        m_view.reset();
        m_view = std::make_unique<CRecordingView>(kind, preview);
        ASSERT_TRUE(m_view->CreateView(m_parent, 1000, &w.doc));
        m_view->MoveWindow(0, 0, kViewSize.cx, kViewSize.cy);
    }
    CRecordingView& View() { return *m_view; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return m_view->SendMessage(message, wParam, lParam);
    }
    // The left button's flag is part of the message, as it is for a real press; further keys such
    // as Ctrl are added to it.
    void Press(int x, int y, UINT keys = 0) { Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(x, y)); }
    // The button counts as held unless a test passes 0, which makes the move a plain hover.
    void Move(int x, int y, UINT keys = MK_LBUTTON) { Send(WM_MOUSEMOVE, keys, At(x, y)); }
    void Release(int x, int y) { Send(WM_LBUTTONUP, 0, At(x, y)); }
    CViewModeState& Modes() { return w.doc.GetViewModeState(); }
    // Returns a value, so a failed creation is noted with EXPECT; ASSERT can be used only in
    // functions that return void.
    std::unique_ptr<CRowView> MakeRowView(int kind, bool preview = false)
    {
        auto view = std::make_unique<CRowView>(kind, preview);
        EXPECT_TRUE(view->CreateView(m_parent, 1020, &w.doc));
        view->MoveWindow(0, 0, kViewSize.cx, kViewSize.cy);
        return view;
    }
    /// Puts the pointer over a client point of the view.
    void PointAt(CWnd& view, CPoint client)
    {
        view.ClientToScreen(&client);
        m_host.SetCursorScreenPos(client);
    }
    bool HasCapture() { return CWnd::GetCapture() == m_view.get(); }

    CHeadlessHost m_host;
    TDocWithObjects w;
    CDialog m_parent;
    std::unique_ptr<CRecordingView> m_view;
};

TEST_F(CProjViewTest, ThreePixelsStartADragTwoDoNot)
{
    struct TCase
    {
        CPoint to;
        bool asks;
    };
    // The distance counts on each axis by itself: (52, 52) is two pixels away on both and starts
    // nothing, while (53, 50) is three away on one and does. Moves to the left and upwards count
    // alike.
    const TCase cases[] = {{{52, 52}, false}, {{48, 48}, false}, {{53, 50}, true},
                           {{50, 47}, true},  {{47, 52}, true}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        Press(50, 50);
        // Drops what the press itself noted, so that the first entry afterwards belongs to the
        // move.
        View().calls.clear();
        Move(c.to.x, c.to.y);
        if (c.asks)
        {
            // Stops the test here if the calls are missing, as the next lines index the list.
            ASSERT_GE(View().calls.size(), 2u);
            // The drag begins at the point of the press, not where the threshold was crossed; the
            // current point follows in the first drag call.
            EXPECT_EQ(View().calls[0], "begin 50,50");
            EXPECT_EQ(View().calls[1], "drag " + std::to_string(c.to.x) + "," +
                                           std::to_string(c.to.y));
            EXPECT_TRUE(View().IsDragging());
        }
        else
        {
            EXPECT_TRUE(View().calls.empty());
            EXPECT_FALSE(View().IsDragging());
        }
        Release(c.to.x, c.to.y);
        EXPECT_FALSE(HasCapture());
    }
}

TEST_F(CProjViewTest, ARefusedDragIsNotAskedAgainAndOnlyStretchesTheBand)
{
    Modes().SetMode(1);
    // The recording view now answers no when it is asked to begin.
    View().acceptDrag = false;
    Press(50, 50);
    EXPECT_TRUE(HasCapture());
    Move(60, 60);
    EXPECT_FALSE(HasCapture()) << "a refused drag gives the capture back";
    EXPECT_FALSE(View().IsButtonHeld());
    // Two further moves must not ask again, although both are far beyond the threshold. The band
    // still follows the pointer from the press point.
    View().calls.clear();
    Move(90, 80);
    Move(120, 100);
    EXPECT_TRUE(View().calls.empty());
    EXPECT_EQ(View().GetRubberBand(), CRect(50, 50, 120, 100));
}

TEST_F(CProjViewTest, ReleasingAfterADragSelectsNothingByRubberBand)
{
    Press(50, 50);
    Move(80, 90);
    View().calls.clear();
    Release(80, 90);
    // The release gives the drag its last point before it ends. "end 1" is a drag that was
    // completed, "end 0" one that was cancelled.
    EXPECT_EQ(View().calls, (std::vector<std::string>{"drag 80,90", "end 1"}));
    EXPECT_TRUE(View().GetRubberBand().IsRectNull());

    // Without a drag the band selects, in select mode and package mode only.
    View().acceptDrag = false;
    Press(50, 50);
    Move(80, 90);
    View().calls.clear();
    Release(80, 90);
    EXPECT_EQ(View().calls, (std::vector<std::string>{"band"}));
    // In zoom mode the same refused drag leaves a band as well, but its release selects nothing.
    Modes().SetMode(1);
    Press(50, 50);
    Move(80, 90);
    View().calls.clear();
    Release(80, 90);
    EXPECT_TRUE(View().calls.empty());
}

TEST_F(CProjViewTest, TheRubberBandKeepsItsMargins)
{
    struct TCase
    {
        int kind;
        CPoint to;
        CRect band;
    };
    // The left and top stay at the press point and the other two follow the pointer within limits.
    // In the 2-D kinds they stop at 21, the width of the caption strip; in kind 6 they stop at 1.
    // At the far side they stop at 399 and 299. The band is not normalised: its right may be less
    // than its left.
    const TCase cases[] = {
        {0, {5, 3}, {100, 100, 21, 21}},
        {4, {-40, 30}, {100, 100, 21, 30}},
        {6, {5, 3}, {100, 100, 5, 3}},
        {6, {-40, -2}, {100, 100, 1, 1}},
        {2, {900, 700}, {100, 100, 399, 299}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        MakeView(c.kind);
        View().acceptDrag = false;
        Press(100, 100);
        Move(c.to.x, c.to.y);
        EXPECT_EQ(View().GetRubberBand(), c.band);
        Release(c.to.x, c.to.y);
    }
}

TEST_F(CProjViewTest, ReleasingCtrlMidDragRestartsThePress)
{
    Press(50, 50);
    Move(70, 50);
    m_host.SetCursorScreenPos(CPoint(0, 0));
    CPoint origin(0, 0);
    View().ClientToScreen(&origin);
    // The key message carries no position, so the view has to take the pointer from the host. It
    // is placed at client (90, 40), away from the last move.
    m_host.SetCursorScreenPos(CPoint(origin.x + 90, origin.y + 40));
    View().calls.clear();
    Send(WM_KEYUP, VK_CONTROL, 1);
    // Letting Ctrl go completes the running drag and at once counts as a new press at the pointer,
    // with the button and the capture still held.
    EXPECT_EQ(View().calls, (std::vector<std::string>{"end 1"}));
    EXPECT_FALSE(View().IsDragging());
    EXPECT_TRUE(View().IsButtonHeld());
    EXPECT_EQ(View().GetPressPoint(), CPoint(90, 40));
    EXPECT_TRUE(HasCapture());
    View().calls.clear();
    // Five pixels from the new press point are enough for another drag, and it must begin at (90,
    // 40), not at the old (50, 50).
    Move(95, 40);
    EXPECT_EQ(View().calls.front(), "begin 90,40");
}

TEST_F(CProjViewTest, MiddleButtonAndSpaceHoldTemporaryModes)
{
    struct TCase
    {
        const char* name;
        int mode;
        UINT downMessage;
        WPARAM downKey;
        // The mode while the button or key is down. The middle button gives 2 from each mode; the
        // Space bar gives 2 as well, except from 2 itself, where it gives 1.
        int held;
    };
    const TCase cases[] = {
        {"middle in select", 0, WM_MBUTTONDOWN, 0, 2},
        {"middle in zoom", 1, WM_MBUTTONDOWN, 0, 2},
        {"middle in pan/rotate", 2, WM_MBUTTONDOWN, 0, 2},
        {"space in select", 0, WM_KEYDOWN, VK_SPACE, 2},
        {"space in zoom", 1, WM_KEYDOWN, VK_SPACE, 2},
        {"space in pan/rotate", 2, WM_KEYDOWN, VK_SPACE, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Modes().SetMode(c.mode);
        if (c.downMessage == WM_MBUTTONDOWN)
        {
            Send(WM_MBUTTONDOWN, MK_MBUTTON, At(40, 40));
            EXPECT_EQ(Modes().GetMode(), c.held);
            EXPECT_TRUE(View().IsButtonHeld());
            // The drag runs with the middle button alone, so the view must not insist on the left
            // button's flag.
            Move(60, 40, MK_MBUTTON);
            EXPECT_TRUE(View().IsDragging());
            Send(WM_MBUTTONUP, 0, At(60, 40));
            EXPECT_FALSE(HasCapture());
        }
        else
        {
            // The high word of lParam holds the key flags; zero there marks a first press.
            Send(WM_KEYDOWN, VK_SPACE, MAKELPARAM(1, 0));
            EXPECT_EQ(Modes().GetMode(), c.held);
            // Auto-repeat changes nothing more.
            Send(WM_KEYDOWN, VK_SPACE, MAKELPARAM(1, KF_REPEAT));
            EXPECT_EQ(Modes().GetMode(), c.held);
            Send(WM_KEYUP, VK_SPACE, MAKELPARAM(1, 0));
        }
        // The release brings back the mode from before the press, whichever one was held
        // meanwhile.
        EXPECT_EQ(Modes().GetMode(), c.mode);
    }
}

TEST_F(CProjViewTest, LossOfCaptureEscapeAndModeHintsCancelTheDrag)
{
    CWnd other;
    // A second window that can take the capture away from the view.
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &m_parent, 1001));
    struct TCase
    {
        const char* name;
        std::function<void()> cancel;
    };
    // Five ways to end a drag from outside the mouse messages. The actions are run later, inside
    // the loop, when a drag is under way.
    const std::vector<TCase> cases = {
        {"capture taken", [&] { other.SetCapture(); }},
        {"cancel mode", [&] { Send(WM_CANCELMODE); }},
        {"escape", [&] { Send(WM_KEYDOWN, VK_ESCAPE, 1); }},
        {"hint 0x04", [&] { w.doc.NotifyUpdate(nullptr, kHintViewMode, nullptr); }},
        {"hint 0x80", [&] { w.doc.NotifyUpdate(nullptr, kHintModeChanged, nullptr); }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Press(50, 50);
        Move(70, 50);
        ASSERT_TRUE(View().IsDragging());
        View().calls.clear();
        c.cancel();
        // One "end 0" and no more: giving the capture back during the cancel must not cancel a
        // second time.
        EXPECT_EQ(View().calls, (std::vector<std::string>{"end 0"}));
        EXPECT_FALSE(View().IsDragging());
        EXPECT_FALSE(View().IsButtonHeld());
        EXPECT_FALSE(HasCapture());
        View().calls.clear();
        Move(90, 50);
        Release(90, 50);
        EXPECT_EQ(View().calls, std::vector<std::string>{}) << "the press is over";
        // In the first case the capture belongs to the other window by now; left there, it would
        // disturb the next round.
        ReleaseCapture();
    }
    other.DestroyWindow();
}

TEST_F(CProjViewTest, KeysFollowTheDocumentMode)
{
    CSorvikDoc& doc = w.doc;
    m_host.m_focus = View().GetSafeHwnd();
    doc.SetCurrentObject(w.a, false, false, false);
    Send(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(doc.GetCurrentObject(), w.b);
    Send(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(doc.GetCurrentObject(), w.a) << "after the last sibling the first";
    // Whether Shift is down is asked of the host, not read from the message, so it has to be set
    // there and taken back afterwards.
    m_host.SetMouseKeyFlags(MK_SHIFT);
    Send(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(doc.GetCurrentObject(), w.b) << "before the first sibling the last";
    m_host.SetMouseKeyFlags(0);
    Send(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);

    // A closed group is opened as Page Down enters it.
    w.group->ModifyFlags(NODE_COLLAPSED, 0);
    doc.SetCurrentObject(w.group, false, false, false);
    Send(WM_KEYDOWN, VK_NEXT, 1);
    EXPECT_EQ(doc.GetCurrentObject(), w.a) << "Page Down enters the group";
    EXPECT_FALSE(w.group->HasFlags(NODE_COLLAPSED)) << "and opens it";

    // Grid mode: Tab steps the grid lines, never the objects.
    ASSERT_TRUE(doc.SetDocumentMode(2));
    CNodeObj* before = doc.GetCurrentObject();
    Send(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(doc.GetCurrentObject(), before);

    // While a drag runs only Escape counts.
    ASSERT_TRUE(doc.SetDocumentMode(0));
    doc.SetCurrentObject(w.a, false, false, false);
    // With the drag running, Tab must neither move on to the next object nor end the drag.
    Press(50, 50);
    Move(70, 50);
    Send(WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(doc.GetCurrentObject(), w.a);
    EXPECT_TRUE(View().IsDragging());
    Release(70, 50);
}

TEST_F(CProjViewTest, ShiftF10ShowsTheMenuBesideTheCaption)
{
    m_host.ClearPopupMenus();
    // F10 comes as a system key message. Without Shift the view opens nothing and leaves the key
    // to the default handling.
    Send(WM_SYSKEYDOWN, VK_F10, 1);
    EXPECT_TRUE(m_host.GetPopupMenus().empty()) << "F10 alone is the system's";
    m_host.SetMouseKeyFlags(MK_SHIFT);
    Send(WM_SYSKEYDOWN, VK_F10, 1);
    m_host.SetMouseKeyFlags(0);
    ASSERT_EQ(m_host.GetPopupMenus().size(), 1u);
    // The menu opens at client (42, 42), twice the caption strip's 21 pixels from the corner, and
    // is given in screen coordinates.
    CPoint expected(42, 42);
    View().ClientToScreen(&expected);
    EXPECT_EQ(m_host.GetPopupMenus()[0].screen, expected);
    EXPECT_EQ(m_host.GetPopupMenus()[0].items.at(0).id, 57634u);
}

TEST_F(CProjViewTest, EveryScrollActionOnBothAxes)
{
    CScrollBarPreference preference;
    TScopedRegistration<IProjViewHost> registration(preference);
    // Page 0.5 gives bars of page 2,500,000: half 1,250,000, line 62,500.
    constexpr double kLine = 2.0 * 62500 / (10000000 - 2500000 - 1);
    constexpr double kHalf = 2.0 * 1250000 / (10000000 - 2500000 - 1);
    struct TCase
    {
        UINT code;
        double delta;
        // True where the action jumps to an end; the delta is then the end itself and not a step.
        bool toEdge;
    };
    const TCase cases[] = {
        {SB_LINEUP, -kLine, false},   {SB_LINEDOWN, kLine, false},
        {SB_PAGEUP, -kHalf, false},   {SB_PAGEDOWN, kHalf, false},
        {SB_THUMBPOSITION, 0, false}, {SB_ENDSCROLL, 0, false},
        {SB_TOP, -1, true},           {SB_BOTTOM, 1, true},
    };
    for (const bool show : {true, false})
    {
        preference.show = show;
        for (const int axis : {0, 1})
        {
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(testing::Message() << "bars " << show << " axis " << axis
                                                << " code " << c.code);
                View().SetPageSize(0.5, 0.5, false);
                // From 0.2 the largest step ends at about 0.533 or -0.133, so no step is cut off
                // by the ends and the full distance can be compared.
                View().SetScrollPosition(0.2, 0.2, false);
                View().scrolled.clear();
                const int pushesBefore = View().GetUndoQueue().GetLast();
                Send(axis == 0 ? WM_HSCROLL : WM_VSCROLL, c.code);
                const double now = axis == 0 ? View().GetScrollX() : View().GetScrollY();
                // The y axis runs the other way: the bar's top is the view's top (+1).
                const double sign = axis == 0 ? 1 : -1;
                // On the y axis a page down goes from 0.2 to about -0.133, and the top edge is +1.
                const double expected = c.toEdge ? sign * c.delta : 0.2 + sign * c.delta;
                EXPECT_NEAR(now, expected, 1e-6);
                // The other axis must stay exactly where it was, hence the stricter comparison.
                EXPECT_DOUBLE_EQ(axis == 0 ? View().GetScrollY() : View().GetScrollX(), 0.2);
                // Each message reports one scroll, even those of the thumb's position and the end
                // of scrolling, which move nothing.
                ASSERT_EQ(View().scrolled.size(), 1u);
                EXPECT_EQ(View().scrolled[0].first, axis);
                // The camera history grows when the scrolling ends and not with each step, so a
                // held arrow button leaves a single state to go back to.
                EXPECT_EQ(View().GetUndoQueue().GetLast() - pushesBefore,
                          c.code == SB_ENDSCROLL ? 1 : 0);
                SCROLLINFO bar;
                View().GetScrollInfo(axis == 0 ? SB_HORZ : SB_VERT, &bar);
                EXPECT_EQ(View().GetPeer()->IsScrollBarShown(axis == 0 ? SB_HORZ : SB_VERT),
                          show);
                // Hidden bars carry an empty range and page, yet the steps above are the same. The
                // step therefore cannot be worked out from the bar's own numbers.
                if (!show)
                {
                    EXPECT_EQ(bar.nMax, 0);
                    EXPECT_EQ(bar.nPage, 0u);
                }
                else
                {
                    EXPECT_EQ(bar.nMax, 10000000);
                    EXPECT_EQ(bar.nPage, 2500000u);
                }
            }
        }
    }
}

TEST_F(CProjViewTest, ThumbTrackGoesToTheTrackPosition)
{
    View().SetPageSize(0.5, 0.5, false);
    // Position 0 is the left end, -1 on the x axis.
    View().GetPeer()->SetScrollTrackPos(SB_HORZ, 0);
    Send(WM_HSCROLL, SB_THUMBTRACK);
    EXPECT_NEAR(View().GetScrollX(), -1, 1e-12);
    // On the y axis the far end is the bottom, -1. The position lies one unit past the travel of
    // 7,499,999, so the result is compared less strictly than the one above.
    View().GetPeer()->SetScrollTrackPos(SB_VERT, 7500000);
    Send(WM_VSCROLL, SB_THUMBTRACK);
    EXPECT_NEAR(View().GetScrollY(), -1, 1e-6);
}

TEST_F(CProjViewTest, ArrowKeysScrollAndPushAViewState)
{
    CScrollBarPreference preference;
    preference.show = false;
    TScopedRegistration<IProjViewHost> registration(preference);
    View().SetPageSize(0.5, 0.5, false);
    // The return value says whether the key was a navigation key; 'A' is turned down below.
    EXPECT_TRUE(View().OnNavigationKey(VK_RIGHT));
    EXPECT_GT(View().GetScrollX(), 0);
    EXPECT_LT(View().GetScrollX(), 0.1) << "hidden bars still scroll by a line, not to an edge";
    // Index 0 is the first state in the queue: one key press pushes one state.
    EXPECT_EQ(View().GetUndoQueue().GetCurrent(), 0);
    EXPECT_FALSE(View().OnNavigationKey('A'));

    CHintRecorder& recorder = w.recorder;
    recorder.hints.clear();
    // This key does not scroll: it sends a hint through the document, so the other views of the
    // document hear it too.
    EXPECT_TRUE(View().OnNavigationKey(VK_CLEAR));
    EXPECT_EQ(recorder.Last(), kHintResetViews);
}

TEST_F(CProjViewTest, FocusMakesTheViewActive)
{
    CRecordingView second(2, false);
    // A view of the same document, so that the focus can move the active state back and forth
    // between two.
    ASSERT_TRUE(second.CreateView(m_parent, 1002, &w.doc));
    View().SendMessage(WM_SETFOCUS);
    EXPECT_TRUE(View().IsActiveView());
    EXPECT_FALSE(second.IsActiveView());
    second.SendMessage(WM_SETFOCUS);
    EXPECT_TRUE(second.IsActiveView());
    EXPECT_FALSE(View().IsActiveView());
    // The former view is gone after this; View() now names the preview, which is active without
    // having had the focus.
    MakeView(6, true);
    EXPECT_TRUE(View().IsActiveView()) << "a preview is always active";
}

TEST_F(CProjViewTest, ObjectTipsFollowThePointerInSelectMode)
{
    View().tipText = "Object: /G/A\nType: Block";
    // No button is held, so the move is a hover and asks for a tip.
    Move(30, 40, 0);
    CRect tool;
    ASSERT_TRUE(View().GetToolTipCtrl().GetToolRect(1, tool));
    // The tip's area is the single pixel under the pointer, so the next move leaves it and the
    // text is asked for again.
    EXPECT_EQ(tool, CRect(30, 40, 31, 41));
    EXPECT_EQ(View().GetToolTipCtrl().GetShownText(), View().tipText);
    EXPECT_EQ(View().GetPeer()->GetToolTip(), View().tipText);
    EXPECT_EQ(View().tipPoints.back(), CPoint(30, 40));

    // A text longer than the tip's buffer is cut to 79 characters.
    View().tipText = CString(std::string(120, 'x'));
    // One pixel further on is enough to have the new text fetched.
    Move(31, 40, 0);
    EXPECT_EQ(View().GetToolTipCtrl().GetShownText().GetLength(), 79);

    // Other modes show no object tips; an empty text shows none either.
    Modes().SetMode(1);
    Move(35, 40, 0);
    // The tip's area is removed and not merely left without a text.
    EXPECT_FALSE(View().GetToolTipCtrl().GetToolRect(1, tool));
    EXPECT_TRUE(View().GetPeer()->GetToolTip().IsEmpty());
    Modes().SetMode(0);
    View().tipText = "";
    Move(36, 40, 0);
    EXPECT_TRUE(View().GetPeer()->GetToolTip().IsEmpty());
}

TEST_F(CProjViewTest, TheCaptionStripHasItsTip)
{
    CLabelWnd& strip = View().GetCaptionStrip();
    strip.SendMessage(WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(strip.GetPeer()->GetToolTip(), "Maximize/Restore Panel (Double Click or W)");
}

TEST_F(CProjViewTest, ObjectTipTextNamesThePathAndType)
{
    // A part of a closed group names the group, by its path from the model's root.
    const CString text = View().GetToolTipObjectText(w.a);
    // The 26 characters are "Object: " with 8, "/Interior/G" with 11, the line break and "Type: "
    // with 6. The type's name behind them is left open.
    EXPECT_EQ(text.Left(26), "Object: /Interior/G\nType: ") << text.GetString();
    CNodeObj* root = w.doc.GetShownRoot();
    const CString rootText = View().GetToolTipObjectText(root);
    // Counts the 8 characters of "Object: ", the name and the line break, so a slash before the
    // name would show up.
    EXPECT_EQ(rootText.Left(8 + root->GetName().GetLength() + 1),
              "Object: " + root->GetName() + "\n")
        << "the root by its name alone";
    EXPECT_TRUE(View().GetToolTipObjectText(nullptr).IsEmpty());
    MakeView(6, true);
    EXPECT_TRUE(View().GetToolTipObjectText(w.a).IsEmpty()) << "a preview names no objects";
}

namespace
{
/// Fills the rectangle it is given black, in the context's own units, as a view draws.
class CPrintingView : public CRecordingView
{
public:
    using CRecordingView::CRecordingView;
    // Keeps the rectangle and the scale it is handed. The black fill then shows on the page where
    // that rectangle really ends up after the context's mapping.
    void RenderToDC(CDC& dc, const CRect& rect, double mmX, double mmY) override
    {
        (void)mmY;
        drawn = rect;
        mmPerPixel = mmX;
        dc.FillSolidRect(rect, RGB(0, 0, 0));
    }
    CRect drawn;
    double mmPerPixel = 0;
};
} // namespace

TEST_F(CProjViewTest, PrintingPutsTheTitleAndASquareDrawingInsideTheMargin)
{
    CPrintingView view(0, false);
    ASSERT_TRUE(view.CreateView(m_parent, 1010, &w.doc));
    host.counts.clear();
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(host.counts[ID_FILE_PRINT], 1) << "counted as Print";
    const CBitmap& page = m_host.GetPrintedPage();
    // The page is 827 pixels wide, 8.27 inches at 100 dots per inch; the numbers below rest on
    // this.
    ASSERT_EQ(page.GetWidth(), 827);
    // 100 dots per inch: a 39-pixel margin (10 mm), a 15-pixel title, the drawing 30 pixels
    // lower.
    EXPECT_NEAR(view.mmPerPixel, 0.254, 1e-12);
    const int side = view.drawn.Width();
    EXPECT_EQ(view.drawn.Height(), side);
    // Two margins of 39 leave 749 pixels; times 0.254 mm and 10 units per mm that is 1902.46, cut
    // to 1902.
    EXPECT_EQ(side, static_cast<int>((827 - 78) * 0.254 * 10)) << "in 0.1 mm";
    EXPECT_EQ(page.GetPixelColor(38, 100), RGB(255, 255, 255)) << "the margin stays white";
    // The first row of the drawing is 39 + 30 = 69, and row 68 above it must still be white.
    EXPECT_EQ(page.GetPixelColor(39, 39 + 30), RGB(0, 0, 0)) << "the drawing's top-left";
    EXPECT_EQ(page.GetPixelColor(39, 39 + 29), RGB(255, 255, 255)) << "below the title";
    // Looks for one pixel that is not white inside the title's 15 rows, so the test does not
    // depend on the font. Both loops stop at the first find.
    bool titleInk = false;
    for (int x = 39; x < 300 && !titleInk; ++x)
        for (int y = 39; y < 39 + 15 && !titleInk; ++y)
            titleInk = page.GetPixelColor(x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(titleInk);
    EXPECT_FALSE(m_host.WasPrintPreview());
    view.SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(m_host.WasPrintPreview());
    EXPECT_EQ(host.counts[ID_FILE_PRINT_PREVIEW], 1);
}

TEST_F(CProjViewTest, ThePrintedDrawingKeepsItsMarginOnEveryPrinter)
{
    // The view fills the rectangle it is handed: it must lie inside a 10 mm margin whatever
    // the printer's resolution, below the 4 mm title and its gap.
    CPrintingView view(0, false);
    ASSERT_TRUE(view.CreateView(m_parent, 1010, &w.doc));
    // The same sheet at 100 and at 200 dots per inch: a layout in fixed pixels would pass the
    // first and fail the second.
    const TPrintPage pages[] = {{827, 1169, 100, 100}, {1654, 2338, 200, 200}};
    for (const TPrintPage& p : pages)
    {
        SCOPED_TRACE(p.dpiX);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, p.width, p.height));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        // The page is painted white first, so that each white probe means the view left the spot
        // alone.
        dc.FillSolidRect(0, 0, p.width, p.height, RGB(255, 255, 255));
        view.PrintPage(dc, p);
        dc.SelectObject(old);

        const double mm = 25.4 / p.dpiX;
        // At 100 dots 10 / 0.254 is 39.4, a margin of 39; at 200 dots 10 / 0.127 is 78.7, rounded
        // to 79.
        const int margin = static_cast<int>(std::lround(10 / mm));
        // The title's height is cut and then doubled: 2 x 15 puts the top at 69 for 100 dots, and
        // 2 x 31 puts it at 141 for 200. Doubling before cutting would give 31 and 62 and miss the
        // first by a pixel.
        const int top = margin + 2 * static_cast<int>(4 / mm);
        const int right = p.width - margin; // the square spans the area's width
        // For 100 dots the square runs from 39 to 788 across and from 69 to 818 down. The probes
        // sit just inside and just outside these edges, with one more pixel of room below.
        const int bottom = top + (right - margin);
        const struct
        {
            const char* where;
            int x;
            int y;
            COLORREF color;
        } probes[] = {
            {"left margin", margin - 1, top + 10, RGB(255, 255, 255)},
            {"top-left", margin, top, RGB(0, 0, 0)},
            {"above the drawing", margin + 10, top - 1, RGB(255, 255, 255)},
            {"bottom-right", right - 1, bottom - 1, RGB(0, 0, 0)},
            {"right margin", right, top + 10, RGB(255, 255, 255)},
            {"below the square", margin + 10, bottom + 1, RGB(255, 255, 255)},
        };
        for (const auto& probe : probes)
            EXPECT_EQ(bitmap.GetPixelColor(probe.x, probe.y), probe.color) << probe.where;
    }
}

TEST_F(CProjViewTest, TheScrollBarPreferenceShowsAndHidesTheBars)
{
    CScrollBarPreference preference;
    TScopedRegistration<IProjViewHost> registration(preference);
    View().SetPageSize(0.5, 0.5, true);
    EXPECT_TRUE(View().GetPeer()->IsScrollBarShown(SB_HORZ));
    preference.show = false;
    // The options hint is what makes the view ask for the preference again; both bars must follow
    // it.
    w.doc.NotifyUpdate(nullptr, kHintViewOptions, nullptr);
    EXPECT_FALSE(View().GetPeer()->IsScrollBarShown(SB_HORZ));
    EXPECT_FALSE(View().GetPeer()->IsScrollBarShown(SB_VERT));
    preference.show = true;
    w.doc.NotifyUpdate(nullptr, kHintViewOptions, nullptr);
    EXPECT_TRUE(View().GetPeer()->IsScrollBarShown(SB_VERT));
}

TEST_F(CProjViewTest, TheRowsCursorFollowsTheModeAndTheView)
{
    struct TCase
    {
        const char* name;
        int kind;
        bool preview;
        int mode;
        // A preview goes by its own mode and not by the document's, which is why the table has a
        // column for each.
        int previewMode;
        int documentMode;
        bool measuring;
        bool held;
        UINT cursor; // 0: the arrow
    };
    // Measuring changes the cursor in the select rows and leaves paint as it is. A 2-D view in
    // paint mode shows the arrow even while measuring. Grid mode replaces the 2-D select and paint
    // cursors, but zoom keeps its own.
    const TCase cases[] = {
        {"3-D select", 6, false, 0, 0, 0, false, false, 0},
        {"3-D select, measuring", 6, false, 0, 0, 0, true, false, 329},
        {"3-D zoom", 6, false, 1, 0, 0, false, false, 125},
        {"3-D pan/rotate", 6, false, 2, 0, 0, false, false, 141},
        {"3-D pan/rotate, button held", 6, false, 2, 0, 0, false, true, 142},
        {"3-D paint", 6, false, 3, 0, 0, false, false, 307},
        {"3-D paint, measuring", 6, false, 3, 0, 0, true, false, 307},
        {"3-D rotate texture", 6, false, 4, 0, 0, false, false, 305},
        {"3-D pick colour", 6, false, 5, 0, 0, false, false, 306},
        {"3-D mate", 6, false, 6, 0, 0, false, false, 1786},
        {"2-D select", 0, false, 0, 0, 0, false, false, 0},
        {"2-D select, measuring", 0, false, 0, 0, 0, true, false, 329},
        {"2-D paint mode selects, measuring", 3, false, 3, 0, 0, true, false, 0},
        {"2-D zoom", 1, false, 1, 0, 0, false, false, 125},
        {"2-D pan", 2, false, 2, 0, 0, false, false, 141},
        {"2-D pan, button held", 2, false, 2, 0, 0, false, true, 142},
        {"2-D grid", 4, false, 0, 0, 2, false, false, 117},
        {"2-D grid, paint mode", 4, false, 3, 0, 2, false, false, 117},
        {"2-D zoom in grid mode", 5, false, 1, 0, 2, false, false, 125},
        {"preview pick while the document zooms", 6, true, 1, 0, 0, false, false, 0},
        {"preview zoom", 6, true, 0, 1, 0, false, false, 125},
        {"preview pan/rotate", 6, true, 0, 2, 0, false, false, 141},
        {"preview pan/rotate, button held", 6, true, 0, 2, 0, false, true, 142},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRowView> view = MakeRowView(c.kind, c.preview);
        view->measuring = c.measuring;
        // The modes change while the view exists: it follows the mode record's hints.
        ASSERT_TRUE(w.doc.SetDocumentMode(c.documentMode));
        Modes().SetMode(c.mode);
        view->SetPreviewMode(c.previewMode);
        // The pointer lies well inside the view, and the cursor is cleared so that one left by the
        // round before cannot pass for the answer.
        PointAt(*view, CPoint(200, 150));
        ::SetCursor(nullptr);
        // A held button must change the cursor by the press itself; otherwise the system's
        // question for a cursor in the client area is sent.
        if (c.held)
            view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 150));
        else
            view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->GetSafeHwnd()),
                              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(CursorId(::GetCursor()), c.cursor);
        if (c.cursor == 0)
        {
            // An id of 0 would also fit a cursor that was never set, so the arrow's handle is
            // compared too.
            EXPECT_EQ(::GetCursor(), LoadCursor(nullptr, IDC_ARROW));
        }
        view->SendMessage(WM_LBUTTONUP, 0, At(200, 150));
        // The document is shared by all rounds, so its modes go back to select before the next
        // view is made.
        Modes().SetMode(0);
        ASSERT_TRUE(w.doc.SetDocumentMode(0));
    }
}

TEST_F(CProjViewTest, TheRowsDragsAndTheCameraHistory)
{
    struct TCase
    {
        const char* name;
        int kind;
        bool preview;
        int mode;
        int previewMode;
        bool drags;
        // The number of camera states a completed drag adds. Previews zoom and turn without adding
        // one.
        int pushed;
    };
    const TCase cases[] = {
        {"2-D select", 0, false, 0, 0, false, 0},
        {"2-D zoom", 0, false, 1, 0, true, 1},
        {"2-D pan", 3, false, 2, 0, true, 1},
        {"3-D paint", 6, false, 3, 0, false, 0},
        {"3-D mate", 6, false, 6, 0, false, 0},
        {"3-D zoom", 6, false, 1, 0, true, 1},
        {"3-D pan/rotate", 6, false, 2, 0, true, 1},
        {"preview pick", 6, true, 0, 0, false, 0},
        {"preview zoom", 6, true, 0, 1, true, 0},
        {"preview pan/rotate", 6, true, 0, 2, true, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Modes().SetMode(c.mode);
        std::unique_ptr<CRowView> view = MakeRowView(c.kind, c.preview);
        view->SetPreviewMode(c.previewMode);
        const int before = view->GetUndoQueue().GetLast();
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
        // Ten pixels are beyond the threshold, so each row is asked for a drag.
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(110, 100));
        EXPECT_EQ(view->IsDragging(), c.drags);
        EXPECT_EQ(CWnd::GetCapture() == view.get(), c.drags) << "a refused drag lets go";
        view->SendMessage(WM_LBUTTONUP, 0, At(110, 100));
        EXPECT_EQ(view->GetUndoQueue().GetLast() - before, c.pushed);

        // A cancelled drag leaves no state behind.
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(110, 100));
        view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        view->SendMessage(WM_LBUTTONUP, 0, At(110, 100));
        EXPECT_EQ(view->GetUndoQueue().GetLast() - before, c.pushed);
        Modes().SetMode(0);
    }
}

TEST_F(CProjViewTest, TheRowsKeysScrollWhereTheyNavigate)
{
    struct TCase
    {
        const char* name;
        int kind;
        bool preview;
        int mode;
        int documentMode;
        bool scrolls;
    };
    const TCase cases[] = {
        {"2-D select", 0, false, 0, 0, true},   {"2-D zoom", 0, false, 1, 0, true},
        {"2-D pan", 0, false, 2, 0, true},      {"2-D grid", 0, false, 0, 2, true},
        {"3-D select", 6, false, 0, 0, true},   {"3-D paint", 6, false, 3, 0, false},
        {"3-D mate", 6, false, 6, 0, false},    {"preview pick", 6, true, 0, 0, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(w.doc.SetDocumentMode(c.documentMode));
        Modes().SetMode(c.mode);
        std::unique_ptr<CRowView> view = MakeRowView(c.kind, c.preview);
        // With a page of one half there is room to scroll in both directions; the key then moves x
        // from 0 to the right.
        view->SetPageSize(0.5, 0.5, false);
        view->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
        EXPECT_EQ(view->GetScrollX() > 0, c.scrolls);
        // Index 0 means one state was pushed, -1 that the queue is still empty. The preview's key
        // does push a state, although its drags do not.
        EXPECT_EQ(view->GetUndoQueue().GetLast(), c.scrolls ? 0 : -1);
        Modes().SetMode(0);
        ASSERT_TRUE(w.doc.SetDocumentMode(0));
    }
}

TEST_F(CProjViewTest, AModeChangeEndsTheDragInTheOldRowAndTakesTheNewOne)
{
    std::unique_ptr<CRowView> view = MakeRowView(2);
    // The rows are compared by address: the views hand out references to shared rows, so the same
    // row is the same object.
    EXPECT_EQ(&view->GetModeRow(), &Get2DModeRow(0, 0));
    Modes().SetMode(2);
    EXPECT_EQ(&view->GetModeRow(), &Get2DModeRow(2, 0));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(120, 100));
    ASSERT_TRUE(view->IsDragging());
    // The mode changes with the button still down. The drag has to end while the pan row is in
    // place, since the zoom row knows nothing of it.
    Modes().SetMode(1);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->GetUndoQueue().GetLast(), -1) << "the pan ended cancelled";
    EXPECT_EQ(&view->GetModeRow(), &Get2DModeRow(1, 0));

    // The document's grid mode gives the 2-D views the grid row; a view made then starts in
    // it.
    Modes().SetMode(0);
    ASSERT_TRUE(w.doc.SetDocumentMode(2));
    EXPECT_EQ(&view->GetModeRow(), &Get2DModeRow(0, 2));
    EXPECT_NE(&Get2DModeRow(0, 2), &Get2DModeRow(0, 0));
    // A view of kind 5 starts in the grid row, as the document is in grid mode already. Kind 6 is
    // a 3-D view and takes its select row regardless.
    EXPECT_EQ(&MakeRowView(5)->GetModeRow(), &Get2DModeRow(0, 2));
    EXPECT_EQ(&MakeRowView(6)->GetModeRow(), &Get3DModeRow(0));
}

namespace
{
/// Two rows that tell their hovers apart: one for the select mode, one for the others.
class CHoverView : public CProjView
{
public:
    using CProjView::CProjView;
    const TViewModeRow& ChooseModeRow() const override
    {
        // The row stores pointers to members of the base. The cast from a member of this class is
        // sound because the row is used on objects of this class alone.
        static constexpr auto kSelect = static_cast<TViewModeRow::TPointEntry>(&CHoverView::A);
        static constexpr auto kOther = static_cast<TViewModeRow::TPointEntry>(&CHoverView::B);
        // The two rows differ in their seventh entry, the hover; the others refuse drags or do
        // nothing. Being static, the rows outlive the call that returns a reference to them.
        static constexpr TViewModeRow kRows[] = {
            {&CProjView::StockRefuse, &CProjView::StockNothing, &CProjView::StockNothing,
             &CProjView::StockRefuse, &CProjView::StockNothing, &CProjView::StockNothing,
             kSelect, &CProjView::StockNothing, &CProjView::StockNothing},
            {&CProjView::StockRefuse, &CProjView::StockNothing, &CProjView::StockNothing,
             &CProjView::StockRefuse, &CProjView::StockNothing, &CProjView::StockNothing,
             kOther, &CProjView::StockNothing, &CProjView::StockNothing},
        };
        // Without a mode record the first row is taken, as in select mode.
        const CViewModeState* modes = GetModeState();
        return kRows[modes && modes->GetMode() != 0 ? 1 : 0];
    }
    void A(CPoint point) { heard.push_back("a " + Text(point)); }
    void B(CPoint point) { heard.push_back("b " + Text(point)); }
    static std::string Text(CPoint point)
    {
        return std::to_string(point.x) + "," + std::to_string(point.y);
    }
    std::vector<std::string> heard;
};
} // namespace

TEST_F(CProjViewTest, HoverFollowsThePointerAndANewRowHearsItAtOnce)
{
    CHoverView view(6, false);
    ASSERT_TRUE(view.CreateView(m_parent, 1030, &w.doc));
    view.MoveWindow(0, 0, kViewSize.cx, kViewSize.cy);
    view.SendMessage(WM_MOUSEMOVE, 0, At(30, 40));
    // A move with the button's flag but without a press before it is still a hover.
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(31, 40));
    // Leaving is told to the row as the point (-1, -1), after which the view has no pointer to
    // pass on to a new row.
    view.SendMessage(WM_MOUSELEAVE);
    // A mode chosen while the pointer is elsewhere waits for it.
    Modes().SetMode(1);
    view.SendMessage(WM_MOUSEMOVE, 0, At(50, 60));
    // The pointer is still over the view at (50, 60), so the select row hears that point at once,
    // without another move. The change to mode 1 above was heard by no row until the pointer came
    // back.
    Modes().SetMode(0);
    EXPECT_EQ(view.heard, (std::vector<std::string>{"a 30,40", "a 31,40", "a -1,-1", "b 50,60",
                                                    "a 50,60"}));
}

namespace
{
/// Counts the listeners added to and removed from the idle passes.
class CIdleRecorder : public IProjViewHost
{
public:
    // Answers true, as a host that has taken the listener; both lists keep the order of the calls.
    bool AddIdleListener(IIdleListener& listener) override
    {
        added.push_back(&listener);
        return true;
    }
    void RemoveIdleListener(IIdleListener& listener) override { removed.push_back(&listener); }
    std::vector<IIdleListener*> added;
    std::vector<IIdleListener*> removed;
};
} // namespace

TEST_F(CProjViewTest, AViewListensToTheIdlePassesWhileItsWindowLives)
{
    // Declared before the views, so it is still there when their destructors run.
    CIdleRecorder idle;
    TScopedRegistration<IProjViewHost> registration(idle);
    std::unique_ptr<CRowView> view = MakeRowView(0);
    // The lists hold pointers to the listener base, which may differ in address from the view, so
    // the view is converted once for the comparisons.
    IIdleListener* listener = view.get();
    EXPECT_EQ(idle.added, std::vector<IIdleListener*>{listener});
    EXPECT_TRUE(idle.removed.empty());
    // The view leaves the idle passes with its window and not with the object, which still exists
    // here.
    view->DestroyWindow();
    EXPECT_EQ(idle.removed, std::vector<IIdleListener*>{listener});

    std::unique_ptr<CRowView> preview = MakeRowView(6, true);
    // Destroying the preview must not remove a listener that was never added; the single removal
    // is that of the first view.
    preview.reset();
    EXPECT_EQ(idle.added.size(), 1u) << "a preview does not listen";
    EXPECT_EQ(idle.removed.size(), 1u);
}
