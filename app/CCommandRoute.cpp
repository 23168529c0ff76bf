// The road of a command through the windows, the document and the application.
#include "app/CCommandRoute.h"

#include "app/CAppObj.h"

#include "document/CSorvikDoc.h"

BOOL CCommandRoute::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CCmdTarget* const stages[] = {m_pObjectsManager, m_pActiveView, m_app.GetCurrentDocument(),
                                  m_pFrame, &m_app};
    for (CCmdTarget* stage : stages)
        if (stage && stage->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}
