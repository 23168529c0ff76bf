// CFrameCommandStages: the window stages of the main window's command road, slots the main
// frame fills as its windows come and go: the objects-manager frame, the active view and the
// main frame itself. The application's road derives from it and passes each command along
// these stages, the document and the application.
#pragma once

#include "platform/window/CCmdTarget.h"

class CFrameCommandStages : public CCmdTarget
{
public:
    /// The window stages (not owned); null while the window does not exist.
    void SetObjectsManager(CCmdTarget* target) { m_pObjectsManager = target; }
    CCmdTarget* GetObjectsManager() const { return m_pObjectsManager; }
    void SetActiveView(CCmdTarget* target) { m_pActiveView = target; }
    CCmdTarget* GetActiveView() const { return m_pActiveView; }
    void SetFrame(CCmdTarget* target) { m_pFrame = target; }
    CCmdTarget* GetFrame() const { return m_pFrame; }

private:
    CCmdTarget* m_pObjectsManager = nullptr;
    CCmdTarget* m_pActiveView = nullptr;
    CCmdTarget* m_pFrame = nullptr;
};
