// Reading and writing library files.
#include "model/library/CSorvikLib.h"

#include "model/library/ILibraryHost.h"
#include "foundation/FileHeader.h"

#include "foundation/FileUtils.h"
#include "foundation/ModuleVersion.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/Version.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CSorvikLib, CObject)

namespace
{
constexpr int kArchiveBufferSize = 4096;

/// A new, empty file beside `target` whose name no other file has; empty when none can be made.
/// It gets the permissions of the file it replaces, or those a new file would get.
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
} // namespace

CSorvikLib::CSorvikLib(ILibraryHost* host) : m_pHost(host)
{
}

bool CSorvikLib::New()
{
    m_bModified = false;
    m_bUntitled = true;
    DeleteContent();
    CreateContent();
    return true;
}

bool CSorvikLib::Open(const char* path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    try
    {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        ar.m_strFileName = path;
        DeleteContent();
        Serialize(ar);
        ar.Close();
        m_bModified = false;
        m_bUntitled = false;
        return true;
    }
    catch (const std::exception&)
    {
        DeleteContent();
        return false;
    }
}

bool CSorvikLib::Save(const char* path)
{
    if (!path || !*path)
        return false;
    const std::string temporary = MakeTemporaryBeside(path);
    if (temporary.empty())
        return false;
    try
    {
        CFile file;
        if (!file.Open(temporary.c_str(),
                       CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive))
        {
            std::remove(temporary.c_str());
            return false;
        }
        CArchive ar(&file, CArchive::store, kArchiveBufferSize);
        // The content is named after the file it is written to, not after the temporary one.
        ar.m_strFileName = path;
        Serialize(ar);
        ar.Close();
        file.Flush();
        file.Close();
    }
    catch (const std::exception&)
    {
        std::remove(temporary.c_str());
        return false;
    }
    if (!MoveFileReplacing(temporary.c_str(), path))
    {
        std::remove(temporary.c_str());
        return false;
    }
    m_bModified = false;
    m_bUntitled = false;
    return true;
}

void CSorvikLib::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const CString version =
            m_pHost ? m_pHost->GetVersionText() : FormatVersionField(kProgramVersion);
        WriteFileHeader(ar, kLibraryFileType, version);
    }
    else
    {
        std::uint32_t version = 0;
        if (!ReadFileHeader(ar, kLibraryFileType, &version))
            ar.ThrowException(CArchiveException::genericException);
        m_nFileVersion = version;
    }
}
