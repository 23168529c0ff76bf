// The units set-up dialog on the headless host: the sorted list of quantities with their
// units and its column widths, row clicks, Select and Edit through the nested dialogs (a
// double click acting as Select), Default, and what OK and Cancel leave in the table.
#include "foundation/dialogs/CUnitsSetupDlg.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/UnitsDialogIds.h"
#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Position of Length in the default table, with 11 units, "in" at 4 and "U" at 10. The row in the
// list differs from this index because the list is sorted by name.
constexpr int kLength = 9;
// Position of Temperature in the default table. It starts with three units, "K" at 0 and "C" at 1.
constexpr int kTemperature = 19;

// Scripts given to the host are used in the order they were registered: the first runs for the
// set-up dialog, the second for the dialog it opens. The table outlives each dialog, so tests read
// the outcome from it afterwards.
class CUnitsSetupDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        m_table.SetDefaults();
    }

    static CListCtrl& List(CDialog& d)
    {
        return *static_cast<CListCtrl*>(d.GetDlgItem(IDC_UNITS_LIST));
    }

    /// The row that shows quantity q; -1 when none.
    static int RowOf(CDialog& d, int q)
    {
        // Searches by item data, which holds the index of the quantity in the table. Sorting moves
        // the rows, so the table index cannot be used as a row number.
        CListCtrl& list = List(d);
        for (int row = 0; row < list.GetItemCount(); ++row)
        {
            if (list.GetItemData(row) == static_cast<DWORD_PTR>(q))
                return row;
        }
        return -1;
    }

    // Takes the selected index of each quantity in table order, so that two states of the table
    // can be compared in one step. Changes to the units themselves do not show in it.
    std::vector<int> Selections() const
    {
        std::vector<int> out;
        for (int q = 0; q < m_table.GetQuantityCount(); ++q)
            out.push_back(m_table.GetQuantity(q)->GetSelectedIndex());
        return out;
    }

    CHeadlessHost m_host;
    CUnitsTable m_table;
};

TEST_F(CUnitsSetupDlgTest, ListsEveryQuantitySortedByNameWithItsSelectedUnit)
{
    // Moves one quantity off its first unit, so the second column is shown to follow the selection
    // and not simply unit 0.
    ASSERT_TRUE(m_table.GetQuantity(kTemperature)->SetSelectedIndex(1)); // "C"
    CUnitsSetupDlg dlg(m_table);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_SETUP));
    EXPECT_EQ(dlg.GetWindowText(), "Units Setup");
    CListCtrl& list = List(dlg);
    ASSERT_EQ(list.GetItemCount(), CUnitsTable::kBuiltInQuantityCount);
    // Marks the quantities already met. With the row count equal to the table's count and no index
    // seen twice, each quantity must appear exactly once.
    std::vector<bool> seen(CUnitsTable::kBuiltInQuantityCount, false);
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        SCOPED_TRACE(row);
        const auto q = static_cast<int>(list.GetItemData(row));
        // The range is asserted before q is used to index the vector.
        ASSERT_GE(q, 0);
        ASSERT_LT(q, CUnitsTable::kBuiltInQuantityCount);
        EXPECT_FALSE(seen[static_cast<size_t>(q)]);
        seen[static_cast<size_t>(q)] = true;
        const TQuantityDef* quantity = m_table.GetQuantity(q);
        EXPECT_EQ(list.GetItemText(row, 0), quantity->GetName());
        EXPECT_EQ(list.GetItemText(row, 1), quantity->GetSelectedUnit()->GetName());
        if (row > 0)
        {
            // Strictly less, ignoring case: two neighbours whose names differ only in case would
            // fail too.
            EXPECT_LT(list.GetItemText(row - 1, 0).CompareNoCase(list.GetItemText(row, 0)), 0);
        }
    }
    EXPECT_EQ(list.GetItemText(0, 0), "Acceleration");
    EXPECT_EQ(list.GetItemText(RowOf(dlg, kTemperature), 1), "C");
    // The first row is chosen and has the focus mark.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    dlg.DestroyWindow();
}

TEST_F(CUnitsSetupDlgTest, ColumnsShareTheListWidthThreeFifthsToTwoLessTenEach)
{
    CUnitsSetupDlg dlg(m_table);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_SETUP));
    CListCtrl& list = List(dlg);
    CRect client;
    list.GetClientRect(&client);
    // Each column gives up 10 pixels, so a list no wider than 20 would make the expected widths
    // meaningless.
    ASSERT_GT(client.Width(), 20);
    ASSERT_EQ(list.GetColumnCount(), 2);
    // Multiplying before dividing matters in integers, since 3 / 5 alone is 0. A client width of
    // 200 gives 200 * 3 / 5 - 10 = 110 here and 200 * 2 / 5 - 10 = 70 for the second column,
    // leaving 20 pixels free.
    EXPECT_EQ(list.GetColumnWidth(0), client.Width() * 3 / 5 - 10);
    EXPECT_EQ(list.GetColumnWidth(1), client.Width() * 2 / 5 - 10);
    CListColumn first = list.GetPeer()->GetColumn(0);
    CListColumn second = list.GetPeer()->GetColumn(1);
    EXPECT_EQ(first.text, "Variables");
    EXPECT_EQ(second.text, "Units");
    EXPECT_EQ(first.format, LVCFMT_LEFT);
    EXPECT_EQ(second.format, LVCFMT_LEFT);
    dlg.DestroyWindow();
}

TEST_F(CUnitsSetupDlgTest, BothProgramsHaveTheDialogsTexts)
{
    // The string table is chosen by program name, so the dialog's texts have to be present under
    // both names.
    for (const char* program : {"sorvik", "quenvale"})
    {
        SCOPED_TRACE(program);
        const CStringTable table = CStringTable::ForProgram(program);
        EXPECT_EQ(table.LoadString(IDS_UNITS_COLUMN_VARIABLES), "Variables");
        EXPECT_EQ(table.LoadString(IDS_UNITS_COLUMN_UNITS), "Units");
        EXPECT_FALSE(table.LoadString(IDS_UNITS_BAD_SCALE).IsEmpty());
        EXPECT_FALSE(table.LoadString(IDS_UNITS_BAD_OFFSET).IsEmpty());
    }
}

TEST_F(CUnitsSetupDlgTest, AClickOnARowSelectsAndFocusesIt)
{
    CUnitsSetupDlg dlg(m_table);
    ASSERT_TRUE(dlg.Create(IDD_UNITS_SETUP));
    CListCtrl& list = List(dlg);
    // The click as the back end reports it: the row under the mouse, which the list itself
    // may not have selected (a click on the second column).
    NMITEMACTIVATE click;
    // Row 7 is neither the row chosen at opening, which is 0, nor a row the list was told to
    // select. The selection found afterwards must come from the dialog's handling of the message.
    click.iItem = 7;
    list.GetPeer()->NotifyParent(click.hdr, NM_CLICK);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 7);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 7);
    // The row chosen before must be released, or the list would hold both 0 and 7.
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    // A click below the last row changes nothing.
    NMITEMACTIVATE outside;
    outside.iItem = -1;
    list.GetPeer()->NotifyParent(outside.hdr, NM_CLICK);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 7);
    dlg.DestroyWindow();
}

TEST_F(CUnitsSetupDlgTest, SelectAndDoubleClickOpenTheSelectionDialogForTheRowsQuantity)
{
    struct Case
    {
        const char* name;
        bool doubleClick;
        int choiceButton;
        int selectedAfter;
    };
    // Length starts at index 0 after SetDefaults and the script picks 4, so 4 means the choice was
    // taken and 0 that it was dropped.
    const Case cases[] = {
        {"Select, OK", false, IDOK, 4},
        {"Select, Cancel", false, IDCANCEL, 0},
        {"double click, OK", true, IDOK, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_table.SetDefaults();
        CString shown;
        int choices = 0;
        // This script runs for the set-up dialog. Its click on Select, or its double click, opens
        // the nested dialog and returns only when that one has closed, so the cell read afterwards
        // already shows the outcome.
        m_host.OnModal(
            [&](CDialog& d)
            {
                const int row = RowOf(d, kLength);
                if (c.doubleClick)
                    CHeadlessHost::ClickItem(d, IDC_UNITS_LIST, row, true);
                else
                {
                    // A single click only chooses the row. Select then acts on the chosen row, so
                    // the click has to come first.
                    CHeadlessHost::ClickItem(d, IDC_UNITS_LIST, row);
                    CHeadlessHost::Click(d, IDC_UNITS_SELECT);
                }
                shown = List(d).GetItemText(row, 1);
                CHeadlessHost::Click(d, IDOK);
            });
        // Registered second, so it serves the nested dialog. Both scripts must be in place before
        // DoModal, which does not return until the whole exchange is over.
        m_host.OnModal(
            [&](CDialog& choice)
            {
                choices = static_cast<CListBox*>(choice.GetDlgItem(IDC_UNIT_CHOICES))->GetCount();
                CHeadlessHost::Select(choice, IDC_UNIT_CHOICES, 4);
                CHeadlessHost::Click(choice, c.choiceButton);
            });
        CUnitsSetupDlg dlg(m_table);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(choices, 11) << "the selection dialog lists the units of Length";
        EXPECT_EQ(m_table.GetQuantity(kLength)->GetSelectedIndex(), c.selectedAfter);
        // The cell was read while the dialog was open and the table after it closed. Both must
        // name the same unit, after a nested Cancel too.
        EXPECT_EQ(shown, m_table.GetQuantity(kLength)->GetSelectedUnit()->GetName());
    }
}

TEST_F(CUnitsSetupDlgTest, EditShowsTheQuantitysUnitAfterOkOnly)
{
    for (const int button : {IDOK, IDCANCEL})
    {
        SCOPED_TRACE(button);
        // The first pass leaves a fourth unit in Temperature, so the table is rebuilt before the
        // second.
        m_table.SetDefaults();
        CString shown;
        m_host.OnModal(
            [&](CDialog& d)
            {
                const int row = RowOf(d, kTemperature);
                CHeadlessHost::ClickItem(d, IDC_UNITS_LIST, row);
                CHeadlessHost::Click(d, IDC_UNITS_EDIT);
                shown = List(d).GetItemText(row, 1);
                CHeadlessHost::Click(d, IDOK);
            });
        m_host.OnModal(
            [&](CDialog& edit)
            {
                EXPECT_EQ(edit.GetDlgItemText(IDC_UNIT_QUANTITY), "Temperature");
                CHeadlessHost::Type(edit, IDC_UNIT_NAME, "R");
                CHeadlessHost::Type(edit, IDC_UNIT_SCALE, "0.5555555555555556");
                CHeadlessHost::Type(edit, IDC_UNIT_OFFSET, "0");
                // Add changes the quantity and selects the new unit at once. The button clicked
                // next decides whether that stays or is put back.
                CHeadlessHost::Click(edit, IDC_UNIT_ADD);
                CHeadlessHost::Click(edit, button);
            });
        CUnitsSetupDlg dlg(m_table);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        const TQuantityDef* temperature = m_table.GetQuantity(kTemperature);
        EXPECT_EQ(shown, button == IDOK ? "R" : "K");
        // OK keeps the added "R" and gives 3 + 1 = 4 units. Cancel takes the addition back,
        // leaving 3 units with "K" selected.
        EXPECT_EQ(temperature->GetUnitCount(), button == IDOK ? 4 : 3);
        // Compares the row as shown with the quantity itself, so a row that was not refreshed
        // after the nested dialog fails here.
        EXPECT_EQ(temperature->GetSelectedUnit()->GetName(), shown);
    }
}

TEST_F(CUnitsSetupDlgTest, CancelAfterDefaultRestoresEverySelectionOkKeepsTheDefaults)
{
    for (const int button : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(button);
        m_table.SetDefaults();
        // Three quantities get different non-zero indexes, so restoring them needs a saved index
        // for each one and not a single common value.
        ASSERT_TRUE(m_table.GetQuantity(kLength)->SetSelectedIndex(4));
        ASSERT_TRUE(m_table.GetQuantity(kTemperature)->SetSelectedIndex(2));
        ASSERT_TRUE(m_table.GetQuantity(15)->SetSelectedIndex(7));
        const std::vector<int> before = Selections();
        // Gathers the result over all rows inside the script, because the state right after
        // Default is gone once Cancel has restored the selections.
        bool allFirst = true;
        m_host.OnModal(
            [&](CDialog& d)
            {
                CHeadlessHost::Click(d, IDC_UNITS_DEFAULT);
                CListCtrl& list = List(d);
                for (int row = 0; row < list.GetItemCount(); ++row)
                {
                    const TQuantityDef* q =
                        m_table.GetQuantity(static_cast<int>(list.GetItemData(row)));
                    // Both sides are checked: the index in the table, and the unit name in the
                    // second column, which Default has to refresh.
                    allFirst = allFirst && q->GetSelectedIndex() == 0 &&
                               list.GetItemText(row, 1) == q->GetUnit(0)->GetName();
                }
                CHeadlessHost::Click(d, button);
            });
        CUnitsSetupDlg dlg(m_table);
        EXPECT_EQ(dlg.DoModal(), button);
        EXPECT_TRUE(allFirst) << "Default selects and shows every first unit";
        // Cancel must give back the saved indexes, such as 4 for Length and 2 for Temperature.
        // After OK each index is 0.
        const std::vector<int> expected =
            button == IDCANCEL ? before : std::vector<int>(before.size(), 0);
        EXPECT_EQ(Selections(), expected);
    }
}

TEST_F(CUnitsSetupDlgTest, CancelKeepsUnitsRemovedInTheEditDialogAndAValidSelection)
{
    // "U", the last length unit, is selected when the dialog opens; the edit dialog removes
    // it, chooses "mm" and is confirmed. Cancel cannot put back index 10 and takes the last
    // unit, as the table does when the selected unit is removed.
    TQuantityDef* length = m_table.GetQuantity(kLength);
    // The last index is used on purpose, since it stops being valid as soon as one unit is
    // removed.
    ASSERT_TRUE(length->SetSelectedIndex(10));
    m_host.OnModal(
        [&](CDialog& d)
        {
            CHeadlessHost::ClickItem(d, IDC_UNITS_LIST, RowOf(d, kLength));
            CHeadlessHost::Click(d, IDC_UNITS_EDIT);
            // The outer Cancel comes after the edit dialog was confirmed. It restores selections
            // only, so the removal stays.
            CHeadlessHost::Click(d, IDCANCEL);
        });
    m_host.OnModal(
        [&](CDialog& edit)
        {
            CHeadlessHost::Click(edit, IDC_UNIT_REMOVE);
            // Leaves the selection at 0 before OK. The 9 expected at the end therefore cannot be
            // left over from Remove and must come from the outer Cancel.
            CHeadlessHost::Select(edit, IDC_UNIT_LIST, 0);
            CHeadlessHost::Click(edit, IDOK);
        });
    CUnitsSetupDlg dlg(m_table);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(length->GetUnitCount(), 10);
    // The saved index 10 is past the end of the 10 remaining units, so it becomes 10 - 1 = 9, the
    // unit "mil".
    EXPECT_EQ(length->GetSelectedIndex(), 9);
    // Asserted because the next line dereferences the pointer. An index past the end would
    // otherwise crash the test instead of failing it.
    ASSERT_NE(length->GetSelectedUnit(), nullptr);
    EXPECT_EQ(length->GetSelectedUnit()->GetName(), "mil");
}
} // namespace
