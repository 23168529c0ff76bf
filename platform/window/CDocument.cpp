// The framework's document life cycle over our archive and files.
#include "platform/window/CDocument.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CFileReplacement.h"
#include "platform/CUserException.h"
#include "platform/IUiService.h"
#include "platform/window/CWinApp.h"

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

BOOL CDocument::OnOpenDocument(const char* path)
{
    CFile file;
    CFileException error;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        ReportSaveLoadException(path, &error, FALSE);
        return FALSE;
    }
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
        // Already reported to the user.
        DeleteContents();
        return FALSE;
    }
    catch (const std::exception& caught)
    {
        ReportSaveLoadException(path, &caught, FALSE);
        DeleteContents();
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
