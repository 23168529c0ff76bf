// CUnitSelectionDlg: lists the units of a quantity and selects the one the user picks.
#include "foundation/dialogs/CUnitSelectionDlg.h"

#include "foundation/dialogs/UnitsDialogIds.h"

#include "foundation/TQuantityDef.h"
#include "platform/window/DDX.h"

BEGIN_MESSAGE_MAP(CUnitSelectionDlg, CDialog)
    ON_LBN_DBLCLK(IDC_UNIT_CHOICES, OnListDblClk)
END_MESSAGE_MAP()

CUnitSelectionDlg::CUnitSelectionDlg(TQuantityDef& quantity, CWnd* pParentWnd)
    : CDialog(IDD_UNIT_SELECTION, pParentWnd), m_quantity(quantity)
{
}

void CUnitSelectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNIT_CHOICES, m_list);
}

BOOL CUnitSelectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < m_quantity.GetUnitCount(); ++i)
    {
        const int row = m_list.AddString(m_quantity.GetUnit(i)->GetName());
        m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    // A selection naming no unit leaves the list without a selected entry.
    m_list.SetCurSel(m_quantity.GetSelectedUnit() ? m_quantity.GetSelectedIndex() : -1);
    return TRUE;
}

void CUnitSelectionDlg::OnOK()
{
    const int row = m_list.GetCurSel();
    const int unit = row >= 0 ? static_cast<int>(m_list.GetItemData(row)) : -1;
    CDialog::OnOK();
    if (unit >= 0)
        m_quantity.SetSelectedIndex(unit);
}
