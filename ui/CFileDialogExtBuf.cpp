// File dialogs with a remembered file-name buffer size.
#include "ui/CFileDialogExtBuf.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <atomic>
#include <filesystem>

namespace
{
// Runs file dialogs whose chosen names must fit a buffer size shared by the whole process.
// PromptFileName calls PromptFileNames for one path, which builds the dialog, raises its buffer to
// the shared size and runs DoModal. That loop measures each accepted selection and either returns
// it or enlarges both sizes and asks again.
std::atomic<int> g_bufferSize{16384};

/// The length of the file-name field holding the chosen names, as the dialog shows several:
/// each in quotes, separated by blanks.
int ShownLength(const std::vector<CString>& paths)
{
    if (paths.size() == 1)
        return paths.front().GetLength();
    int length = 0;
    for (const CString& path : paths)
    {
        const std::string name = std::filesystem::path(path.str()).filename().string();
        // The 3 stands for two quotes and a blank; the last blank is taken off below. Two names of
        // 5 characters give 2 * 8 - 1 = 15.
        length += static_cast<int>(name.size()) + 3;
    }
    return paths.empty() ? 0 : length - 1;
}
} // namespace

int GetFileDialogBufferSize()
{
    return g_bufferSize;
}

void SetFileDialogBufferSize(int size)
{
    g_bufferSize = size;
}

int CFileDialogExtBuf::GetRequiredBufferSize(const std::vector<CString>& paths, bool multiSelect)
{
    // Even an empty result needs its terminator.
    if (paths.empty())
        return 1;
    if (!multiSelect || paths.size() == 1)
        return paths.front().GetLength() + 1;
    // The folder is counted once, from the first path. For /d/a.txt and /d/b.txt that is 2 + 1,
    // then 6 for each name, then the final 1: 16 in all.
    const std::string folder = std::filesystem::path(paths.front().str()).parent_path().string();
    int size = static_cast<int>(folder.size()) + 1;
    for (const CString& path : paths)
        size += static_cast<int>(std::filesystem::path(path.str()).filename().string().size()) + 1;
    return size + 1;
}

int CFileDialogExtBuf::DoModal()
{
    for (;;)
    {
        const int result = CFileDialog::DoModal();
        if (result != IDOK)
            return result;
        const bool multi = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
        if (GetRequiredBufferSize(GetPathNames(), multi) <= m_nBufferSize)
            return IDOK;
        // The selection does not fit: tell the user, grow the buffer for this and every
        // later dialog, and ask again with an empty name field.
        OnFileNameChange(ShownLength(GetPathNames()));
        AfxMessageBox(LoadResString(IDS_TOO_MANY_FILES), MB_OK | MB_ICONWARNING);
        SetInitialFileName(CString());
        // The typed length was set just above from the refused selection, so this order matters.
        // Two names with a shown length of 15 ask for 275.
        SetFileDialogBufferSize(m_nTypedLength + 260);
        SetFileNameBufferSize(*this, GetFileDialogBufferSize());
    }
}

void SetFileNameBufferSize(CFileDialogExtBuf& dialog, int size)
{
    // A dialog's buffer only grows; a smaller size leaves buffer and name untouched.
    if (dialog.m_nBufferSize >= size)
        return;
    dialog.m_nBufferSize = size;
    const CString& name = dialog.GetInitialFileName();
    // One character stays free for the terminator.
    if (name.GetLength() > size - 1)
        dialog.SetInitialFileName(name.Left(size - 1));
}

BOOL PromptFileNames(BOOL bOpen, UINT titleId, UINT filterId, DWORD flags,
                     const char* defaultExtension, const char* fileName,
                     std::vector<CString>& paths, CWnd* pParent)
{
    const CString title = LoadResString(titleId);
    const CString filter = LoadResString(filterId);
    CFileDialogExtBuf dialog(bOpen, defaultExtension, fileName, flags | OFN_EXPLORER, filter,
                             pParent);
    dialog.m_ofn.lpstrTitle = title;
    // Must come before DoModal, which compares with the dialog's own size; that starts at 260, not
    // at the remembered one.
    SetFileNameBufferSize(dialog, GetFileDialogBufferSize());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (flags & OFN_ALLOWMULTISELECT)
    {
        // Paths are added behind whatever the caller's list already holds.
        for (const CString& path : dialog.GetPathNames())
            paths.push_back(path);
    }
    else
    {
        paths.push_back(dialog.GetPathName());
    }
    return TRUE;
}

BOOL PromptFileName(BOOL bOpen, UINT titleId, UINT filterId, DWORD flags,
                    const char* defaultExtension, const char* fileName, CString& path)
{
    std::vector<CString> paths;
    // The multiple-selection flag is masked out, so PromptFileNames takes its single-path branch
    // whatever the caller passed.
    if (PromptFileNames(bOpen, titleId, filterId, flags & ~OFN_ALLOWMULTISELECT, defaultExtension,
                        fileName, paths) &&
        !paths.empty())
    {
        path = paths.front();
        return TRUE;
    }
    path.Empty();
    return FALSE;
}
