// CConfirmationDlg: the notice's text by kind and its profile flag.
#include "app/frame/CConfirmationDlg.h"

#include "app/frame/AppDialogIds.h"
#include "app/frame/TMiscSettings.h"

#include "platform/CStringTable.h"

// Shows one of two notices, chosen by kind, unless its flag in the caller's settings is 0. DoModal
// tests the flag before any window exists, and OnOK stores the checkbox inverted: checked gives 0,
// unchecked gives 1.
CConfirmationDlg::CConfirmationDlg(EKind kind, TMiscSettings& settings, CWnd* pParentWnd)
    : CDialog(IDD_CONFIRMATION, pParentWnd), m_kind(kind), m_settings(settings)
{
}

// Returns a reference into the settings so that OnOK can assign through it.
int& CConfirmationDlg::Flag() const
{
    return m_kind == kMonitorCopy ? m_settings.bShowMonitorCopyNotice
                                  : m_settings.bShowObjectsManagerNotice;
}

INT_PTR CConfirmationDlg::DoModal()
{
    if (Flag() == 0)
        return 0;
    return CDialog::DoModal();
}

BOOL CConfirmationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_NOTICE_DONT_SHOW, Flag() == 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_NOTICE_TEXT,
                   LoadResString(m_kind == kMonitorCopy ? IDS_MONITOR_COPY_NOTICE
                                                        : IDS_OBJECTS_MANAGER_NOTICE));
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
}

// The flag is written here alone, so cancelling leaves it as it was.
void CConfirmationDlg::OnOK()
{
    Flag() = IsDlgButtonChecked(IDC_NOTICE_DONT_SHOW) == BST_CHECKED ? 0 : 1;
    CDialog::OnOK();
}
