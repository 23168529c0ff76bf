// CUnitsSetupDlg: the list of quantities and their units, the commands that change them, and
// the selections that Cancel restores.
#include "foundation/dialogs/CUnitsSetupDlg.h"

#include "foundation/dialogs/CUnitSelectionDlg.h"
#include "foundation/dialogs/CUnitsEditDlg.h"
#include "foundation/dialogs/UnitsDialogIds.h"

#include "foundation/CUnitsTable.h"
#include "platform/CStringTable.h"
#include "platform/window/DDX.h"

#include <algorithm>

// Shows one row per quantity with its selected unit, and passes the chosen row to the selection or
// edit dialog, which works directly on the table's quantity. Rows and quantities are linked by the
// item data, so each command goes from selected row to quantity index to quantity, and afterwards
// rewrites only the unit column. The selections are recorded when the dialog opens, before any
// command can run, and OnCancel writes them back by quantity index. Unit lists confirmed in the
// edit dialog are not part of that record.
BEGIN_MESSAGE_MAP(CUnitsSetupDlg, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_UNITS_LIST, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_UNITS_LIST, OnListDblClk)
    ON_BN_CLICKED(IDC_UNITS_SELECT, OnSelect)
    ON_BN_CLICKED(IDC_UNITS_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_UNITS_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CUnitsSetupDlg::CUnitsSetupDlg(CUnitsTable& table, CWnd* pParentWnd)
    : CDialog(IDD_UNITS_SETUP, pParentWnd), m_table(table)
{
}

void CUnitsSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNITS_LIST, m_list);
}

BOOL CUnitsSetupDlg::OnInitDialog()
{
    // The base call performs the exchange that attaches m_list; the column and row calls below
    // need it attached.
    CDialog::OnInitDialog();
    m_savedSelections.clear();
    for (int q = 0; q < m_table.GetQuantityCount(); ++q)
        m_savedSelections.push_back(m_table.GetQuantity(q)->GetSelectedIndex());

    CRect client;
    m_list.GetClientRect(&client);
    // The columns share the width three to two, each less 10 pixels: a client width of 300 gives
    // 170 and 110, leaving 20 free.
    const int width = client.Width();
    m_list.InsertColumn(0, LoadResString(IDS_UNITS_COLUMN_VARIABLES), LVCFMT_LEFT,
                        width * 3 / 5 - 10);
    m_list.InsertColumn(1, LoadResString(IDS_UNITS_COLUMN_UNITS), LVCFMT_LEFT, width * 2 / 5 - 10);
    FillList();
    return TRUE;
}

int CUnitsSetupDlg::GetSelectedRow() const
{
    // The search starts before the first row, so row 0 is included; -1 comes back when nothing is
    // selected.
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CUnitsSetupDlg::SelectRow(int row)
{
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

TQuantityDef* CUnitsSetupDlg::GetRowQuantity(int row) const
{
    return row >= 0 ? m_table.GetQuantity(static_cast<int>(m_list.GetItemData(row))) : nullptr;
}

void CUnitsSetupDlg::ShowUnit(int row)
{
    const TQuantityDef* quantity = GetRowQuantity(row);
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    // A quantity without a selected unit gets an empty cell, which also wipes the text of an
    // earlier unit.
    m_list.SetItemText(row, 1, unit ? unit->GetName() : CString());
}

void CUnitsSetupDlg::FillList()
{
    const int oldRow = GetSelectedRow();
    // The quantity index is remembered rather than the row, because the rows are deleted and may
    // come back in another order.
    const int selectedQuantity = oldRow >= 0 ? static_cast<int>(m_list.GetItemData(oldRow)) : -1;
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    int select = -1;
    for (int q = 0; q < m_table.GetQuantityCount(); ++q)
    {
        // The list sorts its rows by name; the item data leads back to the quantity.
        const int row = m_list.InsertItem(m_list.GetItemCount(), m_table.GetQuantity(q)->GetName());
        // Must precede ShowUnit, which finds the quantity through this item data.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(q));
        ShowUnit(row);
    }
    // The row is looked up only after all insertions, since a later insertion can push earlier
    // rows down. On the first filling the remembered quantity is -1, nothing matches and row 0 is
    // taken.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
    {
        if (static_cast<int>(m_list.GetItemData(row)) == selectedQuantity)
            select = row;
    }
    if (select < 0 && m_list.GetItemCount() > 0)
        select = 0;
    if (select >= 0)
    {
        SelectRow(select);
        m_list.EnsureVisible(select, FALSE);
    }
    m_list.SetRedraw(TRUE);
}

void CUnitsSetupDlg::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // A click beside the rows carries an item of -1 and leaves the selection alone.
    if (info->iItem >= 0 && info->iItem < m_list.GetItemCount())
        SelectRow(info->iItem);
    *pResult = 0;
}

void CUnitsSetupDlg::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    *pResult = 0;
    if (info->iItem < 0 || info->iItem >= m_list.GetItemCount())
        return;
    // OnSelect works on the selected row, so the double-clicked row has to be selected first.
    SelectRow(info->iItem);
    OnSelect();
}

void CUnitsSetupDlg::OnSelect()
{
    const int row = GetSelectedRow();
    TQuantityDef* quantity = GetRowQuantity(row);
    if (!quantity)
        return;
    CUnitSelectionDlg dlg(*quantity, this);
    if (dlg.DoModal() == IDOK)
        ShowUnit(row);
}

void CUnitsSetupDlg::OnEdit()
{
    const int row = GetSelectedRow();
    TQuantityDef* quantity = GetRowQuantity(row);
    if (!quantity)
        return;
    CUnitsEditDlg dlg(*quantity, this);
    // After Cancel the edit dialog has restored the quantity, so the cell is still right.
    if (dlg.DoModal() == IDOK)
        ShowUnit(row);
}

void CUnitsSetupDlg::OnDefault()
{
    m_table.ResetSelections();
    m_list.SetRedraw(FALSE);
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        ShowUnit(row);
    m_list.SetRedraw(TRUE);
}

void CUnitsSetupDlg::OnCancel()
{
    const int count =
        std::min(m_table.GetQuantityCount(), static_cast<int>(m_savedSelections.size()));
    // A saved index of 4 with three units left is clamped to 2; a quantity with no units is
    // skipped, as it has no valid index.
    for (int q = 0; q < count; ++q)
    {
        // A unit list shortened in the edit dialog can leave a saved index past its end; the
        // quantity then keeps its last unit, as removing units does.
        TQuantityDef* quantity = m_table.GetQuantity(q);
        const int last = quantity->GetUnitCount() - 1;
        if (last >= 0)
            quantity->SetSelectedIndex(
                std::clamp(m_savedSelections[static_cast<size_t>(q)], 0, last));
    }
    CDialog::OnCancel();
}
