// Control helpers on the headless host: entries by item data in plain and sorted boxes,
// redraw switching, list view hit tests against the host's nominal row layout, item states,
// tree walks and the edges of tree icons found by bisection.
#include "foundation/dialogs/WindowUtils.h"

#include "foundation/dialogs/CTreeItemProbe.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListBox.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Exercises the combo, list box, list view, tree and slider helpers through plain window handles
// and checks the outcome through the control classes. One fixture builds a dialog with a control
// of each kind but the slider, a derived one fills its tree, and the slider test sets up a host
// and dialog of its own. The expected pixel positions follow from the headless host's fixed row,
// header and indent sizes. Several tests start an output variable at an odd value such as -5 or
// -7, to show that a failed call leaves it alone.
enum
{
    IDC_COMBO = 10,
    IDC_SORTED = 11,
    IDC_LIST = 12,
    IDC_VIEW = 13,
    IDC_TREE = 14,
};

class WindowUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9400, "grid": {"columns": 2}, "controls": [
                  {"id": 10, "kind": "combo"},
                  {"id": 11, "kind": "combo", "style": ["sort"]},
                  {"id": 12, "kind": "listbox"},
                  {"id": 13, "kind": "listview", "style": ["report"]},
                  {"id": 14, "kind": "treeview"}]})",
            "utilities");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
    }
    // Runs before the members are destroyed, so the window closes while the host still exists.
    void TearDown() override { m_dlg.DestroyWindow(); }

    HWND Item(int id) const { return m_dlg.GetDlgItem(id)->GetSafeHwnd(); }
    template <class T> T& Control(int id) const
    {
        // The downcast gives null for a control of another class and is dereferenced at once, so T
        // must fit the kind that the template gives this id.
        return *DynamicDowncast<T>(m_dlg.GetDlgItem(id));
    }
    bool RedrawOff(int id) const
    {
        // The cast holds only because the fixture installs the headless host, whose peers record
        // the redraw state.
        return static_cast<CHeadlessPeer*>(m_dlg.GetDlgItem(id)->GetPeer())->IsRedrawOff();
    }

    CHeadlessHost m_host;
    CDialog m_dlg;
};
} // namespace

TEST_F(WindowUtilsTest, ComboEntriesByData)
{
    // The same entries go into a plain and a sorted box. The plain one keeps the order Steel,
    // Copper, Air, Brass, the sorted one holds Air, Brass, Copper, Steel.
    for (const int id : {IDC_COMBO, IDC_SORTED})
    {
        SCOPED_TRACE(id);
        const HWND combo = Item(id);
        EXPECT_TRUE(ComboAddItem(combo, "Steel", 7));
        EXPECT_TRUE(ComboAddItem(combo, "Copper", 3));
        EXPECT_TRUE(ComboAddItem(combo, "Air", 9));
        EXPECT_TRUE(ComboAddItem(combo, "Brass", 3));
        // Nothing is selected yet. The answer 0 looks the same as an entry whose data is 0, so the
        // data used here are all nonzero.
        EXPECT_EQ(ComboGetSelData(combo), 0u);

        // The data follow their texts into sorted places.
        const int copper = id == IDC_SORTED ? 2 : 1;
        // Copper and Brass share the data 3, and the first in box order wins. That is index 1 in
        // both boxes, but Copper in the plain one and Brass in the sorted one.
        EXPECT_EQ(ComboSelectByData(combo, 3), id == IDC_SORTED ? 1 : copper);
        EXPECT_EQ(ComboSelectByData(combo, 9), id == IDC_SORTED ? 0 : 2);
        EXPECT_EQ(Control<CComboBox>(id).GetWindowText(), "Air");
        EXPECT_EQ(ComboGetSelData(combo), 9u);

        // Data that no entry has gives -1 and keeps the former selection and its text.
        EXPECT_EQ(ComboSelectByData(combo, 42), -1);
        EXPECT_EQ(ComboGetSelData(combo), 9u);
        EXPECT_EQ(Control<CComboBox>(id).GetWindowText(), "Air");
    }
}

TEST_F(WindowUtilsTest, ListBoxEntriesByDataAndReset)
{
    const HWND list = Item(IDC_LIST);
    EXPECT_TRUE(ListBoxAddItem(list, "Fan", 100));
    EXPECT_TRUE(ListBoxAddItem(list, "Block", 200));
    EXPECT_TRUE(ListBoxAddItem(list, "Vent", 200));

    // Both Block and Vent have the data 200, and the lower index 1 is reported. The -5 shows that
    // a failed search does not write to the index.
    int index = -5;
    EXPECT_TRUE(ListBoxFindData(list, 200, index));
    EXPECT_EQ(index, 1);
    index = -5;
    EXPECT_FALSE(ListBoxFindData(list, 300, index));
    EXPECT_EQ(index, -5);

    // Unlike the combo helper, this one reports a missing selection by its result and leaves the
    // variable as it was.
    DWORD_PTR data = 1;
    EXPECT_FALSE(ListBoxGetSelData(list, data));
    EXPECT_EQ(data, 1u);
    EXPECT_EQ(ListBoxSelectByData(list, 100), 0);
    EXPECT_TRUE(ListBoxGetSelData(list, data));
    EXPECT_EQ(data, 100u);
    EXPECT_EQ(ListBoxSelectByData(list, 300), -1);
    EXPECT_EQ(Control<CListBox>(IDC_LIST).GetCurSel(), 0);

    // Emptying the box also switches its redraw off. It stays off until EndRedraw, so the two
    // calls belong together around a refill.
    ListBoxBeginReset(list);
    EXPECT_TRUE(RedrawOff(IDC_LIST));
    EXPECT_EQ(Control<CListBox>(IDC_LIST).GetCount(), 0);
    EndRedraw(list);
    EXPECT_FALSE(RedrawOff(IDC_LIST));

    SetRedrawOff(Item(IDC_VIEW));
    EXPECT_TRUE(RedrawOff(IDC_VIEW));
    SetRedrawOn(Item(IDC_VIEW));
    EXPECT_FALSE(RedrawOff(IDC_VIEW));
}

TEST_F(WindowUtilsTest, WrongWindowsMakeTheHelpersFail)
{
    // Each helper gets a handle of the wrong control kind, or null, and must answer with its
    // failure value.
    EXPECT_FALSE(ComboAddItem(Item(IDC_LIST), "x", 1));
    EXPECT_FALSE(ListBoxAddItem(Item(IDC_COMBO), "x", 1));
    EXPECT_FALSE(ListBoxAddItem(nullptr, "x", 1));
    EXPECT_EQ(ComboGetSelData(nullptr), 0u);
    EXPECT_EQ(ComboSelectByData(Item(IDC_TREE), 0), -1);
    EXPECT_EQ(ListViewHitTest(Item(IDC_TREE), CPoint(1, 1)), -1);
    EXPECT_FALSE(ListViewSetItemImage(Item(IDC_LIST), 0, 1));
    EXPECT_EQ(TreeFindItemByData(Item(IDC_VIEW), 0), nullptr);
    // The flags start at 0, so TVHT_NOWHERE must have been written by the helper even though the
    // window is no tree.
    UINT flags = 0;
    CPoint offset;
    EXPECT_EQ(TreeHitTestIcon(Item(IDC_VIEW), CPoint(1, 1), flags, offset), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
}

TEST_F(WindowUtilsTest, ListViewHitTestChecksTheShownPage)
{
    CListCtrl& view = Control<CListCtrl>(IDC_VIEW);
    // 100 pixels high: a 20-pixel header and four whole 18-pixel rows; 180 pixels of columns.
    view.MoveWindow(10, 20, 200, 100);
    view.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    view.InsertColumn(1, "Value", LVCFMT_LEFT, 60);
    for (int i = 0; i < 6; ++i)
        view.InsertItem(i, FormatString("row %d", i));
    // The 80 pixels below the header hold four whole rows, as 80 / 18 is 4.4. The cases below rely
    // on this count.
    ASSERT_EQ(view.GetCountPerPage(), 4);

    struct Case
    {
        int top;
        CPoint screen;
        int item;
    };
    // Points are in screen coordinates. The view starts at (10, 20), so its rows begin at y 40 and
    // its columns cover x 10 to 189. Row 0 takes y 40 to 57 and row 1 starts at 58. With row 2 on
    // top, y 111 is in the fourth row shown, item 5. With row 5 on top, y 58 is past the last
    // item.
    const Case cases[] = {
        {0, {15, 40}, 0},
        {0, {15, 57}, 0},
        {0, {15, 58}, 1},
        {0, {189, 60}, 1},
        {0, {190, 60}, -1},
        {0, {9, 60}, -1},
        {0, {15, 39}, -1},
        {0, {15, 111}, 3},
        // Row 4 lies below the page.
        {0, {15, 112}, -1},
        {2, {15, 40}, 2},
        {2, {15, 111}, 5},
        {5, {15, 40}, 5},
        {5, {15, 58}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "top " << c.top << " at " << c.screen.x << "," << c.screen.y);
        // Scrolls through the peer, which puts the asked row on top even when less than a page
        // follows it.
        view.GetPeer()->SetTopIndex(c.top);
        EXPECT_EQ(ListViewHitTest(view.GetSafeHwnd(), c.screen), c.item);
    }
}

TEST_F(WindowUtilsTest, ListViewStatesAndImages)
{
    CListCtrl& view = Control<CListCtrl>(IDC_VIEW);
    view.InsertColumn(0, "Name");
    for (int i = 0; i < 6; ++i)
        view.InsertItem(i, FormatString("row %d", i));
    // Rows 1 and 4 are selected, and row 3 has only the focus.
    view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    view.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    view.SetItemState(3, LVIS_FOCUSED, LVIS_FOCUSED);
    const HWND hwnd = view.GetSafeHwnd();

    struct Case
    {
        UINT mask;
        UINT wanted;
        int start;
        int item;
    };
    // The search begins after the start row, so a start of 1 finds 4, and a start below -1 works
    // like -1. One matching bit is enough: row 3 is found for selected and focused together though
    // it is not selected. A wanted bit outside the mask can never match, as in the fifth row.
    const Case cases[] = {
        {LVIS_SELECTED, LVIS_SELECTED, -1, 1},
        {LVIS_SELECTED, LVIS_SELECTED, 1, 4},
        {LVIS_SELECTED, LVIS_SELECTED, 4, -1},
        {LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, 1, 3},
        {LVIS_FOCUSED, LVIS_SELECTED, -1, -1},
        {LVIS_SELECTED, LVIS_SELECTED, -7, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mask << "/" << c.wanted << " after " << c.start);
        EXPECT_EQ(ListViewFindNextState(hwnd, c.mask, c.wanted, c.start), c.item);
    }

    EXPECT_TRUE(ListViewSetItemImage(hwnd, 2, 5));
    EXPECT_EQ(view.GetItemImage(2), 5);
    EXPECT_TRUE(ListViewSetStateImage(hwnd, 1, 2));
    // The state image index sits in bits 12 to 15, so image 2 reads as 0x2000. Setting it must
    // leave the other state bits alone, which is why the selected row 1 is used.
    EXPECT_EQ(view.GetItemState(1, LVIS_STATEIMAGEMASK), 0x2000u);
    EXPECT_EQ(view.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_TRUE(ListViewSetStateImage(hwnd, 1, 1));
    EXPECT_EQ(view.GetItemState(1, LVIS_STATEIMAGEMASK), 0x1000u);
    // Six rows have the indexes 0 to 5, so 6 is the first one that does not exist.
    EXPECT_FALSE(ListViewSetItemImage(hwnd, 6, 0));
}

namespace
{
// Adds a tree of three levels: A holds A1 and A2, A1 holds A1a, B holds B1, and C has no children.
// A1a and B1 share the data 3 on purpose, so that the search order shows.
class TreeUtilsTest : public WindowUtilsTest
{
protected:
    void SetUp() override
    {
        // The base builds the dialog, and the tree control exists only after that.
        WindowUtilsTest::SetUp();
        CTreeCtrl& tree = Control<CTreeCtrl>(IDC_TREE);
        tree.MoveWindow(0, 0, 300, 200);
        m_a = Add("A", 1);
        m_a1 = Add("A1", 2, m_a);
        m_a1a = Add("A1a", 3, m_a1);
        m_a2 = Add("A2", 4, m_a);
        m_b = Add("B", 5);
        m_b1 = Add("B1", 3, m_b);
        m_c = Add("C", 6);
    }
    // Without a parent the item goes to the root level.
    HTREEITEM Add(const char* text, DWORD_PTR data, HTREEITEM parent = TVI_ROOT)
    {
        CTreeCtrl& tree = Control<CTreeCtrl>(IDC_TREE);
        const HTREEITEM item = tree.InsertItem(text, parent);
        tree.SetItemData(item, data);
        return item;
    }
    bool Expanded(HTREEITEM item) const
    {
        return Control<CTreeCtrl>(IDC_TREE).GetItemState(item, TVIS_EXPANDED) != 0;
    }

    HTREEITEM m_a = nullptr, m_a1 = nullptr, m_a1a = nullptr, m_a2 = nullptr;
    HTREEITEM m_b = nullptr, m_b1 = nullptr, m_c = nullptr;
};
} // namespace

TEST_F(TreeUtilsTest, FindItemByDataSearchesDepthFirst)
{
    const HWND tree = Item(IDC_TREE);
    // A1a (under A) comes before B1, which has the same data.
    EXPECT_EQ(TreeFindItemByData(tree, 3), m_a1a);
    // A2 is reached only by coming back up from A1a and going on with A1's next sibling.
    EXPECT_EQ(TreeFindItemByData(tree, 4), m_a2);
    EXPECT_EQ(TreeFindItemByData(tree, 5), m_b);
    EXPECT_EQ(TreeFindItemByData(tree, 6), m_c);
    EXPECT_EQ(TreeFindItemByData(tree, 99), nullptr);
}

TEST_F(TreeUtilsTest, ExpandAllReachesEverySubtreeWithChildren)
{
    const HWND tree = Item(IDC_TREE);
    // The given item is included and its siblings are not, so B stays collapsed. Items without
    // children never take the expanded state.
    TreeExpandAll(tree, m_a, TVE_EXPAND);
    EXPECT_TRUE(Expanded(m_a));
    EXPECT_TRUE(Expanded(m_a1));
    EXPECT_FALSE(Expanded(m_a1a));
    EXPECT_FALSE(Expanded(m_a2));
    EXPECT_FALSE(Expanded(m_b));

    // A1 must be collapsed as well, not merely hidden under A, or it would show up open at the
    // next expanding of A.
    TreeExpandAll(tree, m_a, TVE_COLLAPSE);
    EXPECT_FALSE(Expanded(m_a));
    EXPECT_FALSE(Expanded(m_a1));

    // Toggling flips each item with children once.
    Control<CTreeCtrl>(IDC_TREE).Expand(m_a1, TVE_EXPAND);
    // Before the call A is collapsed and A1 expanded, so a single flip of each gives the opposite
    // pair.
    TreeExpandAll(tree, m_a, TVE_TOGGLE);
    EXPECT_TRUE(Expanded(m_a));
    EXPECT_FALSE(Expanded(m_a1));

    TreeExpandAll(tree, m_c, TVE_EXPAND);
    EXPECT_FALSE(Expanded(m_c));
}

TEST_F(TreeUtilsTest, HitTestIconFindsThePlaceWithinTheIcon)
{
    CTreeCtrl& tree = Control<CTreeCtrl>(IDC_TREE);
    // No pictures are added. The sizes of the two lists are enough to lay out the rows, and they
    // differ so that the state icon and the item icon can be told apart.
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 0, 1);
    CImageList states;
    states.Create(13, 13, ILC_COLOR32, 0, 1);
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.SetImageList(&states, TVSIL_STATE);
    tree.Expand(m_a, TVE_EXPAND);
    // Rows 16 pixels high: A, A1, A2, B, C. A (depth 0, one indent as lines stand at the
    // root): state icon at x 19..31, icon 32..47, label from 48. A1 on the next row one
    // indent further: 38, 51, 67.
    struct Case
    {
        CPoint point;
        HTREEITEM item;
        UINT flags;
        CPoint offset;
    };
    const CPoint untouched(-7, -7);
    // An offset is the point minus the icon's upper left corner. For (60, 20) on A1 that is 60 -
    // 51 = 9 and 20 - 16 = 4. The state icon is 13 pixels high but the row 16, so at y 31, which
    // is 15 into the row, the offset stops at 13. Hits on other parts still report item and flags,
    // but leave the offset untouched.
    const Case cases[] = {
        {{40, 5}, m_a, TVHT_ONITEMICON, {8, 5}},
        {{32, 0}, m_a, TVHT_ONITEMICON, {0, 0}},
        {{47, 15}, m_a, TVHT_ONITEMICON, {15, 15}},
        {{20, 10}, m_a, TVHT_ONITEMSTATEICON, {1, 10}},
        {{60, 20}, m_a1, TVHT_ONITEMICON, {9, 4}},
        // The search for an edge reaches back one icon size only.
        {{38, 28}, m_a1, TVHT_ONITEMSTATEICON, {0, 12}},
        {{38, 31}, m_a1, TVHT_ONITEMSTATEICON, {0, 13}},
        {{50, 5}, m_a, TVHT_ONITEMLABEL, untouched},
        {{5, 5}, m_a, TVHT_ONITEMBUTTON, untouched},
        {{5, 37}, m_a2, TVHT_ONITEMINDENT, untouched},
        {{250, 5}, m_a, TVHT_ONITEMRIGHT, untouched},
        {{100, 150}, nullptr, TVHT_NOWHERE, untouched},
        {{100, -1}, nullptr, TVHT_ABOVE, untouched},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        UINT flags = 0;
        CPoint offset = untouched;
        EXPECT_EQ(TreeHitTestIcon(tree.GetSafeHwnd(), c.point, flags, offset), c.item);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(offset, c.offset);
    }
    // The image lists are locals and the tree outlives them, so it has to let go of them first.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
    tree.SetImageList(nullptr, TVSIL_STATE);
}

TEST_F(TreeUtilsTest, ProbeAnswersForItsItemAndFlagOnly)
{
    CTreeCtrl& tree = Control<CTreeCtrl>(IDC_TREE);
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 0, 1);
    tree.SetImageList(&images, TVSIL_NORMAL);
    // Each probe is bound to one item and one flag, and then answers yes or no for a point. This
    // gives a search for an icon's edge a simple test to bisect on.
    const CTreeItemProbe onA(tree.GetSafeHwnd(), m_a, TVHT_ONITEMICON);
    const CTreeItemProbe onB(tree.GetSafeHwnd(), m_b, TVHT_ONITEMICON);
    const CTreeItemProbe stateOfA(tree.GetSafeHwnd(), m_a, TVHT_ONITEMSTATEICON);
    struct Case
    {
        int x, y;
        bool a, b, stateA;
    };
    // A's icon spans x 19..34 on row 0; B is the second row while A is collapsed.
    const Case cases[] = {
        {19, 0, true, false, false},  {34, 15, true, false, false}, {18, 0, false, false, false},
        {35, 0, false, false, false}, {19, 16, false, true, false}, {19, 48, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(onA.Test(c.x, c.y), c.a);
        EXPECT_EQ(onB.Test(c.x, c.y), c.b);
        EXPECT_EQ(stateOfA.Test(c.x, c.y), c.stateA);
    }
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

namespace
{
// Checks slider ticks and thumb length through the handle, including repeated calls and null
// handles. SetSliderTicks marks the inner borders of n equal parts and leaves out both ends: 0 to
// 255 in 10 parts has a step of 25.5, so the first tick is 25.5 rounded to 26 and the second 51.
// The thumb length is the height times the factor, also rounded, so 24 * 0.6 = 14.4 gives 14.
TEST(SliderMarksTest, TicksDivideTheRangeAndTheThumbFollowsTheHeight)
{
    CHeadlessHost host;
    host.Install();
    const CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9401, "controls": [{"id": 20, "kind": "slider"}]})", "sliders");
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(tpl));
    auto& slider = *DynamicDowncast<CSliderCtrl>(dlg.GetDlgItem(20));
    const HWND handle = slider.GetSafeHwnd();

    struct TCase
    {
        int low;
        int high;
        int n;
        std::vector<int> ticks;
    };
    const TCase cases[] = {
        {0, 255, 10, {26, 51, 77, 102, 128, 153, 179, 204, 230}},
        {2, 200, 10, {22, 42, 61, 81, 101, 121, 141, 160, 180}},
        {0, 20, 10, {2, 4, 6, 8, 10, 12, 14, 16, 18}},
        {0, 100000, 4, {25000, 50000, 75000}},
        {0, 10, 1, {}},
        {0, 10, 0, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.high);
        SCOPED_TRACE(c.n);
        // Starts without ticks, so the empty results for n of 1 and 0 cannot be confused with
        // ticks left by the case before.
        slider.ClearTics();
        slider.SetRange(c.low, c.high);
        SetSliderTicks(handle, c.n);
        EXPECT_EQ(slider.GetTics(), c.ticks);
    }
    // Setting the ticks again replaces them.
    slider.SetRange(0, 20);
    SetSliderTicks(handle, 10);
    // Only the middle of 0 to 20 may remain, with none of the nine ticks from the call before.
    SetSliderTicks(handle, 2);
    EXPECT_EQ(slider.GetTics(), std::vector<int>{10});

    for (const auto& [height, length] : {std::pair{25, 15}, {24, 14}, {1, 1}, {0, 0}})
    {
        // The thumb is worked out from the height at the time of the call, so the resize has to
        // come first.
        slider.MoveWindow(0, 0, 100, height, FALSE);
        SetSliderThumbLength(handle, 0.6);
        EXPECT_EQ(slider.GetThumbLength(), length) << height;
    }
    // Null handles have no result to check. The calls just have to return.
    SetSliderTicks(nullptr, 10);
    SetSliderThumbLength(nullptr, 0.6);
    dlg.DestroyWindow();
}
} // namespace
