// CTestEnableCmdUI: asks a command target whether a command is enabled, without a menu item
// or a control: the target's update handler answers into this object, which records the
// answer and touches no window. Autosave asks this way whether Save is enabled.
#pragma once

#include "platform/window/CCmdUI.h"

class CTestEnableCmdUI : public CCmdUI
{
public:
    /// Records the answer and marks the enable state as changed.
    void Enable(BOOL bOn = TRUE) override;
    /// Check marks, radio marks and texts have nothing to act on here.
    void SetCheck(int nCheck = 1) override { (void)nCheck; }
    void SetRadio(BOOL bOn = TRUE) override { (void)bOn; }
    void SetText(const CString& text) override { (void)text; }

    /// Routes the update request for `id` through the target and returns what its handler
    /// answered; FALSE when no handler answered.
    static BOOL IsCommandEnabled(CCmdTarget& target, UINT id);
    /// Whether a menu item of the command is enabled, as menus decide it: the update
    /// handler's answer; without one, whether the target has a handler for the command.
    static BOOL IsMenuItemEnabled(CCmdTarget& target, UINT id);

    int m_bEnabled = 0;
};
