// CCmdUI: the request "how should command N look now?" that update handlers answer. The
// base class acts on a control (m_pOther) when there is one; subclasses record the answer
// instead, for menus and for probes that only ask whether a command is enabled.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class CCmdTarget;
class CWnd;

class CCmdUI
{
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(const CString& text);
    /// Lets the request go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    /// Routes the request through the target. When nobody changes the enable state and
    /// bDisableIfNoHandler is set, disables the item if the target has no command handler.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    /// The control that shows the command, or null.
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
