// Property dialog base: modeless creation and self-deletion.
#include "ui/CPropDlgBase.h"

IMPLEMENT_DYNAMIC(CPropDlgBase, CDialogEx)

CPropDlgBase::CPropDlgBase(UINT nIDTemplate, CWnd* pParentWnd) : CDialogEx(nIDTemplate, pParentWnd)
{
}

CPropDlgBase::~CPropDlgBase() = default;

BOOL CPropDlgBase::CreateModeless()
{
    if (GetSafeHwnd() || m_bCreating)
        return FALSE;
    // Marked before the window exists, so that its initialisation already sees a modeless
    // dialog.
    m_bModeless = TRUE;
    m_bCreating = true;
    const BOOL created = Create(m_nIDTemplate, m_pParentWnd) && GetSafeHwnd();
    m_bCreating = false;
    if (!created)
    {
        m_bModeless = FALSE;
        if (GetSafeHwnd())
            DestroyWindow();
    }
    return created;
}

void CPropDlgBase::PostNcDestroy()
{
    if (m_bModeless && !m_bCreating)
        delete this;
}
