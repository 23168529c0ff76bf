// CCommandRoute: the road a command takes from the main window, in this order: the
// objects-manager frame, the active view, the current document (its own table, then its grid
// commands), the main frame, and the application (its own table, then the library command
// targets). The first stage that takes the command ends the road; before all of them, a command
// whose seam the program cannot serve yet is disabled. The window stages are slots
// the main frame fills as its windows come and go; an empty slot is passed over.
#pragma once

#include "platform/window/CCmdTarget.h"

class CAppObj;

class CCommandRoute : public CCmdTarget
{
public:
    explicit CCommandRoute(CAppObj& app) : m_app(app) {}

    /// The window stages (not owned); null while the window does not exist.
    void SetObjectsManager(CCmdTarget* target) { m_pObjectsManager = target; }
    CCmdTarget* GetObjectsManager() const { return m_pObjectsManager; }
    void SetActiveView(CCmdTarget* target) { m_pActiveView = target; }
    void SetFrame(CCmdTarget* target) { m_pFrame = target; }
    CCmdTarget* GetFrame() const { return m_pFrame; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    CAppObj& m_app;
    CCmdTarget* m_pObjectsManager = nullptr;
    CCmdTarget* m_pActiveView = nullptr;
    CCmdTarget* m_pFrame = nullptr;
};
