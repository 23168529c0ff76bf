// CNoticeDlg: the notice's text, the program's name as its caption, and its flag.
#include "viewer/dialogs/CNoticeDlg.h"

#include "platform/CStringTable.h"

namespace
{
/// The program's name: the caption of its message boxes.
constexpr unsigned int kProgramNameId = 57344;
} // namespace

CNoticeDlg::CNoticeDlg(const CString& text, int& show, CWnd* parent)
    : CDialog(kTemplateId, parent), m_text(text), m_show(show)
{
}

INT_PTR CNoticeDlg::DoModal()
{
    if (m_show == 0)
        return 0;
    return CDialog::DoModal();
}

BOOL CNoticeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadResStringOr(kProgramNameId, "Quenvale"));
    SetDlgItemText(kText, m_text);
    CheckDlgButton(kDoNotShow, BST_UNCHECKED);
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
}

void CNoticeDlg::OnOK()
{
    m_show = IsDlgButtonChecked(kDoNotShow) == BST_CHECKED ? 0 : 1;
    CDialog::OnOK();
}
