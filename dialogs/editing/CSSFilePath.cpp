// The save dialog and the folder check of the result-file pages.
#include "dialogs/editing/CSSFilePath.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWnd.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// Lets the user pick a result file through a save dialog and, while a page is saved, refuses a
// path whose folder is missing.
constexpr unsigned int IDS_FOLDER_MISSING = 4187;

/// The folder part of a path written with "/" or "\\"; empty for a bare name.
std::string FolderOf(const CString& path)
{
    const std::string text = path.GetString();
    const std::size_t slash = text.find_last_of("/\\");
    if (slash == std::string::npos)
        return {};
    // Backslashes become slashes so that the folder reads the same on each platform:
    // "out\run\a.lst" gives "out/run".
    std::string folder = text.substr(0, slash);
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    // For "/a.lst" nothing stands before the slash; returning "/" keeps it apart from a bare name,
    // whose empty folder passes the check.
    return folder.empty() ? std::string("/") : folder;
}
} // namespace

void BrowseResultFile(CWnd* page, int editId, unsigned int filterId, const char* extension)
{
    const CString current = page->GetDlgItemText(editId);
    const CString filter = LoadResString(filterId);
    CFileDialog dialog(FALSE, extension, current.GetString(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       filter.GetString(), nullptr);
    if (dialog.DoModal() == IDOK)
        page->SetDlgItemText(editId, dialog.GetPathName());
}

void DDV_ResultFileFolder(CDataExchange* pDX, int editId, const CString& path)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const std::string folder = FolderOf(path);
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so a folder that cannot
    // be queried is refused like a missing one.
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return;
    std::string message = LoadResString(IDS_FOLDER_MISSING).GetString();
    if (const std::size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, path.GetString());
    AfxMessageBox(CString(message), MB_ICONWARNING);
    (void)pDX->PrepareEditCtrl(editId);
    // The edit is registered first, because failing ends the exchange.
    pDX->Fail();
}
