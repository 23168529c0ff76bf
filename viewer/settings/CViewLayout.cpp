// The XY table layout's record: the count and the values.
#include "viewer/settings/CViewLayout.h"

#include "viewer/settings/SettingsArchive.h"

#include "platform/CArchive.h"

#include <cstdint>

// Archives the XY table's layout as a count followed by that many integers. Any count is accepted
// on loading; IsApplicable tells later whether the table can use the values.
IMPLEMENT_SERIAL(CXyPlotViewTableLayout, CObject,
                 VERSIONABLE_SCHEMA | CXyPlotViewTableLayout::kSchema)

void CXyPlotViewTableLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_values.size());
        for (const int value : m_values)
            ar << value;
        return;
    }
    LoadSettingsSchema(ar, kSchema, ENewerSchema::ReadAsCurrent);
    m_values.clear();
    const std::uint64_t count = ar.ReadCount();
    // Checked before the list is sized: 8 values need 32 more bytes in the archive.
    ar.CheckRemaining(count, sizeof(std::int32_t));
    m_values.resize(static_cast<std::size_t>(count));
    for (int& value : m_values)
        ar >> value;
}
