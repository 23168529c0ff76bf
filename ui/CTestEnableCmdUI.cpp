// CTestEnableCmdUI: the command-enable probe.
#include "ui/CTestEnableCmdUI.h"

#include "platform/window/CCmdTarget.h"

// Sends a target the update request with a stack object standing in for the menu item, then reads
// back what the handler passed to Enable.
void CTestEnableCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn ? 1 : 0;
    m_bEnableChanged = TRUE;
}

BOOL CTestEnableCmdUI::IsCommandEnabled(CCmdTarget& target, UINT id)
{
    CTestEnableCmdUI probe;
    probe.m_nID = id;
    target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.m_bEnabled;
}

BOOL CTestEnableCmdUI::IsMenuItemEnabled(CCmdTarget& target, UINT id)
{
    CTestEnableCmdUI probe;
    probe.m_nID = id;
    if (target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr))
        return probe.m_bEnabled;
    // With a handler info passed, the target only looks the handler up; the command does not run.
    AFX_CMDHANDLERINFO handler{};
    return target.OnCmdMsg(id, CN_COMMAND, nullptr, &handler);
}
