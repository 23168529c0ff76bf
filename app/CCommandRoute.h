// CCommandRoute: the road a command takes from the main window, in this order: the
// objects-manager frame, the active view, the current document (its own table, then its grid
// commands), the main frame, and the application (its own table, then the library command
// targets). The first stage that takes the command ends the road; before all of them, a command
// whose seam the program cannot serve yet is disabled. The window stages are the main frame's
// slots (CFrameCommandStages); an empty slot is passed over.
#pragma once

#include "app/frame/CFrameCommandStages.h"

class CAppObj;

class CCommandRoute : public CFrameCommandStages
{
public:
    explicit CCommandRoute(CAppObj& app) : m_app(app) {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    CAppObj& m_app;
};
