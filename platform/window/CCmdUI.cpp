// Command-UI requests: routing and the default actions on a control.
#include "platform/window/CCmdUI.h"

#include "platform/window/CCmdTarget.h"
#include "platform/window/CWnd.h"

// Carries out a command's enable, check and text answers on the control in m_pOther, if there is
// one, while DoUpdate routes the request and falls back to disabling when no handler set the
// state.
void CCmdUI::Enable(BOOL bOn)
{
    if (m_pOther)
        m_pOther->EnableWindow(bOn);
    // Set even without a control, because DoUpdate reads it to learn that a handler answered.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pOther)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(const CString& text)
{
    if (m_pOther)
        m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (!pTarget)
        return FALSE;
    // Cleared first, so an answer from an earlier DoUpdate on the same object cannot suppress the
    // fallback.
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHandler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info;
        if (!pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info))
            Enable(FALSE);
    }
    return handled;
}
