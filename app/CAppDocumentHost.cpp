// The application's side of the project document's commands.
#include "app/CAppDocumentHost.h"

#include "app/CAppObj.h"

#include "platform/window/CWnd.h"
#include "platform/window/WindowMessages.h"

void CAppDocumentHost::CountCommandUse(UINT id)
{
    m_app.CountCommandUse(id);
}

bool CAppDocumentHost::IsOptCenterOpen() const
{
    return m_app.IsOptCenterOpen();
}

int CAppDocumentHost::GetLastMenuChoice(int group) const
{
    return m_app.GetProfile().GetLastMenuChoice(group);
}

void CAppDocumentHost::SetLastMenuChoice(int group, int commandId)
{
    m_app.GetProfile().SetLastMenuChoice(group, commandId);
}

bool CAppDocumentHost::PostCommand(UINT id)
{
    CWnd* main = m_app.GetUiMainWnd();
    if (!main)
        return false;
    main->PostMessage(WM_COMMAND, id, 0);
    return true;
}

UINT CAppDocumentHost::GetObjectClipboardFormat() const
{
    return m_app.GetObjectClipboardFormat();
}

bool CAppDocumentHost::Confirm(EDocConfirm question)
{
    switch (question)
    {
    case EDocConfirm::deleteObject:
        return m_app.ConfirmDeleteObject() != FALSE;
    case EDocConfirm::deleteSelected:
        return m_app.ConfirmDeleteSelected() != FALSE;
    case EDocConfirm::disableSelected:
        return m_app.ConfirmDisableSelected() != FALSE;
    case EDocConfirm::disableObject:
        return m_app.ConfirmDisableObject() != FALSE;
    }
    return false;
}
