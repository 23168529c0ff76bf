// CFolderPickerDialog over the back end's folder chooser.
#include "platform/window/CFolderPickerDialog.h"

#include "platform/IUiService.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"

// Runs the window host's folder chooser. The member that gives the starting folder also takes the
// answer, so a second DoModal opens where the first one ended; a cancel or an empty answer leaves
// it unchanged.
CFolderPickerDialog::CFolderPickerDialog(const char* lpszFolder, DWORD dwFlags, CWnd* pParentWnd)
    : m_strFolder(lpszFolder), m_pParentWnd(pParentWnd)
{
    (void)dwFlags;
}

int CFolderPickerDialog::DoModal()
{
    CFolderDialogRequest request;
    request.title = m_strTitle;
    request.initialFolder = m_strFolder;
    request.owner = m_pParentWnd ? m_pParentWnd->GetPeer() : nullptr;
    if (!TRegistry<IWindowHost>::Get().RunFolderDialog(request) || request.folder.IsEmpty())
        return IDCANCEL;
    m_strFolder = request.folder;
    return IDOK;
}
