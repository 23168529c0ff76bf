// CProgressDlg: the viewer's progress window.
#include "viewer/dialogs/CProgressDlg.h"

#include "platform/CStringTable.h"
#include "platform/window/WindowMessages.h"

// Shows how far a long task has come and carries the user's wish to stop back to it. The task
// reports through SetProgress or SetPercent and learns of a cancel from PumpMessages or
// SetPercent's result; m_cancel is all that links the button to the task.
IMPLEMENT_DYNAMIC(CProgressDlg, CDialog)

CProgressDlg::~CProgressDlg()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* parent)
{
    return CDialog::Create(kTemplateId, parent);
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cancel = 0;
    if (GetDlgItem(kBarId) && !m_bar.GetSafeHwnd())
        m_bar.SubclassDlgItem(kBarId, this);
    if (m_bar.GetSafeHwnd())
    {
        m_bar.SetRange32(0, 100);
        m_bar.SetPos(0);
        m_bar.SetStep(5);
    }
    return TRUE;
}

// The base handler is not called, as it would end the dialog while the work still uses it.
void CProgressDlg::OnCancel()
{
    m_cancel = 1;
}

void CProgressDlg::SetMessage(UINT id)
{
    SetDlgItemText(kMessageId, LoadResString(id));
}

void CProgressDlg::SetProgress(int current, int total)
{
    // Widened before multiplying: 30000000 x 100 does not fit an int.
    const long long position = total > 0 ? static_cast<long long>(current) * 100 / total : 0;
    if (m_bar.GetSafeHwnd())
        m_bar.SetPos(static_cast<int>(position));
}

int CProgressDlg::GetBarPosition() const
{
    return m_bar.GetSafeHwnd() ? m_bar.GetPos() : 0;
}

int CProgressDlg::PumpMessages()
{
    // Reading clears the flag, so one press answers one poll.
    if (!m_cancel)
        return 1;
    m_cancel = 0;
    return 0;
}

void CProgressDlg::SetText(const CString& text)
{
    SetDlgItemText(kMessageId, text);
}

bool CProgressDlg::SetPercent(int percent)
{
    SetProgress(percent, 100);
    return PumpMessages() != 0;
}

std::unique_ptr<IPlotLoadProgress> CPlotProgressHost::ShowLoadProgress()
{
    auto dialog = std::make_unique<CProgressDlg>();
    if (!dialog->Create(nullptr))
        return nullptr;
    dialog->ShowWindow(SW_SHOWNORMAL);
    return dialog;
}
