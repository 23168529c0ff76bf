// CDataExchange: control preparation and the failure protocol; which fields are in use.
#include "platform/window/CDataExchange.h"
#include "platform/window/FieldInUse.h"

#include "platform/CUserException.h"
#include "platform/window/CWnd.h"
#include "platform/window/CWndPeer.h"

#include <stdexcept>
#include <string>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    if (!control)
        throw std::logic_error("data exchange with control " + std::to_string(nIDC) +
                               ", which the dialog does not have");
    m_idLastControl = nIDC;
    m_hWndLastControl = control->m_hWnd;
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate)
    {
        if (CWnd* control = CWnd::FromHandle(m_hWndLastControl))
        {
            control->SetFocus();
            if (m_bEditLastControl)
            {
                if (CWndPeer* peer = control->GetPeer())
                    peer->SetSel(0, -1);
            }
        }
    }
    throw CUserException();
}

BOOL IsDlgItemInUse(const CWnd* pDlg, int nID)
{
    const CWnd* control = pDlg && nID != 0 ? pDlg->GetDlgItem(nID) : nullptr;
    CWndPeer* peer = control ? control->GetPeer() : nullptr;
    if (!peer)
        return TRUE;
    // The state of the top-level window does not count: a dialog's values are checked before
    // it shows as well, and while a message box it owns disables it.
    for (; peer && (peer->GetStyle() & WS_CHILD); peer = peer->GetParent())
    {
        if (!peer->IsVisible() || !peer->IsEnabled())
            return FALSE;
    }
    return TRUE;
}
