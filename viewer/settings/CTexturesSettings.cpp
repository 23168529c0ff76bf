// The texture-library settings: the paths as a counted string list, the flags as an int array.
#include "viewer/settings/CTexturesSettings.h"

#include "viewer/settings/SettingsArchive.h"

#include "foundation/ProfileArrays.h"

#include "platform/CArchive.h"

#include <algorithm>

namespace quenvale
{
// Keeps the texture libraries as two parallel lists, paths and flags, and converts them to and
// from the entries of the storage interface. The lists are archived one after the other and
// nothing here forces them to the same length on loading, so GetLibraries pairs them only as far
// as both reach.
IMPLEMENT_SERIAL(CTexturesSettings, CObject, VERSIONABLE_SCHEMA | CTexturesSettings::kSchema)

std::vector<TTexturesLibEntry> CTexturesSettings::GetLibraries()
{
    // With 3 paths and 2 flags the third path is left out; indexing by the longer list would run
    // past the end of the shorter one.
    const std::size_t count = std::min(m_paths.size(), m_flags.size());
    std::vector<TTexturesLibEntry> libraries(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        libraries[i].path = m_paths[i];
        libraries[i].readOnly = m_flags[i] != 0;
    }
    return libraries;
}

void CTexturesSettings::SetLibraries(const std::vector<TTexturesLibEntry>& libraries)
{
    m_paths.clear();
    m_flags.clear();
    for (const TTexturesLibEntry& library : libraries)
    {
        m_paths.push_back(library.path);
        m_flags.push_back(library.readOnly ? 1 : 0);
    }
}

void CTexturesSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_paths.size());
        for (const CString& path : m_paths)
            ar.WriteCString(path);
        WriteIntArray(ar, m_flags);
        return;
    }
    // Called for its check alone: a schema above 1 raises the generic error, and lower ones are
    // all read the same way.
    LoadSettingsSchema(ar, kSchema, ENewerSchema::Generic);
    const std::uint64_t count = ar.ReadCount();
    // Each path takes at least its length byte.
    ar.CheckRemaining(count);
    // Sized only after the check above, so that a damaged count cannot ask for a huge list.
    m_paths.assign(static_cast<std::size_t>(count), CString());
    for (CString& path : m_paths)
        ar.ReadCString(path);
    m_flags.clear();
    ReadIntArray(ar, m_flags);
}
} // namespace quenvale
