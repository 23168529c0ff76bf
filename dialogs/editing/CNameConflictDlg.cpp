// The name conflict dialog and the resolution of a name through it.
#include "dialogs/editing/CNameConflictDlg.h"

#include "model/INameChecker.h"
#include "model/UniqueName.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/DDX.h"

#include <stdexcept>

// Finds a free, well-formed name when the given one is taken. ResolveName answers at once for a
// name that is already free; otherwise it sets m_strConflictName and runs the dialog. That order
// matters, because OnInitDialog builds both the first proposal and the label from
// m_strConflictName. Each OK with a valid name either ends the dialog or starts another round from
// the typed name.
CNameConflictDlg::CNameConflictDlg(const INameChecker& checker, CWnd* pParent, int suffixMode)
    : CDialog(IDD, pParent), m_checker(checker), m_nSuffixMode(suffixMode)
{
}

int CNameConflictDlg::ResolveName(const INameChecker& checker, const char* name, CString& outName,
                                  CWnd* pParent)
{
    if (checker.IsUnique(name))
    {
        outName = name;
        return 1;
    }
    CNameConflictDlg dialog(checker, pParent, 0);
    dialog.m_strConflictName = name;
    if (dialog.DoModal() != IDOK)
        return 0;
    outName = dialog.m_strNewName;
    return 2;
}

CString CNameConflictDlg::Propose(const CString& name) const
{
    // Starting from the name itself leaves the edit something to show if MakeUniqueName throws
    // before it writes a result.
    CString proposal = name;
    try
    {
        (void)MakeUniqueName(m_checker, name.GetString(), proposal,
                             m_nSuffixMode ? "%d" : "-%d", 0);
    }
    catch (const std::runtime_error&)
    {
        // No free number within reach: the user types a name of their own.
    }
    return proposal;
}

void CNameConflictDlg::ShowLabel()
{
    CString label;
    label.Format(m_strFormat.GetString(), m_strConflictName.GetString());
    SetDlgItemText(IDC_LABEL, label);
}

BOOL CNameConflictDlg::OnInitDialog()
{
    // Must be read before ShowLabel overwrites the label: this text is the format that each later
    // round fills again.
    m_strFormat = GetDlgItemText(IDC_LABEL);
    m_strNewName = Propose(m_strConflictName);
    CDialog::OnInitDialog();
    ShowLabel();
    return TRUE;
}

void CNameConflictDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strNewName);
}

void CNameConflictDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A name of the wrong form would be taken as it stands by every caller: refuse it here.
    if (!m_checker.IsValid(m_strNewName.GetString()))
    {
        AfxMessageBox(LoadResStringOr(kInvalidNameText, "Invalid name format"),
                      MB_OK | MB_ICONWARNING);
        if (CWnd* edit = GetDlgItem(IDC_NAME))
            edit->SetFocus();
        return;
    }
    // The typed name becomes the conflicting one, so the next round builds on it: in mode 0 a
    // taken "Fan" leads to a proposal such as "Fan-1".
    m_strConflictName = m_strNewName;
    if (m_checker.IsUnique(m_strNewName.GetString()))
    {
        EndDialog(IDOK);
        return;
    }
    m_strNewName = Propose(m_strConflictName);
    UpdateData(FALSE);
    ShowLabel();
}
