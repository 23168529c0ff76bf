// Item controls on the headless host: list view sorting and change notifications, tree
// selection that the parent may refuse, list boxes in sorted order.
#include "platform/window/CListCtrl.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListBox.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWndPeer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A list view, a tree and a sorted list box are driven inside one dialog, because these controls
// report to their parent and ask its leave. The dialog below is that parent: its handlers record
// what they are told and answer through the LRESULT, steered by flags that a test sets beforehand.
// The fixture creates it from a template and fetches the list view and the tree by id. Some tests
// go past the control classes to CWndPeer for cell looks and for ending a label edit.
class CListsDlg : public CDialog
{
public:
    // Selection changes in order: a row that became selected is stored as its index i, one that
    // lost the selection as -1 - i. Row 0 losing it gives -1, which a plain minus sign could not
    // tell from row 0 gaining it.
    std::vector<int> m_changed;
    std::vector<CString> m_clicks;
    bool m_refuseTree = false;
    int m_treeChanges = 0;
    bool m_refuseEditBegin = false;
    bool m_acceptLabel = true;
    /// The labels offered at the ends of edits; "(cancelled)" for a cancelled one.
    std::vector<CString> m_labels;

    CListsDlg() { m_bChildWindow = false; }

protected:
    void OnItemChanged(NMHDR* header, LRESULT*)
    {
        auto* info = reinterpret_cast<NMLISTVIEW*>(header);
        // The exclusive or keeps only changes of the selected bit, so notifications about other
        // state bits leave no entry.
        if ((info->uNewState ^ info->uOldState) & LVIS_SELECTED)
            m_changed.push_back(info->uNewState & LVIS_SELECTED ? info->iItem : -1 - info->iItem);
    }
    void OnClick(NMHDR* header, LRESULT*)
    {
        m_clicks.push_back(FormatString("%d", reinterpret_cast<NMITEMACTIVATE*>(header)->iItem));
    }
    // In this notification TRUE means refuse, so leaving the result at FALSE lets the selection
    // move.
    void OnTreeChanging(NMHDR*, LRESULT* result) { *result = m_refuseTree ? TRUE : FALSE; }
    void OnTreeChanged(NMHDR*, LRESULT*) { ++m_treeChanges; }
    // TRUE refuses here too, while at the end of an edit TRUE accepts the new label.
    void OnBeginLabelEdit(NMHDR*, LRESULT* result) { *result = m_refuseEditBegin ? TRUE : FALSE; }
    void OnEndLabelEdit(NMHDR* header, LRESULT* result)
    {
        const LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
        // A null text is how the control reports a cancelled edit, so it must be tested before a
        // string is made from it.
        m_labels.push_back(item.pszText ? CString(item.pszText) : CString("(cancelled)"));
        *result = m_acceptLabel ? TRUE : FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// Control 10 is the list view and 11 the tree. The list box, 12, has no entry, since its test
// reads its contents directly.
BEGIN_MESSAGE_MAP(CListsDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, 10, OnItemChanged)
ON_NOTIFY(NM_CLICK, 10, OnClick)
ON_NOTIFY(TVN_SELCHANGING, 11, OnTreeChanging)
ON_NOTIFY(TVN_SELCHANGED, 11, OnTreeChanged)
ON_NOTIFY(LVN_BEGINLABELEDIT, 10, OnBeginLabelEdit)
ON_NOTIFY(LVN_ENDLABELEDIT, 10, OnEndLabelEdit)
END_MESSAGE_MAP()

int CompareData(LPARAM a, LPARAM b, LPARAM descending)
{
    // Compares instead of subtracting, because an LPARAM can be wider than int and a shortened
    // difference could get the wrong sign.
    const int order = a < b ? -1 : a > b ? 1 : 0;
    return descending ? -order : order;
}

class CListCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9300, "grid": {"columns": 3}, "controls": [
                  {"id": 10, "kind": "listview", "style": ["report", "singlesel"]},
                  {"id": 11, "kind": "treeview"},
                  {"id": 12, "kind": "listbox", "style": ["sort"]}]})",
            "lists");
        // When this fails, the test body is skipped, so the tests never use the null pointers
        // below.
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        // The unchecked casts depend on the ids matching the kinds in the template above: 10 a
        // list view, 11 a tree.
        m_list = static_cast<CListCtrl*>(m_dlg.GetDlgItem(10));
        m_tree = static_cast<CTreeCtrl*>(m_dlg.GetDlgItem(11));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Declared before the dialog and so destroyed after it: the host is still there when the
    // dialog goes.
    CHeadlessHost m_host;
    CListsDlg m_dlg;
    CListCtrl* m_list = nullptr;
    CTreeCtrl* m_tree = nullptr;
};

TEST_F(CListCtrlTest, SortsByItemDataAndKeepsSubItems)
{
    m_list->InsertColumn(0, "Name");
    m_list->InsertColumn(1, "Value");
    const char* names[] = {"c", "a", "b"};
    const int data[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i)
    {
        m_list->InsertItem(i, names[i]);
        m_list->SetItemText(i, 1, FormatString("v%d", data[i]));
        m_list->SetItemData(i, static_cast<DWORD_PTR>(data[i]));
    }
    // Ascending by item data gives a, b, c. Row 2 is then "c", and its second column must have
    // come along as "v3".
    m_list->SortItems(CompareData, 0);
    EXPECT_EQ(m_list->GetItemText(0, 0), "a");
    EXPECT_EQ(m_list->GetItemText(2, 1), "v3");
    // The last argument reaches CompareData as its third parameter, where anything but 0 reverses
    // the order.
    m_list->SortItems(CompareData, 1);
    EXPECT_EQ(m_list->GetItemText(0, 0), "c");
    EXPECT_EQ(m_list->GetItemData(0), 3u);
}

TEST_F(CListCtrlTest, RowColoursStayApartFromCellLooksAndMoveWithTheirRows)
{
    m_list->InsertColumn(0, "Name");
    m_list->InsertColumn(1, "Value");
    for (int i = 0; i < 3; ++i)
    {
        m_list->InsertItem(i, FormatString("r%d", i));
        // The data runs 3, 2, 1, so an ascending sort turns the rows round: r0 moves to row 2 and
        // r1 stays in the middle.
        m_list->SetItemData(i, static_cast<DWORD_PTR>(3 - i));
    }
    CWndPeer& peer = *m_list->GetPeer();
    ASSERT_TRUE(m_list->SetItemTextColor(0, RGB(255, 0, 0)));
    ASSERT_TRUE(m_list->SetItemBkColor(0, RGB(255, 255, 0)));
    CCellLook blue;
    blue.hasTextColor = true;
    blue.textColor = RGB(0, 0, 255);
    // The column comes first, then the row: this is the first cell of r1.
    ASSERT_TRUE(peer.SetCellLook(0, 1, blue));
    // A row's colours are the row's, not its first cell's, and a cell's look is no row's.
    EXPECT_EQ(peer.GetCellLook(0, 0), nullptr);
    EXPECT_EQ(m_list->GetItemTextColor(1), CLR_DEFAULT);
    // The text colour and the background are set apart.
    ASSERT_TRUE(m_list->SetItemTextColor(0, CLR_DEFAULT));
    EXPECT_EQ(m_list->GetItemTextColor(0), CLR_DEFAULT);
    EXPECT_EQ(m_list->GetItemBkColor(0), RGB(255, 255, 0));
    // Sorted, the colours and looks go with their rows.
    m_list->SortItems(CompareData, 0);
    EXPECT_EQ(m_list->GetItemText(2, 0), "r0");
    EXPECT_EQ(m_list->GetItemBkColor(2), RGB(255, 255, 0));
    EXPECT_EQ(m_list->GetItemBkColor(0), CLR_DEFAULT);
    // r1 keeps its middle place in the sort, so its look is still found at column 0, row 1.
    ASSERT_NE(peer.GetCellLook(0, 1), nullptr);
    EXPECT_EQ(peer.GetCellLook(0, 1)->textColor, RGB(0, 0, 255));
    // No such row.
    EXPECT_FALSE(m_list->SetItemBkColor(3, RGB(1, 2, 3)));
    EXPECT_EQ(m_list->GetItemBkColor(3), CLR_DEFAULT);
    // A background alone is a look of its own.
    CCellLook back;
    back.hasBackColor = true;
    back.backColor = RGB(1, 2, 3);
    ASSERT_TRUE(peer.SetCellLook(1, 2, back));
    ASSERT_NE(peer.GetCellLook(1, 2), nullptr);
    EXPECT_EQ(peer.GetCellLook(1, 2)->backColor, RGB(1, 2, 3));
}

TEST_F(CListCtrlTest, SingleSelectionReportsEveryStateChange)
{
    m_list->InsertColumn(0, "Name");
    for (int i = 0; i < 3; ++i)
        m_list->InsertItem(i, FormatString("row %d", i));
    m_list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    CHeadlessHost::ClickItem(m_dlg, 10, 2);
    // Selecting row 0 gives 0. The click on row 2 first takes the selection from row 0, giving -1,
    // and then selects row 2.
    EXPECT_EQ(m_dlg.m_changed, (std::vector<int>{0, -1, 2}));
    EXPECT_EQ(m_dlg.m_clicks, (std::vector<CString>{"2"}));
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(m_list->GetSelectedCount(), 1u);
    m_list->DeleteAllItems();
    // Deleting the rows takes the selection with them, so the search from the top finds nothing.
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(CListCtrlTest, TreeSelectionCanBeRefusedAndDiesWithItsItem)
{
    HTREEITEM root = m_tree->InsertItem("Model");
    HTREEITEM fan = m_tree->InsertItem("Fan", root);
    // TVI_FIRST puts "Block" ahead of "Fan" although it is added later, which the two order checks
    // below rely on.
    HTREEITEM block = m_tree->InsertItem("Block", root, TVI_FIRST);
    EXPECT_EQ(m_tree->GetChildItem(root), block);
    EXPECT_EQ(m_tree->GetNextSiblingItem(block), fan);
    EXPECT_TRUE(m_tree->SelectItem(fan));
    m_dlg.m_refuseTree = true;
    // The parent refuses, so the selection stays on "Fan" and the change count stays at the 1 from
    // the first selection.
    EXPECT_FALSE(CHeadlessHost::SelectNode(m_dlg, 11, block));
    EXPECT_EQ(m_tree->GetSelectedItem(), fan);
    EXPECT_EQ(m_dlg.m_treeChanges, 1);
    // Deleting the root removes its children too, among them the selected "Fan", so no selection
    // may remain.
    m_tree->DeleteItem(root);
    EXPECT_EQ(m_tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(m_tree->GetCount(), 0u);
    EXPECT_FALSE(m_tree->SetItemText(fan, "gone")) << "a deleted item's handle is refused";
}

TEST_F(CListCtrlTest, SortedListBoxPlacesNewTextsIgnoringCase)
{
    auto* list = static_cast<CListBox*>(m_dlg.GetDlgItem(12));
    // "alpha" comes after "Alpha" because the two are equal when case is ignored, and a new text
    // is placed behind its equals.
    for (const char* text : {"beta", "Alpha", "gamma", "alpha"})
        list->AddString(text);
    std::vector<CString> rows;
    for (int i = 0; i < list->GetCount(); ++i)
    {
        CString text;
        list->GetText(i, text);
        rows.push_back(text);
    }
    EXPECT_EQ(rows, (std::vector<CString>{"Alpha", "alpha", "beta", "gamma"}));
    // A start of -1 searches from the very first row.
    EXPECT_EQ(list->FindStringExact(-1, "GAMMA"), 3);
    // The search begins after row 1, passes "beta" and "gamma", and goes on from the top to find
    // "Alpha" at row 0.
    EXPECT_EQ(list->FindString(1, "al"), 0) << "the search wraps round";
}
} // namespace

TEST_F(CListCtrlTest, LabelEditsAskTheParentAtBothEnds)
{
    for (const char* text : {"a", "b", "c"})
        m_list->InsertItem(m_list->GetItemCount(), text);
    CWndPeer* peer = m_list->GetPeer();

    m_dlg.m_refuseEditBegin = true;
    // The parent said no at the start, so no edit begins and the edited item stays -1.
    EXPECT_FALSE(m_list->EditLabel(1));
    EXPECT_EQ(m_list->GetEditedItem(), -1);
    m_dlg.m_refuseEditBegin = false;
    // There are only three rows, so this fails although the parent would now allow an edit.
    EXPECT_FALSE(m_list->EditLabel(7));

    // Accepted, refused and cancelled ends.
    const CString x("x");
    ASSERT_TRUE(m_list->EditLabel(1));
    EXPECT_FALSE(m_list->EditLabel(2)); // one edit at a time
    EXPECT_TRUE(peer->EndRowLabelEdit(&x));
    EXPECT_EQ(m_list->GetItemText(1, 0), x);
    m_dlg.m_acceptLabel = false;
    const CString y("y");
    ASSERT_TRUE(m_list->EditLabel(1));
    // The edit counts as ended even though the parent refuses the text; the refusal shows only in
    // the label, which stays "x".
    EXPECT_TRUE(peer->EndRowLabelEdit(&y));
    EXPECT_EQ(m_list->GetItemText(1, 0), x);
    ASSERT_TRUE(m_list->EditLabel(1));
    // TRUE asks for the edit to be cancelled, and the parent then receives a null text.
    EXPECT_TRUE(m_list->EndEditLabelNow(TRUE));
    EXPECT_FALSE(m_list->EndEditLabelNow(TRUE)); // none under way
    // One entry for each edit that really began; the refused and impossible starts above leave
    // none.
    EXPECT_EQ(m_dlg.m_labels, (std::vector<CString>{"x", "y", "(cancelled)"}));

    // The edited row follows insertions and ends with its row's deletion.
    ASSERT_TRUE(m_list->EditLabel(2));
    // The row being edited is "c" at 2. The insertion above it moves it to 3, deleting row 1
    // brings it back to 2, and deleting row 2 removes the row itself and ends the edit.
    m_list->InsertItem(0, "first");
    EXPECT_EQ(m_list->GetEditedItem(), 3);
    m_list->DeleteItem(1);
    EXPECT_EQ(m_list->GetEditedItem(), 2);
    m_list->DeleteItem(2);
    EXPECT_EQ(m_list->GetEditedItem(), -1);
}

TEST_F(CListCtrlTest, HitTestTellsTheStateImageTheSmallImageAndTheLabelApart)
{
    CImageList state;
    // The two lists have different widths, 28 and 18, so that mixing them up would shift the
    // borders tested below.
    ASSERT_TRUE(state.Create(28, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
    CImageList small;
    ASSERT_TRUE(small.Create(18, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
    m_list->InsertColumn(0, "Name", LVCFMT_LEFT, 200);
    m_list->InsertColumn(1, "Size", LVCFMT_LEFT, 100);
    for (int i = 0; i < 3; ++i)
        m_list->InsertItem(i, "row");
    CRect row1;
    ASSERT_TRUE(m_list->GetItemRect(1, &row1, LVIR_BOUNDS));
    const int y = row1.CenterPoint().y;
    struct Case
    {
        bool withState;
        int x;
        UINT flags;
    };
    const int m = CListCtrl::kImageMargin;
    // With state images, the state picture covers m to m + 27, the small image m + 28 to m + 45,
    // and the label m + 46 to 199, the last pixel of the 200 wide column. The cases sit on both
    // sides of these borders, where an error of one pixel would show.
    const Case cases[] = {
        {true, 0, 0},                          // the margin before the pictures
        {true, m, LVHT_ONITEMSTATEICON},       //
        {true, m + 27, LVHT_ONITEMSTATEICON},  //
        {true, m + 28, LVHT_ONITEMICON},       //
        {true, m + 45, LVHT_ONITEMICON},       //
        {true, m + 46, LVHT_ONITEMLABEL},      //
        {true, 199, LVHT_ONITEMLABEL},         // the end of the first column
        {true, 200, 0},                        // the second column: a row, none of its parts
        {false, m, LVHT_ONITEMICON},           // no state images: the small one comes first
        {false, m + 18, LVHT_ONITEMLABEL},     //
    };
    m_list->SetImageList(&small, LVSIL_SMALL);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.withState ? " with" : " without"));
        m_list->SetImageList(c.withState ? &state : nullptr, LVSIL_STATE);
        // A value that is no valid answer, so the cases expecting 0 pass only if HitTest really
        // writes the flags.
        UINT flags = 12345;
        // The row is found for each x, even where the flags are 0 because the point meets none of
        // its parts.
        EXPECT_EQ(m_list->HitTest(CPoint(row1.left + c.x, y), &flags), 1);
        EXPECT_EQ(flags, c.flags);
    }
    // The last cases removed the state images, and the rectangles below are measured with them in
    // place.
    m_list->SetImageList(&state, LVSIL_STATE);
    CRect icon;
    ASSERT_TRUE(m_list->GetItemRect(1, &icon, LVIR_ICON));
    // The right edge lies one past the last pixel, so the 18 pixels from m + 28 end at m + 46.
    EXPECT_EQ(icon, CRect(row1.left + m + 28, row1.top, row1.left + m + 46, row1.bottom));
    CRect label;
    ASSERT_TRUE(m_list->GetItemRect(1, &label, LVIR_LABEL));
    // The label begins where the icon ends and stops at the edge of the first column, not at the
    // end of the row.
    EXPECT_EQ(label, CRect(icon.right, row1.top, row1.left + 200, row1.bottom));
    CRect last;
    ASSERT_TRUE(m_list->GetItemRect(2, &last, LVIR_BOUNDS));
    UINT flags = 0;
    // Just below the last row but well within the first column, so it is the height alone that
    // makes this a miss.
    EXPECT_EQ(m_list->HitTest(CPoint(last.left + 40, last.bottom + 1), &flags), -1);
    EXPECT_EQ(flags, LVHT_NOWHERE);
    EXPECT_FALSE(m_list->GetItemRect(3, &last, LVIR_ICON));
}
