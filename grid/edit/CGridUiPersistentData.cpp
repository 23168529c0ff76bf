// The stored grid-editing record of older project files.
#include "grid/edit/CGridUiPersistentData.h"

#include "grid/lines/CGridInsSettings.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

// Reads and writes the selected line and the insertion settings in one fixed order, which both
// branches of Serialize must keep alike.
IMPLEMENT_SERIAL(CGridUiPersistentData, CObjBase,
                 VERSIONABLE_SCHEMA | CGridUiPersistentData::kSchema)

CGridUiPersistentData::CGridUiPersistentData() = default;

CGridUiPersistentData::~CGridUiPersistentData() = default;

void CGridUiPersistentData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The casts fix the stored widths at one and four bytes, matching the reading side; the -1
        // of no selection survives in both.
        ar << static_cast<std::int8_t>(m_nSelectedAxis)
           << static_cast<std::int32_t>(m_nSelectedIndex);
        ar.WriteObject(m_pInsSettings.Get());
        return;
    }
    (void)CheckArchiveSchema(ar, kSchema);
    // Values go into locals first, so a read that throws leaves the members unchanged.
    std::int8_t axis = 0;
    std::int32_t index = 0;
    ar >> axis >> index;
    ObjRefHolder<CGridInsSettings> settings(
        static_cast<CGridInsSettings*>(ar.ReadObject(RUNTIME_CLASS(CGridInsSettings))));
    m_nSelectedAxis = axis;
    m_nSelectedIndex = index;
    m_pInsSettings = std::move(settings);
}
