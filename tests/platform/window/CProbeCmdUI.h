// A command-state probe for tests: what the update handlers a command target routes to say
// about one command, as a menu item or toolbar button would show it.
#pragma once

#include "platform/window/CCmdTarget.h"
#include "platform/window/CCmdUI.h"

/// Records what update handlers say about one command. It starts enabled, as a menu item
/// does: a command with a handler and no update handler stays enabled.
class CProbeCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_check = nCheck; }

    bool m_enabled = true;
    int m_check = -1;
};

/// The state of command `id` as the target's routing gives it: a document's, the
/// application's, the command route's or a window's.
inline CProbeCmdUI ProbeCommand(CCmdTarget& target, UINT id)
{
    CProbeCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&target, TRUE);
    return ui;
}
