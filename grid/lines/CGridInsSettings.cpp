// The stored form of the line insertion settings.
#include "grid/lines/CGridInsSettings.h"

#include "platform/CArchive.h"

#include <cstdint>

IMPLEMENT_SERIAL(CGridInsSettings, CObjBase, VERSIONABLE_SCHEMA | CGridInsSettings::kSchema)

void CGridInsSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_nMode) << static_cast<std::int32_t>(m_nCount) << m_ratio;
        return;
    }
    // Every schema stores the same three values.
    (void)ar.GetObjectSchema();
    std::int32_t mode = 0;
    std::int32_t count = 0;
    ar >> mode >> count >> m_ratio;
    m_nMode = mode;
    m_nCount = count;
}
