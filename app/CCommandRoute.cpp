// The road of a command through the windows, the document and the application.
#include "app/CCommandRoute.h"

#include "app/CAppObj.h"
#include "app/CStartupServices.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CProjPanelView.h"

#include "views/base/CProjView.h"

#include "document/CSorvikDoc.h"

#include "platform/window/CCmdUI.h"

BOOL CCommandRoute::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A command whose seam has no implementation in the program is disabled before any stage
    // can offer it, and taken without effect when it comes all the same.
    if (!CStartupServices::IsCommandServed(nID))
    {
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra && !pHandlerInfo)
        {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
        return nCode == CN_COMMAND && !pHandlerInfo;
    }
    CCmdTarget* activeView = GetActiveView();
    // Without a view of its own the road passes the main window's active panel's view, which
    // owns such commands as showing the solver grid cells.
    if (!activeView)
        if (auto* frame = dynamic_cast<CMainFrameWnd*>(GetFrame()))
            if (auto* panel = dynamic_cast<CProjPanelView*>(frame->GetActivePanelView()))
                activeView = &panel->GetView();
    CCmdTarget* const stages[] = {GetObjectsManager(), activeView, m_app.GetCurrentDocument(),
                                  GetFrame(), &m_app};
    for (CCmdTarget* stage : stages)
        if (stage && stage->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}
