// The multi-selection tree on the headless host, driven by scripted mouse and key input: clicks
// with Ctrl and Shift, click against drag, the rubber band with its timer, the arrow keys, the
// collapse rule and the parent's veto of a selection change.
#include "ui/CMultiTree.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
constexpr int IDC_TREE = 100;
constexpr int kWidth = 200;
constexpr int kRows = 6;
constexpr int kRow = CHeadlessPeer::kTreeRowHeight;

/// A dialog holding the tree; it records the tree's notifications and may refuse changes.
class CTreeDlg : public CDialog
{
public:
    struct CNote
    {
        UINT code;
        HTREEITEM newItem;
        HTREEITEM oldItem;
        BOOL fromTree;
    };
    CMultiTree m_tree;
    std::vector<CNote> m_notes;
    /// Items whose selection change the dialog refuses.
    std::vector<HTREEITEM> m_refuse;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_tree.SubclassDlgItem(IDC_TREE, this);
        m_tree.MoveWindow(0, 0, kWidth, kRows * kRow);
        return TRUE;
    }
    size_t Count(UINT code) const
    {
        size_t n = 0;
        for (const CNote& note : m_notes)
            n += note.code == code ? 1 : 0;
        return n;
    }

protected:
    void Record(NMHDR* header, LRESULT* result)
    {
        const auto* info = reinterpret_cast<const NMTREEVIEW*>(header);
        const bool tree = header->code == TVN_SELCHANGING || header->code == TVN_SELCHANGED ||
                          header->code == TVN_BEGINDRAG || header->code == TVN_BEGINRDRAG;
        m_notes.push_back({header->code, tree ? info->itemNew.hItem : nullptr,
                           tree ? info->itemOld.hItem : nullptr, m_tree.IsNotifying()});
        if (header->code == TVN_SELCHANGING)
        {
            for (HTREEITEM h : m_refuse)
            {
                if (h == info->itemNew.hItem || h == info->itemOld.hItem)
                    *result = 1;
            }
        }
    }
    void OnSelChanging(NMHDR* h, LRESULT* r) { Record(h, r); }
    void OnSelChanged(NMHDR* h, LRESULT* r) { Record(h, r); }
    void OnBeginDrag(NMHDR* h, LRESULT* r) { Record(h, r); }
    void OnClick(NMHDR* h, LRESULT* r) { Record(h, r); }
    void OnRClick(NMHDR* h, LRESULT* r) { Record(h, r); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTreeDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGING, IDC_TREE, OnSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)
    ON_NOTIFY(TVN_BEGINDRAG, IDC_TREE, OnBeginDrag)
    ON_NOTIFY(NM_CLICK, IDC_TREE, OnClick)
    ON_NOTIFY(NM_RCLICK, IDC_TREE, OnRClick)
END_MESSAGE_MAP()

/// Items A, B (with B1 and B2, expanded), C, D, E, F, G: nine rows, six of them shown at once.
class CMultiTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9200, "grid": {"columns": 1}, "controls": [
                  {"id": 100, "kind": "treeview", "size": [120, 100]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        CMultiTree& t = m_dlg.m_tree;
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
            m_items[name] = t.InsertItem(name);
        m_items["B1"] = t.InsertItem("B1", m_items["B"]);
        m_items["B2"] = t.InsertItem("B2", m_items["B"]);
        t.Expand(m_items["B"], TVE_EXPAND);
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    CMultiTree& Tree() { return m_dlg.m_tree; }
    HTREEITEM Item(const char* name) { return m_items.at(name); }
    /// A point on the item's label.
    CPoint On(const char* name)
    {
        CRect rect;
        EXPECT_TRUE(Tree().GetItemRect(Item(name), &rect, TRUE)) << name;
        return CPoint(rect.left + 2, rect.top + kRow / 2);
    }
    /// A point on the empty space right of the labels, in the given shown row.
    static CPoint Empty(int row) { return CPoint(kWidth - 20, row * kRow + kRow / 2); }
    void Click(const char* name, UINT keys = 0)
    {
        CHeadlessHost::MouseDown(Tree(), On(name), keys);
        CHeadlessHost::MouseUp(Tree(), On(name), keys);
    }
    /// The names of the selected items in display order.
    std::vector<CString> Selected()
    {
        std::vector<HTREEITEM> list;
        Tree().GetSelectedList(list);
        std::vector<CString> names;
        for (HTREEITEM h : list)
            names.push_back(Tree().GetItemText(h));
        return names;
    }
    static std::vector<CString> Names(std::initializer_list<const char*> names)
    {
        return std::vector<CString>(names.begin(), names.end());
    }

    CHeadlessHost m_host;
    CTreeDlg m_dlg;
    std::map<std::string, HTREEITEM> m_items;
};

TEST_F(CMultiTreeTest, ShiftClickSelectsFromTheAnchorAndNarrows)
{
    Click("A");
    EXPECT_EQ(Selected(), Names({"A"}));
    EXPECT_EQ(Tree().GetSelectedItem(), Item("A"));
    Click("D", MK_SHIFT);
    EXPECT_EQ(Selected(), Names({"A", "B", "B1", "B2", "C", "D"}));
    EXPECT_EQ(Tree().GetAnchor(), Item("A"));
    Click("B", MK_SHIFT);
    EXPECT_EQ(Selected(), Names({"A", "B"}));
    EXPECT_EQ(Tree().GetAnchor(), Item("A"));
    // Ctrl+click adds D and drops the anchor; Ctrl+Shift then ranges from the caret and keeps
    // what lies outside.
    Click("D", MK_CONTROL);
    EXPECT_EQ(Tree().GetAnchor(), nullptr);
    Click("B1", MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(Tree().GetAnchor(), Item("A"));
    EXPECT_EQ(Selected(), Names({"A", "B", "B1", "D"}));
    EXPECT_EQ(m_dlg.Count(NM_CLICK), 5u);
}

TEST_F(CMultiTreeTest, SelectionChangesAreAnnouncedInTheirSlotsAndCanBeRefused)
{
    Click("A");
    Click("C", MK_CONTROL);
    EXPECT_EQ(Selected(), Names({"A", "C"}));
    // The tree's own notifications: the new-item slot for a gain, the old-item slot for a loss.
    m_dlg.m_notes.clear();
    Click("C", MK_CONTROL);
    EXPECT_EQ(Selected(), Names({"A"}));
    ASSERT_GE(m_dlg.m_notes.size(), 2u);
    EXPECT_EQ(m_dlg.m_notes[0].code, static_cast<UINT>(-401));
    EXPECT_EQ(m_dlg.m_notes[0].oldItem, Item("C"));
    EXPECT_EQ(m_dlg.m_notes[0].newItem, nullptr);
    EXPECT_TRUE(m_dlg.m_notes[0].fromTree);
    EXPECT_EQ(m_dlg.m_notes[1].code, static_cast<UINT>(-402));

    Click("C", MK_CONTROL);
    m_dlg.m_refuse = {Item("C")};
    Click("C", MK_CONTROL);
    EXPECT_EQ(Selected(), Names({"A", "C"})) << "the parent kept C selected";
    EXPECT_FALSE(Tree().SetItemSelection(Item("C"), 0, TVIS_SELECTED));
    EXPECT_FALSE(Tree().IsNotifying());
}

TEST_F(CMultiTreeTest, DragKeepsTheSelectionAndAPlainClickNarrowsIt)
{
    Click("A");
    Click("C", MK_SHIFT);
    ASSERT_EQ(Selected().size(), 5u);
    m_dlg.m_notes.clear();

    const CPoint press = On("B1");
    CHeadlessHost::MouseDown(Tree(), press);
    CHeadlessHost::MouseMove(Tree(), press + CSize(CMultiTree::kDragDistance, 0), MK_LBUTTON);
    EXPECT_EQ(m_dlg.Count(TVN_BEGINDRAG), 0u) << "within the drag distance";
    CHeadlessHost::MouseMove(Tree(), press + CSize(0, CMultiTree::kDragDistance + 1), MK_LBUTTON);
    ASSERT_EQ(m_dlg.Count(TVN_BEGINDRAG), 1u);
    EXPECT_EQ(m_dlg.m_notes.back().newItem, Item("B1"));
    EXPECT_EQ(Selected().size(), 5u) << "the whole selection goes along";
    EXPECT_EQ(Tree().GetSelectedItem(), Item("B1"));
    CHeadlessHost::MouseUp(Tree(), press + CSize(0, 20));
    EXPECT_EQ(Selected().size(), 5u);
    EXPECT_EQ(m_dlg.Count(NM_CLICK), 0u) << "a drag is no click";

    Click("B1");
    EXPECT_EQ(Selected(), Names({"B1"}));

    // With drag and drop switched off, a drag only selects.
    Tree().ModifyStyle(0, TVS_DISABLEDRAGDROP);
    m_dlg.m_notes.clear();
    CHeadlessHost::MouseDown(Tree(), On("D"));
    CHeadlessHost::MouseMove(Tree(), On("D") + CSize(0, 30), MK_LBUTTON);
    CHeadlessHost::MouseUp(Tree(), On("D") + CSize(0, 30));
    EXPECT_EQ(m_dlg.Count(TVN_BEGINDRAG), 0u);
    EXPECT_EQ(Selected(), Names({"D"}));
    EXPECT_EQ(Tree().GetSelectedItem(), Item("D"));
}

TEST_F(CMultiTreeTest, RightButtonRules)
{
    Click("A");
    Click("B", MK_CONTROL);
    // Ctrl+right press makes the item the anchor and changes no selection.
    CHeadlessHost::RightDown(Tree(), On("C"), MK_CONTROL);
    CHeadlessHost::RightUp(Tree(), On("C"), MK_CONTROL);
    EXPECT_EQ(Tree().GetAnchor(), Item("C"));
    EXPECT_EQ(Selected(), Names({"A", "B"}));
    EXPECT_EQ(m_dlg.Count(NM_RCLICK), 1u);
    // A plain right press on a selected item keeps the selection (for a context menu).
    CHeadlessHost::RightDown(Tree(), On("A"));
    CHeadlessHost::RightUp(Tree(), On("A"));
    EXPECT_EQ(Selected(), Names({"A", "B"}));
    // On an unselected item it selects that item alone.
    CHeadlessHost::RightDown(Tree(), On("D"));
    CHeadlessHost::RightUp(Tree(), On("D"));
    EXPECT_EQ(Selected(), Names({"D"}));
}

TEST_F(CMultiTreeTest, CtrlBandTogglesTheRememberedItems)
{
    Click("A");
    Click("B", MK_CONTROL);
    ASSERT_EQ(Selected(), Names({"A", "B"}));
    m_dlg.m_notes.clear();
    // A band from the empty space of row 0 down to row 2 (A, B, B1) with Ctrl.
    CHeadlessHost::MouseDown(Tree(), Empty(0), MK_CONTROL);
    CHeadlessHost::MouseMove(Tree(), Empty(2), MK_LBUTTON | MK_CONTROL);
    EXPECT_FALSE(Tree().GetBandRect().IsRectEmpty());
    EXPECT_EQ(Selected(), Names({"B1"}));
    // Drawn back to row 0: B and B1 return to what they were.
    CHeadlessHost::MouseMove(Tree(), Empty(0) + CSize(0, 5), MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(Selected(), Names({"B"}));
    CHeadlessHost::MouseUp(Tree(), Empty(0), MK_CONTROL);
    EXPECT_TRUE(Tree().GetBandRect().IsRectEmpty());
    EXPECT_EQ(m_dlg.Count(NM_CLICK), 1u);
    EXPECT_EQ(m_host.m_capture, nullptr);
}

TEST_F(CMultiTreeTest, BandWithoutKeysStartsFreshAndPressWithoutBandClears)
{
    Click("A");
    Click("G", MK_CONTROL);
    // A press on empty space that never moves far clears the selection.
    CHeadlessHost::MouseDown(Tree(), Empty(3));
    CHeadlessHost::MouseUp(Tree(), Empty(3));
    EXPECT_TRUE(Selected().empty());

    Click("A");
    CHeadlessHost::MouseDown(Tree(), Empty(3));
    CHeadlessHost::MouseMove(Tree(), Empty(3) + CSize(0, 2), MK_LBUTTON);
    EXPECT_EQ(Selected(), Names({"A"})) << "the band has not started yet";
    CHeadlessHost::MouseMove(Tree(), Empty(4), MK_LBUTTON);
    EXPECT_EQ(Selected(), Names({"B2", "C"}));
    // Esc deselects everything and ends the band.
    ASSERT_EQ(CWnd::GetFocus(), &Tree());
    m_host.KeyDown(VK_ESCAPE);
    EXPECT_TRUE(Selected().empty());
    CHeadlessHost::MouseMove(Tree(), Empty(5), MK_LBUTTON);
    EXPECT_TRUE(Selected().empty()) << "no band after Esc";
}

TEST_F(CMultiTreeTest, BandTimerScrollsWhileThePointerIsBelow)
{
    CHeadlessHost::MouseDown(Tree(), Empty(4));
    CHeadlessHost::MouseMove(Tree(), CPoint(kWidth - 20, kRows * kRow + 10), MK_LBUTTON);
    EXPECT_EQ(Tree().GetScrollPos(SB_VERT), 1);
    // From C (row 4, now shown in row 3) to the last shown row.
    EXPECT_EQ(Selected(), Names({"C", "D", "E", "F"}));
    m_host.AdvanceTime(CMultiTree::kBandTimerPeriod * 2);
    EXPECT_EQ(Tree().GetScrollPos(SB_VERT), 3) << "scrolled to the end";
    EXPECT_EQ(Selected(), Names({"C", "D", "E", "F", "G"}));
    m_host.AdvanceTime(CMultiTree::kBandTimerPeriod);
    EXPECT_EQ(Tree().GetScrollPos(SB_VERT), 3);
    CHeadlessHost::MouseUp(Tree(), CPoint(kWidth - 20, kRows * kRow + 10));
    const size_t clicks = m_dlg.Count(NM_CLICK);
    m_host.AdvanceTime(CMultiTree::kBandTimerPeriod * 3);
    EXPECT_EQ(Selected().size(), 5u) << "the timer is gone";
    EXPECT_EQ(m_dlg.Count(NM_CLICK), clicks);
}

TEST_F(CMultiTreeTest, ArrowKeysMoveTheCaretAndExtendWithShift)
{
    Click("B");
    Tree().SetFocus();
    m_host.KeyDown(VK_DOWN);
    EXPECT_EQ(Tree().GetSelectedItem(), Item("B1"));
    EXPECT_EQ(Selected(), Names({"B1"}));

    m_host.SetMouseKeyFlags(MK_SHIFT);
    m_host.KeyDown(VK_DOWN);
    m_host.KeyDown(VK_DOWN);
    EXPECT_EQ(Tree().GetAnchor(), Item("B1"));
    EXPECT_EQ(Selected(), Names({"B1", "B2", "C"}));
    m_host.KeyDown(VK_UP);
    EXPECT_EQ(Selected(), Names({"B1", "B2"}));

    // Ctrl moves the caret alone.
    m_host.SetMouseKeyFlags(MK_CONTROL);
    const HTREEITEM caret = Tree().GetSelectedItem();
    m_host.KeyDown(VK_DOWN);
    EXPECT_EQ(Tree().GetSelectedItem(), Tree().GetNextVisibleItem(caret));
    EXPECT_EQ(Selected(), Names({"B1", "B2"})) << "the selection stays as it was";

    // A plain arrow starts again from one item.
    m_host.SetMouseKeyFlags(0);
    m_host.KeyDown(VK_DOWN);
    EXPECT_EQ(Selected().size(), 1u);
    EXPECT_EQ(Tree().GetAnchor(), nullptr);
}

TEST_F(CMultiTreeTest, CollapsingDeselectsDescendantsAndDropsTheCaret)
{
    Click("B1");
    Click("B2", MK_CONTROL);
    Click("A", MK_CONTROL);
    ASSERT_EQ(Tree().GetSelectedItem(), Item("B1"));
    ASSERT_EQ(Tree().GetSelectedCount(), 3u);
    // The expand button of B (its indent, left of the label).
    CRect label;
    Tree().GetItemRect(Item("B"), &label, TRUE);
    Tree().ModifyStyle(0, TVS_HASBUTTONS);
    CHeadlessHost::MouseDown(Tree(), CPoint(label.left - 5, label.top + 2));
    EXPECT_FALSE(Tree().GetItemState(Item("B"), TVIS_EXPANDED));
    EXPECT_EQ(Selected(), Names({"A"}));
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr) << "B itself is not selected";

    // A selected parent keeps the caret.
    Tree().Expand(Item("B"), TVE_EXPAND);
    Click("B2");
    Click("B", MK_CONTROL);
    CWndPeer* peer = Tree().GetPeer();
    peer->UserExpandNode(reinterpret_cast<CTreeNode*>(Item("B")), false);
    EXPECT_EQ(Tree().GetSelectedItem(), Item("B2"));
    EXPECT_EQ(Tree().GetSelectedCount(), 1u) << "items in collapsed branches never count";
    EXPECT_EQ(Tree().GetFirstSelected(), Item("B"));
}

TEST_F(CMultiTreeTest, SwitchingMultiSelectOffKeepsTheCaretOnly)
{
    Click("A");
    Click("C", MK_CONTROL);
    Click("D", MK_CONTROL);
    ASSERT_EQ(Tree().GetSelectedItem(), Item("A"));
    EXPECT_TRUE(Tree().EnableMultiSelect(FALSE));
    EXPECT_EQ(Selected(), Names({"A"}));
    EXPECT_FALSE(Tree().EnableMultiSelect(TRUE));
}

TEST_F(CMultiTreeTest, CaretMovesKeepTheOldCaretSelected)
{
    Click("A");
    EXPECT_TRUE(Tree().SetItemSelection(Item("C"), TVIS_FOCUSED, TVIS_FOCUSED));
    EXPECT_EQ(Tree().GetSelectedItem(), Item("C"));
    EXPECT_EQ(Selected(), Names({"A"})) << "becoming the caret alone selects nothing";
    EXPECT_TRUE(
        Tree().SetItemSelection(Item("D"), TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED));
    EXPECT_EQ(Selected(), Names({"A", "D"}));
    EXPECT_TRUE(Tree().SetItemSelection(Item("D"), 0, TVIS_FOCUSED));
    EXPECT_EQ(Tree().GetSelectedItem(), nullptr);
    EXPECT_EQ(Selected(), Names({"A", "D"})) << "losing the caret keeps the selection";
}
} // namespace
