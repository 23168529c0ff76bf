// The framework's document life cycle over our archive and files.
#include "platform/window/CDocument.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CUserException.h"
#include "platform/IUiService.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace
{
constexpr int kArchiveBufferSize = 4096;

/// A new, empty file beside the target with the target's permissions (or the default ones);
/// empty when the folder takes no new file.
std::string MakeTemporaryBeside(const char* target)
{
    std::string pattern = std::string(target) + ".~tmpXXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return std::string();
    struct stat existing = {};
    mode_t mode = 0;
    if (stat(target, &existing) == 0)
        mode = existing.st_mode & 07777;
    else
    {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    (void)fchmod(fd, mode);
    close(fd);
    return pattern;
}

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
    (void)addToRecentFiles;
    m_strPathName = path ? path : "";
    SetTitle(FileNameOf(path));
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
    const std::string temporary = MakeTemporaryBeside(path);
    if (temporary.empty())
    {
        const CFileException error(CFileException::accessDenied, -1, path);
        ReportSaveLoadException(path, &error, TRUE);
        return FALSE;
    }
    try
    {
        std::unique_ptr<CFile> file = OpenSaveFile(temporary.c_str());
        if (!file)
            throw CFileException(CFileException::accessDenied, -1, temporary.c_str());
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
        std::remove(temporary.c_str());
        return FALSE;
    }
    catch (const std::exception& caught)
    {
        std::remove(temporary.c_str());
        ReportSaveLoadException(path, &caught, TRUE);
        return FALSE;
    }
    if (std::rename(temporary.c_str(), path) != 0)
    {
        std::remove(temporary.c_str());
        const CFileException error(CFileException::accessDenied, errno, path);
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

void CDocument::ReportSaveLoadException(const char* path, const std::exception* error,
                                        BOOL saving)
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
