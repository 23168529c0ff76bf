// CFileDialog: filter parsing, default extension and the overwrite question around the
// back end's file dialog.
#include "platform/window/CFileDialog.h"

#include "platform/IUiService.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"

#include <filesystem>

// Collects the settings of an open or save dialog, hands them to the window host as one request
// and turns the answer into finished paths. DoModal parses the filter, lets a subclass add
// controls, then shows the chooser until every name is accepted or the user cancels. Each name may
// gain the default extension of the chosen type, and a name changed that way is checked again. The
// path getters read the first accepted path, so they give empty strings before a success.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                         DWORD dwFlags, const char* lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_strFileName(lpszFileName),
      m_strFilter(lpszFilter), m_pParentWnd(pParentWnd)
{
    m_ofn.Flags = dwFlags;
}

std::vector<std::pair<CString, CString>> CFileDialog::ParseFilter(const char* filter)
{
    std::vector<std::pair<CString, CString>> pairs;
    if (!filter)
        return pairs;
    const CString text(filter);
    int pos = 0;
    // Each round takes one pair and moves past its closing bar. "A|*.a||" gives (A, *.a), then
    // finds an empty description at position 6 and stops. A last pattern without a closing bar
    // still counts, while a lone description is dropped.
    while (pos < text.GetLength())
    {
        const int bar = text.Find('|', pos);
        if (bar < 0)
            break;
        const CString description = text.Mid(pos, bar - pos);
        if (description.IsEmpty())
            break;
        int end = text.Find('|', bar + 1);
        if (end < 0)
            end = text.GetLength();
        const CString patterns = text.Mid(bar + 1, end - bar - 1);
        if (patterns.IsEmpty())
            break;
        pairs.emplace_back(description, patterns);
        pos = end + 1;
    }
    return pairs;
}

CString CFileDialog::AddDefaultExtension(const CString& path, const CString& ext)
{
    if (ext.IsEmpty() || path.IsEmpty())
        return path;
    // Any extension counts, so "notes.v2" stays as it is, and a path ending in a slash names no
    // file to complete. The extension may come with or without its dot: "notes" becomes
    // "notes.txt" from "txt" and from ".txt".
    const std::filesystem::path p(path.str());
    if (p.has_extension() || path.Right(1) == "/")
        return path;
    return path + "." + (ext.Left(1) == "." ? ext.Mid(1) : ext);
}

int CFileDialog::DoModal()
{
    CFileDialogRequest request;
    request.open = m_bOpenFileDialog != FALSE;
    request.title = m_ofn.lpstrTitle;
    request.initialFolder = m_ofn.lpstrInitialDir;
    request.fileName = m_strFileName;
    request.filters = ParseFilter(m_strFilter);
    // The request counts filters from 0 and m_ofn from 1, so 3 becomes 2; 0 also selects the first
    // filter.
    request.filterIndex = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) - 1 : 0;
    request.mustExist = request.open && (m_ofn.Flags & OFN_FILEMUSTEXIST);
    request.overwritePrompt = !request.open && (m_ofn.Flags & OFN_OVERWRITEPROMPT);
    request.multiSelect = request.open && (m_ofn.Flags & OFN_ALLOWMULTISELECT);
    request.owner = m_pParentWnd ? m_pParentWnd->GetPeer() : nullptr;
    AddControls(request.controls, request.acceptLabel);
    // The same request is used for every round, so the answers in its controls carry over when the
    // chooser is shown again. Only the paths are cleared.
    for (;;)
    {
        request.paths.clear();
        if (!TRegistry<IWindowHost>::Get().RunFileDialog(request) || request.paths.empty())
            return IDCANCEL;
        std::vector<CString> paths;
        bool askAgain = false;
        for (const CString& chosen : request.paths)
        {
            // An open dialog completes only a name that is not a file as typed.
            const bool asTyped =
                request.open && std::filesystem::exists(std::filesystem::path(chosen.str()));
            const CString path =
                asTyped ? chosen
                        : AddDefaultExtension(chosen, GetDefaultExtension(static_cast<DWORD>(
                                                          request.chosenFilter + 1)));
            // The toolkit asked about the name as typed; a name we completed may hit a file
            // it never asked about.
            if (path != chosen && request.overwritePrompt &&
                std::filesystem::exists(std::filesystem::path(path.str())))
            {
                const CString question = FormatString(
                    "%s already exists.\nDo you want to replace it?", path.GetString());
                if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
                {
                    askAgain = true;
                    // The chooser comes back with the completed name in its field, so the user
                    // edits the very name that was refused.
                    request.fileName = path;
                    break;
                }
            }
            if (path != chosen && request.mustExist &&
                !std::filesystem::exists(std::filesystem::path(path.str())))
            {
                AfxMessageBox(FormatString("%s\nFile not found.", path.GetString()),
                              MB_OK | MB_ICONWARNING);
                askAgain = true;
                // Here the name returns as typed, since the completed one does not exist.
                request.fileName = chosen;
                break;
            }
            paths.push_back(path);
        }
        if (askAgain)
            continue;
        // Members change only once all paths have passed; a cancel in any round leaves the earlier
        // paths and filter index in place.
        m_paths = std::move(paths);
        m_ofn.nFilterIndex = static_cast<DWORD>(request.chosenFilter + 1);
        TakeControls(request.controls);
        return IDOK;
    }
}

CString CFileDialog::GetPathName() const
{
    return m_paths.empty() ? CString() : m_paths.front();
}

CString CFileDialog::GetFileName() const
{
    return CString(std::filesystem::path(GetPathName().str()).filename().string());
}

CString CFileDialog::GetFileExt() const
{
    const std::string ext = std::filesystem::path(GetPathName().str()).extension().string();
    // substr(1) drops the dot, but on an empty string it would throw, hence the test.
    return CString(ext.empty() ? ext : ext.substr(1));
}

CString CFileDialog::GetFileTitle() const
{
    return CString(std::filesystem::path(GetPathName().str()).stem().string());
}

CString CFileDialog::GetFolderPath() const
{
    return CString(std::filesystem::path(GetPathName().str()).parent_path().string());
}
