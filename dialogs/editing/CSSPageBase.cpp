// CSSPageBase: OK of the solver settings pages.
#include "dialogs/editing/CSSPageBase.h"

IMPLEMENT_DYNAMIC(CSSPageBase, CPropertyPage)

CSSPageBase::CSSPageBase(UINT nIDTemplate, CSolverSettings* settings, CSorvikDoc* document)
    : CPropertyPage(nIDTemplate), m_pSettings(settings), m_pDocument(document)
{
}

BOOL CSSPageBase::OnApply()
{
    // A page whose exchange fails keeps the sheet open instead of closing it half written.
    if (!StoreSettings())
        return FALSE;
    SetModified(FALSE);
    return TRUE;
}

void CSSPageBase::OnOK()
{
    (void)StoreSettings();
}

bool IsSolverExpertKey(const MSG* pMsg)
{
    return pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'H' || pMsg->wParam == 'h') &&
           GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0;
}
