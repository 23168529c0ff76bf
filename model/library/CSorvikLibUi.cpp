// The library managers' shared commands.
#include "model/library/CSorvikLibUi.h"

#include "model/library/CSorvikLib.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"

#include <string>

// Runs the library commands on the single library held in m_library, while derived managers supply
// the texts, the stored path and the change hooks. New and Open first pass through Close, which
// may lead into Save and then SaveAs. A false result travels back up that chain and stops the
// replacement. The stored path is emptied on closing and set again only after a successful open or
// Save As.
IMPLEMENT_DYNAMIC(CSorvikLibUi, CCmdTarget)

namespace
{
/// The filter's first extension: the text after the first "|*." up to the next "|" or ";".
CString DefaultExtension(const CString& filter)
{
    // For "Lib (*.abc)|*.abc||" the match is at 11, so the text from 14 up to the bar at 17 gives
    // "abc". The "(*." in the label does not match because no bar precedes it.
    const std::string& text = filter.str();
    const std::size_t start = text.find("|*.");
    if (start == std::string::npos)
        return CString();
    const std::size_t from = start + 3;
    const std::size_t end = text.find_first_of("|;", from);
    return CString(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
}
} // namespace

CSorvikLibUi::CSorvikLibUi(ILibraryHost& host, TLibraryKind kind) : m_host(host), m_kind(kind)
{
}

CSorvikLibUi::~CSorvikLibUi() = default;

void CSorvikLibUi::ShowText(int index, unsigned int type)
{
    AfxMessageBox(GetTextId(index), type);
}

bool CSorvikLibUi::PromptFileName(bool open, CString& path)
{
    const CString title = LoadResString(GetTextId(open ? kTextOpenTitle : kTextSaveTitle));
    const CString filter = LoadResString(GetTextId(open ? kTextOpenFilter : kTextSaveFilter));
    const CString extension = DefaultExtension(filter);
    const DWORD flags = open ? (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST)
                             : (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
    CFileDialog dialog(open ? TRUE : FALSE, extension.IsEmpty() ? nullptr : extension.GetString(),
                       nullptr, flags, filter);
    // lpstrTitle only points at the text, so title must live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool CSorvikLibUi::CloseBeforeReplacing()
{
    if (!m_library)
        return true;
    // With the flag set, Close leaves m_library null and the caller puts its own library there.
    m_bReentrant = true;
    const bool closed = Close();
    m_bReentrant = false;
    return closed;
}

void CSorvikLibUi::New()
{
    if (!CloseBeforeReplacing())
        return;
    m_library.reset(CreateLibrary());
    m_library->New();
    // Close empties the path too, but it is not called when no library was open.
    GetLibraryPath().Empty();
    OnLibraryChanged();
}

void CSorvikLibUi::Open()
{
    CString path;
    if (!PromptFileName(true, path))
        return;
    // The file is chosen first, so cancelling the dialog leaves the current library untouched. The
    // choice is in a local, which a Save As during closing cannot overwrite.
    if (!CloseBeforeReplacing())
        return;
    // Loaded outside m_library, so a file that fails to open never becomes the current library;
    // the manager is then left with none.
    std::unique_ptr<CSorvikLib> library(CreateLibrary());
    if (library->Open(path))
    {
        m_library = std::move(library);
        GetLibraryPath() = path;
        OnLibraryChanged();
        return;
    }
    library.reset();
    OnLibraryChanged();
    // The user is told which file could not be read, not only that one could not.
    AfxMessageBox(LoadResString(GetTextId(kTextOpenFailed)) + "\n" + path, MB_OK | MB_ICONERROR);
}

bool CSorvikLibUi::Close()
{
    if (m_library)
    {
        if (m_library->IsModified() &&
            AfxMessageBox(GetTextId(kTextNotSaved), MB_YESNO | MB_ICONQUESTION) == IDYES)
        {
            // The user wants the changes kept: a save that did not happen leaves the library
            // open rather than throwing them away.
            if (!Save())
                return false;
        }
        // This hook runs while GetLibrary() still returns the old library; OnLibraryChanged
        // follows once it is null.
        OnLibraryClosing();
        m_library.reset();
        OnLibraryChanged();
    }
    // Must come after the save above, which writes to this path.
    GetLibraryPath().Empty();
    if (!m_bReentrant)
    {
        m_library.reset(CreateLibrary());
        m_library->New();
        OnLibraryChanged();
    }
    return true;
}

bool CSorvikLibUi::Save()
{
    if (!m_library || !m_library->IsModified())
        return true;
    if (m_library->IsUntitled())
        return SaveAs();
    if (m_library->Save(GetLibraryPath()))
        return true;
    ShowText(kTextSaveFailed, MB_OK | MB_ICONERROR);
    return false;
}

bool CSorvikLibUi::SaveAs()
{
    if (!m_library)
        return false;
    CString path;
    if (!PromptFileName(false, path))
        return false;
    if (!m_library->Save(path))
    {
        ShowText(kTextSaveFailed, MB_OK | MB_ICONERROR);
        return false;
    }
    // Replaced only after the write succeeded, so a failed Save As keeps the earlier path.
    GetLibraryPath() = path;
    OnLibrarySaved();
    return true;
}

bool CSorvikLibUi::QueryClose()
{
    if (!m_library || !m_library->IsModified())
        return true;
    switch (AfxMessageBox(GetTextId(kTextNotSaved), MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDCANCEL:
        return false;
    case IDYES:
        return Save();
    // No lets the application close, and the changes are dropped.
    default:
        return true;
    }
}

void CSorvikLibUi::ReopenLastLibrary()
{
    CString& path = GetLibraryPath();
    if (path.IsEmpty())
        return;
    std::unique_ptr<CSorvikLib> library(CreateLibrary());
    if (library->Open(path))
    {
        m_library = std::move(library);
        return;
    }
    // The user is told which file could not be read, not only that one could not.
    AfxMessageBox(LoadResString(GetTextId(kTextOpenFailed)) + "\n" + path, MB_OK | MB_ICONERROR);
    // path refers to the stored setting itself, so it is emptied only after the message has used
    // it.
    path.Empty();
}

void CSorvikLibUi::OnUpdateClose(CCmdUI* ui)
{
    ui->Enable(GetLibrary() != nullptr);
}

void CSorvikLibUi::OnUpdateSave(CCmdUI* ui)
{
    ui->Enable(GetLibrary() && GetLibrary()->IsModified());
}

void CSorvikLibUi::OnUpdateSaveAs(CCmdUI* ui)
{
    ui->Enable(GetLibrary() != nullptr);
}
