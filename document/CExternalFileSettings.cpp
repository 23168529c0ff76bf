// Files written beside the project: their stored name and full path.
#include "document/CExternalFileSettings.h"

#include "document/ISettingsDocument.h"

#include "foundation/PathUtils.h"

#include "platform/CArchive.h"

#include <vector>

// Keeps the name of a file written beside the project and resolves it to a full path when asked,
// so only the name is archived and the path follows the project.
IMPLEMENT_DYNAMIC(CExternalFileSettings, CObject)

void CExternalFileSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar.WriteCString(m_strFileName);
    else
        ar.ReadCString(m_strFileName);
}

void CExternalFileSettings::Reset()
{
    m_strFileName.Empty();
}

CString CExternalFileSettings::GetDefaultExtension() const
{
    return CString();
}

CString CExternalFileSettings::GetFullPath() const
{
    if (!m_pDocument)
        return m_strFileName;
    const CString project = m_pDocument->CompleteProjectPath(CString());
    if (m_strFileName.IsEmpty())
    {
        // The project's own extension is cut off before the default one is added. With the empty
        // extension of this class the path ends in a bare dot.
        const char* start = project.GetString();
        const char* dot = FindFileExtension(start);
        return project.Left(static_cast<int>(dot - start)) + "." + GetDefaultExtension();
    }
    std::vector<char> buffer(static_cast<std::size_t>(project.GetLength()) +
                             static_cast<std::size_t>(m_strFileName.GetLength()) + 260);
    // An empty result tells the caller that no absolute path could be made.
    if (!MakeAbsolutePath(m_strFileName.GetString(), project.GetString(), buffer.data(),
                          buffer.size()))
        return CString();
    return CString(buffer.data());
}
