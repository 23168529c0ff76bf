// The framework's document life cycle over our archive and files.
#include "platform/window/CDocument.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CFileReplacement.h"
#include "platform/CUserException.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWinApp.h"

#include <filesystem>
#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace
{
constexpr int kArchiveBufferSize = 4096;

/// The last element of a path; "/" and "\" both separate.
CString FileNameOf(const char* path)
{
    const std::string text = path ? path : "";
    const std::size_t slash = text.find_last_of("/\\");
    return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}
} // namespace

void CDocument::SetPathName(const char* path, BOOL addToRecentFiles)
{
    m_strPathName = path ? path : "";
    SetTitle(FileNameOf(path));
    if (addToRecentFiles)
        AddPathToRecentFiles();
}

void CDocument::AddPathToRecentFiles() const
{
    if (CWinApp* app = AfxGetApp(); app && !m_strPathName.IsEmpty())
        app->AddToRecentFileList(m_strPathName.GetString());
}

void CDocument::Serialize(CArchive& ar)
{
    (void)ar;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

bool CDocument::ReadsWhole(CFile& file, const char* path)
{
    const CRuntimeClass* cls = GetRuntimeClass();
    std::unique_ptr<CObject> object(cls && cls->m_pfnCreateObject ? cls->CreateObject() : nullptr);
    auto* scratch = dynamic_cast<CDocument*>(object.get());
    if (!scratch)
        return true;
    try
    {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        ar.m_pDocument = scratch;
        ar.m_strFileName = path;
        scratch->Serialize(ar);
        ar.Close();
    }
    catch (const CUserException&)
    {
        // Already reported to the user.
        return false;
    }
    catch (const std::exception& caught)
    {
        ReportSaveLoadException(path, &caught, FALSE);
        return false;
    }
    return true;
}

BOOL CDocument::OnOpenDocument(const char* path)
{
    CFile file;
    CFileException error;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        ReportSaveLoadException(path, &error, FALSE);
        return FALSE;
    }
    // A damaged file must not cost the project that is open, nor leave half a project behind
    // while its error is shown (windows still show the old contents then): the file is read
    // whole into a scratch document first, and only then over the contents.
    if (!ReadsWhole(file, path))
        return FALSE;
    file.SeekToBegin();
    DeleteContents();
    // Modified while the contents are half read, so that nothing takes them for the file.
    SetModifiedFlag(TRUE);
    try
    {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        ar.m_pDocument = this;
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
    }
    catch (const CUserException&)
    {
        // Already reported to the user. The file changed since the first read: what was open
        // is gone, so a clean new document takes its place.
        (void)OnNewDocument();
        return FALSE;
    }
    catch (const std::exception& caught)
    {
        // Whole again before the box shows.
        (void)OnNewDocument();
        ReportSaveLoadException(path, &caught, FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

std::unique_ptr<CFile> CDocument::OpenSaveFile(const char* temporaryPath)
{
    auto file = std::make_unique<CFile>();
    if (!file->Open(temporaryPath,
                    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive))
        return nullptr;
    return file;
}

BOOL CDocument::OnSaveDocument(const char* path)
{
    if (!path || !*path)
        return FALSE;
    CFileReplacement replacement(path);
    if (!replacement.IsOpen())
    {
        const CFileException error(CFileException::accessDenied, replacement.GetErrorCode(), path);
        ReportSaveLoadException(path, &error, TRUE);
        return FALSE;
    }
    try
    {
        const char* temporary = replacement.GetTemporaryPath().c_str();
        std::unique_ptr<CFile> file = OpenSaveFile(temporary);
        if (!file)
            throw CFileException(CFileException::accessDenied, -1, temporary);
        CArchive ar(file.get(), CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        ar.m_pDocument = this;
        // The content is named after the file it is written to, not after the temporary one.
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
        file->Flush();
        file->Close();
    }
    catch (const CUserException&)
    {
        return FALSE;
    }
    catch (const std::exception& caught)
    {
        ReportSaveLoadException(path, &caught, TRUE);
        return FALSE;
    }
    if (!replacement.Commit())
    {
        const CFileException error(CFileException::accessDenied, replacement.GetErrorCode(), path);
        ReportSaveLoadException(path, &error, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strTitle;
    if (name.IsEmpty())
        name = "Untitled";
    CString text;
    text.Format("Save changes to %s?", name.GetString());
    switch (AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONWARNING))
    {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::DoFileSave()
{
    std::error_code error;
    if (!m_strPathName.IsEmpty() && std::filesystem::is_regular_file(m_strPathName.str(), error))
        return DoSave(m_strPathName.GetString());
    CString path = m_strPathName;
    if (!PromptSavePath(path))
        return FALSE;
    return DoSave(path.GetString());
}

BOOL CDocument::PromptSavePath(CString& path)
{
    CFileDialog dialog(FALSE, nullptr, path.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return path.IsEmpty() ? FALSE : TRUE;
}

void CDocument::ReportSaveLoadException(const char* path, const std::exception* error, BOOL saving)
{
    CString text;
    text.Format(saving ? "Failed to save document '%s'." : "Failed to open document '%s'.",
                path ? path : "");
    if (error && error->what() && *error->what())
        text += CString("\n") + error->what();
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

BOOL CDocument::NewDocument()
{
    if (!OnNewDocument())
        return FALSE;
    OnDocumentEvent(onAfterNewDocument);
    return TRUE;
}

BOOL CDocument::OpenDocumentFile(const char* path)
{
    if (!OnOpenDocument(path))
        return FALSE;
    SetPathName(path);
    OnDocumentEvent(onAfterOpenDocument);
    return TRUE;
}

BOOL CDocument::DoSave(const char* path)
{
    if (!OnSaveDocument(path))
        return FALSE;
    SetPathName(path);
    OnDocumentEvent(onAfterSaveDocument);
    return TRUE;
}

void CDocument::CloseDocument()
{
    OnDocumentEvent(onAfterCloseDocument);
    OnCloseDocument();
}
