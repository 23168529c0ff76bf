// CToolbarsDlg: the rows of the toolbars, their check boxes and Configure buttons.
#include "app/frame/CToolbarsDlg.h"

#include "app/frame/AppDialogIds.h"
#include "app/frame/CToolbarConfigDlg.h"
#include "app/frame/IToolBarSet.h"

#include <algorithm>
#include <vector>

namespace
{
// Finds the row by searching the id table, so the ids need not follow row order; -1 means the id
// belongs to no row.
int RowOfConfigureButton(UINT id)
{
    for (int row = 0; row < kToolbarRows; ++row)
    {
        if (kToolbarConfigureIds[row] == static_cast<int>(id))
            return row;
    }
    return -1;
}
} // namespace

// The Configure range spans 25 ids, more than there are rows, so OnConfigure has to reject those
// that match none.
BEGIN_MESSAGE_MAP(CToolbarsDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TOOLBAR_CHECK1, IDC_TOOLBAR_CHECK1 + kToolbarRows - 1,
                     OnToolbarCheck)
    ON_CONTROL_RANGE(BN_CLICKED, 11143, 11167, OnConfigure)
END_MESSAGE_MAP()

CToolbarsDlg::CToolbarsDlg(IToolBarSet& toolbars, CWnd* pParentWnd)
    : CDialog(IDD_TOOLBARS, pParentWnd), m_toolbars(toolbars)
{
}

int CToolbarsDlg::GetRowCount() const
{
    // A negative count becomes 0, and toolbars past the last row get no row in the dialog.
    return std::clamp(m_toolbars.GetToolBarCount(), 0, kToolbarRows);
}

const CDialogTemplate* CToolbarsDlg::GetDialogTemplate()
{
    const CDialogTemplate* full = CDialog::GetDialogTemplate();
    if (!full)
        return nullptr;
    // The rows are cut from a fresh copy, so the base's template stays whole. The copy is a member
    // because the returned pointer must stay valid after this call.
    m_template = *full;
    const int rows = GetRowCount();
    auto unused = [rows](const CControlTemplate& control)
    {
        // Rows count from 0: with 10 toolbars, the check boxes and Configure buttons of rows 10
        // and up go, and the separator moves to row 10.
        for (int row = rows; row < kToolbarRows; ++row)
        {
            if (control.id == IDC_TOOLBAR_CHECK1 + row || control.id == kToolbarConfigureIds[row])
                return true;
        }
        return false;
    };
    std::erase_if(m_template.m_controls, unused);
    // The separator takes the row after the last one used.
    for (CControlTemplate& control : m_template.m_controls)
    {
        if (control.id == IDC_TOOLBARS_SEPARATOR)
            control.row = rows;
    }
    return &m_template;
}

BOOL CToolbarsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // This must be the count GetDialogTemplate used, since GetDlgItem finds no control for a row
    // that was cut.
    const int rows = GetRowCount();
    for (int row = 0; row < rows; ++row)
    {
        const bool visible = m_toolbars.IsToolBarVisible(row);
        SetDlgItemText(IDC_TOOLBAR_CHECK1 + row, m_toolbars.GetToolBarName(row));
        CheckDlgButton(IDC_TOOLBAR_CHECK1 + row, visible ? BST_CHECKED : BST_UNCHECKED);
        GetDlgItem(kToolbarConfigureIds[row])->EnableWindow(visible);
    }
    return TRUE;
}

void CToolbarsDlg::OnToolbarCheck(UINT id)
{
    const int row = static_cast<int>(id) - IDC_TOOLBAR_CHECK1;
    if (row < 0 || row >= GetRowCount())
        return;
    const bool show = IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
    // Configure is available only while its toolbar is shown, the same rule OnInitDialog applies.
    GetDlgItem(kToolbarConfigureIds[row])->EnableWindow(show);
    m_toolbars.ShowToolBar(row, show);
}

void CToolbarsDlg::OnConfigure(UINT id)
{
    const int row = RowOfConfigureButton(id);
    if (row < 0 || row >= GetRowCount())
        return;
    // The row number doubles as the toolbar index. The result of DoModal is not needed, because
    // the configuration dialog applies or reverts its changes itself.
    CToolbarConfigDlg dlg(m_toolbars, row, this);
    dlg.DoModal();
}
