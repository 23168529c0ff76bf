// The room settings' stored form.
#include "objects/datacenter/CRoomSettings.h"

#include "document/ISettingsDocument.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

IMPLEMENT_SERIAL(CRoomSettings, CObject, 1 | VERSIONABLE_SCHEMA)

namespace
{
constexpr unsigned int kRoomSchema = 1;
} // namespace

void CRoomSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << FloorHeight << TileSize << static_cast<std::int32_t>(RaisedFloor) << CeilingHeight
           << static_cast<std::int32_t>(DropCeiling) << static_cast<std::int32_t>(ReturnDucts)
           << FloorLeakage << CeilingLeakage;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kRoomSchema);
    std::int32_t raised = 0;
    std::int32_t drop = 0;
    std::int32_t ducts = 0;
    ar >> FloorHeight >> TileSize >> raised >> CeilingHeight >> drop >> ducts;
    RaisedFloor = raised;
    DropCeiling = drop;
    ReturnDucts = ducts;
    FloorLeakage = 0.2;
    CeilingLeakage = 0.0;
    if (schema >= 1)
        ar >> FloorLeakage >> CeilingLeakage;
    if (ISettingsDocument* document = GetArchiveSettingsDocument(ar))
        m_pDocument = document;
}
