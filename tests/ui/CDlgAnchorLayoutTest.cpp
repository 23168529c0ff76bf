// CDlgAnchorLayout: the anchor rules as formulas on a table of flags, then children of a
// headless dialog that follow the dialog's size.
#include "ui/CDlgAnchorLayout.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{

using TChild = CDlgAnchorLayout::TChild;

} // namespace

// Each case makes a round trip: CaptureChild turns the child's place in the old parent into
// distances, and AnchoredRect turns those back into a rectangle for a parent of another size. The
// parent grows by 50 across and 40 down, so an edge tied to the right or bottom moves by exactly
// that much and the others stay.
TEST(CDlgAnchorLayoutTest, AnchorRulesMoveTheEdgesTheFlagsName)
{
    // A child at (10, 20)-(60, 40) in a 100 x 80 parent, which then grows to 150 x 120.
    const CRect before(0, 0, 100, 80);
    const CRect after(0, 0, 150, 120);
    const CRect child(10, 20, 60, 40);
    struct Case
    {
        // Edges are handled one by one, so naming a single edge changes the child's size.
        // ANCHOR_LEFT_RIGHT alone moves the left edge from 10 to 60 while the right stays at 60,
        // leaving a width of zero. With 0xFF the result is the one the right and bottom anchors
        // give.
        int flags;
        CRect expected;
    } cases[] = {
        {0, child},
        {ANCHOR_LEFT_LEFT | ANCHOR_RIGHT_LEFT, child},
        {ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT, CRect(60, 20, 110, 40)},
        {ANCHOR_LEFT_LEFT | ANCHOR_RIGHT_RIGHT, CRect(10, 20, 110, 40)},
        {ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM, CRect(10, 60, 60, 80)},
        {ANCHOR_TOP_TOP | ANCHOR_BOTTOM_BOTTOM, CRect(10, 20, 60, 80)},
        {ANCHOR_RIGHT_RIGHT, CRect(10, 20, 110, 40)},
        {ANCHOR_LEFT_RIGHT, CRect(60, 20, 60, 40)},
        {0xFF, CRect(60, 60, 110, 80)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        TChild entry;
        entry.flags = c.flags;
        // The flags must be set before this call, because they decide which parent edge each
        // distance is measured from.
        CDlgAnchorLayout::CaptureChild(entry, child, before);
        // The child's rectangle is passed again because edges without a flag are taken from it.
        // The empty point means no shift.
        EXPECT_EQ(CDlgAnchorLayout::AnchoredRect(entry, child, after, CPoint()), c.expected);
        // Applied to the parent it was captured in, nothing moves.
        EXPECT_EQ(CDlgAnchorLayout::AnchoredRect(entry, child, before, CPoint()), child);
    }
    // The distances from far edges are stored positive.
    TChild far;
    far.flags = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM;
    CDlgAnchorLayout::CaptureChild(far, child, before);
    // Parent edge minus child edge: 100 - 10 = 90 and 100 - 60 = 40 across, then 80 - 20 = 60 and
    // 80 - 40 = 40 down.
    EXPECT_EQ(far.left, 90);
    EXPECT_EQ(far.right, 40);
    EXPECT_EQ(far.top, 60);
    EXPECT_EQ(far.bottom, 40);
}

TEST(CDlgAnchorLayoutTest, ShiftMovesOnlyAnchoredEdges)
{
    TChild entry;
    entry.flags = ANCHOR_LEFT_LEFT | ANCHOR_TOP_TOP;
    const CRect parent(0, 0, 100, 80);
    const CRect child(10, 20, 60, 40);
    CDlgAnchorLayout::CaptureChild(entry, child, parent);
    const CRect shifted = CDlgAnchorLayout::AnchoredRect(entry, child, parent, CPoint(-5, 3));
    // The left edge becomes 10 - 5 = 5 and the top 20 + 3 = 23. Right and bottom have no anchor
    // and stay, so the child grows from 50 to 55 wide and shrinks from 20 to 17 high.
    EXPECT_EQ(shifted, CRect(5, 23, 60, 40));
    // Applying again from the new place gives the same place: nothing creeps.
    EXPECT_EQ(CDlgAnchorLayout::AnchoredRect(entry, shifted, parent, CPoint(-5, 3)), shifted);
}

class CDlgAnchorLayoutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9400, "grid": {"columns": 1}, "controls": [
                  {"id": 400, "kind": "edit", "size": [60, 12]},
                  {"id": 401, "kind": "button", "text": "Right", "size": [40, 14]},
                  {"id": 402, "kind": "static", "text": "Still", "size": [40, 10]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }
    // Gives a control's place in the dialog's client coordinates, so results taken before and
    // after a resize can be compared directly. The id must exist in the template, as the looked-up
    // control is used without a check.
    CRect RectOf(int id)
    {
        CRect rect;
        m_dlg.GetDlgItem(id)->GetWindowRect(&rect);
        m_dlg.ScreenToClient(&rect);
        return rect;
    }
    // Keeps the top left corner and moves the other two edges. It does not run the layout, so a
    // test has to call Apply afterwards.
    void Grow(int dx, int dy)
    {
        CRect window;
        m_dlg.GetWindowRect(&window);
        m_dlg.MoveWindow(CRect(window.left, window.top, window.right + dx, window.bottom + dy));
    }

    CHeadlessHost m_host;
    CDialog m_dlg;
};

TEST_F(CDlgAnchorLayoutDialogTest, ChildrenFollowTheGrowingDialog)
{
    // The entry with id -1 ends the table and is not counted. Id 499 has no control in the
    // template, which tests that a gap neither fails the attach nor shifts the entries around it.
    const CDlgAnchorLayout::TAnchor table[] = {
        {400, ANCHOR_LEFT_LEFT | ANCHOR_RIGHT_RIGHT},
        {401, ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM},
        {402, 0},
        {499, ANCHOR_LEFT_LEFT},
        {-1, 0}};
    CDlgAnchorLayout layout;
    layout.Init();
    ASSERT_TRUE(layout.AttachTable(&m_dlg, table));
    EXPECT_EQ(layout.GetChildCount(), 4) << "the missing control stays as an empty entry";
    EXPECT_EQ(layout.GetChild(3).hWnd, nullptr);
    // Measured before growing, since the expected places are these rectangles plus the 30 and 20
    // added to the dialog.
    const CRect edit = RectOf(400);
    const CRect button = RectOf(401);
    const CRect still = RectOf(402);

    Grow(30, 20);
    // Succeeds although entry 3 has no window, so one missing control does not stop the rest from
    // being placed.
    ASSERT_TRUE(layout.Apply());
    EXPECT_EQ(RectOf(400), CRect(edit.left, edit.top, edit.right + 30, edit.bottom)) << "stretches";
    EXPECT_EQ(RectOf(401),
              CRect(button.left + 30, button.top + 20, button.right + 30, button.bottom + 20))
        << "keeps its size and its distance from the right and bottom";
    EXPECT_EQ(RectOf(402), still) << "no flags: does not move";
}

TEST_F(CDlgAnchorLayoutDialogTest, RangeTakesARunOfControls)
{
    CDlgAnchorLayout layout;
    // The run starts at control 401 and is limited to one. Without that limit 402 would follow it.
    ASSERT_TRUE(layout.AttachRange(&m_dlg, 401, 1, ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT));
    ASSERT_EQ(layout.GetChildCount(), 1);
    EXPECT_EQ(layout.GetChild(0).hWnd, m_dlg.GetDlgItem(401)->GetSafeHwnd());
    ASSERT_TRUE(layout.AttachRange(&m_dlg, -1, -1, ANCHOR_LEFT_LEFT));
    // With -1 for both values the run covers the template's three controls. The count is three and
    // not four, so 401 from the first call is not counted twice.
    EXPECT_EQ(layout.GetChildCount(), 3);
    EXPECT_FALSE(layout.AttachRange(&m_dlg, 498, -1, ANCHOR_LEFT_LEFT)) << "an empty run";
    // After a reset there is no attached dialog to work on, and both calls report that by
    // returning false.
    layout.Reset();
    EXPECT_FALSE(layout.Apply());
    EXPECT_FALSE(layout.CaptureOffsets());
}
