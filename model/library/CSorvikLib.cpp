// Reading and writing library files.
#include "model/library/CSorvikLib.h"

#include "model/library/ILibraryHost.h"
#include "foundation/FileHeader.h"

#include "foundation/FileUtils.h"
#include "foundation/ModuleVersion.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/CFileReplacement.h"
#include "platform/Version.h"

#include <string>

// Carries out the New, Open and Save steps shared by the libraries. Open and Save run the virtual
// Serialize, in which a subclass first calls the version here for the header and then handles its
// own content. The modified and untitled flags are cleared only after the whole file was read or
// written.
IMPLEMENT_DYNAMIC(CSorvikLib, CObject)

namespace
{
constexpr int kArchiveBufferSize = 4096;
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
    // Returning here leaves the present content in place, as it is deleted only once the file is
    // open.
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    try
    {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        // Set before Serialize, because CObjLib takes its name from it.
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
    if (!StoreArchiveReplacing(path, [this](CArchive& ar) { Serialize(ar); }))
        return false;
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
        // Kept for subclasses: CObjLib::Open decides by it whether to assign new identifiers.
        m_nFileVersion = version;
    }
}
