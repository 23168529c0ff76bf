// CUnitsSetupDlg: every quantity of the units table with its selected display unit; from it the
// user picks a unit, edits a quantity's units or selects every first unit. The table is edited
// in place; Cancel puts back the selections of the opening (confirmed unit lists stay).
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CUnitsTable;
class TQuantityDef;

class CUnitsSetupDlg : public CDialog
{
public:
    /// The table is not owned and must outlive the dialog.
    explicit CUnitsSetupDlg(CUnitsTable& table, CWnd* pParentWnd = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelect();
    void OnEdit();
    void OnDefault();

    DECLARE_MESSAGE_MAP()

private:
    /// Lists the quantities again, keeping the selected quantity (the first row when none).
    void FillList();
    /// The list's selected row, or -1.
    int GetSelectedRow() const;
    /// The quantity a row lists; null for -1.
    TQuantityDef* GetRowQuantity(int row) const;
    /// Selects and focuses one row.
    void SelectRow(int row);
    /// Shows the selected unit of the row's quantity in the unit column.
    void ShowUnit(int row);

    CUnitsTable& m_table;
    CListCtrl m_list;
    /// The selected unit index of every quantity (without "Dimensionless") at opening.
    std::vector<int> m_savedSelections;
};
