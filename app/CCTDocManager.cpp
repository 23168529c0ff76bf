// The project file prompt.
#include "app/CCTDocManager.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"

BOOL CCTDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags,
                                     BOOL openFileDialog)
{
    const CString filter = LoadResString(openFileDialog ? kOpenFilterId : kSaveFilterId);
    // No parent: the dialog belongs to whichever window is active, as the framework's does.
    CFileDialog dialog(openFileDialog, kDefaultExtension, fileName.GetString(), flags,
                       filter.GetString(), nullptr);
    if (titleId != 0)
        dialog.m_ofn.lpstrTitle = LoadResString(titleId);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}
